/*
 * Turns the words of word pages from the teacher's typed form into page HTML and back. Each
 * converter hands the whole string through a chain of rewrites and keeps nothing between calls, so
 * the order of the steps carries the meaning: a step must run while the marks it looks for are
 * still there and not yet mistaken for others. On the way back, bracketsBack turns the "<i>" tags
 * into round brackets, after or between the steps that strip the tags around them.
 */
#include "pagetextconverter.h"

#include "markupscan.h"
#include "pagetextmarks.h"

#include <QVector>

using namespace PageTextMarks;

// ---- Word pages -----------------------------------------------------------------------

QString PageTextConverter::haoCiTextToHtml(QString text, bool red)
{
    if (!text.contains(QLatin1Char('(')))
        return text;
    const QString open = red ? QStringLiteral("<span class='font_py redColor'>")
                             : QStringLiteral("<span class='font_py'>");
    // The filter hands a bracket's content to isPinYin, so that brackets around ordinary words are
    // not styled as pinyin.
    const QString out = MarkupScan::wrapBrackets(text, QStringLiteral("("), open, kCloseSpan,
                                                 false, [](const QString &c) { return isPinYin(c); });
    qCDebug(lcMarkup) << "haoCiTextToHtml:" << out;
    return out;
}

// Returns the index and the typed text. The index sits inside a tag, so it is read before the tags
// are stripped; it stays empty where there is none.
QPair<QString, QString> PageTextConverter::haoCiHtmlToText(QString text)
{
    QString index;
    if (text.contains(QLatin1String("nIndex"))) {
        static const QString key = QStringLiteral("nIndex=");
        const int k = text.indexOf(key);
        if (k >= 0) {
            // The extra 1 skips the opening quote, and gt - 1 leaves out the closing one: in
            // "nIndex='12'>" start is 8 and gt is 11, which gives "12". The attribute must
            // therefore be the last in its tag.
            const int start = k + key.size() + 1;
            const int gt = text.indexOf(QLatin1Char('>'), k);
            if (gt > start)
                index = text.mid(start, gt - 1 - start);
        }
    }
    text = MarkupScan::rewriteTagPairs(
        text, QStringLiteral("<span"), [](const QString &) { return QString(); }, QString(),
        QString(), true);
    text.remove(kCloseSpan);
    text = bracketsBack(text);
    qCDebug(lcMarkup) << "haoCiHtmlToText:" << index << text;
    return qMakePair(index, text);
}

QString PageTextConverter::ciYuThreeTextToHtml(QString word, QString link)
{
    QString text = word;
    // Only whether link is empty matters here; its value does not go into the anchor.
    if (!link.isEmpty())
        text = QStringLiteral("<a href='javascript:;' class='sz_idx'>") + text
               + QStringLiteral("</a>");
    // From the most specific dot form to the least: a dot before a bracket, a dot after pinyin,
    // and last the dot alone, which would otherwise claim the dots of the first two.
    text = MarkupScan::wrapBrackets(text, QStringLiteral("[.]("),
                                    QStringLiteral("<span class='zc-py spot'>"), kCloseSpan, true);
    text = MarkupScan::wrapDotAfterPinYin(text, QStringLiteral("<span class='py_s spot_s'>"));
    text = pinYinToZcPyHtml(text);
    text = MarkupScan::wrapDotAlone(text, QStringLiteral("<span class='spot'>"));
    qCDebug(lcMarkup) << "ciYuThreeTextToHtml:" << text;
    return text;
}

// The dot spans ciYuThreeTextToHtml writes, back to the "[.]" forms the teacher typed: in a
// "zc-py spot" span the first "<i>" becomes "[.](", a "py_s spot_s" or "spot" span ends in
// "[.]"; their tags go. Spans are matched by nesting; other spans and tags stay for the steps
// after, so a text without dot spans comes through unchanged.
static QString ciYuThreeDotsBack(const QString &text)
{
    static const QString dotBefore = QStringLiteral("<span class='zc-py spot'>");
    static const QString dotAfter = QStringLiteral("<span class='py_s spot_s'>");
    static const QString dotAlone = QStringLiteral("<span class='spot'>");
    static const QString spanStart = QStringLiteral("<span");
    static const QString dot = QStringLiteral("[.]");
    enum Kind { Other, DotBefore, DotAfter, DotAlone };
    struct Open
    {
        Kind kind;
        bool iTaken;
    };
    // The spans open at this point, innermost last. Other spans are kept here too, so that their
    // "</span>" is not taken for the end of a dot span.
    QVector<Open> open;
    QString out;
    out.reserve(text.size());
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out += text.midRef(i);
            break;
        }
        out += text.midRef(i, lt - i);
        i = lt;
        const QStringRef rest = text.midRef(i);
        if (rest.startsWith(dotBefore)) {
            open.append({DotBefore, false});
            i += dotBefore.size();
        } else if (rest.startsWith(dotAfter)) {
            open.append({DotAfter, false});
            i += dotAfter.size();
        } else if (rest.startsWith(dotAlone)) {
            open.append({DotAlone, false});
            i += dotAlone.size();
        } else if (rest.startsWith(spanStart)) {
            // Tested after the three dot spans, because "<span" is also the beginning of each of
            // them.
            const int gt = text.indexOf(QLatin1Char('>'), i);
            if (gt < 0) { // a cut-off tag: the rest stays as it is
                out += rest;
                break;
            }
            out += text.midRef(i, gt + 1 - i);
            open.append({Other, false});
            i = gt + 1;
        } else if (rest.startsWith(kCloseSpan)) {
            // A close without an open span counts as Other and is copied. The close of a DotBefore
            // span writes nothing, since its dot was written at the "<i>".
            const Kind kind = open.isEmpty() ? Other : open.takeLast().kind;
            if (kind == DotAfter || kind == DotAlone)
                out += dot;
            else if (kind == Other)
                out += kCloseSpan;
            i += kCloseSpan.size();
        } else if (rest.startsWith(kOpenI)) {
            // Only the first "<i>" directly in the span carries the dot: "<span class='zc-py
            // spot'><i>a</i></span>" leaves here as "[.](a</i>", and bracketsBack later closes the
            // bracket.
            if (!open.isEmpty() && open.last().kind == DotBefore && !open.last().iTaken) {
                open.last().iTaken = true;
                out += QStringLiteral("[.](");
            } else {
                out += kOpenI;
            }
            i += kOpenI.size();
        } else {
            out += QLatin1Char('<');
            ++i;
        }
    }
    return out;
}

QString PageTextConverter::ciYuThreeHtmlToText(QString text)
{
    // Must come before the "</span>" tags are removed, because they mark where a "[.]" belongs.
    text = ciYuThreeDotsBack(text);
    text.remove(QStringLiteral("<a href='javascript:;' class='sz_idx'>"));
    text.remove(QStringLiteral("</a>"));
    text.remove(QStringLiteral("<span class='zc-py'>"));
    text.remove(kCloseSpan);
    return bracketsBack(text);
}

static QString characterLink(const QString &character)
{
    // ciYuOneHtmlToText finds these links by "<a href=", so href has to stay the first attribute.
    return QStringLiteral("<a href='../../../../font_src/index.html?font=") + character
           + QStringLiteral("' class='zc-py sz_idx' >");
}

QString PageTextConverter::ciYuOneTextToHtml(QString html)
{
    static const QString blueOpen = QStringLiteral("<span style=\" color:#0000ff;\">");
    const QString text = MarkupScan::firstParagraph(html);

    // Blue runs: each character becomes a link to its character page.
    int cut = -1;
    // A character before a bracket takes the bracket's content into its link. One without a
    // bracket is linked if isHanZi accepts it and otherwise adds nothing to the result.
    const auto runToLinks = [](const QString &content) {
        QString links;
        for (int i = 0; i < content.size(); ++i) {
            const QString ch = content.mid(i, 1);
            if (i + 1 < content.size() && content.at(i + 1) == QLatin1Char('(')) {
                int close = content.indexOf(QLatin1Char(')'), i + 2);
                if (close < 0)
                    close = content.size(); // an unclosed bracket runs to the run's end
                links += characterLink(ch) + ch + kOpenI + content.midRef(i + 2, close - i - 2)
                         + kCloseI + QStringLiteral("</a>");
                // The loop's own step then passes the bracket: in "好(ab)人" close is 4, and the
                // next character looked at is 人 at 5.
                i = close;
            } else if (isHanZi(content.at(i))) {
                links += characterLink(ch) + ch + QStringLiteral("</a>");
            }
        }
        return links;
    };
    QString out = MarkupScan::replaceRuns(text, blueOpen, kCloseSpan, runToLinks, &cut);

    out = MarkupScan::wrapBrackets(out, QStringLiteral("("), QStringLiteral("<span class='zc-py'>"),
                                   kCloseSpan, false);
    // The blue opening tag also starts with "<span style=", so the runs must have become links
    // before the remaining styles are dropped.
    out = MarkupScan::rewriteTagPairs(
        out, QStringLiteral("<span style="), [](const QString &) { return QString(); },
        kCloseSpan, QString(), true);
    if (cut >= 0)
        out += text.midRef(cut); // a run without its end: the rest stays as typed
    qCDebug(lcMarkup) << "ciYuOneTextToHtml:" << out;
    return out;
}

QString PageTextConverter::ciYuOneHtmlToText(QString text)
{
    const auto none = [](const QString &) { return QString(); };
    // Writes the same opening tag that ciYuOneTextToHtml looks for as blueOpen, so the two must be
    // changed together.
    text = MarkupScan::rewriteTagPairs(
        text, QStringLiteral("<a href="),
        [](const QString &) { return QStringLiteral("<span style=\" color:#0000ff;\">"); },
        QStringLiteral("</a>"), kCloseSpan, true);
    text = bracketsBack(text);
    text = MarkupScan::rewriteTagPairs(text, QStringLiteral("<span class"), none, kCloseSpan,
                                       QString(), true);
    text = bracketsBack(text);
    text = MarkupScan::rewriteTagPairs(text, QStringLiteral("<a class"), none,
                                       QStringLiteral("</a>"), QString(), true);
    return bracketsBack(text);
}
