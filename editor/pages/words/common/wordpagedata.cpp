#include "wordpagedata.h"

#include "scriptdatareader.h"

namespace {

using R = ScriptDataReader;
using W = PageLiteralWriter;

QString noBreaks(QString text)
{
    text.remove(QLatin1Char('\n'));
    return text;
}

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

} // namespace

// ---- new-word test

CeYanPageData CeYanPageData::read(const DataValue &value)
{
    CeYanPageData d;
    d.picture = str(value, "tx_bg");
    d.words = stringsOf(prop(value, "contents"));
    d.background = str(value, "bg");
    return d;
}

PageLiteralWriter CeYanPageData::write() const
{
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
    w.key(QStringLiteral("times")).number(2);
    w.member(QStringLiteral("video"), noBreaks(video));
    w.member(QStringLiteral("bg"), noBreaks(background));
    w.key(QStringLiteral("songs")).strings(noBreaks(songs));
    w.key(QStringLiteral("contents")).strings(noBreaks(contents));
    w.endObject();
    return w;
}

// ---- character writing

ShuXiePageData ShuXiePageData::read(const DataValue &value)
{
    ShuXiePageData d;
    const DataValue words = prop(value, "words");
    for (int i = 0; words.isArray() && i < R::length(words); ++i) {
        const DataValue word = R::at(words, i);
        struZiCiInfo row;
        row.font = str(word, "font");
        const DataValue modal = prop(word, "modal");
        row.txt = stringsOf(prop(modal, "txt"));
        row.img = str(modal, "img");
        row.vol = str(word, "vol");
        d.rows << row;
    }
    d.img = str(value, "img");
    d.vol = str(value, "vol");
    d.introduction = !prop(value, "img").isUndefined() || !prop(value, "vol").isUndefined();
    return d;
}

PageLiteralWriter ShuXiePageData::write() const
{
    W w(QStringLiteral("wData"), QStringLiteral("="));
    w.beginObject();
    if (introduction) {
        w.member(QStringLiteral("img"), img);
        w.member(QStringLiteral("vol"), vol);
    }
    w.key(QStringLiteral("words")).beginArray(W::AfterEach);
    for (const struZiCiInfo &row : rows) {
        w.beginObject();
        w.member(QStringLiteral("font"), row.font);
        w.key(QStringLiteral("modal"));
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
    const DataValue words = prop(value, "words");
    for (int i = 0; words.isArray() && i < R::length(words); ++i) {
        const DataValue word = R::at(words, i);
        struZiCiInfo info;
        info.img = str(word, "img");
        info.font = str(word, "font");
        info.vol = str(word, "vol");
        d.words << info;
    }
    const DataValue modal = prop(value, "modal");
    d.txt = stringsOf(prop(modal, "txt"));
    d.modalImg = str(modal, "img");
    d.bg = str(value, "bg");
    return d;
}

PageLiteralWriter CiYuOnePageData::write() const
{
    W w(QStringLiteral("findData"));
    w.beginObject();
    w.key(QStringLiteral("words"), QStringLiteral(": ")).beginArray(W::AfterEach);
    for (const struZiCiInfo &word : words) {
        w.beginObject();
        w.member(QStringLiteral("img"), noBreaks(word.img));
        w.member(QStringLiteral("font"), noBreaks(word.font));
        w.member(QStringLiteral("vol"), noBreaks(word.vol));
        w.endObject();
    }
    w.endArray();
    w.key(QStringLiteral("modal"), QStringLiteral(": ")).beginObject();
    w.member(QStringLiteral("title"), QStringLiteral("补充内容"));
    w.key(QStringLiteral("txt")).strings(noBreaks(txt), QLatin1Char('"'), W::AfterEach);
    w.member(QStringLiteral("img"), noBreaks(modalImg));
    w.endObject();
    w.member(QStringLiteral("bg"), noBreaks(bg));
    w.endObject();
    return w;
}

// ---- word page two

CiYuTwoPageData CiYuTwoPageData::read(const DataValue &value)
{
    CiYuTwoPageData d;
    const DataValue words = prop(value, "words");
    for (int i = 0; words.isArray() && i < R::length(words); ++i) {
        const DataValue word = R::at(words, i);
        struZiCiTwoInfo group;
        group.main = str(word, "main");
        group.wArr = stringsOf(prop(word, "wArr"));
        group.vol = str(word, "vol");
        d.groups << group;
    }
    const DataValue modal = prop(value, "modal");
    d.txt = stringsOf(prop(modal, "txt"));
    d.modalImg = str(modal, "img");
    d.bg = str(value, "bg");
    return d;
}

PageLiteralWriter CiYuTwoPageData::write() const
{
    W w(QStringLiteral("findData"));
    w.beginObject();
    w.key(QStringLiteral("words"), QStringLiteral(": ")).beginArray(W::AfterEach);
    for (const struZiCiTwoInfo &group : groups) {
        w.beginObject(W::AfterEach);
        w.member(QStringLiteral("main"), noBreaks(group.main));
        w.key(QStringLiteral("wArr")).strings(noBreaks(group.wArr), QLatin1Char('"'), W::AfterEach);
        w.member(QStringLiteral("vol"), noBreaks(group.vol));
        w.endObject();
    }
    w.endArray();
    w.key(QStringLiteral("modal")).beginObject();
    w.member(QStringLiteral("title"), QStringLiteral("补充内容"));
    w.key(QStringLiteral("txt")).strings(noBreaks(txt), QLatin1Char('"'), W::AfterEach);
    w.member(QStringLiteral("img"), noBreaks(modalImg));
    w.endObject();
    w.member(QStringLiteral("bg"), noBreaks(bg));
    w.endObject();
    return w;
}

// ---- word page three

CiYuThreePageData CiYuThreePageData::read(const DataValue &value)
{
    CiYuThreePageData d;
    d.column = str(value, "column").toInt();
    const DataValue words = prop(value, "words");
    for (int g = 0; words.isArray() && g < R::length(words); ++g) {
        const DataValue group = R::at(words, g);
        struFenZuInfo info;
        info.iNum = g + 1;
        // Words by index until one has no keys.
        for (int i = 0;; ++i) {
            const DataValue word = R::at(group, i);
            if (R::keys(word).isEmpty())
                break;
            struCiYuYinPin w;
            w.font = str(word, "font");
            w.vol = str(word, "vol");
            if (!w.font.isEmpty() || !w.vol.isEmpty())
                info.words << w;
        }
        d.groups << info;
    }
    const DataValue modal = prop(value, "modal");
    d.txt = stringsOf(prop(modal, "txt"));
    d.img = str(modal, "img");
    return d;
}

CiYuThreePageData CiYuThreePageData::readMobile(const DataValue &value)
{
    CiYuThreePageData d;
    const DataValue content = prop(value, "cyContent");
    for (int g = 0; content.isArray() && g < R::length(content); ++g) {
        const DataValue group = R::at(content, g);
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
    w.beginObject(W::Manual);
    w.key(QStringLiteral("column")).number(column).comma();
    w.key(QStringLiteral("words")).beginArray(W::AfterEach);
    for (const struFenZuInfo &group : groups) {
        w.beginArray(W::AfterEach);
        for (const struCiYuYinPin &word : group.words) {
            w.beginObject();
            w.member(QStringLiteral("font"), noBreaks(word.font));
            w.member(QStringLiteral("vol"), noBreaks(word.vol));
            w.endObject();
        }
        w.endArray();
    }
    w.endArray().comma();
    w.key(QStringLiteral("modal"));
    const QStringList lines = noBreaks(txt);
    if (lines.isEmpty() && img.isEmpty()) {
        w.string(QString()).comma();
    } else {
        w.beginObject();
        w.member(QStringLiteral("title"), QString());
        w.key(QStringLiteral("txt")).strings(lines);
        w.member(QStringLiteral("img"), noBreaks(img));
        w.endObject();
    }
    w.endObject();
    return w;
}

PageLiteralWriter CiYuThreePageData::writeMobile() const
{
    W w(QStringLiteral("cyJson"));
    w.beginObject();
    w.key(QStringLiteral("cyContent")).beginArray(W::AfterEach);
    for (const struFenZuInfo &group : groups) {
        w.beginObject();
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
    const DataValue words = prop(value, "words");
    for (int i = 0; words.isArray() && i < R::length(words); ++i) {
        const DataValue word = R::at(words, i);
        d.lines << struCiYuYinPin{str(word, "font"), str(word, "vol")};
    }
    d.bg = str(value, "bg");
    const DataValue fonts = prop(value, "fonts");
    for (int i = 0; fonts.isArray() && i < R::length(fonts); ++i) {
        const DataValue font = R::at(fonts, i);
        struZiCiInfo c;
        c.font = str(font, "font");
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
    for (const struCiYuYinPin &line : lines) {
        w.beginObject();
        w.member(QStringLiteral("font"), noBreaks(line.font));
        w.member(QStringLiteral("vol"), noBreaks(line.vol));
        w.endObject();
    }
    w.endArray();
    w.member(QStringLiteral("bg"), noBreaks(bg));
    w.key(QStringLiteral("fonts")).beginArray(W::AfterEach);
    for (const struZiCiInfo &c : characters) {
        w.beginObject();
        w.member(QStringLiteral("font"), noBreaks(c.font));
        w.member(QStringLiteral("py"), noBreaks(c.py));
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}
