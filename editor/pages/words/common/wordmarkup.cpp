/*
 * Pairs each conversion of typed words to page markup with its way back. PageTextConverter does
 * the wrapping and unwrapping; escaping runs before wrapping and unescaping after unwrapping, so
 * typed signs are not mixed up with the page's own tags. The functions share no state.
 */
#include "wordmarkup.h"

#include "pagetextconverter.h"

QString WordMarkup::escape(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    // One pass over the typed characters keeps the "&" of a new entity from being escaped again:
    // "<" gives "&lt;", not "&amp;lt;".
    for (const QChar c : typed) {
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

QString WordMarkup::unescape(const QString &text)
{
    static const struct
    {
        const char *entity;
        char16_t character;
    } entities[] = {{"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'},
                    {"&#39;", u'\''}, {"&apos;", u'\''}, {"&nbsp;", u' '}};
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const int amp = text.indexOf(QLatin1Char('&'), i);
        if (amp < 0) {
            out += text.midRef(i);
            break;
        }
        out += text.midRef(i, amp - i);
        bool matched = false;
        // After a match the scan goes on behind the entity, so "&amp;lt;" yields "&" and then the
        // plain text "lt;".
        for (const auto &e : entities) {
            const QLatin1String entity(e.entity);
            if (text.midRef(amp, entity.size()) == entity) {
                out += QChar(e.character);
                i = amp + entity.size();
                matched = true;
                break;
            }
        }
        // An "&" that starts no listed entity is kept, and stepping past it lets the loop end.
        if (!matched) {
            out += QLatin1Char('&');
            i = amp + 1;
        }
    }
    return out;
}

QString WordMarkup::groupWordToPage(const QString &typed, const QString &vol)
{
    return PageTextConverter::ciYuThreeTextToHtml(escape(typed), vol);
}

QString WordMarkup::groupWordFromPage(const QString &font)
{
    return unescape(PageTextConverter::ciYuThreeHtmlToText(font));
}

QPair<QString, QString> WordMarkup::characterToPage(const QString &typed)
{
    const int open = typed.indexOf(QLatin1Char('('));
    // Covers both no bracket (-1) and a leading one (0), where no character would be left to link.
    if (open <= 0)
        return {escape(typed), QString()};
    // For "字(zì)" open is 1: the link holds "字" and py becomes "zì".
    QString py = typed.mid(open);
    py.remove(QLatin1Char('('));
    py.remove(QLatin1Char(')'));
    return {QStringLiteral("<a href='javascript:;' class='zc-py sz_idx '>") + escape(typed.left(open))
                + QStringLiteral("</a>"),
            py};
}

QString WordMarkup::characterFromPage(const QString &font, const QString &py)
{
    // The link tag goes first; unescaping earlier would turn typed "&lt;" into something that
    // looks like a tag.
    QString text = unescape(PageTextConverter::removeHrefTag(font));
    if (!py.isEmpty())
        text += QLatin1Char('(') + py + QLatin1Char(')');
    return text;
}

QString WordMarkup::lineToPage(const QString &typed)
{
    return PageTextConverter::pinYinToZcPyHtml(escape(typed));
}

QString WordMarkup::lineFromPage(const QString &font)
{
    return unescape(PageTextConverter::zcPyHtmlToPinYin(font));
}

// The input is already HTML from the edit, so escaping it here would destroy its tags.
QString WordMarkup::pairWordToPage(const QString &editHtml)
{
    QString page = PageTextConverter::ciYuOneTextToHtml(editHtml);
    page.remove(QStringLiteral("<br />"));
    return page;
}

QString WordMarkup::pairWordFromPage(const QString &font)
{
    return unescape(PageTextConverter::zcPyHtmlToPinYin(font));
}
