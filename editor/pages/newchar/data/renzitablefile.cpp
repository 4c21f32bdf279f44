/*
 * Turns table rows into the page's txData literal and a parsed one back into entries. The arrays
 * belong together by position: songs[0] goes with fonts and songs[1] with words, index by index,
 * while fontLog and wordLog hold an item for red entries alone and are matched by counting those.
 * writer and readKind both depend on this, so a change of order or of the red rule in one needs
 * the same in the other. Reading gives the characters before the words, so a table that mixed them
 * comes back regrouped.
 */
#include "renzitablefile.h"

#include "newcharmedia.h"
#include "newchartext.h"
#include "scriptdatareader.h"

#include <QDebug>

namespace {

bool isRed(const RenZiTableFile::Row &row)
{
    // Decides both the "red" mark of an entry and whether a log is written for it; the two must
    // agree, or later logs would be read into the wrong entries.
    return !row.jieXi.isEmpty() || !row.picture.isEmpty();
}

QStringList nonEmptyLines(const QString &jieXi)
{
    // Blank lines are dropped on saving: "a\n\nb" is written as two lines and reads back as
    // "a\nb".
    QStringList lines;
    for (const QString &line : jieXi.split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QStringList texts(const DataValue &array)
{
    QStringList list;
    for (int i = 0; i < array.length(); ++i)
        list << ScriptDataReader::str(array.at(i));
    return list;
}

// The audio names of one kind; a name that is missing reads as "" (no audio).
QStringList audioList(const DataValue &songs, int kind)
{
    // The names of a kind may be an array or one text joined by ","; only the array form can keep
    // a "," inside a name.
    const DataValue list = songs.at(kind);
    if (list.isArray())
        return texts(list);
    const QString text = ScriptDataReader::str(list);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

void readKind(const DataValue &entries, const DataValue &logs, const QStringList &audios, bool words,
              QList<struShengZiZiCi> &out)
{
    // Moves on at red entries only. With entries A, B (red), C (red) and logs x, y, B takes x and
    // C takes y; a red entry beyond the last log keeps its mark but gets no analysis or picture.
    int nextLog = 0;
    for (int i = 0; i < entries.length(); ++i) {
        const DataValue e = entries.at(i);
        struShengZiZiCi r;
        r.strZiCi = ScriptDataReader::str(e, QStringLiteral("name"));
        r.bRed = ScriptDataReader::prop(e, QStringLiteral("red")).toBool();
        const DataValue py = ScriptDataReader::prop(e, QStringLiteral("py"));
        if (!words) {
            r.strPinYin = ScriptDataReader::str(py);
            r.strShowText = r.strPinYin.isEmpty() ? r.strZiCi : r.strZiCi + QLatin1Char('(') + r.strPinYin + QLatin1Char(')');
            r.strType = QStringLiteral("zi");
        } else {
            // A py that is not an array becomes a list of one reading, which then goes to the
            // word's first character.
            const QStringList readings = py.isArray() ? texts(py) : QStringList{ScriptDataReader::str(py)};
            r.strPinYin = readings.join(QLatin1Char(' '));
            r.pinYinList = readings;
            // Each character with the reading of its place; a reading list that does not fit
            // the characters gives what it can, so the word's text survives.
            const QStringList chars = NewCharText::characters(r.strZiCi);
            for (int c = 0; c < chars.size(); ++c) {
                // value() gives "" past the end, so "山水" with the single reading "shān" shows as
                // "山(shān)水".
                const QString reading = readings.value(c);
                r.strShowText += chars.at(c);
                if (!reading.isEmpty())
                    r.strShowText += QLatin1Char('(') + reading + QLatin1Char(')');
            }
            r.strType = QStringLiteral("ci");
        }
        // Matched by the entry's index, red or not; a list that is too short gives "", no audio.
        r.strAudio = audios.value(i);
        if (r.bRed && nextLog < logs.length()) {
            const DataValue log = logs.at(nextLog++);
            r.strJieXi = texts(ScriptDataReader::prop(log, QStringLiteral("logArr"))).join(QLatin1Char('\n'));
            r.strTuPian = ScriptDataReader::str(log, QStringLiteral("logImg"));
        }
        out << r;
    }
}

} // namespace

PageLiteralWriter RenZiTableFile::writer(const QList<Row> &rows)
{
    QList<Row> characters;
    QList<Row> words;
    // Appending keeps the table order within each kind, which the position matching of the arrays
    // needs.
    for (const Row &row : rows)
        (row.character ? characters : words) << row;

    PageLiteralWriter w(QStringLiteral("txData"));
    w.beginObject();
    w.key(QStringLiteral("songs")).beginArray();
    // Both kinds are written even when one has no rows, so the words' audio stays at index 1,
    // where read looks for it.
    for (const QList<Row> *kind : {&characters, &words}) {
        QStringList audios;
        // An empty name is added too; leaving it out would shift the audio of the rows after it.
        for (const Row &row : *kind)
            audios << row.audio;
        w.strings(audios);
    }
    w.endArray();

    w.key(QStringLiteral("fonts")).beginArray(PageLiteralWriter::AfterEach);
    for (const Row &row : characters) {
        w.beginObject().member(QStringLiteral("name"), row.ziCi).member(QStringLiteral("py"), row.pinYin);
        if (isRed(row))
            w.key(QStringLiteral("red")).boolean(true);
        w.endObject();
    }
    w.endArray();

    w.key(QStringLiteral("words")).beginArray(PageLiteralWriter::AfterEach);
    for (const Row &row : words) {
        QString ziCi = row.wordName;
        QStringList readings = row.readings;
        // A typed word is built from showText: "山(shān)水" gives the name "山水" and the readings
        // "shān" and "", the empty one holding its place. The loop appends, so wordName and
        // readings must be empty when wordKept is false.
        if (!row.wordKept) {
            for (const auto &c : NewCharText::wordCharacters(row.showText)) {
                ziCi += c.first;
                readings << c.second;
            }
        }
        w.beginObject().member(QStringLiteral("name"), ziCi).key(QStringLiteral("py")).strings(readings);
        if (isRed(row))
            w.key(QStringLiteral("red")).boolean(true);
        w.endObject();
    }
    w.endArray();

    // Runs over the same lists in the same order as fonts and words above, so the n-th log belongs
    // to the n-th red entry of its kind.
    for (const auto &kind : {qMakePair(QStringLiteral("fontLog"), &characters), qMakePair(QStringLiteral("wordLog"), &words)}) {
        w.key(kind.first).beginArray(PageLiteralWriter::AfterEach);
        for (const Row &row : *kind.second) {
            if (!isRed(row))
                continue;
            w.beginObject().key(QStringLiteral("logArr")).strings(nonEmptyLines(row.jieXi));
            w.member(QStringLiteral("logImg"), row.picture).endObject();
        }
        w.endArray();
    }
    w.endObject();
    return w;
}

QString RenZiTableFile::text(const QList<Row> &rows)
{
    return writer(rows).text(QStringLiteral(";"));
}

QList<struShengZiZiCi> RenZiTableFile::read(const DataValue &root)
{
    QList<struShengZiZiCi> list;
    const DataValue songs = ScriptDataReader::prop(root, QStringLiteral("songs"));
    // Without a songs array the entries are still read, each with an empty audio name.
    const QStringList characterAudios = songs.isArray() ? audioList(songs, 0) : QStringList();
    const QStringList wordAudios = songs.isArray() ? audioList(songs, 1) : QStringList();
    // Both calls append to the same list, so their order puts the characters ahead of the words.
    readKind(ScriptDataReader::prop(root, QStringLiteral("fonts")), ScriptDataReader::prop(root, QStringLiteral("fontLog")),
             characterAudios, false, list);
    readKind(ScriptDataReader::prop(root, QStringLiteral("words")), ScriptDataReader::prop(root, QStringLiteral("wordLog")),
             wordAudios, true, list);
    qDebug() << "size:" << list.size();
    return list;
}
