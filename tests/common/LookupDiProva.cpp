/*
 * Drives the lookup dialog named frmCercaTipoFatturazione through real mouse clicks, finding it
 * among the visible top-level widgets, and closes every window between tests.
 */
#include "LookupDiProva.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

QWidget *dialogoDelLookup()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmCercaTipoFatturazione") && w->isVisible())
            return w;
    }
    return nullptr;
}

QTreeView *listaDelDialogo()
{
    QWidget *dialogo = dialogoDelLookup();
    return dialogo ? dialogo->findChild<QTreeView *>("Lista") : nullptr;
}

void scegliRiga(QTreeView *lista, int riga)
{
    // A click at the centre of the row's first-column cell selects the row before OK is pressed.
    const QRect r = lista->visualRect(lista->model()->index(riga, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseClick(lista->window()->findChild<QPushButton *>("OKButton"), Qt::LeftButton);
}

void chiudiTutto()
{
    // Loops while any lookup list is visible, pressing Cancel each time.
    while (QTreeView *lista = listaDelDialogo())
        QTest::mouseClick(lista->window()->findChild<QPushButton *>("CancelButton"), Qt::LeftButton);
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    // Deferred deletions are flushed before and after a 1 ms event spin, so objects whose
    // deleteLater is posted while the first batch runs also go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
