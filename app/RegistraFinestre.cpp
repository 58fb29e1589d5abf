#include "RegistraFinestre.h"

#include "RegistroFinestre.h"
#include "frmAbout.h"
#include "frmAnagrafica.h"
#include "frmArchivia.h"
#include "frmArchiviaCartella.h"
#include "frmArchiviaOttica.h"
#include "frmImportaDoc.h"
#include "frmImpLDV.h"
#include "frmImposta.h"
#include "frmLogMail.h"
#include "frmMenuZoziror.h"
#include "frmProtocollo.h"
#include "frmRicArchiviazione.h"
#include "frmRead.h"
#include "frmRicEmail.h"
#include "frmRicTrasporti.h"
#include "frmRicerca.h"
#include "frmRistampa.h"
#include "frmSelStampe.h"

// One line per window kind: name, factory, child or top-level.
void RegistraFinestre()
{
    RegistroFinestre::Registra(QStringLiteral("frmAbout"), [] { return new frmAbout; },
                               RegistroFinestre::Tipo::Principale);
    RegistroFinestre::Registra(QStringLiteral("frmAnagrafica"), [] { return new frmAnagrafica; });
    RegistroFinestre::Registra(QStringLiteral("frmArchivia"), [] { return new frmArchivia; });
    RegistroFinestre::Registra(QStringLiteral("frmArchiviaCartella"), [] { return new frmArchiviaCartella; });
    RegistroFinestre::Registra(QStringLiteral("frmArchiviaOttica"), [] { return new frmArchiviaOttica; });
    // Opened by no command.
    RegistroFinestre::Registra(QStringLiteral("frmImportaDoc"), [] { return new frmImportaDoc; });
    RegistroFinestre::Registra(QStringLiteral("frmImpLDV"), [] { return new frmImpLDV; });
    RegistroFinestre::Registra(QStringLiteral("frmImposta"), [] { return new frmImposta; });
    RegistroFinestre::Registra(QStringLiteral("frmLogMail"), [] { return new frmLogMail; });
    RegistroFinestre::Registra(QStringLiteral("frmMenuZoziror"), [] { return new frmMenuZoziror; });
    RegistroFinestre::Registra(QStringLiteral("frmProtocollo"), [] { return new frmProtocollo; },
                               RegistroFinestre::Tipo::Principale);
    RegistroFinestre::Registra(QStringLiteral("frmRicArchiviazione"), [] { return new frmRicArchiviazione; });
    RegistroFinestre::Registra(QStringLiteral("frmRicArgomento"), [] { return new frmRicerca(Ricerca::Argomento); });
    RegistroFinestre::Registra(QStringLiteral("frmRicDataArch"), [] { return new frmRicerca(Ricerca::DataArch); });
    RegistroFinestre::Registra(QStringLiteral("frmRicDescrizione"), [] { return new frmRicerca(Ricerca::Descrizione); });
    RegistroFinestre::Registra(QStringLiteral("frmRicDest"), [] { return new frmRicerca(Ricerca::Dest); });
    RegistroFinestre::Registra(QStringLiteral("frmRicMitt"), [] { return new frmRicerca(Ricerca::Mitt); });
    RegistroFinestre::Registra(QStringLiteral("frmRicNomeDoc"), [] { return new frmRicerca(Ricerca::NomeDoc); });
    RegistroFinestre::Registra(QStringLiteral("frmRicProtocollo"), [] { return new frmRicerca(Ricerca::Protocollo); });
    RegistroFinestre::Registra(QStringLiteral("frmRicTipoDoc"), [] { return new frmRicerca(Ricerca::TipoDoc); });
    RegistroFinestre::Registra(QStringLiteral("frmRead"), [] { return new frmRead; }, RegistroFinestre::Tipo::Principale);
    RegistroFinestre::Registra(QStringLiteral("frmRicEmail"), [] { return new frmRicEmail; });
    RegistroFinestre::Registra(QStringLiteral("frmRicTrasporti"), [] { return new frmRicTrasporti; });
    RegistroFinestre::Registra(QStringLiteral("frmRistampa"), [] { return new frmRistampa; });
    RegistroFinestre::Registra(QStringLiteral("frmSelStampe"), [] { return new frmSelStampe; });
}
