/*
 * Turns a text appreciation page into the szData literal and reads such a literal back into
 * records. Both directions walk the same nesting: paragraphs with their icons, then underlined
 * sentences, red words and the footer. Annotation texts change between edit form and page form on
 * the way, while paragraph content passes through unchanged. Picture names are checked on reading
 * only, and one counter in the page collects the refusals from icons and marks alike.
 */
#include "pinxipagefile.h"

#include "mediafilecopy.h"
#include "pagetextconverter.h"
#include "scriptdatareader.h"

namespace {

using W = PageLiteralWriter;

QStringList converted(const QStringList &items, QString (*convert)(QString))
{
    QStringList out;
    out.reserve(items.size());
    for (const QString &item : items)
        out << convert(item);
    return out;
}

// An empty hidden text is written as one empty string.
QStringList hidden(const QStringList &items, QString (*convert)(QString))
{
    // Read back, such a list has one entry, not none, so code that looks for hidden text can't go
    // by the list's size alone.
    return items.isEmpty() ? QStringList{QString()} : converted(items, convert);
}

// Serves both kinds of mark; they differ only in the key of their number, line_index or red_index.
// markText is not written, so it is empty after a load.
void writeMark(W &w, const struPinXiMarkTxt &mark, const QString &indexName)
{
    w.beginObject();
    w.member(indexName, QString::number(mark.index));
    w.key(QStringLiteral("textArr")).strings(converted(mark.textArr, &PageTextConverter::zhanWeiFuToHtml));
    w.member(QStringLiteral("img"), mark.img);
    w.key(QStringLiteral("hideTxt")).strings(hidden(mark.hideTxt, &PageTextConverter::zhanWeiFuToHtml));
    w.member(QStringLiteral("img1"), mark.img1);
    w.endObject();
}

// Gives one output string for each element, blank ones included, so paragraph positions survive. A
// value that is no array gives an empty list.
QStringList strings(const DataValue &list)
{
    QStringList out;
    if (!list.isArray())
        return out;
    for (const QString &k : list.keys())
        out << PageTextConverter::htmlToZhanWeiFu(ScriptDataReader::str(list.property(k)));
    return out;
}

// Blanks around the digits are accepted: " 12 " gives 12. Empty text, "3a" or a number too large
// for int gives 0, so several broken entries can share the number 0.
int number(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A refused name is replaced by an empty one and counted; the record around it is still kept. An
// empty name is normal and does not count.
QString picture(const DataValue &object, const QString &name, int &refused)
{
    const QString value = ScriptDataReader::str(object, name);
    if (value.isEmpty() || MediaFileCopy::isBareFileName(value))
        return value;
    ++refused;
    return QString();
}

QList<struPinXiMarkTxt> readMarks(const DataValue &list, const QString &indexName, int &refused)
{
    QList<struPinXiMarkTxt> marks;
    if (!list.isArray())
        return marks;
    for (const QString &k : list.keys()) {
        const DataValue entry = list.property(k);
        struPinXiMarkTxt mark;
        mark.index = number(ScriptDataReader::str(entry, indexName));
        mark.textArr = strings(entry.property(u"textArr"));
        mark.img = picture(entry, QStringLiteral("img"), refused);
        mark.hideTxt = strings(entry.property(u"hideTxt"));
        mark.img1 = picture(entry, QStringLiteral("img1"), refused);
        marks << mark;
    }
    return marks;
}

} // namespace

// Every begin call needs its matching end call in the same order, since the nesting of the literal
// comes from these calls alone. Paragraphs are written in list order without their index.
PageLiteralWriter PinXiPageFile::write(const Page &page)
{
    W w(QStringLiteral("szData"));
    w.beginObject();
    w.key(QStringLiteral("szTxt"), QStringLiteral(": ")).beginArray(W::AfterEach);
    for (const struPinXiTxt &paragraph : page.paragraphs) {
        w.beginObject(W::AfterEach);
        w.member(QStringLiteral("content"), paragraph.content);
        w.key(QStringLiteral("iconTxt")).beginArray();
        for (const struPinXiIconTxt &icon : paragraph.iconTxt) {
            w.beginObject();
            // The number goes out, not the name field as it was read: an icon read with the name "
            // 7" has the id 7 and is written as "7".
            w.member(QStringLiteral("name"), QString::number(icon.id));
            w.member(QStringLiteral("title"), icon.title);
            w.key(QStringLiteral("iconArr")).strings(converted(icon.iconArr, &PageTextConverter::replaceZhanWeiFuValue));
            w.member(QStringLiteral("img"), icon.img);
            w.key(QStringLiteral("hideTxt")).strings(hidden(icon.hideTxt, &PageTextConverter::replaceZhanWeiFuValue));
            w.member(QStringLiteral("img1"), icon.img1);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    w.key(QStringLiteral("underLineTxt"), QStringLiteral(": ")).beginObject();
    w.member(QStringLiteral("title"), QStringLiteral("品句"), QLatin1Char('\''));
    w.key(QStringLiteral("lineArr")).beginArray();
    for (const struPinXiMarkTxt &mark : page.lines)
        writeMark(w, mark, QStringLiteral("line_index"));
    w.endArray().endObject();
    w.key(QStringLiteral("redTxt"), QStringLiteral(": ")).beginObject();
    w.member(QStringLiteral("title"), QStringLiteral("品词"), QLatin1Char('\''));
    w.key(QStringLiteral("redArr")).beginArray();
    for (const struPinXiMarkTxt &mark : page.reds)
        writeMark(w, mark, QStringLiteral("red_index"));
    w.endArray().endObject();
    w.member(QStringLiteral("footer"), page.footer);
    w.endObject();
    return w;
}

// Fills a fresh page, so nothing of an earlier one remains. Parts that are missing or no arrays
// leave their lists empty, and the rest is still read.
PinXiPageFile::Page PinXiPageFile::read(const DataValue &value)
{
    Page page;
    const DataValue paragraphs = value.property(u"szTxt");
    if (paragraphs.isArray()) {
        int position = 0;
        for (const QString &k : paragraphs.keys()) {
            const DataValue element = paragraphs.property(k);
            struPinXiTxt paragraph;
            // The index is the position in the file, counted from 0; duanLuo of the icons stays 0.
            paragraph.index = position++;
            paragraph.content = ScriptDataReader::str(element, QStringLiteral("content"));
            const DataValue icons = element.property(u"iconTxt");
            if (icons.isArray()) {
                for (const QString &ik : icons.keys()) {
                    const DataValue entry = icons.property(ik);
                    struPinXiIconTxt icon;
                    icon.name = ScriptDataReader::str(entry, QStringLiteral("name"));
                    icon.id = number(icon.name);
                    icon.title = ScriptDataReader::str(entry, QStringLiteral("title"));
                    icon.iconArr = strings(entry.property(u"iconArr"));
                    icon.img = picture(entry, QStringLiteral("img"), page.refusedPictures);
                    // The key is not in the file, so it depends on the title just read and has to
                    // be set after it.
                    icon.key = PageTextConverter::getPinXiKey(icon.title);
                    icon.hideTxt = strings(entry.property(u"hideTxt"));
                    icon.img1 = picture(entry, QStringLiteral("img1"), page.refusedPictures);
                    paragraph.iconTxt << icon;
                }
            }
            page.paragraphs << paragraph;
        }
    }
    page.lines = readMarks(value.property(u"underLineTxt").property(u"lineArr"), QStringLiteral("line_index"),
                           page.refusedPictures);
    page.reds = readMarks(value.property(u"redTxt").property(u"redArr"), QStringLiteral("red_index"),
                          page.refusedPictures);
    page.footer = ScriptDataReader::str(value, QStringLiteral("footer"));
    return page;
}
