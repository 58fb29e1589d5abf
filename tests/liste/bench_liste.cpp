// Times the mail and transport search windows as the user meets them, on the
// benchmark archive: the click on "Visualizza tutte ..." (the default list)
// or on "Filtra" with the filter typed, to the window's list painted with
// its rows; beside it the same statement with the same bound values stepped
// to its end through the SQLite C API reading every cell as text, no row
// kept, counted as at least 10 ms. Medians of alternating rounds; fails
// past 2x. (The archive searches show their rows in the lookup:
// bench_ricerca and bench_zoziror.)
// Usage: bench_liste [folder] [rows] [picture.png]
// The archive is the one bench_ricerca builds (once, in the folder).

#include "ArchivioGrande.h"
#include "Errore.h"
#include "GiriAlterni.h"
#include "IstruzioneC.h"
#include "ListaReport.h"
#include "QueryPosta.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "TempoPittura.h"
#include "frmRicEmail.h"
#include "frmRicTrasporti.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>

namespace
{
constexpr double Obiettivo = 2.0;
constexpr int Giri = 7;
// Below this the user waits for the list's own drawing, not for the
// database: a list whose limit is shorter is held to this much.
constexpr double LimiteMinimoMs = 10.0;
// The year typed into the filters.
const char *const AnnoFiltro = "2020";

// Resident memory of the process, now and at its peak since the last reset, in kB.
qint64 memoria(const char *voce)
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &riga : stato.readAll().split('\n')) {
        if (riga.startsWith(voce))
            return riga.mid(qstrlen(voce)).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Starts a new peak from the memory in use now (freed memory given back
// first, so what a case takes shows); returns it.
qint64 nuovoPicco()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return memoria("VmRSS:");
}

// The limit's peak of memory: the statement stepped as PassiC steps it.
qint64 piccoLimite(const QString &percorso, const Interrogazione &q)
{
    const qint64 base = nuovoPicco();
    qsizetype righe = 0;
    PassiC(percorso, q, righe);
    return memoria("VmHWM:") - base;
}

// One search as the user makes it in a shown window.
struct Caso
{
    const char *nome;
    RicercaPosta *finestra;
    Interrogazione q;    // what the limit steps
    QString valore;      // typed into the filter; empty for the default list
    const char *opzione; // the transport filter's option, if any
};

bool predefinita(const Caso &caso)
{
    return caso.valore.isEmpty();
}

// Sets the window as the user leaves it before the timed click: the filter
// on, with its value typed unless the case is the default list (the check
// box's click then turns the filter off and refills the list). Returns the
// button the user clicks.
QAbstractButton *prepara(const Caso &caso)
{
    auto *tutte = caso.finestra->findChild<QCheckBox *>(QStringLiteral("chkTutte"));
    if (tutte->isChecked())
        tutte->click();
    if (predefinita(caso))
        return tutte;
    if (caso.opzione)
        caso.finestra->findChild<QRadioButton *>(QLatin1String(caso.opzione))->click();
    caso.finestra->findChild<QLineEdit *>(QStringLiteral("txtDescrizione"))->setText(caso.valore);
    caso.finestra->findChild<QLineEdit *>(QStringLiteral("txtAnno"))->setText(QLatin1String(AnnoFiltro));
    return caso.finestra->findChild<QPushButton *>(QStringLiteral("cmdCerca"));
}

// What the user waits for: from the click that fills the list to its rows
// painted. Returns the milliseconds; picco gets the peak of memory in kB.
double ricerca(const Caso &caso, qint64 *picco = nullptr)
{
    QAbstractButton *comando = prepara(caso);
    QApplication::processEvents();
    auto *lista = caso.finestra->findChild<ListaReport *>(QStringLiteral("lista"));
    const qint64 base = picco ? nuovoPicco() : 0;
    const double ms = MisuraFinoAllaPittura(lista->viewport(), [comando] { comando->click(); });
    if (picco)
        *picco = memoria("VmHWM:") - base;
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto [cartella, righe, immagine] = LeggiArgomentiBanco(app.arguments().mid(1));
    QTextStream out(stdout);
    try {
        const QString percorso = ArchivioGrande(cartella, righe);
        Stato().PercorsoDatabase = percorso;
        Stato().StringaConnessione = CostruisciStringaConnessione(percorso);

        frmRicEmail email;
        frmRicTrasporti trasporti;
        for (QWidget *f : {static_cast<QWidget *>(&email), static_cast<QWidget *>(&trasporti)})
            f->show();
        QApplication::processEvents();

        const QString anno = QLatin1String(AnnoFiltro);
        const QList<Caso> casi = {
            {"frmRicEmail, elenco predefinito", &email, QueryEmailPredefinita(), {}, nullptr},
            {"frmRicEmail, filtro contiene dal 2020", &email,
             QueryEmailFiltro(QStringLiteral("pagamento 5"), anno), QStringLiteral("pagamento 5"), nullptr},
            {"frmRicTrasporti, elenco predefinito", &trasporti, QueryTrasportiPredefinita(), {}, nullptr},
            {"frmRicTrasporti, borderò inizia con", &trasporti,
             QueryTrasportiFiltro(QStringLiteral("0"), QStringLiteral("BD0500"), anno), QStringLiteral("BD0500"),
             "optValore_0"},
            {"frmRicTrasporti, riferimento contiene", &trasporti,
             QueryTrasportiFiltro(QStringLiteral("2"), QStringLiteral("-321-"), anno), QStringLiteral("-321-"),
             "optValore_2"},
        };

        out << "Archivio: " << righe << " righe in Posta; mediane di " << Giri
            << " giri alterni (il rapporto: mediana dei rapporti dei giri); limite minimo "
            << LimiteMinimoMs << " ms\n";
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg("lista", -40)
                   .arg("righe", 7)
                   .arg("finestra ms", 11)
                   .arg("C API ms", 9)
                   .arg("rapporto", 9)
                   .arg("picco lista MB", 15)
                   .arg("picco C API MB", 15);
        double peggiore = 0;
        for (const Caso &caso : casi) {
            qsizetype loro = 0;
            const ConfrontoTempi c = GiriAlterni(
                Giri, [&] { return ricerca(caso); }, [&] { return PassiC(percorso, caso.q, loro); }, LimiteMinimoMs);
            // One more round of each for the peak of memory, which gives freed memory back first.
            qint64 piccoLista = 0;
            ricerca(caso, &piccoLista);
            const qint64 piccoC = piccoLimite(percorso, caso.q);
            const int mostrate = caso.finestra->findChild<ListaReport *>(QStringLiteral("lista"))->numeroRighe();
            // The same rows as the limit's: the window ran the statement the limit steps.
            if (mostrate != loro)
                throw Errore(ErroreDatabase, QStringLiteral("%1: righe diverse, %2 e %3").arg(caso.nome).arg(mostrate).arg(loro));
            if (!immagine.isEmpty() && &caso == &casi.first())
                caso.finestra->grab().save(immagine);
            peggiore = std::max(peggiore, c.rapporto);
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(QString::fromUtf8(caso.nome), -40)
                       .arg(mostrate, 7)
                       .arg(c.programma, 11, 'f', 1)
                       .arg(c.limite, 9, 'f', 1)
                       .arg(c.rapporto, 9, 'f', 2)
                       .arg(piccoLista / 1024.0, 15, 'f', 1)
                       .arg(piccoC / 1024.0, 15, 'f', 1);
            out.flush();
        }
        return EsitoRapporto(out, peggiore, Obiettivo);
    } catch (const Errore &e) {
        out << e.Testo() << "\n";
        return 2;
    }
}
