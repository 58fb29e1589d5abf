/*
 * Shared helpers for disk benchmarks. EseguiSuDisco reads an optional folder and count from the
 * command line, creates a temporary working folder under that folder, and runs the benchmark body;
 * an Errore becomes a printed message and exit code 2. ConfrontaAlternati times two sides, the
 * program and a limit, in turns for a given number of rounds, each side working in a fresh folder
 * that is removed afterwards. It prints the times for each round, then the medians and their ratio
 * against the target, and returns what EsitoRapporto decides.
 */
#include "BancoSuDisco.h"

#include "Errore.h"
#include "GiriAlterni.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

double Mediana(QList<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    // An even count gives the upper middle value: {3, 1, 4, 2} sorts to 1, 2, 3, 4 and index 2
    // gives 3. An empty list gives 0.
    return tempi.isEmpty() ? 0 : tempi.at(tempi.size() / 2);
}

int EseguiSuDisco(int argc, char **argv, const QString &nome, const QString &cosa, int quantiPredefiniti,
                  const std::function<int(const QString &base, int quanti, QTextStream &out)> &corpo)
{
    // A benchmark that shows windows has made its QApplication already.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    const QString cartella = argomenti.value(1, QDir::currentPath());
    // A count that is not a number becomes 0 and so produces the usage message.
    const int quanti = argomenti.size() > 2 ? argomenti.at(2).toInt() : quantiPredefiniti;
    QTextStream out(stdout);
    try {
        // The XXXXXX is replaced with a unique suffix, and the folder is deleted when base goes
        // out of scope after the body returns.
        QTemporaryDir base(QDir(cartella).filePath(nome + QStringLiteral("-XXXXXX")));
        if (!base.isValid() || quanti <= 0)
            throw Errore(1, QStringLiteral("Uso: %1 [cartella su disco] [numero di %2]").arg(nome, cosa));
        return corpo(base.path(), quanti, out);
    } catch (const Errore &e) {
        out << e.Testo() << "\n";
        return 2;
    }
}

int ConfrontaAlternati(const QString &base, int giri, double obiettivo, const LatoDelBanco &programma,
                       const LatoDelBanco &limite, QTextStream &out)
{
    QList<double> tempi[2];
    for (int giro = 0; giro < giri; ++giro) {
        // Alternated, so a slow moment of the disk does not fall on one side only.
        for (int turno = 0; turno < 2; ++turno) {
            // Round 0 runs side 0 then side 1, round 1 runs side 1 then side 0, and so on.
            const int lato = (giro + turno) % 2;
            const QString lavoro = QDir(base).filePath(QStringLiteral("giro%1-%2").arg(giro).arg(lato));
            QDir().mkpath(lavoro);
            tempi[lato].append((lato == 0 ? programma : limite).misura(lavoro));
            // Deleted after each measurement so that neither side finds the other's files.
            QDir(lavoro).removeRecursively();
        }
        out << "giro " << giro + 1 << ": " << programma.nome << " " << qRound(tempi[0].constLast()) << " ms, "
            << limite.nome << " " << qRound(tempi[1].constLast()) << " ms\n";
        out.flush();
    }
    const double p = Mediana(tempi[0]);
    const double l = Mediana(tempi[1]);
    const double rapporto = p / l;
    const QString testo = QString::number(rapporto, 'f', 2);
    out << programma.nome << " (mediana): " << qRound(p) << " ms\n"
        << limite.nome << " (mediana): " << qRound(l) << " ms\n"
        << "rapporto: " << testo << " (obiettivo " << obiettivo << "x): "
        << (rapporto <= obiettivo ? "entro l'obiettivo" : "OLTRE l'obiettivo") << "\n";
    // The exit code comes from EsitoRapporto, given the same ratio and target that were just
    // printed.
    return EsitoRapporto(out, rapporto, obiettivo);
}
