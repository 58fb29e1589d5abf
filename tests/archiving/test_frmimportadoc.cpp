#include "ComandoFinto.h"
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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
const QString Domanda = QStringLiteral("La presente procedura importerà i file\r\npresenti nella cartella indicata. \r\n"
                                       "I files contenuti nelle eventuali sottocartelle,\r\nnon verranno importati.");
}

class TestFrmImportaDoc : public QObject, ProvaFinestra<frmImportaDoc>
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cartella;

    void file(int quanti)
    {
        for (int i = 1; i <= quanti; ++i) {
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
        QTRY_VERIFY(!m_finestra);
        QCOMPARE(m_messaggi->testi(), QStringList{Domanda});
        QCOMPARE(m_messaggi->ultimo().pulsanti, Pulsanti::OkAnnulla);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        QCOMPARE(righe(), QStringLiteral("3"));
        QTRY_COMPARE(apri.chiamate().size(), 1);
        QCOMPARE(apri.chiamate().at(0), QStringList{elenco()});
        QVERIFY(LeggiFile(elenco()).endsWith("\r\nArchiviati n.3 nuovi files.\r\n"));
    }

    void annullaAllaDomanda()
    {
        ComandoFinto apri(QStringLiteral("xdg-open"));
        file(2);
        scegliCartella();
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
        Stato().StringaConnessione = CostruisciStringaConnessione(m_cartella->filePath(QStringLiteral("manca.mdb")));
        clic("cmdImporta");
        QTRY_VERIFY(!m_finestra);
        QCOMPARE(m_messaggi->messaggi().size(), 2);
        QVERIFY2(m_messaggi->ultimo().testo.startsWith(QString::number(ErroreDatabase) + QStringLiteral(" - ")),
                 qPrintable(m_messaggi->ultimo().testo));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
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
        file(300);
        scegliCartella();
        clic("cmdImporta");
        QTRY_VERIFY(c<QLabel>("lblAvanzamento")->text().startsWith(QStringLiteral("File elaborati: ")));
        QTRY_VERIFY(righe().toInt() >= 2);
        if (come == QLatin1String("chiusura"))
            m_finestra->close();
        else
            clic(qPrintable(come));
        QTRY_VERIFY(!m_finestra);
        const int archiviati = righe().toInt();
        QVERIFY2(archiviati < 300, qPrintable(righe()));
        QCOMPARE(m_messaggi->testi(), (QStringList{Domanda, QStringLiteral("Procedura interrotta dall'utente.")}));
        QTRY_COMPARE(apri.chiamate().size(), 1);
        const QByteArray testo = LeggiFile(elenco());
        QVERIFY(testo.endsWith(QStringLiteral("\r\nArchiviati n.%1 nuovi files.\r\n").arg(archiviati).toUtf8()));
        QCOMPARE(testo.count(".pdf\r\n"), archiviati);
        QCOMPARE(m_banco->fileArchivio().size(), archiviati);
    }

    // The main window goes with the import running: the import stops and
    // nothing reports to the deleted window.
    void finestraEliminataDuranteLImportazione()
    {
        file(100);
        scegliCartella();
        clic("cmdImporta");
        QTRY_VERIFY(righe().toInt() >= 1);
        delete m_finestra;
        const QString dopo = righe();
        QTest::qWait(200);
        QCOMPARE(righe(), dopo);
        QVERIFY(dopo.toInt() < 100);
        QVERIFY(LeggiFile(elenco()).endsWith(QStringLiteral("\r\nArchiviati n.%1 nuovi files.\r\n").arg(dopo).toUtf8()));
    }
};

QTEST_MAIN(TestFrmImportaDoc)
#include "test_frmimportadoc.moc"
