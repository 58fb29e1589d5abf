/*
 * Copies archived documents into a user folder, one at a time or in bulk from a search query, and
 * keeps a per-day list file of what was copied. The bulk path checks the destination, takes a lock
 * file in the program folder, removes leftovers of killed copies, reads all query rows, then
 * queues each copy in a GruppoDiCopie and confirms them together. The list grows in a hidden
 * temporary file and is renamed onto the day's name only when every step succeeded. Both paths
 * rely on sorgenteCopiabile to refuse bad names, links and targets inside the archive.
 */
#include "PrelievoDocumenti.h"

#include "Connessione.h"
#include "DateDb.h"
#include "FileProvvisorio.h"
#include "Impostazioni.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "RoutineComuni.h"
#include "StatoCondiviso.h"
#include "cLogProgramma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace
{
// Starts with a dot, hence the Hidden flag when leftovers are searched for.
constexpr char PrefissoElencoTemporaneo[] = ".ElencoStampe-";

struct RigaElenco
{
    QString stampa;
    QString data;
    QString codice;
    QString tipo;
    QString numero;
};

QString cartellaElenchi()
{
    return UnisciPercorso(Stato().CartellaProgramma, QStringLiteral("elenchi"));
}

// An index of -1 means the query has no such column, and the field stays empty.
QString testo(const QSqlQuery &q, int indice)
{
    return indice < 0 ? QString() : q.value(indice).toString();
}

// Every row of the query as the list needs it; the statement is finished
// and the connection closed on return, before any file is copied.
QList<RigaElenco> leggiRighe(const Interrogazione &query)
{
    QList<RigaElenco> righe;
    Connessione c(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
    QSqlQuery q = c.Esegui(query.sql, query.parametri);
    const QSqlRecord r = q.record();
    const int stampa = r.indexOf(QStringLiteral("Stampa"));
    const int archivio = r.indexOf(QStringLiteral("dataArchivio"));
    // The archiving date wins when the statement has one, so archiving-period searches list that
    // date rather than the document's.
    const int data = archivio >= 0 ? archivio : r.indexOf(QStringLiteral("data"));
    const int codice = r.indexOf(QStringLiteral("Clien_Forn"));
    const int tipo = r.indexOf(QStringLiteral("tipo"));
    const int numero = r.indexOf(QStringLiteral("Num_Documento"));
    while (q.next()) {
        QString giorno = data < 0 ? QString() : IsoATesto(q.value(data));
        if (giorno.isEmpty())
            giorno = DataTesto(Oggi());
        righe.append({testo(q, stampa), giorno, testo(q, codice), testo(q, tipo), testo(q, numero)});
    }
    // Finished here so the statement is released before c closes the connection on leaving scope.
    q.finish();
    return righe;
}

// Leftovers of a copy that was killed: our temporary names only.
void pulisciAvanzi(const QString &cartella, const QString &prefisso)
{
    // Only the first entries are listed and removed, never other names in the folder.
    const QFileInfoList avanzi =
        QDir(cartella).entryInfoList({prefisso + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : avanzi)
        QFile::remove(fi.absoluteFilePath());
}

// The document's file or filed folder; "" when it cannot be copied from the
// archive (not a single name, gone) or its copy would land in the archive.
QString sorgenteCopiabile(const QString &stampa, const QString &destinazione)
{
    const QString documenti = Stato().CartellaDocumenti;
    if (!NomeSemplice(stampa) || documenti.isEmpty())
        return {};
    const QString sorgente = UnisciPercorso(documenti, stampa);
    const QFileInfo fi(sorgente);
    // Links are refused along with missing entries, so only real files or folders of the archive
    // are copied.
    if (!fi.exists() || fi.isSymLink())
        return {};
    // The target path itself is tested, which also catches a destination folder lying inside the
    // document folder.
    if (DentroCartella(UnisciPercorso(destinazione, stampa), documenti))
        return {};
    return sorgente;
}

} // namespace

QString ControllaDestinazione(const QString &strCartellaDep)
{
    // Checks run in this order: blank or whitespace-only, not a folder, not writable, document
    // folder unset, inside the document folder; the first failure gives the message.
    if (strCartellaDep.trimmed().isEmpty())
        return QStringLiteral("Indicare la cartella di destinazione dei documenti.");
    const QFileInfo fi(strCartellaDep);
    if (!fi.isDir())
        return QStringLiteral("La cartella di destinazione %1 non esiste.").arg(strCartellaDep);
    if (!fi.isWritable())
        return QStringLiteral("Impossibile scrivere nella cartella di destinazione %1.").arg(strCartellaDep);
    const QString documenti = Stato().CartellaDocumenti;
    if (documenti.isEmpty())
        return QStringLiteral("Una o più impostazioni del programma assenti, controllare le impostazioni del "
                              "programma.");
    if (DentroCartella(strCartellaDep, documenti))
        return QStringLiteral("La cartella di destinazione %1 si trova nella cartella dei documenti archiviati: "
                              "scegliere un'altra cartella.")
            .arg(strCartellaDep);
    return {};
}

QString FileElencoDelGiorno()
{
    // Day and month are zero-padded and joined by underscores, so each day has one file that a
    // later run on the same day replaces.
    return UnisciPercorso(cartellaElenchi(),
                          QStringLiteral("ElencoStampe") + Oggi().toString(QStringLiteral("dd_MM_yyyy"))
                              + QStringLiteral(".txt"));
}

bool ScriviElenco(const QString &a1, const QString &a2, const QString &a3, const QString &a4, const QString &a5,
                  const QString &fileElenco)
{
    cLogProgramma riga;
    riga.Data = a1;
    riga.Descrizione = a2;
    riga.Ora = a3;
    riga.TipoOperazione = a4;
    riga.Procedura = a5;
    // PrelevaDoc passes date, number, name, type and code in that order, and the legend passes
    // their headings the same way, so headings and values share columns.
    if (riga.ScriviInFile(fileElenco, QFileInfo::exists(fileElenco)))
        return true;
    ScriviIni(QStringLiteral("Test"), QStringLiteral("AttivaLog"), QStringLiteral("FALSO"));
    return false;
}

EsitoPrelievo PrelevaDoc(const Interrogazione &strSQL, const QString &strCartellaDep,
                         const AvanzamentoPrelievo &avanzamento)
{
    const QString rifiuto = ControllaDestinazione(strCartellaDep);
    if (!rifiuto.isEmpty())
        throw Errore(ErroreDestinazione, rifiuto);
    EsitoPrelievo esito;
    const QString elenchi = cartellaElenchi();
    esito.fileElenco = FileElencoDelGiorno();
    if (!QDir().mkpath(elenchi))
        throw Errore(1000, QStringLiteral("Impossibile creare la cartella %1").arg(elenchi));
    // One bulk copy at a time per program folder; with the lock held, what a
    // killed copy left behind is ours to remove.
    QLockFile blocco(UnisciPercorso(Stato().CartellaProgramma, QStringLiteral(".ElencoStampe.lock")));
    // tryLock(0) does not wait. Any lock error other than LockFailedError lets the copy go on
    // without the lock and skips the cleanup.
    if (blocco.tryLock(0)) {
        pulisciAvanzi(elenchi, QLatin1String(PrefissoElencoTemporaneo));
        FileProvvisorio::EliminaAvanziAbbandonati(strCartellaDep, QLatin1String(PrefissoCopiaTemporanea));
    } else if (blocco.error() == QLockFile::LockFailedError) {
        throw Errore(ErroreCopiaInCorso, QStringLiteral("Un'altra copia dei documenti è in corso: riprovare al termine."));
    }

    // A failing query throws here, before the old list is deleted or anything copied.
    const QList<RigaElenco> righe = leggiRighe(strSQL);
    // An old list that cannot be deleted clears elencoScritto, which stops every later line and
    // the final rename.
    if (QFileInfo::exists(esito.fileElenco) && !QFile::remove(esito.fileElenco))
        esito.elencoScritto = false;
    // With no rows the call ends here: the day's list is gone, and elencoScritto can still be
    // true.
    if (righe.isEmpty())
        return esito;

    // The list grows under a temporary name and takes the day's name at the end.
    QTemporaryFile temporaneo(UnisciPercorso(elenchi, QLatin1String(PrefissoElencoTemporaneo) + QStringLiteral("XXXXXX")));
    // Not created: the first line fails and the failure is recorded.
    const QString lista = temporaneo.open() ? temporaneo.fileName() : QString();
    // Closing does not delete the file: it stays until temporaneo is destroyed, and ScriviElenco
    // opens it again by name for each line.
    temporaneo.close();
    // After the first failed line no more are tried, so a kept list never has a gap in the middle.
    auto scrivi = [&](const QString &a1, const QString &a2, const QString &a3, const QString &a4, const QString &a5) {
        if (esito.elencoScritto)
            esito.elencoScritto = ScriviElenco(a1, a2, a3, a4, a5, lista);
    };

    // Copied under temporary names and put on disk together at the end.
    GruppoDiCopie copie;
    bool completo = true;
    for (const RigaElenco &r : righe) {
        // The callback sees the rows done before this one: with three rows it gets (0,3), (1,3)
        // and (2,3), and false on any of them stops before that row.
        if (avanzamento && !avanzamento(esito.righe, int(righe.size()))) {
            esito.interrotto = true;
            completo = false;
            break;
        }
        ++esito.righe;
        const QString sorgente = sorgenteCopiabile(r.stampa, strCartellaDep);
        if (sorgente.isEmpty()) {
            ++esito.mancanti;
            continue;
        }
        try {
            copie.Aggiungi(sorgente, UnisciPercorso(strCartellaDep, r.stampa));
        } catch (const Errore &e) {
            // Gone between the look and the copy: not found, as if missing.
            if (!QFileInfo::exists(sorgente)) {
                ++esito.mancanti;
                continue;
            }
            esito.errore = e;
            esito.sorgenteInErrore = sorgente;
            completo = false;
            break;
        }
        // Written only once the copy is queued, so a missing document gets no line.
        scrivi(r.data, r.numero, r.stampa, r.tipo, r.codice);
    }
    // The copies made before a failure or a stop stay, as their lines do;
    // when they cannot be put in place, neither is the list.
    try {
        copie.Conferma();
    } catch (const Errore &e) {
        esito.errore = e;
        esito.sorgenteInErrore = copie.InErrore();
        // Both flags drop, so neither the legend nor the rename happens.
        esito.elencoScritto = completo = false;
    }
    // The legend, a blank line followed by the headings, closes only a list whose rows were all
    // handled.
    if (completo) {
        scrivi({}, {}, {}, {}, {});
        scrivi(QStringLiteral("Legenda:"), {}, {}, {}, {});
        scrivi(QStringLiteral("Data"), QStringLiteral("Numero documento"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
               QStringLiteral("Codice Cli/For"));
    }
    if (esito.elencoScritto) {
        QFile f(lista);
        // The temporary list is flushed to disk before std::rename puts it over the day's name in
        // one step, so a half-written list never appears under that name.
        esito.elencoScritto = f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0
                              && std::rename(QFile::encodeName(lista).constData(),
                                             QFile::encodeName(esito.fileElenco).constData())
                                     == 0;
        // Kept only after the rename; otherwise the temporary list is deleted when temporaneo goes
        // out of scope.
        if (esito.elencoScritto)
            temporaneo.setAutoRemove(false);
    }
    return esito;
}

void PrelevaDocSingolo(const QString &strNomeFile, const QString &strCartellaDep)
{
    const QString rifiuto = ControllaDestinazione(strCartellaDep);
    if (!rifiuto.isEmpty())
        throw Errore(ErroreDestinazione, rifiuto);
    const QString sorgente = sorgenteCopiabile(strNomeFile, strCartellaDep);
    // Error 53 covers every refusal of sorgenteCopiabile: bad name, missing entry, link, unset
    // document folder or a target inside the archive.
    if (sorgente.isEmpty())
        throw Errore(53, QStringLiteral("File non trovato"));
    // A group of one, so the single copy takes the same queue-and-confirm steps as the bulk copy.
    GruppoDiCopie copia;
    copia.Aggiungi(sorgente, UnisciPercorso(strCartellaDep, strNomeFile));
    copia.Conferma();
}
