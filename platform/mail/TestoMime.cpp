/*
 * Turns raw MIME body bytes into text, and HTML bodies into plain text. DecodificaTesto tries the
 * declared charset through GMime's iconv, then strict UTF-8, then windows-1252, and finally
 * Latin-1, so it always returns some text. TestoDaHtml drops comments and hidden blocks, collapses
 * whitespace, turns block tags into newlines and removes the other tags. Only then does it decode
 * entities through Entita, in a single pass.
 */
#include "TestoMime.h"

#include "OggettoGMime.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace
{
// Maps the charset name for iconv and converts to UTF-8. Returns false when no converter opens or
// the conversion fails, and testo is written only on success.
bool Iconv(const QByteArray &byte, const char *charset, QString &testo)
{
    AvviaGMime();
    iconv_t cd = g_mime_iconv_open("UTF-8", g_mime_charset_iconv_name(charset));
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A NUL inside the text would cut the result short: iconv needs none.
    QByteArray ingresso = byte;
    ingresso.replace('\0', ' ');
    char *uscita = g_mime_iconv_strndup(cd, ingresso.constData(), size_t(ingresso.size()));
    g_mime_iconv_close(cd);
    if (!uscita)
        return false;
    testo = QString::fromUtf8(uscita);
    g_free(uscita);
    return true;
}

// Takes an entity name captured without its & and ;. A numeric form gives its code point, so
// "#x41" and "#65" both give "A". A known name matches in any case. An unknown name is put back as
// written, so "foo" gives "&foo;".
QString Entita(const QString &nome)
{
    static const QHash<QString, QString> note = {
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("egrave"), QStringLiteral("è")}, {QStringLiteral("eacute"), QStringLiteral("é")},
        {QStringLiteral("agrave"), QStringLiteral("à")}, {QStringLiteral("igrave"), QStringLiteral("ì")},
        {QStringLiteral("ograve"), QStringLiteral("ò")}, {QStringLiteral("ugrave"), QStringLiteral("ù")},
        {QStringLiteral("euro"), QStringLiteral("€")},
    };
    if (nome.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint codice = nome.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? nome.mid(2).toUInt(&ok, 16)
                                                                                     : nome.mid(1).toUInt(&ok, 10);
        // Zero, a value past 0x10FFFF, a surrogate or an unparsable number gives empty text, so
        // the entity is dropped.
        if (ok && codice > 0 && codice <= 0x10ffff && (codice < 0xd800 || codice > 0xdfff)) {
            const char32_t c = codice;
            return QString::fromUcs4(&c, 1);
        }
        return QString();
    }
    return note.value(nome.toLower(), QLatin1Char('&') + nome + QLatin1Char(';'));
}
} // namespace

QString DecodificaTesto(const QByteArray &byte, const QByteArray &charset)
{
    QString testo;
    // Trimmed, so a charset of blanks alone counts as undeclared.
    if (!charset.trimmed().isEmpty() && Iconv(byte, charset.trimmed().constData(), testo))
        return testo;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    testo = utf8.decode(byte);
    // The stateless decoder flags any invalid sequence, and such bytes go on to windows-1252.
    if (!utf8.hasError())
        return testo;
    if (Iconv(byte, "windows-1252", testo))
        return testo;
    // Latin-1 maps every byte, so this last step cannot fail.
    return QString::fromLatin1(byte);
}

QString TestoDaHtml(const QString &html)
{
    static const QRegularExpression nascosto(QStringLiteral("<(head|style|script)\\b.*?</\\1\\s*>"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression commento(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression aCapo(QStringLiteral("<(br|/p|/div|/tr|/li|/h[1-6]|/table|p|div|tr|li)\\b[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression marcatore(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spazi(QStringLiteral("[ \\t\\r\\n]+"));
    static const QRegularExpression entita(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z]{2,8});"));
    static const QRegularExpression righeVuote(QStringLiteral("\\n[ \\t]+|[ \\t]+\\n"));
    static const QRegularExpression troppeRighe(QStringLiteral("\\n{3,}"));

    QString testo = html;
    // Comments go first, so a tag written inside one is not taken for a real head, style or script
    // opening.
    testo.remove(commento);
    // The backreference closes on the same tag name, and the lazy match stops at its first closing
    // tag.
    testo.remove(nascosto);
    // Line breaks of the source mean nothing in HTML.
    testo.replace(spazi, QStringLiteral(" "));
    // Runs after the whitespace collapse, so the only line breaks left are the ones block tags
    // make.
    testo.replace(aCapo, QStringLiteral("\n"));
    // The remaining tags are dropped after block tags have already become newlines.
    testo.remove(marcatore);
    QString decodificato;
    qsizetype da = 0;
    // Decoding after the tags are gone means a decoded "&lt;" never becomes a tag, and "&amp;lt;"
    // yields "&lt;" rather than "<".
    auto corrispondenze = entita.globalMatch(testo);
    while (corrispondenze.hasNext()) {
        const QRegularExpressionMatch m = corrispondenze.next();
        decodificato += QStringView(testo).mid(da, m.capturedStart() - da);
        decodificato += Entita(m.captured(1));
        da = m.capturedEnd();
    }
    decodificato += QStringView(testo).mid(da);
    // Blanks next to a newline go first, then any run of three or more newlines becomes a single
    // empty line: "a \n\n\n b" becomes "a\n\nb".
    decodificato.replace(righeVuote, QStringLiteral("\n"));
    decodificato.replace(troppeRighe, QStringLiteral("\n\n"));
    return decodificato.trimmed();
}
