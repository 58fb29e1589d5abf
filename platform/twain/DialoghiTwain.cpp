/*
 * Offers the two scanner dialogs, source choice and acquisition settings, each built on the stack
 * with no parent and run modally over its owner. A function stored through ImpostaSceltaSorgente
 * or ImpostaDialogoAcquisizione, when set, is called instead of the dialog, and its result is
 * returned as is. Both dialogs take their confirm and cancel buttons from Pulsanti.
 */
#include "DialoghiTwain.h"

#include "AttesaTwain.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// A function-local static, built on first use and kept for the run; an empty function means the
// real dialog is shown.
SceltaSorgenteTwain &sceltaSorgente()
{
    static SceltaSorgenteTwain s;
    return s;
}

DialogoAcquisizioneTwain &dialogoAcquisizione()
{
    static DialogoAcquisizioneTwain d;
    return d;
}

// Adds a default confirm button and an "Annulla" button, wired to accept and reject; their object
// names let code and tests find them, as ScegliSorgente does with cmdConferma.
QDialogButtonBox *Pulsanti(QDialog *dialogo, const QString &conferma)
{
    auto *pulsanti = new QDialogButtonBox(dialogo);
    QPushButton *ok = pulsanti->addButton(conferma, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdConferma"));
    ok->setDefault(true);
    QPushButton *annulla = pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return pulsanti;
}
} // namespace

void DialoghiTwain::ImpostaSceltaSorgente(SceltaSorgenteTwain scelta)
{
    sceltaSorgente() = std::move(scelta);
}

void DialoghiTwain::ImpostaDialogoAcquisizione(DialogoAcquisizioneTwain dialogo)
{
    dialogoAcquisizione() = std::move(dialogo);
}

QString DialoghiTwain::ScegliSorgente(QWidget *proprietario, const QList<SorgenteTwain> &sorgenti, const QString &attuale)
{
    if (sceltaSorgente())
        return sceltaSorgente()(sorgenti, attuale);

    // No parent: whatever closes under the dialog cannot take it along.
    QDialog dialogo;
    dialogo.setObjectName(QStringLiteral("dlgSorgenteScanner"));
    dialogo.setWindowTitle(QStringLiteral("Seleziona sorgente"));
    dialogo.setWindowModality(Qt::ApplicationModal);
    auto *elenco = new QListWidget(&dialogo);
    elenco->setObjectName(QStringLiteral("lstSorgenti"));
    elenco->setAccessibleName(QStringLiteral("Sorgenti"));
    auto *etichetta = new QLabel(sorgenti.isEmpty() ? QStringLiteral("Nessuno scanner trovato. Controllare che lo scanner "
                                                                      "sia acceso e collegato.")
                                                    : QStringLiteral("&Sorgenti:"),
                                 &dialogo);
    etichetta->setBuddy(elenco);
    for (const SorgenteTwain &s : sorgenti) {
        // Each row shows "description (name)" and keeps the bare name in UserRole, which is what
        // the function returns.
        auto *voce = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(s.descrizione, s.nome), elenco);
        voce->setData(Qt::UserRole, s.nome);
        if (s.nome == attuale)
            elenco->setCurrentItem(voce);
    }
    // When no source matches attuale, the first one is preselected, so Seleziona works without a
    // click.
    if (!elenco->currentItem() && elenco->count() > 0)
        elenco->setCurrentRow(0);
    QDialogButtonBox *pulsanti = Pulsanti(&dialogo, QStringLiteral("&Seleziona"));
    // With no sources the confirm button is disabled, so the dialog can only be rejected, which
    // returns "".
    pulsanti->findChild<QPushButton *>(QStringLiteral("cmdConferma"))->setEnabled(!sorgenti.isEmpty());
    QObject::connect(elenco, &QListWidget::itemDoubleClicked, &dialogo, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialogo);
    layout->addWidget(etichetta);
    layout->addWidget(elenco);
    layout->addWidget(pulsanti);
    PosizionaSopra(&dialogo, proprietario);
    // Rejection, or acceptance with no row selected, both give an empty name.
    if (dialogo.exec() != QDialog::Accepted || !elenco->currentItem())
        return {};
    return elenco->currentItem()->data(Qt::UserRole).toString();
}

bool DialoghiTwain::ImpostaAcquisizione(QWidget *proprietario, ImpostazioniTwain &impostazioni,
                                        const CapacitaTwain &capacita)
{
    if (dialogoAcquisizione())
        return dialogoAcquisizione()(impostazioni, capacita);

    QDialog dialogo;
    dialogo.setObjectName(QStringLiteral("dlgAcquisizioneScanner"));
    dialogo.setWindowTitle(QStringLiteral("Acquisizione da scanner"));
    dialogo.setWindowModality(Qt::ApplicationModal);

    auto *cboModo = new QComboBox(&dialogo);
    cboModo->setObjectName(QStringLiteral("cboModo"));
    // Only the modes the scanner reports are listed; each item's data is the TWAIN pixel type that
    // is written back on acceptance.
    if (capacita.biancoNero)
        cboModo->addItem(QStringLiteral("Bianco e nero"), TWPT_BW);
    if (capacita.grigi)
        cboModo->addItem(QStringLiteral("Scala di grigi"), TWPT_GRAY);
    if (capacita.colori)
        cboModo->addItem(QStringLiteral("Colori"), TWPT_RGB);
    // findData gives -1 when the current pixel type is not listed, and max turns that into the
    // first mode.
    cboModo->setCurrentIndex(std::max(0, cboModo->findData(impostazioni.tipoPixel)));

    auto *spnRisoluzione = new QSpinBox(&dialogo);
    spnRisoluzione->setObjectName(QStringLiteral("spnRisoluzione"));
    spnRisoluzione->setSuffix(QStringLiteral(" dpi"));
    // The bounds are rounded inward to whole dots per inch: a minimum of 74.5 becomes 75 and a
    // maximum of 1200.9 becomes 1200; the spin box clamps a current value that falls outside.
    spnRisoluzione->setRange(int(std::ceil(capacita.risoluzioneMinima)), int(capacita.risoluzioneMassima));
    spnRisoluzione->setValue(int(impostazioni.risoluzione));

    auto *optPiano = new QRadioButton(QStringLiteral("&Piano di scansione"), &dialogo);
    optPiano->setObjectName(QStringLiteral("optPiano"));
    auto *optAlimentatore = new QRadioButton(QStringLiteral("&Alimentatore automatico"), &dialogo);
    optAlimentatore->setObjectName(QStringLiteral("optAlimentatore"));
    // The feeder option is greyed out when there is no feeder, and the next line checks it only
    // when both the setting and the scanner allow it, so the flatbed is the fallback.
    optAlimentatore->setEnabled(capacita.alimentatore);
    (impostazioni.alimentatore && capacita.alimentatore ? optAlimentatore : optPiano)->setChecked(true);

    auto *modulo = new QFormLayout;
    modulo->addRow(QStringLiteral("&Modo:"), cboModo);
    modulo->addRow(QStringLiteral("&Risoluzione:"), spnRisoluzione);
    modulo->addRow(QStringLiteral("Origine:"), optPiano);
    modulo->addRow(QString(), optAlimentatore);
    auto *layout = new QVBoxLayout(&dialogo);
    layout->addLayout(modulo);
    layout->addWidget(Pulsanti(&dialogo, QStringLiteral("A&cquisisci")));
    PosizionaSopra(&dialogo, proprietario);
    // The settings are written back only on acceptance; a cancel leaves impostazioni untouched.
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    impostazioni.tipoPixel = cboModo->currentData().toInt();
    impostazioni.risoluzione = spnRisoluzione->value();
    impostazioni.alimentatore = optAlimentatore->isChecked();
    return true;
}
