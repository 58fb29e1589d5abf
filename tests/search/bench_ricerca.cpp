// Times every search of the search windows on an archive of 1,000,000 rows
// and 100,000 archived messages and transport batches, from the query to the
// rows in memory, beside the same statement stepped through the SQLite C API.
// Usage: bench_ricerca [folder] [rows]
// The archive is built once in the folder and reused.

#include "ArchivioGrande.h"
#include "ConfrontoSenzaMaiuscole.h"
#include "Connessione.h"
#include "IstruzioneC.h"
#include "QueryDocumenti.h"
#include "QueryPosta.h"
#include "QueryRicerca.h"
#include "StringaConnessione.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
struct Misura
{
    double ms;
    double limite; // the same statement stepped through the C API
    qsizetype righe;
};

// The statement stepped to its end through the C API, every cell read as text.
double passiC(sqlite3 *db, const Interrogazione &interrogazione, qsizetype &righe)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = PreparaIstruzioneC(db, interrogazione);
    const int colonne = sqlite3_column_count(st);
    std::vector<std::vector<std::string>> memoria;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> riga;
        riga.reserve(colonne);
        for (int i = 0; i < colonne; ++i) {
            const auto *testo = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            riga.emplace_back(testo ? testo : "");
        }
        memoria.push_back(std::move(riga));
    }
    sqlite3_finalize(st);
    righe = qsizetype(memoria.size());
    return t.nsecsElapsed() / 1e6;
}

// Best of five runs of each side, taken in turn: the query with all rows
// read into memory as texts, and the same statement through the C API.
Misura misura(const QString &stringa, const Interrogazione &interrogazione)
{
    Connessione c(stringa, Connessione::Accesso::SolaLettura);
    // The same connection, with the functions the program's statements use.
    sqlite3 *db = c.handle();
    double migliore = 1e12;
    double limite = 1e12;
    qsizetype righe = 0;
    qsizetype righeC = 0;
    for (int giro = 0; giro < 5; ++giro) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q = c.Esegui(interrogazione.sql, interrogazione.parametri);
        const int colonne = q.record().count();
        QList<QStringList> memoria;
        while (q.next()) {
            QStringList riga;
            riga.reserve(colonne);
            for (int i = 0; i < colonne; ++i)
                riga.append(q.value(i).toString());
            memoria.append(riga);
        }
        migliore = std::min(migliore, t.nsecsElapsed() / 1e6);
        righe = memoria.size();
        limite = std::min(limite, passiC(db, interrogazione, righeC));
    }
    if (righe != righeC)
        throw Errore(ErroreDatabase, QStringLiteral("righe diverse: %1 e %2").arg(righe).arg(righeC));
    return {migliore, limite, righe};
}

CriteriDocumenti documenti(qint16 modo, const QString &tipo)
{
    CriteriDocumenti c;
    c.modo = modo;
    c.tipo = tipo;
    c.inizio = QDate(2020, 3, 1);
    c.fine = QDate(2020, 3, 31);
    c.anno = QStringLiteral("2020");
    c.numero = QStringLiteral("550000");
    c.codice = QStringLiteral("C321");
    return c;
}

CriteriRicerca criteri(const QString &valore, const QString &anno = {}, Corrispondenza k = Corrispondenza::Esatta,
                       bool periodo = true)
{
    CriteriRicerca c;
    c.inizio = QDate(2020, 3, 1);
    c.fine = QDate(2020, 3, 31);
    c.valore = valore;
    c.anno = anno;
    c.corrispondenza = k;
    c.periodo = periodo;
    return c;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList posizionali = args.mid(1);
    const QString cartella = posizionali.size() > 0 ? posizionali.at(0) : QDir::tempPath();
    const int righe = posizionali.size() > 1 ? posizionali.at(1).toInt() : 1000000;
    QTextStream out(stdout);
    try {
        const QString percorso = ArchivioGrande(cartella, righe);
        const QString stringa = CostruisciStringaConnessione(percorso);

        struct Caso
        {
            const char *nome;
            const char *genere; // exact/prefix/period: 100 ms; list: 300 ms; contains: 1 s
            Interrogazione q;
        };
        const QString anno = QStringLiteral("2020");
        const QList<Caso> casi = {
            {"frmRicDataArch, un mese", "periodo", CostruisciQuery(Ricerca::DataArch, criteri({}))},
            {"frmRicProtocollo", "esatta", CostruisciQuery(Ricerca::Protocollo, criteri("500000", anno))},
            {"frmRicTipoDoc, tipo e mese", "esatta", CostruisciQuery(Ricerca::TipoDoc, criteri("attività 7"))},
            {"frmRicTipoDoc, Tutti e mese", "periodo", CostruisciQuery(Ricerca::TipoDoc, criteri("Tutti"))},
            {"frmRicTipoDoc, tipo senza periodo (1/20 dell'archivio)", "esteso",
             CostruisciQuery(Ricerca::TipoDoc, criteri("attività 7", {}, Corrispondenza::Esatta, false))},
            {"frmRicArgomento, argomento e mese", "esatta", CostruisciQuery(Ricerca::Argomento, criteri("Argomento 17"))},
            {"frmRicArgomento, argomento senza periodo", "esatta",
             CostruisciQuery(Ricerca::Argomento, criteri("Argomento 17", {}, Corrispondenza::Esatta, false))},
            {"frmRicArgomento, Tutti e mese", "periodo", CostruisciQuery(Ricerca::Argomento, criteri("Tutti"))},
            {"frmRicMitt, mittente e mese", "esatta", CostruisciQuery(Ricerca::Mitt, criteri("Mittente 321"))},
            {"frmRicMitt, Tutti e mese", "periodo", CostruisciQuery(Ricerca::Mitt, criteri("Tutti"))},
            {"frmRicDest, destinatario e mese", "esatta", CostruisciQuery(Ricerca::Dest, criteri("Destinatario 321"))},
            {"frmRicDest, Tutti e mese", "periodo", CostruisciQuery(Ricerca::Dest, criteri("Tutti"))},
            {"frmRicDescrizione, frase esatta", "esatta",
             CostruisciQuery(Ricerca::Descrizione, criteri("rinnovo nota ordine fattura 500000", anno))},
            {"frmRicDescrizione, inizia con", "prefisso",
             CostruisciQuery(Ricerca::Descrizione, criteri("rinnovo nota ordine f", anno, Corrispondenza::IniziaCon))},
            {"frmRicDescrizione, contiene", "contiene",
             CostruisciQuery(Ricerca::Descrizione, criteri("ordine fattura 5", anno, Corrispondenza::Contiene))},
            {"frmRicDescrizione, frase esatta con accenti", "esatta",
             CostruisciQuery(Ricerca::Descrizione, criteri("città perché città CITTÀ 500003", anno))},
            {"frmRicDescrizione, inizia con accenti", "prefisso",
             CostruisciQuery(Ricerca::Descrizione, criteri("Città Perché", anno, Corrispondenza::IniziaCon))},
            {"frmRicDescrizione, contiene con accenti", "contiene",
             CostruisciQuery(Ricerca::Descrizione, criteri("perché città 5", anno, Corrispondenza::Contiene))},
            {"frmRicNomeDoc, nome esatto", "esatta", CostruisciQuery(Ricerca::NomeDoc, criteri("500000_2020.pdf", anno))},
            {"frmRicNomeDoc, inizia con", "prefisso",
             CostruisciQuery(Ricerca::NomeDoc, criteri("50000", anno, Corrispondenza::IniziaCon))},
            {"frmRicNomeDoc, contiene", "contiene",
             CostruisciQuery(Ricerca::NomeDoc, criteri("0000_", anno, Corrispondenza::Contiene))},
            {"frmRicArchiviazione, un mese", "periodo", QueryModifica(QDate(2020, 3, 1), QDate(2020, 3, 31))},
            {"elenco dei tipi", "elenco", {ElencoSenzaMaiuscole("Posta", "tipo", "tipo"), {}}},
            {"elenco dei mittenti", "elenco", {ElencoSenzaMaiuscole("Posta", "Mittente", "Mittente"), {}}},
            {"frmRistampa, per data, Tutti e mese", "periodo",
             QueryDocumenti(FinestraDocumenti::Ristampa, documenti(ModoPerData, "Tutti"))},
            {"frmRistampa, per data, tipo e mese", "esatta",
             QueryDocumenti(FinestraDocumenti::Ristampa, documenti(ModoPerData, "attività 7"))},
            {"frmRistampa, anno e numero, Tutti", "esatta",
             QueryDocumenti(FinestraDocumenti::Ristampa, documenti(ModoPerNumero, "Tutti"))},
            {"frmRistampa, anno e numero, tipo", "esatta",
             QueryDocumenti(FinestraDocumenti::Ristampa, documenti(ModoPerNumero, "attività 7"))},
            {"frmRistampa, codice e mese, Tutti", "esatta",
             QueryDocumenti(FinestraDocumenti::Ristampa, documenti(ModoPerCodice, "Tutti"))},
            {"frmRistampa, codice, tipo e mese", "esatta",
             QueryDocumenti(FinestraDocumenti::Ristampa, documenti(ModoPerCodice, "attività 7"))},
            {"frmRistampa, senza tipi, mese", "periodo",
             QueryDocumenti(FinestraDocumenti::Ristampa, documenti(ModoSenzaTipi, "Tutti"))},
            {"frmSelStampe, archiviazione, Tutti e mese", "periodo",
             QueryDocumenti(FinestraDocumenti::SelStampe, documenti(ModoPerArchiviazione, "Tutti"))},
            {"frmSelStampe, archiviazione, tipo e mese", "esatta",
             QueryDocumenti(FinestraDocumenti::SelStampe, documenti(ModoPerArchiviazione, "attività 7"))},
            {"frmRicEmail, elenco predefinito", "esteso", QueryEmailPredefinita()},
            {"frmRicEmail, filtro contiene dal 2020", "contiene", QueryEmailFiltro(QStringLiteral("pagamento 5"), anno)},
            {"frmRicEmail, documenti di un messaggio", "esatta", QueryAllegati(50001)},
            {"frmRead, messaggio", "esatta", QueryMessaggio(50001)},
            {"frmRicTrasporti, elenco predefinito", "esteso", QueryTrasportiPredefinita()},
            {"frmRicTrasporti, borderò inizia con", "prefisso",
             QueryTrasportiFiltro(QStringLiteral("0"), QStringLiteral("BD0500"), anno)},
            {"frmRicTrasporti, lettera di vettura inizia con", "prefisso",
             QueryTrasportiFiltro(QStringLiteral("1"), QStringLiteral("LDV00500"), anno)},
            {"frmRicTrasporti, riferimento mittente contiene", "contiene",
             QueryTrasportiFiltro(QStringLiteral("2"), QStringLiteral("-321-"), anno)},
            {"frmRicTrasporti, documenti di un trasporto", "esatta", QueryAllegati(50002)},
        };

        out << "Archivio: " << righe << " righe in Posta, " << righe / RighePerEmail << " righe in email\n";
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg("ricerca", -58)
                   .arg("genere", -9)
                   .arg("righe", 8)
                   .arg("ms", 10)
                   .arg("C API ms", 10)
                   .arg("rapporto", 9);
        int fuori = 0;
        for (const Caso &caso : casi) {
            const Misura m = misura(stringa, caso.q);
            const QString genere = QLatin1String(caso.genere);
            // A list walks its column's whole index once, as a plain DISTINCT does.
            const double limite = genere == QLatin1String("contiene") ? 1000
                                  : genere == QLatin1String("esteso") ? -1
                                  : genere == QLatin1String("elenco") ? 300
                                                                      : 100;
            const bool oltre = limite > 0 && m.ms >= limite;
            fuori += oltre ? 1 : 0;
            out << QStringLiteral("%1 %2 %3 %4 %5 %6%7\n")
                       .arg(QString::fromUtf8(caso.nome), -58)
                       .arg(genere, -9)
                       .arg(m.righe, 8)
                       .arg(m.ms, 10, 'f', 1)
                       .arg(m.limite, 10, 'f', 1)
                       .arg(m.ms / std::max(m.limite, 0.001), 9, 'f', 2)
                       .arg(oltre ? QStringLiteral("  OLTRE IL LIMITE") : QString());
            out.flush();
        }
        out << "Ricerche oltre il limite: " << fuori << "\n";
        return fuori == 0 ? 0 : 1;
    } catch (const Errore &e) {
        out << e.Testo() << "\n";
        return 2;
    }
}
