#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Connessione;
class TransazioneArchiviazione;

// The archive row as the filing windows hold it: box texts unchanged, dates
// as "dd/mm/yyyy" (an empty or invalid date is stored as Null).
struct DatiArchiviazione
{
    QString tipo;
    QString NumDoc;
    QString data;
    QString DataArchivio;
    QString Argomento;
    QString Mittente;
    QString Dest;
    QString DataSped;
    QString DataRic;
    QString Nota;
    // The contact boxes: 0 Codice, 1 RagSoc, 2 Contatto, 3 email, 4 TelCasa,
    // 5 TelUfficio, 6 Cellulare, 7 fax. Element 0 is also the row's Codice.
    QStringList DatiAnagrafica = QStringList(8);
    // The contact the boxes were taken from; "" when none.
    QString IdContatto;
};

// One file to file under a protocol-based name.
struct DocumentoDaArchiviare
{
    QString Sorgente;          // full path of the file
    QString NomeDocumento;     // the name shown to the user, looked up by the duplicate check
    QString CartellaDocumenti; // the archive folder
    bool EliminaSorgente = false;
    QVariant IdEmail;          // link to a mail or transport record, when there is one
    DatiArchiviazione Dati;
};

// A whole folder to file as one entry.
struct CartellaDaArchiviare
{
    QString Sorgente;          // full path of the folder
    QString NomeCartella;      // the name typed or taken from the folder: the copy's name and Stampa
    QString CartellaDocumenti; // the archive folder
    DatiArchiviazione Dati;    // Argomento holds the folder's own name
};

struct EsitoArchiviazione
{
    QString Protocollo;
    QString Stampa;     // the archive file name
    QString IdContatto; // the contact the row links to ("" when none)
    QStringList SorgentiNonEliminate; // filed, but still in their old place
    QStringList Esclusi; // of a folder: links, pipes and devices left out, as paths inside it
    QStringList Avvisi;  // TransazioneArchiviazione::Avvisi(), for the closing message
};

// The refusal of the field checks a filing window makes after its own
// document check, in their order; "" when the fields may be filed.
QString ControllaDati(const DatiArchiviazione &dati);

// The first row of Posta, in the order rows were written, that condizione
// (an SQL condition on its columns, with "?" for valori) picks. On True,
// protocollo and dataArchivio ("dd/mm/yyyy"), "" where the row has none.
bool TrovaRigaArchiviata(Connessione &connessione, const QString &condizione, const QVariantList &valori,
                         QString &protocollo, QString &dataArchivio);

// The duplicate check: a row with that Stampa and that Percorso (an empty
// folder matches Null and empty). On True, protocollo and dataArchivio
// ("dd/mm/yyyy") of the first such row.
bool TrovaDocumentoArchiviato(Connessione &connessione, const QString &nome, const QString &cartella,
                              QString &protocollo, QString &dataArchivio);

// The contact check: keeps a contact that still exists, otherwise inserts the
// boxes (a known id whose row is gone, or code and company name typed by
// hand). Returns the id to link, "" for none.
QString VerificaContatto(Connessione &connessione, const QString &idContatto, const QStringList &datiAnagrafica);

// Columns of a Posta row and their values, in order; a column not named
// stays Null.
using ColonnePosta = QList<QPair<QString, QVariant>>;

// The columns a filing window writes from its boxes (empty boxes as empty
// texts, dates as ISO or Null), the contact when there is one.
ColonnePosta ColonneArchiviazione(const DatiArchiviazione &dati, const QString &idContatto);

// Adds the archive row with those columns.
void InserisciRigaPosta(Connessione &connessione, const ColonnePosta &colonne);

struct DocumentoArchiviato
{
    QString Protocollo;
    QString Stampa; // the archive file name
};

// Files one document inside the caller's transaction: the next protocol,
// the row (colonne plus Protocollo and Stampa), the copy of sorgente under
// the archive name. No duplicate check: that is the caller's rule. Throws
// Errore; the caller's transaction then rolls back and removes the copy.
DocumentoArchiviato ArchiviaNellaTransazione(TransazioneArchiviazione &transazione, const QString &sorgente,
                                             const QString &cartellaDocumenti, ColonnePosta colonne);

// Files one document in one transaction: duplicate check, contact, protocol,
// row, the copy under the archive name, commit, then the source's deletion
// when asked. Throws Errore after everything has been rolled back and the
// files of the attempt removed.
EsitoArchiviazione ArchiviaDocumento(Connessione &connessione, const DocumentoDaArchiviare &documento);

// The duplicate check of a folder: a row with that Stampa and Argomento.
// On True, protocollo and dataArchivio ("dd/mm/yyyy"; "" for Null).
bool TrovaCartellaArchiviata(Connessione &connessione, const QString &nome, const QString &argomento,
                             QString &protocollo, QString &dataArchivio);

// Files a folder: copies it into a work folder of the archive first (no
// lock held, avanzamento tells the progress; links, pipes and devices are
// left out and listed in Esclusi), then in one transaction the
// duplicate check, the copy put in place, contact, protocol and row, commit.
// Throws Errore after everything has been rolled back and the copy removed;
// nullopt when avanzamento stopped the copy (nothing is left either).
// CopiaCartella tells the user itself why a folder cannot be copied; then
// error 1000 follows.
std::optional<EsitoArchiviazione> ArchiviaCartella(
    Connessione &connessione, const CartellaDaArchiviare &cartella,
    const std::function<bool(qint64 fatti, qint64 totale, const QString &file)> &avanzamento = {});
