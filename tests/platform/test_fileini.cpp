/*
 * Checks FileIni, which reads and writes keys in INI files: section and key names match without
 * regard to case, values are trimmed but never unescaped, and a write keeps comments, order, line
 * ends and the encoding of every line it leaves unchanged. A write of several keys succeeds
 * entirely or not at all. LimiteDimensioneFile caps file size so a write runs out of room, and
 * UtenteComune with the file rights makes root meet the same refusals as an ordinary user. Every
 * failing write must leave the file's bytes exactly as they were. ScriviFile and LeggiFile move
 * raw bytes, so every comparison is byte-exact.
 */
#include "FileDiProva.h"
#include "FileIni.h"
#include "LimiteDimensioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <unistd.h>

namespace
{
// While it lives this thread reaches files with the rights of the user
// "nobody", so a folder closed to writing is closed to root too.
class UtenteComune
{
public:
    // setfsuid returns the previous filesystem uid, which is kept so the destructor can put it
    // back.
    UtenteComune()
        : m_prima(::setfsuid(65534))
    {
    }
    ~UtenteComune() { ::setfsuid(m_prima); }
    // Copying is forbidden, so the uid is restored exactly once.
    UtenteComune(const UtenteComune &) = delete;
    UtenteComune &operator=(const UtenteComune &) = delete;

private:
    int m_prima;
};

} // namespace

class TestFileIni : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each call writes a new numbered file, so rows never share one; the counter is static and
    // keeps counting across tests.
    QString file(const QByteArray &testo)
    {
        static int n = 0;
        const QString p = m_dir.filePath(QStringLiteral("f%1.ini").arg(++n));
        ScriviFile(p, testo);
        return p;
    }

private slots:
    void lettura_data()
    {
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("atteso");
        // Base text with a comment, a padded value and two sections, used to check trimming,
        // case-insensitive names and lookup confined to one section.
        const QByteArray base = "; commento\n[Percorsi]\nDataBase = /srv/dati \nCollegaSorvena=2\n"
                                "[email]\nTipo=1\n";
        QTest::newRow("valore senza spazi attorno") << base << "Percorsi" << "DataBase" << "/srv/dati";
        QTest::newRow("nomi senza maiuscole") << base << "PERCORSI" << "database" << "/srv/dati";
        QTest::newRow("chiave scritta Tipo letta tipo") << base << "Email" << "tipo" << "1";
        QTest::newRow("chiave assente") << base << "Percorsi" << "CartellaPDF" << "";
        QTest::newRow("sezione assente") << base << "Settaggio" << "ProgrammaSettato" << "";
        QTest::newRow("chiave di altra sezione") << base << "email" << "DataBase" << "";
        QTest::newRow("CRLF") << QByteArray("[A]\r\nk=v\r\n") << "A" << "k" << "v";
        // Quotes, backslash sequences and semicolons after the '=' are kept exactly as written.
        QTest::newRow("nessun escape") << QByteArray("[A]\nk=\"a\\nb\";x\n") << "A" << "k" << "\"a\\nb\";x";
        // Only the first '=' splits key from value.
        QTest::newRow("uguale nel valore") << QByteArray("[A]\nk=a=b\n") << "A" << "k" << "a=b";
        // A commented-out line holding the same key is skipped, not read.
        QTest::newRow("commento non e chiave") << QByteArray("[A]\n;k=x\nk=y\n") << "A" << "k" << "y";
    }

    void lettura()
    {
        QFETCH(QByteArray, testo);
        QFETCH(QString, sezione);
        QFETCH(QString, chiave);
        QFETCH(QString, atteso);
        const QString v = FileIni(file(testo)).leggi(sezione, chiave);
        QCOMPARE(v, atteso);
        // Even an absent key reads as an empty string that is not null.
        QVERIFY(!v.isNull());
    }

    void fileAssenteLeggeVuoto()
    {
        QCOMPARE(FileIni(m_dir.filePath(QStringLiteral("manca.ini"))).leggi(QStringLiteral("A"), QStringLiteral("k")),
                 QString());
    }

    void scritturaCreaFileSezioneChiave()
    {
        const QString p = m_dir.filePath(QStringLiteral("nuovo.ini"));
        FileIni ini(p);
        QVERIFY(ini.scrivi(QStringLiteral("Percorsi"), QStringLiteral("CollegaSorvena"), QStringLiteral("0")));
        QVERIFY(ini.scrivi(QStringLiteral("Percorsi"), QStringLiteral("DataBase"), QStringLiteral("/x")));
        QVERIFY(ini.scrivi(QStringLiteral("EliminaTemp"), QStringLiteral("Durata"), QStringLiteral("5")));
        // New sections and keys are appended at the end, with LF line ends and no spaces around
        // '='.
        QCOMPARE(LeggiFile(p), QByteArray("[Percorsi]\nCollegaSorvena=0\nDataBase=/x\n[EliminaTemp]\nDurata=5\n"));
    }

    void scritturaSostituisceSulPostoETieneCommentiEOrdine()
    {
        const QString p = file("; intestazione\r\n[A]\r\nk1=1\r\n; nota\r\nK2=2\r\n\r\n[B]\r\nk3=3\r\n");
        FileIni ini(p);
        // Section and key match without regard to case, and the key keeps its spelling K2 on disk.
        QVERIFY(ini.scrivi(QStringLiteral("a"), QStringLiteral("k2"), QStringLiteral("nuovo valore")));
        // A new key goes after its section's last key and before the blank line, with the file's
        // CRLF line end.
        QVERIFY(ini.scrivi(QStringLiteral("A"), QStringLiteral("k4"), QStringLiteral("4")));
        QCOMPARE(LeggiFile(p), QByteArray("; intestazione\r\n[A]\r\nk1=1\r\n; nota\r\nK2=nuovo valore\r\nk4=4\r\n\r\n"
                                          "[B]\r\nk3=3\r\n"));
        QCOMPARE(ini.leggi(QStringLiteral("A"), QStringLiteral("K2")), QStringLiteral("nuovo valore"));
    }

    void rifiutaAcapoENonTocca()
    {
        const QByteArray prima("[A]\nk=v\n");
        const QString p = file(prima);
        QString errore;
        // A newline in the value is refused, with an error text.
        QVERIFY(!FileIni(p).scrivi(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("x\ny"), &errore));
        QVERIFY(!errore.isEmpty());
        // An '=' in the key is refused as well.
        QVERIFY(!FileIni(p).scrivi(QStringLiteral("A"), QStringLiteral("k=j"), QStringLiteral("x")));
        // Refused writes leave the file unchanged.
        QCOMPARE(LeggiFile(p), prima);
    }

    // Several keys go in one write: all of them, or none when one is refused
    // or the disk is full.
    void piuChiaviTutteONessuna()
    {
        const QByteArray prima("[Percorsi]\nCollegaSorvena=0\n");
        const QString p = file(prima);
        const FileIni ini(p);
        const QList<VoceIni> buone = {{QStringLiteral("Percorsi"), QStringLiteral("CollegaSorvena"), QStringLiteral("1")},
                                      {QStringLiteral("Percorsi"), QStringLiteral("DataBase"), QStringLiteral("/srv")},
                                      {QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")}};
        QList<VoceIni> conUnaCattiva = buone;
        // One value with a newline makes the whole list fail, good entries included.
        conUnaCattiva.append({QStringLiteral("email"), QStringLiteral("Tipo"), QStringLiteral("1\n")});
        QVERIFY(!ini.scrivi(conUnaCattiva));
        QCOMPARE(LeggiFile(p), prima);
        {
            // The file may grow by only 4 bytes, too little for the new keys, so the write fails
            // with a message and no partial change.
            LimiteDimensioneFile limite(prima.size() + 4);
            QString errore;
            QVERIFY(!ini.scrivi(buone, &errore));
            QVERIFY(!errore.isEmpty());
        }
        QCOMPARE(LeggiFile(p), prima);
        // With no limit, the same list goes through: one key is changed, one is added, and a new
        // section is appended.
        QVERIFY(ini.scrivi(buone));
        QCOMPARE(LeggiFile(p), QByteArray("[Percorsi]\nCollegaSorvena=1\nDataBase=/srv\n[Settaggio]\nProgrammaSettato=Vero\n"));
    }

    // A line saved by a Windows editor (Windows-1252) among UTF-8 lines: each
    // line reads in its own encoding, and a write changes the bytes of the
    // line it changes only.
    void righeWindows1252TraRigheUtf8()
    {
        const QByteArray utf8Prima = "\xEF\xBB\xBF; archivio di Citt\xC3\xA0\r\n[Percorsi]\r\nCartellaArchivio=/srv/Citt\xC3\xA0\r\n";
        const QByteArray windows = "Nota=Citt\xE0 \x80 l\x92ufficio\r\n";
        const QByteArray utf8Dopo = "k=1\r\n[email]\nTipo=\xE2\x82\xAC"; // LF line and no final line end
        const QString p = file(utf8Prima + windows + utf8Dopo);
        FileIni ini(p);
        const QString percorsi = QStringLiteral("Percorsi");
        QCOMPARE(ini.leggi(percorsi, QStringLiteral("CartellaArchivio")), QStringLiteral("/srv/Città"));
        QCOMPARE(ini.leggi(percorsi, QStringLiteral("Nota")), QStringLiteral("Città € l’ufficio"));
        QCOMPARE(ini.leggi(QStringLiteral("email"), QStringLiteral("Tipo")), QStringLiteral("€"));

        QVERIFY(ini.scrivi(percorsi, QStringLiteral("k"), QStringLiteral("2")));
        // Only the changed line's bytes differ; the other lines, the non-UTF-8 one included, are
        // copied through as they were.
        QCOMPARE(LeggiFile(p), utf8Prima + windows + "k=2\r\n[email]\nTipo=\xE2\x82\xAC");
        QCOMPARE(ini.leggi(percorsi, QStringLiteral("CartellaArchivio")), QStringLiteral("/srv/Città"));
        QCOMPARE(ini.leggi(percorsi, QStringLiteral("Nota")), QStringLiteral("Città € l’ufficio"));

        // The changed line itself is written in UTF-8; a key added after the
        // last line gives that line its end.
        QVERIFY(ini.scrivi({{percorsi, QStringLiteral("Nota"), QStringLiteral("Perché")},
                            {QStringLiteral("email"), QStringLiteral("Nuova"), QStringLiteral("sì")}}));
        // The line that had no end now ends with CRLF, and the new key gets the same.
        QCOMPARE(LeggiFile(p), utf8Prima + "Nota=Perch\xC3\xA9\r\nk=2\r\n[email]\nTipo=\xE2\x82\xAC\r\nNuova=s\xC3\xAC\r\n");
        QCOMPARE(ini.leggi(percorsi, QStringLiteral("Nota")), QStringLiteral("Perché"));
    }

    // A settings file that exists but cannot be read is never replaced by
    // one holding only the new key.
    void fileIlleggibileNonSovrascritto()
    {
        const QString p = m_dir.filePath(QStringLiteral("cartella.ini"));
        // A folder sits at the file's path: it exists but cannot be read as a file.
        QVERIFY(QDir().mkdir(p));
        QString errore;
        QVERIFY(!FileIni(p).scrivi(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"), &errore));
        QVERIFY(!errore.isEmpty());
        // The folder is still there after the failed write.
        QVERIFY(QFileInfo(p).isDir());
        if (geteuid() != 0) {
            const QByteArray prima("[A]\nk=v\nj=w\n");
            const QString chiuso = file(prima);
            // Write-only rights: the content cannot be read, so the write must fail rather than
            // replace the file with one holding only the new key.
            QFile::setPermissions(chiuso, QFileDevice::WriteOwner);
            QVERIFY(!FileIni(chiuso).scrivi(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("x")));
            // Read rights come back so the content can be compared.
            QFile::setPermissions(chiuso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(LeggiFile(chiuso), prima);
        }
    }

    // A writable file in a folder closed to new files is written in place.
    void fileScrivibileInCartellaChiusa()
    {
        if (geteuid() == 0)
            QSKIP("root writes in every folder");
        QTemporaryDir chiusa;
        const QString p = chiusa.filePath(QStringLiteral("Pravello.ini"));
        ScriviFile(p, "[A]\nk=1\n");
        // The folder loses its write right, so no new file can be created beside the original, and
        // only an in-place write can succeed.
        QFile::setPermissions(chiusa.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool scritto = FileIni(p).scrivi(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2"));
        // Rights are restored before any check, so QTemporaryDir can still remove the folder if a
        // check fails.
        QFile::setPermissions(chiusa.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(scritto);
        QCOMPARE(LeggiFile(p), QByteArray("[A]\nk=2\n"));
    }

    // Written in place on a full disk: the file keeps every byte it had.
    void scritturaSulPostoSenzaSpazioNonTronca()
    {
        QTemporaryDir cartella;
        const QString p = cartella.filePath(QStringLiteral("Pravello.ini"));
        const QByteArray prima("[Percorsi]\r\nCartellaArchivio=/srv/archivio\r\nCollegaSorvena=0\r\n");
        ScriviFile(p, prima);
        const auto tutti = [](QFileDevice::Permissions p) { // the same rights for group and others
            const int n = p.toInt();
            // Owner bits are shifted down into the user, group and other bits:
            // ReadOwner|WriteOwner, 0x6000, becomes 0x6666.
            return QFileDevice::Permissions::fromInt(n | n >> 4 | n >> 8 | n >> 12);
        };
        QVERIFY(QFile::setPermissions(p, tutti(QFileDevice::ReadOwner | QFileDevice::WriteOwner)));
        // The folder can be read and searched but not written by anyone, so no temporary file can
        // be made in it, even as nobody.
        QVERIFY(QFile::setPermissions(cartella.path(), tutti(QFileDevice::ReadOwner | QFileDevice::ExeOwner)));
        const QString lungo(200, QLatin1Char('x'));
        QString errore;
        bool scritto = true;
        {
            // As nobody, the write is bound by the group and other rights set above.
            UtenteComune utente;
            // The file may not grow past its present size, while the new value is 200 characters
            // long, so writing it in place runs out of room.
            LimiteDimensioneFile limite(static_cast<rlim_t>(prima.size()));
            scritto = FileIni(p).scrivi(QStringLiteral("Percorsi"), QStringLiteral("CartellaArchivio"), lungo, &errore);
        }
        QVERIFY(!scritto);
        QVERIFY(!errore.isEmpty());
        // The file keeps every original byte.
        QCOMPARE(LeggiFile(p), prima);

        // With room the same write goes through in place, and so does a shorter one.
        {
            UtenteComune utente;
            QVERIFY(FileIni(p).scrivi(QStringLiteral("Percorsi"), QStringLiteral("CartellaArchivio"), lungo));
            QCOMPARE(LeggiFile(p), "[Percorsi]\r\nCartellaArchivio=" + lungo.toLatin1() + "\r\nCollegaSorvena=0\r\n");
            // A shorter value must shrink the file, leaving no old bytes at its end.
            QVERIFY(FileIni(p).scrivi(QStringLiteral("Percorsi"), QStringLiteral("CartellaArchivio"), QStringLiteral("/a")));
        }
        QFile::setPermissions(cartella.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(LeggiFile(p), QByteArray("[Percorsi]\r\nCartellaArchivio=/a\r\nCollegaSorvena=0\r\n"));
        // No temporary or backup file is left in the folder, hidden ones included.
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Pravello.ini")});
    }

    void cartellaNonScrivibileRiportaErrore()
    {
        QString errore;
        // A file cannot be created in a folder under /proc, so the write fails and returns an
        // error text.
        QVERIFY(!FileIni(QStringLiteral("/proc/dossarin/x.ini")).scrivi(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"), &errore));
        QVERIFY(!errore.isEmpty());
    }
};

// QTEST_GUILESS_MAIN supplies a QCoreApplication only, which is all these file operations need.
QTEST_GUILESS_MAIN(TestFileIni)
#include "test_fileini.moc"
