/*
 * Converts the word pages' data between parsed script values and the structs the editors work
 * with. Each read() picks members by name through ScriptDataReader, and each write() builds a
 * script literal in a PageLiteralWriter and returns it. Pages one and two share templates for
 * their common frame and pass in a function for their own kind of word. Member order, quotes,
 * colons and separators are chosen page by page, so a change in a shared helper alters several
 * page files. Fixed values such as titles are written but not read back.
 */
#include "wordpagedata.h"

#include "scriptdatareader.h"

#include <initializer_list>
#include <utility>

namespace {

using R = ScriptDataReader;
using W = PageLiteralWriter;

// Removes line feeds without putting a space in their place: "a\nb" becomes "ab".
QString noBreaks(QString text)
{
    text.remove(QLatin1Char('\n'));
    return text;
}

// Works on its own copy, so the page data stays as it was. An entry left empty by the removal
// stays in the list, and later entries keep their positions.
QStringList noBreaks(QStringList list)
{
    for (QString &text : list)
        text.remove(QLatin1Char('\n'));
    return list;
}

// The string elements of an array, one by one; a value that is no array reads as none.
QStringList stringsOf(const DataValue &array)
{
    QStringList list;
    if (!array.isArray())
        return list;
    for (int i = 0; i < R::length(array); ++i)
        list << R::str(R::at(array, i));
    return list;
}

QString str(const DataValue &object, const char *name)
{
    return R::str(object, QLatin1String(name));
}

DataValue prop(const DataValue &object, const char *name)
{
    return R::prop(object, QLatin1String(name));
}

// The elements of the array member name; none when it is no array.
QList<DataValue> elements(const DataValue &object, const char *name)
{
    QList<DataValue> list;
    const DataValue array = prop(object, name);
    // The array test stands in the loop condition, so a missing member or one of another type
    // gives an empty list.
    for (int i = 0; array.isArray() && i < R::length(array); ++i)
        list << R::at(array, i);
    return list;
}

// The lines and picture of a page's "modal" pop-up.
void readModal(const DataValue &value, QStringList &txt, QString &img)
{
    // The title is not read, because the writers put in a fixed one.
    const DataValue modal = prop(value, "modal");
    txt = stringsOf(prop(modal, "txt"));
    img = str(modal, "img");
}

// colon is the text between the key "modal" and its value; page one passes ": " and page two ":".
// The object is written even when there are no lines and no picture, unlike on page three.
void writeModal(W &w, const QString &colon, const QStringList &txt, const QString &img)
{
    w.key(QStringLiteral("modal"), colon).beginObject();
    w.member(QStringLiteral("title"), QStringLiteral("补充内容"));
    w.key(QStringLiteral("txt")).strings(noBreaks(txt), QLatin1Char('"'), W::AfterEach);
    w.member(QStringLiteral("img"), noBreaks(img));
    w.endObject();
}

// Word pages one and two: "words", the supplement pop-up ("modal") and the introduction
// picture ("bg").
template <typename Word, typename ReadWord>
void readIntroPage(const DataValue &value, QList<Word> &words, ReadWord readWord, QStringList &txt, QString &modalImg,
                   QString &bg)
{
    // readWord turns one element into the page's own word type, and the order of the array becomes
    // the order of the list.
    for (const DataValue &word : elements(value, "words"))
        words << readWord(word);
    readModal(value, txt, modalImg);
    bg = str(value, "bg");
}

// writeWord must write one complete value into the open "words" array, as both callers do with an
// object. The writer is returned by value, so the caller owns the finished literal.
template <typename Word, typename WriteWord>
W writeIntroPage(const QList<Word> &words, WriteWord writeWord, const QString &modalColon, const QStringList &txt,
                 const QString &modalImg, const QString &bg)
{
    W w(QStringLiteral("findData"));
    w.beginObject();
    w.key(QStringLiteral("words"), QStringLiteral(": ")).beginArray(W::AfterEach);
    for (const Word &word : words)
        writeWord(w, word);
    w.endArray();
    writeModal(w, modalColon, txt, modalImg);
    w.member(QStringLiteral("bg"), noBreaks(bg));
    w.endObject();
    return w;
}

// An object of string members in the given order, line breaks removed.
void writeStrings(W &w, std::initializer_list<std::pair<const char *, QString>> members)
{
    // The braced list keeps its order, so members appear in the file just as the caller lists
    // them.
    w.beginObject();
    for (const auto &m : members)
        w.member(QLatin1String(m.first), noBreaks(m.second));
    w.endObject();
}

} // namespace

// ---- new-word test

CeYanPageData CeYanPageData::read(const DataValue &value)
{
    CeYanPageData d;
    d.picture = str(value, "tx_bg");
    // Contents that are missing or not an array read as an empty word list.
    d.words = stringsOf(prop(value, "contents"));
    d.background = str(value, "bg");
    return d;
}

PageLiteralWriter CeYanPageData::write() const
{
    // The second argument replaces the writer's default by "=" after the variable name; the
    // findData and cyJson pages keep the default.
    W w(QStringLiteral("txData"), QStringLiteral("="));
    w.beginObject();
    w.member(QStringLiteral("tx_bg"), noBreaks(picture));
    w.key(QStringLiteral("contents")).strings(noBreaks(words));
    w.member(QStringLiteral("bg"), noBreaks(background));
    w.endObject();
    return w;
}

// ---- dictation

TingXiePageData TingXiePageData::read(const DataValue &value)
{
    TingXiePageData d;
    d.video = str(value, "video");
    d.background = str(value, "bg");
    d.songs = stringsOf(prop(value, "songs"));
    d.contents = stringsOf(prop(value, "contents"));
    return d;
}

PageLiteralWriter TingXiePageData::write() const
{
    W w(QStringLiteral("txData"), QStringLiteral("="));
    w.beginObject();
    // Always 2: read() does not take this member, so another number in a file is replaced when the
    // page is saved.
    w.key(QStringLiteral("times")).number(2);
    w.member(QStringLiteral("video"), noBreaks(video));
    w.member(QStringLiteral("bg"), noBreaks(background));
    // Songs and contents are separate lists; nothing here checks that they have the same length,
    // so the caller must keep them in step.
    w.key(QStringLiteral("songs")).strings(noBreaks(songs));
    w.key(QStringLiteral("contents")).strings(noBreaks(contents));
    w.endObject();
    return w;
}

// ---- character writing

ShuXiePageData ShuXiePageData::read(const DataValue &value)
{
    ShuXiePageData d;
    for (const DataValue &word : elements(value, "words")) {
        struZiCiInfo row;
        row.font = str(word, "font");
        // Each word has its own pop-up here, while the other pages with a pop-up have one for the
        // whole page.
        const DataValue modal = prop(word, "modal");
        row.txt = stringsOf(prop(modal, "txt"));
        row.img = str(modal, "img");
        row.vol = str(word, "vol");
        d.rows << row;
    }
    d.img = str(value, "img");
    d.vol = str(value, "vol");
    // Tests whether the members exist, not whether they hold text. A page with only an empty "vol"
    // still counts as having an introduction, and write() then puts out both "img" and "vol".
    d.introduction = !prop(value, "img").isUndefined() || !prop(value, "vol").isUndefined();
    return d;
}

PageLiteralWriter ShuXiePageData::write() const
{
    W w(QStringLiteral("wData"), QStringLiteral("="));
    w.beginObject();
    // Without an introduction both members are left out, so that the next read() gives false
    // again.
    if (introduction) {
        w.member(QStringLiteral("img"), img);
        w.member(QStringLiteral("vol"), vol);
    }
    w.key(QStringLiteral("words")).beginArray(W::AfterEach);
    for (const struZiCiInfo &row : rows) {
        w.beginObject();
        // The strings of this page are written without noBreaks(), unlike those of the other
        // pages.
        w.member(QStringLiteral("font"), row.font);
        w.key(QStringLiteral("modal"));
        // A row with neither lines nor picture gets an empty string in single quotes instead of a
        // pop-up object. A list holding one empty line is not empty and still gives the object.
        if (row.txt.isEmpty() && row.img.isEmpty()) {
            w.string(QString(), QLatin1Char('\''));
        } else {
            w.beginObject();
            w.member(QStringLiteral("title"), QStringLiteral("指导内容"));
            w.key(QStringLiteral("txt")).strings(row.txt);
            w.member(QStringLiteral("img"), row.img);
            w.endObject();
        }
        w.member(QStringLiteral("vol"), row.vol);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}

// ---- word page one

CiYuOnePageData CiYuOnePageData::read(const DataValue &value)
{
    CiYuOnePageData d;
    // Only img, font and vol of the shared struct are filled for this page; its other fields keep
    // their defaults.
    readIntroPage(
        value, d.words,
        [](const DataValue &word) {
            struZiCiInfo info;
            info.img = str(word, "img");
            info.font = str(word, "font");
            info.vol = str(word, "vol");
            return info;
        },
        d.txt, d.modalImg, d.bg);
    return d;
}

PageLiteralWriter CiYuOnePageData::write() const
{
    // The lambda fixes the member order img, font, vol for each word.
    return writeIntroPage(
        words,
        [](W &w, const struZiCiInfo &word) {
            writeStrings(w, {{"img", word.img}, {"font", word.font}, {"vol", word.vol}});
        },
        QStringLiteral(": "), txt, modalImg, bg);
}

// ---- word page two

CiYuTwoPageData CiYuTwoPageData::read(const DataValue &value)
{
    CiYuTwoPageData d;
    readIntroPage(
        value, d.groups,
        [](const DataValue &word) {
            struZiCiTwoInfo group;
            group.main = str(word, "main");
            // The group's words stay page markup here; WordMarkup turns them into typed text.
            group.wArr = stringsOf(prop(word, "wArr"));
            group.vol = str(word, "vol");
            return group;
        },
        d.txt, d.modalImg, d.bg);
    return d;
}

PageLiteralWriter CiYuTwoPageData::write() const
{
    return writeIntroPage(
        groups,
        [](W &w, const struZiCiTwoInfo &group) {
            // This object and its inner "wArr" list ask for AfterEach separators, while page one's
            // words use the default of beginObject().
            w.beginObject(W::AfterEach);
            w.member(QStringLiteral("main"), noBreaks(group.main));
            w.key(QStringLiteral("wArr")).strings(noBreaks(group.wArr), QLatin1Char('"'), W::AfterEach);
            w.member(QStringLiteral("vol"), noBreaks(group.vol));
            w.endObject();
        },
        QStringLiteral(":"), txt, modalImg, bg);
}

// ---- word page three

CiYuThreePageData CiYuThreePageData::read(const DataValue &value)
{
    CiYuThreePageData d;
    // toInt() gives 0 when the text is missing or not a whole number.
    d.column = str(value, "column").toInt();
    for (const DataValue &group : elements(value, "words")) {
        struFenZuInfo info;
        // Numbers follow the position and start at 1, since the group is appended only after this:
        // the third group sees a size of 2 and gets 3.
        info.iNum = d.groups.size() + 1;
        // Words by index until one has no keys.
        for (int i = 0;; ++i) {
            // The loop has no length test; it relies on at() giving a value without keys past the
            // end. An empty object {} inside a group ends that group too, and the words behind it
            // are not read.
            const DataValue word = R::at(group, i);
            if (R::keys(word).isEmpty())
                break;
            struCiYuYinPin w;
            w.font = str(word, "font");
            w.vol = str(word, "vol");
            // A word whose two strings are both empty is skipped but does not end the group,
            // because it does have keys.
            if (!w.font.isEmpty() || !w.vol.isEmpty())
                info.words << w;
        }
        // A group without words is kept, so the numbers of the later groups still match their
        // places.
        d.groups << info;
    }
    readModal(value, d.txt, d.img);
    return d;
}

// Reads the mobile form, which has only group numbers and word texts. Audio names stay empty, and
// column and the pop-up keep their defaults. Numbers come from the data here, not from the
// position as in read().
CiYuThreePageData CiYuThreePageData::readMobile(const DataValue &value)
{
    CiYuThreePageData d;
    for (const DataValue &group : elements(value, "cyContent")) {
        struFenZuInfo info;
        info.iNum = str(group, "num").toInt();
        for (const QString &font : stringsOf(prop(group, "content")))
            info.words << struCiYuYinPin{font, QString()};
        d.groups << info;
    }
    return d;
}

PageLiteralWriter CiYuThreePageData::write() const
{
    W w(QStringLiteral("findData"));
    // In Manual mode the commas come from the comma() calls below, so a member added here needs
    // its own.
    w.beginObject(W::Manual);
    w.key(QStringLiteral("column")).number(column).comma();
    w.key(QStringLiteral("words")).beginArray(W::AfterEach);
    for (const struFenZuInfo &group : groups) {
        w.beginArray(W::AfterEach);
        for (const struCiYuYinPin &word : group.words)
            writeStrings(w, {{"font", word.font}, {"vol", word.vol}});
        w.endArray();
    }
    w.endArray().comma();
    w.key(QStringLiteral("modal"));
    const QStringList lines = noBreaks(txt);
    // The test is on the list, not on its texts: one empty line is enough to write the object.
    // Only the short form is followed by a comma() call.
    if (lines.isEmpty() && img.isEmpty()) {
        w.string(QString()).comma();
    } else {
        w.beginObject();
        // The title is empty on this page, where the other pop-ups carry a fixed heading.
        w.member(QStringLiteral("title"), QString());
        w.key(QStringLiteral("txt")).strings(lines);
        w.member(QStringLiteral("img"), noBreaks(img));
        w.endObject();
    }
    w.endObject();
    return w;
}

// Writes the same groups in the form readMobile() reads. Audio names, column and pop-up are left
// out, so this form alone cannot restore the page.
PageLiteralWriter CiYuThreePageData::writeMobile() const
{
    W w(QStringLiteral("cyJson"));
    w.beginObject();
    w.key(QStringLiteral("cyContent")).beginArray(W::AfterEach);
    for (const struFenZuInfo &group : groups) {
        w.beginObject();
        // The number is written as a string, and readMobile() converts it back with toInt().
        w.member(QStringLiteral("num"), QString::number(group.iNum));
        QStringList fonts;
        for (const struCiYuYinPin &word : group.words)
            fonts << noBreaks(word.font);
        w.key(QStringLiteral("content")).strings(fonts);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}

// ---- word page four

CiYuFourPageData CiYuFourPageData::read(const DataValue &value)
{
    CiYuFourPageData d;
    // Explanation lines and characters are two independent lists, read from "words" and "fonts".
    for (const DataValue &word : elements(value, "words"))
        d.lines << struCiYuYinPin{str(word, "font"), str(word, "vol")};
    d.bg = str(value, "bg");
    for (const DataValue &font : elements(value, "fonts")) {
        struZiCiInfo c;
        c.font = str(font, "font");
        // The pinyin is a member of its own, matching the pair that WordMarkup::characterToPage()
        // returns.
        c.py = str(font, "py");
        d.characters << c;
    }
    return d;
}

PageLiteralWriter CiYuFourPageData::write() const
{
    W w(QStringLiteral("findData"));
    w.beginObject();
    w.key(QStringLiteral("words")).beginArray(W::AfterEach);
    for (const struCiYuYinPin &line : lines)
        writeStrings(w, {{"font", line.font}, {"vol", line.vol}});
    w.endArray();
    w.member(QStringLiteral("bg"), noBreaks(bg));
    w.key(QStringLiteral("fonts")).beginArray(W::AfterEach);
    // Characters use only font and py of the shared struct; a value set in another field of it is
    // not saved.
    for (const struZiCiInfo &c : characters)
        writeStrings(w, {{"font", c.font}, {"py", c.py}});
    w.endArray();
    w.endObject();
    return w;
}
