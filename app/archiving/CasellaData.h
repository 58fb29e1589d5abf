#pragma once

#include <QDate>
#include <QLineEdit>

#include <functional>

// A date box of the filing windows: takes the mask "__/__/____" on entry,
// drops it again when left empty, and on leaving refuses an impossible date
// with its own message and keeps the focus.
class CasellaData : public QLineEdit
{
    Q_OBJECT

public:
    CasellaData(const QString &nome, const QString &messaggio, QWidget *parent = nullptr);

    // The text; "" for an untouched mask.
    QString Testo() const;
    QDate Data() const;
    // A value put in by the program, without mask; a date reads "dd/mm/yyyy".
    void ImpostaTesto(const QString &testo);

    // Runs first at every validation.
    std::function<void()> PrimaDellaConvalida;
    // Runs on a valid date; false refuses it (the check told the user why).
    std::function<bool()> ControlloData;

    // Before a command: true when what the user typed may be used. A text
    // already refused is refused again without a second message.
    bool Convalidata();

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    bool Convalida();
    void Trattieni();

    QString m_messaggio;
    bool m_inConvalida = false;
    bool m_esitoValido = false;
    QString m_testoConvalidato;
    bool m_convalidato = false;
};
