#include "Archiviazione.h"

#include "Connessione.h"
#include "DateDb.h"
#include "ErroriArchiviazione.h"
#include "Percorsi.h"
#include "Protocollo.h"
#include "RoutineAnagrafica.h"
#include "TransazioneArchiviazione.h"

#include <QDir>
#include <QFileInfo>

using namespace ErroriArchiviazione;

namespace
{
QVariant IdNumerico(const QString &id)
{
    bool ok = false;
    const qint64 n = id.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}
} // namespace

QString ControllaDati(const DatiArchiviazione &dati)
{
    if (!DaTesto(dati.DataArchivio).isValid())
        return QStringLiteral("Manca la data di archiviazione del documento.");
    if (dati.tipo.isEmpty())
        return QStringLiteral("Manca la tipologia di documento da archiviare.");
    if (dati.NumDoc.isEmpty() && dati.data.isEmpty() && dati.Argomento.isEmpty())
        return QStringLiteral("Specificare almeno un altro parametro per l'archiviazione del documento.");
    return {};
}

bool TrovaDocumentoArchiviato(Connessione &connessione, const QString &nome, const QString &cartella,
                              QString &protocollo, QString &dataArchivio)
{
    QSqlQuery q = cartella.isEmpty()
        ? connessione.Esegui(QStringLiteral("SELECT Protocollo, DataArchivio FROM Posta WHERE Stampa = ? "
                                            "AND (Percorso IS NULL OR Percorso = '') ORDER BY rowid LIMIT 1"),
                             {nome})
        : connessione.Esegui(QStringLiteral("SELECT Protocollo, DataArchivio FROM Posta WHERE Stampa = ? "
                                            "AND Percorso = ? ORDER BY rowid LIMIT 1"),
                             {nome, cartella});
    if (!q.next())
        return false;
    protocollo = q.value(0).isNull() ? QString() : q.value(0).toString();
    dataArchivio = IsoATesto(q.value(1));
    return true;
}

QString VerificaContatto(Connessione &connessione, const QString &idContatto, const QStringList &datiAnagrafica)
{
    if (!idContatto.isEmpty()) {
        const QVariant id = IdNumerico(idContatto);
        if (id.isValid()
            && connessione.Esegui(QStringLiteral("SELECT Codice, RagSoc FROM anagrafica WHERE id = ?"), {id}).next())
            return idContatto;
        return InserisciAnagrafica(connessione, datiAnagrafica);
    }
    if (!datiAnagrafica.value(0).isEmpty() && !datiAnagrafica.value(1).isEmpty())
        return InserisciAnagrafica(connessione, datiAnagrafica);
    return {};
}

void InserisciRigaPosta(Connessione &connessione, const DatiArchiviazione &dati, const QString &protocollo,
                        const QString &stampa, const QString &idContatto, const QVariant &idEmail)
{
    QStringList colonne = {QStringLiteral("data"),      QStringLiteral("Codice"),       QStringLiteral("tipo"),
                           QStringLiteral("NumDoc"),    QStringLiteral("DataArchivio"), QStringLiteral("Argomento"),
                           QStringLiteral("Mittente"),  QStringLiteral("Dest"),         QStringLiteral("DataSped"),
                           QStringLiteral("DataRic"),   QStringLiteral("Nota"),         QStringLiteral("Protocollo"),
                           QStringLiteral("Stampa")};
    QVariantList valori = {TestoAIso(dati.data),     dati.DatiAnagrafica.value(0), dati.tipo,
                           dati.NumDoc,              TestoAIso(dati.DataArchivio), dati.Argomento,
                           dati.Mittente,            dati.Dest,                    TestoAIso(dati.DataSped),
                           TestoAIso(dati.DataRic),  dati.Nota,                    protocollo,
                           stampa};
    if (!idContatto.isEmpty()) {
        colonne.append(QStringLiteral("IdAnagrafica"));
        const QVariant id = IdNumerico(idContatto);
        valori.append(id.isValid() ? id : QVariant(idContatto));
    }
    if (idEmail.isValid() && !idEmail.isNull()) {
        colonne.append(QStringLiteral("IdEmail"));
        valori.append(idEmail);
    }
    const QString segnaposto = QStringLiteral("?, ").repeated(colonne.size() - 1) + QLatin1Char('?');
    connessione.Esegui(QStringLiteral("INSERT INTO Posta (%1) VALUES (%2)").arg(colonne.join(QStringLiteral(", ")), segnaposto),
                       valori);
}

EsitoArchiviazione ArchiviaDocumento(Connessione &connessione, const DocumentoDaArchiviare &documento)
{
    if (!NomeSemplice(documento.NomeDocumento))
        throw Errore(NomeDocumentoNonValido,
                     QStringLiteral("Il nome del documento da archiviare non può contenere un percorso: %1")
                         .arg(documento.NomeDocumento));
    if (!QFileInfo(documento.Sorgente).isFile())
        throw Errore(FileNonTrovato, QStringLiteral("Impossibile trovare il documento %1.")
                                         .arg(QDir::toNativeSeparators(documento.Sorgente)));
    // Filing (or moving) a file of the archive itself would replace or lose it.
    if (DentroCartella(documento.Sorgente, documento.CartellaDocumenti))
        throw Errore(DocumentoNellArchivio,
                     QStringLiteral("Il documento da archiviare si trova già nella cartella dei documenti."));

    TransazioneArchiviazione transazione(connessione);
    QString protocolloTrovato;
    QString dataTrovata;
    if (TrovaDocumentoArchiviato(connessione, documento.NomeDocumento, QString(), protocolloTrovato, dataTrovata)) {
        if (protocolloTrovato.isEmpty() || dataTrovata.isEmpty())
            throw Errore(DocumentoGiaArchiviato, QStringLiteral("Il documento risulta già archiviato."));
        throw Errore(DocumentoGiaArchiviato, QStringLiteral("Il documento risulta archiviato in data: ") + dataTrovata
                                                 + QStringLiteral(" n. protocollo: ") + protocolloTrovato);
    }

    EsitoArchiviazione esito;
    esito.IdContatto = VerificaContatto(connessione, documento.Dati.IdContatto, documento.Dati.DatiAnagrafica);
    esito.Protocollo = NuovoProtocollo(connessione);
    // The extension is the one of the file actually filed.
    esito.Stampa = NomeFileArchivio(esito.Protocollo, QFileInfo(documento.Sorgente).fileName());
    InserisciRigaPosta(connessione, documento.Dati, esito.Protocollo, esito.Stampa, esito.IdContatto, documento.IdEmail);
    transazione.CopiaNellArchivio(documento.Sorgente, documento.CartellaDocumenti, esito.Stampa);
    if (documento.EliminaSorgente)
        transazione.EliminaDopoConferma(documento.Sorgente);
    esito.SorgentiNonEliminate = transazione.Conferma();
    return esito;
}
