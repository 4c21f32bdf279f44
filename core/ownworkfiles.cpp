#include "ownworkfiles.h"

#include "workfilewriter.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

#include <algorithm>

#include <unistd.h>

namespace {

using Kind = OwnWorkFiles::Kind;

// The folders beneath a course folder where the program makes its work files (expressions
// matching from the course folder's first name on, each ending in "/").
const char kCourse[] = "vemoyw/";
const char kRemoved[] = "vemoyw/removed/";
const char kCourseFiles[] = "vemoyw/(?:frame/|minFrame/)?js/";
const char kCourseFileBackups[] = "vemoyw/(?:frame/|minFrame/)?js/backup/";
const char kPageData[] = "vemoyw/html/(?:[^/]+/)+js/";
const char kPageBackups[] = "vemoyw/html/(?:[^/]+/)+js/backUp/";
const char kAnywhere[] = "(?:[^/]+/)*";

// The names, of what, a folder holds such work files of.
const char kLock[] = "coursefiles\\.lock";
const char kLocks[] = "coursefiles\\.lock(?:\\.breaking|\\.taking(?:\\.clearing)?)?";
const char kPageLock[] = "json\\.js\\.vemo-lock";
const char kPageLocks[] = "json\\.js\\.vemo-lock(?:\\.breaking|\\.taking(?:\\.clearing)?)?";
const char kJournal[] = "coursefiles\\.commit";
const char kCopyRecord[] = "coursecopy\\.record";
const char kDataFile[] = "json\\.js";
const char kPlaced[] = "json\\.js\\.(?:new|old)";
const char kAnyName[] = "[^/]+";

struct Place
{
    const char *folder;
    const char *of;              // what "%o" stands for there
    const char *beside = "";     // a file that must lie there too, by its name from that folder
};

// A kind of name: how it is made ("%o" what it belongs to, "%w" the writer, "%r" a random tag,
// "%h" six hex digits, "%x" up to eight, "%p" the process's number, "%t" the time, "%n" the
// number of a name of one moment, "" for the first), whether it may be anything but a regular
// file (what was set aside), and where a course holds it. A kind versions before made is
// recognised only of what they made it.
struct Row
{
    Kind kind;
    const char *shape;
    bool anyEntry;
    QVector<Place> places;
    bool madeBefore = false;
};

const QVector<Row> &table()
{
    static const QVector<Row> rows{
        {Kind::CourseFilesLock, "coursefiles.lock", false, {{kCourse, ""}}},
        {Kind::CourseFilesJournal, "coursefiles.commit", false, {{kCourse, ""}}},
        {Kind::CourseCopyRecord, "coursecopy.record", false, {{kCourse, ""}}},
        {Kind::RemovedItems, "removed", true, {{kCourse, ""}}},
        {Kind::RemovedEntry, "%t-%r", true, {{kRemoved, ""}}},
        {Kind::LockMaking, "%o.new-%w-%r", false, {{kCourse, kLocks}, {kPageData, kPageLocks}}},
        {Kind::LockLookedAt, "%o.stale-%w-%r", true, {{kCourse, kLocks}, {kPageData, kPageLocks}}},
        {Kind::LockLetGo, "%o.gone-%w-%r", true, {{kCourse, kLocks}, {kPageData, kPageLocks}}},
        {Kind::LockBreaker, "%o.breaking", false, {{kCourse, kLock}, {kPageData, kPageLock}}},
        {Kind::LockTaking, "%o.taking", true, {{kCourse, kLock}, {kPageData, kPageLock}}},
        {Kind::LockClearing, "%o.taking.clearing", true, {{kCourse, kLock}, {kPageData, kPageLock}}},
        {Kind::NotALock, "%o.notalock-%t", true, {{kCourse, kLocks}, {kPageData, kPageLocks}}},
        {Kind::JournalWriting, "%o.writing", false, {{kCourse, kJournal}}},
        {Kind::JournalSetAside, "%o.unreadable-%t", true, {{kCourse, kJournal}, {kCourseFiles, kPlaced}}},
        {Kind::Staged, "%o.new", false, {{kCourseFiles, kDataFile}}},
        {Kind::Aside, "%o.old", false, {{kCourseFiles, kDataFile}}},
        {Kind::LeftAside, "%o.left-%t", true, {{kCourseFiles, kPlaced}}},
        {Kind::Temporary, "%o.vemo-%w-%r", false,
         {{kPageData, kDataFile}, {kPageBackups, kDataFile}, {kCourseFileBackups, kDataFile}, {kCourse, kCopyRecord}}},
        {Kind::SaveLock, "%o.vemo-lock", false, {{kPageData, kDataFile}}},
        {Kind::SavedAtOnce, "%o.vemo-saved-%t", false, {{kPageData, kDataFile}}},
        {Kind::Unexpected, "%o.unexpected-%t", true,
         {{kPageData, "backUp"}, {kCourseFiles, "backup|json\\.js\\.new"}}},
        {Kind::MediaPart, ".%o.vemo-%r.part", false, {{kAnywhere, kAnyName}}},
        {Kind::UnpackedOver, ".%o.vemo-old%n", true, {{kAnywhere, kAnyName}}},
        // A page save of the version before wrote the page's file and its backups this way: beside
        // a page's file and in its backups (a "js" folder without one is no page's, and hers).
        {Kind::EarlierTemporary, "%o.%h", false,
         {{kPageData, kDataFile, "json.js"}, {kPageBackups, kDataFile, "../json.js"}, {kCourseFileBackups, kDataFile}},
         true},
        // Its lock files under their private names, named after the process alone.
        {Kind::EarlierLockMaking, "%o.new-%p-%x", false, {{kCourse, kLocks}}, true},
        {Kind::EarlierLockLookedAt, "%o.stale-%p-%x", false, {{kCourse, kLocks}}, true},
    };
    return rows;
}

const Row &rowOf(Kind kind)
{
    for (const Row &row : table()) {
        if (row.kind == kind)
            return row;
    }
    Q_UNREACHABLE();
    return table().first();
}

const int kRandomLetters = 6;
const int kHexDigits = 6;

QString randomTag()
{
    const QString letters = QString::number(QRandomGenerator::global()->generate64(), 36);
    return letters.right(kRandomLetters).rightJustified(kRandomLetters, QLatin1Char('0'));
}

QString numbered(int n)
{
    return n > 0 ? QStringLiteral("-%1").arg(n) : QString();
}

// The shape as a regular expression: of as given (an expression), the writer captured.
QString expressionOf(const Row &row, const QString &of)
{
    QString pattern;
    const QString shape = QString::fromLatin1(row.shape);
    for (int i = 0; i < shape.size(); ++i) {
        if (shape.at(i) != QLatin1Char('%') || i + 1 == shape.size()) {
            pattern += QRegularExpression::escape(shape.at(i));
            continue;
        }
        switch (shape.at(++i).toLatin1()) {
        case 'o':
            pattern += QStringLiteral("(?:%1)").arg(of);
            break;
        case 'w':
            pattern += QStringLiteral("(%1)").arg(WorkFileWriter::pattern());
            break;
        case 'r':
            pattern += QStringLiteral("[0-9a-z]{%1}").arg(kRandomLetters);
            break;
        case 'h':
            pattern += QStringLiteral("[0-9a-f]{%1}").arg(kHexDigits);
            break;
        case 'x':
            pattern += QStringLiteral("[0-9a-f]{1,8}");
            break;
        case 'p':
            pattern += QStringLiteral("[0-9]+");
            break;
        case 't':
            // Earlier versions wrote the time with a "-" after the day and numbered with "~".
            pattern += QStringLiteral("[0-9]{8}-?[0-9]{6}(?:[-~][0-9]+)?");
            break;
        case 'n':
            pattern += QStringLiteral("(?:-[0-9]+)?");
            break;
        }
    }
    return pattern;
}

struct Recognised
{
    QRegularExpression expression;
    bool anyEntry;
    QString beside;
};

// A kind's places that need nothing beside them in one expression, each of the others in one of
// its own.
const QVector<Recognised> &recognised()
{
    static const QVector<Recognised> all = [] {
        QVector<Recognised> made;
        const auto add = [&made](const QStringList &places, bool anyEntry, const char *beside) {
            made.append({QRegularExpression(QStringLiteral("^(?:%1)$").arg(places.join(QLatin1Char('|'))),
                                            QRegularExpression::DotMatchesEverythingOption),
                         anyEntry, QString::fromLatin1(beside)});
        };
        for (const Row &row : table()) {
            QStringList places;
            for (const Place &place : row.places) {
                const QString expression = QString::fromLatin1(place.folder) + expressionOf(row, QString::fromLatin1(place.of));
                if (*place.beside)
                    add({expression}, row.anyEntry, place.beside);
                else
                    places << expression;
            }
            if (!places.isEmpty())
                add(places, row.anyEntry, "");
        }
        return made;
    }();
    return all;
}

} // namespace

namespace OwnWorkFiles {

QString name(Kind kind, const QString &of, int n)
{
    const QString shape = QString::fromLatin1(rowOf(kind).shape);
    QString made;
    for (int i = 0; i < shape.size(); ++i) {
        if (shape.at(i) != QLatin1Char('%') || i + 1 == shape.size()) {
            made += shape.at(i);
            continue;
        }
        switch (shape.at(++i).toLatin1()) {
        case 'o':
            made += of;
            break;
        case 'w':
            made += WorkFileWriter::thisProcess();
            break;
        case 'r':
            made += randomTag();
            break;
        case 'h':
            made += QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1 << (4 * kHexDigits)), kHexDigits, 16,
                                             QLatin1Char('0'));
            break;
        case 'x':
            made += QString::number(QRandomGenerator::global()->generate(), 16);
            break;
        case 'p':
            made += QString::number(qint64(::getpid()));
            break;
        case 't':
            made += QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + numbered(n);
            break;
        case 'n':
            made += numbered(n);
            break;
        }
    }
    return made;
}

Matcher::Matcher(Kind kind, const QString &of)
{
    // Made once for each kind and name (every save sweeps the same few).
    static QMutex mutex;
    static QHash<QPair<int, QString>, QRegularExpression> made;
    const QPair<int, QString> key(int(kind), of);
    QMutexLocker locker(&mutex);
    auto found = made.constFind(key);
    if (found == made.constEnd()) {
        if (made.size() > 64)
            made.clear();
        const Row &row = rowOf(kind);
        const bool madeOfIt = !row.madeBefore || std::any_of(row.places.cbegin(), row.places.cend(), [&of](const Place &place) {
            return QRegularExpression(QStringLiteral("^(?:%1)$").arg(QString::fromLatin1(place.of))).match(of).hasMatch();
        });
        // "(?!)" matches nothing.
        const QString expression = madeOfIt ? expressionOf(row, QRegularExpression::escape(of)) : QStringLiteral("(?!)");
        found = made.insert(key, QRegularExpression(QStringLiteral("^%1$").arg(expression), QRegularExpression::DotMatchesEverythingOption));
    }
    m_expression = *found;
}

bool Matcher::matches(const QString &entry, QString *writer) const
{
    const QRegularExpressionMatch match = m_expression.match(entry);
    if (!match.hasMatch())
        return false;
    if (writer)
        *writer = match.captured(1);
    return true;
}

bool isOwn(const QString &pathInCourse, bool regularFile, const FileBeside &fileBeside)
{
    for (const Recognised &kind : recognised()) {
        if ((regularFile || kind.anyEntry) && kind.expression.match(pathInCourse).hasMatch()
            && (kind.beside.isEmpty() || (fileBeside && fileBeside(kind.beside))))
            return true;
    }
    return false;
}

} // namespace OwnWorkFiles
