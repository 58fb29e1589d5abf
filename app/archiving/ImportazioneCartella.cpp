#include "ImportazioneCartella.h"

#include "Archiviazione.h"
#include "CartellaDiCopia.h"
#include "Connessione.h"
#include "DateDb.h"
#include "ElencoImportazione.h"
#include "ErroriArchiviazione.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "Protocollo.h"
#include "RoutineComuni.h"
#include "TransazioneArchiviazione.h"
#include "VociDiLavoro.h"

#include <QDir>
#include <QFileInfo>

#include <future>

using namespace ErroriArchiviazione;

namespace
{
enum class EsitoFile { Archiviato, GiaArchiviato, Problemi };

// A name the archive folder cannot take: a path, a protocol's, the program's own.
bool NomeRifiutato(const QString &nome)
{
    return !NomeSemplice(nome) || NomeDiProtocolloFuturo(nome) || NomeDiLavoro(nome);
}

// Whether the file copied in the background was taken in hand. A stop ends
// the copy only before, and a copy it ended is never taken: the file in hand
// is finished whole, and a stop is not kept waiting for a long copy that
// would be thrown away. One copy at a time.
class Presa
{
public:
    explicit Presa(const std::atomic<bool> &interrompi)
        : m_interrompi(interrompi)
    {
    }

    // A new copy begins; none is running.
    void Nuova() { m_stato = InAttesa; }

    // For the copy, between blocks: false once it is to stop.
    bool Continua()
    {
        if (!m_interrompi)
            return true;
        Stato atteso = InAttesa;
        return !m_stato.compare_exchange_strong(atteso, Abbandonata) && atteso == InMano;
    }

    // For the import: false when it stops before this file.
    bool Prendi()
    {
        Stato atteso = InAttesa;
        return !m_interrompi && m_stato.compare_exchange_strong(atteso, InMano);
    }

private:
    enum Stato { InAttesa, InMano, Abbandonata };
    const std::atomic<bool> &m_interrompi;
    std::atomic<Stato> m_stato = InAttesa;
};

// The next file is copied into the work folder and synced while this one's
// transaction runs; "" when it was not copied (already recorded, a name
// that is refused, a copy that failed or was stopped).
std::future<QString> Prepara(Connessione &connessione, const ParametriImportazione &parametri,
                             const CartellaDiCopia &lavoro, const QString &nome, qint64 indice, Presa &presa)
{
    presa.Nuova();
    QString protocollo;
    QString data;
    if (NomeRifiutato(nome) || TrovaFileArchiviato(connessione, nome, protocollo, data)) {
        std::promise<QString> nessuna;
        nessuna.set_value(QString());
        return nessuna.get_future();
    }
    return std::async(std::launch::async, [sorgente = UnisciPercorso(parametri.Cartella, nome),
                                           copia = UnisciPercorso(lavoro.copia(), QString::number(indice)), &presa] {
        try {
            CopiaFile(sorgente, copia, [&presa](qint64, qint64, const QString &) { return presa.Continua(); });
        } catch (const Errore &) {
            return QString();
        } catch (const CopiaInterrotta &) {
            return QString();
        }
        return copia;
    });
}

// One file in its own transaction; avvisi: what its transaction found of
// killed filings. Only beginning it or the duplicate check failing is
// thrown: the database is unusable for every file.
EsitoFile ArchiviaFile(Connessione &connessione, const ParametriImportazione &parametri, const CartellaDiCopia &lavoro,
                       SegnoDiSerie &serie, const QString &nome, const QString &copia, QString &protocollo,
                       QString &data, QStringList &avvisi)
{
    if (NomeRifiutato(nome))
        return EsitoFile::Problemi;
    TransazioneArchiviazione transazione(connessione, parametri.CartellaDocumenti, &serie);
    avvisi = transazione.Avvisi();
    if (TrovaFileArchiviato(connessione, nome, protocollo, data))
        return EsitoFile::GiaArchiviato;
    if (copia.isEmpty())
        return EsitoFile::Problemi;
    // No row names it (the check above) and no killed filing left it (the
    // transaction has undone theirs): someone else's, never replaced.
    const QFileInfo occupato(UnisciPercorso(parametri.CartellaDocumenti, nome));
    if (occupato.exists() || occupato.isSymLink())
        return EsitoFile::Problemi;
    try {
        InserisciRigaPosta(connessione, {{QStringLiteral("Stampa"), nome},
                                         {QStringLiteral("DataArchivio"), DataIso(Oggi())},
                                         {QStringLiteral("Protocollo"), NuovoProtocollo(connessione)}});
        transazione.Colloca(copia, parametri.CartellaDocumenti, nome, lavoro.sostituiti());
        transazione.Conferma();
    } catch (const Errore &) {
        return EsitoFile::Problemi;
    }
    return EsitoFile::Archiviato;
}
} // namespace

bool TrovaFileArchiviato(Connessione &connessione, const QString &nome, QString &protocollo, QString &dataArchivio)
{
    return TrovaRigaArchiviata(connessione, QStringLiteral("Stampa = ?"), {nome}, protocollo, dataArchivio);
}

EsitoImportazione ImportaCartella(const ParametriImportazione &parametri, const std::atomic<bool> &interrompi,
                                  const AvanzamentoImportazione &avanzamento)
{
    const QFileInfo cartella(parametri.Cartella);
    if (DentroCartella(cartella.absoluteFilePath(), parametri.CartellaDocumenti))
        throw Errore(DocumentoNellArchivio, QStringLiteral("La cartella da importare è la cartella dei documenti o si "
                                                           "trova al suo interno: nessun file è stato importato."));
    if (!cartella.isDir() || !cartella.isReadable() || !cartella.isExecutable())
        throw Errore(AccessoNegato, QStringLiteral("Impossibile leggere la cartella %1.")
                                        .arg(QDir::toNativeSeparators(parametri.Cartella)));
    // Regular files only: reading a pipe or a device would never end.
    QStringList nomi;
    for (const QFileInfo &voce : QDir(parametri.Cartella).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (voce.isFile())
            nomi.append(voce.fileName());
    }

    ElencoImportazione elenco(parametri.FileElenco);
    elenco.Riga(QStringLiteral("elenco file elaborati:"));
    elenco.Riga();
    EsitoImportazione esito;
    // The list keeps what was filed even when the import cannot go on.
    auto chiudi = [&] {
        elenco.Riga(esito.Archiviati > 0
                        ? QStringLiteral("Archiviati n.%1 nuovi files.").arg(esito.Archiviati)
                        : QStringLiteral("Nessun nuovo file archiviato."));
        elenco.Conferma();
    };
    try {
        Connessione connessione(parametri.StringaConnessione);
        // Copies are made outside the write lock, in a work folder of the archive.
        CartellaDiCopia lavoro(parametri.CartellaDocumenti);
        if (!QDir().mkpath(lavoro.copia()))
            throw Errore(AccessoNegato, QStringLiteral("Impossibile scrivere nella cartella dei documenti %1.")
                                            .arg(QDir::toNativeSeparators(parametri.CartellaDocumenti)));
        const qint64 totale = nomi.size();
        // One mark for every file, not one made and removed for each.
        SegnoDiSerie serie;
        Presa presa(interrompi);
        // Declared after the work folder and presa: a copy still running is awaited before they go.
        std::future<QString> prossima;
        if (totale > 0)
            prossima = Prepara(connessione, parametri, lavoro, nomi.at(0), 0, presa);
        for (qint64 fatti = 0; fatti < totale; ++fatti) {
            if (!presa.Prendi()) {
                esito.Interrotta = true;
                break;
            }
            const QString &nome = nomi.at(fatti);
            if (avanzamento)
                avanzamento(fatti, totale, nome);
            const QString copia = prossima.get();
            if (fatti + 1 < totale)
                prossima = Prepara(connessione, parametri, lavoro, nomi.at(fatti + 1), fatti + 1, presa);
            elenco.Riga(UnisciPercorso(parametri.Cartella, nome));
            QString protocollo;
            QString data;
            QStringList avvisi;
            const EsitoFile esitoFile =
                ArchiviaFile(connessione, parametri, lavoro, serie, nome, copia, protocollo, data, avvisi);
            for (const QString &avviso : std::as_const(avvisi))
                elenco.Riga(avviso);
            switch (esitoFile) {
            case EsitoFile::Archiviato:
                ++esito.Archiviati;
                break;
            case EsitoFile::GiaArchiviato:
                elenco.Riga(QStringLiteral("il file di nome: ") + nome
                            + QStringLiteral(" Risulta essere stato precedentemente archiviato con N.protocollo: ")
                            + protocollo + QStringLiteral(" del ") + data + QLatin1Char('.'));
                break;
            case EsitoFile::Problemi:
                elenco.Riga(QStringLiteral("Problemi nell'archiviazione del file: ") + nome + QLatin1Char('.'));
                break;
            }
            elenco.Riga();
        }
        if (avanzamento)
            avanzamento(totale, totale, QString());
    } catch (const Errore &) {
        try {
            chiudi();
        } catch (const Errore &) {
        }
        throw;
    }
    chiudi();
    return esito;
}
