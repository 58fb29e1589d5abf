#pragma once

#include <QWidget>

// The search menu: one row per search, each opening its window by name.
class frmMenuZoziror : public QWidget
{
    Q_OBJECT

public:
    explicit frmMenuZoziror(QWidget *parent = nullptr);

    enum class MenuDurante { Nascosto, Visibile };
    // Called by a search window as it opens: the menu is hidden while the
    // window is open (or left as it is), and when the window closes the menu
    // comes back (opened again when it was closed), unless another search
    // window hides it or the main window is going away meanwhile.
    static void Accompagna(QWidget *ricerca, MenuDurante menu);
};
