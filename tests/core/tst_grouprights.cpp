// Folders and files made inside a folder take its group and the rights its group and others have
// there, whatever the umask: teachers who share a course folder through a group, or a common
// folder everyone may write, can each save after the other.
#include "atomicfile.h"
#include "filelock.h"
#include "grouprights.h"
#include "insidefolder.h"
#include "lockfilecases.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A group none of the test's users has by birth (only root can hand it out).
const gid_t kSharedGroup = 4242;
const uid_t kTeacherA = 4101;
const uid_t kTeacherB = 4102;
// The primary group of teachers of one school, where an account has one.
const gid_t kTeachersGroup = 4300;

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class TestGroupRights : public QObject
{
    Q_OBJECT
private slots:
    void madeEntriesTakeTheFoldersRights_data();
    void madeEntriesTakeTheFoldersRights();
    void teacherSavesAfterAnother_data();
    void teacherSavesAfterAnother();
};

void TestGroupRights::madeEntriesTakeTheFoldersRights_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("otherGroup");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("madeFolder");   // mode bits of group, others and set-group-ID of a folder made
    QTest::addColumn<int>("madeFile");     // group and others bits of a file made
    QTest::newRow("shared with set-group-ID, umask 077") << 02775 << true << 077 << 02075 << 064;
    QTest::newRow("group-writable, umask 077") << 0775 << true << 077 << 075 << 064;
    QTest::newRow("group may read, umask 002") << 0750 << false << 002 << 050 << 040;
    QTest::newRow("private, umask 002") << 0700 << false << 002 << 0 << 0;
    QTest::newRow("everyone may write, umask 022") << 0777 << false << 022 << 077 << 066;
    QTest::newRow("everyone may write, umask 077") << 0777 << true << 077 << 077 << 066;
    // Others may not replace each other's files there: nothing made lets them.
    QTest::newRow("everyone may write, sticky") << 01777 << false << 022 << 075 << 064;
}

// Folders made on the way (a backup folder, the folders of a page), a file written whole and a
// lock file: each has the folder's group, and its group and others get what the folder grants
// them, never more, whatever the umask.
void TestGroupRights::madeEntriesTakeTheFoldersRights()
{
    QFETCH(int, folderMode);
    QFETCH(bool, otherGroup);
    QFETCH(int, umask);
    QFETCH(int, madeFolder);
    QFETCH(int, madeFile);
    if (otherGroup && !LockFileCases::canSwitchUser())
        QSKIP("only root can give a folder a group it is not in");
    QTemporaryDir dir;
    const QString course = dir.filePath(QStringLiteral("course"));
    QVERIFY(QDir().mkdir(course));
    const gid_t group = otherGroup ? kSharedGroup : ::getegid();
    QVERIFY(::chown(QFile::encodeName(course).constData(), uid_t(-1), group) == 0);
    QVERIFY(::chmod(QFile::encodeName(course).constData(), mode_t(folderMode)) == 0);
    const QString file = course + QStringLiteral("/unit/lesson/js/json.js");
    const QString lockPath = course + QStringLiteral("/unit/set.lock");
    const int written = LockFileCases::runAsUser(0, 0, {}, mode_t(umask), [&] {
        QString error;
        if (!AtomicFile::writeBytes(file, "x", &error))
            return 1;
        // What the journaled sets make beneath a folder: a folder, a new file, a copy.
        const InsideFolder inside(course);
        if (!inside.makeFolder(QStringLiteral("made")) || !inside.writeFile(QStringLiteral("made/new.js"), "x")
            || !inside.copy(QStringLiteral("made/new.js"), QStringLiteral("made/copy.js")))
            return 3;
        FileLock lock(lockPath);
        if (!lock.tryLock(0))
            return 2;
        ::_exit(0);   // as a killed holder: its lock file stays to be looked at
    });
    QCOMPARE(written, 0);
    for (const QString &folder : {QStringLiteral("/unit"), QStringLiteral("/unit/lesson"), QStringLiteral("/unit/lesson/js"),
                                  QStringLiteral("/made")}) {
        const struct stat st = statOf(course + folder);
        QCOMPARE(st.st_gid, group);
        QCOMPARE(int(st.st_mode & 02077), madeFolder);
    }
    for (const QString &made : {file, lockPath, course + QStringLiteral("/made/new.js"), course + QStringLiteral("/made/copy.js")}) {
        const struct stat st = statOf(made);
        QCOMPARE(st.st_gid, group);
        QCOMPARE(int(st.st_mode & 077), madeFile);
    }
}

void TestGroupRights::teacherSavesAfterAnother_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("sharedGroup");       // the teachers share the folder's group
    QTest::addColumn<bool>("onePrimaryGroup");   // the teachers have the same primary group
    QTest::addColumn<bool>("aOutside");          // the folder is A's, of a group she is not in
    QTest::addColumn<int>("umask");
    QTest::newRow("set-group-ID folder") << 02775 << true << false << false << 077;
    QTest::newRow("group-writable folder") << 0775 << true << false << false << 077;
    // A lab's common folder: everyone may write, its group is nobody's.
    QTest::newRow("folder everyone may write, umask 022") << 0777 << false << false << false << 022;
    QTest::newRow("folder everyone may write, umask 077") << 0777 << false << false << false << 077;
    // What A makes there keeps her group, which B is judged by.
    QTest::newRow("folder everyone may write, teachers of one group, umask 022") << 0777 << false << true << false << 022;
    QTest::newRow("folder everyone may write, teachers of one group, umask 077") << 0777 << false << true << false << 077;
    // The folders A makes get the group only through the set-group-ID bit, each from the one above.
    QTest::newRow("set-group-ID folder of a group A is not in") << 02775 << true << false << true << 022;
}

// Teacher A saves first and is killed holding the lock; teacher B, who may write the folder as
// much as A may, saves into the folders A made and takes A's lock over.
void TestGroupRights::teacherSavesAfterAnother()
{
    QFETCH(int, folderMode);
    QFETCH(bool, sharedGroup);
    QFETCH(bool, onePrimaryGroup);
    QFETCH(bool, aOutside);
    QFETCH(int, umask);
    if (!LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString course = dir.filePath(QStringLiteral("course"));
    QVERIFY(QDir().mkdir(course));
    QVERIFY(::chown(QFile::encodeName(course).constData(), aOutside ? kTeacherA : 0, sharedGroup ? kSharedGroup : 0) == 0);
    QVERIFY(::chmod(QFile::encodeName(course).constData(), mode_t(folderMode)) == 0);
    const std::vector<gid_t> groups = sharedGroup ? std::vector<gid_t>{kSharedGroup} : std::vector<gid_t>{};
    const QString file = course + QStringLiteral("/vemoyw/js/json.js");
    const QString backup = course + QStringLiteral("/vemoyw/js/backup/1.js");
    const QString lockPath = course + QStringLiteral("/vemoyw/set.lock");
    const int a = LockFileCases::runAsUser(kTeacherA, onePrimaryGroup ? kTeachersGroup : kTeacherA,
                                           aOutside ? std::vector<gid_t>{} : groups, mode_t(umask), [&] {
        if (!AtomicFile::writeBytes(file, "A") || !AtomicFile::writeBytes(file, "A2", nullptr, backup))
            return 1;
        FileLock lock(lockPath);
        if (!lock.tryLock(0))
            return 2;
        ::_exit(0);
    });
    QCOMPARE(a, 0);
    QCOMPARE(statOf(lockPath).st_uid, kTeacherA);
    const int b = LockFileCases::runAsUser(kTeacherB, onePrimaryGroup ? kTeachersGroup : kTeacherB, groups, mode_t(umask), [&] {
        FileLock lock(lockPath);
        if (!lock.tryLock(0))
            return 1;
        QString error;
        if (!AtomicFile::writeBytes(file, "B", &error, course + QStringLiteral("/vemoyw/js/backup/2.js"))) {
            qWarning().noquote() << error;
            return 2;
        }
        return FileLock::readHolder(lockPath).pid == ::getpid() ? 0 : 3;
    });
    QCOMPARE(b, 0);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("B"));
    QCOMPARE(statOf(file).st_uid, kTeacherB);
}

QTEST_GUILESS_MAIN(TestGroupRights)
#include "tst_grouprights.moc"
