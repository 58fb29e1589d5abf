#include "frmRead.h"

#include "Connessione.h"
#include "ControlliRicerca.h"
#include "Errore.h"
#include "Messaggi.h"
#include "QueryPosta.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace
{
QLabel *valore(const char *nome, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    // Sender and subject come from outside: never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

struct TestoMessaggio
{
    QString mittente;
    QString oggetto;
    QString testo;
};

// False when no message has that id; throws Errore when it cannot be read.
bool leggiMessaggio(const QString &id, TestoMessaggio &m)
{
    const qint64 numero = IdDaTesto(id);
    if (numero < 0)
        return false;
    const Interrogazione q = QueryMessaggio(numero);
    Connessione c(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
    QSqlQuery r = c.Esegui(q.sql, q.parametri);
    if (!r.next())
        return false;
    m = {r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
    return true;
}
} // namespace

frmRead::frmRead(QWidget *parent)
    : QWidget(parent)
    , lblFrom(valore("lblFrom", this))
    , lblTo(valore("lblTo", this))
    , lblCC(valore("lblCC", this))
    , lblSubject(valore("lblSubject", this))
    , txtRead(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmRead"));
    setWindowTitle(QStringLiteral("Lettura messaggio"));
    resize(640, 480);

    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrRead"));
    struct Pulsante
    {
        const char *testo;
        const char *chiave;
        const char *suggerimento;
    };
    // These buttons do nothing: the reader only shows the archived message.
    for (const Pulsante &p : {Pulsante{"Rispondi", "reply", "Rispondi al mittente"},
                              Pulsante{"Rispondi a tutti", "ReplyAll", ""},
                              Pulsante{"Inoltra", "forward", "Inoltra messaggio"}}) {
        QAction *a = barra->addAction(QString::fromUtf8(p.testo));
        a->setObjectName(QLatin1String(p.chiave));
        a->setToolTip(QString::fromUtf8(p.suggerimento));
    }

    // Each caption points at its value, so a screen reader says the caption
    // with the value's own text; sender and subject are reached by Tab.
    auto *form = new QFormLayout;
    for (const auto &[etichetta, valore] : {std::pair{"Da:", lblFrom}, std::pair{"A:", lblTo}, std::pair{"CC", lblCC},
                                           std::pair{"Oggetto", lblSubject}})
        form->addRow(QLatin1String(etichetta), valore);
    // Always empty: named so that they are not read as blank text.
    lblTo->setAccessibleName(QStringLiteral("A"));
    lblCC->setAccessibleName(QStringLiteral("CC"));
    for (QLabel *l : {lblFrom, lblSubject}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        l->setFocusPolicy(Qt::StrongFocus);
    }

    txtRead->setObjectName(QStringLiteral("txtRead"));
    txtRead->setReadOnly(true);
    txtRead->setAccessibleName(QStringLiteral("Testo del messaggio"));

    QHBoxLayout *basso = RigaEsci(this, QStringLiteral("Esci"), QStringLiteral("cmdEsci"));

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(barra);
    colonna->addLayout(form);
    colonna->addWidget(txtRead, 1);
    colonna->addLayout(basso);
}

bool frmRead::CaricaMessaggio()
{
    TestoMessaggio m;
    bool trovato = false;
    try {
        trovato = leggiMessaggio(m_idMessaggio, m);
    } catch (const Errore &e) {
        MostraMessaggio(e.Testo(), Icona::Critica);
        return false;
    }
    if (!trovato) {
        MostraMessaggio(QStringLiteral("Email inesistente."), Icona::Esclamativa);
        return false;
    }
    lblFrom->setText(m.mittente);
    lblSubject->setText(m.oggetto);
    txtRead->setPlainText(m.testo);
    return true;
}

void frmRead::Leggi(const QString &id)
{
    // Looked up before anything opens: a missing message opens no reader,
    // and an open reader keeps what it shows.
    TestoMessaggio m;
    try {
        if (!leggiMessaggio(id, m)) {
            MostraMessaggio(QStringLiteral("Email inesistente."), Icona::Esclamativa);
            return;
        }
    } catch (const Errore &e) {
        MostraMessaggio(e.Testo(), Icona::Critica);
        return;
    }
    auto *lettore = RegistroFinestre::Apri<frmRead>(QStringLiteral("frmRead"));
    if (!lettore)
        return;
    lettore->setIdMessaggio(id);
    lettore->CaricaMessaggio();
}
