/*
 * A fixed-size window that shows the stored protocol counter (last number and its year) and saves
 * the user's changes. The constructor builds the fields and loads the counter at once through the
 * shared connection string. "Modifica" hands the raw field texts to the free SalvaProtocollo,
 * shows any message it returns and emits ProtocolloSalvato only when the save was accepted;
 * "Annulla" just closes. The year's arrows step the year field through cambiaAnno.
 */
#include "frmProtocollo.h"

#include "Errore.h"
#include "Messaggi.h"
#include "ModificaProtocollo.h"
#include "Orologio.h"
#include "StatoCondiviso.h"
#include "SuGiuAnno.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmProtocollo::frmProtocollo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProtocollo"));
    setWindowTitle(QStringLiteral("Protocollo"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    m_txtProtocollo = new QLineEdit;
    m_txtProtocollo->setObjectName(QStringLiteral("txtProtocollo"));
    m_txtAnno = new QLineEdit;
    m_txtAnno->setObjectName(QStringLiteral("txtAnno"));
    m_txtAnno->setMaximumWidth(80);

    // The year's up-down arrows, stepping within the accepted range.
    auto *udAnno = new SuGiuAnno([this](int delta) { cambiaAnno(delta); });

    auto *fraProtocollo = new QGroupBox(QStringLiteral("Protocollo"));
    fraProtocollo->setObjectName(QStringLiteral("fraProtocollo"));
    auto *griglia = new QGridLayout(fraProtocollo);
    auto *etichettaProtocollo = new QLabel(QStringLiteral("Ultimo nr. Protocollo :"));
    etichettaProtocollo->setBuddy(m_txtProtocollo);
    griglia->addWidget(etichettaProtocollo, 0, 0);
    griglia->addWidget(m_txtProtocollo, 0, 1, 1, 2);
    auto *etichettaAnno = new QLabel(QStringLiteral("Anno :"));
    etichettaAnno->setBuddy(m_txtAnno);
    griglia->addWidget(etichettaAnno, 1, 0);
    auto *rigaAnno = new QHBoxLayout;
    rigaAnno->setSpacing(0);
    rigaAnno->addWidget(m_txtAnno);
    rigaAnno->addWidget(udAnno);
    rigaAnno->addStretch();
    griglia->addLayout(rigaAnno, 1, 1, 1, 2);

    auto *cmdSalva = new QPushButton(QStringLiteral("Modifica"));
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    auto *cmdAnnulla = new QPushButton(QStringLiteral("Annulla"));
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    // The window closes after SalvaProtocollo whatever the outcome, so a refused save still closes
    // once its message has been shown.
    connect(cmdSalva, &QPushButton::clicked, this, [this] {
        SalvaProtocollo();
        close();
    });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QWidget::close);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(cmdAnnulla);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(fraProtocollo);
    layout->addLayout(pulsanti);

    CaricaProtocollo();
}

void frmProtocollo::CaricaProtocollo()
{
    try {
        // The leading :: calls the free function of the same name, not this member, which would
        // call itself forever.
        const std::optional<ContatoreProtocollo> riga = ::CaricaProtocollo(Stato().StringaConnessione);
        if (riga) {
            m_txtProtocollo->setText(QString::number(riga->Numero));
            m_txtAnno->setText(riga->anno.trimmed());
            return;
        }
    } catch (const Errore &e) {
        // Only the constructor gets here: nothing can close the window yet.
        MostraMessaggio(e.Testo(), Icona::Critica);
    }
    // Reached when no counter is stored or loading failed: the number field stays empty and the
    // year defaults to the current one.
    m_txtAnno->setText(QString::number(Oggi().year()));
}

void frmProtocollo::SalvaProtocollo()
{
    // The texts go through as typed; checking and parsing are left to the free function, whose
    // result carries the numbers it stored.
    const EsitoProtocollo esito = ::SalvaProtocollo(Stato().StringaConnessione, m_txtProtocollo->text(), m_txtAnno->text());
    if (!esito.Messaggio.isEmpty())
        MostraMessaggio(esito.Messaggio, esito.IconaMessaggio);
    if (!esito.Accettato)
        return;
    // The signal sends the parsed numbers from the result, not the field texts, so listeners get
    // what was stored.
    emit ProtocolloSalvato(esito.Numero, esito.Anno);
}

void frmProtocollo::cambiaAnno(int passo)
{
    bool ok = false;
    // A field that is empty or not a number counts as last year when stepping forward: with passo
    // +1, anno becomes this year minus 1, and the next line turns it into this year; with passo -1
    // it becomes this year plus 1 and steps back to this year.
    int anno = m_txtAnno->text().trimmed().toInt(&ok);
    if (!ok)
        anno = Oggi().year() - passo;
    // The new year is clamped, so pressing past AnnoMassimo or AnnoMinimo keeps the limit.
    m_txtAnno->setText(QString::number(qBound(AnnoMinimo, anno + passo, AnnoMassimo)));
}
