/*
 * Helpers that write, read and snapshot files in tests. CreaAlbero builds a sample tree through
 * ScriviFile, and Albero flattens any tree into relative paths mapped to their contents, so two
 * trees can be compared as two QMaps.
 */
#include "FileDiProva.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void ScriviFile(const QString &percorso, const QByteArray &dati)
{
    // Parent folders are created first. QVERIFY and QCOMPARE only return from this function on
    // failure, so the caller keeps running after a failed write.
    QDir().mkpath(QFileInfo(percorso).path());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

QByteArray LeggiFile(const QString &percorso)
{
    QFile f(percorso);
    // The "(manca)" marker makes a missing file show as its own value in a comparison instead of
    // as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
}

QMap<QString, QByteArray> Albero(const QString &cartella)
{
    QMap<QString, QByteArray> voci;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        const QString relativo = QDir(cartella).relativeFilePath(fi.filePath());
        // A folder gets a trailing "/" and an empty value, so an empty folder such as "vuota/"
        // still appears and cannot clash with a file of the same name.
        if (fi.isDir())
            voci.insert(relativo + QLatin1Char('/'), {});
        else
            voci.insert(relativo, LeggiFile(fi.filePath()));
    }
    return voci;
}

QString CreaAlbero(const QString &radice)
{
    QByteArray binario;
    // Every byte value 0 to 255, repeated 300 times below to make 76800 bytes.
    for (int i = 0; i < 256; ++i)
        binario.append(char(i));
    ScriviFile(radice + QStringLiteral("/contratto.pdf"), "pdf di prova");
    ScriviFile(radice + QStringLiteral("/.nascosto"), "nascosto");
    ScriviFile(radice + QStringLiteral("/2006/marzo/dati.bin"), binario.repeated(300));
    ScriviFile(radice + QStringLiteral("/l'allegato.txt"), "testo\r\n");
    QDir().mkpath(radice + QStringLiteral("/vuota"));
    return radice;
}
