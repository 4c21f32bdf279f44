/*
 * Rewrites article text between the editor's rich text and the stored page HTML, in both
 * directions. Each direction is a chain of whole-text passes over one string, where a pass relies
 * on what earlier ones produced or removed, so their order is part of the behaviour. The key picks
 * the class names for pinyin and dots, so a text has to be converted back with the same kind of
 * key it was stored with. Pop-up data comes from a list passed in or from the open page's global
 * list.
 */
#include "pagetextconverter.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "markupscan.h"
#include "pagetextmarks.h"

using namespace PageTextMarks;

// ---- Article pages ----------------------------------------------------------------------

static bool isHeadingKey(const QString &key)
{
    // The comparison is exact and case-sensitive; every other key, an empty one included, gets the
    // body text classes.
    return key == QLatin1String("h1") || key == QLatin1String("h2") || key == QLatin1String("h3");
}

QString PageTextConverter::wenZhangTextToHtml(QString html, QString key)
{
    // Working on its own list keeps the conversion steady if the global one is changed meanwhile.
    const QList<struTanKuangInfo> popups = g_wenZhangTanKuangList;
    return wenZhangTextToHtml(html, key, popups);
}

QString PageTextConverter::wenZhangTextToHtml(QString html, QString key,
                                              const QList<struTanKuangInfo> &popups)
{
    const bool heading = isHeadingKey(key);
    const QString pyClass = heading ? QStringLiteral("py_s") : QStringLiteral("font_py");
    const QString dotClass = heading ? QStringLiteral("spot_s") : QStringLiteral("spot");
    const auto pinYinOnly = [](const QString &c) { return isPinYin(c); };
    // For key "h1" this gives "<span class='py_s spot_s'>", for a body key "<span class='font_py
    // spot'>".
    const QString dotPinYin = QStringLiteral("<span class='") + pyClass + QLatin1Char(' ')
                              + dotClass + QStringLiteral("'>");

    QString text = redToMainColor(html);
    // The longest mark goes first: "[.](" contains both "[.]" and "(", so the later passes for
    // plain brackets and lone dots would otherwise split a dotted pinyin into two separate marks.
    text = MarkupScan::wrapBrackets(text, QStringLiteral("[.]("), dotPinYin, kCloseSpan, true,
                                    pinYinOnly);
    text = MarkupScan::wrapDotAfterPinYin(text, dotPinYin);
    text = MarkupScan::wrapBrackets(text, QStringLiteral("("),
                                    QStringLiteral("<span class='") + pyClass + QStringLiteral("'>"),
                                    kCloseSpan, true, pinYinOnly);
    text = MarkupScan::wrapDotAlone(text,
                                    QStringLiteral("<span class='") + dotClass + QStringLiteral("'>"));
    qCDebug(lcMarkup) << "wenZhangTextToHtml marks:" << text;

    // Highlights become links. A highlighted character with pinyin (the run holds just its
    // pinyin span) becomes one link carrying the pinyin span's class; any other run becomes
    // a plain link around its content, closed at the run's own "</span>" (spans nested in
    // the run are counted, so pinyin inside a longer run stays whole).
    {
        static const QString highOpen = QStringLiteral("<span class=' m_c'>");
        static const QString innerOpen = QStringLiteral("<span class=");
        static const QString spanOpen = QStringLiteral("<span");
        int nextOpen = -2;  // cached look-ups; -1: none left
        int nextClose = -2;
        // Returns the first match at or after pos and searches again only once pos has passed the
        // cached one. This holds because positions only grow and text is not reassigned until
        // splice has returned.
        const auto next = [&text](int &cache, const QString &needle, int pos) {
            if (cache == -1 || cache >= pos)
                return cache;
            cache = text.indexOf(needle, pos);
            return cache;
        };
        text = MarkupScan::splice(text, highOpen, [&](int s, int) {
            const int contentStart = s + highOpen.size();
            int depth = 0;
            int pos = contentStart;
            int close = -1;
            // Finds the run's own end. In "<span class=' m_c'>学<span
            // class='font_py'>好</span>们</span>" the inner opening raises depth to 1, the first
            // "</span>" lowers it to 0, and the second, met at depth 0, closes the run.
            for (;;) {
                const int c = next(nextClose, kCloseSpan, pos);
                if (c < 0)
                    break;
                const int o = next(nextOpen, spanOpen, pos);
                if (o >= 0 && o < c) {
                    ++depth;
                    pos = o + spanOpen.size();
                    continue;
                }
                if (depth == 0) {
                    close = c;
                    break;
                }
                --depth;
                pos = c + kCloseSpan.size();
            }
            if (close < 0)
                return MarkupScan::Cut::stop(); // cut off: the rest stays as it is
            const int end = close + kCloseSpan.size();
            QString link;
            if (text.midRef(contentStart, innerOpen.size()) == innerOpen
                && contentStart + innerOpen.size() < close) {
                // q is the quote character itself, so the class value is read correctly in single
                // or double quotes.
                const int q = contentStart + innerOpen.size();
                const int classEnd = text.indexOf(text.at(q), q + 1);
                const int gt = classEnd < 0 ? -1 : text.indexOf(QLatin1Char('>'), classEnd);
                const int innerClose = gt < 0 ? -1 : text.indexOf(kCloseSpan, gt);
                // True only if the inner span is not empty and ends exactly where the run ends.
                // Then "<span class=' m_c'><span class='font_py'>学</span></span>" becomes "<a
                // href='javascript:;' class='font_py m_c'>学</a>". Text after the inner span, or a
                // further span inside it, leads to the plain link below.
                if (innerClose >= 0 && innerClose + kCloseSpan.size() == close && gt + 1 < innerClose) {
                    link = QStringLiteral("<a href='javascript:;' class='")
                           + text.midRef(q + 1, classEnd - q - 1) + QStringLiteral(" m_c'>");
                    link += text.midRef(gt + 1, innerClose - gt - 1);
                    link += QStringLiteral("</a>");
                    return MarkupScan::Cut::replace(s, end, link);
                }
            }
            link = QStringLiteral("<a href=\"javascript:;\" class=\" m_c\">");
            link += text.midRef(contentStart, close - contentStart);
            link += QStringLiteral("</a>");
            return MarkupScan::Cut::replace(s, end, link);
        });
    }

    // Blanks are the text's: they are wrapped before the buttons bring their titles in, so a
    // title stays inside its button.
    text = addBlankSpans(text);
    // The null argument means the pop-up numbers are not collected here, unlike on the fill-in
    // page.
    text = convertPopupMarks(text, key, popups, true, nullptr);
    // Runs after the pop-up marks are converted and takes the anchors still left. The highlight
    // links made above start with "<a href", so they do not match.
    text = MarkupScan::removeRuns(text, QStringLiteral("<a name"), QStringLiteral("</a>"),
                                  [](const QString &now) {
                                      CMethodJieXi::writeSystemLog(
                                          QStringLiteral("strTextValue::::") + now);
                                  });
    qCDebug(lcMarkup) << "wenZhangTextToHtml:" << text;
    return text;
}

QString PageTextConverter::wenZhangHtmlToText(QString text, QString key)
{
    const bool heading = isHeadingKey(key);
    const QString pyClass = heading ? QStringLiteral("py_s") : QStringLiteral("font_py");
    const QString dotClass = heading ? QStringLiteral("spot_s") : QStringLiteral("spot");

    // The buttons go first, titles and all (a title is the pop-up's, never the text's).
    text = buttonsToPictures(text, [](const QString &now) {
        CMethodJieXi::writeSystemLog(QStringLiteral("strTextValue:") + now);
    });
    // Class words are looked for in tags only: the same words typed in the text stay.
    text = MarkupScan::dotsBack(text, dotClass, true);
    text = MarkupScan::replaceInTags(text, pyClass, QString());

    // Highlights: the link's content goes into a blue span.
    static const QString mc = QStringLiteral("m_c");
    static const QString linkEnd = QStringLiteral("</a>");
    text = MarkupScan::splice(
        text, mc,
        [&text](int s, int) {
            // s lies inside the link's opening tag, so the next ">" ends that tag and the content
            // starts right behind it.
            const int gt = text.indexOf(QLatin1Char('>'), s);
            const int e = gt < 0 ? -1 : text.indexOf(linkEnd, gt);
            if (e < 0)
                return MarkupScan::Cut::stop();
            QString blue = text.mid(s + mc.size(), gt + 1 - s - mc.size());
            blue += QStringLiteral("<span style=\"color:#0000FF;\">");
            blue += text.midRef(gt + 1, e - gt - 1);
            blue += kCloseSpan;
            // The cut stops before "</a>", which stays for the removal below. From "<a
            // href='javascript:;' class=' m_c'>学</a>" only "m_c" goes and "学" gets the blue span.
            return MarkupScan::Cut::replace(s, e, blue);
        },
        MarkupScan::Where::InTags);
    text = MarkupScan::rewriteTagPairs(
        text, QStringLiteral("<a href"), [](const QString &) { return QString(); }, QString(),
        QString(), true);
    // Must follow the highlight pass, which needs "</a>" to find where a link's content ends.
    text.remove(linkEnd);
    text = bracketsBack(text);
    text = MarkupScan::replaceInTags(text, kMainColor, kRedTight);
    // Turns every class attribute still in a tag into a style, so class='underline' becomes
    // style='underline' and the next line puts the real declaration in its place.
    text = MarkupScan::replaceInTags(text, QStringLiteral("class"), QStringLiteral("style"));
    text = MarkupScan::replaceInTags(text, QStringLiteral("underline"), QStringLiteral("text-decoration: underline;"));
    // xhx_w and selectCheck are true class names that the blanket change above has just turned
    // into styles; these two lines restore them and so have to come after it.
    text = MarkupScan::replaceInTags(text, QStringLiteral("style='xhx_w'"), QStringLiteral("class='xhx_w'"));
    text = MarkupScan::replaceInTags(text, QStringLiteral("style='selectCheck'"), QStringLiteral("class='selectCheck'"));
    qCDebug(lcMarkup) << "wenZhangHtmlToText:" << text;
    return text;
}
