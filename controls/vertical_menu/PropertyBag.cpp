/*
 * Stores a control's properties as ordered pairs of a lower-case key and an encoded text. A value
 * is encoded by its own type on writing. It is decoded by the type of the default the reader
 * passes, and any text that cannot be read as that type yields the default. Writing a value equal
 * to its default removes the key, so the bag holds only values that differ from their defaults.
 * comeTesto and daTesto turn the pairs into one "key=value" line each and back.
 */
#include "PropertyBag.h"

#include <QBuffer>

namespace
{
// Escapes backslash, newline, carriage return and tab, so a text value always fits on one line of
// comeTesto's output. A value made of a, backslash, b and a newline is stored as a, two
// backslashes, b, backslash, n.
QString protetto(const QString &testo)
{
    QString r;
    r.reserve(testo.size());
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case '\\': r += QLatin1String("\\\\"); break;
        case '\n': r += QLatin1String("\\n"); break;
        case '\r': r += QLatin1String("\\r"); break;
        case '\t': r += QLatin1String("\\t"); break;
        default: r += c;
        }
    }
    return r;
}

QString sprotetto(const QString &testo)
{
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        // A backslash that is the last character has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == testo.size()) {
            r += c;
            continue;
        }
        const QChar dopo = testo.at(++i);
        switch (dopo.unicode()) {
        case 'n': r += QLatin1Char('\n'); break;
        case 'r': r += QLatin1Char('\r'); break;
        case 't': r += QLatin1Char('\t'); break;
        case '\\': r += QLatin1Char('\\'); break;
        // An unknown escape, such as a backslash followed by x in a hand-edited file, is kept as
        // both characters.
        default: r += c; r += dopo;
        }
    }
    return r;
}

bool uguali(const QVariant &a, const QVariant &b)
{
    // Comparing with an invalid default is always false, so a value written without a default is
    // always stored.
    if (!a.isValid() || !b.isValid())
        return false;
    if (a.metaType().id() == QMetaType::QImage || b.metaType().id() == QMetaType::QImage) {
        if (a.metaType() != b.metaType())
            return false;
        const QImage x = a.value<QImage>();
        const QImage y = b.value<QImage>();
        if (x.isNull() || y.isNull())
            return x.isNull() && y.isNull();
        // Pictures are compared pixel by pixel in one format, so the same picture held in two
        // pixel formats counts as equal. Two null pictures are also equal.
        return x.convertToFormat(QImage::Format_ARGB32) == y.convertToFormat(QImage::Format_ARGB32);
    }
    return a == b;
}

QString codifica(const QVariant &valore)
{
    switch (valore.metaType().id()) {
    case QMetaType::Bool:
        return valore.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QImage: {
        QByteArray dati;
        QBuffer buffer(&dati);
        buffer.open(QIODevice::WriteOnly);
        valore.value<QImage>().save(&buffer, "PNG");
        // Base64 contains no backslash or line break, so it needs no escaping.
        return QString::fromLatin1(dati.toBase64());
    }
    default:
        return protetto(valore.toString());
    }
}

QVariant decodifica(const QString &testo, const QVariant &predefinito)
{
    bool ok = false;
    switch (predefinito.metaType().id()) {
    case QMetaType::Bool: {
        const QString t = testo.trimmed().toLower();
        // Besides true and false, the numbers -1 and 1 (true) and 0 (false) are accepted, in any
        // letter case. Any other text gives the default.
        if (t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        return predefinito;
    }
    case QMetaType::Int: {
        const int n = testo.trimmed().toInt(&ok);
        return ok ? QVariant(n) : predefinito;
    }
    case QMetaType::Short: {
        // A number outside the 16-bit range, such as "40000", fails to convert and gives the
        // default.
        const short n = testo.trimmed().toShort(&ok);
        return ok ? QVariant::fromValue<qint16>(n) : predefinito;
    }
    case QMetaType::QImage: {
        const QByteArray dati = QByteArray::fromBase64(testo.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QImage img;
        // Invalid base64, empty data or data that is not a PNG all give the default picture.
        if (dati.isEmpty() || !img.loadFromData(dati, "PNG"))
            return predefinito;
        return img;
    }
    default:
        // A text default, or a default with no type, takes the unescaped text.
        return sprotetto(testo);
    }
}
} // namespace

// A linear search over the entries, in the order they were written; -1 means the key is absent.
qsizetype PropertyBag::posizione(const QString &chiave) const
{
    for (qsizetype i = 0; i < m_voci.size(); ++i)
        if (m_voci.at(i).first == chiave)
            return i;
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString &nome, const QVariant &predefinito) const
{
    // The name is lowered first, so "MenusMax" and "menusmax" read the same entry.
    const qsizetype i = posizione(nome.toLower());
    if (i < 0)
        return predefinito;
    return decodifica(m_voci.at(i).second, predefinito);
}

void PropertyBag::WriteProperty(const QString &nome, const QVariant &valore, const QVariant &predefinito)
{
    const QString chiave = nome.toLower();
    const qsizetype i = posizione(chiave);
    // A value equal to its default deletes any stored entry rather than storing it.
    if (uguali(valore, predefinito)) {
        if (i >= 0)
            m_voci.removeAt(i);
        return;
    }
    // A rewritten key keeps its place in the order.
    if (i >= 0)
        m_voci[i].second = codifica(valore);
    else
        m_voci.append({chiave, codifica(valore)});
}

bool PropertyBag::contiene(const QString &nome) const
{
    return posizione(nome.toLower()) >= 0;
}

QStringList PropertyBag::chiavi() const
{
    QStringList k;
    for (const auto &v : m_voci)
        k.append(v.first);
    return k;
}

QByteArray PropertyBag::comeTesto() const
{
    QByteArray testo;
    for (const auto &v : m_voci)
        testo += v.first.toUtf8() + '=' + v.second.toUtf8() + '\n';
    return testo;
}

PropertyBag PropertyBag::daTesto(const QByteArray &testo)
{
    PropertyBag bag;
    for (QByteArray riga : testo.split('\n')) {
        // A trailing carriage return is dropped, so files with CRLF line ends read the same as
        // files with LF line ends.
        if (riga.endsWith('\r'))
            riga.chop(1);
        const qsizetype uguale = riga.indexOf('=');
        // Lines without "=", lines starting with "=" and lines starting with "#" are skipped.
        if (uguale <= 0 || riga.startsWith('#'))
            continue;
        // Only the key is trimmed, so "MenusMax = 3" gives the key "menusmax" and the value " 3".
        // decodifica trims numbers, so that value still reads as 3.
        const QString chiave = QString::fromUtf8(riga.left(uguale)).trimmed().toLower();
        if (chiave.isEmpty())
            continue;
        const QString valore = QString::fromUtf8(riga.mid(uguale + 1));
        const qsizetype i = bag.posizione(chiave);
        // A key that appears again replaces the earlier value and keeps the first line's place.
        if (i >= 0)
            bag.m_voci[i].second = valore;
        else
            bag.m_voci.append({chiave, valore});
    }
    return bag;
}
