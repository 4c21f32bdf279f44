#include "atomicfile.h"
#include "insidefolder.h"
#include "localcause.h"
#include "ownworkfiles.h"
#include "savedby.h"
#include "sha256.h"
#include "tidying.h"
#include "filereplace.h"
#include "filesizelimit.h"
#include "othercomputer.h"
#include "testmount.h"

#include <QtTest>

#include <iostream>
#include <string>

static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

static bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The temporaries of a write of json.js in folder.
static QStringList temporaries(const QString &folder)
{
    const OwnWorkFiles::Matcher temporary(OwnWorkFiles::Kind::Temporary, QStringLiteral("json.js"));
    QStringList found;
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (temporary.matches(entry))
            found << entry;
    }
    return found;
}

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writes_data();
    void writes();
    void backup();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void unknownCodec();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void folderIsSyncedAfterTheRename();
    void checkedWrite_data();
    void checkedWrite();
    void checkedWriteNamesItsWriter();
    void lockGoesWithTheTidying();
    void lockOfAnotherSave_data();
    void lockOfAnotherSave();
    void savesAtOnceLoseNone_data();
    void savesAtOnceLoseNone();
    void replaceCutOnAShare_data();
    void replaceCutOnAShare();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
};

void TestAtomicFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestAtomicFile::writes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("utf-8 by default") << QStringLiteral("a.js") << QStringLiteral("x=\"汉\"") << QByteArray()
                                      << QByteArray("x=\"\xe6\xb1\x89\"");
    QTest::newRow("no byte order mark") << QStringLiteral("b.txt") << QStringLiteral("a") << QByteArray("UTF-8")
                                        << QByteArray("a");
    QTest::newRow("other codec") << QStringLiteral("c.txt") << QStringLiteral("汉") << QByteArray("GBK")
                                 << QByteArray("\xba\xba");
    QTest::newRow("missing folders are made") << QStringLiteral("new/deeper/d.txt") << QStringLiteral("d")
                                              << QByteArray() << QByteArray("d");
    QTest::newRow("empty text") << QStringLiteral("e.txt") << QString() << QByteArray() << QByteArray();
}

void TestAtomicFile::writes()
{
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, expected);
    const QString file = path(target);
    QVERIFY(put(file + QStringLiteral(".unrelated"), "x"));
    QVERIFY(put(file, "older and longer content"));
    QFile::remove(file);   // the folder exists, the file not
    if (target.contains(QLatin1Char('/')))
        QVERIFY(QDir(path(QStringLiteral("new"))).removeRecursively());

    QString error;
    const bool ok = codec.isEmpty() ? AtomicFile::writeText(file, text, &error)
                                    : AtomicFile::writeText(file, text, &error, QString(), codec.constData());
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(readAll(file), expected);

    // Replacing an existing file replaces it whole.
    QVERIFY(AtomicFile::writeBytes(file, "short", &error));
    QCOMPARE(readAll(file), QByteArray("short"));
    // Nothing but the file itself is left in its folder.
    QStringList entries = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    entries.removeAll(QFileInfo(file).fileName() + QStringLiteral(".unrelated"));
    QCOMPARE(entries, QStringList(QFileInfo(file).fileName()));
}

void TestAtomicFile::backup()
{
    const QString file = path(QStringLiteral("data.js"));
    const QString backupFile = path(QStringLiteral("backup/data.js.bak"));
    QString error;

    // Nothing to back up yet: the write works and no backup appears.
    QVERIFY2(AtomicFile::writeText(file, QStringLiteral("one"), &error, backupFile), qPrintable(error));
    QVERIFY(!QFile::exists(backupFile));

    QVERIFY2(AtomicFile::writeText(file, QStringLiteral("two"), &error, backupFile), qPrintable(error));
    QCOMPARE(readAll(file), QByteArray("two"));
    QCOMPARE(readAll(backupFile), QByteArray("one"));

    // An older backup is overwritten by the newer old content.
    QVERIFY2(AtomicFile::writeBytes(file, "three", &error, backupFile), qPrintable(error));
    QCOMPARE(readAll(file), QByteArray("three"));
    QCOMPARE(readAll(backupFile), QByteArray("two"));
}

void TestAtomicFile::failureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("backupPath");
    QTest::addColumn<QString>("obstacle");   // made a folder (ends in "/") or a file before the write

    QTest::newRow("target is a folder") << QStringLiteral("dir.js") << QString() << QStringLiteral("dir.js/");
    QTest::newRow("parent is a file") << QStringLiteral("plain/x.js") << QString() << QStringLiteral("plain");
    QTest::newRow("backup is a folder") << QStringLiteral("keep.js") << QStringLiteral("bak")
                                        << QStringLiteral("bak/");
    QTest::newRow("backup parent is a file") << QStringLiteral("keep.js") << QStringLiteral("f/keep.bak")
                                             << QStringLiteral("f");
}

void TestAtomicFile::failureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, backupPath);
    QFETCH(QString, obstacle);

    const QByteArray old("old content");
    if (obstacle.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(path(obstacle)));
    else
        QVERIFY(put(path(obstacle), "a file in the way"));
    const QString file = path(target);
    const bool hadOld = !QFileInfo(file).isDir() && !QFileInfo(QFileInfo(file).absolutePath()).isFile();
    if (hadOld)
        QVERIFY(put(file, old));

    QString error;
    const QString backupFile = backupPath.isEmpty() ? QString() : path(backupPath);
    QVERIFY(!AtomicFile::writeText(file, QStringLiteral("new"), &error, backupFile));
    QVERIFY(!error.isEmpty());
    if (hadOld)
        QCOMPARE(readAll(file), old);
    QVERIFY(!AtomicFile::writeBytes(file, "new", nullptr, backupFile));   // no error slot: still just false
    if (hadOld)
        QCOMPARE(readAll(file), old);
    if (obstacle.endsWith(QLatin1Char('/')))
        QVERIFY(QFileInfo(path(obstacle)).isDir());
}

void TestAtomicFile::unknownCodec()
{
    const QString file = path(QStringLiteral("c.txt"));
    QVERIFY(put(file, "old"));
    QString error;
    QVERIFY(!AtomicFile::writeText(file, QStringLiteral("new"), &error, QString(), "no-such-codec"));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(file), QByteArray("old"));
}

void TestAtomicFile::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("writer");   // 0 writeBytes, 1 writeText with a backup, 2 writePrivateBytes, 3 writeBytesAsBefore

    for (const int size : {100, 10000, 20000}) {
        QTest::addRow("bytes %d", size) << size << 0;
        QTest::addRow("text with backup %d", size) << size << 1;
        QTest::addRow("private %d", size) << size << 2;
        QTest::addRow("as before %d", size) << size << 3;
    }
}

void TestAtomicFile::fullDiskKeepsOldFile()
{
    QFETCH(int, size);
    QFETCH(int, writer);

    const QString file = path(QStringLiteral("page/js/json.js"));
    const QByteArray old("lx_Data = {title:\"old\"}");
    QVERIFY(put(file, old));
    const QString backupFile = path(QStringLiteral("backUp/json.js"));

    bool written = true;
    QString error;
    {
        FileSizeLimit limit(64);
        QVERIFY(limit.ok());
        const QByteArray bytes(size, 'x');
        if (writer == 0)
            written = AtomicFile::writeBytes(file, bytes, &error);
        else if (writer == 1)
            written = AtomicFile::writeText(file, QString::fromLatin1(bytes), &error, backupFile);
        else if (writer == 2)
            written = AtomicFile::writePrivateBytes(file, bytes, &error);
        else
            written = AtomicFile::writeBytesAsBefore(file, bytes, &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(file), old);
    // Nothing half-written is left beside the file.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("json.js") });
}

// A write that answered true is on the disk with its folder: the folder is synced once, after
// the new file took its name.
void TestAtomicFile::folderIsSyncedAfterTheRename()
{
    const QString file = path(QStringLiteral("sub/a.js"));
    QVERIFY(put(file, "old"));
    QStringList synced;
    FileReplace::setFolderSyncHook([&](const QString &folder) {
        synced << folder + QStringLiteral(": ") + QString::fromUtf8(readAll(file));
    });
    const bool written = AtomicFile::writeBytes(file, "new");
    FileReplace::setFolderSyncHook({});
    QVERIFY(written);
    QCOMPARE(synced, QStringList{path(QStringLiteral("sub")) + QStringLiteral(": new")});
}

// A file two writers may both have open is replaced only over the version its writer read:
// compared right before the rename with the file's lock held, and, where the file system
// exchanges names, once more with the version the rename replaced. A save of a program that
// takes no lock may land right after the look, and a third one right after the exchange: the
// name keeps the one that went back, the third lies aside and is named.
void TestAtomicFile::checkedWrite_data()
{
    QTest::addColumn<int>("mount");            // through a mount of the folder of that kind (-1: none)
    QTest::addColumn<QByteArray>("onDisk");    // the file as it lies when the write starts ("" none)
    QTest::addColumn<QByteArray>("read");      // the version the writer read ("" none there)
    QTest::addColumn<QByteArray>("before");    // saved by another right before the rename ("" nobody)
    QTest::addColumn<QByteArray>("looked");    // saved without the lock right after the look
    QTest::addColumn<QByteArray>("exchanged"); // saved without the lock right after the exchange
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("left");      // what the name holds then
    QTest::addColumn<QByteArray>("aside");     // what lies set aside ("" nothing)

    const QByteArray none;
    // Through a bindfs view or a share's client the file system exchanges no names.
    for (const int view : {-1, int(TestMount::Bindfs), int(TestMount::Smbnetfs), int(TestMount::Gvfs), int(TestMount::Cifs),
                           int(TestMount::Sshfs)}) {
        const QByteArray through = view == int(TestMount::Bindfs) ? QByteArray(", through a view")
                                   : view >= 0 ? ", through " + TestMount::kindName(TestMount::Kind(view)).toLatin1()
                                               : QByteArray();
        const char *where = through.constData();
        QTest::addRow("the version read%s", where) << view << QByteArray("v1") << QByteArray("v1") << none << none << none << true
                                                   << QByteArray("mine") << none;
        QTest::addRow("saved by another since%s", where) << view << QByteArray("v2") << QByteArray("v1") << none << none << none
                                                         << false << QByteArray("v2") << none;
        QTest::addRow("saved by another right before the rename%s", where)
            << view << QByteArray("v1") << QByteArray("v1") << QByteArray("v2") << none << none << false << QByteArray("v2") << none;
        QTest::addRow("none read, one made since%s", where)
            << view << QByteArray("v2") << none << none << none << none << false << QByteArray("v2") << none;
        QTest::addRow("none read, one made right before the rename%s", where)
            << view << none << none << QByteArray("v2") << none << none << false << QByteArray("v2") << none;
        // Had a version and has none: a change someone else made (a colleague's replace cut off on
        // a share), never written over unseen.
        QTest::addRow("gone since%s", where) << view << none << QByteArray("v1") << none << none << none << false
                                             << QByteArray("<missing>") << none;
    }
    QTest::newRow("saved without the lock right after the look")
        << -1 << QByteArray("v1") << QByteArray("v1") << none << QByteArray("v2") << none << false << QByteArray("v2") << none;
    QTest::newRow("and a third save right after the exchange")
        << -1 << QByteArray("v1") << QByteArray("v1") << none << QByteArray("v2") << QByteArray("v3") << false
        << QByteArray("v2") << QByteArray("v3");
}

void TestAtomicFile::checkedWrite()
{
    QFETCH(int, mount);
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, looked);
    QFETCH(QByteArray, exchanged);
    QFETCH(bool, written);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, aside);
    TestMount mounted;
    QString root = m_dir->path();
    if (mount >= 0) {
        if (!mounted.mount(TestMount::Kind(mount)))
            QSKIP(qPrintable(mounted.why()));
        root = mounted.path();
    }
    const QString name = QStringLiteral("page/js/json.js");
    const QString file = root + QLatin1Char('/') + name;
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    if (!onDisk.isEmpty())
        QVERIFY(put(file, onDisk));
    const InsideFolder folder(root);
    if (mount == TestMount::Bindfs) {
        // The view has no exchange of names: the look under the lock is the only check there.
        QVERIFY(put(root + QStringLiteral("/a"), "a") && put(root + QStringLiteral("/b"), "b"));
        QVERIFY(!folder.rename(QStringLiteral("a"), QStringLiteral("b"), InsideFolder::Rename::Exchange));
        QCOMPARE(errno, EINVAL);
    }
    AtomicFile::setBeforeRenameForTests([&] {
        if (!before.isEmpty())
            QVERIFY(AtomicFile::writeBytes(file, before));
    });
    AtomicFile::setCheckedStepForTests([&](AtomicFile::CheckedStep step) {
        const QByteArray &lands = step == AtomicFile::CheckedStep::Looked ? looked : exchanged;
        if (!lands.isEmpty())
            QVERIFY(AtomicFile::writeBytes(file, lands));
    });
    AtomicFile::Check check;
    check.over = read.isEmpty() ? QByteArray() : Sha256::hex(read);
    QString error;
    const bool done = AtomicFile::writeBytesInside(folder, name, "mine", &error, &check);
    const int cause = errno;
    AtomicFile::setBeforeRenameForTests({});
    AtomicFile::setCheckedStepForTests({});
    QVERIFY2(done == written, qPrintable(done ? QStringLiteral("written") : error));
    QVERIFY2(check.changed == !written, qPrintable(error));
    QVERIFY(!check.busy);
    QCOMPARE(readAll(file), left);
    if (!written) {
        QCOMPARE(cause, EAGAIN);
        QVERIFY(!error.isEmpty());
    }
    // Nothing of either write is left beside the file, the lock neither; what was set aside is
    // named, in the error too.
    QStringList expected;
    if (left != "<missing>")
        expected << QStringLiteral("json.js");
    QCOMPARE(check.setAside.isEmpty(), aside.isEmpty());
    if (!aside.isEmpty()) {
        const QString setAside = root + QLatin1Char('/') + check.setAside;
        QCOMPARE(readAll(setAside), aside);
        QVERIFY2(error.contains(QDir::toNativeSeparators(setAside)), qPrintable(error));
        expected << QFileInfo(setAside).fileName();
    }
    QTRY_COMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1String(", ")),
                 expected.join(QLatin1String(", ")));
    if (mount >= TestMount::Smbnetfs)
        QCOMPARE(readAll(mounted.below() + QLatin1Char('/') + name), left);
}

// A checked write leaves its writer on the file: whoever reads it later can name who saved it.
void TestAtomicFile::checkedWriteNamesItsWriter()
{
    const InsideFolder folder(m_dir->path());
    QVERIFY(AtomicFile::writeBytes(path(QStringLiteral("a.js")), "old"));
    QCOMPARE(SavedBy::of(folder, QStringLiteral("a.js")).computer, QString());
    AtomicFile::Check check;
    check.over = Sha256::hex("old");
    QVERIFY(AtomicFile::writeBytesInside(folder, QStringLiteral("a.js"), "new", nullptr, &check));
    const SavedBy::Writer writer = SavedBy::of(folder, QStringLiteral("a.js"));
    QCOMPARE(writer.account, SavedBy::thisAccount());
    QCOMPARE(writer.computer, SavedBy::thisComputer());
    QVERIFY(writer.thisAccount && writer.thisComputer);
    QVERIFY(qAbs(writer.when.secsTo(QDateTime::currentDateTime())) < 3600);
}

// Where the work tidies after its result, a checked write that put hers in keeps the file's lock
// (and the folder of the guard it let go) until then; one told of another's save lets go of the
// lock at once.
void TestAtomicFile::lockGoesWithTheTidying()
{
    const InsideFolder folder(m_dir->path());
    const QString name = QStringLiteral("page/js/json.js");
    QVERIFY(put(path(name), "v1"));
    const QDir js(QFileInfo(path(name)).absolutePath());
    const auto entries = [&js] { return js.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QString lock = AtomicFile::lockName(QStringLiteral("json.js"));
    Tidying::Held tidying;
    AtomicFile::Check check;
    check.over = Sha256::hex("another version");
    QVERIFY(!AtomicFile::writeBytesInside(folder, name, "mine", nullptr, &check));
    QVERIFY(check.changed);
    QVERIFY2(!entries().contains(lock), qPrintable(entries().join(QLatin1Char(' '))));
    check.over = Sha256::hex("v1");
    QVERIFY(AtomicFile::writeBytesInside(folder, name, "mine", nullptr, &check));
    QCOMPARE(readAll(path(name)), QByteArray("mine"));
    QVERIFY2(entries().contains(lock), qPrintable(entries().join(QLatin1Char(' '))));
    tidying.runAll();
    QCOMPARE(entries(), QStringList{QStringLiteral("json.js")});
}

// A checked save that stops with the file's lock held, right before its rename: says "held" and
// waits until its input closes.
static int holdInChild(const QString &root, const QString &name)
{
    const InsideFolder folder(root);
    AtomicFile::Check check;
    folder.digest(name, nullptr, &check.over);
    AtomicFile::setCheckedStepForTests([](AtomicFile::CheckedStep) {
        std::cout << "held" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    });
    return AtomicFile::writeBytesInside(folder, name, "held", nullptr, &check) ? 0 : 1;
}

// A writer of one file, as an editor saves a page, that many times: each save over the version it
// read or wrote last; one told of another's save reads the file anew (she was asked) and goes on.
// Says "ready", starts at the next line of its input, and tells each save: "saved <version>
// <over>", "changed", or "failed <why>".
static int saveInChild(const QString &root, const QString &name, const QString &tag, int saves)
{
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    const InsideFolder folder(root);
    QByteArray over;
    folder.digest(name, nullptr, &over);
    for (int i = 0; i < saves; ++i) {
        const QByteArray bytes = tag.toUtf8() + ' ' + QByteArray::number(i);
        AtomicFile::Check check;
        check.over = over;
        QString error;
        if (AtomicFile::writeBytesInside(folder, name, bytes, &error, &check)) {
            std::cout << "saved " << Sha256::hex(bytes).constData() << ' ' << over.constData() << std::endl;
            over = Sha256::hex(bytes);
        } else if (check.changed) {
            std::cout << "changed" << std::endl;
            over.clear();
            folder.digest(name, nullptr, &over);
        } else if (check.busy) {
            std::cout << "busy" << std::endl;   // the other save held it all the wait: told so, nothing replaced
        } else {
            std::cout << "failed " << error.toStdString() << std::endl;
        }
    }
    return 0;
}

// Another save holds the file's lock, in this view of the folder or in another (bindfs, where
// its flock is not seen): while it runs, a save waits a moment for it and is then told so,
// naming it, nothing replaced; one killed holding it is no holder, and leaves nothing behind.
void TestAtomicFile::lockOfAnotherSave_data()
{
    QTest::addColumn<bool>("view");     // the other save runs through a bindfs view, this one below
    QTest::addColumn<bool>("killed");
    for (const bool view : {false, true}) {
        const char *where = view ? ", through a view" : "";
        QTest::addRow("held by a save that runs%s", where) << view << false;
        QTest::addRow("left by a save killed%s", where) << view << true;
    }
}

void TestAtomicFile::lockOfAnotherSave()
{
    QFETCH(bool, view);
    QFETCH(bool, killed);
    TestMount mount;
    QString mine = m_dir->path();
    QString theirs = mine;
    if (view) {
        if (!mount.mount(TestMount::Bindfs))
            QSKIP(qPrintable(mount.why()));
        mine = mount.below();
        theirs = mount.path();
    }
    const QString name = QStringLiteral("page/js/json.js");
    const QString file = mine + QLatin1Char('/') + name;
    QVERIFY(put(file, "v1"));
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), theirs, name});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(60000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("held"));
    if (killed) {
        other.kill();
        QVERIFY(other.waitForFinished(60000));
    }
    const InsideFolder folder(mine);
    AtomicFile::Check check;
    check.over = Sha256::hex("v1");
    QString error;
    const bool done = AtomicFile::writeBytesInside(folder, name, "mine", &error, &check);
    const int cause = errno;
    QCOMPARE(done, killed);
    QCOMPARE(check.busy, !killed);
    QVERIFY(!check.changed);
    QCOMPARE(readAll(file), killed ? QByteArray("mine") : QByteArray("v1"));
    if (!killed) {
        QCOMPARE(cause, EBUSY);
        QVERIFY2(error.contains(QString::number(other.processId())), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("/proc/")), qPrintable(error));
        // Let go, its save finds this file as it read it and goes through.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(readAll(file), QByteArray("held"));
    }
    QTRY_COMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("json.js")});
}

// Two writers of one page at once, in one folder or through views of it (bindfs: a view has no
// exchange of names; a lock taken in one view is free in the other), or two computers through the
// clients of a school's file server (each a connection of its own to it, a flock seen in its own
// mount only, no link and no exchange of names): no save told "saved" is replaced by another that
// did not see it. Each version saved is on disk at the end or is the version another save was
// written over. A save that finds the other holding the file all its wait (a share is slow) is
// told so and replaces nothing.
void TestAtomicFile::savesAtOnceLoseNone_data()
{
    QTest::addColumn<int>("one");     // where each writer saves: -1 the folder itself, else through
    QTest::addColumn<int>("other");   // a mount of its own of that kind
    QTest::addColumn<bool>("elsewhere");   // the other writer is another computer
    QTest::addColumn<int>("saves");   // each
    const int bindfs = TestMount::Bindfs;
    QTest::newRow("one folder") << -1 << -1 << false << 250;
    QTest::newRow("one below, one through a bindfs view") << -1 << bindfs << false << 250;
    QTest::newRow("each through a bindfs view of its own") << bindfs << bindfs << false << 250;
    QTest::newRow("one below, another computer through a bindfs view") << -1 << bindfs << true << 250;
    QTest::newRow("two computers, each through smbnetfs") << int(TestMount::Smbnetfs) << int(TestMount::Smbnetfs) << true << 200;
    QTest::newRow("two computers, through gvfs and through smbnetfs") << int(TestMount::Gvfs) << int(TestMount::Smbnetfs) << true << 200;
    QTest::newRow("two computers, each through cifs") << int(TestMount::Cifs) << int(TestMount::Cifs) << true << 200;
    QTest::newRow("two computers, each through sshfs") << int(TestMount::Sshfs) << int(TestMount::Sshfs) << true << 200;
}

void TestAtomicFile::savesAtOnceLoseNone()
{
    QFETCH(int, one);
    QFETCH(int, other);
    QFETCH(bool, elsewhere);
    QFETCH(int, saves);
    OtherComputer computer;
    if (elsewhere && !computer.ready())
        QSKIP(qPrintable(computer.why()));
    // The folder both save into: this test's own, or one of the server's.
    const int kinds[2] = {one, other};
    TestMount mounts[2];
    QString below = m_dir->path();
    QString why;
    if (!TestMount::mountViews(mounts, kinds, &below, &why))
        QSKIP(qPrintable(why));
    const QStringList roots{one < 0 ? below : mounts[0].path(), other < 0 ? below : mounts[1].path()};
    const QString name = QStringLiteral("page/js/json.js");
    QVERIFY(put(below + QLatin1Char('/') + name, "start"));
    QProcess writers[2];
    for (int i = 0; i < 2; ++i) {
        writers[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{QStringLiteral("--save"), roots.at(i), name, QStringLiteral("writer%1").arg(i), QString::number(saves)};
        if (elsewhere && i == 1)
            computer.start(writers[i], QCoreApplication::applicationFilePath(), arguments);
        else
            writers[i].start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(writers[i].waitForStarted());
        QVERIFY(writers[i].waitForReadyRead(60000));
        QCOMPARE(writers[i].readLine().trimmed(), QByteArray("ready"));
    }
    for (QProcess &writer : writers)
        QVERIFY(writer.write("go\n") == 3 && writer.waitForBytesWritten());
    QHash<QByteArray, QByteArray> saved;   // each version told "saved", and the version it was written over
    int changed = 0;
    int busy = 0;
    QStringList failed;
    for (QProcess &writer : writers) {
        QVERIFY(writer.waitForFinished(600000));
        QCOMPARE(writer.exitCode(), 0);
        for (const QByteArray &line : writer.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.first() == "saved" && words.size() == 3)
                saved.insert(words.at(1), words.at(2));
            else if (line == "changed")
                ++changed;
            else if (line == "busy")
                ++busy;
            else if (!line.isEmpty())
                failed << QString::fromUtf8(line);
        }
    }
    QByteArray last;
    QVERIFY(InsideFolder(below).digest(name, nullptr, &last));
    QSet<QByteArray> seen;
    for (const QByteArray &over : qAsConst(saved))
        seen.insert(over);
    int lost = 0;
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
        lost += it.key() != last && !seen.contains(it.key()) ? 1 : 0;
    const QString figures = QStringLiteral("%1 saves: %2 saved, %3 told of another's save, %4 told another held it all the "
                                           "wait, %5 failed, %6 lost")
                                .arg(2 * saves).arg(saved.size()).arg(changed).arg(busy).arg(failed.size()).arg(lost);
    qInfo().noquote() << figures;
    QVERIFY2(lost == 0, qPrintable(figures));
    failed.removeDuplicates();
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
    QCOMPARE(saved.size() + changed + busy, 2 * saves);
    // Neither left a lock or a temporary beside the file.
    const QDir folder(QFileInfo(below + QLatin1Char('/') + name).absolutePath());
    QTRY_COMPARE(folder.entryList(QDir::Files | QDir::Hidden).join(QLatin1String(", ")), QStringLiteral("json.js"));
}

// A replace a share's client cuts in the middle: smbnetfs removes the old file, then renames the
// new one in, and its connection is lost between (here the page is removed on the server's disk
// and the server stopped right before the rename, which then fails). Once the share answers
// again, the write ends by what the page's file holds: hers from her temporary where the rename
// never came, hers where it came and its answer was lost; where the share does not answer in the
// write's wait, the write fails for want of it and her temporary stays beside the page.
void TestAtomicFile::replaceCutOnAShare_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("meanwhile");   // on the server while the share does not answer
    QTest::addColumn<bool>("answers");        // the server serves again before the write gives up
    QTest::addColumn<bool>("written");
    for (const int kind : {int(TestMount::Smbnetfs), int(TestMount::Gvfs)}) {
        const QByteArray through = TestMount::kindName(TestMount::Kind(kind)).toLatin1();
        QTest::addRow("%s, hers not renamed in", through.constData()) << kind << QString() << true << true;
        QTest::addRow("%s, hers renamed in, the answer lost", through.constData()) << kind << QStringLiteral("renamed") << true
                                                                                  << true;
    }
    QTest::newRow("smbnetfs, the share not answering") << int(TestMount::Smbnetfs) << QString() << false << false;
}

void TestAtomicFile::replaceCutOnAShare()
{
    QFETCH(int, kind);
    QFETCH(QString, meanwhile);
    QFETCH(bool, answers);
    QFETCH(bool, written);
    TestMount share;
    if (!share.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(share.why()));
    TestShareServer &server = TestShareServer::instance();
    const QString name = QStringLiteral("page/js/json.js");
    const QString below = share.below() + QLatin1Char('/') + name;
    QVERIFY(put(below, "v1"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(share.filePath(name)), 10000);
    const InsideFolder folder(share.path());
    auto serving = qScopeGuard([&] { server.serveAgain(); });
    QString why;
    AtomicFile::setCheckedStepForTests([&](AtomicFile::CheckedStep step) {
        if (step == AtomicFile::CheckedStep::Looked) {
            QVERIFY(QFile::remove(below));
            QVERIFY2(server.stopServing(&why), qPrintable(why));
        }
        if (step != AtomicFile::CheckedStep::Unanswered || !answers)
            return;
        if (meanwhile == QLatin1String("renamed")) {
            const QStringList temps = temporaries(QFileInfo(below).absolutePath());
            QVERIFY(temps.size() == 1 && QFile::rename(QFileInfo(below).absolutePath() + QLatin1Char('/') + temps.first(), below));
        }
        QVERIFY2(server.serveAgain(&why), qPrintable(why));
    });
    AtomicFile::Check check;
    check.over = Sha256::hex("v1");
    QString error;
    const bool done = AtomicFile::writeBytesInside(folder, name, "mine", &error, &check);
    const int cause = errno;
    AtomicFile::setCheckedStepForTests({});
    QVERIFY2(done == written, qPrintable(done ? QStringLiteral("written") : error));
    QVERIFY(!check.changed && !check.busy);
    // Not answered: neither told saved nor told it failed, but that it is not known.
    QCOMPARE(check.unsettled, !written);
    QVERIFY2(server.serveAgain(&why), qPrintable(why));
    serving.dismiss();
    const QDir folderBelow(QFileInfo(below).absolutePath());
    if (written) {
        // Nothing of the write is left beside the page (the lock is the lock's own to let go of:
        // gvfs may keep it through a server's restart, and the next save takes it over).
        QCOMPARE(readAll(below), QByteArray("mine"));
        QTRY_COMPARE(temporaries(folderBelow.path()), QStringList());
        return;
    }
    // Told by the share's cause; nothing of hers removed unseen.
    QVERIFY2(cause == EIO || LocalCause::of(cause) == LocalCause::Kind::NoAnswer, qPrintable(error));
    QVERIFY(!QFileInfo::exists(below));
    const QStringList temps = temporaries(folderBelow.path());
    QCOMPARE(temps.size(), 1);
    QCOMPARE(readAll(folderBelow.filePath(temps.first())), QByteArray("mine"));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--hold")
        return holdInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 6 && std::string(argv[1]) == "--save")
        return saveInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                           std::atoi(argv[5]));
    TestAtomicFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_atomicfile.moc"

