// Times the report list filled through RiempiListView on the benchmark
// archive, from the statement to the list painted on screen, beside the same
// statement with the same bound values stepped to its end through the SQLite
// C API reading every cell as text.
// Usage: bench_liste [folder] [rows] [picture.png]
// The archive is the one bench_ricerca builds (once, in the folder).

#include "ArchivioGrande.h"
#include "Connessione.h"
#include "IstruzioneC.h"
#include "ListaReport.h"
#include "QueryPosta.h"
#include "QueryRicerca.h"
#include "Recordset.h"
#include "StringaConnessione.h"
#include "moduloListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTextStream>

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>

namespace
{
constexpr double Obiettivo = 2.0;
// Machines are shared: the best of several rounds, more of them for the short cases.
constexpr int GiriMinimi = 7;
constexpr int GiriMassimi = 25;
constexpr qint64 DurataCasoMs = 4000;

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

struct Lato
{
    double ms = 1e12;
    qint64 piccoKb = 0;
    qsizetype righe = 0;
};

// The limit: the statement stepped through the C API, every cell read as text.
void limite(const QString &percorso, const Interrogazione &q, Lato &lato, bool memoriaDiPicco)
{
    const qint64 base = memoriaDiPicco ? nuovoPicco() : 0;
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = PreparaIstruzioneC(db, q);
    const int colonne = sqlite3_column_count(st);
    qsizetype righe = 0;
    qint64 byte = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < colonne; ++i) {
            sqlite3_column_text(st, i);
            byte += sqlite3_column_bytes(st, i);
        }
        ++righe;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (memoriaDiPicco)
        lato.piccoKb = memoria("VmHWM:") - base;
    else
        lato.ms = std::min(lato.ms, t.nsecsElapsed() / 1e6);
    lato.righe = righe + (byte < 0 ? 1 : 0); // the bytes are used, so reading them is not optimised away
}

// What the user waits for: the statement opened on the connection string,
// the list filled and fitted by RiempiListView and painted once.
void lista(ListaReport &vista, const QString &stringa, const Interrogazione &q, int nascosta, Lato &lato,
           bool memoriaDiPicco)
{
    vista.Svuota();
    vista.repaint();
    const qint64 base = memoriaDiPicco ? nuovoPicco() : 0;
    QElapsedTimer t;
    t.start();
    {
        Connessione c(stringa, Connessione::Accesso::SolaLettura);
        Recordset rs(c, q.sql, q.parametri);
        if (!rs.Fine())
            RiempiListView(rs, &vista, nascosta);
    }
    vista.repaint();
    if (memoriaDiPicco)
        lato.piccoKb = memoria("VmHWM:") - base;
    else
        lato.ms = std::min(lato.ms, t.nsecsElapsed() / 1e6);
    lato.righe = vista.numeroRighe();
}

CriteriRicerca unMese()
{
    CriteriRicerca c;
    c.inizio = QDate(2020, 3, 1);
    c.fine = QDate(2020, 3, 31);
    return c;
}

CriteriRicerca unTipo()
{
    CriteriRicerca c;
    c.valore = QStringLiteral("attività 7");
    c.periodo = false;
    return c;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList posizionali = app.arguments().mid(1);
    const QString cartella = posizionali.size() > 0 ? posizionali.at(0) : QDir::tempPath();
    const int righe = posizionali.size() > 1 ? posizionali.at(1).toInt() : 1000000;
    const QString immagine = posizionali.size() > 2 ? posizionali.at(2) : QString();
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
        const QList<Caso> casi = {
            {"frmRicDataArch, un mese", CostruisciQuery(Ricerca::DataArch, unMese()), 0},
            {"frmRicTipoDoc, un tipo senza periodo", CostruisciQuery(Ricerca::TipoDoc, unTipo()), 0},
            {"frmRicEmail, elenco predefinito", QueryEmailPredefinita(), 2},
            {"frmRicTrasporti, elenco predefinito", QueryTrasportiPredefinita(), 1},
        };

        ListaReport vista;
        vista.resize(1000, 600);
        vista.show();
        QApplication::processEvents();

        out << "Archivio: " << righe << " righe in Posta\n";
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
            Lato nostro;
            Lato c;
            // Best of a few rounds, the two sides in turn; then one more of
            // each for the peak of memory, which gives freed memory back first.
            QElapsedTimer durata;
            durata.start();
            for (int giro = 0; giro < GiriMassimi && (giro < GiriMinimi || durata.elapsed() < DurataCasoMs); ++giro) {
                lista(vista, stringa, caso.q, caso.nascosta, nostro, false);
                limite(percorso, caso.q, c, false);
            }
            lista(vista, stringa, caso.q, caso.nascosta, nostro, true);
            limite(percorso, caso.q, c, true);
            if (nostro.righe != c.righe)
                throw Errore(ErroreDatabase, QStringLiteral("righe diverse: %1 e %2").arg(nostro.righe).arg(c.righe));
            if (!immagine.isEmpty() && &caso == &casi.first())
                vista.grab().save(immagine);
            const double rapporto = nostro.ms / std::max(c.ms, 0.001);
            peggiore = std::max(peggiore, rapporto);
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(QString::fromUtf8(caso.nome), -40)
                       .arg(nostro.righe, 7)
                       .arg(nostro.ms, 9, 'f', 1)
                       .arg(c.ms, 9, 'f', 1)
                       .arg(rapporto, 9, 'f', 2)
                       .arg(nostro.piccoKb / 1024.0, 15, 'f', 1)
                       .arg(c.piccoKb / 1024.0, 15, 'f', 1);
            out.flush();
        }
        out << "rapporto peggiore: " << QString::number(peggiore, 'f', 1) << "\n";
        return peggiore <= Obiettivo ? 0 : 1;
    } catch (const Errore &e) {
        out << e.Testo() << "\n";
        return 2;
    }
}
