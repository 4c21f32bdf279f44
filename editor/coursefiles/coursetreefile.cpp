/*
 * Makes the text of the course tree file and reads it back. write() builds the mlData assignment
 * unit by unit from a CourseOutline; readText() and readFile() differ only in how they load, and
 * both leave the walk through the parsed value to read(). An entry without a lesson id is carried
 * as literal text together with the number of lessons before it, and write() uses that number to
 * put it back in its place. Reading and writing use different types, so whoever turns one into the
 * other must carry the kept entries over.
 */
#include "coursetreefile.h"

#include "cmethodjiexi.h"
#include "fileliteral.h"
#include "jsliteral.h"
#include "nameandid.h"
#include "navigationfiles.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTreeFile, "vemo.coursefiles.tree", QtInfoMsg)

namespace {

// Works on its own copy, so the title in the outline keeps its line feeds.
QString withoutLineFeeds(QString text)
{
    return text.remove(QLatin1Char('\n'));
}

QString doubleQuoted(const QString &text)
{
    return JsLiteral::quote(withoutLineFeeds(text), QLatin1Char('"'));
}

QString singleQuoted(const QString &text)
{
    return JsLiteral::quote(withoutLineFeeds(text), QLatin1Char('\''));
}

void logKept(const QString &literal)
{
    const QString line =
        QStringLiteral("course tree file: lesson entry kept as it was, it names no lesson id: %1").arg(literal);
    qWarning().noquote() << line;
    CMethodJieXi::writeSystemLog(line);
}

} // namespace

QString CourseTreeFile::write(const CourseOutline &outline, const QString &courseName, const QString &bg,
                              const QString &aboutUs)
{
    const QString background = bg.isEmpty() ? QStringLiteral("bg.png") : bg;
    qCDebug(lcTreeFile) << "js:" << courseName << background;
    QString text;
    text += QStringLiteral("mlData = {");
    text += QStringLiteral("option:") + doubleQuoted(courseName) + QLatin1Char(',');
    text += QStringLiteral("bg:") + doubleQuoted(background) + QLatin1Char(',');
    text += QStringLiteral("aboutUs:") + doubleQuoted(aboutUs) + QLatin1Char(',');
    text += QStringLiteral("xx_data:[");
    for (const CourseOutline::Unit &unit : outline.units) {
        text += QStringLiteral("{title:") + singleQuoted(unit.title) + QLatin1Char(',');
        text += QStringLiteral("content:[");
        QStringList entries;
        int kept = 0;
        // Runs one step past the last lesson, so that kept entries behind it get their turn; that
        // step also puts out those whose number is too high. With lessons A and B and an entry
        // kept at 1, the order is A, entry, B. The kept list must be in rising order of iBefore,
        // as it is walked once.
        for (int i = 0; i <= unit.lessons.size(); ++i) {
            for (; kept < unit.kept.size() && (unit.kept.at(kept).iBefore <= i || i == unit.lessons.size()); ++kept)
                entries << unit.kept.at(kept).strLiteral;
            if (i == unit.lessons.size())
                break;
            const CourseOutline::Lesson &lesson = unit.lessons.at(i);
            qCDebug(lcTreeFile) << "secondItem:" << lesson.title;
            entries << singleQuoted(lesson.title + QLatin1Char('/') + lesson.idText);
        }
        text += entries.join(QLatin1Char(','));
        // The comma after the last unit is harmless: JavaScript adds no element for it.
        text += QStringLiteral("]},");
    }
    text += QStringLiteral("],");
    text += QStringLiteral("fd_data:[],");
    text += QLatin1Char('}');
    return text;
}

CourseTreeFile::Content CourseTreeFile::read(const DataValue &root)
{
    Content content;
    content.option = ScriptDataReader::str(root, QStringLiteral("option"));
    content.bg = ScriptDataReader::str(root, QStringLiteral("bg"));
    content.aboutUs = ScriptDataReader::str(root, QStringLiteral("aboutUs"));
    qCDebug(lcTreeFile) << "option:" << content.option << content.bg;

    const DataValue units = ScriptDataReader::prop(root, QStringLiteral("xx_data"));
    const int count = ScriptDataReader::length(units);
    for (int i = 0; i < count; ++i) {
        const DataValue entry = ScriptDataReader::at(units, i);
        const DataValue title = ScriptDataReader::prop(entry, QStringLiteral("title"));
        if (title.isUndefined() || title.isNull())
            continue; // its lessons belong to no unit
        Unit unit;
        unit.title = ScriptDataReader::str(title);
        qCDebug(lcTreeFile) << "strDanYuanTitle:" << unit.title;
        const DataValue lessons = ScriptDataReader::prop(entry, QStringLiteral("content"));
        const int lessonCount = ScriptDataReader::length(lessons);
        for (int j = 0; j < lessonCount; ++j) {
            const DataValue entry = ScriptDataReader::at(lessons, j);
            const QString lessonText = ScriptDataReader::str(entry);
            qCDebug(lcTreeFile) << "strKeWenTitle:" << lessonText;
            Lesson lesson;
            if (!NameAndId::split(lessonText, &lesson.title, &lesson.id)) {
                // The place is the count of lessons read so far, not j, since write() counts
                // lessons only: in 'a/1', 'x', 'b/2' the entry 'x' gets 1. Single quotes match
                // what write() puts around lessons.
                const struKeptEntry kept{int(unit.lessons.size()), FileLiteral::of(entry, QLatin1Char('\''))};
                logKept(kept.strLiteral);
                unit.kept.append(kept);
                continue;
            }
            unit.lessons.append(lesson);
        }
        content.units.append(unit);
    }
    return content;
}

CourseTreeFile::Content CourseTreeFile::readText(const QString &text)
{
    ScriptDataReader reader;
    if (!reader.loadText(text))
        return Content();
    return read(reader.value());
}

// A file that fails to load gives the same empty content as one without units, so the caller
// cannot tell them apart from the result.
CourseTreeFile::Content CourseTreeFile::readFile(const QString &path)
{
    ScriptDataReader reader;
    if (!NavigationFiles::load(reader, path))
        return Content();
    return read(reader.value());
}
