/*
 * Forwards each call to the TWAIN routines and returns their results unchanged. Only two methods
 * add logic of their own. AcquireNative writes the image into a new temporary file and returns
 * that file's path. Version formats the library's version number.
 */
#include "EZTwain.h"

#include "Twain.h"

#include <QDir>
#include <QTemporaryFile>

EZTwain::EZTwain(QObject *parent)
    : QObject(parent)
{
}

int EZTwain::SelectTwainsource(QWidget *handle)
{
    return TWAIN_SelectImageSource(handle);
}

int EZTwain::AcquireToFileName(QWidget *handle, const QString &outputFileName)
{
    return TWAIN_AcquireToFilename(handle, outputFileName);
}

int EZTwain::AcquireNativeToFile(const QString &outputFileName, PixelTypes PixelType)
{
    // The native image is a handle; 0 means no image was acquired.
    const qint32 immagine = TWAIN_AcquireNative(nullptr, PixelType);
    if (immagine == 0)
        return TWAIN_IMMAGINE_INCOMPLETA;
    const int esito = TWAIN_WriteNativeToFilename(immagine, outputFileName);
    // Freed whatever the write returned, so a failed write does not keep the image.
    TWAIN_FreeNative(immagine);
    return esito;
}

QString EZTwain::AcquireNative(PixelTypes PixelType)
{
    // The file is created before scanning, so a scan is never wasted for lack of a file to write
    // to.
    const QString temporaneo = CreateTempFileName();
    if (temporaneo.isEmpty())
        return {};
    const qint32 immagine = TWAIN_AcquireNative(nullptr, PixelType);
    // The temporary file stays on disk, empty.
    if (immagine == 0)
        return {};
    const int esito = TWAIN_WriteNativeToFilename(immagine, temporaneo);
    TWAIN_FreeNative(immagine);
    return esito == TWAIN_OK ? temporaneo : QString();
}

int EZTwain::AcquireToClipboard(QWidget *handle, PixelTypes PixelType)
{
    return TWAIN_AcquireToClipboard(handle, PixelType);
}

bool EZTwain::IsAvailable()
{
    return TwainAvailable();
}

bool EZTwain::TwainAvailable()
{
    return TWAIN_IsAvailable() != 0;
}

int EZTwain::SetBrightness(double value)
{
    return TWAIN_SetBrightness(value);
}

int EZTwain::SetContrast(double value)
{
    return TWAIN_SetContrast(value);
}

int EZTwain::SetCurrentResolution(double value)
{
    return TWAIN_SetCurrentResolution(value);
}

double EZTwain::GetCurrentResolution()
{
    return TWAIN_GetCurrentResolution();
}

int EZTwain::GetPixelType()
{
    return TWAIN_GetPixelType();
}

int EZTwain::SetCurrentPixelType(int value)
{
    return TWAIN_SetCurrentPixelType(value);
}

int EZTwain::GetBitDepth()
{
    return TWAIN_GetBitDepth();
}

int EZTwain::SetBitDepth(int value)
{
    return TWAIN_SetBitDepth(value);
}

bool EZTwain::IsTwainInstalled()
{
    return TWAIN_IsInstalled();
}

QString EZTwain::Version()
{
    // For example, 123 becomes 1.23 and is returned as " 1.23". A version of 50 becomes 0.5, which
    // is "0.5", then ".5", then " .5".
    const double versione = TWAIN_EasyVersion() / 100.0;
    QString testo = QString::number(versione, 'g', 15);
    // Written as the original did: a blank for the sign, no zero before the point.
    if (testo.startsWith(QLatin1String("0.")))
        testo.remove(0, 1);
    else if (testo.startsWith(QLatin1String("-0.")))
        testo.remove(1, 1);
    // A negative value keeps its minus sign in place of the blank.
    return versione >= 0 ? QLatin1Char(' ') + testo : testo;
}

QString EZTwain::CreateTempFileName()
{
    // QTemporaryFile replaces the XXXXXX with unique characters. With autoremove off, the file
    // outlives this object, and the caller owns it.
    QTemporaryFile file(GetTempFolder() + QStringLiteral("tessaro-XXXXXX"));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

QString EZTwain::GetTempFolder()
{
    return AddBackslash(QDir::tempPath());
}

QString EZTwain::AddBackslash(const QString &cartella)
{
    return cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
}
