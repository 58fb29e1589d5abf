/*
 * Shows a modal progress window while a job runs on a worker thread; a local event loop keeps the
 * window, its cancel button and its 100 ms progress poll live until the thread ends.
 */
#include "AttesaTwain.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <memory>

void PosizionaSopra(QWidget *dialogo, QWidget *proprietario)
{
    if (!proprietario)
        return;
    // Centres the dialog on the owner's top-level frame, after adjustSize has given the dialog its
    // real size.
    const QRect area = proprietario->window()->frameGeometry();
    dialogo->adjustSize();
    dialogo->move(area.center() - dialogo->rect().center());
}

void EseguiConAttesa(QWidget *proprietario, const QString &testo, const std::function<void()> &lavoro,
                     const std::function<void()> &annulla, const std::function<int()> &avanzamento)
{
    QEventLoop ciclo;
    std::unique_ptr<QThread> filo(QThread::create(lavoro));
    // Emitted on the worker thread, finished reaches the loop as a queued event, so a job that
    // ends before exec() still stops it.
    QObject::connect(filo.get(), &QThread::finished, &ciclo, &QEventLoop::quit);

    QProgressDialog attesa(testo, QString(), 0, 0);
    attesa.setObjectName(QStringLiteral("dlgAttesaScanner"));
    attesa.setWindowTitle(QStringLiteral("Scanner"));
    attesa.setWindowModality(Qt::ApplicationModal);
    attesa.setAutoClose(false);
    attesa.setAutoReset(false);
    attesa.setMinimumDuration(0);
    if (annulla) {
        auto *pulsante = new QPushButton(QStringLiteral("Annulla"), &attesa);
        pulsante->setObjectName(QStringLiteral("cmdAnnulla"));
        attesa.setCancelButton(pulsante);
        QObject::connect(&attesa, &QProgressDialog::canceled, &attesa, [&attesa, pulsante, &annulla] {
            pulsante->setEnabled(false);
            attesa.setLabelText(QStringLiteral("Annullamento in corso..."));
            annulla();
        });
    }
    QTimer aggiorna;
    if (avanzamento) {
        QObject::connect(&aggiorna, &QTimer::timeout, &attesa, [&attesa, &avanzamento] {
            const int v = avanzamento();
            // A negative value keeps the range 0..0, which is a busy indicator; otherwise the
            // range is 0..100 with the value capped at 99, so 150 shows 99.
            attesa.setMaximum(v < 0 ? 0 : 100);
            if (v >= 0)
                attesa.setValue(std::min(v, 99));
        });
        aggiorna.start(100);
    }
    PosizionaSopra(&attesa, proprietario);
    attesa.show();
    filo->start();
    ciclo.exec();
    // Joins the thread before the unique_ptr deletes it.
    filo->wait();
}
