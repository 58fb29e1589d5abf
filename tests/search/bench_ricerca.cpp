// Times every search of the search windows on an archive of 1,000,000 rows,
// from the query to the rows in memory.
// Usage: bench_ricerca [folder] [rows]
// The archive is built once in the folder and reused.

#include "Connessione.h"
#include "DateDb.h"
#include "QueryRicerca.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>

namespace
{
constexpr int Anni = 10;
constexpr int PrimoAnno = 2015;
const QStringList Parole = {"contratto", "fattura", "rinnovo", "consegna", "ordine", "reclamo", "preventivo",
                            "verbale", "collaudo", "pagamento", "sollecito", "nota", "bonifico", "offerta"};

void costruisci(const QString &percorso, int righe)
{
    QTextStream out(stdout);
    out << "Costruzione dell'archivio di " << righe << " righe in " << percorso << "...\n";
    out.flush();
    CreaDatabase(percorso);
    Connessione c(CostruisciStringaConnessione(percorso));
    QRandomGenerator rnd(42);
    c.IniziaTransazione();
    for (int i = 1; i <= 1000; ++i)
        c.Esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc, Contatto, email) VALUES (?, ?, ?, ?, ?)"),
                 {i, QStringLiteral("C%1").arg(i), QStringLiteral("Ditta %1").arg(i), QStringLiteral("Persona %1").arg(i),
                  QStringLiteral("d%1@example.com").arg(i)});
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO Posta (Stampa, tipo, NumDoc, data, Codice, DataArchivio, Protocollo, "
                             "Argomento, IdAnagrafica, Mittente, Dest, Nota, Percorso) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inizio(PrimoAnno, 1, 1);
    const int giorni = int(inizio.daysTo(QDate(PrimoAnno + Anni, 1, 1)));
    for (int i = 0; i < righe; ++i) {
        const QDate d = inizio.addDays(qint64(i) * giorni / righe);
        const QString protocollo = QStringLiteral("%1/%2").arg(i + 1).arg(d.year());
        QString nota;
        for (int w = 0; w < 4; ++w)
            nota += Parole.at(rnd.bounded(Parole.size())) + QLatin1Char(' ');
        nota += QString::number(i);
        const int contatto = int(rnd.bounded(2000));
        q.addBindValue(QStringLiteral("%1_%2.pdf").arg(i + 1).arg(d.year()));
        q.addBindValue(QStringLiteral("Tipo%1").arg(rnd.bounded(20)));
        q.addBindValue(QString::number(i));
        q.addBindValue(DataIso(d.addDays(-3)));
        q.addBindValue(QStringLiteral("C%1").arg(contatto));
        q.addBindValue(DataIso(d));
        q.addBindValue(protocollo);
        q.addBindValue(QStringLiteral("Argomento %1").arg(rnd.bounded(200)));
        q.addBindValue(contatto < 1000 ? QVariant(contatto + 1) : QVariant());
        q.addBindValue(QStringLiteral("Mittente %1").arg(rnd.bounded(1000)));
        q.addBindValue(QStringLiteral("Destinatario %1").arg(rnd.bounded(1000)));
        q.addBindValue(nota);
        q.addBindValue(QVariant());
        if (!q.exec())
            throw ErroreDa(q.lastError());
    }
    q.finish();
    c.ConfermaTransazione();
}

struct Misura
{
    double ms;
    qsizetype righe;
};

// Best of five runs of the query, all rows read into memory as texts.
Misura misura(const QString &stringa, const Interrogazione &interrogazione)
{
    Connessione c(stringa, Connessione::Accesso::SolaLettura);
    double migliore = 1e12;
    qsizetype righe = 0;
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
    }
    return {migliore, righe};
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
    const QString percorso = QDir(cartella).filePath(
        QStringLiteral("bench_ricerca_%1.mdb").arg(righe));
    QTextStream out(stdout);
    try {
        if (!QFileInfo::exists(percorso))
            costruisci(percorso, righe);
        const QString stringa = CostruisciStringaConnessione(percorso);

        struct Caso
        {
            const char *nome;
            const char *genere; // exact/prefix/period: 100 ms; contains: 1 s
            Interrogazione q;
        };
        const QString anno = QStringLiteral("2020");
        const QList<Caso> casi = {
            {"frmRicDataArch, un mese", "periodo", CostruisciQuery(Ricerca::DataArch, criteri({}))},
            {"frmRicProtocollo", "esatta", CostruisciQuery(Ricerca::Protocollo, criteri("500000", anno))},
            {"frmRicTipoDoc, tipo e mese", "esatta", CostruisciQuery(Ricerca::TipoDoc, criteri("Tipo7"))},
            {"frmRicTipoDoc, Tutti e mese", "periodo", CostruisciQuery(Ricerca::TipoDoc, criteri("Tutti"))},
            {"frmRicTipoDoc, tipo senza periodo (1/20 dell'archivio)", "esteso",
             CostruisciQuery(Ricerca::TipoDoc, criteri("Tipo7", {}, Corrispondenza::Esatta, false))},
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
            {"frmRicNomeDoc, nome esatto", "esatta", CostruisciQuery(Ricerca::NomeDoc, criteri("500000_2020.pdf", anno))},
            {"frmRicNomeDoc, inizia con", "prefisso",
             CostruisciQuery(Ricerca::NomeDoc, criteri("50000", anno, Corrispondenza::IniziaCon))},
            {"frmRicNomeDoc, contiene", "contiene",
             CostruisciQuery(Ricerca::NomeDoc, criteri("0000_", anno, Corrispondenza::Contiene))},
            {"frmRicArchiviazione, un mese", "periodo", QueryModifica(QDate(2020, 3, 1), QDate(2020, 3, 31))},
        };

        out << "Archivio: " << righe << " righe in Posta\n";
        out << QStringLiteral("%1 %2 %3 %4\n").arg("ricerca", -58).arg("genere", -9).arg("righe", 8).arg("ms", 10);
        int fuori = 0;
        for (const Caso &caso : casi) {
            const Misura m = misura(stringa, caso.q);
            const QString genere = QLatin1String(caso.genere);
            const double limite = genere == QLatin1String("contiene") ? 1000 : genere == QLatin1String("esteso") ? -1 : 100;
            const bool oltre = limite > 0 && m.ms >= limite;
            fuori += oltre ? 1 : 0;
            out << QStringLiteral("%1 %2 %3 %4%5\n")
                       .arg(QLatin1String(caso.nome), -58)
                       .arg(genere, -9)
                       .arg(m.righe, 8)
                       .arg(m.ms, 10, 'f', 1)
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
