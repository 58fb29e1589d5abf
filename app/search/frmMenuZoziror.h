#pragma once

#include <QWidget>

// The search menu: one row per search, each opening its window by name.
class frmMenuZoziror : public QWidget
{
    Q_OBJECT

public:
    explicit frmMenuZoziror(QWidget *parent = nullptr);

    // A search window that opens hides the menu while it is open.
    static void Nascondi(QWidget *ricerca);
    // A search window that closes brings the menu back (opening it again when
    // it was closed), unless another search window is still open or the main
    // window is going away meanwhile.
    static void Mostra(QWidget *ricerca);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool m_posizionata = false;
};
