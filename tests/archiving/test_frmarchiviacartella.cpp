/*
 * Exercises the folder-filing window frmArchiviaCartella through its own controls, checking the
 * recorded messages, the archive folder's tree and the Posta, Protocollo and anagrafica rows
 * afterwards. Each slot opens a fresh window registered by name, and init sets m_sorgenti from the
 * fixture's placeholder source, so scegli and cartellaDiProva only work inside a slot. Data-driven
 * slots pair a _data table with a body that fetches its columns, covering the skipped links, every
 * refusal and the stops during the copy. Snapshots taken with Albero before filing are compared
 * with the archived copy and the source to prove the copy is exact and the source untouched.
 */
#include "AllAperturaAvanzamento.h"
#include "ComandoFinto.h"
#include "FileDiProva.h"
#include "GuidaContestuale.h"
#include "ProvaFinestra.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "frmArchiviaCartella.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

// Private inheritance of ProvaFinestra gives the slots m_finestra, m_banco, m_messaggi and the
// control helpers c, clic, apri and chiudi.
class TestFrmArchiviaCartella : public QObject, ProvaFinestra<frmArchiviaCartella>
{
    Q_OBJECT

    QString m_sorgenti;

    // Besides choosing the folder, checks that scegliDa reports this caption for
    // cmdPercorsoDocumento; on a mismatch QCOMPARE returns from this helper only, and the calling
    // slot runs on with the failure recorded.
    void scegli(const QString &cartella)
    {
        QCOMPARE(scegliDa("cmdPercorsoDocumento", cartella),
                 QStringLiteral("Seleziona il percorso della cartella da archiviare :"));
    }

    // Returns what CreaAlbero gives for m_sorgenti plus '/' plus nome, so every test folder sits
    // beside the placeholder source; names like L'Aquila put a quote character into the filed row.
    QString cartellaDiProva(const QString &nome) { return CreaAlbero(m_sorgenti + QLatin1Char('/') + nome); }

private slots:
    void initTestCase()
    {
        // Runs once before all slots, so apri in init can build the window from this name.
        RegistroFinestre::Registra(QStringLiteral("frmArchiviaCartella"), [] { return new frmArchiviaCartella; });
    }

    void init()
    {
        QVERIFY(apri(QStringLiteral("frmArchiviaCartella")));
        // The parent directory of the placeholder's path becomes the root for every source folder
        // the slots create.
        m_sorgenti = QFileInfo(m_banco->sorgente(QStringLiteral("segnaposto"))).path();
    }

    void cleanup() { chiudi(); }

    void archiviaDaiControlli()
    {
        QCOMPARE(m_finestra->windowTitle(), QStringLiteral("Archivia intera Cartella"));
        QCOMPARE(c<QLabel>("lblBanner")->text(), QStringLiteral("  Archiviazione Cartella"));
        QVERIFY(c("txtArgomento")->isReadOnly());
        QVERIFY(!c<QPushButton>("cmdCercaArg")->isEnabled());
        // The read-only subject box must use this cyan base colour, RGB 192, 255, 255.
        QCOMPARE(c("txtArgomento")->palette().color(QPalette::Base), QColor(192, 255, 255));
        // Help on the free area and the frames, none on the contacts.
        QCOMPARE(ContestoGuida(c<QGroupBox>("Frame2")), 1300);
        // HaContestoGuida true with a context of 0 tells an explicit zero apart from a frame that
        // carries no context at all.
        QVERIFY(HaContestoGuida(c<QGroupBox>("fraContatti")));
        QCOMPARE(ContestoGuida(c<QGroupBox>("fraContatti")), 0);

        const QString sorgente = cartellaDiProva(QStringLiteral("L'Aquila"));
        // Taken before filing so the two comparisons below prove both that the copy is exact and
        // that the source was not moved.
        const auto prima = Albero(sorgente);
        scegli(sorgente);
        QCOMPARE(c("txtPercorsoDocumento")->text(), QStringLiteral("L'Aquila"));
        QCOMPARE(c("txtArgomento")->text(), QStringLiteral("L'Aquila"));
        c("txtTipoDoc")->setText(QStringLiteral("Contratto"));
        c("txtCodCli")->setText(QStringLiteral("C1"));
        c("txtRagSoc")->setText(QStringLiteral("Rossi Srl"));
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("Cartella documenti archiviata correttamente, Protocollo: 1/2006. ")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        QCOMPARE(Albero(m_banco->archivio() + QStringLiteral("/L'Aquila")), prima);
        QCOMPARE(Albero(sorgente), prima);
        QCOMPARE(m_banco->fileArchivio(), QStringList{QStringLiteral("L'Aquila")});
        // Joining four columns with '|' checks Stampa, Argomento, Protocollo and IdAnagrafica in
        // one query; the expected id is 1 while the typed code is C1.
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT Stampa || '|' || Argomento || '|' || Protocollo || '|' || "
                                                "IdAnagrafica FROM Posta")),
                 QStringLiteral("L'Aquila|L'Aquila|1/2006|1"));
        // Cleared for the next one; the box is empty, so filing again is refused.
        QCOMPARE(c("txtPercorsoDocumento")->text(), QString());
        // The protocol label is cleared too, so the next filing starts from a blank form.
        QCOMPARE(c<QLabel>("lblProtocollo")->text(), QString());
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi().constLast(), QStringLiteral("Documento da archiviare inesistente."));

        // A typed name names the copy and the row; the subject stays the folder's.
        m_messaggi->svuota();
        const QString fatture = cartellaDiProva(QStringLiteral("Fatture"));
        scegli(fatture);
        // Typed after scegli, because choosing the folder fills this box with the folder's own
        // name.
        c("txtPercorsoDocumento")->setText(QStringLiteral("Fatture 2006"));
        c("txtTipoDoc")->setText(QStringLiteral("Fattura"));
        // What the undo of a killed filing kept is told below.
        const QString avviso = m_banco->collocazioneUccisaCambiata();
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("Cartella documenti archiviata correttamente, Protocollo: 2/2006. \n\n")
                             + avviso});
        QCOMPARE(Albero(m_banco->archivio() + QStringLiteral("/Fatture 2006")), Albero(fatture));
        // Only the typed name exists in the archive, with no second copy under the folder's name.
        QVERIFY(!QFileInfo::exists(m_banco->archivio() + QStringLiteral("/Fatture")));
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT Argomento FROM Posta WHERE Stampa = 'Fatture 2006'")),
                 QStringLiteral("Fatture"));
    }

    // What is not a file or folder is left out and named after the success:
    // the first five, and how many more.
    void vociLasciateFuoriNelMessaggio_data()
    {
        // The number of symbolic links to create in the source folder, each named c1, c2 and so
        // on.
        QTest::addColumn<int>("collegamenti");
        QTest::addColumn<QString>("aggiunta");
        // One link takes the singular wording and lists its single name.
        QTest::newRow("una") << 1
                             << "\r\nNon è stato archiviato 1 elemento che non è un file né una cartella "
                                "(collegamento, pipe o dispositivo): c1.";
        // Seven links list the first five, c1 to c5, and report 7 - 5 = 2 as altri 2.
        QTest::newRow("sette") << 7
                               << "\r\nNon sono stati archiviati 7 elementi che non sono file né cartelle "
                                  "(collegamenti, pipe o dispositivi): c1, c2, c3, c4, c5 e altri 2.";
    }

    void vociLasciateFuoriNelMessaggio()
    {
        QFETCH(int, collegamenti);
        QFETCH(QString, aggiunta);
        const QString sorgente = cartellaDiProva(QStringLiteral("Contratti"));
        // Snapshot taken before the links exist, so an archived tree equal to it shows that every
        // link was left out.
        const auto prima = Albero(sorgente);
        for (int i = 1; i <= collegamenti; ++i)
            QVERIFY(QFile::link(sorgente + QStringLiteral("/contratto.pdf"), sorgente + QStringLiteral("/c%1").arg(i)));
        scegli(sorgente);
        c("txtTipoDoc")->setText(QStringLiteral("Contratto"));
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("Cartella documenti archiviata correttamente, Protocollo: 1/2006. ") + aggiunta});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        QCOMPARE(Albero(m_banco->archivio() + QStringLiteral("/Contratti")), prima);
    }

    // Each refusal: its message, nothing written, the window's contact and label untouched.
    void rifiuti_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nulla scelto") << "nulla" << "Documento da archiviare inesistente.";
        QTest::newRow("radice") << "radice" << "Documento da archiviare inesistente.";
        QTest::newRow("cartella sparita") << "sparita" << "Documento da archiviare inesistente.";
        QTest::newRow("nome con una barra") << "barra" << "Il nome della cartella da archiviare non può contenere un percorso.";
        QTest::newRow("già archiviata") << "doppia" << "1001 - La cartella risulta archiviata in data: 20/02/2006 n. protocollo: 3/2006";
        QTest::newRow("senza tipo") << "tipo" << "Manca la tipologia di documento da archiviare.";
    }

    void rifiuti()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        // Seeds counter 3/2006, an already-filed Contratti row dated 2006-02-20 and contact id 7,
        // which every refusal must leave as they are.
        m_banco->esegui(QStringLiteral("INSERT INTO Protocollo VALUES (3, 2006)"));
        m_banco->esegui(QStringLiteral("INSERT INTO Posta (Stampa, Argomento, DataArchivio, Protocollo) "
                                       "VALUES ('Contratti', 'Contratti', '2006-02-20', '3/2006')"));
        m_banco->esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc) VALUES (7, 'C7', 'Sette')"));
        const QString sorgente = cartellaDiProva(QStringLiteral("Contratti"));
        // radice picks the filesystem root, doppia picks the already-filed Contratti, nulla picks
        // nothing, and every other case picks a fresh Nuova folder.
        if (caso == QLatin1String("radice"))
            scegli(QStringLiteral("/"));
        else if (caso != QLatin1String("nulla"))
            scegli(caso == QLatin1String("doppia") ? sorgente : cartellaDiProva(QStringLiteral("Nuova")));
        // sparita deletes Nuova after it was chosen; barra replaces the name with one that climbs
        // out of the folder.
        if (caso == QLatin1String("sparita"))
            QVERIFY(QDir(m_sorgenti + QStringLiteral("/Nuova")).removeRecursively());
        else if (caso == QLatin1String("barra"))
            c("txtPercorsoDocumento")->setText(QStringLiteral("../Nuova"));
        // Only the tipo case leaves the document type empty, which gets its own refusal.
        if (caso != QLatin1String("tipo"))
            c("txtTipoDoc")->setText(QStringLiteral("Contratto"));
        m_finestra->Cerca_ValoreDiRitorno({}); // no lookup running: nothing happens
        c("txtCodCli")->setText(QStringLiteral("C7"));
        c("txtRagSoc")->setText(QStringLiteral("Sette"));
        // Snapshot of the archive's files, so the comparison after the click proves nothing was
        // copied.
        const QStringList archivio = m_banco->fileArchivio();
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
        QCOMPARE(m_banco->fileArchivio(), archivio);
        // One row is the seeded one, and the counter stays at 3/2006, so no protocol number was
        // used up.
        QCOMPARE(righe(), QStringLiteral("1"));
        QCOMPARE(m_banco->contatore(), QStringLiteral("3/2006"));
        // A single contact row shows that C7 with Sette was not inserted again.
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM anagrafica")), QStringLiteral("1"));
        QCOMPARE(c<QLabel>("lblProtocollo")->text(), QString());
        QCOMPARE(c("txtCodCli")->text(), QStringLiteral("C7"));
    }

    void visualizzaEdEmail()
    {
        // Fake xdg-open and xdg-email record each launch as its list of arguments instead of
        // starting a program.
        ComandoFinto apri(QStringLiteral("xdg-open"));
        ComandoFinto posta(QStringLiteral("xdg-email"));
        clic("cmdVisualizza"); // nothing chosen or typed: nothing happens
        // A name typed without choosing a folder is looked up inside the archive, so the opened
        // path is archive/Vecchia.
        QDir().mkpath(m_banco->archivio() + QStringLiteral("/Vecchia"));
        c("txtPercorsoDocumento")->setText(QStringLiteral("Vecchia"));
        clic("cmdVisualizza");
        // QTRY_COMPARE polls, because the launch may be recorded only after clic has returned.
        QTRY_COMPARE(apri.chiamate().size(), 1);
        QCOMPARE(apri.chiamate().at(0), QStringList{m_banco->archivio() + QStringLiteral("/Vecchia")});
        const QString sorgente = cartellaDiProva(QStringLiteral("Contratti"));
        scegli(sorgente);
        clic("cmdVisualizza");
        QTRY_COMPARE(apri.chiamate().size(), 2);
        // Once a folder has been chosen, its own source path is opened, not an archive path.
        QCOMPARE(apri.chiamate().at(1), QStringList{sorgente});
        // A folder is not attached: the mail starts without it.
        c("txtEmail")->setText(QStringLiteral("cliente@esempio.it"));
        clic("cmdEmail");
        QTRY_COMPARE(posta.chiamate().size(), 1);
        // The only argument is the address, with no attachment.
        QCOMPARE(posta.chiamate().at(0), QStringList{QStringLiteral("cliente@esempio.it")});
    }

    // The window goes, or the copy is cancelled, while the copy runs events:
    // before the progress box opens, or under it at a known step. The box
    // outlives the window (taken along, it would be deleted inside its own
    // step, which then reads it), the copy stops and nothing is filed.
    void fermataDuranteLaCopia_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<bool>("sottoLaScatola");
        QTest::newRow("finestra eliminata prima della scatola") << "elimina" << false;
        QTest::newRow("finestra eliminata sotto la scatola") << "elimina" << true;
        QTest::newRow("finestra chiusa sotto la scatola") << "chiudi" << true;
        QTest::newRow("annullata") << "annulla" << true;
    }

    void fermataDuranteLaCopia()
    {
        QFETCH(QString, azione);
        QFETCH(bool, sottoLaScatola);
        const QString sorgente = cartellaDiProva(QStringLiteral("Contratti"));
        // Its blocks move the box at steps after it opened.
        ScriviFile(sorgente + QStringLiteral("/grande.bin"), QByteArray(8 << 20, 'g'));
        scegli(sorgente);
        c("txtTipoDoc")->setText(QStringLiteral("Contratto"));
        bool scatolaViva = false;
        const auto agisci = [&] {
            // A QPointer is set to null if the box is deleted, which is what scatolaViva reads
            // afterwards.
            const QPointer<QProgressDialog> scatola = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (azione == QLatin1String("elimina"))
                delete m_finestra.data();
            else if (azione == QLatin1String("chiudi"))
                m_finestra->close();
            else if (scatola)
                scatola->cancel();
            // Reads the pointer after the action: true only if the box survived the window's
            // deletion, closing or cancellation.
            scatolaViva = !scatola.isNull();
        };
        // Under the box, AllAperturaAvanzamento runs agisci once the progress box opens; otherwise
        // a zero-delay timer bound to the window fires from the events the copy runs before the
        // box appears.
        std::optional<AllAperturaAvanzamento> apertura;
        if (sottoLaScatola)
            apertura.emplace(agisci);
        else
            QTimer::singleShot(0, m_finestra, agisci);
        // Clicks the button directly and returns only when the filing has ended or stopped.
        c<QPushButton>("cmdArchivia")->click();
        if (apertura) {
            // Both checks prove the action really ran under the box and that the box was still
            // alive afterwards.
            QVERIFY(apertura->eseguita());
            QVERIFY(scatolaViva);
        }
        // No modal box may be left open once the click returns.
        QVERIFY(!QApplication::activeModalWidget());
        // Deleting or closing leaves m_finestra null; a cancel keeps the window.
        QCOMPARE(!m_finestra, azione != QLatin1String("annulla"));
        // No message, no archived file, no row and no counter: a stopped copy files nothing at
        // all.
        QVERIFY(m_messaggi->messaggi().isEmpty());
        QVERIFY(m_banco->fileArchivio().isEmpty());
        QCOMPARE(righe(), QStringLiteral("0"));
        QCOMPARE(m_banco->contatore(), QString());
    }
};

QTEST_MAIN(TestFrmArchiviaCartella)
#include "test_frmarchiviacartella.moc"
