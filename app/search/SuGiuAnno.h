#pragma once

#include <QWidget>

class QLineEdit;

// The up-down buttons "udAnno" bound to a year box: each arrow steps the
// year shown in the box, within four-digit years.
class SuGiuAnno : public QWidget
{
    Q_OBJECT

public:
    SuGiuAnno(QLineEdit *anno, QWidget *parent = nullptr);

    void passo(int delta);

private:
    QLineEdit *m_anno;
};
