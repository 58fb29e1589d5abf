#pragma once

#include <QDialog>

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
