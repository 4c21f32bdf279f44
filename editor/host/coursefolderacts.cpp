/*
 * Keeps a small text record of course folders that were made or moved away before the course files
 * were saved, so that disk and files can be brought into line later. made and moved add entries;
 * settle compares each entry with what the files list and what the screen shows, then undoes the
 * act, drops the entry or leaves it for later. Entries carry the process that wrote them, and only
 * this program's own or those of an ended one are acted on. The record is read from disk for each
 * operation, and g_mutex guards its changes within the process.
 */
#include "coursefolderacts.h"

#include "application.h"
#include "atomicfile.h"
#include "cmethodjiexi.h"
#include "coursetreefolders.h"
#include "insidefolder.h"
#include "removedfolders.h"
#include "workfilewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Not recursive, so a function that takes it must not call another that does. actor(),
// ofAnEndedProgram() and the record's reading and writing take no lock and leave that to their
// callers.
QMutex g_mutex;
// A depth and not a flag, so NotAnAct guards may be nested; being per thread, it does not silence
// acts noted by other threads.
thread_local int t_notAnAct = 0;
QString g_actor;   // tests' own, under g_mutex

// Who acts: this program (WorkFileWriter), or a test's actor. With g_mutex held.
QString actor()
{
    return g_actor.isEmpty() ? WorkFileWriter::thisProcess() : g_actor;
}

// "made" or "moved", the course folder, the name beneath it and the process that did it (WorkFileWriter),
// a line each: "<kind>\t<project>\t<name>\t<writer>".
struct Entry
{
    QByteArray kind;
    QString project;
    QString name;
    QString writer;
    bool operator==(const Entry &other) const
    {
        // The writer counts too: the same folder noted by two programs makes two entries, and
        // forgetting one keeps the other.
        return kind == other.kind && project == other.project && name == other.name && writer == other.writer;
    }
    // Another program of this computer that still runs has the item on its screen, or its save
    // under way: its acts are its own; those of one that ended are anyone's. With g_mutex held.
    bool ofAnEndedProgram() const
    {
        // Only a writer known to be gone qualifies; in any other state its entry is left alone.
        return writer != actor() && WorkFileWriter::knownHere(writer) == WorkFileWriter::Known::Gone;
    }
};

const QByteArray kMade = "made";
const QByteArray kMoved = "moved";
const qint64 kRecordBytes = 1024 * 1024;

QString recordPath()
{
    return QDir(Application::userDataDir()).filePath(QStringLiteral("course-folder-acts.txt"));
}

QString key(const QString &projectPath)
{
    // Brings different spellings of one folder to a single text, since entries are compared as
    // strings: "/c/x/../a/" becomes "/c/a".
    return QDir::cleanPath(QDir(projectPath).absolutePath());
}

// The record is read anew at each look: another program of this computer may have noted its own.
QList<Entry> readRecord()
{
    QList<Entry> entries;
    const QFileInfo file(recordPath());
    QByteArray bytes;
    if (!file.exists() || !InsideFolder(file.absolutePath()).read(file.fileName(), kRecordBytes, &bytes))
        return entries;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Lines of another shape are skipped, among them the empty piece that split leaves after
        // the last newline.
        if (fields.size() == 4 && (fields.at(0) == kMade || fields.at(0) == kMoved))
            entries << Entry{fields.at(0), QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)), QString::fromUtf8(fields.at(3))};
    }
    return entries;
}

void writeRecord(const QList<Entry> &entries)
{
    QByteArray bytes;
    for (const Entry &entry : entries)
        bytes += entry.kind + '\t' + entry.project.toUtf8() + '\t' + entry.name.toUtf8() + '\t' + entry.writer.toUtf8() + '\n';
    QString why;
    if (!AtomicFile::writePrivateBytes(recordPath(), bytes, &why))
        CMethodJieXi::writeSystemLog(QStringLiteral("record of the course's folder acts not written: %1").arg(why));
}

bool plain(const QString &text)
{
    // A tab or newline inside a field would shift the columns or split the line when read back, so
    // such names are not recorded.
    return !text.isEmpty() && !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n'));
}

void note(const QByteArray &kind, const QString &projectPath, const QString &name)
{
    QMutexLocker locker(&g_mutex);
    const Entry entry{kind, key(projectPath), name, actor()};
    if (!plain(entry.project) || !plain(name))
        return;
    // Reading, checking and writing happen under one lock; otherwise two threads could each write
    // a list lacking the other's entry.
    QList<Entry> entries = readRecord();
    if (entries.contains(entry))
        return;
    entries << entry;
    writeRecord(entries);
}

void forget(const QList<Entry> &done)
{
    if (done.isEmpty())
        return;
    QMutexLocker locker(&g_mutex);
    // Reads the record again instead of writing back the caller's list, so entries noted since
    // that list was taken survive.
    QList<Entry> entries = readRecord();
    const int before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&done](const Entry &entry) { return done.contains(entry); }),
                  entries.end());
    if (entries.size() != before)
        writeRecord(entries);
}

QList<Entry> entriesOf(const QString &projectPath)
{
    const QString project = key(projectPath);
    QMutexLocker locker(&g_mutex);
    QList<Entry> entries;
    for (const Entry &entry : readRecord()) {
        if (entry.project == project && (entry.writer == actor() || entry.ofAnEndedProgram()))
            entries << entry;
    }
    return entries;
}

// Back where the delete took it from; false where an entry holds it and it could not come.
bool back(const QString &projectPath, const QString &name)
{
    QString why;
    // Any result but Failed counts as done, so the entry can be dropped.
    if (RemovedFolders::bringBack(projectPath, name, &why) != RemovedFolders::Back::Failed)
        return true;
    CMethodJieXi::writeSystemLog(QStringLiteral("folder of a delete that was not saved not brought back yet: %1 %2").arg(name, why));
    return false;
}

} // namespace

void CourseFolderActs::made(const QString &projectPath, const QString &name)
{
    // A NotAnAct guard silences only this kind of entry; moved() notes its act regardless.
    if (t_notAnAct == 0)
        note(kMade, projectPath, name);
}

void CourseFolderActs::moved(const QString &projectPath, const QString &name)
{
    note(kMoved, projectPath, name);
}

CourseFolderActs::Owed CourseFolderActs::bringBack(const QString &projectPath, const QStringList &names)
{
    Owed owed;
    QList<Entry> done;
    for (const QString &name : names) {
        if (back(projectPath, name)) {
            // The lock is needed for actor() alone and ends with this block. Holding it until
            // forget() would deadlock, as that takes it again.
            QMutexLocker locker(&g_mutex);
            done << Entry{kMoved, key(projectPath), name, actor()};
        }
        else
            owed.notBack << name;
    }
    forget(done);
    return owed;
}

// Decides by two questions, whether the files list the folder and whether the screen shows it. A
// made folder is kept if listed, waits if only shown, and is removed if neither. A moved one is
// brought back if both, forgotten if neither, and waits if just one holds, since the save that
// decides it is still to come.
CourseFolderActs::Owed CourseFolderActs::settle(const QString &projectPath, const QSet<QString> &listed,
                                                const QSet<QString> &shown)
{
    Owed owed;
    QList<Entry> done;
    for (const Entry &entry : entriesOf(projectPath)) {
        const bool inFiles = listed.contains(entry.name);
        const bool onScreen = shown.contains(entry.name);
        if (entry.kind == kMade) {
            if (inFiles) {
                done << entry;
            } else if (!onScreen) {
                // Made for an item no save wrote and the window let go: it goes where removals go,
                // with anything put in it meanwhile.
                QString why;
                if (RemovedFolders::put(projectPath, {entry.name}, &why)) {
                    CMethodJieXi::writeSystemLog(QStringLiteral("folder made for an item that was never saved let go: %1").arg(entry.name));
                    done << entry;
                } else {
                    CMethodJieXi::writeSystemLog(QStringLiteral("folder made for an item that was never saved not let go yet: %1 %2")
                                                     .arg(entry.name, why));
                    // The entry stays in the record, so the next settle tries again; the caller
                    // gets the name in the meantime.
                    owed.notGone << entry.name;
                }
            }
        } else if (inFiles && onScreen) {
            if (back(projectPath, entry.name))
                done << entry;
            else
                owed.notBack << entry.name;
        } else if (!inFiles && !onScreen) {
            done << entry;   // its removal was saved: the folder stays where removals keep it
        }
    }
    // Finished entries are dropped together, which rewrites the record at most once for the whole
    // run.
    forget(done);
    return owed;
}

// Builds names in the form settle compares with, such as "vemoyw/html/12" for a lesson and
// "vemoyw/html/12/34" for its column. A lesson or column whose id is 0 or less is left out with
// everything beneath it.
QSet<QString> CourseFolderActs::foldersOf(const QList<struKeWenNeiRong> &lessons)
{
    QSet<QString> folders;
    for (const struKeWenNeiRong &lesson : lessons) {
        if (lesson.iKeWenId <= 0)
            continue;
        folders.insert(QStringLiteral("vemoyw/html/%1").arg(lesson.iKeWenId));
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            if (column.iLanMuId <= 0)
                continue;
            folders.insert(QStringLiteral("vemoyw/html/%1/%2").arg(lesson.iKeWenId).arg(column.iLanMuId));
            for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                const QString folder = CourseTreeFolders::pageFolderName(lesson.iKeWenId, column.iLanMuId, page.strHtmlDir);
                // An empty name means the page has no folder to list, so it must not enter the
                // set.
                if (!folder.isEmpty())
                    folders.insert(folder);
            }
        }
    }
    return folders;
}

QStringList CourseFolderActs::noted(const QString &projectPath)
{
    QStringList names;
    for (const Entry &entry : entriesOf(projectPath))
        names << QString::fromLatin1(entry.kind) + QLatin1Char(' ') + entry.name;
    return names;
}

void CourseFolderActs::setActorForTests(const QString &actor)
{
    QMutexLocker locker(&g_mutex);
    // An empty text puts this process back as the actor.
    g_actor = actor;
}

CourseFolderActs::NotAnAct::NotAnAct()
{
    ++t_notAnAct;
}

CourseFolderActs::NotAnAct::~NotAnAct()
{
    // Has to run on the thread that created the guard, because the counter belongs to that thread.
    --t_notAnAct;
}
