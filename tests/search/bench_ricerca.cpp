// Times the archive searches as the user meets them, on an archive of
// 1,000,000 rows: each search window's "Cerca" clicked to the lookup
// dialog's rows listed, fitted and painted, less only the nominal 500 ms of
// the dialog's timer; the document windows' lookups on their
// statements; the drop-down lists of the windows filled. Beside each, the
// limit: the same statement stepped through the SQLite C API reading every
// cell as text, no row kept. Medians of alternating rounds; fails past 2x.
// A limit under 10 ms counts as 10 ms: such a search is shown within 20 ms.
// Usage: bench_ricerca [folder] [rows]
// The archive is built once in the folder and reused.

#include "ArchivioGrande.h"
#include "BancoSuDisco.h"
#include "CZozirorTabelle.h"
#include "ConfrontoSenzaMaiuscole.h"
#include "Errore.h"
#include "GiriAlterni.h"
#include "IstruzioneC.h"
#include "QueryDocumenti.h"
#include "QueryRicerca.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "TempoLookup.h"
#include "frmRicArchiviazione.h"
#include "frmRicerca.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <memory>

namespace
{
// Obiettivo is the worst ratio allowed, checked by EsitoRapporto on the highest ratio found. Giri
// is the number of alternating rounds for each case.
constexpr double Obiettivo = 2.0;
constexpr int Giri = 5;
// Below this the user waits for the dialog's own drawing, not for the
// database: a search whose limit is shorter is held to this much.
constexpr double LimiteMinimoMs = 10.0;

// Every search case uses March 2020, from the 1st to the 31st. The one value goes into each field
// a window may have: the type box and both text fields. The year is empty unless given.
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

// Every documents lookup uses the same month, year 2020, number 550000 and code C321. The mode
// decides which of these the statement reads.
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

// Types the criteria into the window's controls, as the user would.
void scriviCriteri(frmRicerca *f, const CriteriRicerca &c)
{
    // Each control is looked up by name and skipped when the window lacks it, so one function
    // serves every search window.
    if (auto *d = f->findChild<QDateEdit *>(QStringLiteral("dtData")))
        d->setDate(c.inizio);
    if (auto *d = f->findChild<QDateEdit *>(QStringLiteral("dtDataFin")))
        d->setDate(c.fine);
    if (auto *p = f->findChild<QCheckBox *>(QStringLiteral("chkPeriodo")))
        p->setChecked(c.periodo);
    if (auto *e = f->findChild<QComboBox *>(QStringLiteral("cmbTipo")))
        e->setEditText(c.valore);
    for (const char *nome : {"txtProtocollo", "txtDescrizione"}) {
        if (auto *t = f->findChild<QLineEdit *>(QLatin1String(nome)))
            t->setText(c.valore);
    }
    if (auto *a = f->findChild<QLineEdit *>(QStringLiteral("txtAnno")))
        a->setText(c.anno);
    // The match option's radio button is found by the integer value of the Corrispondenza added to
    // optZoziror_, and clicked as a user would.
    if (auto *o = f->findChild<QRadioButton *>(QStringLiteral("optZoziror_%1").arg(int(c.corrispondenza))))
        o->click();
}

void clicCerca(QWidget *finestra)
{
    finestra->findChild<QPushButton *>(QStringLiteral("cmdCerca"))->click();
}

// A case pairs the statement the limit steps with a round of the program. Both must produce the
// same row count, or GiriControC throws.
struct Caso
{
    QString nome;
    Interrogazione q; // what the limit steps
    std::function<qsizetype(double &ms)> programma; // one round: its time, and the rows it shows
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Only the arguments after the program's name are read; LeggiArgomentiBanco supplies the
    // folder and row count when they are missing.
    const ArgomentiBanco argomenti = LeggiArgomentiBanco(app.arguments().mid(1));
    QTextStream out(stdout);
    try {
        // The archive is built or reused first. The shared state is then pointed at it, so the
        // windows, the lookups and CaricaElenco all read this file.
        const QString percorso = ArchivioGrande(argomenti.cartella, argomenti.righe);
        Stato().PercorsoDatabase = percorso;
        Stato().StringaConnessione = CostruisciStringaConnessione(percorso);

        // One window per search kind is created and shown before any timing, so construction and
        // first showing stay outside the rounds. The map keeps them alive until main returns.
        std::map<Ricerca, std::unique_ptr<frmRicerca>> finestre;
        for (const Ricerca r : TutteLeRicerche()) {
            finestre[r] = std::make_unique<frmRicerca>(r);
            finestre[r]->show();
        }
        frmRicArchiviazione modifica;
        modifica.show();
        // Pending events are handled, so the windows finish showing before the cases are set up.
        QApplication::processEvents();

        QList<Caso> casi;
        // A search window: the criteria typed, then Cerca to the rows painted.
        auto finestra = [&](const char *nome, Ricerca r, const CriteriRicerca &c) {
            frmRicerca *f = finestre.at(r).get();
            // The round types the criteria again and times from the click on Cerca until
            // MisuraLookup reports the rows shown. It returns that wait in ms and the row count.
            casi.append({QString::fromUtf8(nome), CostruisciQuery(r, c), [f, c](double &ms) {
                             scriviCriteri(f, c);
                             const TempoLookup t = MisuraLookup([f] { clicCerca(f); });
                             ms = t.attesa;
                             return t.righe;
                         }});
            // The window asks for the statement the limit steps.
            scriviCriteri(f, c);
            // The statement is rebuilt from what the window reads back from its own controls. It
            // must equal the one built straight from the criteria, or the timing would compare two
            // different searches.
            const Interrogazione q = CostruisciQuery(r, f->Criteri());
            if (q.sql != casi.last().q.sql || q.parametri != casi.last().q.parametri)
                throw Errore(ErroreDatabase, QStringLiteral("%1: la finestra non cerca ciò che il limite legge").arg(nome));
        };
        // A lookup of a documents window, on its statement.
        auto lookup = [&](const char *nome, const Interrogazione &q) {
            // Each round builds a fresh CZozirorTabelle with the connection, statement and
            // parameters. It is deleted once it emits ValoreDiRitorno, and MisuraLookup times from
            // its start until its rows are listed.
            casi.append({QString::fromUtf8(nome), q, [q](double &ms) {
                             const TempoLookup t = MisuraLookup([q] {
                                 auto *z = new CZozirorTabelle;
                                 QObject::connect(z, &CZozirorTabelle::ValoreDiRitorno, z, &QObject::deleteLater);
                                 z->setConnDatabase(Stato().StringaConnessione);
                                 z->setStringaSQL(q.sql);
                                 z->setParametriSQL(q.parametri);
                                 z->SetTitoloApplicazione(QStringLiteral("Seleziona Documento"));
                                 z->AvviaZoziror();
                             });
                             ms = t.attesa;
                             return t.righe;
                         }});
        };
        // A drop-down list of a window, filled.
        auto elenco = [&](const char *nome, Ricerca r, const QString &colonna, const QString &alias) {
            // The limit steps ElencoSenzaMaiuscole over Posta for the column, with no parameters.
            // The program side times CaricaElenco with a plain timer, since no dialog is shown,
            // and counts its entries as rows.
            casi.append({QString::fromUtf8(nome), {ElencoSenzaMaiuscole(QStringLiteral("Posta"), colonna, alias), {}},
                         [r](double &ms) {
                             QElapsedTimer t;
                             t.start();
                             const qsizetype n = CaricaElenco(r, Stato().StringaConnessione).size();
                             ms = t.nsecsElapsed() / 1e6;
                             return n;
                         }});
        };

        const QString anno = QStringLiteral("2020");
        finestra("frmRicDataArch, un mese", Ricerca::DataArch, criteri({}));
        // 500000 in year 2020, matching the document name 500000_2020.pdf searched below.
        finestra("frmRicProtocollo", Ricerca::Protocollo, criteri("500000", anno));
        // The "Tutti" cases beside the typed ones time the period without a type or name.
        finestra("frmRicTipoDoc, tipo e mese", Ricerca::TipoDoc, criteri("attività 7"));
        finestra("frmRicTipoDoc, Tutti e mese", Ricerca::TipoDoc, criteri("Tutti"));
        finestra("frmRicTipoDoc, tipo senza periodo", Ricerca::TipoDoc,
                 criteri("attività 7", {}, Corrispondenza::Esatta, false));
        finestra("frmRicArgomento, argomento e mese", Ricerca::Argomento, criteri("Argomento 17"));
        finestra("frmRicArgomento, argomento senza periodo", Ricerca::Argomento,
                 criteri("Argomento 17", {}, Corrispondenza::Esatta, false));
        finestra("frmRicArgomento, Tutti e mese", Ricerca::Argomento, criteri("Tutti"));
        finestra("frmRicMitt, mittente e mese", Ricerca::Mitt, criteri("Mittente 321"));
        finestra("frmRicMitt, Tutti e mese", Ricerca::Mitt, criteri("Tutti"));
        finestra("frmRicDest, destinatario e mese", Ricerca::Dest, criteri("Destinatario 321"));
        finestra("frmRicDest, Tutti e mese", Ricerca::Dest, criteri("Tutti"));
        finestra("frmRicDescrizione, frase esatta", Ricerca::Descrizione,
                 criteri("rinnovo nota ordine fattura 500000", anno));
        finestra("frmRicDescrizione, inizia con", Ricerca::Descrizione,
                 criteri("rinnovo nota ordine f", anno, Corrispondenza::IniziaCon));
        finestra("frmRicDescrizione, contiene", Ricerca::Descrizione,
                 criteri("ordine fattura 5", anno, Corrispondenza::Contiene));
        // The accented cases repeat the plain three with letters that the archive stores in two
        // spellings differing in case.
        finestra("frmRicDescrizione, frase esatta con accenti", Ricerca::Descrizione,
                 criteri("città perché città CITTÀ 500003", anno));
        finestra("frmRicDescrizione, inizia con accenti", Ricerca::Descrizione,
                 criteri("Città Perché", anno, Corrispondenza::IniziaCon));
        finestra("frmRicDescrizione, contiene con accenti", Ricerca::Descrizione,
                 criteri("perché città 5", anno, Corrispondenza::Contiene));
        finestra("frmRicNomeDoc, nome esatto", Ricerca::NomeDoc, criteri("500000_2020.pdf", anno));
        finestra("frmRicNomeDoc, inizia con", Ricerca::NomeDoc, criteri("50000", anno, Corrispondenza::IniziaCon));
        // "0000_" looks for a literal underscore inside names such as 500000_2020.pdf.
        finestra("frmRicNomeDoc, contiene", Ricerca::NomeDoc, criteri("0000_", anno, Corrispondenza::Contiene));
        {
            // The archiving window is not a frmRicerca, so scriviCriteri does not serve it. Its
            // dates are set directly, and QueryModifica over the same month gives the statement
            // the limit steps.
            auto *inizio = modifica.findChild<QDateEdit *>(QStringLiteral("dtData"));
            auto *fine = modifica.findChild<QDateEdit *>(QStringLiteral("dtDataFin"));
            inizio->setDate(QDate(2020, 3, 1));
            fine->setDate(QDate(2020, 3, 31));
            casi.append({QStringLiteral("frmRicArchiviazione, un mese"),
                         QueryModifica(QDate(2020, 3, 1), QDate(2020, 3, 31)),
                         [&modifica](double &ms) {
                             const TempoLookup t = MisuraLookup([&modifica] { clicCerca(&modifica); });
                             ms = t.attesa;
                             return t.righe;
                         }});
        }
        // One documents lookup per entry: the window, the mode and the type, with the rest of the
        // criteria filled in by documenti.
        const struct
        {
            const char *nome;
            FinestraDocumenti finestra;
            qint16 modo;
            const char *tipo;
        } lookupDocumenti[] = {
            {"frmRistampa, per data, Tutti e mese", FinestraDocumenti::Ristampa, ModoPerData, "Tutti"},
            {"frmRistampa, per data, tipo e mese", FinestraDocumenti::Ristampa, ModoPerData, "attività 7"},
            {"frmRistampa, anno e numero, Tutti", FinestraDocumenti::Ristampa, ModoPerNumero, "Tutti"},
            {"frmRistampa, codice e mese, Tutti", FinestraDocumenti::Ristampa, ModoPerCodice, "Tutti"},
            {"frmRistampa, senza tipi, mese", FinestraDocumenti::Ristampa, ModoSenzaTipi, "Tutti"},
            {"frmSelStampe, archiviazione, Tutti e mese", FinestraDocumenti::SelStampe, ModoPerArchiviazione, "Tutti"},
            {"frmSelStampe, archiviazione, tipo e mese", FinestraDocumenti::SelStampe, ModoPerArchiviazione,
             "attività 7"},
        };
        for (const auto &d : lookupDocumenti)
            lookup(d.nome, QueryDocumenti(d.finestra, documenti(d.modo, QString::fromUtf8(d.tipo))));
        elenco("elenco dei tipi", Ricerca::TipoDoc, QStringLiteral("tipo"), QStringLiteral("tipo"));
        elenco("elenco dei mittenti", Ricerca::Mitt, QStringLiteral("Mittente"), QStringLiteral("Mittente"));

        // Each line of the table is padded with QString::arg. A negative width left-aligns, so the
        // case name fills 46 columns; the numbers are right-aligned.
        out << "Archivio: " << argomenti.righe << " righe in Posta; mediane di " << Giri
            << " giri alterni (il rapporto: mediana dei rapporti dei giri); limite minimo "
            << LimiteMinimoMs << " ms\n";
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg("ricerca", -46)
                   .arg("righe", 7)
                   .arg("ms", 8)
                   .arg("C API ms", 9)
                   .arg("rapporto", 9);
        // Only the highest ratio over all cases decides the exit code.
        double peggiore = 0;
        for (const Caso &caso : casi) {
            qsizetype nostre = 0;
            // The lambda turns the case's round, which returns rows and sets ms, into the shape
            // GiriControC wants, which returns ms and sets rows. nostre gets the count, and
            // LimiteMinimoMs is the floor under the limit.
            const ConfrontoTempi c = GiriControC(
                Giri, caso.nome, percorso, caso.q,
                [&](qsizetype &mostrate) {
                    double ms = 0;
                    mostrate = caso.programma(ms);
                    return ms;
                },
                nostre, LimiteMinimoMs);
            peggiore = std::max(peggiore, c.rapporto);
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(caso.nome, -46)
                       .arg(nostre, 7)
                       .arg(c.programma, 8, 'f', 1)
                       .arg(c.limite, 9, 'f', 1)
                       .arg(c.rapporto, 9, 'f', 2);
            // Each line is flushed as soon as its case ends, so results show while the slower
            // cases are still running.
            out.flush();
        }
        return EsitoRapporto(out, peggiore, Obiettivo);
    } catch (const Errore &e) {
        out << e.Testo() << "\n";
        return 2;
    }
}
