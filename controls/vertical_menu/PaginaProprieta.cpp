/*
 * Builds the frame every property page shares: a titled group box whose grid holds one label and
 * one box per row, pushed to the top by a stretch. Each box made by casella reports user edits
 * through segnaCambiata, which sets the changed flag and emits modificata. impostaControllo stores
 * the control and at once fills the boxes through the page's carica. scrivi runs one write on the
 * control and checks afterwards that both the page and the control still exist.
 */
#include "PaginaProprieta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PaginaProprieta::PaginaProprieta(const QString &titolo, QWidget *parent)
    : QWidget(parent)
    , m_cornice(new QGroupBox(titolo))
    , m_griglia(new QGridLayout(m_cornice))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_cornice);
    layout->addStretch(1);
}

void PaginaProprieta::impostaControllo(VerticalMenu *controllo)
{
    m_controllo = controllo;
    carica();
}

QLineEdit *PaginaProprieta::casella(const char *nome, const QString &etichetta, int lunghezza)
{
    auto *box = new QLineEdit;
    box->setObjectName(QLatin1String(nome));
    box->setMaxLength(lunghezza);
    auto *label = new QLabel(etichetta);
    // The label's name is "lbl" followed by the box's name minus its first three characters, so
    // "txtCaption" gives "lblCaption".
    label->setObjectName(QLatin1String("lbl") + QLatin1String(nome).mid(3));
    label->setBuddy(box);
    // Spaces and colons are dropped from the label text, so "Caption:" gives the accessible name
    // "Caption".
    box->setAccessibleName(etichetta.trimmed().remove(QLatin1Char(':')));
    const int riga = m_griglia->rowCount();
    m_griglia->addWidget(label, riga, 0);
    m_griglia->addWidget(box, riga, 1);
    // textEdited fires only for the user's typing, not for setText, so carica filling the boxes
    // does not mark the page changed.
    connect(box, &QLineEdit::textEdited, this, &PaginaProprieta::segnaCambiata);
    return box;
}

void PaginaProprieta::segnaCambiata()
{
    m_cambiata = true;
    emit modificata();
}

bool PaginaProprieta::scrivi(const std::function<void(VerticalMenu &)> &passo)
{
    const QPointer<PaginaProprieta> vivo(this);
    // A local guard is taken because m_controllo cannot be read once the page itself has been
    // deleted during passo.
    const QPointer<VerticalMenu> controllo = m_controllo;
    if (!controllo)
        return false;
    passo(*controllo);
    return vivo && controllo;
}

qint32 PaginaProprieta::numero(const QLineEdit *casella)
{
    bool ok = false;
    const qint32 n = casella->text().trimmed().toInt(&ok);
    // Surrounding spaces are ignored: " 12 " gives 12, while "abc" or an empty box gives 0.
    return ok ? n : 0;
}
