/*
 * Drives the scanner acquisition window end to end, using a test scanner and recorded message
 * boxes. init() gives each test a fresh bench, recorder and scanner and then opens the window;
 * cleanup() drops them in reverse order. The default scanner callback gives each page a test
 * picture: dark on odd pages, light on even ones. That lets VerificaPagine read the page order
 * back from the rendered PDF. The checks look at the messages shown, the number of scanner
 * dialogs, the window's visibility and result, and the files left in the program folder.
 */
#include "BancoArchiviazione.h"
#include "RegistratoreMessaggi.h"
#include "ScannerDiProva.h"
#include "StatoCondiviso.h"
#include "frmAcquisizione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace
{
// These message texts are compared verbatim with what the recorder captured.
const QString ErroreElaborazione = QStringLiteral("Si è verificato un errore durante l'elaborazione.");
const QString MessaggioNome = QStringLiteral("Bisogna assegnare un nome al documento pdf da scansionare");
const QString AltrePagine = QStringLiteral("Scansionare altre pagine?");

// Page n of a test document: black or white, so the order shows in the PDF.
QString Immagine(int pagina)
{
    // Page 1 is black, page 2 white, page 3 black, and so on.
    return pagina % 2 ? QStringLiteral("Solid black") : QStringLiteral("Solid white");
}
} // namespace

// Each slot runs between init() and cleanup(), so every test starts from a new archive, scanner
// and window.
class TestAcquisizione : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoArchiviazione> m_banco;
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
    std::unique_ptr<ScannerDiProva> m_scanner;
    std::unique_ptr<frmAcquisizione> m_finestra;
    // Counts the pages actually produced; a callback that cancels does not advance it, so a
    // retried page gets the next picture in sequence.
    int m_paginaScansionata = 0;

    QString programma(const QString &nome = QString()) const
    {
        // With no name this is the program folder itself; otherwise it is a path inside that
        // folder.
        return nome.isEmpty() ? Stato().CartellaProgramma : QDir(Stato().CartellaProgramma).filePath(nome);
    }

    QStringList fileProgramma() const
    {
        QStringList f = QDir(programma()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // The settings file and the database belong to the bench, so dropping them leaves only
        // what the window or the test wrote.
        f.removeAll(QStringLiteral("Pravello.ini"));
        f.removeAll(QStringLiteral("dati.mdb"));
        return f;
    }

    template<typename T = QWidget>
    T *c(const char *nome) const
    {
        // A missing control aborts the whole run through qFatal rather than failing a single
        // check.
        T *w = m_finestra->findChild<T *>(QLatin1String(nome));
        if (!w)
            qFatal("controllo %s mancante", nome);
        return w;
    }

    void apri()
    {
        m_finestra = std::make_unique<frmAcquisizione>();
        m_finestra->show();
        // The scan button becoming enabled is taken as the window being ready.
        QTRY_VERIFY(c<QPushButton>("cmdAcquisisci")->isEnabled());
    }

    // Scans with the name: the answers to "more pages?" in order.
    void acquisisci(const QString &nome, const QList<Risposta> &risposte)
    {
        c<QLineEdit>("txtImg")->setText(nome);
        // Answers are queued before the click because the "more pages?" boxes appear while the
        // click is being handled.
        for (Risposta r : risposte)
            m_messaggi->risponde(r);
        QTest::mouseClick(c<QPushButton>("cmdAcquisisci"), Qt::LeftButton);
    }

    static QList<Risposta> Pagine(int n)
    {
        // n pages means n-1 answers of Si and then one No; Pagine(2) gives {Si, No}. n must be at
        // least 1.
        QList<Risposta> r(n - 1, Risposta::Si);
        r.append(Risposta::No);
        return r;
    }

    // Each page's picture is dark or light as Immagine() made it.
    static void VerificaPagine(const QString &pdf, const QList<int> &pagine)
    {
        QPdfDocument documento;
        QCOMPARE(documento.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(documento.pageCount(), pagine.size());
        for (int i = 0; i < pagine.size(); ++i) {
            // Each page is rendered at 40 x 56 and its centre pixel is sampled; below 60 counts as
            // dark and above 200 as light.
            const int grigio = qGray(documento.render(i, QSize(40, 56)).pixel(20, 28));
            QVERIFY2(pagine.at(i) % 2 ? grigio < 60 : grigio > 200, qPrintable(QStringLiteral("pagina %1").arg(i + 1)));
        }
    }

private slots:
    void init()
    {
        m_banco = std::make_unique<BancoArchiviazione>();
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
        m_scanner = std::make_unique<ScannerDiProva>();
        m_paginaScansionata = 0;
        // Every acquisition dialog is one page: its picture tells its number.
        m_scanner->risposta = [this](int) {
            ++m_paginaScansionata;
            m_scanner->impostazioni.altreOpzioni = {{QStringLiteral("test-picture"), Immagine(m_paginaScansionata)}};
            return true;
        };
        // The window is opened last, after the scanner and recorder it talks to exist.
        apri();
    }

    void cleanup()
    {
        // The window goes first, then the objects it uses, which is the reverse of creation.
        m_finestra.reset();
        m_scanner.reset();
        m_messaggi.reset();
        m_banco.reset();
    }

    void nomiRifiutati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("messaggio");
        const QString percorso = QStringLiteral("Il nome del documento pdf da scansionare non può contenere un percorso.");
        QTest::newRow("vuoto") << "" << MessaggioNome;
        QTest::newRow("solo estensione") << ".pdf" << MessaggioNome;
        QTest::newRow("cartella superiore") << "../x" << percorso;
        QTest::newRow("percorso") << "a/b" << percorso;
        QTest::newRow("percorso Windows") << "a\\b" << percorso;
        QTest::newRow("nascosto") << ".a.pdf"
                                  << "Il nome del documento pdf da scansionare non può iniziare con un punto.";
        // A 250-character name passes every other check and fails only on its length.
        QTest::newRow("troppo lungo") << QString(250, QLatin1Char('n'))
                                      << "Il nome del documento pdf da scansionare è troppo lungo.";
    }

    void nomiRifiutati()
    {
        QFETCH(QString, nome);
        QFETCH(QString, messaggio);
        acquisisci(nome, {});
        QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Esclamativa);
        QCOMPARE(m_scanner->dialoghiMostrati, 0);
        // Only the lock file remains, because no page or PDF was made and the window is still
        // open.
        QCOMPARE(fileProgramma(), QStringList{QStringLiteral(".acquisizione.lock")});
        QVERIFY(m_finestra->isVisible());
    }

    void nomiAccettati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("estensione tagliata") << "scan.pdf" << "scan.pdf";
        // The asterisk stays in the file name; only ".pdf" is added.
        QTest::newRow("asterisco") << "*" << "*.pdf";
        QTest::newRow("lettere accentate e spazi") << "fattura città n 1" << "fattura città n 1.pdf";
        // Only the last extension is cut: "a.b.c" becomes "a.b", which is saved as "a.b.pdf".
        QTest::newRow("più punti") << "a.b.c" << "a.b.pdf";
    }

    void nomiAccettati()
    {
        QFETCH(QString, nome);
        QFETCH(QString, pdf);
        acquisisci(nome, Pagine(2));
        // The field is rewritten to the PDF's base name; for example, "scan.pdf" becomes "scan".
        QCOMPARE(c<QLineEdit>("txtImg")->text(), QFileInfo(pdf).completeBaseName());
        QCOMPARE(m_messaggi->testi(), (QStringList{AltrePagine, AltrePagine}));
        QCOMPARE(m_finestra->FileAcquisito(), programma(pdf));
        QVERIFY(!m_finestra->isVisible());
        QCOMPARE(m_finestra->result(), int(QDialog::Accepted));
        VerificaPagine(programma(pdf), {1, 2});
        // Once the PDF is written, the work files and the lock are gone.
        QCOMPARE(fileProgramma(), QStringList{pdf});
    }

    void annullamentoSullaPrimaESullaTerzaPagina()
    {
        // Page 1 cancelled: the next scan is page 1 again.
        m_scanner->risposta = [this](int volta) {
            // Calls are numbered across all tries: call 1 is page 1 of the first try, calls 2 and
            // 3 are pages 1 and 2 of the second, call 4 is its page 3, and call 5 is page 3 of the
            // third try.
            if (volta == 1 || volta == 4)
                return false;
            ++m_paginaScansionata;
            m_scanner->impostazioni.altreOpzioni = {{QStringLiteral("test-picture"), Immagine(m_paginaScansionata)}};
            return true;
        };
        acquisisci(QStringLiteral("doc"), {});
        // A cancelled first page gives only the processing error and leaves nothing but the lock.
        QCOMPARE(m_messaggi->testi(), QStringList{ErroreElaborazione});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QCOMPARE(fileProgramma(), QStringList{QStringLiteral(".acquisizione.lock")});

        // Pages 1 and 2, then page 3 cancelled, then page 3 again.
        m_messaggi->svuota();
        acquisisci(QStringLiteral("doc"), {Risposta::Si, Risposta::Si});
        QCOMPARE(m_messaggi->testi(), (QStringList{AltrePagine, AltrePagine, ErroreElaborazione}));
        QVERIFY(m_finestra->isVisible());
        // The name belongs to the pages made.
        QVERIFY(c<QLineEdit>("txtImg")->isReadOnly());
        m_messaggi->svuota();
        acquisisci(QStringLiteral("doc"), {Risposta::No});
        QCOMPARE(m_messaggi->testi(), QStringList{AltrePagine});
        // The third try continues the same document: the pages from the second try are kept and
        // page 3 is added after them.
        VerificaPagine(programma(QStringLiteral("doc.pdf")), {1, 2, 3});
        QCOMPARE(fileProgramma(), QStringList{QStringLiteral("doc.pdf")});
    }

    void conversioneFallitaNonLasciaBuchi()
    {
        // Page 2's JPEG cannot be written: a folder has its name.
        QVERIFY(QDir(programma()).mkdir(QStringLiteral("doc2.jpg")));
        // Page 1 is saved and Si asks for page 2, whose JPEG write fails, so the error is the
        // second message.
        acquisisci(QStringLiteral("doc"), {Risposta::Si});
        QCOMPARE(m_messaggi->testi().size(), 2);
        // The error text starts with its number followed by CRLF, and it carries no icon.
        QVERIFY(m_messaggi->ultimo().testo.startsWith(QStringLiteral("-2147221504\r\n")));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Nessuna);

        QVERIFY(QDir(programma()).rmdir(QStringLiteral("doc2.jpg")));
        m_messaggi->svuota();
        acquisisci(QStringLiteral("doc"), {Risposta::Si, Risposta::No});
        // The failed page still advanced the counter, so the retry scans pictures 3 and 4 and the
        // PDF holds 1, 3, 4 with no empty page in between.
        VerificaPagine(programma(QStringLiteral("doc.pdf")), {1, 3, 4});
        QCOMPARE(fileProgramma(), QStringList{QStringLiteral("doc.pdf")});
    }

    void dodiciPagineInOrdineEAltriFileIntatti()
    {
        // Files that only look like work files stay.
        for (const char *nome : {"prova_x.bmp", "archivio.jpg", "a.jpg", "prova1.bmp.bak"}) {
            QFile f(programma(QString::fromLatin1(nome)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mio");
        }
        acquisisci(QStringLiteral("a"), Pagine(12));
        QCOMPARE(m_finestra->FileAcquisito(), programma(QStringLiteral("a.pdf")));
        VerificaPagine(programma(QStringLiteral("a.pdf")), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        // Only a.pdf is new; the look-alike files, including a.jpg with the document's own base
        // name, keep their content.
        QCOMPARE(fileProgramma(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("a.pdf"),
                                               QStringLiteral("archivio.jpg"), QStringLiteral("prova1.bmp.bak"),
                                               QStringLiteral("prova_x.bmp")}));
    }

    void pagineDelleDimensioniScansionate()
    {
        // The test picture is 80 x 100 mm at any resolution: the second page
        // scanned at twice the first's.
        m_scanner->risposta = [this](int volta) {
            // 127 dpi, then 254 dpi: the pixel counts double, but each PDF page must still measure
            // the picture's physical size.
            m_scanner->impostazioni.risoluzione = volta == 1 ? 127 : 254;
            return true;
        };
        acquisisci(QStringLiteral("misure"), Pagine(2));
        QPdfDocument documento;
        QCOMPARE(documento.load(programma(QStringLiteral("misure.pdf"))), QPdfDocument::Error::None);
        QCOMPARE(documento.pageCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const QSizeF punti = documento.pagePointSize(i);
            // 80 mm is 80*72/25.4 ≈ 226.8 points and 100 mm is ≈ 283.5 points; half a point of
            // difference is allowed.
            QVERIFY2(qAbs(punti.width() - 80 * 72 / 25.4) < 0.5 && qAbs(punti.height() - 100 * 72 / 25.4) < 0.5,
                     qPrintable(QStringLiteral("pagina %1: %2 x %3").arg(i + 1).arg(punti.width()).arg(punti.height())));
        }
    }

    void navigatoreEdEsci()
    {
        // Nothing to show before the first page.
        c<QToolBar>("barra");
        // Before any page exists, Ultima has nothing to show and the label stays "Pag." with no
        // number.
        QTest::mouseClick(c<QToolButton>("barra_Ultima"), Qt::LeftButton);
        QCOMPARE(c<QLabel>("lblPag")->text(), QStringLiteral("Pag."));

        m_scanner->risposta = [this](int volta) {
            ++m_paginaScansionata;
            m_scanner->impostazioni.altreOpzioni = {{QStringLiteral("test-picture"), Immagine(m_paginaScansionata)}};
            // The third dialog returns false, so two pages are kept and the try ends with the
            // processing error.
            return volta < 3;
        };
        acquisisci(QStringLiteral("nav"), {Risposta::Si, Risposta::Si});
        // The preview starts on the last page: back from 2 goes to 1 and stops there, forward
        // stops at 2, and Prima and Ultima jump to the ends.
        const QStringList passi{QStringLiteral("Indietro"), QStringLiteral("Indietro"), QStringLiteral("Avanti"),
                                QStringLiteral("Avanti"), QStringLiteral("Prima"), QStringLiteral("Ultima")};
        const QStringList attesi{QStringLiteral("Pag.1"), QStringLiteral("Pag.1"), QStringLiteral("Pag.2"),
                                 QStringLiteral("Pag.2"), QStringLiteral("Pag.1"), QStringLiteral("Pag.2")};
        for (int i = 0; i < passi.size(); ++i) {
            QTest::mouseClick(c<QToolButton>(qPrintable(QStringLiteral("barra_") + passi.at(i))), Qt::LeftButton);
            QCOMPARE(c<QLabel>("lblPag")->text(), attesi.at(i));
        }
        // A page whose bitmap is gone leaves the preview as it was.
        QVERIFY(QFile::remove(programma(QStringLiteral("prova1.bmp"))));
        QTest::mouseClick(c<QToolButton>("barra_Prima"), Qt::LeftButton);
        QCOMPARE(c<QLabel>("lblPag")->text(), QStringLiteral("Pag.2"));

        // Esci: no document, and the opening's work files go.
        QTest::mouseClick(c<QToolButton>("cmdExit"), Qt::LeftButton);
        QVERIFY(!m_finestra->isVisible());
        QCOMPARE(m_finestra->FileAcquisito(), QString());
        // The lock file is removed as well, so leaving frees acquisition for another window.
        QCOMPARE(fileProgramma(), QStringList());
    }

    void documentoArchiviatoNonSostituito()
    {
        // The archive folder is the program folder and 7_2006.pdf is filed there.
        Stato().CartellaDocumenti = programma();
        QFile archiviato(programma(QStringLiteral("7_2006.pdf")));
        QVERIFY(archiviato.open(QIODevice::WriteOnly));
        archiviato.write("archiviato");
        archiviato.close();
        m_banco->esegui(QStringLiteral("INSERT INTO Posta (Protocollo, Stampa, tipo) VALUES ('7/2006', '7_2006.pdf', 'x')"));
        acquisisci(QStringLiteral("7_2006.pdf"), Pagine(1));
        QCOMPARE(m_messaggi->testi().size(), 1);
        QVERIFY(m_messaggi->ultimo().testo.contains(QStringLiteral("7_2006.pdf")));
        // No scanner dialog was shown, and the filed document still has its original bytes.
        QCOMPARE(m_scanner->dialoghiMostrati, 0);
        QVERIFY(archiviato.open(QIODevice::ReadOnly));
        QCOMPARE(archiviato.readAll(), QByteArray("archiviato"));
    }

    void unaSolaAcquisizioneAllaVolta()
    {
        m_messaggi->svuota();
        // A second window opened while the first holds the lock closes itself after one message.
        frmAcquisizione seconda;
        seconda.show();
        QTRY_VERIFY(!seconda.isVisible());
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("È già in corso un'altra acquisizione da scanner: "
                                                                 "terminarla prima di iniziarne una nuova.")});
        // The first one still works.
        acquisisci(QStringLiteral("primo"), Pagine(1));
        QCOMPARE(m_finestra->FileAcquisito(), programma(QStringLiteral("primo.pdf")));
    }

    void scannerNonDisponibileChiudeUnaVolta()
    {
        // The first window is destroyed first so that its lock does not cause the "already in
        // progress" message instead.
        m_finestra.reset();
        m_messaggi->svuota();
        // The scanner library is pointed at a name that does not exist, so loading it fails when
        // the window opens.
        TWAIN_ImpostaLibreria(QStringLiteral("libsane-assente.so.1"));
        m_finestra = std::make_unique<frmAcquisizione>();
        m_finestra->show();
        QTRY_VERIFY(!m_finestra->isVisible());
        // A short wait gives a possible second message time to appear, so the check below proves
        // that exactly one was shown.
        QTest::qWait(50);
        // The real library is restored before the comparisons, so a failing check does not leave
        // later tests on the missing one.
        TWAIN_ImpostaLibreria(QStringLiteral("libsane.so.1"));
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("I servizi Twain (utilizzo scanner), non sono "
                                                                 "disponibili, la procedura viene interrotta.")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QCOMPARE(m_finestra->FileAcquisito(), QString());
    }
};

QTEST_MAIN(TestAcquisizione)
#include "test_acquisizione.moc"
