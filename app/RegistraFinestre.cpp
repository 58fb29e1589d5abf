/*
 * Registers every window kind with RegistroFinestre under the name the program opens it by, each
 * with a factory lambda that builds a new instance on every call. The local helper lavoro gives
 * the working windows one shared registration: child windows that reload the settings when loaded.
 * frmAbout, frmProtocollo and frmRead are registered as Principale. frmImposta, frmLogMail,
 * frmMenuZoziror and frmRistampa pass neither a kind nor a load mode, so they get whatever
 * Registra's defaults are. Eight search names share the frmRicerca class and differ only in the
 * Ricerca value the factory passes.
 */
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

// One line per window kind: name, factory, child or top-level. The working
// windows' load reloads the settings.
void RegistraFinestre()
{
    using R = RegistroFinestre;
    // The name arrives as a plain char literal and is wrapped in QLatin1String, so registered
    // names must be Latin-1 text; the factory is taken by value and moved on to Registra.
    const auto lavoro = [](const char *nome, R::Fabbrica fabbrica) {
        R::Registra(QLatin1String(nome), std::move(fabbrica), R::Tipo::Figlia, R::Caricamento::RicaricaImpostazioni);
    };
    R::Registra(QStringLiteral("frmAbout"), [] { return new frmAbout; }, R::Tipo::Principale);
    lavoro("frmAnagrafica", [] { return new frmAnagrafica; });
    lavoro("frmArchivia", [] { return new frmArchivia; });
    lavoro("frmArchiviaCartella", [] { return new frmArchiviaCartella; });
    lavoro("frmArchiviaOttica", [] { return new frmArchiviaOttica; });
    // Opened by no command.
    lavoro("frmImportaDoc", [] { return new frmImportaDoc; });
    lavoro("frmImpLDV", [] { return new frmImpLDV; });
    // No kind and no load mode are given here, so this window does not get the settings reload
    // that lavoro adds.
    R::Registra(QStringLiteral("frmImposta"), [] { return new frmImposta; });
    R::Registra(QStringLiteral("frmLogMail"), [] { return new frmLogMail; });
    R::Registra(QStringLiteral("frmMenuZoziror"), [] { return new frmMenuZoziror; });
    R::Registra(QStringLiteral("frmProtocollo"), [] { return new frmProtocollo; }, R::Tipo::Principale);
    lavoro("frmRicArchiviazione", [] { return new frmRicArchiviazione; });
    // One class serves several registered names: each factory passes its own Ricerca value to
    // frmRicerca, so the name alone picks the search field the window opens on.
    lavoro("frmRicArgomento", [] { return new frmRicerca(Ricerca::Argomento); });
    lavoro("frmRicDataArch", [] { return new frmRicerca(Ricerca::DataArch); });
    lavoro("frmRicDescrizione", [] { return new frmRicerca(Ricerca::Descrizione); });
    lavoro("frmRicDest", [] { return new frmRicerca(Ricerca::Dest); });
    lavoro("frmRicMitt", [] { return new frmRicerca(Ricerca::Mitt); });
    lavoro("frmRicNomeDoc", [] { return new frmRicerca(Ricerca::NomeDoc); });
    lavoro("frmRicProtocollo", [] { return new frmRicerca(Ricerca::Protocollo); });
    lavoro("frmRicTipoDoc", [] { return new frmRicerca(Ricerca::TipoDoc); });
    R::Registra(QStringLiteral("frmRead"), [] { return new frmRead; }, R::Tipo::Principale);
    lavoro("frmRicEmail", [] { return new frmRicEmail; });
    lavoro("frmRicTrasporti", [] { return new frmRicTrasporti; });
    R::Registra(QStringLiteral("frmRistampa"), [] { return new frmRistampa; });
    lavoro("frmSelStampe", [] { return new frmSelStampe; });
}
