#pragma once

#include "TessaroExport.h"

#include <QObject>
#include <QString>

// A thin wrapper over the TWAIN routines: source selection, acquisition into
// a bitmap file, into a new temporary file or to the clipboard, the scanner
// settings, availability, installation and version. Results come back as
// the routines give them.
class TESSARO_EXPORT EZTwain : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ClassId", "{98F6EBB0-25B2-4C28-B752-B01A52D036E5}")
    Q_CLASSINFO("InterfaceId", "{177F10BB-C71F-42C2-B7A7-77A791EC023B}")
    Q_CLASSINFO("Interface", "_EZTwain")
    Q_CLASSINFO("TypeLibrary", "Tessaro")

public:
    enum PixelTypes { BW = 1, GRAYSCALE = 2, RGB = 4, TPALETTE = 8, ANYTYPE = 0 };
    Q_ENUM(PixelTypes)

    explicit EZTwain(QObject *parent = nullptr);

    int SelectTwainsource(QWidget *handle);
    // 0 when the image file was written.
    int AcquireToFileName(QWidget *handle, const QString &outputFileName);
    // The result of the write; an acquisition that gave no image is that
    // failure, and nothing is written.
    int AcquireNativeToFile(const QString &outputFileName, PixelTypes PixelType);
    // The path of a new temporary file holding the image, or "" (the empty
    // temporary file then stays, as the caller may want to know its name).
    QString AcquireNative(PixelTypes PixelType);
    int AcquireToClipboard(QWidget *handle, PixelTypes PixelType);
    bool IsAvailable();
    int SetBrightness(double value);
    int SetContrast(double value);
    int SetCurrentResolution(double value);
    double GetCurrentResolution();
    int GetPixelType();
    int SetCurrentPixelType(int value);
    int GetBitDepth();
    int SetBitDepth(int value);
    bool IsTwainInstalled();
    // The TWAIN library's version / 100, with a leading blank for the sign.
    QString Version();

private:
    static bool TwainAvailable();
    static QString CreateTempFileName();
    static QString GetTempFolder();
    static QString AddBackslash(const QString &cartella);
};
