#pragma once

#include "Twain.h"

// The scanner's own dialogs: the choice of the source and the settings of
// one acquisition. Both are top-level and modal; tests replace them.
namespace DialoghiTwain
{
// The chosen source's name; "" when cancelled or when there is none.
QString ScegliSorgente(QWidget *proprietario, const QList<SorgenteTwain> &sorgenti, const QString &attuale);
// False when the user cancelled; else impostazioni hold the choice.
bool ImpostaAcquisizione(QWidget *proprietario, ImpostazioniTwain &impostazioni, const CapacitaTwain &capacita);

void ImpostaSceltaSorgente(SceltaSorgenteTwain scelta);
void ImpostaDialogoAcquisizione(DialogoAcquisizioneTwain dialogo);
} // namespace DialoghiTwain
