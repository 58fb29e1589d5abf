/*
 * Tests CopiaArchivio, PreparaCopiaArchivio and StessaCartella, which move the document archive
 * from an old folder to a new one. init gives each test a fresh numbered pair of folders under one
 * QTemporaryDir; it creates the old folder, and each test creates the new one where it needs it.
 * The checks cover the Copiati count, the Falliti lines in "name: reason" form, the progress
 * calls, and the optional callback asked whether a folder is filed. They also check that the old
 * folder is never changed and that a copy failing part way leaves nothing behind.
 */
#include "CopiaArchivio.h"
#include "Errore.h"
#include "FileDiProva.h"
#include "LimiteDimensioneFile.h"
#include "SupportoImpostazioni.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestCopiaArchivio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_vecchia;
    QString m_nuova;

private slots:
    void init()
    {
        // m_dir lives as long as the test object, so the static counter keeps the folders apart:
        // vecchia1/nuova1, vecchia2/nuova2 and so on.
        static int n = 0;
        ++n;
        m_vecchia = m_dir.filePath(QStringLiteral("vecchia%1").arg(n));
        m_nuova = m_dir.filePath(QStringLiteral("nuova%1").arg(n));
        QVERIFY(QDir().mkpath(m_vecchia));
    }

    void copiaIFileDellaCartellaSenzaSostituire()
    {
        ScriviFile(m_vecchia + "/a.pdf", "documento a");
        ScriviFile(m_vecchia + "/b.pdf", "documento b vecchio");
        ScriviFile(m_vecchia + "/.nascosto", "h");
        QVERIFY(QDir().mkpath(m_vecchia + "/sotto"));
        ScriviFile(m_vecchia + "/sotto/c.pdf", "c");
        ScriviFile(m_dir.filePath("fuori.pdf"), "fuori");
        QVERIFY(QFile::link(m_dir.filePath("fuori.pdf"), m_vecchia + "/collegamento.pdf"));
        QVERIFY(QDir().mkpath(m_nuova));
        ScriviFile(m_nuova + "/b.pdf", "documento b nuovo");

        QList<int> avanzamento;
        // Progress is expected as 1, 2 and 3 of 3: the three regular files at the top, the hidden
        // one included; the subfolder and the link are not counted.
        const EsitoCopiaArchivio esito = CopiaArchivio(m_vecchia, m_nuova, [&](int fatti, int totale) {
            avanzamento.append(fatti);
            QCOMPARE(totale, 3);
        });

        QVERIFY(esito.Riuscito());
        // Only 2 are copied, because b.pdf already in the new folder is kept with its new content.
        QCOMPARE(esito.Copiati, 2);
        QCOMPARE(avanzamento, (QList<int>{1, 2, 3}));
        QCOMPARE(contenuto(m_nuova), (QStringList{".nascosto", "a.pdf", "b.pdf"}));
        QCOMPARE(LeggiFile(m_nuova + "/a.pdf"), QByteArray("documento a"));
        QCOMPARE(LeggiFile(m_nuova + "/b.pdf"), QByteArray("documento b nuovo"));
        QCOMPARE(contenuto(m_vecchia), (QStringList{".nascosto", "a.pdf", "b.pdf", "collegamento.pdf", "sotto"}));
        QCOMPARE(LeggiFile(m_vecchia + "/b.pdf"), QByteArray("documento b vecchio"));
    }

    // A copy that fails part way (here: the file size limit) leaves neither a
    // partial file nor a temporary one, and the original stays.
    void copiaInterrottaNonPerdeNulla()
    {
        const QByteArray grande(200 * 1024, 'x');
        ScriviFile(m_vecchia + "/grande.pdf", grande);
        ScriviFile(m_vecchia + "/piccolo.pdf", "piccolo");
        QVERIFY(QDir().mkpath(m_nuova));

        const EsitoCopiaArchivio esito = [this] {
            // The 64 KiB limit lives only inside the lambda, so it ends before the checks read the
            // files; the 200 KiB grande.pdf cannot be written under it.
            LimiteDimensioneFile limite(64 * 1024);
            return CopiaArchivio(m_vecchia, m_nuova);
        }();

        QVERIFY(!esito.Riuscito());
        // piccolo.pdf is copied, and grande.pdf gets a Falliti line that starts with its name.
        QCOMPARE(esito.Copiati, 1);
        QCOMPARE(esito.Falliti.size(), 1);
        QVERIFY2(esito.Falliti.constFirst().startsWith("grande.pdf: "), qPrintable(esito.Falliti.constFirst()));
        QCOMPARE(contenuto(m_nuova), QStringList{"piccolo.pdf"});
        QCOMPARE(LeggiFile(m_vecchia + "/grande.pdf"), grande);
        QCOMPARE(contenuto(m_vecchia), (QStringList{"grande.pdf", "piccolo.pdf"}));
    }

    // A filed folder goes whole; a folder no row names is not visited; what
    // cannot be judged or carried is named.
    void cartelleArchiviatePortateIntere()
    {
        QVERIFY(QDir().mkpath(m_vecchia + "/Progetti/sotto/vuota"));
        ScriviFile(m_vecchia + "/Progetti/a.txt", "a");
        ScriviFile(m_vecchia + "/Progetti/sotto/b.txt", "b");
        ScriviFile(m_dir.filePath("fuori.txt"), "fuori");
        QVERIFY(QFile::link(m_dir.filePath("fuori.txt"), m_vecchia + "/Progetti/sotto/collegamento.txt"));
        QVERIFY(QDir().mkpath(m_vecchia + "/Privata"));
        ScriviFile(m_vecchia + "/Privata/c.txt", "c");
        QVERIFY(QDir().mkpath(m_vecchia + "/Illeggibile"));
        QVERIFY(QDir().mkpath(m_vecchia + "/.copie-in-corso"));
        ScriviFile(m_vecchia + "/1_2024.pdf", "uno");
        QVERIFY(QDir().mkpath(m_nuova));

        QStringList chieste;
        QList<int> totali;
        const EsitoCopiaArchivio esito = CopiaArchivio(
            m_vecchia, m_nuova, [&](int, int totale) { totali.append(totale); },
            [&](const QString &nome) {
                // Records each folder the callback is asked about. Throwing Errore makes that
                // folder unknown, and only Progetti is accepted as filed.
                chieste.append(nome);
                if (nome == "Illeggibile")
                    throw Errore(ErroreDatabase, "database bloccato");
                return nome == "Progetti";
            });

        // Folders are asked in name order, and .copie-in-corso is never asked about; Privata is
        // refused, so it is not visited.
        QCOMPARE(chieste, (QStringList{"Illeggibile", "Privata", "Progetti"}));
        // Two progress calls, each with a total of 2: the loose file and the one accepted folder.
        QCOMPARE(totali, (QList<int>{2, 2}));
        QCOMPARE(esito.Copiati, 2);
        QCOMPARE(esito.Falliti,
                 (QStringList{"Illeggibile: impossibile sapere se è una cartella archiviata (database bloccato)",
                              "Progetti/sotto/collegamento.txt: non è un file né una cartella, non copiato"}));
        QCOMPARE(contenuto(m_nuova), (QStringList{"1_2024.pdf", "Progetti"}));
        QCOMPARE(contenuto(m_nuova + "/Progetti"), (QStringList{"a.txt", "sotto"}));
        // The empty folder vuota is carried over as well.
        QCOMPARE(contenuto(m_nuova + "/Progetti/sotto"), (QStringList{"b.txt", "vuota"}));
        QCOMPARE(LeggiFile(m_nuova + "/Progetti/sotto/b.txt"), QByteArray("b"));
        QCOMPARE(contenuto(m_vecchia + "/Progetti/sotto"), (QStringList{"b.txt", "collegamento.txt", "vuota"}));
    }

    // A folder whose copy fails part way is not there at all, under its name
    // or a temporary one; a folder of that name already there is kept.
    void cartellaArchiviataInterrottaNonLasciaNulla()
    {
        QVERIFY(QDir().mkpath(m_vecchia + "/Progetti"));
        QVERIFY(QDir().mkpath(m_vecchia + "/Esistente"));
        ScriviFile(m_vecchia + "/Progetti/a.txt", "a");
        ScriviFile(m_vecchia + "/Progetti/grande.txt", QByteArray(200 * 1024, 'g'));
        ScriviFile(m_vecchia + "/Esistente/x.txt", "vecchio");
        QVERIFY(QDir().mkpath(m_nuova + "/Esistente"));
        ScriviFile(m_nuova + "/Esistente/y.txt", "nuovo");

        const EsitoCopiaArchivio esito = [this] {
            LimiteDimensioneFile limite(64 * 1024);
            // No progress callback, and every folder is accepted as filed.
            return CopiaArchivio(m_vecchia, m_nuova, {}, [](const QString &) { return true; });
        }();

        QCOMPARE(esito.Copiati, 0);
        QCOMPARE(esito.Falliti.size(), 1);
        // The Progetti failure line puts the folder name before the name of the file that failed
        // inside it.
        QVERIFY2(esito.Falliti.constFirst().startsWith("Progetti: grande.txt: "), qPrintable(esito.Falliti.constFirst()));
        QCOMPARE(contenuto(m_nuova), QStringList{"Esistente"});
        // Esistente was accepted too, but the folder already in the new place keeps only its own
        // y.txt, and nothing counts as copied.
        QCOMPARE(contenuto(m_nuova + "/Esistente"), QStringList{"y.txt"});
    }

    void cartellaVecchiaAssente()
    {
        QVERIFY(QDir(m_vecchia).removeRecursively());
        QVERIFY(QDir().mkpath(m_nuova));
        // A missing old folder counts as success with no files, not as an error.
        const EsitoCopiaArchivio esito = CopiaArchivio(m_vecchia, m_nuova);
        QVERIFY(esito.Riuscito());
        QCOMPARE(esito.Copiati, 0);
    }

    void prepara_data()
    {
        QTest::addColumn<QString>("nuova");
        QTest::addColumn<QString>("rifiuto");
        QTest::newRow("cartella accanto") << "accanto/archivio" << "";
        // VECCHIA and DIR are replaced in the test with the old folder and the temporary folder.
        QTest::newRow("dentro la vecchia") << "VECCHIA/sotto" << "La nuova cartella di archiviazione documenti non può trovarsi dentro la cartella attuale:\nVECCHIA";
        // An empty rifiuto means the new folder is accepted.
        QTest::newRow("vuota") << "" << "Indicare la cartella di archiviazione documenti.";
        // unfile is a regular file, so no folder can be created beneath it.
        QTest::newRow("sotto un file") << "unfile/archivio" << "Impossibile creare la cartella di archiviazione documenti:\nDIR/unfile/archivio";
    }

    void prepara()
    {
        QFETCH(QString, nuova);
        QFETCH(QString, rifiuto);
        ScriviFile(m_dir.filePath("unfile"), "x");
        // Names other than the empty one and the VECCHIA-based ones are taken under the temporary
        // folder.
        if (!nuova.isEmpty() && !nuova.startsWith("VECCHIA"))
            nuova = m_dir.filePath(nuova);
        nuova.replace("VECCHIA", m_vecchia);
        rifiuto.replace("VECCHIA", m_vecchia).replace("DIR", m_dir.path());
        QCOMPARE(PreparaCopiaArchivio(m_vecchia, nuova), rifiuto);
        // After the call the new folder exists only when it was accepted.
        QCOMPARE(QFileInfo(nuova).isDir(), rifiuto.isEmpty());
    }

    void stessaCartella_data()
    {
        QTest::addColumn<QString>("altra");
        QTest::addColumn<bool>("stessa");
        QTest::newRow("identica") << "VECCHIA" << true;
        QTest::newRow("barra finale") << "VECCHIA/" << true;
        // VECCHIANOME is the old folder's own name, so going up and back down reaches the same
        // folder.
        QTest::newRow("punto e ritorno") << "VECCHIA/./../VECCHIANOME" << true;
        // LINK is a symbolic link to the old folder, so links must be resolved to find the same
        // folder.
        QTest::newRow("collegamento") << "LINK" << true;
        QTest::newRow("altra cartella") << "VECCHIA/sotto" << false;
        // An empty path is never the same folder.
        QTest::newRow("vuota") << "" << false;
    }

    void stessaCartella()
    {
        QFETCH(QString, altra);
        QFETCH(bool, stessa);
        // The link name carries the old folder's numbered name, so each test's link is distinct
        // within the shared m_dir.
        const QString link = m_dir.filePath(QStringLiteral("link-%1").arg(QFileInfo(m_vecchia).fileName()));
        QVERIFY(QFile::link(m_vecchia, link));
        // VECCHIANOME is replaced first, because VECCHIA is its prefix and would otherwise break
        // it.
        altra.replace("VECCHIANOME", QFileInfo(m_vecchia).fileName()).replace("VECCHIA", m_vecchia).replace("LINK", link);
        QCOMPARE(StessaCartella(m_vecchia, altra), stessa);
    }
};

int eseguiTestCopiaArchivio(int argc, char **argv)
{
    TestCopiaArchivio t;
    // qExec returns the number of failed tests.
    return QTest::qExec(&t, argc, argv);
}

#include "test_copiaarchivio.moc"
