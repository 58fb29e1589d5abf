#pragma once

#include <QWidget>

// The search menu: one row per search, each opening its window by name.
class frmMenuZoziror : public QWidget
{
    Q_OBJECT

public:
    explicit frmMenuZoziror(QWidget *parent = nullptr);

    // What the search windows do with the menu while they are open.
    static void Nascondi();
    // Brings the menu back (opening it again when it was closed), unless the
    // main window is going away meanwhile.
    static void Mostra();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool m_posizionata = false;
};
