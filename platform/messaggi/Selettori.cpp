#include "Selettori.h"

#include <QFileDialog>
#include <QPointer>

namespace
{
SelettoreCartella &selettoreCartella()
{
    static SelettoreCartella s;
    return s;
}

SelettoreFile &selettoreFile()
{
    static SelettoreFile s;
    return s;
}

// The dialog's loop may delete its owner, and the dialog with it: then
// nothing was chosen. The owner dying leaves the caller to check itself.
QString scelta(QPointer<QFileDialog> &dialogo)
{
    const bool accettato = dialogo->exec() == QDialog::Accepted;
    if (!dialogo)
        return {};
    const QStringList scelti = dialogo->selectedFiles();
    delete dialogo.data();
    return accettato && !scelti.isEmpty() ? scelti.constFirst() : QString();
}
} // namespace

void ImpostaSelettoreCartella(SelettoreCartella s)
{
    selettoreCartella() = std::move(s);
}

void ImpostaSelettoreFile(SelettoreFile s)
{
    selettoreFile() = std::move(s);
}

QString SelezionaCartella(QWidget *proprietario, const QString &richiesta, const QString &cartellaIniziale)
{
    if (selettoreCartella())
        return selettoreCartella()(richiesta);
    QPointer<QFileDialog> dialogo = new QFileDialog(proprietario, richiesta, cartellaIniziale);
    dialogo->setFileMode(QFileDialog::Directory);
    dialogo->setOption(QFileDialog::ShowDirsOnly);
    dialogo->setGeometry(50, 50, 425, 400);
    return scelta(dialogo);
}

QString SelezionaFile(QWidget *proprietario, const QString &titolo, const QString &filtro,
                      const QString &cartellaIniziale)
{
    if (selettoreFile())
        return selettoreFile()(titolo, filtro);
    QPointer<QFileDialog> dialogo = new QFileDialog(proprietario, titolo, cartellaIniziale, filtro);
    dialogo->setFileMode(QFileDialog::ExistingFile);
    return scelta(dialogo);
}
