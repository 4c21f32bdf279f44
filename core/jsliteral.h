#pragma once

#include <QString>
#include <QStringList>

namespace JsLiteral {

// Quotes text as a JavaScript string literal between the given quote characters.
// Escapes backslash, both quote kinds (and any other quoteChar; "$" between backticks), CR, LF, TAB,
// NUL, U+2028/U+2029, "</script" and a surrogate without its pair (as "\udxxx", which has no
// UTF-8 form);
// a text with none of these comes out unchanged between its quotes.
QString quote(const QString &text, QChar quoteChar = QLatin1Char('"'));

// The same for a value in a data file: only the quote in use is escaped, so markup a value holds
// ("class='key'") keeps its own bytes; everything else is escaped as quote() does.
QString quoteValue(const QString &text, QChar quoteChar = QLatin1Char('"'));

// "name(arg1,arg2)" with every argument quoted: the one way to call a page function.
QString call(const QString &function, const QStringList &arguments);

} // namespace JsLiteral
