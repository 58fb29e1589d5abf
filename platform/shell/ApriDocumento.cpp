#include "ApriDocumento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace
{
// xdg-open answers a failure at once; a program that stays in the
// foreground is left running once this wait is over.
constexpr int AttesaEsito = 1500;

enum CodiceShell {
    FileNonTrovato = 2,
    PathNonTrovata = 3,
    AccessoNegato = 5,
    AssociazioneNonValida = 27,
    NessunaAssociazione = 31,
    Sconosciuto = 0,
};
} // namespace

QString TestoErroreShell(int codice)
{
    switch (codice) {
    case 2: return QStringLiteral("File Non Trovato");
    case 3: return QStringLiteral("Path Non Trovata");
    case 5: return QStringLiteral("Accesso negato alla risorsa");
    case 8: return QStringLiteral("Out of memory");
    case 11: return QStringLiteral("File EXE non valido o Errore immagine");
    case 26: return QStringLiteral("Violazione della condivisione");
    case 27: return QStringLiteral("Associazione File non valida o Incompleta");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transazione fallita");
    case 30: return QStringLiteral("DDE occupato");
    case 31: return QStringLiteral("Nessuna associazione per l'estensione del file");
    case 32: return QStringLiteral("DLL Non Trovata");
    default: return QStringLiteral("Errore Sconosciuto durante Stampa File PDF");
    }
}

QString ApriDocumento(const QString &percorso)
{
    const QFileInfo fi(percorso);
    if (percorso.isEmpty() || !fi.dir().exists())
        return TestoErroreShell(PathNonTrovata);
    if (!fi.exists())
        return TestoErroreShell(FileNonTrovato);
    if (!fi.isReadable())
        return TestoErroreShell(AccessoNegato);

    QString argomento = fi.absoluteFilePath();
    if (argomento.startsWith(QLatin1Char('-')))
        argomento = QUrl::fromLocalFile(argomento).toString();

    auto *processo = new QProcess(QCoreApplication::instance());
    processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
    QObject::connect(processo, &QProcess::errorOccurred, processo, [processo](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            processo->deleteLater();
    });
    processo->start(QStringLiteral("xdg-open"), {argomento});
    if (!processo->waitForStarted())
        return TestoErroreShell(NessunaAssociazione);
    if (!processo->waitForFinished(AttesaEsito))
        return {};
    if (processo->exitStatus() != QProcess::NormalExit)
        return TestoErroreShell(Sconosciuto);
    switch (processo->exitCode()) {
    case 0: return {};
    case 2: return TestoErroreShell(FileNonTrovato);
    case 3: return TestoErroreShell(NessunaAssociazione);
    case 4: return TestoErroreShell(AssociazioneNonValida);
    default: return TestoErroreShell(Sconosciuto);
    }
}
