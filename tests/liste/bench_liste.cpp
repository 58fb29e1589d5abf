// Times the report lists of the mail and transport searches filled through
// RiempiListView on the benchmark archive, from the statement to the list
// painted on screen, beside the same statement with the same bound values
// stepped to its end through the SQLite C API reading every cell as text, no
// row kept, counted as at least 10 ms. Medians of alternating rounds; fails
// past 2x. (The archive
// searches show their rows in the lookup: bench_ricerca and bench_zoziror.)
// Usage: bench_liste [folder] [rows] [picture.png]
// The archive is the one bench_ricerca builds (once, in the folder).

#include "ArchivioGrande.h"
#include "Connessione.h"
#include "GiriAlterni.h"
#include "IstruzioneC.h"
#include "ListaReport.h"
#include "QueryPosta.h"
#include "Recordset.h"
#include "StringaConnessione.h"
#include "moduloListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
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

// What the user waits for: the statement opened on the connection string,
// the list filled and fitted by RiempiListView and painted once. Returns
// the milliseconds; picco gets the peak of memory in kB.
double lista(ListaReport &vista, const QString &stringa, const Interrogazione &q, int nascosta, qint64 *picco = nullptr)
{
    vista.Svuota();
    vista.repaint();
    const qint64 base = picco ? nuovoPicco() : 0;
    QElapsedTimer t;
    t.start();
    {
        Connessione c(stringa, Connessione::Accesso::SolaLettura);
        Recordset rs(c, q.sql, q.parametri);
        if (!rs.Fine())
            RiempiListView(rs, &vista, nascosta);
    }
    vista.repaint();
    if (picco)
        *picco = memoria("VmHWM:") - base;
    return t.nsecsElapsed() / 1e6;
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
        const QString stringa = CostruisciStringaConnessione(percorso);

        struct Caso
        {
            const char *nome;
            Interrogazione q;
            int nascosta;
        };
        const QString anno = QStringLiteral("2020");
        const QList<Caso> casi = {
            {"frmRicEmail, elenco predefinito", QueryEmailPredefinita(), 2},
            {"frmRicEmail, filtro contiene dal 2020", QueryEmailFiltro(QStringLiteral("pagamento 5"), anno), 2},
            {"frmRicTrasporti, elenco predefinito", QueryTrasportiPredefinita(), 1},
            {"frmRicTrasporti, borderò inizia con",
             QueryTrasportiFiltro(QStringLiteral("0"), QStringLiteral("BD0500"), anno), 1},
            {"frmRicTrasporti, riferimento contiene",
             QueryTrasportiFiltro(QStringLiteral("2"), QStringLiteral("-321-"), anno), 1},
        };

        ListaReport vista;
        vista.resize(1000, 600);
        vista.show();
        QApplication::processEvents();

        out << "Archivio: " << righe << " righe in Posta; mediane di " << Giri
            << " giri alterni (il rapporto: mediana dei rapporti dei giri); limite minimo "
            << LimiteMinimoMs << " ms\n";
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg("lista", -40)
                   .arg("righe", 7)
                   .arg("lista ms", 9)
                   .arg("C API ms", 9)
                   .arg("rapporto", 9)
                   .arg("picco lista MB", 15)
                   .arg("picco C API MB", 15);
        double peggiore = 0;
        for (const Caso &caso : casi) {
            qsizetype loro = 0;
            const ConfrontoTempi c = GiriAlterni(
                Giri, [&] { return lista(vista, stringa, caso.q, caso.nascosta); },
                [&] { return PassiC(percorso, caso.q, loro); }, LimiteMinimoMs);
            // One more round of each for the peak of memory, which gives freed memory back first.
            qint64 piccoLista = 0;
            lista(vista, stringa, caso.q, caso.nascosta, &piccoLista);
            const qint64 piccoC = piccoLimite(percorso, caso.q);
            if (vista.numeroRighe() != loro)
                throw Errore(ErroreDatabase, QStringLiteral("righe diverse: %1 e %2").arg(vista.numeroRighe()).arg(loro));
            if (!immagine.isEmpty() && &caso == &casi.first())
                vista.grab().save(immagine);
            peggiore = std::max(peggiore, c.rapporto);
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(QString::fromUtf8(caso.nome), -40)
                       .arg(vista.numeroRighe(), 7)
                       .arg(c.programma, 9, 'f', 1)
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
