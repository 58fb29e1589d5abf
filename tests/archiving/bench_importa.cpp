// Times the bulk import of a folder of small files into a new archive, side
// by side with its limit: cp of the same files into an empty folder plus one
// row per file inserted into Posta, each in its own synchronous commit.
// Median of alternating rounds; fails past the goal.
// Usage: bench_importa [folder] [files]   (the folder should be on disk, not tmpfs)

#include "BancoSuDisco.h"
#include "Connessione.h"
#include "DateDb.h"
#include "ImportazioneCartella.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace
{
constexpr double Obiettivo = 2.0;
constexpr int Giri = 5;

QString nomeFile(int i)
{
    return QStringLiteral("documento-%1.pdf").arg(i, 5, 10, QLatin1Char('0'));
}

void preparaSorgenti(const QString &cartella, int files)
{
    QDir().mkpath(cartella);
    const QByteArray dati(2048, 'x');
    for (int i = 1; i <= files; ++i) {
        QFile f(QDir(cartella).filePath(nomeFile(i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
            throw Errore(75, QStringLiteral("Impossibile preparare %1").arg(f.fileName()));
    }
}

// The user's wait: from the command to every row and copy on disk and the list written.
double programma(const QString &lavoro, const QString &sorgenti, int files)
{
    const QString archivio = QDir(lavoro).filePath(QStringLiteral("archivio"));
    const QString database = QDir(lavoro).filePath(QStringLiteral("dati.mdb"));
    QDir().mkpath(archivio);
    CreaDatabase(database);
    ParametriImportazione p{sorgenti, archivio, CostruisciStringaConnessione(database),
                            QDir(lavoro).filePath(QStringLiteral("ElencoFileImp.txt"))};
    const std::atomic<bool> interrompi = false;
    QElapsedTimer t;
    t.start();
    const EsitoImportazione esito = ImportaCartella(p, interrompi);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (esito.Archiviati != files)
        throw Errore(1, QStringLiteral("Importati %1 file invece di %2").arg(esito.Archiviati).arg(files));
    return ms;
}

double limite(const QString &lavoro, const QString &sorgenti, int files)
{
    const QString copia = QDir(lavoro).filePath(QStringLiteral("copia"));
    const QString database = QDir(lavoro).filePath(QStringLiteral("dati.mdb"));
    QDir().mkpath(copia);
    CreaDatabase(database);
    Connessione c(CostruisciStringaConnessione(database));
    const QString oggi = DataIso(QDate::currentDate());
    QElapsedTimer t;
    t.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), QDir(sorgenti).filePath(QStringLiteral(".")), copia});
    if (!cp.waitForFinished(-1) || cp.exitCode() != 0)
        throw Errore(1, QStringLiteral("cp non riuscito: %1").arg(QString::fromLocal8Bit(cp.readAllStandardError())));
    for (int i = 1; i <= files; ++i)
        c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES (?, ?, ?)"),
                 {nomeFile(i), oggi, QStringLiteral("%1/%2").arg(i).arg(QDate::currentDate().year())});
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    return EseguiSuDisco(argc, argv, QStringLiteral("bench_importa"), QStringLiteral("file"), 1000,
                         [](const QString &cartella, int files, QTextStream &out) {
        const QDir base(cartella);
        const QString sorgenti = base.filePath(QStringLiteral("sorgenti"));
        preparaSorgenti(sorgenti, files);
        out << "Importazione di " << files << " file da 2 KB in " << base.path() << "\n";
        return ConfrontaAlternati(
            base.path(), Giri, Obiettivo,
            {QStringLiteral("importazione"),
             [&sorgenti, files](const QString &lavoro) { return programma(lavoro, sorgenti, files); }},
            {QStringLiteral("limite, cp + %1 commit di una riga").arg(files),
             [&sorgenti, files](const QString &lavoro) { return limite(lavoro, sorgenti, files); }},
            out);
    });
}
