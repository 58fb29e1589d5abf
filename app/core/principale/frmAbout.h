#pragma once

#include <QDialog>

// The about box: title, version and the system information tool.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

private:
    void StartSysInfo();
};
