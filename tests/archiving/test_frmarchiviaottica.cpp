/*
 * Tests frmArchiviaOttica, which files a scanned PDF: scansiona drives the modal scanning window
 * frmAcquisizione through a polling timer, and the scan lands in the program folder as name.pdf.
 * Each slot builds a fresh ScannerDiProva before opening the window and drops it after closing it.
 * The slots check the archived copy named after the protocol, the clearing of the form, the
 * refusal of an edited name, which scans Esci removes, the enabling of the contact panel and the
 * tab order. The last two slots delete the window under a modal message and then install a new
 * RegistratoreMessaggi.
 */
#include "CasellaData.h"
#include "FileDiProva.h"
#include "GuidaContestuale.h"
#include "ProvaFinestra.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "ScannerDiProva.h"
#include "StatoCondiviso.h"
#include "frmAcquisizione.h"
#include "frmArchiviaOttica.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

class TestFrmArchiviaOttica : public QObject, ProvaFinestra<frmArchiviaOttica>
{
    Q_OBJECT

    std::unique_ptr<ScannerDiProva> m_scanner;

    // Scans are written into Stato().CartellaProgramma, so this is where the slots look for them
    // and delete them.
    QString programma(const QString &nome) const { return QDir(Stato().CartellaProgramma).filePath(nome); }

    // "Scansione" as the user does it: a name and one page in the scanning
    // window (or Esci there when nome is empty).
    void scansiona(const QString &nome)
    {
        // Guards against acting twice, since the timer keeps firing until scansiona returns.
        bool fatto = false;
        QTimer cerca;
        // A timer is needed because clic on the scan button blocks inside the modal
        // frmAcquisizione; the slot finds that window among the active modal widgets.
        connect(&cerca, &QTimer::timeout, this, [&] {
            auto *acquisizione = qobject_cast<frmAcquisizione *>(QApplication::activeModalWidget());
            auto *pulsante = acquisizione ? acquisizione->findChild<QPushButton *>(QStringLiteral("cmdAcquisisci")) : nullptr;
            // Waits until the acquire button exists and is enabled before touching the form.
            if (fatto || !pulsante || !pulsante->isEnabled())
                return;
            fatto = true;
            if (nome.isEmpty()) {
                // An empty name leaves the scanning window without acquiring anything.
                acquisizione->reject();
                return;
            }
            acquisizione->findChild<QLineEdit *>(QStringLiteral("txtImg"))->setText(nome);
            // Answers No to the scanning window's question about more pages, so the scan has
            // exactly one page.
            m_messaggi->risponde(Risposta::No);
            QTest::mouseClick(pulsante, Qt::LeftButton);
        });
        cerca.start(20);
        clic("cmdPercorsoDocumento");
        // By the time clic returns, the modal window has closed; fatto proves the timer really
        // acted.
        QVERIFY(fatto);
    }

private slots:
    void initTestCase()
    {
        RegistroFinestre::Registra(QStringLiteral("frmArchiviaOttica"), [] { return new frmArchiviaOttica; });
    }

    void init()
    {
        m_scanner = std::make_unique<ScannerDiProva>();
        QVERIFY(apri(QStringLiteral("frmArchiviaOttica")));
    }

    void cleanup()
    {
        chiudi();
        m_scanner.reset();
    }

    void archiviazioneDellaScansione_data()
    {
        QTest::addColumn<bool>("sposta");
        QTest::newRow("copia") << false;
        QTest::newRow("sposta, la scansione resta") << true;
    }

    void archiviazioneDellaScansione()
    {
        QFETCH(bool, sposta);
        // CopiaDocumento is false in the sposta row; both rows expect the scan to stay in the
        // program folder.
        Stato().CopiaDocumento = !sposta;
        // With the counter at 6 the next filing takes 7/2006, and the archived file is named
        // 7_2006.pdf, with '_' in place of '/'.
        m_banco->esegui(QStringLiteral("INSERT INTO Protocollo (Numero, anno) VALUES (6, 2006)"));
        QCOMPARE(ContestoGuida(m_finestra), 1400);
        QVERIFY(HaContestoGuida(c<QGroupBox>("fraContatti")));
        QCOMPARE(ContestoGuida(c<QGroupBox>("fraContatti")), 0);
        QCOMPARE(c<QPushButton>("cmdPercorsoDocumento")->text(), QStringLiteral("Scansione"));

        scansiona(QStringLiteral("offerta"));
        // The scanned name gets the .pdf extension.
        QCOMPARE(c("txtPercorsoDocumento")->text(), QStringLiteral("offerta.pdf"));
        c("txtTipoDoc")->setText(QStringLiteral("Offerta"));
        c("txtNumDoc")->setText(QStringLiteral("12"));
        c("txtNrBorderò")->setText(QStringLiteral("B7"));
        // Drops the messages raised while scanning, so only the filing's message is compared.
        m_messaggi->svuota();
        clic("cmdArchivia");

        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Documento archiviato correttamente,Protocollo: 7/2006.")});
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT Stampa FROM Posta WHERE Protocollo = '7/2006'")),
                 QStringLiteral("7_2006.pdf"));
        const QByteArray scansione = LeggiFile(programma(QStringLiteral("offerta.pdf")));
        QVERIFY(scansione.startsWith("%PDF"));
        // The archived file must be byte-for-byte the scan.
        QCOMPARE(LeggiFile(QDir(m_banco->archivio()).filePath(QStringLiteral("7_2006.pdf"))), scansione);
        // Cleared, except the boxes nothing stores.
        QCOMPARE(c("txtPercorsoDocumento")->text(), QString());
        // The delivery note number is not part of the stored row, so it survives the clearing.
        QCOMPARE(c("txtNrBorderò")->text(), QStringLiteral("B7"));

        // The name typed again into the emptied box does not file the PDF twice.
        m_messaggi->svuota();
        // The same name typed by hand is refused, because the scan it named has already been
        // filed.
        c("txtPercorsoDocumento")->setText(QStringLiteral("offerta.pdf"));
        c("txtTipoDoc")->setText(QStringLiteral("Offerta"));
        c("txtNumDoc")->setText(QStringLiteral("13"));
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Documento da archiviare inesistente.")});
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));

        // Esci removes the scans this window received, and nothing else.
        QFile altro(programma(QStringLiteral("altro.pdf")));
        QVERIFY(altro.open(QIODevice::WriteOnly));
        altro.close();
        clic("cmdEsci");
        // QTRY_VERIFY waits, because the window goes away only after clic has returned.
        QTRY_VERIFY(!m_finestra);
        QVERIFY(!QFile::exists(programma(QStringLiteral("offerta.pdf"))));
        QVERIFY(QFile::exists(programma(QStringLiteral("altro.pdf"))));
        // The archived copy survives Esci; only the scan in the program folder is removed.
        QVERIFY(QFile::exists(QDir(m_banco->archivio()).filePath(QStringLiteral("7_2006.pdf"))));
    }

    // A name box emptied or edited after the scan is refused (an empty one
    // as no document), an edited one telling which name it must hold; put
    // back, the scan is filed.
    void nomeCambiatoDopoLaScansione_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("messaggio");
        // An emptied box reads as no document; an edited one names the scanned file it must hold.
        QTest::newRow("svuotato") << QString() << QStringLiteral("Documento da archiviare inesistente.");
        QTest::newRow("cambiato") << QStringLiteral("offerta2.pdf")
                                  << QStringLiteral("La casella \"Documento da archiviare\" deve contenere il nome del "
                                                    "documento acquisito: offerta.pdf.");
    }

    void nomeCambiatoDopoLaScansione()
    {
        QFETCH(QString, nome);
        QFETCH(QString, messaggio);
        scansiona(QStringLiteral("offerta"));
        c("txtPercorsoDocumento")->setText(nome);
        c("txtTipoDoc")->setText(QStringLiteral("Offerta"));
        c("txtNumDoc")->setText(QStringLiteral("12"));
        m_messaggi->svuota();
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
        // The refusal writes no row.
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));

        // Restoring the scanned name makes the same form file successfully.
        c("txtPercorsoDocumento")->setText(QStringLiteral("offerta.pdf"));
        m_messaggi->svuota();
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi().size(), 1);
        QVERIFY(m_messaggi->ultimo().testo.startsWith(QLatin1String("Documento archiviato correttamente")));
    }

    void esciNellaScansioneLasciaIlDocumento()
    {
        scansiona(QStringLiteral("primo"));
        // Exiting a second scan must not replace the name of the first.
        scansiona(QString());
        QCOMPARE(c("txtPercorsoDocumento")->text(), QStringLiteral("primo.pdf"));
        // Closed by other means: nothing deleted.
        m_finestra->close();
        QTRY_VERIFY(!m_finestra);
        QVERIFY(QFile::exists(programma(QStringLiteral("primo.pdf"))));
    }

    void pannelloContatti_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("abilitato");
        // Only a number made of digits together with a date enables the contact panel; a letter at
        // either end, or a missing field, keeps it disabled.
        QTest::newRow("numero e data") << "12" << "05/02/2006" << true;
        QTest::newRow("numero con lettera") << "12a" << "05/02/2006" << false;
        QTest::newRow("lettera davanti") << "A12" << "05/02/2006" << false;
        QTest::newRow("senza data") << "12" << "" << false;
        QTest::newRow("senza numero") << "" << "05/02/2006" << false;
    }

    // The transport boxes come in the tab order where they stand, under the
    // description; Archivia and Esci stay last.
    void tabulazione()
    {
        // The date box is a CasellaData and is filled through ImpostaTesto, not through setText.
        static_cast<CasellaData *>(c("txtDataDoc"))->ImpostaTesto(QStringLiteral("05/02/2006"));
        c("txtNumDoc")->setText(QStringLiteral("12")); // the contacts enabled
        const QStringList ordine = ordineTabulazione(m_finestra);
        // Locates the notes box and compares the six tab stops that start there.
        const qsizetype nota = ordine.indexOf(QStringLiteral("txtNote"));
        // fromUtf8 keeps the ò in the two delivery note names.
        QCOMPARE(ordine.mid(nota, 6), (QStringList{"txtNote", QString::fromUtf8("txtNrBorderò"),
                                                   QString::fromUtf8("txtDataBorderò"), "txtRifMitt", "txtDataRifMitt",
                                                   "txtCodCli"}));
        QCOMPARE(ordine.last(2), (QStringList{"cmdArchivia", "cmdEsci"}));
        QCOMPARE(senzaNome(m_finestra), QStringList());
    }

    void pannelloContatti()
    {
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(bool, abilitato);
        // The panel starts disabled, so every row's result comes from the typed pair.
        QVERIFY(!c<QGroupBox>("fraContatti")->isEnabled());
        static_cast<CasellaData *>(c("txtDataDoc"))->ImpostaTesto(data);
        c("txtNumDoc")->setText(numero);
        QCOMPARE(c<QGroupBox>("fraContatti")->isEnabled(), abilitato);
    }

    void finestraChiusaSottoLaScansione()
    {
        // The window goes while the scanning window asks for more pages.
        QPointer<frmArchiviaOttica> finestra = m_finestra;
        // Deletes the window on the first message, which is the question about more pages, and
        // answers No.
        ImpostaGestoreMessaggi([finestra](const Messaggio &) {
            delete finestra.data();
            return Risposta::No;
        });
        bool fatto = false;
        QTimer cerca;
        // Unlike scansiona, it sets no answer on m_messaggi, because the handler above answers
        // instead.
        connect(&cerca, &QTimer::timeout, this, [&fatto] {
            auto *acquisizione = qobject_cast<frmAcquisizione *>(QApplication::activeModalWidget());
            auto *pulsante = acquisizione ? acquisizione->findChild<QPushButton *>(QStringLiteral("cmdAcquisisci")) : nullptr;
            if (fatto || !pulsante || !pulsante->isEnabled())
                return;
            fatto = true;
            acquisizione->findChild<QLineEdit *>(QStringLiteral("txtImg"))->setText(QStringLiteral("orfano"));
            QTest::mouseClick(pulsante, Qt::LeftButton);
        });
        cerca.start(20);
        c<QPushButton>("cmdPercorsoDocumento")->click();
        // Stopped before the checks, so the timer cannot fire again once the scanning window has
        // gone.
        cerca.stop();
        QVERIFY(!m_finestra);
        // The scan already written stays in the program folder after the window is deleted.
        QVERIFY(QFile::exists(programma(QStringLiteral("orfano.pdf"))));
        // ImpostaGestoreMessaggi replaced the handler, so a new recorder is installed for the
        // fixture's later steps.
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
    }

    // The window goes under the message that tells the filing's number: the
    // filing stays, nothing touches the window afterwards.
    void finestraChiusaSottoIlMessaggioDiArchiviazione()
    {
        scansiona(QStringLiteral("lettera"));
        c("txtTipoDoc")->setText(QStringLiteral("Lettera"));
        c("txtNumDoc")->setText(QStringLiteral("3"));
        QPointer<frmArchiviaOttica> finestra = m_finestra;
        QStringList testi;
        // The handler records each text and then deletes the window on the success message.
        ImpostaGestoreMessaggi([finestra, &testi](const Messaggio &m) {
            testi.append(m.testo);
            delete finestra.data();
            return Risposta::Ok;
        });
        c<QPushButton>("cmdArchivia")->click();
        // The click returns with the window deleted and no crash; exactly one message was shown.
        QVERIFY(!m_finestra);
        QCOMPARE(testi.size(), 1);
        QVERIFY(testi.constFirst().startsWith(QLatin1String("Documento archiviato correttamente")));
        // The row stays filed even though the window was deleted under its message.
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
    }
};

QTEST_MAIN(TestFrmArchiviaOttica)
#include "test_frmarchiviaottica.moc"
