#pragma once

#include "LanveroExport.h"

#include <QDialog>

class QLabel;

// The control's about box. Only its button closes it.
class LANVERO_EXPORT dlgAbout : public QDialog
{
    Q_OBJECT
public:
    explicit dlgAbout(QWidget *parent = nullptr);

    static constexpr const char *Indirizzo = "lanvero@dossarin.example";

    // Shows the box modally, centred on the screen, and releases it.
    static void Mostra();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *event) override;

private:
    QLabel *m_indirizzo;
};
