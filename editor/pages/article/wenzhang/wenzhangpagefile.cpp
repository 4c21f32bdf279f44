/*
 * Translates an article page between the Page record, the spokeData literal and the HTML of the
 * text boxes. write puts each text's pop-ups beside that text, while read gathers the pop-ups of
 * all texts into one list and then renumbers marks and entries together. contentToEdit and
 * cleanedBlockHtml work in opposite directions over the same pairs of pictures and page codes, so
 * a change to one needs the matching change in the other. The functions keep no state between
 * calls.
 */
#include "wenzhangpagefile.h"

#include "articletext.h"
#include "marknumbers.h"
#include "markupscan.h"
#include "mediafilecopy.h"
#include "pagetextconverter.h"
#include "scriptdatareader.h"
#include "tankuanglist.h"

namespace {

using W = PageLiteralWriter;

// These pairs are matched character by character, including quotes and spaces. The pictures are
// spelled as Qt exports an image (double quotes, a space before the slash) and the inputs as the
// page stores them (single quotes); a different spelling would pass through unconverted.
const QString kSpacePicture = QStringLiteral("<img src=\":/main/resource/image/main/baocun.png\" />");
const QString kBlankPicture = QStringLiteral("<img src=\":/main/resource/image/main/xiahuaxian.png\" />");
const QString kCheckPicture = QStringLiteral("<img src=\":/main/resource/image/main/fuxuankuang.png\" />");
const QString kBlankInput = QStringLiteral("<input type='text' class='xhx_w' > </input>");
const QString kCheckInput = QStringLiteral("<input type='checkbox' class='selectCheck' />");

struct Shape
{
    // The slot is searched for when writing and readBack when loading, each as a part of the given
    // name. "juxing" is written as "lab1.png"; on loading, "lab1" is found in that name and gives
    // the juxing picture.
    const char *slot;
    const char *written;
    const char *readBack;
    const char *picture;
};
const Shape kShapes[] = {
    {"juxing", "lab1.png", "lab1", ":/shengziciyu/resource/image/shengziciyu/juxing.png"},
    {"tuoyuan", "lab2.png", "lab2", ":/shengziciyu/resource/image/shengziciyu/tuoyuan.png"},
    {"xingxing", "lab3.png", "lab3", ":/shengziciyu/resource/image/shengziciyu/xingxing.png"},
};

// The pop-ups of the marks in one text: "{" for the first number, ",{" for the others, a
// number without a pop-up writing nothing.
void writeEntries(W &w, const QString &content, const QList<struTanKuangInfo> &popups)
{
    w.key(QStringLiteral("iconTxt")).beginArray(W::Manual);
    const QStringList numbers = PageTextConverter::editBtnToTanKuang(content);
    for (int k = 0; k < numbers.size(); ++k) {
        // When several pop-ups share a number, the first of them is written.
        const int at = TanKuangList::firstIndexOf(popups, numbers.at(k));
        if (at < 0)
            continue;
        if (k > 0)
            w.comma();
        const struTanKuangInfo &popup = popups.at(at);
        w.beginObject();
        w.member(QStringLiteral("name"), popup.name);
        w.member(QStringLiteral("dataIndex"), QString::number(popup.dataIndex));
        w.key(QStringLiteral("iconArr")).strings(popup.iconArr);
        w.member(QStringLiteral("img"), popup.img);
        w.endObject();
    }
    w.endArray();
}

QString picture(const QString &name, int &refused)
{
    // An empty name means no picture and is not counted. A name such as "pics/a.png" is not bare:
    // it comes back empty and raises the counter the caller can report.
    if (name.isEmpty() || MediaFileCopy::isBareFileName(name))
        return name;
    ++refused;
    return QString();
}

// The entries' numbers are taken later, with the marks' (numbers gets each as the file has it).
void readEntries(const DataValue &list, QList<struTanKuangInfo> &out, QStringList &numbers, int &refused)
{
    // Anything but an array counts as no pop-ups.
    if (!list.isArray())
        return;
    // Each round adds one string to numbers and one record to out. read later pairs the two by
    // position, so an entry must not be skipped in one of them alone.
    for (const QString &k : list.keys()) {
        const DataValue entry = list.property(k);
        struTanKuangInfo popup;
        numbers << ScriptDataReader::str(entry, QStringLiteral("dataIndex"));
        popup.name = ScriptDataReader::str(entry, QStringLiteral("name"));
        const DataValue lines = entry.property(u"iconArr");
        if (lines.isArray()) {
            for (const QString &lk : lines.keys())
                popup.iconArr << ScriptDataReader::str(lines.property(lk));
        }
        popup.img = picture(ScriptDataReader::str(entry, QStringLiteral("img")), refused);
        out << popup;
    }
}

// Removes from each "font-family:" standing in a tag through its ";".
QString withoutFontFamilies(const QString &html)
{
    // For each hit the callback returns the range to drop. "font-family:'A'; color:#ff0000;"
    // inside a tag becomes " color:#ff0000;".
    return MarkupScan::splice(
        html, QStringLiteral("font-family:"),
        [&html](int at, int) {
            const int semi = html.indexOf(QLatin1Char(';'), at);
            // an unended declaration ends the clean-up
            return semi < 0 ? MarkupScan::Cut::stop() : MarkupScan::Cut::replace(at, semi + 1, QString());
        },
        MarkupScan::Where::InTags);
}

} // namespace

PageLiteralWriter WenZhangPageFile::write(const Page &page)
{
    W w(QStringLiteral("spokeData"));
    w.beginObject(W::Manual);
    // Pointers let one loop serve the three headings; the order here must match that of keys.
    const struWenZhangInfo *headings[] = {&page.h1, &page.h2, &page.h3};
    const QString keys[] = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3")};
    for (int i = 0; i < 3; ++i) {
        w.key(keys[i]).beginObject();
        w.member(QStringLiteral("align"), headings[i]->align);
        w.member(QStringLiteral("content"), headings[i]->content);
        writeEntries(w, headings[i]->content, page.popups);
        w.endObject().comma();
    }
    w.space().key(QStringLiteral("spokeTxt"), QStringLiteral(": ")).beginArray(W::AfterEach);
    for (const struWenZhangInfo &block : page.blocks) {
        // An empty align is what marks a text block. A block with an align is written as a picture
        // block, without shape or pop-ups.
        if (block.align.isEmpty()) {
            w.beginObject();
            // Written even when there is no shape and the name is empty, because read recognises a
            // text block by the presence of this key.
            w.member(QStringLiteral("img"), shapeName(block.img));
            w.member(QStringLiteral("content"), block.content);
            writeEntries(w, block.content, page.popups);
            w.endObject();
        } else {
            w.beginObject(W::AfterEach);
            // For a picture block the content is the picture's file name, not markup.
            w.member(QStringLiteral("content"), block.content);
            w.member(QStringLiteral("align"), block.align);
            w.endObject();
        }
    }
    w.endArray().comma();
    w.member(QStringLiteral("bg"), page.bg).comma();
    w.member(QStringLiteral("footer"), page.footer);
    w.endObject();
    return w;
}

WenZhangPageFile::Page WenZhangPageFile::read(const DataValue &value)
{
    Page page;
    QStringList numbers;
    struWenZhangInfo *headings[] = {&page.h1, &page.h2, &page.h3};
    const char16_t *keys[] = {u"h1", u"h2", u"h3"};
    // Headings come before blocks, so page.popups follows the order of the file.
    for (int i = 0; i < 3; ++i) {
        const DataValue heading = value.property(QStringView(keys[i]));
        headings[i]->align = ScriptDataReader::str(heading, QStringLiteral("align"));
        headings[i]->content = ScriptDataReader::str(heading, QStringLiteral("content"));
        readEntries(heading.property(u"iconTxt"), page.popups, numbers, page.refusedPictures);
    }
    const DataValue blocks = value.property(u"spokeTxt");
    if (blocks.isArray()) {
        for (const QString &k : blocks.keys()) {
            const DataValue element = blocks.property(k);
            struWenZhangInfo block;
            // The test is for the key, not its value: a text block without a shape has an empty
            // img and must not be taken for a picture block.
            if (element.keys().contains(QStringLiteral("img"))) {
                block.img = ScriptDataReader::str(element, QStringLiteral("img"));
                block.content = ScriptDataReader::str(element, QStringLiteral("content"));
                readEntries(element.property(u"iconTxt"), page.popups, numbers, page.refusedPictures);
            } else {
                // Here content names a file, so it goes through the same bare-name check as the
                // pop-up pictures and the background. A refused name leaves a block with empty
                // content; the block itself stays.
                block.align = ScriptDataReader::str(element, QStringLiteral("align"));
                block.content = picture(ScriptDataReader::str(element, QStringLiteral("content")), page.refusedPictures);
                // A picture block needs a position: a file without one shows it in the middle.
                if (block.align.isEmpty())
                    block.align = QStringLiteral("center");
            }
            page.blocks << block;
        }
    }
    page.bg = picture(ScriptDataReader::str(value, QStringLiteral("bg")), page.refusedPictures);
    page.footer = ScriptDataReader::str(value, QStringLiteral("footer"));

    // Mark numbers in another form than the editor's get fresh ones, marks and entries alike.
    MarkNumbers marks;
    // All numbers, from entries and marks alike, are shown to marks before the first take. It then
    // knows the whole page when it has to hand out a fresh number, including numbers that appear
    // further down.
    for (const QString &number : numbers)
        marks.see(number);
    for (const struWenZhangInfo *text : headings)
        marks.seeButtons(text->content);
    // Picture blocks are left out here and in the take pass, since their content is a file name
    // and holds no marks.
    for (const struWenZhangInfo &block : page.blocks) {
        if (block.align.isEmpty())
            marks.seeButtons(block.content);
    }
    for (struWenZhangInfo *text : headings)
        text->content = marks.takeButtons(text->content);
    for (struWenZhangInfo &block : page.blocks) {
        if (block.align.isEmpty())
            block.content = marks.takeButtons(block.content);
    }
    // The entry is looked up by the string the file had, the same one its mark carried, so both
    // end with the same number. numbers and page.popups have equal length because readEntries
    // fills them together.
    for (int i = 0; i < page.popups.size(); ++i)
        page.popups[i].dataIndex = marks.take(numbers.at(i));
    return page;
}

QString WenZhangPageFile::shapeName(const QString &slot)
{
    // A part of the name is enough, so a slot given as a whole path such as ":/x/juxing.png" also
    // yields "lab1.png". The first row that fits wins.
    for (const Shape &shape : kShapes) {
        if (slot.contains(QLatin1String(shape.slot)))
            return QLatin1String(shape.written);
    }
    return QString();
}

QString WenZhangPageFile::shapePicture(const QString &img)
{
    // Gives a piece of HTML ready for a text box, not a bare path.
    for (const Shape &shape : kShapes) {
        if (img.contains(QLatin1String(shape.readBack)))
            return QStringLiteral("<img src='") + QLatin1String(shape.picture) + QStringLiteral("' />");
    }
    return QString();
}

QString WenZhangPageFile::contentToEdit(const QString &content, const QString &tag)
{
    // The converter runs first and the page codes are replaced in its result. The input codes are
    // found because stored markup has single quotes, which the last step of cleanedBlockHtml sees
    // to.
    QString text = PageTextConverter::wenZhangHtmlToText(content, tag);
    text.replace(QStringLiteral("&emsp;"), kSpacePicture);
    text.replace(kBlankInput, kBlankPicture);
    text.replace(kCheckInput, kCheckPicture);
    return text;
}

QString WenZhangPageFile::cleanedBlockHtml(const QString &selectionHtml, bool body)
{
    QString html = selectionHtml;
    // The pictures go first, while their tags still have the double quotes the constants expect.
    html.replace(kSpacePicture, QStringLiteral("&emsp;"));
    html.replace(kBlankPicture, kBlankInput);
    html.replace(kCheckPicture, kCheckInput);
    // Only the 12pt size is dropped; another size stays in the attribute.
    html = ArticleText::replaceInTags(html, QStringLiteral("font-size:12pt;"), QString());
    html = withoutFontFamilies(html);
    html = PageTextConverter::fragmentOf(html);
    // Formatting the box wrote into style attributes becomes the page's classes; words the
    // teacher typed are text and stay.
    html = ArticleText::replaceInTags(html, QStringLiteral("style"), QStringLiteral("class"));
    // The attribute is already called class here, and each known declaration turns into a class
    // name. In a body block, <span style=" color:#ff0000;"> ends as <span class=' main-color'>. A
    // declaration not listed here stays in the attribute as it is.
    html = ArticleText::replaceInTags(html, QStringLiteral("text-decoration: underline;"), QStringLiteral("underline"));
    html = ArticleText::replaceInTags(html, QStringLiteral("color: #ff0000;"), QStringLiteral("main-color"));
    if (body)
        html = ArticleText::replaceInTags(html, QStringLiteral("color:#ff0000;"), QStringLiteral("main-color"));
    html = ArticleText::replaceInTags(html, QStringLiteral("color:#0000ff;"), QStringLiteral("m_c"));
    // Has to come last, as the picture constants above contain double quotes. Quotes typed as text
    // are exported by Qt as &quot; and are not touched.
    html.replace(QLatin1Char('"'), QLatin1Char('\''));
    return html;
}
