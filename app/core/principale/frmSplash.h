#pragma once

#include <QWidget>

class QTimer;

// The splash window between start-up and the main window: six seconds from
// its first showing, or until a key.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    static inline const QColor ColoreChiave{127, 127, 0};

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void avviaTimer();
    void applicaMaschera();
    void passaAllaPrincipale();

    QTimer *m_timer;
    bool m_mascheraApplicata = false;
    bool m_consegnata = false;
};
