/*
 * Tests for listing the scanner folder and for filing a batch of scanned waybill documents. Each
 * case sets up a fresh BancoArchiviazione, with its database and archive folder, and a temporary
 * scanner folder. It then calls ElencaDocumentiScanner, ControllaDatiTrasporto or
 * ArchiviaTrasporti through a Connessione. Afterwards it checks the database rows, the protocol
 * counter, the files in the archive and what is left in the scanner folder. The cases cover a
 * batch that succeeds, data that is rejected, a failure on the second document that must undo the
 * whole batch, and scanned files that cannot be deleted after the commit.
 */
#include "ArchiviazioneTrasporti.h"
#include "BancoArchiviazione.h"
#include "Connessione.h"
#include "DocumentiScanner.h"
#include "ErroriArchiviazione.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

namespace
{
// If the file cannot be opened, the write is skipped without a report, so the case simply lacks
// that file. The default content is only a PDF header.
void scrivi(const QString &percorso, const QByteArray &dati = "%PDF-1.4")
{
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly))
        f.write(dati);
}

// The waybill number holds an apostrophe, and unaPartitaDiDue expects it stored unchanged as L'77.
// The dd/MM/yyyy dates are expected back in the email table as 2006-02-28 and 2006-02-27.
DatiTrasporto dati()
{
    DatiTrasporto d;
    d.NrBD = QStringLiteral("12");
    d.DataBD = QStringLiteral("28/02/2006");
    d.NrLDV = QStringLiteral("L'77");
    d.DataLDV = QStringLiteral("27/02/2006");
    return d;
}

// Returns the Numero of a thrown Errore, or 0 when ArchiviaTrasporti returns normally. Exceptions
// of any other type are not caught here.
qint64 numeroErrore(Connessione &c, const DatiTrasporto &d, const QStringList &documenti, const QString &archivio)
{
    try {
        ArchiviaTrasporti(c, d, documenti, archivio);
    } catch (const Errore &e) {
        return e.Numero();
    }
    return 0;
}
} // namespace

class TestArchiviazioneTrasporti : public QObject
{
    Q_OBJECT

private slots:
    void elencoDellaCartella_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QString>("quale"); // "" the scanner folder, "-" unset, "archivio" the archive
        QTest::addColumn<int>("esito");
        QTest::addColumn<QStringList>("elencati");
        // B.PDF is listed, so the extension match ignores case; c.txt is left out. B.PDF comes
        // before a.pdf because uppercase B sorts ahead of a.
        QTest::newRow("pdf PDF txt") << QStringList{"a.pdf", "B.PDF", "c.txt"} << "" << int(ElencoScanner::Esito::Elencati)
                                     << QStringList{"B.PDF", "a.pdf"};
        // The folder still holds the directory sotto.pdf, yet the expected result is
        // CartellaVuota, so a directory does not count as content.
        QTest::newRow("vuota") << QStringList{} << "" << int(ElencoScanner::Esito::CartellaVuota) << QStringList{};
        // A file named just pdf, with no extension, does not count as a PDF.
        QTest::newRow("nessun pdf") << QStringList{"c.txt", "pdf"} << "" << int(ElencoScanner::Esito::NessunPdf)
                                    << QStringList{};
        QTest::newRow("non impostata") << QStringList{} << "-" << int(ElencoScanner::Esito::CartellaMancante) << QStringList{};
        // The path resolves to a folder under the temporary directory that is never created, and
        // it gives the same result as an unset folder.
        QTest::newRow("assente") << QStringList{} << "assente" << int(ElencoScanner::Esito::CartellaMancante)
                                 << QStringList{};
        QTest::newRow("archivio") << QStringList{} << "archivio" << int(ElencoScanner::Esito::CartellaNellArchivio)
                                  << QStringList{};
        // A folder nested inside the archive is rejected as well, even though it holds 1_2006.pdf.
        QTest::newRow("dentro l'archivio") << QStringList{} << "archivio/scanner"
                                           << int(ElencoScanner::Esito::CartellaNellArchivio) << QStringList{};
    }
    void elencoDellaCartella()
    {
        QFETCH(QStringList, file);
        QFETCH(QString, quale);
        QFETCH(int, esito);
        QFETCH(QStringList, elencati);
        QTemporaryDir dir;
        const QString scanner = dir.filePath(QStringLiteral("scanner"));
        const QString archivio = dir.filePath(QStringLiteral("archivio"));
        // This also creates the scanner folder itself, and inside it a directory whose name ends
        // in .pdf; that directory must never appear in the listing.
        QDir().mkpath(scanner + QStringLiteral("/sotto.pdf"));
        QDir().mkpath(archivio + QStringLiteral("/scanner"));
        // Gives the archive's nested scanner folder a real PDF, so CartellaNellArchivio must be
        // chosen before any listing happens.
        scrivi(archivio + QStringLiteral("/scanner/1_2006.pdf"));
        for (const QString &f : file)
            scrivi(scanner + QLatin1Char('/') + f);
        // An empty value means the scanner folder, "-" means a null QString, and anything else is
        // a path relative to the temporary directory.
        const QString cartella = quale.isEmpty() ? scanner : quale == QLatin1String("-") ? QString() : dir.filePath(quale);
        const ElencoScanner elenco = ElencaDocumentiScanner(cartella, archivio);
        QCOMPARE(int(elenco.esito), esito);
        QStringList nomi;
        // Documenti holds full paths, so only the file names are compared.
        for (const QString &d : elenco.Documenti)
            nomi.append(QFileInfo(d).fileName());
        QCOMPARE(nomi, elencati);
    }

    void unaPartitaDiDue()
    {
        BancoArchiviazione banco;
        // With an existing email row of Id 70000, the test expects the new row to get 70001.
        banco.esegui(QStringLiteral("INSERT INTO email (Id) VALUES (70000)"));
        QTemporaryDir scanner;
        scrivi(scanner.filePath(QStringLiteral("uno.pdf")), "UNO");
        scrivi(scanner.filePath(QStringLiteral("due.PDF")), "DUE");
        scrivi(scanner.filePath(QStringLiteral("tre.pdf")), "TRE");
        Connessione c(banco.stringa());
        // Only uno.pdf and due.PDF are in the batch, while tre.pdf stays in the folder untouched.
        const EsitoTrasporti esito = ArchiviaTrasporti(
            c, dati(), {scanner.filePath(QStringLiteral("uno.pdf")), scanner.filePath(QStringLiteral("due.PDF"))},
            banco.archivio());
        QCOMPARE(esito.IdEmail, 70001);
        // The protocol counter starts empty, so the two documents are numbered 1/2006 and 2/2006,
        // in the order they were passed.
        QCOMPARE(esito.Protocolli, (QStringList{"1/2006", "2/2006"}));
        QVERIFY(esito.NonEliminati.isEmpty());
        QCOMPARE(banco.righe(QStringLiteral("SELECT Mittente, Oggetto, Data, Testo, NrBD, DataBD, NrLDV, DataLDV, "
                                             "RifMitt, DataRifMitt FROM email WHERE Id = 70001")),
                 QStringList{"<null>|<null>|<null>|<null>|12|2006-02-28|L'77|2006-02-27||<null>"});
        // Both Posta rows point at the same IdEmail, and the archive names keep the original
        // extension case (2_2006.PDF).
        QCOMPARE(banco.righe(QStringLiteral("SELECT tipo, DataArchivio, Protocollo, Stampa, IdEmail, Mittente, Dest, "
                                             "DataRic, Codice, Percorso FROM Posta ORDER BY rowid")),
                 (QStringList{"LDV|2006-03-01|1/2006|1_2006.pdf|70001|<null>|<null>|<null>|<null>|<null>",
                              "LDV|2006-03-01|2/2006|2_2006.PDF|70001|<null>|<null>|<null>|<null>|<null>"}));
        QCOMPARE(banco.fileArchivio(), (QStringList{"1_2006.pdf", "2_2006.PDF"}));
        // Only the filed documents are deleted from the scanner folder.
        QCOMPARE(QDir(scanner.path()).entryList(QDir::Files), QStringList{"tre.pdf"});
    }

    void rifiuti_data()
    {
        QTest::addColumn<QString>("NrBD");
        QTest::addColumn<QString>("DataBD");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("numero mancante") << "" << "28/02/2006" << "Manca il numero del borderò da archiviare.";
        QTest::newRow("data mancante") << "12" << "" << "Manca la data del borderò da archiviare.";
        // 30/02/2006 is not a real date, and it gets the same message as a missing date.
        QTest::newRow("data non valida") << "12" << "30/02/2006" << "Manca la data del borderò da archiviare.";
    }
    void rifiuti()
    {
        QFETCH(QString, NrBD);
        QFETCH(QString, DataBD);
        QFETCH(QString, messaggio);
        DatiTrasporto d = dati();
        d.NrBD = NrBD;
        d.DataBD = DataBD;
        QCOMPARE(ControllaDatiTrasporto(d), messaggio);
        BancoArchiviazione banco;
        QTemporaryDir scanner;
        scrivi(scanner.filePath(QStringLiteral("uno.pdf")));
        Connessione c(banco.stringa());
        // The rejection must happen before anything is written: there is no email row, and the
        // scanned file is still present.
        QCOMPARE(numeroErrore(c, d, {scanner.filePath(QStringLiteral("uno.pdf"))}, banco.archivio()),
                 ErroriArchiviazione::DatiTrasportoMancanti);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("0"));
        QVERIFY(QFile::exists(scanner.filePath(QStringLiteral("uno.pdf"))));
    }

    // The second document vanished or its archive name is taken: nothing of
    // the batch stays, no scanned file is deleted.
    void fallimentoSulSecondo_data()
    {
        QTest::addColumn<bool>("sparito");
        QTest::addColumn<bool>("riferito");
        QTest::addColumn<qint64>("numero");
        QTest::newRow("documento sparito") << true << false << ErroriArchiviazione::FileNonTrovato;
        QTest::newRow("nome d'archivio occupato") << false << true << ErroriArchiviazione::FileArchivioOccupato;
        QTest::newRow("nome d'archivio occupato da un file senza riga")
            << false << false << ErroriArchiviazione::FileSenzaRigaNellArchivio;
    }
    void fallimentoSulSecondo()
    {
        QFETCH(bool, sparito);
        QFETCH(bool, riferito);
        QFETCH(qint64, numero);
        BancoArchiviazione banco;
        // The counter is preset to 7/2006, so the first document would become 8 and the second
        // 9_2006.pdf. That is the name each case blocks or fails on.
        banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (7, 2006)"));
        if (riferito)
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa) VALUES ('9_2006.pdf')"));
        // In the vanished case, due.pdf is never written, and no file is placed in the archive
        // either.
        if (!sparito) {
            scrivi(banco.archivio() + QStringLiteral("/9_2006.pdf"), "ORIGINALE");
        }
        QTemporaryDir scanner;
        scrivi(scanner.filePath(QStringLiteral("uno.pdf")));
        if (!sparito)
            scrivi(scanner.filePath(QStringLiteral("due.pdf")));
        Connessione c(banco.stringa());
        QCOMPARE(numeroErrore(c, dati(),
                              {scanner.filePath(QStringLiteral("uno.pdf")), scanner.filePath(QStringLiteral("due.pdf"))},
                              banco.archivio()),
                 numero);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("0"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta WHERE tipo = 'LDV'")), QStringLiteral("0"));
        // The counter is still at 7/2006, so the numbering taken for the first document is undone
        // too.
        QCOMPARE(banco.contatore(), QStringLiteral("7/2006"));
        // The file that was already in the archive, with content ORIGINALE, is left where it is.
        QCOMPARE(banco.fileArchivio(), sparito ? QStringList() : QStringList{"9_2006.pdf"});
        // uno.pdf had already been handled when the second document failed, and it is still not
        // deleted.
        QVERIFY(QFile::exists(scanner.filePath(QStringLiteral("uno.pdf"))));
    }

    // The scanned files cannot be deleted after the commit: the batch stands
    // and the files left are named.
    void eliminazioneFallita()
    {
        BancoArchiviazione banco;
        QTemporaryDir scanner;
        const QString documento = scanner.filePath(QStringLiteral("uno.pdf"));
        scrivi(documento);
        // The destructor runs on every exit path, QSKIP and failed checks included. It unmounts
        // the file and gives the owner back full rights on the folder. It is declared after
        // scanner, so it is destroyed first and the QTemporaryDir can then remove the folder.
        struct Ripristino
        {
            QString cartella;
            QString montato;
            ~Ripristino()
            {
                if (!montato.isEmpty())
                    ::umount2(QFile::encodeName(montato).constData(), MNT_DETACH);
                QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            }
        } ripristino{scanner.path(), QString()};
        if (::geteuid() == 0) {
            // Root deletes from a read-only folder; a file that is a mount
            // point cannot be deleted by anyone.
            const QByteArray nome = QFile::encodeName(documento);
            // If the bind mount is not permitted, the case is skipped rather than failed.
            if (::mount(nome.constData(), nome.constData(), nullptr, MS_BIND, nullptr) != 0)
                QSKIP("no bind mount here");
            ripristino.montato = documento;
        } else {
            // For a non-root user, taking write permission off the folder is enough to make the
            // deletion fail.
            QVERIFY(QFile::setPermissions(scanner.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        Connessione c(banco.stringa());
        // A failed deletion after the commit must not throw. The file is reported in NonEliminati,
        // and the Posta row is kept.
        const EsitoTrasporti esito = ArchiviaTrasporti(c, dati(), {documento}, banco.archivio());
        QCOMPARE(esito.Protocolli, QStringList{"1/2006"});
        QCOMPARE(esito.NonEliminati, QStringList{documento});
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));
        QVERIFY(QFile::exists(documento));
    }
};

// The GUI-less main is enough here, because no widgets are created.
QTEST_GUILESS_MAIN(TestArchiviazioneTrasporti)
#include "test_archiviazionetrasporti.moc"
