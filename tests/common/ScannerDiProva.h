#pragma once

#include "Twain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <functional>

// SANE's test backend as the only scanner. SANE reads its configuration
// folder once per process, so the folder is set before the first SANE call
// and kept for the whole run. While the object lives the scanner's dialogs
// answer by themselves: the first source, and the settings in impostazioni
// (or what risposta decides).
class ScannerDiProva
{
public:
    ScannerDiProva()
    {
        static QTemporaryDir configurazione;
        static const bool pronta = [] {
            QFile dll(QDir(configurazione.path()).filePath(QStringLiteral("dll.conf")));
            if (!dll.open(QIODevice::WriteOnly) || dll.write("test\n") != 5)
                qFatal("configurazione SANE non scritta");
            qputenv("SANE_CONFIG_DIR", QFile::encodeName(configurazione.path()));
            return true;
        }();
        Q_UNUSED(pronta);
        // 127 dpi: five pixels per millimetre, so the test picture's 80 x 100 mm is 400 x 500.
        impostazioni.risoluzione = 127;
        impostazioni.tipoPixel = TWPT_GRAY;
        TWAIN_ImpostaSceltaSorgente([this](const QList<SorgenteTwain> &sorgenti, const QString &) {
            ++sceltePresentate;
            return sorgenti.isEmpty() ? QString() : sorgenti.constFirst().nome;
        });
        TWAIN_ImpostaDialogoAcquisizione([this](ImpostazioniTwain &scelte, const CapacitaTwain &) {
            ++dialoghiMostrati;
            if (risposta && !risposta(dialoghiMostrati))
                return false;
            scelte = impostazioni;
            // The test backend keeps its options from one opening to the next.
            scelte.altreOpzioni = QList<QPair<QString, QString>>{
                {QStringLiteral("read-return-value"), QStringLiteral("Default")},
                {QStringLiteral("three-pass"), QStringLiteral("no")},
                {QStringLiteral("hand-scanner"), QStringLiteral("no")},
                {QStringLiteral("read-limit"), QStringLiteral("no")},
                {QStringLiteral("read-delay"), QStringLiteral("no")},
                {QStringLiteral("ppl-loss"), QStringLiteral("0")},
                {QStringLiteral("test-picture"), QStringLiteral("Solid black")}}
                + impostazioni.altreOpzioni;
            return true;
        });
    }
    ~ScannerDiProva()
    {
        TWAIN_ImpostaSceltaSorgente({});
        TWAIN_ImpostaDialogoAcquisizione({});
    }
    ScannerDiProva(const ScannerDiProva &) = delete;
    ScannerDiProva &operator=(const ScannerDiProva &) = delete;

    ImpostazioniTwain impostazioni;
    // Asked with the dialog's count (1 for the first); false cancels it.
    std::function<bool(int)> risposta;
    int dialoghiMostrati = 0;
    int sceltePresentate = 0;
};
