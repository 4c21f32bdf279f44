/*
 * Converts lesson text between the HTML of an edit field and the paragraph HTML of the page, and
 * writes and reads the page's data object. In the field a marked character is followed by a marker
 * image; on the page it is an anchor holding the character and its optional reading. editToPage()
 * builds the anchors line by line and pageToEdit() turns them back into markers. writer() and
 * read() have to agree on the key that kind selects for the paragraphs.
 */
#include "lessontextfile.h"

#include "newchartext.h"
#include "scriptdatareader.h"

#include <QDebug>

namespace {

// The marker while a paragraph is converted: a character a teacher cannot type, so typed text
// never turns into a mark.
const QChar kMark(0xE000);

// A null reading leaves the <i> element out, while an empty but non-null one still writes <i></i>.
QString anchor(int number, const QString &character, const QString &reading)
{
    QString text = QStringLiteral("<a href='javascript:;' class='font_py' data_index='%1'>").arg(number) + character;
    if (!reading.isNull())
        text += QStringLiteral("<i>") + reading + QStringLiteral("</i>");
    return text + QStringLiteral("</a>");
}

// Removes every tag that starts with opening, up to the next ">".
QString removeTags(QString text, const QString &opening)
{
    int from = 0;
    for (;;) {
        const int start = text.indexOf(opening, from);
        if (start < 0)
            break;
        const int end = text.indexOf(QLatin1Char('>'), start + opening.size());
        if (end < 0) {
            // A tag that is never closed takes the rest of the text with it.
            text.truncate(start);
            break;
        }
        text.remove(start, end - start + 1);
        from = start;
    }
    return text;
}

// The start of the character that ends at position end: a surrogate pair, or an entity of the
// field's HTML ("&lt;"), is one character.
int characterStart(const QString &text, int end)
{
    if (end <= 0)
        return -1;
    int start = end - 1;
    if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
        return start - 1;
    if (text.at(start) == QLatin1Char(';')) {
        // Looks back at most ten characters for the "&". For "&lt;" with end 4 it passes "t" and
        // "l" and returns 0; a plain typed ";" finds no "&" and counts as a character itself.
        for (int i = start - 1; i >= 0 && i >= start - 10; --i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('&'))
                return i < start - 1 ? i : start;
            if (!c.isLetterOrNumber() && c != QLatin1Char('#'))
                break;
        }
    }
    return start;
}

// Turns one line of the field's HTML into one page paragraph. number is the index of the next
// anchor and grows by one for each anchor made, so the numbering runs on through the paragraphs of
// a call.
QString convertParagraph(QString p, int *number)
{
    const QString marker = LessonTextFile::markerElement();
    // The paragraph's own tag and the spans go.
    if (p.startsWith(QLatin1String("<p"))) {
        const int end = p.indexOf(QLatin1Char('>'));
        p.remove(0, end < 0 ? p.size() : end + 1);
    }
    p.remove(QStringLiteral("</p>"));
    p.remove(QStringLiteral("</span>"));
    // An empty paragraph of a field holds a line break only: it writes as empty.
    if (p == QLatin1String("<br />"))
        return QString();
    if (p.contains(marker) && !p.startsWith(marker))
        p.replace(marker, QString(kMark));
    p = removeTags(p, QStringLiteral("<span"));
    // Comes after the marker replacement on purpose: the marker element contains double quotes and
    // would no longer be found once they are changed.
    p.replace(QLatin1Char('"'), QLatin1Char('\''));

    // A reading between the character and its mark moves behind the mark.
    for (int m = p.indexOf(kMark); m >= 0; m = p.indexOf(kMark, m + 1)) {
        if (m == 0 || p.at(m - 1) != QLatin1Char(')'))
            continue;
        const int open = p.lastIndexOf(QLatin1Char('('), m - 1);
        if (open < 0)
            continue;
        const QString reading = p.mid(open, m - open);
        p.remove(open, m - open);
        // With the mark written as M, "大(da)M" has m = 5 and open = 1; removing the reading puts
        // the mark at 1, and inserting it at 2 gives "大M(da)", the order the next loop expects.
        m = open;
        p.insert(m + 1, reading);
    }

    // Each mark: the character before it (and the reading after it) become one anchor.
    QString out;
    // from is the first position not yet written to out. Each round copies the plain text up to
    // the marked character, adds the anchor and jumps behind the mark and its reading.
    int from = 0;
    for (int m = p.indexOf(kMark); m >= 0; m = p.indexOf(kMark, from)) {
        const int start = characterStart(p, m);
        int end = m + 1;
        QString reading;
        if (end < p.size() && p.at(end) == QLatin1Char('(')) {
            const int close = p.indexOf(QLatin1Char(')'), end);
            // Without a closing bracket, the "(" and what follows stay ordinary text.
            if (close >= 0) {
                reading = p.mid(end + 1, close - end - 1);
                end = close + 1;
            }
        }
        // start is -1 for a mark at position 0, and lies below from when the previous anchor or
        // mark ends directly before this one.
        if (start < from) {
            // No character before the mark: it is dropped.
            out += p.midRef(from, m - from);
            from = m + 1;
            continue;
        }
        const QString character = p.mid(start, m - start);
        const QString word = anchor(*number, character, reading);
        qDebug() << "strWord:" << character << word;
        ++*number;
        out += p.midRef(from, start - from);
        out += word;
        from = end;
    }
    out += p.midRef(from);
    return out;
}

} // namespace

QString LessonTextFile::markerPath()
{
    return QStringLiteral(":/pinxi/resource/image/pinxi/shizi_icon.png");
}

// convertParagraph() searches for this exact text, so its spacing and quotes must equal what the
// field's HTML holds for the image.
QString LessonTextFile::markerElement()
{
    return QStringLiteral("<img src=\"%1\" />").arg(markerPath());
}

// The paragraphs are the lines after the one with "<body", or all lines when there is none; empty
// lines stay as empty paragraphs. anchor must not be null, and it is not reset here, so a caller
// can continue the numbering over several fields.
QStringList LessonTextFile::editToPage(const QString &fieldHtml, int *anchor)
{
    QString html = fieldHtml;
    html.remove(QStringLiteral("</body></html>"));
    const QStringList lines = html.split(QLatin1Char('\n'));
    int first = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1String("<body"))) {
            first = i + 1;
            break;
        }
    }
    QStringList paragraphs;
    for (int i = first; i < lines.size(); ++i)
        paragraphs << convertParagraph(lines.at(i), anchor);
    return paragraphs;
}

// "<a href=...>大<i>da</i></a>" becomes 大, the marker, then "(da)": the brackets replace <i> first,
// and the marker is then inserted between character and reading. convertParagraph() reads that
// order back.
QString LessonTextFile::pageToEdit(QString page)
{
    page.remove(QStringLiteral("</a>"));
    page.replace(QStringLiteral("<i>"), QStringLiteral("("));
    page.replace(QStringLiteral("</i>"), QStringLiteral(")"));
    int from = 0;
    for (;;) {
        const int start = page.indexOf(QLatin1String("<a href"), from);
        if (start < 0)
            break;
        const int end = page.indexOf(QLatin1Char('>'), start);
        if (end < 0) {
            page.truncate(start);
            break;
        }
        // Two UTF-16 units are passed because a character outside the basic plane takes a
        // surrogate pair.
        const int n = NewCharText::firstLength(page.mid(end + 1, 2));
        const QString character = page.mid(end + 1, n);
        const QString replacement = character + markerElement();
        page.replace(start, end - start + 1 + n, replacement);
        // Continues behind the inserted marker, so the new text is not scanned again.
        from = start + replacement.size();
    }
    // Inside tags only: the words "class" and "main-color" in the text stay as typed (a typed
    // "<" is "&lt;" in the page, so every "<" opens a tag).
    QString out;
    out.reserve(page.size());
    for (int i = 0; i < page.size();) {
        const int lt = page.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out += page.midRef(i);
            break;
        }
        const int gt = page.indexOf(QLatin1Char('>'), lt);
        const int end = gt < 0 ? page.size() : gt + 1;
        // An attribute class='main-color' comes out as style='color:#ff0000;', which gives the
        // field the colour without the page's style sheet.
        QString tag = page.mid(lt, end - lt);
        tag.replace(QStringLiteral("class"), QStringLiteral("style"));
        tag.replace(QStringLiteral("main-color"), QStringLiteral("color:#ff0000;"));
        out += page.midRef(i, lt - i);
        out += tag;
        i = end;
    }
    return out;
}

// Kind 1 stores the paragraphs under "szTxt" with its own separator, any other kind under
// "content". data_arr is written as an empty array, and read() does not look at it.
PageLiteralWriter LessonTextFile::writer(const Content &content, int kind)
{
    PageLiteralWriter w(QStringLiteral("szData"));
    w.beginObject()
        .member(QStringLiteral("title"), content.title)
        .member(QStringLiteral("caption"), content.caption)
        .member(QStringLiteral("author"), content.author);
    if (kind == 1)
        w.key(QStringLiteral("szTxt"), QStringLiteral(": "));
    else
        w.key(QStringLiteral("content"));
    w.strings(content.paragraphs);
    w.key(QStringLiteral("data_arr")).beginArray().endArray();
    w.endObject();
    return w;
}

QString LessonTextFile::text(const Content &content, int kind)
{
    return writer(content, kind).text();
}

// known may be null. A kind other than 1 or 2 sets it to false and gives empty content, without
// looking at root.
LessonTextFile::Content LessonTextFile::read(const DataValue &root, int kind, bool *known)
{
    Content content;
    if (known)
        *known = kind == 1 || kind == 2;
    if (kind != 1 && kind != 2)
        return content;
    content.title = ScriptDataReader::str(root, QStringLiteral("title"));
    content.caption = ScriptDataReader::str(root, QStringLiteral("caption"));
    content.author = ScriptDataReader::str(root, QStringLiteral("author"));
    const DataValue paragraphs = ScriptDataReader::prop(root, kind == 1 ? QStringLiteral("szTxt") : QStringLiteral("content"));
    // An array keeps its empty paragraphs; a single string counts as one paragraph, and an empty
    // one as none.
    if (paragraphs.isArray()) {
        for (int i = 0; i < paragraphs.length(); ++i)
            content.paragraphs << ScriptDataReader::str(paragraphs.at(i));
    } else if (!ScriptDataReader::str(paragraphs).isEmpty()) {
        content.paragraphs << ScriptDataReader::str(paragraphs);
    }
    return content;
}
