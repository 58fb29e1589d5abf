// Times the lookup dialog on the archive searches' statements: the user's
// whole wait from the start of the lookup to the rows listed, fitted and
// painted, less only the nominal 500 ms of its timer; beside the limit, the
// same statement stepped through the SQLite C API reading every cell as text.
// Usage: bench_zoziror [folder] [rows] [picture.png]
// The archive is the one bench_ricerca builds (once, in the folder).
#include "ArchivioGrande.h"
#include "BancoSuDisco.h"
#include "CZozirorTabelle.h"
#include "Errore.h"
#include "GiriAlterni.h"
#include "IstruzioneC.h"
#include "LookupDiProva.h"
#include "QueryRicerca.h"
#include "StringaConnessione.h"
#include "TempoLookup.h"

#include <QApplication>
#include <QPixmap>
#include <QTextStream>
#include <QTreeView>

#include <algorithm>

namespace
{
constexpr double Obiettivo = 2.0;
constexpr int Giri = 7;

CriteriRicerca periodo(const QDate &inizio, const QDate &fine)
{
    CriteriRicerca c;
    c.inizio = inizio;
    c.fine = fine;
    return c;
}

CriteriRicerca unTipo()
{
    CriteriRicerca c;
    c.valore = QStringLiteral("attività 7");
    c.periodo = false;
    return c;
}

void avviaLookup(const QString &stringa, const Interrogazione &q)
{
    // Released with the dialog's answer, as a search window releases it.
    auto *z = new CZozirorTabelle;
    QObject::connect(z, &CZozirorTabelle::ValoreDiRitorno, z, &QObject::deleteLater);
    z->setConnDatabase(stringa);
    z->setStringaSQL(q.sql);
    z->setParametriSQL(q.parametri);
    z->SetTitoloApplicazione(QStringLiteral("Zoziror per data archiviazione"));
    z->AvviaZoziror();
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
        };
        const QList<Caso> casi = {
            {"frmRicDataArch, un mese", CostruisciQuery(Ricerca::DataArch, periodo({2020, 3, 1}, {2020, 3, 31}))},
            {"frmRicDataArch, un anno", CostruisciQuery(Ricerca::DataArch, periodo({2020, 1, 1}, {2020, 12, 31}))},
            {"frmRicTipoDoc, un tipo", CostruisciQuery(Ricerca::TipoDoc, unTipo())},
        };

        out << "Archivio: " << righe << " righe in Posta; mediane di " << Giri
            << " giri alterni (il rapporto: mediana dei rapporti dei giri)\n";
        // The wait's three stretches, each the median of its own: the load
        // and show, the timer's lateness past 500 ms, its firing to the paint.
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg("lookup", -28)
                   .arg("righe", 7)
                   .arg("carica ms", 10)
                   .arg("+timer ms", 10)
                   .arg("dopo ms", 8)
                   .arg("attesa ms", 10)
                   .arg("C API ms", 9)
                   .arg("rapporto", 9);
        double peggiore = 0;
        for (const Caso &caso : casi) {
            QList<double> caricamenti;
            QList<double> finoAlTimer;
            QList<double> dopoIlTimer;
            qsizetype nostre = 0;
            const ConfrontoTempi c = GiriControC(Giri, QString::fromUtf8(caso.nome), percorso, caso.q,
                                                 [&](qsizetype &mostrate) {
                                                     const TempoLookup t =
                                                         MisuraLookup([&] { avviaLookup(stringa, caso.q); });
                                                     caricamenti.append(t.caricamento);
                                                     finoAlTimer.append(t.finoAlTimer);
                                                     dopoIlTimer.append(t.dopoIlTimer);
                                                     mostrate = t.righe;
                                                     return t.attesa;
                                                 },
                                                 nostre);
            peggiore = std::max(peggiore, c.rapporto);
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                       .arg(QString::fromUtf8(caso.nome), -28)
                       .arg(nostre, 7)
                       .arg(Mediana(caricamenti), 10, 'f', 1)
                       .arg(Mediana(finoAlTimer), 10, 'f', 1)
                       .arg(Mediana(dopoIlTimer), 8, 'f', 1)
                       .arg(c.programma, 10, 'f', 1)
                       .arg(c.limite, 9, 'f', 1)
                       .arg(c.rapporto, 9, 'f', 2);
            out.flush();
        }
        if (!immagine.isEmpty()) {
            avviaLookup(stringa, casi.first().q);
            QWidget *dialogo = dialogoDelLookup();
            while (listaDelDialogo() && listaDelDialogo()->model()->rowCount() == 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            dialogo->grab().save(immagine);
            chiudiTutto();
        }
        return EsitoRapporto(out, peggiore, Obiettivo);
    } catch (const Errore &e) {
        out << e.Testo() << "\n";
        return 2;
    }
}
