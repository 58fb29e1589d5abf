/*
 * Builders for the controls the search windows share: a heading, a close-button row, the
 * Cerca/Annulla row, a year box with step buttons and a group of operation options. Each returns a
 * widget or layout for the caller to place, with its widgets parented to the window or parent
 * passed in, so Qt deletes them along with it. RigaAnno's step buttons edit the box passed to it,
 * normally the one CasellaAnno made.
 */
#include "ControlliRicerca.h"

#include "Intestazione.h"
#include "Orologio.h"
#include "QueryRicerca.h"
#include "SuGiuAnno.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace
{
// Within four-digit years; a box that holds no year starts again from the
// current one.
void passoAnno(QLineEdit *anno, int delta)
{
    // Example: "1500" with delta 1 gives 1501, "9999" with delta 1 stays 9999, and text that
    // AnnoValido rejects is reset to the current year without stepping.
    const int valore =
        AnnoValido(anno->text()) ? std::clamp(anno->text().toInt() + delta, 1000, 9999) : Oggi().year();
    anno->setText(QString::number(valore));
}
} // namespace

QLabel *IntestazioneRicerca(const QString &testo, QWidget *finestra, qreal scala)
{
    return Intestazione(testo, QStringLiteral("lblIntestazione"), finestra, scala);
}

QHBoxLayout *RigaEsci(QWidget *finestra, const QString &testo, const QString &nome)
{
    auto *esci = new QPushButton(testo, finestra);
    esci->setObjectName(nome);
    QObject::connect(esci, &QPushButton::clicked, finestra, &QWidget::close);
    auto *riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(esci);
    return riga;
}

QHBoxLayout *PulsantiRicerca(QWidget *finestra, const QString &testoAnnulla, const std::function<void()> &cerca)
{
    // Created first, so the tab order runs Cerca then Annulla.
    auto *pulsanteCerca = new QPushButton(QStringLiteral("&Cerca"), finestra);
    pulsanteCerca->setObjectName(QStringLiteral("cmdCerca"));
    pulsanteCerca->setDefault(true);
    // The lambda holds its own copy of cerca, since the reference passed in does not outlive this
    // call.
    QObject::connect(pulsanteCerca, &QPushButton::clicked, finestra, [cerca] { cerca(); });
    QHBoxLayout *pulsanti = RigaEsci(finestra, testoAnnulla, QStringLiteral("cmdAnnulla"));
    // RigaEsci's row is the stretch then Annulla, so index 1 puts Cerca between them.
    pulsanti->insertWidget(1, pulsanteCerca);
    return pulsanti;
}

QLineEdit *CasellaAnno(QWidget *genitore)
{
    auto *anno = new QLineEdit(QString::number(Oggi().year()), genitore);
    anno->setObjectName(QStringLiteral("txtAnno"));
    anno->setMaxLength(4);
    // Zero to four digits, so the box may be emptied while typing; whether the text is a usable
    // year is left to AnnoValido.
    anno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), anno));
    anno->setMaximumWidth(anno->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return anno;
}

QHBoxLayout *RigaAnno(QLineEdit *anno, QWidget *genitore)
{
    auto *riga = new QHBoxLayout;
    riga->setSpacing(0);
    riga->addWidget(anno);
    riga->addWidget(new SuGiuAnno([anno](int delta) { passoAnno(anno, delta); }, genitore));
    riga->addStretch();
    return riga;
}

QList<QRadioButton *> GruppoOperazioni(QBoxLayout *colonna, QWidget *finestra, const QString &titolo,
                                       const QStringList &testi)
{
    auto *gruppo = new QGroupBox(titolo, finestra);
    gruppo->setObjectName(QStringLiteral("fraOperazione"));
    auto *righe = new QHBoxLayout(gruppo);
    QList<QRadioButton *> opzioni;
    for (int i = 0; i < testi.size(); ++i) {
        auto *o = new QRadioButton(testi.at(i), gruppo);
        o->setObjectName(QStringLiteral("optOperazione_%1").arg(i));
        righe->addWidget(o);
        opzioni.append(o);
    }
    opzioni.constFirst()->setChecked(true);
    colonna->addWidget(gruppo);
    return opzioni;
}
