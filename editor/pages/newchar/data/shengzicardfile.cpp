/*
 * Turns character card records into the literal of the page's data file, and turns a parsed
 * literal back into records. Writing escapes typed text and adds the page markup, and reading
 * strips that markup again, so the two directions have to change together. Where a text has a
 * media name beside it, the pair travels by array position, text first. Nothing is kept between
 * calls. Choosing and ordering the records for the strip is a separate step, which the writer does
 * not do itself.
 */
#include "shengzicardfile.h"

#include "newcharmedia.h"
#include "newchartext.h"
#include "pagetextconverter.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QHash>

#include <algorithm>

namespace {

// Reading removes this tag by exact text match. If it changes, words in files already written keep
// the old tag when they are read.
const QString kMainColorOpen = QStringLiteral("<span class='main-color'>");
const QString kSpanClose = QStringLiteral("</span>");

QString highlighted(const QString &markup)
{
    return kMainColorOpen + markup + kSpanClose;
}

// Array elements as texts, or the string form split on "," for a value that is no array.
QStringList elements(const DataValue &value)
{
    QStringList list;
    if (value.isArray()) {
        for (int i = 0; i < value.length(); ++i)
            list << ScriptDataReader::str(value.at(i));
        return list;
    }
    // Splitting an empty text would give a list with one empty element, so an empty text returns
    // an empty list instead.
    const QString text = ScriptDataReader::str(value);
    if (!text.isEmpty())
        list = text.split(QLatin1Char(','));
    return list;
}

// QStringList::value gives an empty string for an index outside the list, so short arrays and
// parallel lists of unequal length need no length check in the callers.
QString at(const QStringList &list, int i)
{
    return list.value(i);
}

// Italic tags become round brackets, so a reading comes back in its typed form, such as 山(shān).
// Tags are removed before unescaping, because afterwards a tag the user typed could not be told
// from one the page added.
QString zcWordToEdit(QString markup)
{
    markup.remove(kMainColorOpen);
    markup.remove(kSpanClose);
    markup.remove(QStringLiteral("<span class='zc-py'>"));
    markup.replace(QStringLiteral("<i>"), QStringLiteral("("));
    markup.replace(QStringLiteral("</i>"), QStringLiteral(")"));
    return NewCharText::unescapeMarkup(markup);
}

// A sentence carries only the highlight, so there are no reading tags to turn into brackets here.
// The order matters as it does for words: tags first, then unescaping.
QString sentenceToEdit(QString markup)
{
    markup.remove(kMainColorOpen);
    markup.remove(kSpanClose);
    return NewCharText::unescapeMarkup(markup);
}

} // namespace

QList<struShengZiInfo> ShengZiCardFile::inStripOrder(const QList<struShengZiInfo> &records, const QStringList &order)
{
    // The n-th label of a character writes the n-th record of it (the last one when the
    // character has fewer records than labels), so a page holding a character twice is
    // written as it was read and does not grow with every save.
    QList<struShengZiInfo> list;
    // Counts how often each text has come up in the order so far. A text seen for the first time
    // starts at 0.
    QHash<QString, int> used;
    for (const QString &text : order) {
        QList<int> matches;
        for (int i = 0; i < records.size(); ++i) {
            if (records.at(i).shengzi == text)
                matches << i;
        }
        // A label without a record writes nothing. The check also keeps last() below from running
        // on an empty list.
        if (matches.isEmpty())
            continue;
        const int n = used[text]++;
        // If a character has records 2 and 5, its first label takes 2, its second 5 and a third 5
        // again, because value() falls back to the last match.
        list << records.at(matches.value(n, matches.last()));
    }
    return list;
}

QString ShengZiCardFile::pictureName(const QString &tupian)
{
    // Without a slash this is -1, so mid(0) keeps the whole text. With url(../media/a.png) the
    // part after the slash is "a.png)", and cutting at the bracket leaves "a.png".
    const int slash = tupian.lastIndexOf(QLatin1Char('/'));
    QString name = tupian.mid(slash + 1);
    const int close = name.indexOf(QLatin1Char(')'));
    if (close >= 0)
        name.truncate(close);
    if (name == QLatin1String("upload_image.png"))
        return QString();
    return name;
}

// Uses the same emptiness test as the word loop in writer, so the word highlighted in the list is
// also the one highlighted in the sentence.
QString ShengZiCardFile::firstWord(const QStringList &words)
{
    for (const QString &w : words) {
        if (!w.isEmpty())
            return w;
    }
    return QString();
}

PageLiteralWriter ShengZiCardFile::writer(const QList<struShengZiInfo> &records, int muBanType)
{
    PageLiteralWriter w(QStringLiteral("szData"), QStringLiteral(" ="));
    w.beginObject().key(QStringLiteral("data_arr")).beginArray();
    for (const struShengZiInfo &r : records) {
        // Tested before beginObject, so a skipped record leaves no open object behind.
        if (r.shengzi.isEmpty())
            continue;
        qDebug() << "saveShengZi:" << r.id << r.shengzi << r.duyin;
        w.beginObject();
        w.key(QStringLiteral("font")).strings({r.shengzi, r.duyin, r.duyinWave});
        // An empty video name stays empty instead of turning into a bare folder. read() cuts
        // everything up to the last slash, so both folders give the same name back.
        const QString videoFolder = muBanType == 1 ? QStringLiteral("../media/") : QStringLiteral("media/");
        w.member(QStringLiteral("videoSrc"), r.shipinVideo.isEmpty() ? QString() : videoFolder + r.shipinVideo);

        QStringList fx;
        // read() matches on these exact labels, so a label changed here must change there too.
        // Only filled values are written, for example 笔画数:3, and a label left out reads back as an
        // empty field.
        const QList<QPair<QString, QString>> labelled = {
            {QStringLiteral("音序"), r.yinxu},   {QStringLiteral("部首"), r.bushou},
            {QStringLiteral("结构"), r.jiegou},  {QStringLiteral("近义词"), r.jinyizi},
            {QStringLiteral("反义词"), r.fanyizi}, {QStringLiteral("笔画数"), r.bihua},
        };
        for (const auto &l : labelled) {
            if (!l.second.isEmpty())
                fx << l.first + QLatin1Char(':') + l.second;
        }
        w.key(QStringLiteral("fontFx")).strings(fx);
        w.member(QStringLiteral("bs"), r.bishunPic);
        w.key(QStringLiteral("sy")).strings({r.shiyi, r.shiyiWave});
        // A style sheet (older cards) gives its file name; a name is written as it was read.
        const bool style = r.tupian.contains(QLatin1String("url("))
                           || r.tupian.endsWith(QLatin1String("/upload_image.png"));
        w.member(QStringLiteral("sz_bg"), style ? pictureName(r.tupian) : r.tupian);

        // Memory aids: every row with a text or a picture; one empty pair when there is none.
        w.key(QStringLiteral("jf")).beginArray();
        bool anyAid = false;
        // The text list sets the number of rows. A row without a matching picture gets an empty
        // name.
        for (int i = 0; i < r.jifaList.size(); ++i) {
            const QString text = at(r.jifaList, i);
            const QString pic = at(r.jifaPicList, i);
            if (text.isEmpty() && pic.isEmpty())
                continue;
            w.strings({text, pic});
            anyAid = true;
        }
        // A list of blank rows still writes one blank pair, so reading gives one row back. An
        // empty list writes an empty array and gives none.
        if (!anyAid && !r.jifaList.isEmpty())
            w.strings({QString(), QString()});
        w.endArray();

        // Words: every non-empty word in page markup, the first one highlighted.
        const QString first = firstWord(r.zuciList);
        w.key(QStringLiteral("zc")).beginArray();
        bool highlightedOne = false;
        for (int i = 0; i < r.zuciList.size(); ++i) {
            const QString word = at(r.zuciList, i);
            if (word.isEmpty())
                continue;
            // Escaping has to come first, because the conversion adds tags that must remain
            // markup.
            QString markup = PageTextConverter::pinYinToZcPyHtml(NewCharText::escapeMarkup(word));
            if (!highlightedOne) {
                markup = highlighted(markup);
                highlightedOne = true;
            }
            w.strings({markup, at(r.zuciWaveList, i)});
        }
        if (!highlightedOne && !r.zuciList.isEmpty())
            w.strings({QString()});
        w.endArray();

        QString sentence = NewCharText::escapeMarkup(r.zaoju);
        // The word is escaped like the sentence, so words with escaped characters still match, and
        // each occurrence is highlighted. The emptiness test is needed because replacing an empty
        // string would insert the highlight between the characters.
        if (!first.isEmpty()) {
            const QString word = NewCharText::escapeMarkup(first);
            sentence.replace(word, highlighted(word));
        }
        w.key(QStringLiteral("zj")).strings({sentence, r.zaojuWave});

        // An empty list, or one whose first entry has no name, is written as an empty text instead
        // of an object. read() takes only an object here, so the list then comes back empty.
        if (r.bianyongList.isEmpty() || r.bianyongList.first().section(QStringLiteral("---"), 0, 0).isEmpty()) {
            w.member(QStringLiteral("by"), QString());
        } else {
            w.key(QStringLiteral("by")).beginObject();
            for (const QString &entry : r.bianyongList) {
                // An entry is a name, three hyphens and values separated by commas: 一---yí,yì
                // gives the key 一 with two values. An entry without hyphens is all name, and its
                // values become one empty text.
                const int cut = entry.indexOf(QStringLiteral("---"));
                const QString name = cut < 0 ? entry : entry.left(cut);
                const QString values = cut < 0 ? QString() : entry.mid(cut + 3);
                w.quotedKey(name).strings(values.split(QLatin1Char(',')));
            }
            w.endObject();
        }
        w.key(QStringLiteral("sxts")).strings({r.shuxietishi, r.shuxietishiWave});
        w.endObject();
    }
    w.endArray().endObject();
    return w;
}

QString ShengZiCardFile::text(const QList<struShengZiInfo> &records, int muBanType)
{
    return writer(records, muBanType).text();
}

QList<struShengZiInfo> ShengZiCardFile::read(const DataValue &root)
{
    QList<struShengZiInfo> list;
    const DataValue array = ScriptDataReader::prop(root, QStringLiteral("data_arr"));
    // The result is the same as for a file with no cards, so a caller cannot tell the two apart
    // from the list.
    if (!array.isArray())
        return list;
    for (int i = 0; i < array.length(); ++i) {
        const DataValue e = array.at(i);
        struShengZiInfo r;
        const QStringList font = elements(ScriptDataReader::prop(e, QStringLiteral("font")));
        r.shengzi = at(font, 0);
        r.duyin = at(font, 1);
        r.duyinWave = at(font, 2);

        const QString video = ScriptDataReader::str(e, QStringLiteral("videoSrc"));
        if (!video.isEmpty())
            r.shipinVideo = video.mid(video.lastIndexOf(QLatin1Char('/')) + 1);

        for (const QString &piece : elements(ScriptDataReader::prop(e, QStringLiteral("fontFx")))) {
            // Only the first colon separates, so a value may hold colons itself: "结构:a:b" gives
            // "a:b". Pieces without a colon and unknown labels are ignored.
            const int colon = piece.indexOf(QLatin1Char(':'));
            if (colon < 0)
                continue;
            const QString label = piece.left(colon);
            const QString value = piece.mid(colon + 1);
            if (label == QStringLiteral("音序"))
                r.yinxu = value;
            else if (label == QStringLiteral("部首"))
                r.bushou = value;
            else if (label == QStringLiteral("结构"))
                r.jiegou = value;
            else if (label == QStringLiteral("近义词"))
                r.jinyizi = value;
            else if (label == QStringLiteral("反义词"))
                r.fanyizi = value;
            else if (label == QStringLiteral("笔画数"))
                r.bihua = value;
        }
        r.tupian = ScriptDataReader::str(e, QStringLiteral("sz_bg"));
        r.bishunPic = ScriptDataReader::str(e, QStringLiteral("bs"));

        const DataValue sy = ScriptDataReader::prop(e, QStringLiteral("sy"));
        if (sy.isArray()) {
            r.shiyi = ScriptDataReader::str(sy.at(0));
            r.shiyiWave = ScriptDataReader::str(sy.at(1));
        }
        const DataValue jf = ScriptDataReader::prop(e, QStringLiteral("jf"));
        // With isArray in the condition, a member of another type runs no pass. Text and picture
        // are added together, blank or not, which keeps them at the same index.
        for (int j = 0; jf.isArray() && j < jf.length(); ++j) {
            const DataValue pair = jf.at(j);
            r.jifaList << ScriptDataReader::str(pair.at(0));
            r.jifaPicList << ScriptDataReader::str(pair.at(1));
        }
        const DataValue zc = ScriptDataReader::prop(e, QStringLiteral("zc"));
        for (int j = 0; zc.isArray() && j < zc.length(); ++j) {
            const DataValue pair = zc.at(j);
            r.zuciList << zcWordToEdit(ScriptDataReader::str(pair.at(0)));
            r.zuciWaveList << ScriptDataReader::str(pair.at(1));
        }
        const DataValue zj = ScriptDataReader::prop(e, QStringLiteral("zj"));
        if (zj.isArray()) {
            r.zaoju = sentenceToEdit(ScriptDataReader::str(zj.at(0)));
            r.zaojuWave = ScriptDataReader::str(zj.at(1));
        }
        const DataValue by = ScriptDataReader::prop(e, QStringLiteral("by"));
        if (by.isObject()) {
            QStringList names = by.keys();
            // Sorting makes the order of the entries the same on each read, whatever order keys()
            // returns. It is the order of the names, not that of the file.
            std::sort(names.begin(), names.end());
            for (const QString &name : names) {
                const DataValue values = by.property(name);
                // Rebuilds the form that writer splits again: name, three hyphens, values joined
                // by commas.
                r.bianyongList << name + QStringLiteral("---") + elements(values).join(QLatin1Char(','));
            }
        }
        const DataValue sxts = ScriptDataReader::prop(e, QStringLiteral("sxts"));
        if (sxts.isArray()) {
            r.shuxietishi = ScriptDataReader::str(sxts.at(0));
            r.shuxietishiWave = ScriptDataReader::str(sxts.at(1));
        }
        if (!r.shengzi.isEmpty())
            list << r;
    }
    return list;
}
