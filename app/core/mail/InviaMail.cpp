/*
 * Sends one document through a short-lived frmMail, with manual sending turned off.
 */
#include "InviaMail.h"

#include "frmMail.h"

void InviaMail(const QStringList &DatiCollegamento)
{
    frmMail servizio;
    servizio.setDatiCollegamento(DatiCollegamento);
    servizio.setInvioManuale(false);
    servizio.LanciaMail();
}
