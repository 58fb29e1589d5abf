/*
 * Offers the folder, file and mailbox pickers. Each first asks a replaceable function, installed
 * through its Imposta call, and opens a modal dialog only when no function is set, so a caller can
 * get answers without any window.
 */
#include "Selettori.h"

#include "DialogoCasellaPosta.h"

#include <QFileDialog>

namespace
{
SelettoreCartella &selettoreCartella()
{
    // Function-local statics are built on first use and shared by every later call. An empty
    // function means the dialog is used.
    static SelettoreCartella s;
    return s;
}

SelettoreFile &selettoreFile()
{
    static SelettoreFile s;
    return s;
}

SelettoreCasella &selettoreCasella()
{
    static SelettoreCasella s;
    return s;
}
} // namespace

void ImpostaSelettoreCasella(SelettoreCasella s)
{
    // Passing an empty function brings the dialog back.
    selettoreCasella() = std::move(s);
}

QString SelezionaCasellaPosta(const QString &attuale)
{
    // An installed picker's answer is returned as it is, unchecked.
    if (selettoreCasella())
        return selettoreCasella()(attuale);
    DialogoCasellaPosta dialogo(attuale);
    // Any result but Accepted, such as cancelling or closing, gives an empty text.
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.Posizione();
}

void ImpostaSelettoreCartella(SelettoreCartella s)
{
    selettoreCartella() = std::move(s);
}

void ImpostaSelettoreFile(SelettoreFile s)
{
    selettoreFile() = std::move(s);
}

QString SelezionaCartella(QWidget *proprietario, const QString &richiesta)
{
    if (selettoreCartella())
        return selettoreCartella()(richiesta);
    QFileDialog dialogo(proprietario, richiesta);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    dialogo.setGeometry(50, 50, 425, 400);
    // Empty when cancelled, or when nothing was picked.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString SelezionaFile(QWidget *proprietario, const QString &titolo, const QString &filtro,
                      const QString &cartellaIniziale)
{
    if (selettoreFile())
        return selettoreFile()(titolo, filtro);
    return QFileDialog::getOpenFileName(proprietario, titolo, cartellaIniziale, filtro);
}
