// Times the copy-out of a search's documents through the selection-and-copy
// window, from the click on "Cerca" to the closing question, side by side with
// its limit: cp of the same files into an empty folder plus one sync of that
// folder's file system. Median of alternating rounds; fails past the goal.
// Usage: bench_prelievo [folder] [documents]   (the folder should be on disk, not tmpfs)

#include "BancoSuDisco.h"
#include "Connessione.h"
#include "ControlliDiProva.h"
#include "DateDb.h"
#include "Impostazioni.h"
#include "Orologio.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "frmSelStampe.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>

namespace
{
// Obiettivo is the goal handed to ConfrontaAlternati, and Giri is how many alternating rounds it
// runs.
constexpr double Obiettivo = 2.0;
constexpr int Giri = 5;

// The same name serves as the file in the documents folder and as the Stampa of its row, so row i
// and file i match, as in 7_2026.pdf.
QString nomeDocumento(int i)
{
    return QStringLiteral("%1_2026.pdf").arg(i);
}

// The documents, 20-200 KB each, filed today; returns their total size.
qint64 preparaArchivio(const QString &programma, int documenti)
{
    // The settings file is written with CollegaSorvena=0 before LeggiImpostazioni reads it. The
    // shared state set up by InizializzaStato provides both the settings path and the documents
    // folder.
    QDir().mkpath(programma);
    InizializzaStato(programma);
    QFile impostazioni(Stato().FileImpostazioni);
    if (!impostazioni.open(QIODevice::WriteOnly) || impostazioni.write("[Percorsi]\nCollegaSorvena=0\n") < 0)
        throw Errore(75, QStringLiteral("Impossibile scrivere %1").arg(impostazioni.fileName()));
    impostazioni.close();
    if (!LeggiImpostazioni())
        throw Errore(1, QStringLiteral("Impostazioni non caricate"));
    // A fixed seed gives the same sizes and bytes on every run.
    QRandomGenerator casuale(20261217);
    Connessione c(Stato().StringaConnessione);
    c.IniziaTransazione();
    const QString oggi = DataIso(Oggi());
    qint64 totale = 0;
    for (int i = 1; i <= documenti; ++i) {
        // bounded excludes its upper end, so sizes run from 20,480 to 204,800 bytes. fillRange
        // writes size/4 random 32-bit words over the buffer.
        QByteArray dati(int(casuale.bounded(20 * 1024, 200 * 1024 + 1)), Qt::Uninitialized);
        casuale.fillRange(reinterpret_cast<quint32 *>(dati.data()), dati.size() / 4);
        QFile f(QDir(Stato().CartellaDocumenti).filePath(nomeDocumento(i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
            throw Errore(75, QStringLiteral("Impossibile preparare %1").arg(f.fileName()));
        totale += dati.size();
        // Every row has type Fattura, code C1 and today as both data and DataArchivio, so one
        // search on today's date covers every document. The protocol is i/2026.
        c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, tipo, NumDoc, data, Codice, DataArchivio, Protocollo) "
                                "VALUES (?, 'Fattura', ?, ?, 'C1', ?, ?)"),
                 {nomeDocumento(i), QString::number(i), oggi, oggi, QStringLiteral("%1/2026").arg(i)});
    }
    c.ConfermaTransazione();
    return totale;
}

int contaFile(const QString &cartella)
{
    // Only files are counted, so the check compares the files copied with the documents asked for.
    return int(QDir(cartella).entryList(QDir::Files).size());
}

// The user's wait: the click on "Cerca" to the question that closes the copy.
double programma(const QString &destinazione, int documenti)
{
    // Each message box is answered No. The callback notes the time of the first Yes/No question,
    // measured from the t.start just before the click; alla_domanda stays -1 if no such question
    // comes.
    RegistratoreMessaggi messaggi;
    messaggi.risponde(Risposta::No);
    QElapsedTimer t;
    qint64 alla_domanda = -1;
    messaggi.mentreAperto([&](const Messaggio &m) {
        if (m.pulsanti == Pulsanti::SiNo)
            alla_domanda = t.nsecsElapsed();
    });
    QPointer<QWidget> f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
    if (!f)
        throw Errore(1, QStringLiteral("Finestra non aperta"));
    // The destination and a one-day period of today are typed in, matching the date
    // preparaArchivio gave every document.
    figlio<QLineEdit>(f, "txtPercorso")->setText(destinazione);
    figlio<QDateEdit>(f, "dtData")->setDate(Oggi());
    figlio<QDateEdit>(f, "dtDataFin")->setDate(Oggi());
    // Pending events are handled before the timer starts, so the setup is not counted.
    QCoreApplication::processEvents();
    t.start();
    clic(f, "cmdCerca");
    // The round counts only if the closing question was asked and exactly the requested number of
    // files is in the destination. Otherwise the files found and the texts of every message shown
    // go into the Errore.
    if (alla_domanda < 0 || contaFile(destinazione) != documenti)
        throw Errore(1, QStringLiteral("Copia non conclusa: %1 file copiati, messaggi: %2")
                            .arg(contaFile(destinazione))
                            .arg(messaggi.testi().join(QLatin1String(" | "))));
    // The window is deleted by hand before the time is returned.
    delete f;
    return double(alla_domanda) / 1e6;
}

void esegui(const QString &comando, const QStringList &argomenti)
{
    QProcess p;
    p.start(comando, argomenti);
    // waitForFinished(-1) waits with no time limit. A failed start, a crash or a non-zero exit
    // code throws, carrying the command's standard error.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Errore(1, QStringLiteral("%1 non riuscito: %2").arg(comando, QString::fromLocal8Bit(p.readAllStandardError())));
}

// cp of the same files, one sync of the destination's file system.
double limite(const QString &destinazione, const QStringList &sorgenti)
{
    QElapsedTimer t;
    t.start();
    // All sources go in one cp call, with the destination folder last.
    esegui(QStringLiteral("cp"), QStringList(sorgenti) << destinazione);
    // sync -f flushes the whole file system holding the destination, so the limit includes writing
    // the copies to disk.
    esegui(QStringLiteral("sync"), {QStringLiteral("-f"), destinazione});
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    // Without a display, the offscreen platform is used unless the environment already names one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Registering the factory lets RegistroFinestre::Apri in programma create a new frmSelStampe.
    RegistroFinestre::Registra(QStringLiteral("frmSelStampe"), [] { return new frmSelStampe; });
    // EseguiSuDisco gets the benchmark's name, the name of its count argument and 1000. It calls
    // the lambda with the chosen folder and count and a stream for the report.
    return EseguiSuDisco(argc, argv, QStringLiteral("bench_prelievo"), QStringLiteral("documenti"), 1000,
                         [](const QString &cartella, int documenti, QTextStream &out) {
        const QDir base(cartella);
        // The program's archive lives under folder/programma. The sources are read from the
        // documents folder that preparaArchivio put into the shared state.
        const qint64 byte = preparaArchivio(base.filePath(QStringLiteral("programma")), documenti);
        QStringList sorgenti;
        for (int i = 1; i <= documenti; ++i)
            sorgenti.append(QDir(Stato().CartellaDocumenti).filePath(nomeDocumento(i)));
        // The size is shown in whole megabytes by integer division: 115,343,360 bytes prints as
        // 110.
        out << "Copia di " << documenti << " documenti (" << byte / 1024 / 1024 << " MB) in " << base.path() << "\n";
        // Each side's callback receives a folder and uses it as its copy destination.
        return ConfrontaAlternati(
            base.path(), Giri, Obiettivo,
            {QStringLiteral("copia dalla finestra fino alla domanda finale"),
             [documenti](const QString &lavoro) { return programma(lavoro, documenti); }},
            {QStringLiteral("cp + sync della cartella"), [&sorgenti](const QString &lavoro) { return limite(lavoro, sorgenti); }},
            out);
    });
}
