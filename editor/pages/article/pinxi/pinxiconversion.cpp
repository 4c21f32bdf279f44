#include "pinxiconversion.h"

#include "articletext.h"
#include "cmethodjiexi.h"
#include "markupscan.h"
#include "pagetextconverter.h"

#include <QVector>

#include <algorithm>

namespace {

const QString kSpacePicture = QStringLiteral("<img src=\":/main/resource/image/main/baocun.png\" />");
const QString kSpacePictureSingle = QStringLiteral("<img src = ':/main/resource/image/main/baocun.png' />");
const QString kEndSpan = QStringLiteral("</span>");
const QString kPyOpen = QStringLiteral("<span class='font_py'>");

// A whole number written plainly ("7", not "07" or " 7").
bool plainNumber(const QString &text, int *value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || QString::number(n) != text)
        return false;
    *value = n;
    return true;
}

bool plainKey(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            return false;
    }
    return true;
}

// The next span tag at or after from whose class value holds word as one of its classes (a
// passage both red and underlined carries both); -1 when none. quoteEnd gets the position of
// the quotation mark that closes the class value.
int spanWithClass(const QString &text, int from, const QString &word, int *quoteEnd)
{
    static const QString spanOpen = QStringLiteral("<span");
    for (int s = text.indexOf(spanOpen, from); s >= 0; s = text.indexOf(spanOpen, s + 1)) {
        const int gt = text.indexOf(QLatin1Char('>'), s);
        if (gt < 0)
            return -1;
        const int c = text.indexOf(QLatin1String("class="), s);
        if (c < 0 || c > gt || c + 6 >= gt)
            continue;
        const QChar quote = text.at(c + 6);
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
            continue;
        const int close = text.indexOf(quote, c + 7);
        if (close < 0 || close > gt)
            continue;
        const QStringList classes = text.mid(c + 7, close - c - 7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (classes.contains(word)) {
            *quoteEnd = close;
            return s;
        }
    }
    return -1;
}

// Walks the anchors that stand before pictures: marker pictures name the span they mark,
// icon pictures become the page's icon images.
QString walkAnchors(QString p, int duanLuo, const QList<struPinXiIconTxt> &icons, PinXiConversion::Marks *marks)
{
    static const QString anchorImg = QStringLiteral("</a><img");
    int walk = 0;
    // A marker names the last span of its kind before it that no marker of its kind named yet
    // (a mark within or across the other kind's parts that one into spans: the marker stands
    // after the last of them); a marker without one before it names the next. One span
    // position per kind, as one span may carry both.
    int redPos = 0;
    int linePos = 0;
    for (;;) {
        const int k = p.indexOf(anchorImg, walk);
        if (k < 0) {
            // An anchor without a picture: the paragraph's first anchor goes.
            if (p.indexOf(QLatin1String("></a>"), walk) >= 0) {
                const int a = p.indexOf(QLatin1String("<a name"));
                const int e = a < 0 ? -1 : p.indexOf(QLatin1String("></a>"), a);
                if (a >= 0 && e >= 0)
                    p.remove(a, e + 5 - a);
            }
            break;
        }
        const int anchor = p.lastIndexOf(QLatin1String("<a name="), k);
        const int anchorEnd = anchor < 0 ? -1 : p.indexOf(QLatin1Char('>'), anchor);
        const int imgStart = k + 4;
        const int slashGt = p.indexOf(QLatin1String("/>"), imgStart);
        if (anchor < 0 || anchorEnd < 0 || anchorEnd > k || slashGt < 0)
            break;
        int imgEnd = slashGt + 2;
        QString name = p.mid(anchor + 8, anchorEnd - anchor - 8);
        name.remove(QLatin1Char('"'));
        name.remove(QLatin1Char('\''));
        const QString tag = p.mid(imgStart, imgEnd - imgStart);
        int number = 0;
        if (!plainNumber(name, &number)) {
            walk = imgEnd;
            continue;
        }
        const bool red = tag.contains(QLatin1String("zici_n"));
        const bool line = !red && tag.contains(QLatin1String("pinju_n"));
        if (red || line) {
            int quoteEnd = -1;
            int &spanPos = red ? redPos : linePos;
            int &otherPos = red ? linePos : redPos;
            const QString spanClass = red ? QStringLiteral("main-color") : QStringLiteral("text_line");
            int s = -1;
            for (int from = spanPos, end = -1;;) {
                const int next = spanWithClass(p, from, spanClass, &end);
                if (next < 0 || next >= anchor)
                    break;
                s = next;
                quoteEnd = end;
                from = next + 1;
            }
            if (s < 0)
                s = spanWithClass(p, spanPos, spanClass, &quoteEnd);
            if (s >= 0) {
                const QString attribute = QStringLiteral(" %1='%2' ")
                                              .arg(red ? QStringLiteral("red_index") : QStringLiteral("line_index"))
                                              .arg(number);
                p.insert(quoteEnd + 1, attribute);
                spanPos = p.indexOf(QLatin1Char('>'), quoteEnd) + 1;
                if (otherPos > quoteEnd)
                    otherPos += attribute.size();
                if (quoteEnd < imgStart)
                    imgEnd += attribute.size();
            }
            (red ? marks->red : marks->line) << QString::number(number);
            walk = imgEnd;
            continue;
        }
        if (tag.contains(QLatin1String("_icon.png"))) {
            const int iconAt = tag.indexOf(QLatin1String("_icon"));
            const int slash = tag.lastIndexOf(QLatin1Char('/'), iconAt);
            const QString key = slash < 0 ? QString() : tag.mid(slash + 1, iconAt - slash - 1);
            if (!plainKey(key))
                break;
            QString title;
            for (const struPinXiIconTxt &icon : icons) {
                if (icon.id == number) {
                    title = icon.title;
                    break;
                }
            }
            const QString page = QStringLiteral("<img title='") + ArticleText::escapeAttribute(title)
                                 + QStringLiteral("' src='images/") + key + QStringLiteral(".png' data-index='")
                                 + QString::number(duanLuo) + QStringLiteral("' data-name='") + QString::number(number)
                                 + QStringLiteral("' class='icon_img'  />");
            p.replace(imgStart, imgEnd - imgStart, page);
            marks->icon << QString::number(number);
            walk = imgStart + page.size();
            continue;
        }
        break;
    }
    return p;
}

QString letterSpans(QString p)
{
    p.replace(QStringLiteral("……"), QStringLiteral("<span class='letter_0'>……</span>"));
    p.replace(QStringLiteral("......"), QStringLiteral("<span class='letter_0'>……</span>"));
    p.replace(QStringLiteral("——"), QStringLiteral("<span class='letter_0'>——</span>"));
    p.replace(QStringLiteral("__"), QStringLiteral("<span class='letter_0'>__</span>"));
    return p;
}

// Puts the marker pictures of the mark attributes (red_index, line_index) of each span before
// the span's own end (a placeholder span inside the mark is counted) and drops the attributes.
// Only the span's own attributes count, never text inside another attribute's value.
QString markersBack(const QString &content)
{
    static const QString spanOpen = QStringLiteral("<span");
    struct Edit
    {
        int pos;
        int length;
        QString text;
    };
    QVector<Edit> edits;
    int search = 0;
    for (;;) {
        const int s = content.indexOf(spanOpen, search);
        if (s < 0)
            break;
        int tagEnd = -1;
        const QVector<MarkupScan::Attribute> attributes = MarkupScan::tagAttributes(content, s, &tagEnd);
        if (tagEnd < 0)
            break;
        search = tagEnd;
        QString tag = content.mid(s, tagEnd - s);
        QString markers;
        int number = 0;
        bool marked = false;
        for (int i = attributes.size() - 1; i >= 0; --i) {
            const MarkupScan::Attribute &attribute = attributes.at(i);
            const bool red = attribute.name == QLatin1String("red_index");
            if (!red && attribute.name != QLatin1String("line_index"))
                continue;
            marked = true;
            tag.remove(attribute.start - s, attribute.end - attribute.start);
            if (plainNumber(attribute.value, &number)) {
                const QString marker = PinXiConversion::imageHtml(
                    red ? PinXiConversion::redMarker() : PinXiConversion::lineMarker(), number);
                // Saving puts each mark's attribute first in the tag: the last one stands first.
                markers += marker;
            }
        }
        if (!marked)
            continue;
        edits << Edit{s, tagEnd - s, tag};
        const int close = MarkupScan::spanClose(content, tagEnd);
        if (close >= 0 && !markers.isEmpty())
            edits << Edit{close, 0, markers};
    }
    if (edits.isEmpty())
        return content;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.pos < b.pos; });
    QString out;
    out.reserve(content.size() + edits.size() * 64);
    int from = 0;
    for (const Edit &edit : edits) {
        out += content.midRef(from, edit.pos - from);
        out += edit.text;
        from = edit.pos + edit.length;
    }
    out += content.midRef(from);
    return out;
}

// The icons of the page form ("<img" with a data-name and the source "images/<kind>.png") to
// the edit form's icon pictures. The tag is built anew from its kind and number: its title
// (the annotation's, kept in the annotation's entry) never reaches the text box, whose reader
// would take a backslash before a quotation mark for an escape.
QString iconsBack(const QString &content)
{
    static const QString imgOpen = QStringLiteral("<img");
    QString out;
    int from = 0;
    int search = 0;
    for (;;) {
        const int s = content.indexOf(imgOpen, search);
        if (s < 0)
            break;
        int tagEnd = -1;
        const QVector<MarkupScan::Attribute> attributes = MarkupScan::tagAttributes(content, s, &tagEnd);
        if (tagEnd < 0)
            break;
        search = tagEnd;
        const QString source = MarkupScan::attributeValue(attributes, QStringLiteral("src"));
        const QString name = MarkupScan::attributeValue(attributes, QStringLiteral("data-name"));
        if (name.isNull() || !source.startsWith(QLatin1String("images/")) || !source.endsWith(QLatin1String(".png")))
            continue;
        const QString key = source.mid(7, source.size() - 11);
        int number = 0;
        if (!plainKey(key) || !plainNumber(name, &number))
            continue;
        out += content.midRef(from, s - from);
        out += PinXiConversion::imageHtml(PinXiConversion::iconPicture(key), number);
        from = tagEnd;
    }
    if (from == 0)
        return content;
    out += content.midRef(from);
    return out;
}

} // namespace

const QString &PinXiConversion::redMarker()
{
    static const QString m = QStringLiteral(":/pinxi/resource/image/pinxi/zici_n.png");
    return m;
}

const QString &PinXiConversion::lineMarker()
{
    static const QString m = QStringLiteral(":/pinxi/resource/image/pinxi/pinju_n.png");
    return m;
}

QString PinXiConversion::iconPicture(const QString &key)
{
    return QStringLiteral(":/pinxi/resource/image/pinxi/%1_icon.png").arg(key);
}

QString PinXiConversion::imageHtml(const QString &resource, int number)
{
    return QStringLiteral("<img src = '") + resource + QStringLiteral("' id=\"") + QString::number(number)
           + QStringLiteral("\"/>");
}

PinXiConversion::Collected PinXiConversion::paragraphsOf(const QString &exportedHtml, const QString &heading,
                                                         int &duanLuo, const QList<struPinXiIconTxt> &icons,
                                                         const QList<struPinXiMarkTxt> &lines,
                                                         const QList<struPinXiMarkTxt> &reds)
{
    Collected collected;
    QString html = exportedHtml;
    html.remove(QStringLiteral("</body></html>"));
    CMethodJieXi::writeSystemLog(QStringLiteral("strTextEditHtml: %1").arg(html));
    QStringList parts = html.split(QLatin1Char('\n'));
    int body = -1;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i).contains(QLatin1String("<body"))) {
            body = i;
            break;
        }
    }
    parts = parts.mid(body >= 0 ? body + 1 : 1);
    for (int i = 0; i < parts.size(); ++i) {
        if (heading.isEmpty())
            ++duanLuo;
        QString p = parts.at(i);
        const int open = p.indexOf(QLatin1String("<p"));
        if (open >= 0) {
            const int close = p.indexOf(QLatin1Char('>'), open);
            p.remove(open, close < 0 ? p.size() - open : close - open + 1);
        }
        p.remove(QStringLiteral("</p>"));
        Marks marks;
        p = paragraphToPage(p, duanLuo, icons, &marks);
        for (const struPinXiMarkTxt &mark : reds) {
            if (marks.red.contains(QString::number(mark.index)))
                collected.reds << mark;
        }
        for (const struPinXiMarkTxt &mark : lines) {
            if (marks.line.contains(QString::number(mark.index)))
                collected.lines << mark;
        }
        struPinXiTxt paragraph;
        paragraph.index = i;
        paragraph.content = p;
        for (const struPinXiIconTxt &icon : icons) {
            if (marks.icon.contains(QString::number(icon.id)))
                paragraph.iconTxt << icon;
        }
        collected.paragraphs << paragraph;
    }
    return collected;
}

QString PinXiConversion::paragraphToPage(QString p, int duanLuo, const QList<struPinXiIconTxt> &icons, Marks *marks)
{
    Marks local;
    if (!marks)
        marks = &local;
    // The box writes a span's formatting into its style attribute: an underlined span becomes
    // a text_line span, a red one main-color, a grey one (a red mark taken off) plain. Words
    // the teacher typed are text and stay.
    p = ArticleText::replaceInTags(p, QStringLiteral("style"), QStringLiteral("class"));
    p = ArticleText::replaceInTags(p, QStringLiteral("text-decoration: underline;"), QStringLiteral("text_line"));
    p = ArticleText::replaceInTags(p, QStringLiteral("color:#ff0000;"), QStringLiteral("main-color"));
    p = ArticleText::replaceInTags(p, QStringLiteral("color:#828282;"), QString());
    p.remove(QStringLiteral("<br />"));
    p.replace(kSpacePicture, QStringLiteral("&emsp;"));
    p.replace(kSpacePictureSingle, QStringLiteral("&emsp;"));
    p = walkAnchors(p, duanLuo, icons, marks);
    // Marker pictures and any other picture; the icons now begin "<img title".
    p = MarkupScan::removeRuns(p, QStringLiteral("<img src"), QStringLiteral("/>"));
    p.replace(QLatin1Char('"'), QLatin1Char('\''));
    p = MarkupScan::removeRuns(p, QStringLiteral("<a name"), QStringLiteral("></a>"));
    p = pinYinSpans(p);
    return letterSpans(p);
}

QString PinXiConversion::pinYinSpans(QString text)
{
    int start = 0;
    for (;;) {
        const int p = text.indexOf(QLatin1Char('('), start);
        if (p < 0)
            break;
        const int q = text.indexOf(QLatin1Char(')'), p);
        if (q < 0)
            break;   // an unmatched bracket ends the scan
        const int c = MarkupScan::charBefore(text, p, 0);
        if (c < 0) {
            start = p + 1;   // a paragraph that starts with "(" stays as it is
            continue;
        }
        const QString word = text.mid(c, q - c + 1);
        const QString content = text.mid(p + 1, q - p - 1);
        const bool pinYin = !content.contains(QLatin1Char('(')) && PageTextConverter::isPinYin(content);
        // ";" ends an entity of the text ("&gt;"): it carries no pinyin.
        if (!pinYin || text.at(c) == QLatin1Char(';')) {
            start = c + word.size();
            continue;
        }
        if (!word.contains(QLatin1Char('>'))) {
            QString span = kPyOpen + word + kEndSpan;
            span.replace(QLatin1Char('('), QStringLiteral("<i>"));
            span.replace(QLatin1Char(')'), QStringLiteral("</i>"));
            text.replace(c, word.size(), span);
            start = c + 33;
            continue;
        }
        // The bracket follows a marked single character: its pinyin span closes inside the mark.
        const int markEnd = p - kEndSpan.size();
        const int ch = markEnd >= 0 ? MarkupScan::charBefore(text, markEnd, 0) : -1;
        if (ch < 0 || text.midRef(markEnd, kEndSpan.size()) != kEndSpan || text.at(ch) == QLatin1Char('>')) {
            start = c + word.size();
            continue;
        }
        QString span = kPyOpen + text.mid(ch, q - ch + 1) + kEndSpan;
        span.replace(QLatin1Char('('), QStringLiteral("<i>"));
        span.replace(QLatin1Char(')'), QStringLiteral("</i>"));
        span.remove(kEndSpan);
        span += kEndSpan + kEndSpan;
        text.replace(ch, q - ch + 1, span);
        start = ch + 33;
    }
    return text;
}

QString PinXiConversion::pageToEdit(QString content)
{
    content = PageTextConverter::getFuXuanKuang(content);
    content = ArticleText::replaceInTags(content, QStringLiteral("class"), QStringLiteral("style"));
    content = ArticleText::replaceInTags(content, QStringLiteral("text_line"), QStringLiteral("text-decoration: underline;"));
    content = ArticleText::replaceInTags(content, QStringLiteral("main-color"), QStringLiteral("color:#ff0000;"));
    content.remove(QStringLiteral("<a href='javascript:;' style='font_py'>"));
    content.remove(QStringLiteral("</a>"));
    content.replace(QStringLiteral("<i>"), QStringLiteral("("));
    content.replace(QStringLiteral("</i>"), QStringLiteral(")"));
    static const QString pyStyle = QStringLiteral("style='font_py'");
    for (int from = 0;;) {
        const int hit = content.indexOf(pyStyle, from);
        if (hit < 0)
            break;
        if (hit >= 1) {
            const int close = content.indexOf(kEndSpan, hit);
            if (close >= 0)
                content.remove(close, kEndSpan.size());
        }
        from = hit + 1;
    }
    content.remove(QStringLiteral("<span style='font_py'>"));
    return content;
}

QString PinXiConversion::pinXiHtmlToText(QString content)
{
    content = markersBack(content);
    content.replace(QStringLiteral("</span<"), QStringLiteral("</span><"));
    content.replace(QStringLiteral(">>"), QStringLiteral(">"));
    content = iconsBack(content);
    CMethodJieXi::writeSystemLog(QStringLiteral("strContent---%1").arg(content));
    return content;
}
