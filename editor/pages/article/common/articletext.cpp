/*
 * Converts typed text to markup and back, one character or entity at a time. escapeAttribute()
 * builds on escapeText(), and unescape() undoes both in a single pass. Replacement inside tags is
 * left to MarkupScan.
 */
#include "articletext.h"

#include "markupscan.h"

QString ArticleText::escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString ArticleText::escapeAttribute(const QString &text)
{
    // The ampersands must be escaped first: done after the quotation marks, "&quot;" would become
    // "&amp;quot;".
    QString out = escapeText(text);
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

QString ArticleText::unescape(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // The limit of 10 still lets in the longest decimal code point, "&#1114111;", whose ";"
        // lies 9 after the "&".
        const int semi = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // Entities are short: a far ";" belongs to something else.
        if (semi < 0 || semi - i > 10) {
            out += c;
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        QString replacement;
        if (name == QLatin1String("amp"))
            replacement = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            replacement = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            replacement = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            replacement = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            replacement = QStringLiteral("'");
        else if (name == QLatin1String("nbsp"))
            replacement = QString(QChar(0x00a0));
        else if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
            bool ok = false;
            const uint code = (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'))
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            // Zero, lone surrogates and values above 0x10ffff are no characters, so the entity
            // stays as typed.
            if (ok && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff))
                replacement = QString::fromUcs4(&code, 1);
        }
        // Only the "&" is copied and the scan resumes right after it, so an entity further on is
        // still found: "&x&lt;" gives "&x<".
        if (replacement.isEmpty()) {
            out += c;
            ++i;
            continue;
        }
        out += replacement;
        // Continues behind the entity, so its result is not read again: "&amp;lt;" becomes "&lt;",
        // not "<".
        i = semi + 1;
    }
    return out;
}

QString ArticleText::importedText(const QString &content)
{
    QString text = content;
    // The match is exact and case-sensitive: "<br/>" and "<BR>" stay as text.
    text.replace(QLatin1String("<br>"), QLatin1String("\n"));
    return text;
}

QString ArticleText::replaceInTags(const QString &html, const QString &from, const QString &to)
{
    return MarkupScan::replaceInTags(html, from, to);
}
