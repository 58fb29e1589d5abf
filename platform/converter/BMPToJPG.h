#pragma once

#include <QString>

// Results of BMPToJPG besides 0 (the JPEG file was written).
enum EsitoConversione : qint16 {
    ConversioneRiuscita = 0,
    SorgenteIlleggibile = 1,   // missing, or not an image
    DestinazioneNonScrivibile = 2,
    ScritturaNonRiuscita = 3,  // full disk, I/O error
};

// Converts one bitmap into a JPEG file of that quality (0 to 100). The JPEG
// is written under a temporary name and put in place when complete, so a
// failure leaves no file and never spoils one already there. The JPEG gives
// the bitmap's pixel density, or none when the bitmap gives none.
qint16 BMPToJPG(const QString &sorgente, const QString &destinazione, int qualita);

// A sentence for a result of BMPToJPG.
QString DescrizioneConversione(qint16 esito);
