/*
 * Helpers shared by the settings tests: a small INI reader that keys each value by "Section/Key"
 * as it is written, and a sorted listing of a folder that includes hidden entries.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// Every "Section/Key" of an INI file with its value, as written.
inline QMap<QString, QString> chiaviIni(const QString &percorso)
{
    QMap<QString, QString> chiavi;
    QFile f(percorso);
    // A file that cannot be opened gives an empty map.
    if (!f.open(QIODevice::ReadOnly))
        return chiavi;
    QString sezione;
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString riga : righe) {
        riga = riga.trimmed();
        if (riga.startsWith(QLatin1Char('['))) {
            // The section name is the text between '[' and the first ']'; with no ']' indexOf
            // gives -1, and mid takes the rest of the line.
            sezione = riga.mid(1, riga.indexOf(QLatin1Char(']')) - 1);
        } else if (riga.contains(QLatin1Char('='))) {
            const int uguale = riga.indexOf(QLatin1Char('='));
            // Splits at the first '='. A repeated key keeps the last value, and keys before any
            // section start with '/'.
            chiavi.insert(sezione + QLatin1Char('/') + riga.left(uguale).trimmed(), riga.mid(uguale + 1).trimmed());
        }
    }
    return chiavi;
}

// The names in a folder, hidden ones included.
inline QStringList contenuto(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
