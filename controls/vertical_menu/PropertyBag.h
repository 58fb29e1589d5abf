#pragma once

#include "LanveroExport.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The stored properties of a control: keys without case (kept in lower
// case) in the order they were written, one value per key. The type of a
// value comes from the default the reader gives: whole numbers, Booleans,
// texts (any characters) and pictures (PNG).
class LANVERO_EXPORT PropertyBag
{
public:
    // The stored value, or the default when the key is absent or its value
    // cannot be read as the default's type.
    QVariant ReadProperty(const QString &nome, const QVariant &predefinito) const;
    // Stores the value unless it equals the default; a key written again
    // keeps its place and takes the new value.
    void WriteProperty(const QString &nome, const QVariant &valore, const QVariant &predefinito = QVariant());

    bool contiene(const QString &nome) const;
    QStringList chiavi() const;

    // The text form of the bag (UTF-8, one "key=value" a line) and back.
    // Lines that are not "key=value" are skipped.
    QByteArray comeTesto() const;
    static PropertyBag daTesto(const QByteArray &testo);

private:
    qsizetype posizione(const QString &chiave) const;

    QList<QPair<QString, QString>> m_voci;
};
