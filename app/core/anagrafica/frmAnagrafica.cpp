/*
 * Builds the contacts window: eight boxes in a grid, made from one table in DatiAnagrafica order,
 * with Cerca, Salva and Esci buttons. Cerca opens the lookup on every contact sorted by company
 * name. The lookup's answer fills the boxes, keeps the id and switches the window to changing.
 * Salva checks the boxes and passes them, with the id when changing, to SalvaAnagrafica. After a
 * success it empties the boxes and returns to entering. The box list, the id and the mode are the
 * state these steps share.
 */
#include "frmAnagrafica.h"

#include "Errore.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "RegistroFinestre.h"
#include "RoutineAnagrafica.h"
#include "SchemaDatabase.h"
#include "StatoCondiviso.h"
#include "ZozirorFinestra.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// One box: its object name, its label text, the label's object name and the most characters it
// takes.
struct Campo
{
    const char *nome;
    const char *etichetta;
    const char *nomeEtichetta;
    int lunghezza;
};

// In the order of DatiAnagrafica.
const Campo Campi[] = {
    {"txtCodCli", "Cod.Cliente/Fornitore :", "lblCodCli", LarghezzaColonna::Codice},
    {"txtRagSoc", "Ragione Sociale :", "lblRagSoc", LarghezzaColonna::RagSoc},
    {"txtContact", "Contatto :", "lblContact", LarghezzaColonna::Contatto},
    {"txtEmail", "e-mail :", "lblEmail", LarghezzaColonna::Email},
    {"txtCasa", "Tel. Casa :", "lblCasa", LarghezzaColonna::Telefono},
    {"txtUfficio", "Tel. Ufficio :", "lblUfficio", LarghezzaColonna::Telefono},
    {"txtCell", "Tel. Cellulare :", "lblCell", LarghezzaColonna::Telefono},
    {"txtFax", "Fax :", "lblFax", LarghezzaColonna::Telefono},
};

constexpr int ContestoGuidaAnagrafica = 4000;

// The lookup's columns: the eight fields in box order, then id as the ninth value of the answer.
const char QueryCerca[] =
    "Select Codice, RagSoc as Ragione_Sociale, Contatto, email, TelCasa, TelUfficio, Cellulare, Fax, id "
    "from anagrafica order by RagSoc";

QPushButton *pulsante(QWidget *parent, const char *nome, const QString &testo)
{
    auto *p = new QPushButton(testo, parent);
    p->setObjectName(QLatin1String(nome));
    return p;
}
} // namespace

frmAnagrafica::frmAnagrafica(QWidget *parent)
    : QWidget(parent)
    , Cerca(new ZozirorFinestra(this))
{
    setObjectName(QStringLiteral("frmAnagrafica"));
    setWindowTitle(QStringLiteral("Anagrafica... "));
    ImpostaContestoGuida(this, ContestoGuidaAnagrafica);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);

    auto *titolo = new QLabel(QStringLiteral(" Anagrafica Clienti Fornitori"), this);
    titolo->setObjectName(QStringLiteral("lblTitolo"));
    titolo->setAutoFillBackground(true);
    titolo->setBackgroundRole(QPalette::Highlight);
    titolo->setForegroundRole(QPalette::HighlightedText);
    QFont carattere = titolo->font();
    carattere.setBold(true);
    // 1.4 times the default size, so a 10 point font becomes 14 points.
    carattere.setPointSizeF(carattere.pointSizeF() * 1.4);
    titolo->setFont(carattere);
    titolo->setMargin(6);

    auto *fraContatti = new QGroupBox(QStringLiteral("Contatti"), this);
    fraContatti->setObjectName(QStringLiteral("fraContatti"));
    auto *griglia = new QGridLayout(fraContatti);
    int riga = 0;
    for (const Campo &c : Campi) {
        auto *etichetta = new QLabel(QString::fromUtf8(c.etichetta), fraContatti);
        etichetta->setObjectName(QLatin1String(c.nomeEtichetta));
        auto *casella = new QLineEdit(fraContatti);
        casella->setObjectName(QLatin1String(c.nome));
        // The limit comes from the column width, so text longer than the column cannot be typed.
        casella->setMaxLength(c.lunghezza);
        // Wide enough for a company name or an address without scrolling.
        casella->setMinimumWidth(casella->fontMetrics().averageCharWidth() * 40);
        etichetta->setBuddy(casella);
        griglia->addWidget(etichetta, riga, 0);
        griglia->addWidget(casella, riga, 1);
        // m_campi follows the order of Campi, which both DatiAnagrafica and the lookup answer
        // depend on.
        m_campi.append(casella);
        ++riga;
    }
    // Only the box column widens with the window.
    griglia->setColumnStretch(1, 1);

    auto *cmdCerca = pulsante(this, "cmdCerca", QStringLiteral("Cerca"));
    // The ampersand makes Alt+S press Salva.
    auto *cmdSalva = pulsante(this, "cmdSalva", QStringLiteral("&Salva"));
    auto *cmdEsci = pulsante(this, "cmdEsci", QStringLiteral("Esci"));
    connect(cmdCerca, &QPushButton::clicked, this, &frmAnagrafica::cmdCerca_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmAnagrafica::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmAnagrafica::cmdEsci_Click);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdCerca);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(cmdEsci);

    auto *principale = new QVBoxLayout(this);
    principale->addWidget(titolo);
    principale->addWidget(fraContatti);
    principale->addLayout(pulsanti);
    // The stretch keeps everything at the top when the window is taller.
    principale->addStretch(1);
}

frmAnagrafica::~frmAnagrafica() = default;

void frmAnagrafica::cmdCerca_Click()
{
    Cerca->Avvia(QLatin1String(QueryCerca), QStringLiteral("Zoziror Anagrafica."),
                 [this](const QStringList &valori) { Cerca_ValoreDiRitorno(valori); });
}

void frmAnagrafica::Cerca_ValoreDiRitorno(const QStringList &strValoreDiRitorno)
{
    // An empty first value, the code, means nothing was chosen, so the boxes, id and mode are left
    // as they were.
    if (strValoreDiRitorno.value(0).isEmpty())
        return;
    // A short answer gives empty texts through value(), clearing the boxes it lacks.
    for (int i = 0; i < m_campi.size(); ++i)
        m_campi.at(i)->setText(strValoreDiRitorno.value(i));
    // The value after the eight fields, index 8, is the contact's id.
    m_id = strValoreDiRitorno.value(m_campi.size());
    // From here Salva updates this contact until a save succeeds.
    m_modifica = true;
}

QStringList frmAnagrafica::DatiAnagrafica() const
{
    QStringList dati;
    for (const QLineEdit *c : m_campi)
        dati.append(c->text());
    return dati;
}

void frmAnagrafica::SvuotaCampi()
{
    for (QLineEdit *c : m_campi)
        c->clear();
}

void frmAnagrafica::cmdSalva_Click()
{
    const QStringList dati = DatiAnagrafica();
    // Code and company name are required, plus at least one of the six other fields: a code and
    // name alone are refused.
    if (dati.at(0).isEmpty()) {
        MostraMessaggio(QStringLiteral("Manca il codice Cliente/fornitore."), Icona::Esclamativa);
        return;
    }
    if (dati.at(1).isEmpty()) {
        MostraMessaggio(QStringLiteral("Manca la Ragione sociale."), Icona::Esclamativa);
        return;
    }
    // Joining elements 2 to 7 gives an empty text only when every one of them is empty.
    if (dati.mid(2).join(QString()).isEmpty()) {
        MostraMessaggio(QStringLiteral("Specificare almeno un altro parametro per l'inserimento in anagrafica."),
                        Icona::Esclamativa);
        return;
    }

    try {
        // When changing, the id is appended as element 8, where AggiornaAnagrafica reads it.
        SalvaAnagrafica(m_modifica ? dati + QStringList{m_id} : dati, m_modifica);
    } catch (const Errore &e) {
        // A constraint error is shown, with its number, as a contact already present; any other
        // error shows its own text.
        if (e.Numero() == ErroreVincolo)
            MostraMessaggio(QString::number(e.Numero()) + QStringLiteral(" - Anagrafica già presente in archivio"),
                            Icona::Esclamativa);
        else
            MostraMessaggio(e.Testo(), Icona::Critica);
        // On failure the boxes, id and mode are kept, so the user can correct them and save again.
        return;
    }
    // The message's loop may close the window.
    const QPointer<frmAnagrafica> viva(this);
    // The same message follows an update and an insert.
    MostraMessaggio(QStringLiteral("Anagrafica aggiunta correttamente."), Icona::Informazione);
    if (!viva)
        return;
    // After a success the window goes back to entering a new contact.
    SvuotaCampi();
    m_modifica = false;
    m_id.clear();
}

void frmAnagrafica::cmdEsci_Click()
{
    // Inside the main window the frame closes, and the window with it.
    RegistroFinestre::Cornice(this)->close();
}
