#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

// The log-on dialog of the inbox: where the mail client keeps its inbox,
// a Maildir folder or an mbox file. OK takes only a mailbox that opens;
// anything else is refused with its reason and the dialog stays open.
class DialogoCasellaPosta : public QDialog
{
    Q_OBJECT

public:
    // motivo, when given, says why the dialog is shown again.
    explicit DialogoCasellaPosta(const QString &attuale, const QString &motivo = QString(),
                                 QWidget *parent = nullptr);
    QString Posizione() const;

    void accept() override;

private:
    void MostraMotivo(const QString &motivo);
    QString LuogoIniziale() const;

    QLineEdit *txtCasella;
    QLabel *lblMotivo;
};

// The log-on dialog of the inbox: a Maildir folder or an mbox file, "" when
// cancelled. It has no parent, so closing the window that asked never
// deletes it under its own event loop: the caller checks it still lives.
QString SelezionaCasellaPosta(const QString &attuale, const QString &motivo = QString());

// Tests answer the dialog; an empty function restores it.
using SelettoreCasella = std::function<QString(const QString &attuale, const QString &motivo)>;
void ImpostaSelettoreCasella(SelettoreCasella selettore);
