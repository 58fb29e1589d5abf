/*
 * Opens documents through xdg-open and turns failures into text taken from a table of shell error
 * codes. ControllaDocumento checks the folder, the file and its readability before anything
 * starts. ApriDocumento then starts xdg-open detached through AvviaStaccato. It maps the later
 * exit code with EsitoXdgOpen and hands that text to the caller's callback.
 */
#include "ApriDocumento.h"

#include "ProcessoStaccato.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace
{
// Each value is a key into TestoErroreShell; Sconosciuto (0) falls to its default text.
enum CodiceShell {
    FileNonTrovato = 2,
    PathNonTrovata = 3,
    AccessoNegato = 5,
    AssociazioneNonValida = 27,
    NessunaAssociazione = 31,
    Sconosciuto = 0,
};

// What xdg-open's exit code means: "" when it opened the document.
QString EsitoXdgOpen(int codiceUscita)
{
    // Any code not listed gives the unknown-error text. This includes -1, which AvviaStaccato
    // reports when the child did not exit normally.
    switch (codiceUscita) {
    case 0: return {};
    case 2: return TestoErroreShell(FileNonTrovato);
    case 3: return TestoErroreShell(NessunaAssociazione);
    case 4: return TestoErroreShell(AssociazioneNonValida);
    default: return TestoErroreShell(Sconosciuto);
    }
}
} // namespace

QString TestoErroreShell(int codice)
{
    switch (codice) {
    case 2: return QStringLiteral("File Non Trovato");
    case 3: return QStringLiteral("Path Non Trovata");
    case 5: return QStringLiteral("Accesso negato alla risorsa");
    case 8: return QStringLiteral("Out of memory");
    case 11: return QStringLiteral("File EXE non valido o Errore immagine");
    case 26: return QStringLiteral("Violazione della condivisione");
    case 27: return QStringLiteral("Associazione File non valida o Incompleta");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transazione fallita");
    case 30: return QStringLiteral("DDE occupato");
    case 31: return QStringLiteral("Nessuna associazione per l'estensione del file");
    case 32: return QStringLiteral("DLL Non Trovata");
    default: return QStringLiteral("Errore Sconosciuto durante Stampa File PDF");
    }
}

QString ControllaDocumento(const QString &percorso, bool soloFile)
{
    const QFileInfo fi(percorso);
    // A missing parent folder is checked before the file, so the two cases give different texts.
    // "/nope/a.pdf" with no /nope gives the path text; "/tmp/none.pdf" gives the file text.
    if (percorso.isEmpty() || !fi.dir().exists())
        return TestoErroreShell(PathNonTrovata);
    // With soloFile, isFile turns a folder away; otherwise exists accepts a file or a folder.
    if (soloFile ? !fi.isFile() : !fi.exists())
        return TestoErroreShell(FileNonTrovato);
    if (!fi.isReadable())
        return TestoErroreShell(AccessoNegato);
    return {};
}

QString ApriDocumento(const QString &percorso, QObject *contesto, std::function<void(const QString &)> seFallisce)
{
    const QString rifiuto = ControllaDocumento(percorso);
    if (!rifiuto.isEmpty())
        return rifiuto;
    const QFileInfo fi(percorso);

    // Absolute, so it never reads as an option.
    const bool avviato = AvviaStaccato(QStringLiteral("xdg-open"), {fi.absoluteFilePath()},
                                       [guardia = QPointer<QObject>(contesto), seFallisce = std::move(seFallisce)](int codice) {
                                           const QString errore = EsitoXdgOpen(codice);
                                           if (!errore.isEmpty() && guardia && seFallisce)
                                               seFallisce(errore);
                                       });
    // AvviaStaccato fails when xdg-open is not on PATH or cannot be spawned; that case is reported
    // as no association.
    if (!avviato)
        return TestoErroreShell(NessunaAssociazione);
    return {};
}
