#include "pagetextconverter.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "markupscan.h"
#include "tankuanglist.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QVector>

// Intermediate texts are traced on this category; it is quiet unless turned on
// (QT_LOGGING_RULES="vemo.markup.debug=true"), so long texts cost nothing by default.
Q_LOGGING_CATEGORY(lcMarkup, "vemo.markup", QtInfoMsg)

namespace {

const QString kOpenI = QStringLiteral("<i>");
const QString kCloseI = QStringLiteral("</i>");
const QString kCloseSpan = QStringLiteral("</span>");

const QString kEmSpace = QStringLiteral("&emsp;");
const QString kEmSpacePic = QStringLiteral("<img src = ':/main/resource/image/main/baocun.png' />");
const QString kEmSpacePicTight = QStringLiteral("<img src=':/main/resource/image/main/baocun.png' />");
const QString kEmSpacePicDouble = QStringLiteral("<img src=\":/main/resource/image/main/baocun.png\" />");
const QString kCheckPic = QStringLiteral("<img src=':/main/resource/image/main/fuxuankuang.png' />");
const QString kCheckPicDouble = QStringLiteral("<img src=\":/main/resource/image/main/fuxuankuang.png\" />");
const QString kCheckInput = QStringLiteral("<input type='checkbox' class='selectCheck' />");
const QString kCheckInputDouble = QStringLiteral("<input type=\"checkbox\" class=\"selectCheck\" />");
const QString kPopupPicName = QStringLiteral("tankuang_n.png");
const QString kAnswerPic = QStringLiteral("<img src=':/mubanpic/resource/image/mubanpic/tkDaAn.png' />");
const QString kEditBtn = QStringLiteral("<span class='edit-btn'");

const QString kBlankDots = QStringLiteral("\u2026\u2026");
const QString kBlankStops = QStringLiteral("......");
const QString kBlankDashes = QStringLiteral("\u2014\u2014");
const QString kBlankLows = QStringLiteral("__");
const QString kLetterDots = QStringLiteral("<span class='letter_0'>\u2026\u2026</span>");
const QString kLetterDashes = QStringLiteral("<span class='letter_0'>\u2014\u2014</span>");
const QString kLetterLows = QStringLiteral("<span class='letter_0'>__</span>");

// Red as the page editors' preparation and Qt's export write it, and as the page form has it.
const QString kRedSpaced = QStringLiteral("color: #ff0000;");
const QString kRedTight = QStringLiteral("color:#ff0000;");
const QString kMainColor = QStringLiteral("main-color");

PageTextConverter::ReadingLookup g_readingLookup;

QString popupPicture(const QString &id)
{
    return QStringLiteral("<img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' id='")
           + id + QStringLiteral("' />");
}

QString popupButton(const QString &number, const QString &key, const QString &title)
{
    return QStringLiteral("<span class='edit-btn' data-name='") + number
           + QStringLiteral("' data-index='") + key + QStringLiteral("'>") + title + kCloseSpan;
}

// The pop-up button starting at s: its end (after its own "</span>", spans of its title
// counted) and its data-name (null when it has none). False for a button cut off.
bool readButton(const QString &text, int s, int *end, QString *name)
{
    int tagEnd = -1;
    const QVector<MarkupScan::Attribute> attributes = MarkupScan::tagAttributes(text, s, &tagEnd);
    if (tagEnd < 0)
        return false;
    const int close = MarkupScan::spanClose(text, tagEnd);
    if (close < 0)
        return false;
    *end = close + kCloseSpan.size();
    *name = MarkupScan::attributeValue(attributes, QStringLiteral("data-name"));
    return true;
}

// Pop-up buttons (through their own "</span>") to pop-up pictures carrying the button's name.
QString buttonsToPictures(const QString &text, const std::function<void(const QString &)> &onEach)
{
    QString out;
    out.reserve(text.size());
    int from = 0;
    int search = 0;
    for (;;) {
        const int s = text.indexOf(kEditBtn, search);
        if (s < 0)
            break;
        int end = -1;
        QString name;
        if (!readButton(text, s, &end, &name))
            break;
        if (name.isNull()) {
            search = end; // a button without a name stays as it is
            continue;
        }
        out += text.midRef(from, s - from);
        out += popupPicture(name.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")));
        from = search = end;
        if (onEach)
            onEach(out + text.midRef(from));
    }
    out += text.midRef(from);
    return out;
}

QString unquote(QString value)
{
    value.remove(QLatin1Char('\''));
    value.remove(QLatin1Char('"'));
    return value;
}

// Pop-up marks of a prepared block: each anchor with a pop-up picture right after it
// (layout A) or right before it (layout B) gets the picture replaced by the pop-up's
// button. The anchors stay for the caller to remove.
QString convertPopupMarks(const QString &text, const QString &key,
                          const QList<struTanKuangInfo> &popups, bool skipBareAnchor,
                          QStringList *numbers)
{
    static const QString anchorStart = QStringLiteral("<a name=");
    static const QString anchorEnd = QStringLiteral("</a>");
    static const QString imgStart = QStringLiteral("<img");
    static const QString imgEnd = QStringLiteral("/>");
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int from = 0;
    int search = 0;
    for (;;) {
        const int a = text.indexOf(anchorStart, search);
        if (a < 0)
            break;
        const int gt = text.indexOf(QLatin1Char('>'), a);
        if (gt < 0)
            break;
        const QString value = text.mid(a + anchorStart.size(), gt - a - anchorStart.size());
        const QString number = unquote(value);
        int picStart = -1;
        int picEnd = -1;
        bool layoutA = false;
        if (text.midRef(gt + 1, anchorEnd.size()) == anchorEnd
            && text.midRef(gt + 1 + anchorEnd.size(), imgStart.size()) == imgStart) {
            picStart = gt + 1 + anchorEnd.size();
            const int e = text.indexOf(imgEnd, picStart);
            if (e >= 0) {
                picEnd = e + imgEnd.size();
                layoutA = true;
            }
        } else if (a >= 2 && text.midRef(a - 2, 2) == imgEnd) {
            // The picture is the tag that ends right at the anchor.
            const int s = text.lastIndexOf(QLatin1Char('<'), a - 1);
            if (s >= from && text.midRef(s, imgStart.size()) == imgStart) {
                picStart = s;
                picEnd = a;
            }
        }
        if (picStart < 0) {
            if (skipBareAnchor) {
                const int close = text.indexOf(anchorEnd, gt);
                search = close < 0 ? gt + 1 : close + anchorEnd.size();
                continue;
            }
            CMethodJieXi::writeSystemLog(QStringLiteral("------_____break1:") + out
                                         + text.midRef(from));
            break;
        }
        const QString picture = text.mid(picStart, picEnd - picStart);
        if (layoutA)
            CMethodJieXi::writeSystemLog(QStringLiteral("strIndexHtml:--") + value
                                         + QLatin1Char(' ') + picture);
        else
            CMethodJieXi::writeSystemLog(QStringLiteral("strIndexHtml:") + number
                                         + QLatin1Char(' ') + picture);
        if (!picture.contains(kPopupPicName)) {
            CMethodJieXi::writeSystemLog((skipBareAnchor ? QStringLiteral("------_____break:")
                                                         : QStringLiteral("------_____break1:"))
                                         + out + text.midRef(from));
            break;
        }
        // A number no pop-up carries keeps its mark as a button without title.
        // The title is the teacher's text: the page shows it, never runs it.
        const int found = TanKuangList::firstIndexOf(popups, number);
        const QString button = found < 0 ? popupButton(number, key, QString())
                                         : popupButton(number, key, popups.at(found).name.toHtmlEscaped());
        CMethodJieXi::writeSystemLog(QStringLiteral("strIndexHtml)_____:") + number + button);
        out += text.midRef(from, picStart - from);
        out += button;
        from = picEnd;
        search = std::max(a + anchorStart.size(), from);
        if (numbers)
            numbers->append(number);
        CMethodJieXi::writeSystemLog(QStringLiteral("------_____:") + out + text.midRef(from));
    }
    out += text.midRef(from);
    return out;
}

QString addBlankSpans(QString text)
{
    text.replace(kBlankDots, kLetterDots);
    text.replace(kBlankStops, kLetterDots);
    text.replace(kBlankDashes, kLetterDashes);
    // "letter_0" spans hold no pair of low lines except those of the blanks themselves.
    text.replace(kBlankLows, kLetterLows);
    return text;
}

QString redToMainColor(QString text)
{
    text.replace(kRedSpaced, kMainColor);
    text.replace(kRedTight, kMainColor);
    return text;
}

} // namespace

// ---- Bracket pinyin, marks and blanks -------------------------------------------------

QString PageTextConverter::pinYinToByPyHtml(QString text)
{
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

static QString bracketsBack(QString text)
{
    text.replace(kOpenI, QStringLiteral("("));
    text.replace(kCloseI, QStringLiteral(")"));
    return text;
}

QString PageTextConverter::byPyHtmlToPinYin(QString text)
{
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
    text = MarkupScan::rewriteTagPairs(
        text, QStringLiteral("<span class='zc-py'>"), [](const QString &) { return QString(); },
        kCloseSpan, QString(), true);
    text.replace(QStringLiteral("class"), QStringLiteral("style"));
    text = bracketsBack(text);
    text.replace(QStringLiteral("zc-py main-color"), kRedSpaced);
    return text;
}

QString PageTextConverter::greyPinYinToHtml(QString text)
{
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
        bracketed.insert(ch.at(0), ch + QLatin1Char('(') + reading + QLatin1Char(')'));
    }
    if (bracketed.isEmpty())
        return fragment;
    QString out;
    out.reserve(fragment.size() * 3);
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
    fragment.replace(selText, dotted);
    return fragment;
}

QString PageTextConverter::replaceFragmentColor(QString selHtml, QString colour)
{
    QString fragment = fragmentOf(selHtml);
    if (!colour.isEmpty())
        fragment.replace(colour, QStringLiteral("#828282"));
    return fragment;
}

QString PageTextConverter::getGreySpanHtml(QString selText, QString selHtml)
{
    Q_UNUSED(selHtml)
    return QStringLiteral("<span style='color:#999999;'>") + selText + kCloseSpan;
}

// ---- Character tests ------------------------------------------------------------------

bool PageTextConverter::isHanZi(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

bool PageTextConverter::hasToneMark(QString text)
{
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

// ---- Word pages -----------------------------------------------------------------------

QString PageTextConverter::haoCiTextToHtml(QString text, bool red)
{
    if (!text.contains(QLatin1Char('(')))
        return text;
    const QString open = red ? QStringLiteral("<span class='font_py redColor'>")
                             : QStringLiteral("<span class='font_py'>");
    const QString out = MarkupScan::wrapBrackets(text, QStringLiteral("("), open, kCloseSpan,
                                                 false, [](const QString &c) { return isPinYin(c); });
    qCDebug(lcMarkup) << "haoCiTextToHtml:" << out;
    return out;
}

QPair<QString, QString> PageTextConverter::haoCiHtmlToText(QString text)
{
    QString index;
    if (text.contains(QLatin1String("nIndex"))) {
        static const QString key = QStringLiteral("nIndex=");
        const int k = text.indexOf(key);
        if (k >= 0) {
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
    if (!link.isEmpty())
        text = QStringLiteral("<a href='javascript:;' class='sz_idx'>") + text
               + QStringLiteral("</a>");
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
            const int gt = text.indexOf(QLatin1Char('>'), i);
            if (gt < 0) { // a cut-off tag: the rest stays as it is
                out += rest;
                break;
            }
            out += text.midRef(i, gt + 1 - i);
            open.append({Other, false});
            i = gt + 1;
        } else if (rest.startsWith(kCloseSpan)) {
            const Kind kind = open.isEmpty() ? Other : open.takeLast().kind;
            if (kind == DotAfter || kind == DotAlone)
                out += dot;
            else if (kind == Other)
                out += kCloseSpan;
            i += kCloseSpan.size();
        } else if (rest.startsWith(kOpenI)) {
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
    text = ciYuThreeDotsBack(text);
    text.remove(QStringLiteral("<a href='javascript:;' class='sz_idx'>"));
    text.remove(QStringLiteral("</a>"));
    text.remove(QStringLiteral("<span class='zc-py'>"));
    text.remove(kCloseSpan);
    return bracketsBack(text);
}

static QString characterLink(const QString &character)
{
    return QStringLiteral("<a href='../../../../font_src/index.html?font=") + character
           + QStringLiteral("' class='zc-py sz_idx' >");
}

QString PageTextConverter::ciYuOneTextToHtml(QString html)
{
    static const QString blueOpen = QStringLiteral("<span style=\" color:#0000ff;\">");
    const QString text = MarkupScan::firstParagraph(html);

    // Blue runs: each character becomes a link to its character page.
    int cut = -1;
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

// ---- Fill-in pages ----------------------------------------------------------------------

QPair<QStringList, QString> PageTextConverter::tianKongTwoTextToHtml(QString html, QString key)
{
    const QList<struTanKuangInfo> popups = g_tanKuangInfoList; // a copy: dialogs may change it
    return tianKongTwoTextToHtml(html, key, popups);
}

QPair<QStringList, QString> PageTextConverter::tianKongTwoTextToHtml(
    QString html, QString key, const QList<struTanKuangInfo> &popups)
{
    static const QString dotPinYin = QStringLiteral("<span class='font_py spot'>");
    QString text = MarkupScan::wrapBrackets(html, QStringLiteral("[.]("), dotPinYin, kCloseSpan,
                                            true);
    text = MarkupScan::wrapDotAfterPinYin(text, dotPinYin);
    if (text.indexOf(QLatin1Char('(')) != 0) {
        text = MarkupScan::wrapBrackets(text, QStringLiteral("("),
                                        QStringLiteral("<span class='font_py'>"), kCloseSpan, true,
                                        [](const QString &c) { return !hasHanZiDigitOrSpace(c); });
    }
    text = MarkupScan::wrapDotAlone(text, QStringLiteral("<span class='spot'>"));
    qCDebug(lcMarkup) << "tianKongTwoTextToHtml marks:" << text;

    QStringList numbers;
    text = convertPopupMarks(text, key, popups, false, &numbers);
    text = MarkupScan::removeRuns(text, QStringLiteral("<a name"), QStringLiteral("</a>"));

    // Answers: a blue run right before the answer picture.
    static const QString blue = QStringLiteral("color:#0000ff;'>");
    const QString answerTail = kCloseSpan + kAnswerPic;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int from = 0;
    int floor = 0;
    for (;;) {
        const int q = text.indexOf(answerTail, std::max(from, floor));
        if (q < 0)
            break;
        const int o = text.lastIndexOf(blue, q);
        if (o < std::max(from, floor)) {
            floor = q + answerTail.size();
            continue;
        }
        out += text.midRef(from, o - from);
        out += QStringLiteral("r_line'><i class='l_c'>");
        out += text.midRef(o + blue.size(), q - o - blue.size());
        out += QStringLiteral("</i></span>");
        from = floor = q + kCloseSpan.size();
    }
    out += text.midRef(from);
    out.remove(kAnswerPic);
    // Red as Qt exports it ("color:#ff0000;") gets the page's red class like the spaced form.
    out = redToMainColor(out);

    CMethodJieXi::writeSystemLog(QStringLiteral("strTextValue::::") + out);
    return qMakePair(numbers, out);
}

QString PageTextConverter::tianKongTwoHtmlToText(QString text)
{
    // The buttons go first, titles and all: the words the steps below look for may stand in a
    // title, which is the pop-up's and never the text's.
    text = buttonsToPictures(text, {});
    text = MarkupScan::dotsBack(text, QStringLiteral("spot"));
    text.remove(QStringLiteral("font_py"));

    // Brackets: "<i>" elements holding text that cannot be pinyin lose their tags.
    text = MarkupScan::replaceRuns(text, kOpenI, kCloseI, [](const QString &inner) -> QString {
        return hasHanZiDigitOrSpace(inner) ? inner
                                           : QString(QLatin1Char('(') + inner + QLatin1Char(')'));
    });

    text.replace(QStringLiteral("underline"), QStringLiteral("text-decoration: underline"));

    // Answers get their picture back after the run.
    QString out = MarkupScan::replaceRuns(
        text, QStringLiteral("r_line"), kCloseSpan, [](const QString &content) -> QString {
            return QStringLiteral("color:#0000ff;") + content + kCloseSpan + kAnswerPic;
        });

    out.replace(kMainColor, kRedTight);
    out.replace(QStringLiteral("class"), QStringLiteral("style"));
    qCDebug(lcMarkup) << "tianKongTwoHtmlToText:" << out;
    return out;
}

QPair<QString, QString> PageTextConverter::tianYiTianTextToHtml(QString html)
{
    static const QString runOpen = QStringLiteral("<span style=\" color:#38adff;\">");
    static const QString blank = QStringLiteral("<ul></ul>");
    static const QString zcOpen = QStringLiteral("<span class=\"zc-py\">");
    const QString text = MarkupScan::firstParagraph(html);
    QString first;

    int cut = -1;
    const auto runToBlank = [&first](const QString &content) -> QString {
        const int bracket = content.indexOf(QLatin1Char('('));
        if (bracket <= 0) {
            first = content;
            return blank;
        }
        QString pinYin = content.mid(bracket);
        pinYin.replace(QStringLiteral("("), kOpenI);
        pinYin.replace(QStringLiteral(")"), kCloseI);
        first = pinYin;
        return zcOpen + blank + pinYin + kCloseSpan;
    };
    const QString out = MarkupScan::replaceRuns(text, runOpen, kCloseSpan, runToBlank, &cut);

    // A blank whose pinyin was typed after the run.
    const QString withBlanks = MarkupScan::replaceRuns(
        out, blank + QLatin1Char('('), QStringLiteral(")"),
        [](const QString &pinYin) -> QString {
            return zcOpen + blank + kOpenI + pinYin + kCloseI + kCloseSpan;
        });

    QString result = MarkupScan::wrapBrackets(withBlanks, QStringLiteral("("), zcOpen, kCloseSpan,
                                              true);
    if (cut >= 0)
        result += text.midRef(cut); // a run without its end: the rest stays as typed
    qCDebug(lcMarkup) << "tianYiTianTextToHtml:" << first << result;
    return qMakePair(first, result);
}

// ---- Article pages ----------------------------------------------------------------------

static bool isHeadingKey(const QString &key)
{
    return key == QLatin1String("h1") || key == QLatin1String("h2") || key == QLatin1String("h3");
}

QString PageTextConverter::wenZhangTextToHtml(QString html, QString key)
{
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
    const QString dotPinYin = QStringLiteral("<span class='") + pyClass + QLatin1Char(' ')
                              + dotClass + QStringLiteral("'>");

    QString text = redToMainColor(html);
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
        QString out;
        out.reserve(text.size() + text.size() / 4);
        int from = 0;
        int nextOpen = -2;  // cached look-ups; -1: none left
        int nextClose = -2;
        const auto next = [&text](int &cache, const QString &needle, int pos) {
            if (cache == -1 || cache >= pos)
                return cache;
            cache = text.indexOf(needle, pos);
            return cache;
        };
        for (;;) {
            const int s = text.indexOf(highOpen, from);
            if (s < 0)
                break;
            const int contentStart = s + highOpen.size();
            int depth = 0;
            int pos = contentStart;
            int close = -1;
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
                break; // cut off: the rest stays as it is
            out += text.midRef(from, s - from);
            from = close + kCloseSpan.size();
            if (text.midRef(contentStart, innerOpen.size()) == innerOpen
                && contentStart + innerOpen.size() < close) {
                const int q = contentStart + innerOpen.size();
                const int classEnd = text.indexOf(text.at(q), q + 1);
                const int gt = classEnd < 0 ? -1 : text.indexOf(QLatin1Char('>'), classEnd);
                const int innerClose = gt < 0 ? -1 : text.indexOf(kCloseSpan, gt);
                if (innerClose >= 0 && innerClose + kCloseSpan.size() == close && gt + 1 < innerClose) {
                    out += QStringLiteral("<a href='javascript:;' class='")
                           + text.midRef(q + 1, classEnd - q - 1) + QStringLiteral(" m_c'>");
                    out += text.midRef(gt + 1, innerClose - gt - 1);
                    out += QStringLiteral("</a>");
                    continue;
                }
            }
            out += QStringLiteral("<a href=\"javascript:;\" class=\" m_c\">");
            out += text.midRef(contentStart, close - contentStart);
            out += QStringLiteral("</a>");
        }
        out += text.midRef(from);
        text = out;
    }

    // Blanks are the text's: they are wrapped before the buttons bring their titles in, so a
    // title stays inside its button.
    text = addBlankSpans(text);
    text = convertPopupMarks(text, key, popups, true, nullptr);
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
    {
        QString out;
        out.reserve(text.size() + text.size() / 4);
        MarkupScan::TagState tags(text);
        int from = 0;
        int search = 0;
        for (;;) {
            const int s = text.indexOf(mc, search);
            if (s < 0)
                break;
            if (!tags.inside(s)) {
                search = s + 1;
                continue;
            }
            const int gt = text.indexOf(QLatin1Char('>'), s);
            const int e = gt < 0 ? -1 : text.indexOf(linkEnd, gt);
            if (e < 0)
                break;
            out += text.midRef(from, s - from);
            out += text.midRef(s + mc.size(), gt + 1 - s - mc.size());
            out += QStringLiteral("<span style=\"color:#0000FF;\">");
            out += text.midRef(gt + 1, e - gt - 1);
            out += kCloseSpan;
            from = search = e;
        }
        out += text.midRef(from);
        text = out;
    }
    text = MarkupScan::rewriteTagPairs(
        text, QStringLiteral("<a href"), [](const QString &) { return QString(); }, QString(),
        QString(), true);
    text.remove(linkEnd);
    text = bracketsBack(text);
    text = MarkupScan::replaceInTags(text, kMainColor, kRedTight);
    text = MarkupScan::replaceInTags(text, QStringLiteral("class"), QStringLiteral("style"));
    text = MarkupScan::replaceInTags(text, QStringLiteral("underline"), QStringLiteral("text-decoration: underline;"));
    text = MarkupScan::replaceInTags(text, QStringLiteral("style='xhx_w'"), QStringLiteral("class='xhx_w'"));
    text = MarkupScan::replaceInTags(text, QStringLiteral("style='selectCheck'"), QStringLiteral("class='selectCheck'"));
    qCDebug(lcMarkup) << "wenZhangHtmlToText:" << text;
    return text;
}
