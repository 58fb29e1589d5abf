#pragma once

#include <QWidget>

#include <functional>

// The up-down buttons "udAnno" ("udAnnoSu", "udAnnoGiu") beside a year box:
// each arrow hands +1 or -1 to passo, which steps the year by its window's
// rule. Tab does not stop on them: the year box is typed into.
class SuGiuAnno : public QWidget
{
    Q_OBJECT

public:
    explicit SuGiuAnno(std::function<void(int delta)> passo, QWidget *parent = nullptr);
};
