/*
 * Converts text in both directions between two notations: brackets, pictures and inline styles on
 * one side, classed tags, inputs and entities on the other. Much of it is exact string
 * replacement, so quotation marks, spacing and the order of steps matter. The selection tools work
 * on the fragment cut from the selection's HTML, and the pinyin and dot tools take their marks off
 * again when the fragment already has them. The reading lookup is the one state that changes; it
 * must be set before the two-argument addPinYinToFragment() can fill in readings.
 */
#include "pagetextconverter.h"

#include "markupscan.h"
#include "pagetextmarks.h"

#include <QHash>
#include <QSet>

// The converters of every page family: bracket pinyin, marks and blanks, the selection tools
// and the character tests. The word, fill-in and article pages have files of their own.

using namespace PageTextMarks;

namespace {

const QString kEmSpace = QStringLiteral("&emsp;");
const QString kEmSpacePic = QStringLiteral("<img src = ':/main/resource/image/main/baocun.png' />");
// The same picture in other spellings: replacement compares text exactly, so each way of spacing
// and quoting the tag needs a constant of its own.
const QString kEmSpacePicTight = QStringLiteral("<img src=':/main/resource/image/main/baocun.png' />");
const QString kEmSpacePicDouble = QStringLiteral("<img src=\":/main/resource/image/main/baocun.png\" />");
const QString kCheckPic = QStringLiteral("<img src=':/main/resource/image/main/fuxuankuang.png' />");
const QString kCheckPicDouble = QStringLiteral("<img src=\":/main/resource/image/main/fuxuankuang.png\" />");
const QString kCheckInput = QStringLiteral("<input type='checkbox' class='selectCheck' />");
const QString kCheckInputDouble = QStringLiteral("<input type=\"checkbox\" class=\"selectCheck\" />");

PageTextConverter::ReadingLookup g_readingLookup;

} // namespace

// ---- Bracket pinyin, marks and blanks -------------------------------------------------

QString PageTextConverter::pinYinToByPyHtml(QString text)
{
    // No filter is given, so any bracket content is wrapped: "好(hǎo)" becomes "<em
    // class='by-py'>好<i>hǎo</i></em>". A text that starts with "(" comes back unchanged, as the
    // mark at 0 ends the step.
    return MarkupScan::wrapBrackets(text, QStringLiteral("("), QStringLiteral("<em class='by-py'>"),
                                    QStringLiteral("</em>"), true);
}

QString PageTextConverter::pinYinToFontPyHtml(QString text)
{
    return MarkupScan::wrapBrackets(text, QStringLiteral("("),
                                    QStringLiteral("<span class='font-py'>"), kCloseSpan, true);
}

QString PageTextConverter::pinYinToZcPyHtml(QString text)
{
    return MarkupScan::wrapBrackets(text, QStringLiteral("("),
                                    QStringLiteral("<span class='zc-py'>"), kCloseSpan, true);
}

QString PageTextConverter::byPyHtmlToPinYin(QString text)
{
    // Every "</em>" goes, whichever tag it closes, so the text should hold no other emphasis; the
    // opening tag is matched with its single quotation marks.
    text.remove(QStringLiteral("</em>"));
    text.remove(QStringLiteral("<em class='by-py'>"));
    return bracketsBack(text);
}

QString PageTextConverter::fontPyHtmlToPinYin(QString text)
{
    text.remove(kCloseSpan);
    text.remove(QStringLiteral("<span class='font-py'>"));
    return bracketsBack(text);
}

QString PageTextConverter::zcPyHtmlToPinYin(QString text)
{
    text.remove(kCloseSpan);
    text.remove(QStringLiteral("<span class='zc-py'>"));
    return bracketsBack(text);
}

QString PageTextConverter::zcPyRedHtmlToPinYin(QString text)
{
    // Only closing tags paired with plain zc-py spans go, unlike in zcPyHtmlToPinYin(), since
    // spans with more classes stay in the text. This must come before "class" is replaced, or the
    // opening tag would no longer match.
    text = MarkupScan::rewriteTagPairs(
        text, QStringLiteral("<span class='zc-py'>"), [](const QString &) { return QString(); },
        kCloseSpan, QString(), true);
    text.replace(QStringLiteral("class"), QStringLiteral("style"));
    text = bracketsBack(text);
    // The attribute was renamed above, so class='zc-py main-color' has become style='zc-py
    // main-color', and kRedSpaced takes the place of the class names as the style's value.
    text.replace(QStringLiteral("zc-py main-color"), kRedSpaced);
    return text;
}

QString PageTextConverter::greyPinYinToHtml(QString text)
{
    // Together the two steps turn style='color:#999999;' into class='pinyin'. The second one
    // renames every "style" in the text, whatever its value, and htmlToGreyPinYin() does the same
    // the other way round.
    text.replace(QStringLiteral("color:#999999;"), QStringLiteral("pinyin"));
    text.replace(QStringLiteral("style"), QStringLiteral("class"));
    return text;
}

QString PageTextConverter::htmlToGreyPinYin(QString text)
{
    text.replace(QStringLiteral("pinyin"), QStringLiteral("color:#999999;"));
    text.replace(QStringLiteral("class"), QStringLiteral("style"));
    return text;
}

QString PageTextConverter::fuXuanKuangToHtml(QString text)
{
    text.replace(kCheckPic, kCheckInput);
    text.replace(kCheckPicDouble, kCheckInput);
    return text;
}

QString PageTextConverter::getFuXuanKuang(QString text)
{
    qCDebug(lcMarkup) << "getFuXuanKuang in:" << text;
    text.replace(kCheckInput, kCheckPic);
    text.replace(kCheckInputDouble, kCheckPic);
    text.replace(kEmSpace, kEmSpacePic);
    qCDebug(lcMarkup) << "getFuXuanKuang out:" << text;
    return text;
}

QString PageTextConverter::zhanWeiFuToHtml(QString text)
{
    text.replace(kEmSpacePicDouble, kEmSpace);
    text.replace(kEmSpacePicTight, kEmSpace);
    text.replace(kEmSpacePic, kEmSpace);
    return addBlankSpans(text);
}

QString PageTextConverter::htmlToZhanWeiFu(QString text)
{
    text.replace(kEmSpace, kEmSpacePic);
    text.replace(kLetterDots, kBlankDots);
    text.replace(kLetterLows, kBlankLows);
    return text;
}

QString PageTextConverter::replaceZhanWeiFuValue(QString html)
{
    qCDebug(lcMarkup) << "replaceZhanWeiFuValue in:" << html;
    html.replace(kEmSpacePicDouble, kEmSpace);
    html.replace(kEmSpacePic, kEmSpace);
    // A style block can run over several lines, so it goes before the split; what stood before and
    // after it then shares one line.
    html = MarkupScan::removeRuns(html, QStringLiteral("<style"), QStringLiteral("</style>"));
    html.remove(QStringLiteral("</body></html>"));

    const QStringList pieces = html.split(QLatin1Char('\n'));
    int first = 1;
    for (int i = 0; i < pieces.size(); ++i) {
        if (pieces.at(i).indexOf(QLatin1String("<body")) > 0) {
            first = i + 1;
            break;
        }
    }
    if (first >= pieces.size())
        return html;

    QString result;
    result.reserve(html.size());
    for (int i = first; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        const int p = piece.indexOf(QLatin1String("<p"));
        if (p >= 0) {
            const int gt = piece.indexOf(QLatin1Char('>'), p);
            if (gt >= 0)
                piece.remove(p, gt + 1 - p);
        }
        piece.remove(QStringLiteral("</p>"));
        // Breaks are added only once something has been written: the lines "a", "", "b" give "a<br
        // /><br />b", while empty lines at the start leave no trace.
        if (!result.isEmpty())
            result += QStringLiteral("<br />");
        result += piece;
    }
    qCDebug(lcMarkup) << "replaceZhanWeiFuValue out:" << result;
    return result;
}

QString PageTextConverter::removeHrefTag(QString text)
{
    text = MarkupScan::rewriteTagPairs(
        text, QStringLiteral("<a href"), [](const QString &) { return QString(); }, QString(),
        QString(), true);
    text.remove(QStringLiteral("</a>"));
    return text;
}

QStringList PageTextConverter::editBtnToTanKuang(QString text)
{
    QStringList names;
    QSet<QString> seen;
    int search = 0;
    for (;;) {
        const int s = text.indexOf(kEditBtn, search);
        if (s < 0)
            break;
        QString name;
        if (!readButton(text, s, &search, &name))
            break;
        // Buttons are told apart by their whole text, from s to where readButton() left search, so
        // two different buttons with one name list that name twice.
        const QString mark = text.mid(s, search - s);
        if (name.isNull() || seen.contains(mark))
            continue;
        seen.insert(mark);
        names.append(name);
    }
    return names;
}

// ---- Selection tools ------------------------------------------------------------------

void PageTextConverter::setReadingLookup(ReadingLookup lookup)
{
    g_readingLookup = std::move(lookup);
}

QString PageTextConverter::fragmentOf(const QString &selHtml)
{
    static const QString startMark = QStringLiteral("<!--StartFragment-->");
    static const QString endMark = QStringLiteral("<!--EndFragment-->");
    const int s = selHtml.indexOf(startMark);
    const int start = s < 0 ? 0 : s + startMark.size();
    const int e = selHtml.indexOf(endMark, start);
    return e < 0 ? selHtml.mid(start) : selHtml.mid(start, e - start);
}

QString PageTextConverter::addPinYinToFragment(QString selText, QString selHtml)
{
    return addPinYinToFragment(selText, selHtml, g_readingLookup);
}

QString PageTextConverter::addPinYinToFragment(QString selText, QString selHtml,
                                               const ReadingLookup &lookup)
{
    const QString fragment = fragmentOf(selHtml);
    if (fragment.contains(QLatin1Char('('))) {
        // Remove every bracket with its content; a "(" without ")" after it ends the
        // removal, a ")" without "(" stays.
        return MarkupScan::removeRuns(fragment, QStringLiteral("("), QStringLiteral(")"));
    }

    QString list;
    QStringList distinct;
    QSet<QChar> seen;
    // The lookup gets each character once with a comma after it, "你好你" giving "你,好,"; characters
    // that are not Chinese are in the list too.
    for (const QChar c : selText) {
        if (seen.contains(c))
            continue;
        seen.insert(c);
        distinct.append(QString(c));
        list += c;
        list += QLatin1Char(',');
    }
    const QList<QPair<QString, QString>> readings = lookup ? lookup(list)
                                                           : QList<QPair<QString, QString>>();
    QHash<QChar, QString> bracketed;
    for (const QString &ch : qAsConst(distinct)) {
        if (!isHanZi(ch.at(0)))
            continue;
        QString reading;
        for (const auto &r : readings) {
            if (r.first == ch)
                reading = r.second; // the last record wins
        }
        // Without a lookup, or without a record for the character, the reading is empty and "好"
        // becomes "好()".
        bracketed.insert(ch.at(0), ch + QLatin1Char('(') + reading + QLatin1Char(')'));
    }
    if (bracketed.isEmpty())
        return fragment;
    QString out;
    out.reserve(fragment.size() * 3);
    // One pass over the fragment, so inserted readings are not looked at again. Every occurrence
    // of a selected character is bracketed, "你好你" giving "你(nǐ)好(hǎo)你(nǐ)".
    for (const QChar c : fragment) {
        const auto it = bracketed.constFind(c);
        if (it == bracketed.constEnd())
            out += c;
        else
            out += it.value();
    }
    return out;
}

QString PageTextConverter::addYuanDianToFragment(QString selText, QString selHtml)
{
    static const QString dot = QStringLiteral("[.]");
    QString fragment = fragmentOf(selHtml);
    if (fragment.contains(dot)) {
        fragment.remove(dot);
        return fragment;
    }
    if (selText.isEmpty())
        return fragment;
    QString dotted;
    for (int i = 0; i < selText.size(); ++i) {
        dotted += selText.at(i);
        if (selText.at(i).isHighSurrogate() && i + 1 < selText.size())
            continue; // a surrogate pair is one character
        dotted += dot;
    }
    // The selection has to stand in the fragment as one unbroken text, as when "天地" becomes
    // "天[.]地[.]"; where tags divide it nothing matches and the fragment stays as it is.
    fragment.replace(selText, dotted);
    return fragment;
}

QString PageTextConverter::replaceFragmentColor(QString selHtml, QString colour)
{
    QString fragment = fragmentOf(selHtml);
    // Replacing an empty string would put the grey between all characters.
    if (!colour.isEmpty())
        fragment.replace(colour, QStringLiteral("#828282"));
    return fragment;
}

// The style is spelled exactly as greyPinYinToHtml() searches for it, so the two have to change
// together.
QString PageTextConverter::getGreySpanHtml(QString selText, QString selHtml)
{
    Q_UNUSED(selHtml)
    return QStringLiteral("<span style='color:#999999;'>") + selText + kCloseSpan;
}

// ---- Character tests ------------------------------------------------------------------

bool PageTextConverter::isHanZi(QChar c)
{
    // One QChar is one UTF-16 unit, so characters outside the basic plane, held as surrogate
    // pairs, are never in this range.
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

bool PageTextConverter::hasToneMark(QString text)
{
    // Lower-case letters with the accent built in: "ü" without a tone, capitals, and a letter
    // followed by a combining accent do not count.
    static const QString marks = QStringLiteral(
        "\u0101\u00e1\u01ce\u00e0\u014d\u00f3\u01d2\u00f2\u0113\u00e9\u011b\u00e8"
        "\u012b\u00ed\u01d0\u00ec\u016b\u00fa\u01d4\u00f9\u01d6\u01d8\u01da\u01dc");
    for (const QChar c : text) {
        if (marks.contains(c))
            return true;
    }
    return false;
}

bool PageTextConverter::isPinYin(QString text)
{
    // One tone mark settles it whatever else the text holds, so "nǐ hǎo" passes while "ni hao"
    // fails on its space. An empty text passes, and so does any word of plain letters.
    if (hasToneMark(text))
        return true;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == 0)
            break;
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) {
            qCDebug(lcMarkup) << "false:" << text;
            return false;
        }
    }
    return true;
}

bool PageTextConverter::hasHanZiDigitOrSpace(QString text)
{
    for (const QChar c : text) {
        if (isHanZi(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char(' '))
            return true;
    }
    return false;
}

QString PageTextConverter::danYuanName(int n)
{
    if (n < 1 || n > 20)
        return QString();
    // 14 takes index 14 - 11 = 3, which is "四", and so gives "第十四单元". The last branch stands for
    // 20 alone, hence the range check above.
    static const QString digits = QStringLiteral("一二三四五六七八九");
    QString numeral;
    if (n < 10)
        numeral = digits.at(n - 1);
    else if (n == 10)
        numeral = QStringLiteral("十");
    else if (n < 20)
        numeral = QStringLiteral("十") + digits.at(n - 11);
    else
        numeral = QStringLiteral("二十");
    return QStringLiteral("第") + numeral + QStringLiteral("单元");
}

namespace {
const QList<QPair<QString, QString>> &pinXiSections()
{
    // Searched from the top in both directions, so a key or a title entered twice would only be
    // found in its first row.
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("beisong"), QStringLiteral("背诵")},
        {QStringLiteral("fandu"), QStringLiteral("范读")},
        {QStringLiteral("ganzhi"), QStringLiteral("感知")},
        {QStringLiteral("jiaoliu"), QStringLiteral("交流")},
        {QStringLiteral("lianxi"), QStringLiteral("练习")},
        {QStringLiteral("pinduan"), QStringLiteral("品段")},
        {QStringLiteral("pinshi"), QStringLiteral("品诗")},
        {QStringLiteral("shiyi"), QStringLiteral("诗意")},
        {QStringLiteral("sikao"), QStringLiteral("思考")},
        {QStringLiteral("yuce"), QStringLiteral("预测")},
        {QStringLiteral("siweidaotu"), QStringLiteral("思维导图")},
        {QStringLiteral("shuoyishuo"), QStringLiteral("说一说")},
        {QStringLiteral("tuozhan"), QStringLiteral("拓展")},
        {QStringLiteral("wenzhangticai"), QStringLiteral("文章体裁")},
        {QStringLiteral("xiezuobeijing"), QStringLiteral("写作背景")},
        {QStringLiteral("zongjieguina"), QStringLiteral("总结归纳")},
        {QStringLiteral("zuozhejianjie"), QStringLiteral("作者简介")},
        {QStringLiteral("pinju"), QStringLiteral("品句")},
        {QStringLiteral("zici"), QStringLiteral("生字")},
        {QStringLiteral("tishi"), QStringLiteral("提示")},
    };
    return table;
}
} // namespace

QString PageTextConverter::getPinXiTitle(const QString &key)
{
    for (const auto &row : pinXiSections()) {
        if (row.first == key)
            return row.second;
    }
    return QString();
}

QString PageTextConverter::getPinXiKey(const QString &title)
{
    for (const auto &row : pinXiSections()) {
        if (row.second == title)
            return row.first;
    }
    return QString();
}
