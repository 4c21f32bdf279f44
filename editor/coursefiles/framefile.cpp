/*
 * Writes and reads the frame file, which lists the columns of each lesson, in a Pc form (plain
 * "name/id" texts) and a Mobile form (objects with picture and text). write() follows the order of
 * the outline and looks the columns up in the lesson records by id. read() does the reverse,
 * joining entries of one lesson id into one record and keeping entries without a column id as
 * literals with their place. mergeMinFrame() is a later step that fills the columns read here with
 * what the minFrame columns hold.
 */
#include "framefile.h"

#include "cmethodjiexi.h"
#include "fileliteral.h"
#include "jsliteral.h"
#include "nameandid.h"
#include "navigationfiles.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QVector>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFrameFile, "vemo.coursefiles.frame", QtInfoMsg)

namespace {

QString quoted(const QString &text)
{
    return JsLiteral::quote(text, QLatin1Char('"'));
}

QString nameAndId(const struKeWenLanMu &lanMu)
{
    return NameAndId::join(lanMu.strLanMuText, lanMu.iLanMuId);
}

// "name/id", the id after the last "/", makes a column; anything else does not.
bool parseNameAndId(const QString &text, struKeWenLanMu &lanMu)
{
    return NameAndId::split(text, &lanMu.strLanMuText, &lanMu.iLanMuId);
}

void logKept(const QString &literal)
{
    const QString line =
        QStringLiteral("frame file: column entry kept as it was, it names no column id: %1").arg(literal);
    qWarning().noquote() << line;
    CMethodJieXi::writeSystemLog(line);
}

// Pc gives one quoted "name/id"; Mobile gives an object whose picture name gets its folder and
// ending here. pictureName() takes both off again on reading, so strLanMuImg must hold the bare
// name.
QString columnEntry(FrameFile::Variant variant, const struKeWenLanMu &lanMu)
{
    if (variant == FrameFile::Pc)
        return quoted(nameAndId(lanMu));
    qCDebug(lcFrameFile) << "strLanMuImg::::" << lanMu.strLanMuImg;
    return QStringLiteral("{img:") + quoted(QStringLiteral("images/") + lanMu.strLanMuImg + QStringLiteral(".png"))
           + QStringLiteral(",txt:") + quoted(nameAndId(lanMu)) + QLatin1Char('}');
}

} // namespace

FrameFile::Variant FrameFile::variantOf(int muBanType)
{
    return muBanType == 1 ? Pc : Mobile;
}

QString FrameFile::write(Variant variant, const CourseOutline &outline, const QList<struKeWenNeiRong> &lessons,
                         const QString &bg)
{
    const QString background = bg.isEmpty() ? QStringLiteral("bg.png") : bg;
    // Lesson records by id. Reading makes one record per id; should the model hold more, the
    // columns of the later ones join the first one's once each, so that the file never grows
    // from one save to the next.
    QHash<int, QList<int>> recordsOf;
    for (int i = 0; i < lessons.size(); ++i)
        recordsOf[lessons.at(i).iKeWenId].append(i);
    // The entries of each lesson id, made once: a lesson listed twice in the tree gets the
    // same columns twice.
    QHash<int, QStringList> entriesOf;

    QString text;
    text += QStringLiteral("frameHref={");
    text += QStringLiteral("bg:") + quoted(background) + QLatin1Char(',');
    text += QStringLiteral("href:[");
    for (const CourseOutline::Unit &unit : outline.units) {
        for (const CourseOutline::Lesson &lesson : unit.lessons) {
            const int keWenId = lesson.id();
            qCDebug(lcFrameFile) << "secondItem:" << lesson.title << keWenId;
            text += QStringLiteral("{time:") + quoted(QString::number(keWenId)) + QLatin1Char(',');
            text += QStringLiteral("item:[");
            auto known = entriesOf.constFind(keWenId);
            if (known == entriesOf.constEnd()) {
                QStringList entries;
                // A lesson without a record is still written, with an empty item list.
                const QList<int> records = recordsOf.value(keWenId);
                if (!records.isEmpty()) {
                    const struKeWenNeiRong &keWen = lessons.at(records.first());
                    // Starts with the ids of the first record, so later records add only columns
                    // it lacks.
                    QSet<int> columnIds;
                    for (const struKeWenLanMu &lanMu : keWen.lanMuList)
                        columnIds.insert(lanMu.iLanMuId);
                    int kept = 0;
                    // Goes one step past the last column, so that kept entries behind it are
                    // written too. It relies on keptItems being in rising order of iBefore.
                    for (int i = 0; i <= keWen.lanMuList.size(); ++i) {
                        for (; kept < keWen.keptItems.size()
                               && (keWen.keptItems.at(kept).iBefore <= i || i == keWen.lanMuList.size());
                             ++kept)
                            entries << keWen.keptItems.at(kept).strLiteral;
                        if (i < keWen.lanMuList.size())
                            entries << columnEntry(variant, keWen.lanMuList.at(i));
                    }
                    for (int r = 1; r < records.size(); ++r) {
                        for (const struKeWenLanMu &lanMu : lessons.at(records.at(r)).lanMuList) {
                            if (!columnIds.contains(lanMu.iLanMuId)) {
                                columnIds.insert(lanMu.iLanMuId);
                                entries << columnEntry(variant, lanMu);
                            }
                        }
                    }
                }
                // The iterator returned here is used just below, before another insert can make it
                // invalid.
                known = entriesOf.insert(keWenId, entries);
            }
            text += known.value().join(QLatin1Char(','));
            text += QStringLiteral("]},");
        }
    }
    text += QStringLiteral("]}");
    qCDebug(lcFrameFile) << "strInfoframe:" << text;
    return text;
}

// Takes off the folder and the last ending: "images/a.b.png" gives "a.b". When the last dot lies
// before the name, or there is none, nothing is cut: "x.y/pic" gives "pic". An empty name written
// as "images/.png" comes back empty.
QString FrameFile::pictureName(const QString &img)
{
    const int start = img.lastIndexOf(QLatin1Char('/')) + 1;
    const int dot = img.lastIndexOf(QLatin1Char('.'));
    return dot < start ? img.mid(start) : img.mid(start, dot - start);
}

QList<struKeWenNeiRong> FrameFile::read(Variant variant, const DataValue &root, const ColumnStatus &status)
{
    QList<struKeWenNeiRong> lessons;
    // Entries of one lesson id make one record: a lesson that the tree file lists twice is
    // written twice, and reading both as records of their own would double its columns on
    // every save. A later entry adds only the columns and kept entries the record lacks, and
    // a column id comes once to a lesson (files an earlier editor doubled are mended).
    QHash<int, int> recordOf;
    QHash<int, QSet<int>> columnIdsOf;
    const DataValue href = ScriptDataReader::prop(root, QStringLiteral("href"));
    const int count = ScriptDataReader::length(href);
    int position = 0; // mobile columns count through the whole file
    for (int i = 0; i < count; ++i) {
        const DataValue entry = ScriptDataReader::at(href, i);
        struKeWenNeiRong keWen;
        const QString time = ScriptDataReader::str(entry, QStringLiteral("time"));
        // An entry without a time is dropped, but only after its items were walked, as Mobile
        // items in it still count in position.
        const bool present = !time.isEmpty();
        if (present) {
            keWen.iKeWenId = time.toInt();
            keWen.bInFrame = true;
            qCDebug(lcFrameFile) << "dss:" << keWen.iKeWenId;
        }
        const DataValue items = ScriptDataReader::prop(entry, QStringLiteral("item"));
        const int itemCount = ScriptDataReader::length(items);
        for (int b = 0; b < itemCount; ++b) {
            const DataValue item = ScriptDataReader::at(items, b);
            struKeWenLanMu lanMu;
            bool readable = false;
            if (variant == Pc) {
                // Each entry on its own: a name holding a "," stays one column.
                const QString text = ScriptDataReader::str(item);
                qCDebug(lcFrameFile) << "strItem:" << text;
                readable = parseNameAndId(text, lanMu);
                // The place within this entry, counted from 1; unreadable items before it count as
                // well.
                lanMu.iLanMuIndex = b + 1;
            } else {
                ++position;
                lanMu.strLanMuImg = pictureName(ScriptDataReader::str(item, QStringLiteral("img")));
                readable = parseNameAndId(ScriptDataReader::str(item, QStringLiteral("txt")), lanMu);
                lanMu.iLanMuIndex = position;
            }
            if (!readable) {
                if (present) {
                    // The place counts the readable columns of this entry, repeated ids included.
                    // It is turned into a place in the record further down.
                    const struKeptEntry kept{int(keWen.lanMuList.size()), FileLiteral::of(item)};
                    logKept(kept.strLiteral);
                    keWen.keptItems.append(kept);
                }
                continue;
            }
            keWen.lanMuList.append(lanMu);
        }
        if (!present)
            continue;

        // The new record starts with empty lists, so that a first entry passes through the same
        // removal of repeated ids as later ones.
        if (!recordOf.contains(keWen.iKeWenId)) {
            recordOf.insert(keWen.iKeWenId, lessons.size());
            struKeWenNeiRong record = keWen;
            record.lanMuList.clear();
            record.keptItems.clear();
            lessons.append(record);
        }
        // Taken only after the append above, which could move the records; nothing is added to
        // lessons while this reference is in use.
        struKeWenNeiRong &record = lessons[recordOf.value(keWen.iKeWenId)];
        QSet<int> &ids = columnIdsOf[keWen.iKeWenId];
        // Where each place of this entry lands in the record, for the kept entries.
        QVector<int> placeInRecord(keWen.lanMuList.size() + 1);
        for (int c = 0; c < keWen.lanMuList.size(); ++c) {
            // Set before the test for repeated ids, so that a column that is skipped still has its
            // slot.
            placeInRecord[c] = record.lanMuList.size();
            struKeWenLanMu lanMu = keWen.lanMuList.at(c);
            if (ids.contains(lanMu.iLanMuId))
                continue;
            ids.insert(lanMu.iLanMuId);
            // Asked only for a column that goes into the record; without a status function it is
            // 0.
            lanMu.iStatus = status ? status(lanMu.iLanMuId) : 0;
            record.lanMuList.append(lanMu);
        }
        placeInRecord[keWen.lanMuList.size()] = record.lanMuList.size();
        // Noted before the loop, as the loop itself adds to the list. While the record has no kept
        // items, equal literals of one entry all stay; after that a literal already there is not
        // added again, so a lesson listed twice does not double them.
        const bool firstEntry = record.keptItems.isEmpty();
        for (const struKeptEntry &kept : qAsConst(keWen.keptItems)) {
            bool there = false;
            for (int k = 0; !firstEntry && !there && k < record.keptItems.size(); ++k)
                there = record.keptItems.at(k).strLiteral == kept.strLiteral;
            // Places of a later entry are never below those already in the record, since they
            // start from its column count. The list thus stays in the rising order that write()
            // needs.
            if (!there)
                record.keptItems.append({placeInRecord.at(kept.iBefore), kept.strLiteral});
        }
    }
    qCDebug(lcFrameFile) << "m_keWenNeiRongList" << lessons.size();
    return lessons;
}

QList<struKeWenNeiRong> FrameFile::readText(Variant variant, const QString &text, const ColumnStatus &status)
{
    ScriptDataReader reader;
    if (!reader.loadText(text))
        return {};
    return read(variant, reader.value(), status);
}

// A file that fails to load gives an empty list, just as one without lessons does.
QList<struKeWenNeiRong> FrameFile::readFile(Variant variant, const QString &path, const ColumnStatus &status)
{
    ScriptDataReader reader;
    if (!NavigationFiles::load(reader, path))
        return {};
    return read(variant, reader.value(), status);
}

void FrameFile::mergeMinFrame(Variant variant, QList<struKeWenNeiRong> &lessons,
                              const QList<struKeWenLanMu> &minFrameColumns)
{
    // The first minFrame column of each id.
    QHash<int, int> firstOf;
    // Walks from the back, so the lowest index is the last to be stored: for ids 7, 9, 7 the id 7
    // ends up at index 0.
    for (int i = minFrameColumns.size() - 1; i >= 0; --i)
        firstOf.insert(minFrameColumns.at(i).iLanMuId, i);

    for (struKeWenNeiRong &keWen : lessons) {
        for (struKeWenLanMu &lanMu : keWen.lanMuList) {
            const auto found = firstOf.constFind(lanMu.iLanMuId);
            if (found != firstOf.constEnd()) {
                // Starts from a copy of the minFrame column and puts back what the frame file
                // decides: id, name, status and, for Mobile, the picture. Everything else,
                // iLanMuIndex and the pages included, comes from minFrame. A column without a
                // match stays as it was.
                struKeWenLanMu merged = minFrameColumns.at(found.value());
                merged.iLanMuId = lanMu.iLanMuId;
                merged.strLanMuText = lanMu.strLanMuText;
                merged.iStatus = lanMu.iStatus;
                if (variant == Mobile)
                    merged.strLanMuImg = lanMu.strLanMuImg;
                merged.bFromMuBan = true;
                lanMu = merged;
            }
            qCDebug(lcFrameFile) << "keWenLanMu--:" << lanMu.iLanMuId << lanMu.strLanMuText;
        }
    }
}
