#include "BancoSuDisco.h"

#include "Errore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

double Mediana(QList<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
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
    const int quanti = argomenti.size() > 2 ? argomenti.at(2).toInt() : quantiPredefiniti;
    QTextStream out(stdout);
    try {
        QTemporaryDir base(QDir(cartella).filePath(nome + QStringLiteral("-XXXXXX")));
        if (!base.isValid() || quanti <= 0)
            throw Errore(1, QStringLiteral("Uso: %1 [cartella su disco] [numero di %2]").arg(nome, cosa));
        return corpo(base.path(), quanti, out);
    } catch (const Errore &e) {
        out << e.Testo() << "\n";
        return 2;
    }
}
