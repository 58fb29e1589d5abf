#pragma once

#include <QByteArray>
#include <QString>

// The text of a body part: from its declared charset; undeclared (or one
// iconv does not know, or bytes the declared one cannot read) as UTF-8 when
// the bytes are valid UTF-8, else as windows-1252.
QString DecodificaTesto(const QByteArray &byte, const QByteArray &charset);

// An HTML body as plain text: tags dropped, line breaks where blocks end,
// entities decoded, style and script left out.
QString TestoDaHtml(const QString &html);
