#include "BMPToJPG.h"

#include "FileProvvisorio.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

qint16 BMPToJPG(const QString &sorgente, const QString &destinazione, int qualita)
{
    QImageReader lettore(sorgente);
    QImage immagine;
    if (sorgente.isEmpty() || !lettore.read(&immagine) || immagine.isNull())
        return SorgenteIlleggibile;
    if (destinazione.isEmpty())
        return DestinazioneNonScrivibile;
    FileProvvisorio file(destinazione);
    if (!file.Apri())
        return DestinazioneNonScrivibile;
    QImageWriter scrittore(&file.File(), "jpeg");
    scrittore.setQuality(qBound(0, qualita, 100));
    if (!scrittore.write(immagine) || !file.Conferma())
        return ScritturaNonRiuscita;
    return ConversioneRiuscita;
}

QString DescrizioneConversione(qint16 esito)
{
    switch (esito) {
    case ConversioneRiuscita: return {};
    case SorgenteIlleggibile: return QStringLiteral("Il file bmp sorgente non è leggibile.");
    case DestinazioneNonScrivibile: return QStringLiteral("Impossibile creare il file jpg nella cartella di destinazione.");
    default: return QStringLiteral("Impossibile scrivere il file jpg: il disco potrebbe essere pieno.");
    }
}
