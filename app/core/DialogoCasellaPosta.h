#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

// The log-on dialog of the inbox: where the mail client keeps its inbox,
// a Maildir folder or an mbox file.
class DialogoCasellaPosta : public QDialog
{
    Q_OBJECT

public:
    explicit DialogoCasellaPosta(const QString &attuale, QWidget *parent = nullptr);
    QString Posizione() const;

private:
    QLineEdit *txtCasella;
};

// The log-on dialog of the inbox: a Maildir folder or an mbox file, "" when
// cancelled. It has no parent, so closing the window that asked never
// deletes it under its own event loop: the caller checks it still lives.
QString SelezionaCasellaPosta(const QString &attuale);

// Tests answer the dialog; an empty function restores it.
using SelettoreCasella = std::function<QString(const QString &attuale)>;
void ImpostaSelettoreCasella(SelettoreCasella selettore);
