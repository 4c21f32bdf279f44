#include "framefile.h"

#include "jsliteral.h"
#include "navigationfiles.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFrameFile, "vemo.coursefiles.frame", QtInfoMsg)

namespace {

QString quoted(const QString &text)
{
    return JsLiteral::quote(text, QLatin1Char('"'));
}

QString nameAndId(const struKeWenLanMu &lanMu)
{
    return lanMu.strLanMuText + QLatin1Char('/') + QString::number(lanMu.iLanMuId);
}

// "name/id" with exactly one "/" makes a column; anything else does not.
bool parseNameAndId(const QString &text, struKeWenLanMu &lanMu)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return false;
    lanMu.strLanMuText = parts.at(0);
    lanMu.iLanMuId = parts.at(1).toInt();
    return true;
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
    // Lesson records by id, in list order, so that a large course is written in one pass.
    QHash<int, QList<int>> recordsOf;
    for (int i = 0; i < lessons.size(); ++i)
        recordsOf[lessons.at(i).iKeWenId].append(i);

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
            // Commas between all entries of the lesson, also where a second record of the
            // same lesson begins: the file must stay one valid array.
            bool first = true;
            for (int index : recordsOf.value(keWenId)) {
                const struKeWenNeiRong &keWen = lessons.at(index);
                for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
                    if (!first)
                        text += QLatin1Char(',');
                    first = false;
                    if (variant == Pc) {
                        text += quoted(nameAndId(lanMu));
                    } else {
                        qCDebug(lcFrameFile) << "strLanMuImg::::" << lanMu.strLanMuImg;
                        text += QStringLiteral("{img:")
                                + quoted(QStringLiteral("images/") + lanMu.strLanMuImg + QStringLiteral(".png"))
                                + QStringLiteral(",txt:") + quoted(nameAndId(lanMu)) + QLatin1Char('}');
                    }
                }
            }
            text += QStringLiteral("]},");
        }
    }
    text += QStringLiteral("]}");
    qCDebug(lcFrameFile) << "strInfoframe:" << text;
    return text;
}

QString FrameFile::pictureName(const QString &img)
{
    const int start = img.lastIndexOf(QLatin1Char('/')) + 1;
    const int dot = img.lastIndexOf(QLatin1Char('.'));
    return dot < start ? img.mid(start) : img.mid(start, dot - start);
}

QList<struKeWenNeiRong> FrameFile::read(Variant variant, const DataValue &root, const ColumnStatus &status)
{
    QList<struKeWenNeiRong> lessons;
    const DataValue href = ScriptDataReader::prop(root, QStringLiteral("href"));
    const int count = ScriptDataReader::length(href);
    int position = 0; // mobile columns count through the whole file
    for (int i = 0; i < count; ++i) {
        const DataValue entry = ScriptDataReader::at(href, i);
        struKeWenNeiRong keWen;
        const QString time = ScriptDataReader::str(entry, QStringLiteral("time"));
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
            if (variant == Pc) {
                // Each entry on its own: a name holding a "," stays one column.
                const QString text = ScriptDataReader::str(item);
                qCDebug(lcFrameFile) << "strItem:" << text;
                if (!parseNameAndId(text, lanMu))
                    continue;
                lanMu.iLanMuIndex = b + 1;
            } else {
                ++position;
                lanMu.strLanMuImg = pictureName(ScriptDataReader::str(item, QStringLiteral("img")));
                if (!parseNameAndId(ScriptDataReader::str(item, QStringLiteral("txt")), lanMu))
                    continue;
                lanMu.iLanMuIndex = position;
            }
            lanMu.iStatus = status ? status(lanMu.iLanMuId) : 0;
            keWen.lanMuList.append(lanMu);
        }
        if (present)
            lessons.append(keWen);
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
    for (int i = minFrameColumns.size() - 1; i >= 0; --i)
        firstOf.insert(minFrameColumns.at(i).iLanMuId, i);

    for (struKeWenNeiRong &keWen : lessons) {
        for (struKeWenLanMu &lanMu : keWen.lanMuList) {
            const auto found = firstOf.constFind(lanMu.iLanMuId);
            if (found != firstOf.constEnd()) {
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
