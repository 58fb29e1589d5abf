#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The reader of one archived message: sender, subject and text.
class frmRead : public QWidget
{
    Q_OBJECT

public:
    explicit frmRead(QWidget *parent = nullptr);

    QString IdMessaggio() const { return m_idMessaggio; }
    void setIdMessaggio(const QString &id) { m_idMessaggio = id; }
    // Loads the message of IdMessaggio; False, after telling the user,
    // when there is no such message.
    bool CaricaMessaggio();

    // Shows the message in the reader (opened or already open); a missing or
    // empty id is told and opens nothing.
    static void Leggi(const QString &id);

private:
    QString m_idMessaggio;
    QLabel *lblFrom;
    QLabel *lblTo;
    QLabel *lblCC;
    QLabel *lblSubject;
    QPlainTextEdit *txtRead;
};
