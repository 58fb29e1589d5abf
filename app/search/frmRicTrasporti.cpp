/*
 * Sets up the transport-document variant of RicercaPosta, with operations Anteprima, Invio Mail
 * and Apri and Id at column 0. Three value options above the value box choose the field the filter
 * searches. The chosen index is kept as text in m_filtro and passed with the value and year to
 * QueryTrasportiFiltro. A PDF preview pane sits beside the lists, and every click first stops it
 * through PrimaDelClic.
 */
#include "frmRicTrasporti.h"

#include "AnteprimaPdf.h"
#include "AperturaDocumento.h"
#include "ControlliRicerca.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "QueryPosta.h"
#include "Twips.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPdfView>
#include <QRadioButton>
#include <QVBoxLayout>

frmRicTrasporti::frmRicTrasporti(QWidget *parent)
    : RicercaPosta({"frmRicTrasporti", "Zoziror documenti trasporti", " Zoziror Documenti trasporti",
                    "Visualizza tutti i documenti archiviati", "Valore da cercare :", "Operazione su Documenti",
                    "Documenti", {QStringLiteral("Anteprima"), QStringLiteral("Invio Mail"), QStringLiteral("Apri")},
                    0},
                   parent)
{
    ImpostaContestoGuida(this, 2950);
    auto *righe = new QHBoxLayout;
    const char *const testi[] = {"Borderò", "Lettera di vettura", "Riferimento Mittente"};
    // Option i stores "i", so "Lettera di vettura" gives "1".
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(testi[i]), Filtro());
        o->setObjectName(QStringLiteral("optValore_%1").arg(i));
        connect(o, &QRadioButton::clicked, this, [this, i] {
            PrimaDelClic();
            m_filtro = QString::number(i);
        });
        righe->addWidget(o);
        m_valori.append(o);
    }
    // setChecked does not emit clicked, so m_filtro is not written here.
    m_valori.at(1)->setChecked(true);
    LayoutFiltro()->insertLayout(0, righe);

    fraAnteprima = new AnteprimaPdf(QStringLiteral("Anteprima"), this);
    // Beside the lists, its place kept while no document is shown: a preview
    // never squeezes the lists.
    QPdfView *vista = fraAnteprima->Vista();
    // Together with keeping its size when hidden, this minimum holds the pane's room even while no
    // document is shown.
    vista->setMinimumSize(Twips(6000, this), Twips(3600, this));
    QSizePolicy politica = vista->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    vista->setSizePolicy(politica);
    ZonaLaterale()->addWidget(fraAnteprima, 1);

    // The value options stand above the value box, Esci below everything.
    QWidget *precedente = findChild<QWidget *>(QStringLiteral("chkTutte"));
    for (QRadioButton *o : m_valori) {
        setTabOrder(precedente, o);
        precedente = o;
    }

    Avvia();
}

bool frmRicTrasporti::AnteprimaVisibile() const
{
    return fraAnteprima->Vista()->isVisibleTo(const_cast<frmRicTrasporti *>(this));
}

void frmRicTrasporti::AbilitaFiltro(bool acceso)
{
    RicercaPosta::AbilitaFiltro(acceso);
    for (QRadioButton *o : m_valori)
        o->setEnabled(acceso);
    // The value is cleared on every switch, both on and off. The value and year backgrounds turn
    // white when on and take the window colour when off.
    Valore()->clear();
    for (QLineEdit *c : {Valore(), Anno()}) {
        QPalette p = c->palette();
        p.setColor(QPalette::Base, acceso ? QColor(255, 255, 255) : palette().color(QPalette::Window));
        c->setPalette(p);
    }
}

void frmRicTrasporti::PrimaDelClic()
{
    fraAnteprima->Ferma();
}

Interrogazione frmRicTrasporti::QueryPredefinita() const
{
    return QueryTrasportiPredefinita();
}

Interrogazione frmRicTrasporti::QueryFiltro() const
{
    return QueryTrasportiFiltro(m_filtro, Valore()->text(), Anno()->text());
}

void frmRicTrasporti::UsaDocumento(const QString &percorso, const QString &nome)
{
    // Option 1 mails the document and option 2 opens it.
    if (Operazione() != 0) {
        // "Invio Mail" or "Apri", from the document folder as the path was made.
        ApriOInviaDocumento(nome, QFileInfo(percorso).path(),
                            Operazione() == 1 ? OperazioneDocumento::InviaMail : OperazioneDocumento::Visualizza, this);
        return;
    }
    // Any load result other than None warns the user with the document's name.
    if (fraAnteprima->Mostra(percorso) != QPdfDocument::Error::None)
        MostraMessaggio(QStringLiteral("Anteprima non disponibile: %1 non è un documento PDF leggibile.").arg(nome),
                        Icona::Esclamativa);
}
