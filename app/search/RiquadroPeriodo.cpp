/*
 * Builds a titled frame with two labelled date pickers for the start and end of a period, both
 * starting at Oggi() and shown as day/month/year with a calendar popup. The frame filters mouse
 * releases on each picker's inner text box, so a click selects the section under the cursor.
 * inizio() and fine() read the pickers as they stand. abilita() switches the frame and its four
 * children together.
 */
#include "RiquadroPeriodo.h"

#include "Orologio.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace
{
// Both pickers share this setup and differ only in object name, which is how other code finds
// them.
QDateEdit *selettoreData(const char *nome, QWidget *parent)
{
    auto *d = new QDateEdit(Oggi(), parent);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}
} // namespace

RiquadroPeriodo::RiquadroPeriodo(QWidget *parent, const QString &titolo)
    : QGroupBox(titolo, parent)
    , m_etichettaInizio(new QLabel(QStringLiteral("Data Iniziale : "), this))
    , m_etichettaFine(new QLabel(QStringLiteral("Data Finale : "), this))
    , m_inizio(selettoreData("dtData", this))
    , m_fine(selettoreData("dtDataFin", this))
{
    setObjectName(QStringLiteral("fraZoziror"));
    m_etichettaInizio->setObjectName(QStringLiteral("Label1_0"));
    m_etichettaFine->setObjectName(QStringLiteral("Label1_1"));
    m_etichettaInizio->setBuddy(m_inizio);
    m_etichettaFine->setBuddy(m_fine);
    // The filter sits on each picker's inner text box, because that box receives the clicks, not
    // the QDateEdit itself.
    for (QDateEdit *d : {m_inizio, m_fine})
        d->findChild<QLineEdit *>()->installEventFilter(this);
    auto *form = new QFormLayout(this);
    form->addRow(m_etichettaInizio, m_inizio);
    form->addRow(m_etichettaFine, m_fine);
}

bool RiquadroPeriodo::eventFilter(QObject *oggetto, QEvent *evento)
{
    // A click on the day, month or year selects it, so that the digits typed
    // next replace it: typed into the middle of "17" they would be refused.
    // The filter watches only the pickers' own text boxes.
    if (evento->type() == QEvent::MouseButtonRelease) {
        // The parent test passes only the pickers' text boxes. If a drag has already selected
        // text, that selection is kept.
        auto *data = qobject_cast<QDateEdit *>(oggetto->parent());
        if (data && !static_cast<QLineEdit *>(oggetto)->hasSelectedText())
            data->setSelectedSection(data->currentSection());
    }
    // The event is never consumed, so the text box still handles the release as usual.
    return QGroupBox::eventFilter(oggetto, evento);
}

QDate RiquadroPeriodo::inizio() const
{
    return m_inizio->date();
}

QDate RiquadroPeriodo::fine() const
{
    return m_fine->date();
}

void RiquadroPeriodo::abilita(bool acceso)
{
    setEnabled(acceso);
    // Each child is switched explicitly as well as the frame.
    for (QWidget *w : {static_cast<QWidget *>(m_etichettaInizio), static_cast<QWidget *>(m_etichettaFine),
                       static_cast<QWidget *>(m_inizio), static_cast<QWidget *>(m_fine)})
        w->setEnabled(acceso);
}
