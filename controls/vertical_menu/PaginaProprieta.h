#pragma once

#include "VerticalMenu.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGridLayout;
class QGroupBox;
class QLineEdit;


// What the three property pages share: they work on one control, fill their
// boxes from it, report edits and write the boxes back through its public
// properties, so its range checks and warnings apply.
class PaginaProprieta : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaProprieta(const QString &titolo, QWidget *parent = nullptr);

    void impostaControllo(VerticalMenu *controllo);
    VerticalMenu *controllo() const { return m_controllo; }
    bool cambiata() const { return m_cambiata; }

    // Fills the boxes from the control (the designer's selection changed).
    virtual void carica() = 0;
    // Writes the boxes to the control, in the page's order. False when a
    // warning's box took the page or the control away meanwhile.
    virtual bool applica() = 0;

signals:
    void modificata();

protected:
    QLineEdit *casella(const char *nome, const QString &etichetta, int lunghezza);
    void segnaCambiata();
    void azzera() { m_cambiata = false; }
    // Runs one write on the control; false when the page or the control did
    // not survive it (a refusal's box runs an event loop).
    bool scrivi(const std::function<void(VerticalMenu &)> &passo);
    // A whole number from a box; 0 (refused by every range) when it is not one.
    static qint32 numero(const QLineEdit *casella);
    QGridLayout *griglia() const { return m_griglia; }

private:
    QPointer<VerticalMenu> m_controllo;
    QGroupBox *m_cornice;
    QGridLayout *m_griglia;
    bool m_cambiata = false;
};
