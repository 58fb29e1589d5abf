/*
 * A line edit for dates that wears its input mask only while it holds the focus or some text, and
 * caches its last verdict for each text. ImpostaTesto puts in program values without mask and
 * unmodified. focusInEvent adds the mask, and focusOutEvent runs Convalida and drops the mask
 * again when the box is left empty. Convalida shows refusals and keeps the focus through
 * Trattieni.
 */
#include "CasellaData.h"

#include "DateDb.h"
#include "Messaggi.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace
{
const QString Maschera = QStringLiteral("99/99/9999;_");
const QString MascheraVuota = QStringLiteral("__/__/____");
} // namespace

CasellaData::CasellaData(const QString &nome, const QString &messaggio, QWidget *parent)
    : QLineEdit(parent)
    , m_messaggio(messaggio)
{
    setObjectName(nome);
}

QString CasellaData::Testo() const
{
    // With the mask on, text() still holds the separators ("//") when nothing is typed, so the
    // untouched mask is recognised from displayText.
    if (!inputMask().isEmpty() && displayText() == MascheraVuota)
        return {};
    return text().trimmed();
}

QDate CasellaData::Data() const
{
    return DaTesto(Testo());
}

void CasellaData::ImpostaTesto(const QString &testo)
{
    setInputMask(QString());
    const QDate d = DaTesto(testo);
    setText(d.isValid() ? DataTesto(d) : testo);
    // Unmodified, the value passes Convalidata without a check until the user edits it.
    setModified(false);
    m_convalidato = false;
}

bool CasellaData::Convalidata()
{
    if (!isModified())
        return true;
    if (m_convalidato && m_testoConvalidato == Testo())
        return m_esitoValido;
    return Convalida();
}

bool CasellaData::Convalida()
{
    // A re-entry during a message's loop answers true and leaves the verdict to the call already
    // running.
    if (m_inConvalida)
        return true;
    m_inConvalida = true;
    if (PrimaDellaConvalida)
        PrimaDellaConvalida();
    const QString testo = Testo();
    bool valido = true;
    // A message's loop may close the window, and this box with it.
    const QPointer<CasellaData> viva(this);
    if (!testo.isEmpty()) {
        if (!DaTesto(testo).isValid()) {
            MostraMessaggio(m_messaggio, Icona::Nessuna);
            valido = false;
        } else if (ControlloData && !ControlloData()) {
            valido = false;
        }
    }
    // The box was destroyed during the message, so no member may be touched.
    if (!viva)
        return false;
    m_testoConvalidato = testo;
    m_esitoValido = valido;
    m_convalidato = true;
    m_inConvalida = false;
    if (!valido)
        Trattieni();
    return valido;
}

void CasellaData::Trattieni()
{
    // The focus is taken back on the next turn of the event loop, after the focus change that set
    // off the check has finished.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
    selectAll();
}

void CasellaData::focusInEvent(QFocusEvent *evento)
{
    if (inputMask().isEmpty()) {
        const QString testo = text();
        const bool modificato = isModified();
        // setText clears the modified flag, so the flag is saved and restored: entering the box is
        // not an edit.
        setInputMask(Maschera);
        const QDate d = DaTesto(testo);
        setText(d.isValid() ? DataTesto(d) : testo);
        setModified(modificato);
    }
    QLineEdit::focusInEvent(evento);
}

void CasellaData::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    // Switching to another window (a message box among them) is no leaving.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason || m_inConvalida)
        return;
    if (!Convalida())
        return;
    // A valid empty box goes back to plain empty text, with no blanks showing.
    if (Testo().isEmpty()) {
        setInputMask(QString());
        clear();
    }
}

void CasellaData::mousePressEvent(QMouseEvent *evento)
{
    QLineEdit::mousePressEvent(evento);
    // A click lands the caret where the mouse is; past the first blank of the
    // mask the digits typed next would be lost, so it goes back to that blank.
    if (evento->button() != Qt::LeftButton || inputMask().isEmpty() || hasSelectedText())
        return;
    const int primoVuoto = displayText().indexOf(QLatin1Char('_'));
    if (primoVuoto >= 0 && cursorPosition() > primoVuoto)
        setCursorPosition(primoVuoto);
}
