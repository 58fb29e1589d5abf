/*
 * Drives the archiving window through its controls as a user would, then checks the test database,
 * the archive folder and the recorded messages. Each test gets a fresh window from init and closes
 * it in cleanup, so no typed field or edit mode carries over; initTestCase registers the factory
 * that makes opening by name possible. Lookups are answered by calling Cerca_ValoreDiRitorno after
 * the button that starts them, file choices by swapping the file selector, and external commands
 * by fakes that record their arguments. Edit-mode tests hand the window a 22-element row, read
 * from the database by RigaModifica or built by hand.
 */
#include "CasellaData.h"
#include "ComandoFinto.h"
#include "Connessione.h"
#include "DateDb.h"
#include "FileDiProva.h"
#include "Impostazioni.h"
#include "ProvaFinestra.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "Selettori.h"
#include "frmArchivia.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace
{
// The modification search's row of a filing, dates as the lookup hands them.
QStringList RigaModifica(const BancoArchiviazione &banco, const QString &protocollo, const QString &stampa)
{
    // A read-only connection is used, so reading the expected row cannot change the data the test
    // later compares against.
    Connessione c(banco.stringa(), Connessione::Accesso::SolaLettura);
    // The column order is the order ApriInModifica reads: 0 Stampa, 1 DataArchivio, 3 Protocollo,
    // 7 Data_Doc, 10 Data_Sped, 11 Data_Ric, 13 RagSoc, 15 email, 20 Percorso, 21 id. Bound values
    // keep names with apostrophes intact.
    QSqlQuery q = c.Esegui(QStringLiteral(
        "SELECT Stampa, DataArchivio, Nota AS Descrizione, Protocollo, tipo AS TipoDoc, Argomento, NumDoc, "
        "data AS Data_Doc, Mittente, Dest AS Destinatario, DataSped AS Data_Sped, DataRic AS Data_Ric, "
        "Posta.Codice, RagSoc, Contatto, anagrafica.email, TelCasa, TelUfficio, Cellulare, fax, Percorso, id "
        "FROM Posta LEFT JOIN anagrafica ON anagrafica.id = Posta.IdAnagrafica "
        "WHERE Protocollo = ? AND Stampa = ?"),
        {protocollo, stampa});
    QStringList riga;
    // With no matching row the list is empty; callers check for 22 elements, so a missing row
    // fails there instead of indexing past the end.
    if (!q.next())
        return riga;
    // Indices 1, 7, 10 and 11 are the four date columns, passed through IsoATesto so they match
    // what the date boxes show (for example '2006-02-20' appears as 20/02/2006). Every other
    // column becomes text, and SQL NULL becomes a null QString.
    for (int i = 0; i < 22; ++i)
        riga.append(QList<int>{1, 7, 10, 11}.contains(i) ? IsoATesto(q.value(i))
                                                          : q.value(i).isNull() ? QString() : q.value(i).toString());
    return riga;
}
} // namespace

// Also derives from the window fixture, which provides c, clic, apri, chiudi and the m_finestra,
// m_banco and m_messaggi members the tests use.
class TestFrmArchivia : public QObject, ProvaFinestra<frmArchivia>
{
    Q_OBJECT

    // Types into a box as the user does: focus in, keys, focus out.
    void scrivi(const char *nome, const QString &testo)
    {
        // With no type argument, c looks the control up as a QLineEdit.
        QLineEdit *box = c(nome);
        box->setFocus(Qt::MouseFocusReason);
        // Selecting everything first makes the typed keys replace the old text instead of adding
        // to it.
        box->selectAll();
        QTest::keyClicks(box, testo);
        // Moving the focus to txtNote sets off the box's focus-out handling, so date formatting
        // and date checks run as they would for a user. For example, "05022006" comes back as
        // 05/02/2006.
        c("txtNote")->setFocus(Qt::TabFocusReason);
    }

    void scegliDocumento(const QString &percorso)
    {
        // The selector ignores its two arguments and returns the given path. The browse button
        // then puts only the file name into txtPercorsoDocumento.
        ImpostaSelettoreFile([percorso](const QString &, const QString &) { return percorso; });
        clic("cmdPercorsoDocumento");
    }

    void compilaMinimo()
    {
        // An empty reply while no lookup is pending must change nothing; calling it here keeps
        // that case checked on every filing that uses this helper.
        m_finestra->Cerca_ValoreDiRitorno({}); // no lookup running: nothing happens
        // Type and number are the least that passes validation: as rifiuti shows, a document, the
        // archive date (prefilled), the type and one more field are all required.
        c("txtTipoDoc")->setText(QStringLiteral("Fattura"));
        c("txtNumDoc")->setText(QStringLiteral("12"));
    }

private slots:
    void initTestCase()
    {
        // Runs once, before init first opens the window by this name.
        RegistroFinestre::Registra(QStringLiteral("frmArchivia"), [] { return new frmArchivia; });
    }

    void init() { QVERIFY(apri(QStringLiteral("frmArchivia"))); }

    void cleanup() { chiudi(); }

    // Full new-filing path: browse, each lookup including a cancelled one, typed fields, filing,
    // then clearing for the next filing.
    void archiviazioneDaiControlli()
    {
        const QString sorgente = m_banco->sorgente(QStringLiteral("offerta.pdf"), "offerta");
        scegliDocumento(sorgente);
        QCOMPARE(c("txtPercorsoDocumento")->text(), QStringLiteral("offerta.pdf"));
        // The archive date is prefilled when the window opens.
        QCOMPARE(c("txtDataArch")->text(), QStringLiteral("01/03/2006"));
        // In a new filing the subject box is filled only by its lookup; in edit mode it becomes
        // editable, as modificaConFinestraGiaAperta checks.
        QVERIFY(c("txtArgomento")->isReadOnly());

        clic("cmdCercaTipo");
        m_finestra->Cerca_ValoreDiRitorno({QStringLiteral("Fattura")});
        clic("cmdCercaArg");
        // Two empty strings are the cancel reply: the subject stays empty, and the next lookup can
        // still fill it.
        m_finestra->Cerca_ValoreDiRitorno({QString(), QString()}); // Annulla
        QCOMPARE(c("txtArgomento")->text(), QString());
        clic("cmdCercaArg");
        m_finestra->Cerca_ValoreDiRitorno({QStringLiteral("Contratti")});
        clic("cmdCercaContatto");
        // The first element "F" picks the supplier caption checked below. The rest fill the
        // contact boxes in order, so the code goes to txtCodCli and the ninth element, "06 3", to
        // txtFax.
        m_finestra->Cerca_ValoreDiRitorno({"F", "C1", "Rossi Srl", "Mario", "m@r.it", "06 1", "06 2", "333", "06 3", ""});
        QCOMPARE(c<QLabel>("lblContatti_13")->text(), QStringLiteral("Cod.Fornitore"));
        scrivi("txtNumDoc", QStringLiteral("12"));
        scrivi("txtDataDoc", QStringLiteral("05022006"));
        QCOMPARE(c("txtDataDoc")->text(), QStringLiteral("05/02/2006"));
        // The contact panel is enabled only once both number and document date are set;
        // pannelloContatti shows that the date alone is not enough.
        QVERIFY(c<QGroupBox>("fraContatti")->isEnabled());
        QCOMPARE(c("txtTipoDoc")->text(), QStringLiteral("Fattura"));
        QCOMPARE(c("txtArgomento")->text(), QStringLiteral("Contratti"));
        QCOMPARE(c("txtCodCli")->text(), QStringLiteral("C1"));
        QCOMPARE(c("txtFax")->text(), QStringLiteral("06 3"));

        clic("cmdArchivia");
        // With an empty counter the first protocol of the year is 1/2006.
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Documento archiviato correttamente,Protocollo: 1/2006.")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        QCOMPARE(m_messaggi->ultimo().titolo, QStringLiteral("Dossarin"));
        // The archive copy is named after the protocol with the slash made an underscore, plus the
        // source extension: 1/2006 and .pdf give 1_2006.pdf.
        QCOMPARE(m_banco->fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
        // Copy is the default mode, so the source file must still be there.
        QVERIFY(QFileInfo::exists(sorgente)); // copy mode
        // The document date is stored in ISO form, and IdAnagrafica must be the id of the contact
        // row whose company is Rossi Srl.
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT tipo || '|' || Argomento || '|' || NumDoc || '|' || data || '|' || "
                                                "Codice || '|' || IdAnagrafica FROM Posta")),
                 QStringLiteral("Fattura|Contratti|12|2006-02-05|C1|")
                     + m_banco->valore(QStringLiteral("SELECT id FROM anagrafica WHERE RagSoc = 'Rossi Srl'")));
        // Cleared for the next filing.
        for (const char *nome : {"txtPercorsoDocumento", "txtTipoDoc", "txtArgomento", "txtNumDoc", "txtDataDoc", "txtCodCli", "txtFax"})
            QCOMPARE(c(nome)->text(), QString());
        QCOMPARE(c<QLabel>("lblProtocollo")->text(), QString());
        // The archive date survives the clearing, so consecutive filings keep it.
        QCOMPARE(c("txtDataArch")->text(), QStringLiteral("01/03/2006"));

        // The document of the next filing counts up; what the undo of a
        // killed filing kept is told below.
        m_messaggi->svuota();
        scegliDocumento(m_banco->sorgente(QStringLiteral("secondo.txt")));
        compilaMinimo();
        // Whatever notice the bench returns here is expected after a blank line, following the
        // second filing's success text.
        const QString avviso = m_banco->collocazioneUccisaCambiata();
        clic("cmdArchivia");
        // The counter goes up to 2/2006 on the second filing.
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("Documento archiviato correttamente,Protocollo: 2/2006.\n\n") + avviso});
    }

    // Each row leaves exactly one requirement unmet; the rows together also show the order the
    // checks run in: document, date, type, then one more field.
    void rifiuti_data()
    {
        QTest::addColumn<bool>("documento");
        QTest::addColumn<QString>("dataArchivio");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("messaggio");
        // With no document the other fields are filled correctly, so the missing file is reported
        // before anything else.
        QTest::newRow("documento inesistente") << false << "01/03/2006" << "Fattura" << "1" << "Documento da archiviare inesistente.";
        QTest::newRow("manca la data") << true << "" << "" << "" << "Manca la data di archiviazione del documento.";
        QTest::newRow("manca il tipo") << true << "01/03/2006" << "" << "" << "Manca la tipologia di documento da archiviare.";
        QTest::newRow("nient'altro") << true << "01/03/2006" << "Fattura" << ""
                                     << "Specificare almeno un altro parametro per l'archiviazione del documento.";
    }

    void rifiuti()
    {
        QFETCH(bool, documento);
        QFETCH(QString, dataArchivio);
        QFETCH(QString, tipo);
        QFETCH(QString, numero);
        QFETCH(QString, messaggio);
        // Without browsing, the name is typed but no such file exists in the source folder.
        if (documento)
            scegliDocumento(m_banco->sorgente(QStringLiteral("offerta.pdf")));
        else
            c("txtPercorsoDocumento")->setText(QStringLiteral("offerta.pdf"));
        // ImpostaTesto on the date box can also set an empty date, which the "manca la data" row
        // needs.
        static_cast<CasellaData *>(c("txtDataArch"))->ImpostaTesto(dataArchivio);
        c("txtTipoDoc")->setText(tipo);
        c("txtNumDoc")->setText(numero);
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Esclamativa);
        // An empty counter shows that no protocol number was taken for a rejected filing.
        QCOMPARE(m_banco->contatore(), QString());
        QVERIFY(m_banco->fileArchivio().isEmpty());
    }

    void nomeConUnPercorsoRifiutato()
    {
        // The file is real and the minimal fields are valid, so only the path in the name can
        // cause the refusal.
        scegliDocumento(m_banco->sorgente(QStringLiteral("offerta.pdf")));
        compilaMinimo();
        c("txtPercorsoDocumento")->setText(QStringLiteral("../offerta.pdf"));
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("Il nome del documento da archiviare non può contenere un percorso.")});
        // The name is refused before any protocol number is taken.
        QCOMPARE(m_banco->contatore(), QString());
    }

    void duplicatoConApostrofo()
    {
        // The counter already stands at 7/2006, and a filed row names the same document, with its
        // apostrophe doubled for SQL.
        m_banco->esegui(QStringLiteral("INSERT INTO Protocollo VALUES (7, 2006)"));
        m_banco->esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES ('l''offerta.pdf', '2006-02-20', '7/2006')"));
        scegliDocumento(m_banco->sorgente(QStringLiteral("l'offerta.pdf")));
        compilaMinimo();
        clic("cmdArchivia");
        // The duplicate is found despite the apostrophe, and the message shows the earlier archive
        // date in display form and its protocol.
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral(
                                          "1004 - Il documento risulta archiviato in data: 20/02/2006 n. protocollo: 7/2006")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        // The window keeps its fields for another try.
        QCOMPARE(c("txtPercorsoDocumento")->text(), QStringLiteral("l'offerta.pdf"));
        QCOMPARE(c("txtTipoDoc")->text(), QStringLiteral("Fattura"));
        QCOMPARE(c<QLabel>("lblProtocollo")->text(), QString());
        // The counter stays at 7/2006: a duplicate takes no new number and copies no file.
        QCOMPARE(m_banco->contatore(), QStringLiteral("7/2006"));
        QVERIFY(m_banco->fileArchivio().isEmpty());
    }

    // The archive name is taken by a file no filed document names (a
    // database restored from an older backup, say): the user reads which
    // file and what to check, and the file is left as it is.
    void nomeDArchivioOccupatoDaUnFileSenzaRiga()
    {
        // The name the first protocol would take, 1_2006.pdf, is already on disk with no row
        // naming it.
        const QString occupato = m_banco->archivio() + QStringLiteral("/1_2006.pdf");
        ScriviFile(occupato, "di prima");
        const QString sorgente = m_banco->sorgente(QStringLiteral("offerta.pdf"));
        scegliDocumento(sorgente);
        compilaMinimo();
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("1011 - Il file \"1_2006.pdf\" esiste già nella cartella dei documenti e "
                                            "nessun documento archiviato lo indica: il documento non è stato "
                                            "archiviato. Controllare il contatore del protocollo o la cartella dei "
                                            "documenti.")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        // The file already there keeps its content, and the counter stays empty, so the clash is
        // found before a number is taken.
        QCOMPARE(LeggiFile(occupato), QByteArray("di prima"));
        QCOMPARE(m_banco->fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
        QCOMPARE(m_banco->contatore(), QString());
        QVERIFY(QFileInfo::exists(sorgente));
    }

    // Move mode once the settings are loaded again: a window opening does
    // not load them, the settings window's confirmation does.
    void spostamentoNellaModalitaAutonoma()
    {
        // Writes the archiving-mode setting to the ini file. It takes effect only when
        // LeggiImpostazioni reloads the settings.
        QVERIFY(ScriviIni(QStringLiteral("TipoArchiviazione"), QStringLiteral("Copia"), QStringLiteral("1")));
        m_finestra->close();
        // The window may go only after events are processed, so the test waits for the guarded
        // pointer to empty.
        QTRY_VERIFY(!m_finestra);
        QVERIFY(apriFinestra(QStringLiteral("frmArchivia")));
        const QString copiato = m_banco->sorgente(QStringLiteral("lettera.pdf"));
        scegliDocumento(copiato);
        compilaMinimo();
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->ultimo().testo, QStringLiteral("Documento archiviato correttamente,Protocollo: 1/2006."));
        // Reopening the window did not reload the settings, so this filing still copies.
        QVERIFY(QFileInfo::exists(copiato));

        QVERIFY(LeggiImpostazioni());
        const QString sorgente = m_banco->sorgente(QStringLiteral("offerta.pdf"));
        scegliDocumento(sorgente);
        compilaMinimo();
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->ultimo().testo, QStringLiteral("Documento archiviato correttamente,Protocollo: 2/2006."));
        // After the reload the second filing moves the file, and the counter goes on to 2/2006.
        QVERIFY(!QFileInfo::exists(sorgente));
    }

    // The window goes while the outcome is shown: the filing stands.
    void finestraChiusaSottoIlMessaggio()
    {
        const QString sorgente = m_banco->sorgente(QStringLiteral("offerta.pdf"));
        scegliDocumento(sorgente);
        compilaMinimo();
        // While the success message is showing, the hook deletes the window, as if it were closed
        // under the message.
        m_messaggi->mentreAperto([this](const Messaggio &) { delete m_finestra.data(); });
        c<QPushButton>("cmdArchivia")->click();
        QVERIFY(!m_finestra);
        QCOMPARE(m_messaggi->testi(), QStringList{"Documento archiviato correttamente,Protocollo: 1/2006."});
        // The filing has already been written by the time the message shows, so deleting the
        // window does not undo the counter.
        QCOMPARE(m_banco->contatore(), QStringLiteral("1/2006"));
    }

    void caselleData()
    {
        // The static cast is used to reach the date box's own type; the mask checks below need it.
        auto *data = static_cast<CasellaData *>(c("txtDataDoc"));
        // Untouched: no message, empty and without mask.
        data->setFocus(Qt::TabFocusReason);
        // With focus, the empty box shows its input mask.
        QCOMPARE(data->displayText(), QStringLiteral("__/__/____"));
        c("txtNote")->setFocus(Qt::TabFocusReason);
        QCOMPARE(data->text(), QString());
        // Leaving it untouched gives empty text and removes the mask, and no message is shown.
        QCOMPARE(data->inputMask(), QString());
        QVERIFY(m_messaggi->messaggi().isEmpty());

        // Impossible date: its message, no icon, and the focus comes back.
        scrivi("txtDataDoc", QStringLiteral("31022006"));
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Controllare l'inserimento della data documento.")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Nessuna);
        // The focus returns after the message, so the test waits for it.
        QTRY_VERIFY(data->hasFocus());
        // Every attempt to leave tells it again; the filing does not start.
        ImpostaSelettoreFile([this](const QString &, const QString &) { return m_banco->sorgente(QStringLiteral("offerta.pdf")); });
        QMetaObject::invokeMethod(c<QPushButton>("cmdPercorsoDocumento"), "click");
        compilaMinimo();
        m_messaggi->svuota();
        clic("cmdArchivia");
        // Clicking Archivia while the date is still wrong repeats the date message and draws no
        // protocol number.
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Controllare l'inserimento della data documento.")});
        QCOMPARE(m_banco->contatore(), QString());
        QTRY_VERIFY(data->hasFocus());
        // Closing the window asks nothing more.
        m_messaggi->svuota();
        // Closing with the bad date still in the box must not show the message again.
        m_finestra->close();
        QTRY_VERIFY(!m_finestra);
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }

    void regolaDataArchiviazione()
    {
        // The latest archived document is dated 10/03/2006, so an earlier archive date is refused.
        m_banco->esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES ('x.pdf', '2006-03-10', '1/2006')"));
        scrivi("txtDataArch", QStringLiteral("01032006"));
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral(
                                          "Data di archiviazione inferiore, alla data archiviazione ultimo documento archiviato: 10/03/2006")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QTRY_VERIFY(c("txtDataArch")->hasFocus());
        m_messaggi->svuota();
        // The rule rejects only earlier dates; a date equal to the latest one passes.
        scrivi("txtDataArch", QStringLiteral("10032006")); // the same date passes
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }

    // The user clicks into the box, not always on its first position.
    void clicInCasellaData_data()
    {
        // Fraction of the box width where the first click lands: with a 100-pixel box, 0.95 clicks
        // at x 95.
        QTest::addColumn<double>("dove");
        QTest::newRow("in fondo") << 0.95;
        QTest::newRow("a metà") << 0.5;
        QTest::newRow("in testa") << 0.02;
    }

    void clicInCasellaData()
    {
        QFETCH(double, dove);
        QLineEdit *data = c("txtDataDoc");
        const QPoint punto(int(data->width() * dove), data->height() / 2);
        QTest::mouseClick(data, Qt::LeftButton, {}, punto);
        QVERIFY(data->hasFocus());
        // Wherever the click lands, the typed digits must start at the first position of the mask.
        QTest::keyClicks(data, QStringLiteral("05"));
        // Clicking again past what is typed goes on from there.
        QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() - 3, data->height() / 2));
        // A second click near the right edge, past the typed digits, must continue after them,
        // giving 05/02/2006.
        QTest::keyClicks(data, QStringLiteral("022006"));
        QCOMPARE(data->text(), QStringLiteral("05/02/2006"));
        c("txtNote")->setFocus(Qt::TabFocusReason);
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }

    // Tab runs down the window as it is drawn: each button after its box,
    // Archivia and Esci last.
    void tabulazione()
    {
        // The expected list is the whole focus chain, starting from txtPercorsoDocumento.
        QCOMPARE(ordineTabulazione(m_finestra),
                 (QStringList{"txtPercorsoDocumento", "cmdPercorsoDocumento", "cmdVisualizza", "txtDataArch",
                              "txtTipoDoc", "cmdCercaTipo", "txtNumDoc", "txtDataDoc", "txtArgomento", "cmdCercaArg",
                              "txtMittente", "txtDest", "txtDataSped", "txtDataRic", "txtNote", "txtCodCli",
                              "cmdCercaContatto", "txtRagSoc", "txtContact", "txtEmail", "cmdEmail", "txtCasa",
                              "txtUfficio", "txtCell", "txtFax", "cmdArchivia", "cmdEsci"}));
        QCOMPARE(senzaNome(m_finestra), QStringList());
    }

    void pannelloContatti()
    {
        scrivi("txtDataDoc", QStringLiteral("05022006"));
        // The document date alone leaves the contact panel and its labels disabled.
        QVERIFY(!c<QGroupBox>("fraContatti")->isEnabled());
        QVERIFY(!c<QLabel>("lblContatti_11")->isEnabled());
        scrivi("txtNumDoc", QStringLiteral("7"));
        // Passing through the date box again after typing the number re-runs its focus-out
        // handling, which enables the panel.
        c("txtDataDoc")->setFocus(Qt::TabFocusReason);
        c("txtNote")->setFocus(Qt::TabFocusReason);
        QVERIFY(c<QGroupBox>("fraContatti")->isEnabled());
    }

    void modificaConFinestraGiaAperta()
    {
        m_banco->esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc, email) VALUES (4, 'C4', 'Neri', 'n@e.it')"));
        const QString inserisci = QStringLiteral(
            "INSERT INTO Posta (Stampa, DataArchivio, Protocollo, tipo, Argomento, NumDoc, data, Mittente, Dest, "
            "DataSped, DataRic, Codice, IdAnagrafica, Nota) VALUES (?, '2006-02-20', '5/2006', 'Fattura', 'Contratti', "
            "'N9', '2006-01-31', 'Noi', 'Loro', '2006-02-01', '2006-02-02', 'C4', 4, 'prima')");
        m_banco->esegui(inserisci, {QStringLiteral("5_2006.pdf")});
        // Two rows share the protocol text 5/2006 and differ only by document name; the edit must
        // touch only the one it was opened for.
        m_banco->esegui(inserisci, {QStringLiteral("altro.pdf")}); // the same protocol text twice
        const QStringList riga = RigaModifica(*m_banco, QStringLiteral("5/2006"), QStringLiteral("altro.pdf"));
        QCOMPARE(riga.size(), 22);

        // Open for a new filing, with something typed, when the row arrives.
        c("txtPercorsoDocumento")->setText(QStringLiteral("scritto.pdf"));
        auto *f = RegistroFinestre::Apri<frmArchivia>(QStringLiteral("frmArchivia"));
        // Opening by name while the window exists returns that same window, with text already
        // typed in it.
        QCOMPARE(f, m_finestra.data());
        // The row replaces the typed name and turns on edit mode. In edit mode the archive date,
        // the document name and the browse button are locked, and the subject becomes editable.
        f->ApriInModifica(riga);
        QVERIFY(f->Modifica());
        QVERIFY(!c("txtDataArch")->isEnabled());
        QVERIFY(c("txtPercorsoDocumento")->isReadOnly());
        QVERIFY(!c<QPushButton>("cmdPercorsoDocumento")->isEnabled());
        QVERIFY(!c("txtArgomento")->isReadOnly());
        QCOMPARE(c("txtPercorsoDocumento")->text(), QStringLiteral("altro.pdf"));
        QCOMPARE(c("txtDataArch")->text(), QStringLiteral("20/02/2006"));
        QCOMPARE(c<QLabel>("lblProtocollo")->text(), QStringLiteral("5/2006"));
        QCOMPARE(c("txtDataSped")->text(), QStringLiteral("01/02/2006"));
        QCOMPARE(c("txtEmail")->text(), QStringLiteral("n@e.it"));

        scrivi("txtNote", QStringLiteral("dopo"));
        scrivi("txtRagSoc", QStringLiteral("Neri Srl"));
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral(
                                          "Archiviazione Documento modificata correttamente,Protocollo: 5/2006.")});
        // A successful edit closes the window.
        QTRY_VERIFY(!m_finestra);
        const QString colonne = QStringLiteral(
            "SELECT Stampa || '|' || DataArchivio || '|' || data || '|' || DataSped || '|' || DataRic || '|' || "
            "Nota || '|' || IdAnagrafica FROM Posta WHERE Stampa = ?");
        QCOMPARE(m_banco->valore(colonne, {QStringLiteral("altro.pdf")}),
                 QStringLiteral("altro.pdf|2006-02-20|2006-01-31|2006-02-01|2006-02-02|dopo|4"));
        // The other row with the same protocol keeps its note "prima", so the update is keyed on
        // the document name as well.
        QCOMPARE(m_banco->valore(colonne, {QStringLiteral("5_2006.pdf")}),
                 QStringLiteral("5_2006.pdf|2006-02-20|2006-01-31|2006-02-01|2006-02-02|prima|4"));
        // A company name changed in the form is written back to the contact row the filing points
        // to.
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = 4")), QStringLiteral("Neri Srl"));

        // Opened again from the menu it is a new filing.
        QVERIFY(apriFinestra(QStringLiteral("frmArchivia")));
        // Opening from the menu after the window has closed gives a new filing, not edit mode.
        QVERIFY(!m_finestra->Modifica());
        QVERIFY(c("txtDataArch")->isEnabled());
    }

    // Every element of the search's row lands in its place, and filing it
    // unchanged writes back exactly what was there.
    void rigaDiModificaAndataERitorno()
    {
        // Values with an ampersand, apostrophes, a Percorso and a supplier flag, so quoting and
        // the unusual columns are covered.
        m_banco->esegui(QStringLiteral(
            "INSERT INTO anagrafica (id, Codice, RagSoc, Contatto, email, TelCasa, TelUfficio, Cellulare, fax, CLFR) "
            "VALUES (8, 'F8', 'Gialli & C. l''unica', 'Piero', 'p@g.it', '011 1', '011 2', '347 3', '011 4', 'F')"));
        m_banco->esegui(QStringLiteral(
            "INSERT INTO Posta (Stampa, DataArchivio, Nota, Protocollo, tipo, Argomento, NumDoc, data, Mittente, Dest, "
            "DataSped, DataRic, Codice, IdAnagrafica, Percorso) VALUES ('contratto.pdf', '2006-02-20', 'nota d''esempio', "
            "'9/2006', 'Contratto', 'Forniture', 'C-12', '2006-01-31', 'Gialli', 'Noi', '2006-02-01', '2006-02-03', "
            "'F8', 8, '/archivio/esterno')"));
        // quote() makes NULL and an empty string compare as different, so saving must not turn one
        // into the other, IdEmail included.
        const QString tutto = QStringLiteral("SELECT quote(Stampa) || quote(tipo) || quote(NumDoc) || quote(data) || "
                                             "quote(Codice) || quote(email) || quote(DataArchivio) || quote(Protocollo) || "
                                             "quote(Argomento) || quote(IdAnagrafica) || quote(Mittente) || quote(Dest) || "
                                             "quote(DataSped) || quote(DataRic) || quote(Nota) || quote(Percorso) || "
                                             "quote(IdEmail) FROM Posta");
        const QString contatto = QStringLiteral("SELECT quote(Codice) || quote(RagSoc) || quote(Contatto) || quote(email) || "
                                                "quote(TelCasa) || quote(TelUfficio) || quote(Cellulare) || quote(fax) "
                                                "FROM anagrafica");
        const QString prima = m_banco->valore(tutto);
        const QString contattoPrima = m_banco->valore(contatto);
        const QStringList riga = RigaModifica(*m_banco, QStringLiteral("9/2006"), QStringLiteral("contratto.pdf"));
        QCOMPARE(riga.size(), 22);

        m_finestra->ApriInModifica(riga);
        // Element i of the row maps to box i; the empty entry at index 3 stands for the protocol
        // label. Percorso and id, at indices 20 and 21, have no box and are not compared.
        const QStringList caselle = {"txtPercorsoDocumento", "txtDataArch", "txtNote", "", "txtTipoDoc", "txtArgomento",
                                     "txtNumDoc", "txtDataDoc", "txtMittente", "txtDest", "txtDataSped", "txtDataRic",
                                     "txtCodCli", "txtRagSoc", "txtContact", "txtEmail", "txtCasa", "txtUfficio",
                                     "txtCell", "txtFax"};
        for (int i = 0; i < caselle.size(); ++i) {
            const QString mostrato = caselle.at(i).isEmpty()
                                         ? c<QLabel>("lblProtocollo")->text()
                                         : c(qPrintable(caselle.at(i)))->text();
            QCOMPARE(mostrato, riga.at(i));
        }

        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral(
                                          "Archiviazione Documento modificata correttamente,Protocollo: 9/2006.")});
        QTRY_VERIFY(!m_finestra);
        // Filing the row unchanged must leave every compared column of both tables as it was.
        QCOMPARE(m_banco->valore(tutto), prima);
        QCOMPARE(m_banco->valore(contatto), contattoPrima);
        QCOMPARE(RigaModifica(*m_banco, QStringLiteral("9/2006"), QStringLiteral("contratto.pdf")), riga);
    }

    void ilMenuRiportaAllaNuovaArchiviazione()
    {
        // Twenty-two empty strings, with only the name, protocol and type filled in.
        QStringList riga(22);
        riga[0] = QStringLiteral("3_2006.pdf");
        riga[3] = QStringLiteral("3/2006");
        riga[4] = QStringLiteral("Fattura");
        m_finestra->ApriInModifica(riga);
        // What the main window's archiving command does with an open window.
        m_finestra->setProperty("Modifica", false);
        QVERIFY(!m_finestra->Modifica());
        QVERIFY(c("txtDataArch")->isEnabled());
        QVERIFY(!c("txtPercorsoDocumento")->isReadOnly());
        QVERIFY(c("txtArgomento")->isReadOnly());
        QCOMPARE(c("txtPercorsoDocumento")->text(), QString());
        QCOMPARE(c("txtTipoDoc")->text(), QString());
        QCOMPARE(c<QLabel>("lblProtocollo")->text(), QString());
    }

    void modificaDiUnaRigaSparita()
    {
        m_banco->esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo, tipo, NumDoc) VALUES ('3_2006.pdf', '2006-02-20', '3/2006', 'Fattura', '1')"));
        const QStringList riga = RigaModifica(*m_banco, QStringLiteral("3/2006"), QStringLiteral("3_2006.pdf"));
        m_finestra->ApriInModifica(riga);
        // The row is deleted after the window has loaded it.
        m_banco->esegui(QStringLiteral("DELETE FROM Posta"));
        clic("cmdArchivia");
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("Numero di protocollo inesistente, impossibile archiviare il documento")});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        // When the save fails, the window stays open in edit mode with its fields, so the user can
        // act.
        QVERIFY(m_finestra && m_finestra->Modifica());
        QCOMPARE(c("txtPercorsoDocumento")->text(), QStringLiteral("3_2006.pdf"));
    }

    void emailAllegaLaCopiaArchiviata()
    {
        // The fake replaces xdg-email and records the arguments of each call.
        ComandoFinto posta(QStringLiteral("xdg-email"));
        const QString archiviato = m_banco->archivio() + QStringLiteral("/2_2006.pdf");
        QFile f(archiviato);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QStringList riga(22);
        riga[0] = QStringLiteral("2_2006.pdf");
        riga[3] = QStringLiteral("2/2006");
        m_finestra->ApriInModifica(riga);
        // With no recipient the mail command is not started, as the single recorded call below
        // shows.
        clic("cmdEmail"); // no recipient: nothing happens
        c("txtEmail")->setText(QStringLiteral("cliente@esempio.it"));
        clic("cmdEmail");
        // The command runs outside the test, so its call is waited for.
        QTRY_COMPARE(posta.chiamate().size(), 1);
        // The attachment is the archived copy, named after the row's document name in the archive
        // folder.
        QCOMPARE(posta.chiamate().at(0),
                 (QStringList{QStringLiteral("--attach"), archiviato, QStringLiteral("cliente@esempio.it")}));
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }

    void visualizzaNonAccodaIlNome()
    {
        // The fake replaces xdg-open and records the arguments of each call.
        ComandoFinto apri(QStringLiteral("xdg-open"));
        QDir cartella(QFileInfo(m_banco->sorgente(QStringLiteral("x"))).absolutePath());
        QVERIFY(cartella.mkpath(QStringLiteral("origine")));
        const QString documento = cartella.filePath(QStringLiteral("origine/doc.pdf"));
        QFile f(documento);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A name typed before browsing is the archived copy of that name.
        const QString copia = m_banco->archivio() + QStringLiteral("/1_2006.pdf");
        QFile archiviato(copia);
        QVERIFY(archiviato.open(QIODevice::WriteOnly));
        archiviato.close();
        // With no row loaded, a typed name is looked up in the archive folder.
        c("txtPercorsoDocumento")->setText(QStringLiteral("1_2006.pdf"));
        clic("cmdVisualizza");
        QTRY_COMPARE(apri.chiamate().size(), 1);
        QCOMPARE(apri.chiamate().at(0), QStringList{copia});

        QStringList riga(22);
        riga[0] = QStringLiteral("doc.pdf");
        riga[3] = QStringLiteral("1/2006");
        // Index 20 is Percorso: in edit mode the document opens from that folder instead of the
        // archive.
        riga[20] = cartella.filePath(QStringLiteral("origine"));
        m_finestra->ApriInModifica(riga);
        clic("cmdVisualizza");
        // A second click must open the same path, without the name added to the folder a second
        // time.
        clic("cmdVisualizza");
        QTRY_COMPARE(apri.chiamate().size(), 3);
        QCOMPARE(apri.chiamate().at(1), QStringList{documento});
        QCOMPARE(apri.chiamate().at(2), QStringList{documento});
    }

    // What cannot be shown is told, at once or when xdg-open answers.
    void visualizzaCheNonRiesce()
    {
        // The fake answers late and without success, as the late message below shows.
        ComandoFinto apri(QStringLiteral("xdg-open"), 3, QStringLiteral("sleep 0.2"));
        const QString copia = m_banco->archivio() + QStringLiteral("/1_2006.pdf");
        c("txtPercorsoDocumento")->setText(QStringLiteral("1_2006.pdf"));
        clic("cmdVisualizza");
        // A missing file is reported at once, and no command is started.
        QCOMPARE(m_messaggi->testi(), QStringList{"File Non Trovato: " + copia});
        QFile archiviato(copia);
        QVERIFY(archiviato.open(QIODevice::WriteOnly));
        archiviato.close();
        clic("cmdVisualizza");
        // Right after the click no new message has arrived, so the command's failure is reported
        // only when it ends.
        QCOMPARE(m_messaggi->testi().size(), 1);
        QTRY_COMPARE(m_messaggi->testi().size(), 2);
        QCOMPARE(m_messaggi->ultimo().testo, "Nessuna associazione per l'estensione del file: " + copia);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
    }
};

// Creates the application and runs the private slots in declaration order, with init and cleanup
// around each test.
QTEST_MAIN(TestFrmArchivia)
#include "test_frmarchivia.moc"
