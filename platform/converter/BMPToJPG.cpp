#include "BMPToJPG.h"

#include "FileProvvisorio.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

namespace
{
// A bitmap may leave its density at 0 (its info header, or an old core header
// without one); its image then gets the screen's, which the JPEG must not
// claim as the page's.
bool BitmapSenzaDensita(const QString &sorgente)
{
    QFile file(sorgente);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = file.read(46);
    if (h.size() < 18 || !h.startsWith("BM"))
        return false;
    const quint32 intestazione = qFromLittleEndian<quint32>(h.constData() + 14);
    if (intestazione < 40)
        return true;
    return h.size() == 46 && qFromLittleEndian<qint32>(h.constData() + 38) <= 0
           && qFromLittleEndian<qint32>(h.constData() + 42) <= 0;
}

// The JFIF header of a JPEG Qt wrote, made to give an aspect ratio of 1:1
// and no density.
void TogliDensita(QByteArray &jpeg)
{
    if (jpeg.size() < 18 || !jpeg.startsWith("\xff\xd8\xff\xe0") || jpeg.mid(6, 5) != QByteArray("JFIF\0", 5))
        return;
    jpeg.replace(13, 5, QByteArray("\0\0\1\0\1", 5));
}
} // namespace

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
    QByteArray jpeg;
    QBuffer memoria(&jpeg);
    memoria.open(QIODevice::WriteOnly);
    QImageWriter scrittore(&memoria, "jpeg");
    scrittore.setQuality(qBound(0, qualita, 100));
    if (!scrittore.write(immagine))
        return ScritturaNonRiuscita;
    if (BitmapSenzaDensita(sorgente))
        TogliDensita(jpeg);
    if (file.File().write(jpeg) != jpeg.size() || !file.Conferma())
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
