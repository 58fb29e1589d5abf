#include "Selettori.h"

#include "SulloSchermo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>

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
    TieniNelloSchermo(dialogo);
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
    // Never the program's working folder: the last folder chosen, shown
    // from its parent, or the user's home.
    static QString ultima;
    const bool daUltima = cartellaIniziale.isEmpty() && !ultima.isEmpty() && QFileInfo(ultima).isDir();
    const QString iniziale = !cartellaIniziale.isEmpty() ? cartellaIniziale
                             : daUltima                  ? QFileInfo(ultima).absolutePath()
                                                         : QDir::homePath();
    QPointer<QFileDialog> dialogo = new QFileDialog(proprietario, richiesta, iniziale);
    dialogo->setFileMode(QFileDialog::Directory);
    dialogo->setOption(QFileDialog::ShowDirsOnly);
    dialogo->setViewMode(QFileDialog::Detail);
    if (daUltima)
        dialogo->selectFile(ultima);
    // Wide enough for the request in its title bar and for the names and sizes
    // of the list, within the free part of the screen.
    const QSize voluta(qMax(760, dialogo->fontMetrics().horizontalAdvance(richiesta) * 5 / 4 + 160), 480);
    dialogo->resize(voluta.boundedTo(SchermoPrincipale()->availableGeometry().size() - QSize(40, 60)));
    const QString scelto = scelta(dialogo);
    if (!scelto.isEmpty())
        ultima = scelto;
    return scelto;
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
