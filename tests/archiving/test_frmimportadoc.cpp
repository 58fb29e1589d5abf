/*
 * Tests frmImportaDoc, which imports the files of a chosen folder, without its subfolders, after a
 * confirmation question, writes ElencoFileImp.txt in the program folder and opens it with
 * xdg-open. Each slot gets a new temporary folder and fills it with docNNN.pdf files. To stop the
 * import at a known point, bloccaFinoAllInterruzione has a second connection hold a transaction,
 * so the first file waits. An AlloEvento ends that transaction when the stop button changes its
 * enabled state, so exactly one file is filed.
 */
#include "ComandoFinto.h"
#include "Connessione.h"
#include "FileDiProva.h"
#include "GuidaContestuale.h"
#include "ProvaFinestra.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "frmImportaDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace
{
// Runs azione, once, when the object gets an event of that type.
class AlloEvento : public QObject
{
public:
    // The filter is installed on oggetto here; Qt removes it when this object is destroyed.
    AlloEvento(QObject *oggetto, QEvent::Type tipo, std::function<void()> azione)
        : m_tipo(tipo)
        , m_azione(std::move(azione))
    {
        oggetto->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == m_tipo && m_azione)
            std::exchange(m_azione, {})();
        // Returning false lets the event reach the object as usual.
        return false;
    }

private:
    QEvent::Type m_tipo;
    std::function<void()> m_azione;
};

// The confirmation question exactly as expected, with its \r\n line breaks.
const QString Domanda = QStringLiteral("La presente procedura importerà i file\r\npresenti nella cartella indicata. \r\n"
                                       "I files contenuti nelle eventuali sottocartelle,\r\nnon verranno importati.");
}

class TestFrmImportaDoc : public QObject, ProvaFinestra<frmImportaDoc>
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cartella;
    std::unique_ptr<AlloEvento> m_sblocca;

    void file(int quanti)
    {
        for (int i = 1; i <= quanti; ++i) {
            // Pads the index to three digits, so i = 1 gives doc001.pdf, the name checked as the
            // only file archived after a stop.
            QFile f(m_cartella->filePath(QStringLiteral("doc%1.pdf").arg(i, 3, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("documento");
        }
    }

    void scegliCartella()
    {
        const QString cartella = m_cartella->path();
        QCOMPARE(scegliDa("cmdPercorsoCartella", cartella),
                 QStringLiteral("Seleziona il percorso della cartella che contiene i documenti da importare:"));
        QCOMPARE(c("txtPercorsoCartella")->text(), cartella);
    }

    // Starts the import while another station holds the write lock, so the
    // first file waits for it; the lock goes when the stop is asked (the
    // button greys out then), so that file, and no other, is filed.
    void bloccaFinoAllInterruzione(Connessione &altra, int file)
    {
        // The second connection's open transaction holds the write lock, so the first file's write
        // waits on it.
        altra.IniziaTransazione();
        clic("cmdImporta");
        // Progress showing 0 of file proves the import has started and is waiting on the first
        // file.
        QTRY_COMPARE(c<QLabel>("lblAvanzamento")->text(), QStringLiteral("File elaborati: 0 di %1").arg(file));
        // Captures altra by reference, so the caller's Connessione must live until the stop has
        // happened.
        m_sblocca = std::make_unique<AlloEvento>(c<QPushButton>("cmdInterrompi"), QEvent::EnabledChange,
                                                 [&altra] { altra.AnnullaTransazione(); });
    }

    // The import list is expected in Stato().CartellaProgramma under this fixed name.
    QString elenco() const { return UnisciPercorso(Stato().CartellaProgramma, QStringLiteral("ElencoFileImp.txt")); }
    static QString UnisciPercorso(const QString &a, const QString &b) { return a + QLatin1Char('/') + b; }

private slots:
    void initTestCase()
    {
        RegistroFinestre::Registra(QStringLiteral("frmImportaDoc"), [] { return new frmImportaDoc; });
    }

    void init()
    {
        m_cartella = std::make_unique<QTemporaryDir>();
        QVERIFY(apri(QStringLiteral("frmImportaDoc")));
    }

    void cleanup()
    {
        chiudi();
        m_sblocca.reset();
        m_cartella.reset();
    }

    void importaDaiControlli()
    {
        ComandoFinto apri(QStringLiteral("xdg-open"));
        QCOMPARE(m_finestra->windowTitle(), QStringLiteral("Importa Documenti..."));
        QCOMPARE(ContestoGuida(m_finestra), 1500);
        // No folder, or one that does not exist: nothing happens.
        clic("cmdImporta");
        c("txtPercorsoCartella")->setText(m_cartella->filePath(QStringLiteral("manca")));
        clic("cmdImporta");
        QVERIFY(m_messaggi->messaggi().isEmpty());
        QVERIFY(m_finestra->isVisible());

        file(3);
        scegliCartella();
        clic("cmdImporta");
        // After a finished import the window closes by itself.
        QTRY_VERIFY(!m_finestra);
        QCOMPARE(m_messaggi->testi(), QStringList{Domanda});
        QCOMPARE(m_messaggi->ultimo().pulsanti, Pulsanti::OkAnnulla);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        QCOMPARE(righe(), QStringLiteral("3"));
        QTRY_COMPARE(apri.chiamate().size(), 1);
        QCOMPARE(apri.chiamate().at(0), QStringList{elenco()});
        // The list ends with the count of files filed, here 3.
        QVERIFY(LeggiFile(elenco()).endsWith("\r\nArchiviati n.3 nuovi files.\r\n"));
    }

    void annullaAllaDomanda()
    {
        ComandoFinto apri(QStringLiteral("xdg-open"));
        file(2);
        scegliCartella();
        // Annulla at the question stops the import before any file is listed or filed.
        m_messaggi->risponde(Risposta::Annulla);
        clic("cmdImporta");
        QTRY_VERIFY(!m_finestra);
        QCOMPARE(m_messaggi->testi(), (QStringList{Domanda, QStringLiteral("Procedura interrotta dall'utente.")}));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        QVERIFY(!QFileInfo::exists(elenco()));
        QCOMPARE(righe(), QStringLiteral("0"));
        QVERIFY(apri.chiamate().isEmpty());
    }

    // The database cannot be opened: "number - description", the list not opened.
    void databaseCheNonSiApre()
    {
        ComandoFinto apri(QStringLiteral("xdg-open"));
        file(2);
        scegliCartella();
        // Points the connection at a database file that does not exist in the temporary folder.
        Stato().StringaConnessione = CostruisciStringaConnessione(m_cartella->filePath(QStringLiteral("manca.mdb")));
        clic("cmdImporta");
        QTRY_VERIFY(!m_finestra);
        // Two messages: the question, then the error starting with ErroreDatabase and " - ".
        QCOMPARE(m_messaggi->messaggi().size(), 2);
        QVERIFY2(m_messaggi->ultimo().testo.startsWith(QString::number(ErroreDatabase) + QStringLiteral(" - ")),
                 qPrintable(m_messaggi->ultimo().testo));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        // Gives a wrongly started launch time to be recorded before checking that none was.
        QTest::qWait(100);
        QVERIFY(apri.chiamate().isEmpty());
    }

    // Stopped between files: the file in hand is finished, the list is
    // complete, the user is told and the list opens.
    void fermataDuranteLImportazione_data()
    {
        QTest::addColumn<QString>("come");
        QTest::newRow("Interrompi") << "cmdInterrompi";
        QTest::newRow("Esci") << "cmdEsci";
        QTest::newRow("chiusura della finestra") << "chiusura";
    }

    void fermataDuranteLImportazione()
    {
        QFETCH(QString, come);
        ComandoFinto apri(QStringLiteral("xdg-open"));
        file(3);
        scegliCartella();
        Connessione altra(m_banco->stringa());
        bloccaFinoAllInterruzione(altra, 3);
        // The stop comes from a button named by the row, or from closing the window.
        if (come == QLatin1String("chiusura"))
            m_finestra->close();
        else
            clic(qPrintable(come));
        QTRY_VERIFY(!m_finestra);
        // Only the waiting first file is filed, and the list names exactly one .pdf.
        QCOMPARE(righe(), QStringLiteral("1"));
        QCOMPARE(m_messaggi->testi(), (QStringList{Domanda, QStringLiteral("Procedura interrotta dall'utente.")}));
        QTRY_COMPARE(apri.chiamate().size(), 1);
        const QByteArray testo = LeggiFile(elenco());
        QVERIFY(testo.endsWith("\r\nArchiviati n.1 nuovi files.\r\n"));
        QCOMPARE(testo.count(".pdf\r\n"), 1);
        QCOMPARE(m_banco->fileArchivio(), QStringList{QStringLiteral("doc001.pdf")});
    }

    // In the main window's area the frame grows with the progress controls:
    // nothing is squeezed while the import works.
    void intatteDuranteLImportazioneNellArea()
    {
        // Closes the fixture's window so that it can be reopened inside the area.
        chiudi();
        ComandoFinto apri(QStringLiteral("xdg-open"));
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        RegistroFinestre::ImpostaArea(&area);
        // The guard clears the area even if a check below returns early.
        const auto senzaArea = qScopeGuard([] { RegistroFinestre::ImpostaArea(nullptr); });
        // Qualified, because the local ComandoFinto named apri hides the inherited apri.
        QVERIFY(ProvaFinestra::apri(QStringLiteral("frmImportaDoc")));
        file(3);
        scegliCartella();
        Connessione altra(m_banco->stringa());
        bloccaFinoAllInterruzione(altra, 3);
        // Handles pending layout requests, so the sizes read below come from the current layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(m_finestra->height() >= m_finestra->minimumSizeHint().height());
        for (const char *nome : {"fraImposta", "prgImportazione", "cmdInterrompi", "cmdImporta", "cmdEsci"}) {
            QWidget *w = c<QWidget>(nome);
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), nome);
        }
        clic("cmdInterrompi");
        QTRY_VERIFY(!m_finestra);
        QTRY_COMPARE(apri.chiamate().size(), 1);
    }

    // The main window goes with the import running: the import stops, the
    // window is gone only once it has, and nothing reports to it.
    void finestraEliminataDuranteLImportazione()
    {
        file(3);
        scegliCartella();
        Connessione altra(m_banco->stringa());
        bloccaFinoAllInterruzione(altra, 3);
        // The delete returns only after the import has stopped, so the single row and the list are
        // there right away.
        delete m_finestra;
        QCOMPARE(righe(), QStringLiteral("1"));
        QVERIFY(LeggiFile(elenco()).endsWith("\r\nArchiviati n.1 nuovi files.\r\n"));
        // The copy of the next file and the work folder are gone too.
        QCOMPARE(m_banco->fileArchivio(), QStringList{QStringLiteral("doc001.pdf")});
        // No message about the interruption follows the question, since nothing reports to the
        // deleted window.
        QCOMPARE(m_messaggi->testi(), QStringList{Domanda});
    }
};

QTEST_MAIN(TestFrmImportaDoc)
#include "test_frmimportadoc.moc"
