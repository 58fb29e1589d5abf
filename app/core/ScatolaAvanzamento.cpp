/*
 * Builds the progress box from the header's description and hands it to the caller: destroying the
 * returned pointer deletes the box.
 */
#include "ScatolaAvanzamento.h"

#include "RitardoAvanzamento.h"

#include <QProgressDialog>

std::unique_ptr<QProgressDialog> ScatolaAvanzamento(const QString &testo, const QString &titolo, int massimo,
                                                    const QString &annulla)
{
    auto scatola = std::make_unique<QProgressDialog>(testo, annulla, 0, massimo);
    scatola->setWindowTitle(titolo);
    scatola->setWindowModality(Qt::ApplicationModal);
    // The box stays hidden until this delay has passed, so short work shows no box.
    scatola->setMinimumDuration(RitardoAvanzamento());
    return scatola;
}
