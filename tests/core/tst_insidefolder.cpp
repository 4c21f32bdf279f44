// Names inside a folder reach nothing outside it: a link in any part of a name, a pipe or a
// folder where a file is expected are refused at once, by openat2 and by the walk alike.
#include "countingview.h"
#include "filereplace.h"
#include "insidefolder.h"
#include "sha256.h"
#include "testmount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>
#include <thread>
#include <QtTest>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestInsideFolder : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        InsideFolder::setWalkOnlyForTests(false);
        InsideFolder::setRenameToFreeStepForTests({});
    }
    void aTreeThatCannotBeListedIsNotCopied();
    void insideNames_data();
    void insideNames();
    void nothingOutsideIsReached_data();
    void nothingOutsideIsReached();
    void pipesAndFoldersAreNeverWaitedOn_data();
    void pipesAndFoldersAreNeverWaitedOn();
    void entriesInside_data();
    void entriesInside();
    void removeTreeNeverFollowsALink_data();
    void removeTreeNeverFollowsALink();
    void sha256MatchesQt();
    void newFilesNeverWriteIntoAnother_data();
    void newFilesNeverWriteIntoAnother();
    void heldFoldersStayTheOnesReached_data();
    void heldFoldersStayTheOnesReached();
    void setAsideMovesAnythingUnfollowed_data();
    void setAsideMovesAnythingUnfollowed();
    void copyTreeReachesNothingOutside_data();
    void copyTreeReachesNothingOutside();
    void makePathStopsAtALink();
    void renameOfANameGoneMeanwhileLeavesNothing_data();
    void renameOfANameGoneMeanwhileLeavesNothing();
    void readsWhatAFileHolds();
    void aSecondHandleIsTheSameFolder();
    void aFolderWalkedOnceIsTheOneOfItsScope();
    void aLookAfterAReadIsNotAskedOfTheServer();
    void aFileInUseOnAShareIsWaitedFor_data();
    void aFileInUseOnAShareIsWaitedFor();
    void aFileHeldAtAShareIsReadOnceLetGo_data();
    void aFileHeldAtAShareIsReadOnceLetGo();
    void renameToAFreeNameNeverReplacesOneMadeMeanwhile_data();
    void renameToAFreeNameNeverReplacesOneMadeMeanwhile();
    void aRemovedFilesHiddenCopyGoes_data();
    void aRemovedFilesHiddenCopyGoes();
};

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void bothWays()
{
    QTest::addColumn<bool>("walk");
    QTest::newRow("openat2") << false;
    QTest::newRow("walk") << true;
}

// A course folder with a link inside ("l") to a folder outside, a link to a file outside
// ("f"), and one real file.
struct Stranger
{
    QTemporaryDir dir;
    QString course;
    QString outside;
    Stranger()
    {
        course = dir.filePath("course");
        outside = dir.filePath("outside");
        write(outside + "/doc.txt", "teacher's own");
        write(course + "/js/json.js", "tree");
        QFile::link(outside, course + "/l");
        QFile::link(outside + "/doc.txt", course + "/f");
        QDir().mkpath(course + "/js/sub");
        QFile::link(outside, course + "/js/sub/deep");
    }
};

} // namespace

void TestInsideFolder::insideNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inside");
    QTest::newRow("plain") << "a" << true;
    QTest::newRow("nested") << "js/json.js" << true;
    QTest::newRow("dotted name") << ".vemo-swap" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("up") << "../x" << false;
    QTest::newRow("up inside") << "a/../../x" << false;
    QTest::newRow("dot") << "./a" << false;
    QTest::newRow("empty part") << "a//b" << false;
    QTest::newRow("trailing slash") << "a/" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
}

void TestInsideFolder::insideNames()
{
    QFETCH(QString, name);
    QFETCH(bool, inside);
    QCOMPARE(InsideFolder::isInsideName(name), inside);
}

void TestInsideFolder::nothingOutsideIsReached_data()
{
    QTest::addColumn<bool>("walk");
    QTest::addColumn<bool>("held");
    QTest::newRow("openat2") << false << false;
    QTest::newRow("walk") << true << false;
    QTest::newRow("openat2, folders held") << false << true;
    QTest::newRow("walk, folders held") << true << true;
}

void TestInsideFolder::nothingOutsideIsReached()
{
    QFETCH(bool, walk);
    QFETCH(bool, held);
    InsideFolder::setWalkOnlyForTests(walk);
    Stranger s;
    InsideFolder folder(s.course);
    QVERIFY(folder.isOpen());
    std::unique_ptr<InsideFolder::Hold> hold(held ? new InsideFolder::Hold(folder) : nullptr);

    QByteArray bytes;
    QString error;
    QVERIFY(folder.read("js/json.js", 1024, &bytes));
    QCOMPARE(bytes, QByteArray("tree"));
    QVERIFY(!folder.read("l/doc.txt", 1024, &bytes, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!folder.read("f", 1024, &bytes));
    QVERIFY(!folder.read("js/sub/deep/doc.txt", 1024, &bytes));
    QVERIFY(!folder.remove("l/doc.txt"));
    QVERIFY(!folder.rename("l/doc.txt", "stolen"));
    QVERIFY(!folder.rename("js/json.js", "l/doc.txt"));
    QVERIFY(!folder.link("js/json.js", "l/planted"));
    QVERIFY(!folder.link("f", "hard"));   // a second name for a link is refused too
    QVERIFY(!folder.rename("js/json.js", "js/.."));   // beside it, but no name inside
    QVERIFY(!folder.link("js/json.js", "js/.."));
    QVERIFY(!folder.makeFolder("l/autostart"));
    QVERIFY(folder.open("l/new", O_WRONLY | O_CREAT, 0644) < 0);
    QVERIFY(!folder.removeTree("l/doc.txt"));
    QVERIFY(!folder.isFile("l/doc.txt"));
    QVERIFY(!folder.exists("l/doc.txt"));
    QVERIFY(!InsideFolder(folder, "l").isOpen());
    QVERIFY(!InsideFolder(folder, "..").isOpen());
    QVERIFY(!folder.syncFolder("l"));

    QCOMPARE(content(s.outside + "/doc.txt"), QByteArray("teacher's own"));
    QCOMPARE(QDir(s.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"doc.txt"});
    // The links themselves are entries of the folder: they can be seen and removed.
    QVERIFY(folder.exists("l"));
    QVERIFY(!folder.isFolder("l"));
    QVERIFY(folder.remove("f"));
    QVERIFY(folder.removeTree("l"));
    QCOMPARE(content(s.outside + "/doc.txt"), QByteArray("teacher's own"));
}

void TestInsideFolder::pipesAndFoldersAreNeverWaitedOn_data()
{
    bothWays();
}

void TestInsideFolder::pipesAndFoldersAreNeverWaitedOn()
{
    QFETCH(bool, walk);
    InsideFolder::setWalkOnlyForTests(walk);
    QTemporaryDir dir;
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0644) == 0);
    QFile::link(dir.filePath("pipe"), dir.filePath("topipe"));
    QDir().mkpath(dir.filePath("folder"));
    write(dir.filePath("big"), QByteArray(2000, 'x'));
    InsideFolder folder(dir.path());

    QElapsedTimer took;
    took.start();
    QByteArray bytes;
    QByteArray hex;
    for (const char *name : {"pipe", "topipe", "folder"}) {
        QVERIFY2(!folder.read(name, 1024, &bytes), name);
        QVERIFY2(!folder.digest(name, nullptr, &hex), name);
    }
    QVERIFY(!folder.read("big", 1000, &bytes));
    QVERIFY(folder.read("big", 2000, &bytes));
    QCOMPARE(bytes.size(), 2000);
    QVERIFY(took.elapsed() < 5000);
}

void TestInsideFolder::entriesInside_data()
{
    bothWays();
}

void TestInsideFolder::entriesInside()
{
    QFETCH(bool, walk);
    InsideFolder::setWalkOnlyForTests(walk);
    QTemporaryDir dir;
    write(dir.filePath("a/one"), "one");
    write(dir.filePath("a/two"), "two");
    InsideFolder folder(dir.path());

    QVERIFY(folder.isFile("a/one"));
    QVERIFY(folder.isFolder("a"));
    QVERIFY(!folder.rename("a/one", "a/two", InsideFolder::Rename::IfFree));
    QCOMPARE(errno, EEXIST);
    QVERIFY(folder.rename("a/one", "a/three", InsideFolder::Rename::IfFree));
    QVERIFY(folder.rename("a/three", "a/two"));
    QCOMPARE(content(dir.filePath("a/two")), QByteArray("one"));
    QVERIFY(!folder.rename("a/two", "a"));   // never over a folder

    QVERIFY(folder.link("a/two", "a/kept"));
    QVERIFY(!folder.link("a/two", "a/kept"));
    QCOMPARE(errno, EEXIST);
    QVERIFY(folder.makeFolder("b"));
    write(dir.filePath("b/x"), "x");
    QVERIFY(folder.rename("a", "b", InsideFolder::Rename::Exchange));
    QVERIFY(QFileInfo(dir.filePath("a/x")).isFile());
    QVERIFY(QFileInfo(dir.filePath("b/kept")).isFile());

    qint64 size = 0;
    QByteArray hex;
    QVERIFY(folder.digest("b/kept", &size, &hex));
    QCOMPARE(size, 3);
    QCOMPARE(hex, QCryptographicHash::hash("one", QCryptographicHash::Sha256).toHex());

    InsideFolder b(folder, "b");
    QVERIFY(b.isOpen());
    QVERIFY(b.isFile("kept"));
    QFile::link(dir.filePath("a"), dir.filePath("b/link"));
    QStringList names;
    QVERIFY(b.list(&names));
    names.sort();
    QCOMPARE(names, (QStringList{"kept", "link", "two"}));   // the link's own name, not what it leads to
    QVERIFY(!InsideFolder(b, "link").list(&names));
    QVERIFY(b.syncFolder());
    QVERIFY(folder.syncFolder("b"));
    QVERIFY(!folder.remove("b"));   // a folder only through removeTree
    QVERIFY(folder.removeTree("b"));
    QVERIFY(!QFileInfo::exists(dir.filePath("b")));
}

void TestInsideFolder::removeTreeNeverFollowsALink_data()
{
    bothWays();
}

void TestInsideFolder::removeTreeNeverFollowsALink()
{
    QFETCH(bool, walk);
    InsideFolder::setWalkOnlyForTests(walk);
    Stranger s;
    InsideFolder parent(QFileInfo(s.course).path());
    QVERIFY(parent.removeTree("course"));
    QVERIFY(!QFileInfo::exists(s.course));
    QCOMPARE(content(s.outside + "/doc.txt"), QByteArray("teacher's own"));
}

void TestInsideFolder::sha256MatchesQt()
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes.append(char(i * 7));
    QCOMPARE(Sha256::hex(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QCOMPARE(Sha256::hex(QByteArray()), QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex());
    QTemporaryDir dir;
    write(dir.filePath("f"), bytes);
    qint64 size = 0;
    QCOMPARE(Sha256::hexOfFile(dir.filePath("f"), &size), Sha256::hex(bytes));
    QCOMPARE(size, qint64(bytes.size()));
    QVERIFY(Sha256::hexOfFile(dir.filePath("missing")).isEmpty());
    // Fed in parts, as a download arrives.
    Sha256::Hasher parts;
    for (int at = 0; at < bytes.size(); at += 7777)
        parts.add(bytes.mid(at, 7777));
    QCOMPARE(parts.hex(), Sha256::hex(bytes));
    QCOMPARE(parts.hex(), Sha256::hex(bytes));   // asked again: the same
}

void TestInsideFolder::newFilesNeverWriteIntoAnother_data()
{
    bothWays();
}

// A new file (written or copied) is made at a free name only: never written into a file that a
// link at the name leads to, nor into a file another name shares; what is made is synced.
void TestInsideFolder::newFilesNeverWriteIntoAnother()
{
    QFETCH(bool, walk);
    InsideFolder::setWalkOnlyForTests(walk);
    Stranger s;
    QVERIFY(QFile::link(s.course + "/js/json.js", s.course + "/js/shared"));
    QVERIFY(::link(QFile::encodeName(s.course + "/js/json.js").constData(), QFile::encodeName(s.course + "/hard").constData()) == 0);
    InsideFolder folder(s.course);
    QStringList synced;
    FileReplace::setFileSyncHook([&](const QString &file) { synced << QDir(s.course).relativeFilePath(file); });

    for (const char *taken : {"f", "l", "hard", "js/shared"}) {
        QVERIFY2(!folder.writeFile(taken, "stranger"), taken);
        QCOMPARE(errno, EEXIST);
        QVERIFY2(!folder.copy("js/json.js", taken), taken);
    }
    QVERIFY(!folder.writeFile("l/new", "stranger"));
    QVERIFY(!folder.copy("f", "copied"));   // a link is no file to copy
    QVERIFY(!folder.exists("copied"));

    QVERIFY(folder.writeFile("js/json.js.new", "new tree"));
    QByteArray hex;
    QVERIFY(folder.copy("js/json.js", "js/json.js.old", &hex));
    QCOMPARE(hex, Sha256::hex("tree"));
    FileReplace::setFileSyncHook({});
    QCOMPARE(content(s.course + "/js/json.js.new"), QByteArray("new tree"));
    QCOMPARE(content(s.course + "/js/json.js.old"), QByteArray("tree"));
    QCOMPARE(synced, (QStringList{"js/json.js.new", "js/json.js.old"}));
    QCOMPARE(content(s.course + "/js/json.js"), QByteArray("tree"));
    QCOMPARE(content(s.outside + "/doc.txt"), QByteArray("teacher's own"));
    QCOMPARE(QDir(s.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"doc.txt"});
}

void TestInsideFolder::heldFoldersStayTheOnesReached_data()
{
    bothWays();
}

// Under a hold a folder is reached once: a stranger who then moves it and puts a link in its
// place only moves where the names go, inside the folder reached; the link is never followed,
// before or after the hold. A folder removed and made anew through the object is reached anew.
void TestInsideFolder::heldFoldersStayTheOnesReached()
{
    QFETCH(bool, walk);
    InsideFolder::setWalkOnlyForTests(walk);
    Stranger s;
    InsideFolder folder(s.course);
    {
        const InsideFolder::Hold hold(folder);
        QVERIFY(folder.isFile("js/json.js"));
        QVERIFY(QDir(s.course).rename("js", "moved"));
        QVERIFY(QFile::link(s.outside, s.course + "/js"));
        {
            const InsideFolder::Hold inner(folder);
            QVERIFY(folder.writeFile("js/json.js.new", "new tree"));
        }
        // The inner hold's end lets nothing go.
        QVERIFY(folder.rename("js/json.js.new", "js/json.js"));
        QVERIFY(folder.syncFolder("js"));
        QByteArray bytes;
        QVERIFY(folder.read("js/json.js", 1024, &bytes));
        QCOMPARE(bytes, QByteArray("new tree"));

        QVERIFY(!folder.writeFile("made/x", "first"));
        QVERIFY(folder.makeFolder("made"));
        QVERIFY(folder.writeFile("made/x", "first"));
        QVERIFY(folder.removeTree("made"));
        QVERIFY(folder.makeFolder("made"));
        QVERIFY(folder.writeFile("made/x", "second"));
    }
    QCOMPARE(content(s.course + "/moved/json.js"), QByteArray("new tree"));
    QCOMPARE(content(s.course + "/made/x"), QByteArray("second"));
    QVERIFY(!folder.writeFile("js/planted", "stranger"));
    QVERIFY(!folder.exists("js/json.js"));
    QCOMPARE(content(s.outside + "/doc.txt"), QByteArray("teacher's own"));
    QCOMPARE(QDir(s.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"doc.txt"});
}

void TestInsideFolder::setAsideMovesAnythingUnfollowed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("file") << "file";
    QTest::newRow("link to a folder outside") << "link";
}

// Whatever lies at a name is moved aside whole and is never followed: the name is free after,
// twice in one second too.
void TestInsideFolder::setAsideMovesAnythingUnfollowed()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QTemporaryDir outside;
    QVERIFY(QDir().mkpath(outside.filePath("kept")));
    const InsideFolder folder(dir.path());
    QStringList asides;
    for (int round = 0; round < 2; ++round) {
        const QString name = dir.filePath("js/backup");
        QVERIFY(QDir().mkpath(dir.filePath("js")));
        if (kind == "folder")
            QVERIFY(QDir().mkpath(name + "/inner"));
        else if (kind == "file")
            QVERIFY(QFile(name).open(QIODevice::WriteOnly));
        else
            QVERIFY(QFile::link(outside.path(), name));
        QString aside;
        QString error;
        QVERIFY2(folder.setAside("js/backup", &aside, &error), qPrintable(error));
        QVERIFY(aside.startsWith("js/backup.unexpected-"));
        QVERIFY(!QFileInfo::exists(name) && !QFileInfo(name).isSymLink());
        QVERIFY(QFileInfo(dir.filePath(aside)).exists() || QFileInfo(dir.filePath(aside)).isSymLink());
        asides << aside;
    }
    QCOMPARE(asides.removeDuplicates(), 0);
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"kept"});
    QVERIFY(!folder.setAside("js/none"));
    QCOMPARE(errno, ENOENT);
}

void TestInsideFolder::copyTreeReachesNothingOutside_data()
{
    bothWays();
}

// A tree copied within a course: its folders and files arrive, a file already there stays; links
// in the source are named and left, a link in the target where a folder goes is never written
// through, and a link on the way to the target refuses the copy before anything is written.
void TestInsideFolder::copyTreeReachesNothingOutside()
{
    QFETCH(bool, walk);
    InsideFolder::setWalkOnlyForTests(walk);
    Stranger s;
    write(s.course + "/page/js/json.js", "page");
    write(s.course + "/page/images/a.png", "picture");
    write(s.course + "/page/images/b.png", "second");
    write(s.course + "/page/html/font_src/f.ttf", "font");
    QVERIFY(QFile::link(s.outside, s.course + "/page/images/elsewhere"));
    QVERIFY(QFile::link(s.outside + "/doc.txt", s.course + "/page/doc.txt"));
    write(s.course + "/copy/images/b.png", "kept");
    QVERIFY(QDir().mkpath(s.course + "/copy/html"));
    QVERIFY(QFile::link(s.outside, s.course + "/copy/html/font_src"));
    const InsideFolder course(s.course);
    const InsideFolder page(course, "page");
    QVERIFY(page.isOpen());

    InsideFolder::TreeCopy done;
    QString error;
    QVERIFY(!course.copyTree(page, "copy", &done, &error));
    QCOMPARE(errno, ELOOP);
    QVERIFY2(error.contains("copy/html/font_src"), qPrintable(error));
    QCOMPARE(done.copied, 2);
    QCOMPARE(done.kept, 1);
    done.linksLeft.sort();
    QCOMPARE(done.linksLeft, (QStringList{"doc.txt", "images/elsewhere"}));
    QCOMPARE(content(s.course + "/copy/js/json.js"), QByteArray("page"));
    QCOMPARE(content(s.course + "/copy/images/a.png"), QByteArray("picture"));
    QCOMPARE(content(s.course + "/copy/images/b.png"), QByteArray("kept"));
    QVERIFY(!QFileInfo::exists(s.course + "/copy/images/elsewhere"));
    QVERIFY(!QFileInfo::exists(s.course + "/copy/doc.txt"));

    // Only the files asked for.
    QVERIFY(course.copyTree(page, "fonts/only", &done, &error,
                            [](const QString &name) { return name.startsWith("html/font_src/"); }));
    QCOMPARE(done.copied, 1);
    QCOMPARE(content(s.course + "/fonts/only/html/font_src/f.ttf"), QByteArray("font"));
    QVERIFY(!QFileInfo::exists(s.course + "/fonts/only/js/json.js"));

    // Through a link on the way: nothing is written.
    QVERIFY(!course.copyTree(page, "l/copy", &done, &error));
    QVERIFY(!course.copyTree(page, "js/sub/deep/copy", &done, &error));
    QCOMPARE(done.copied, 0);
    QCOMPARE(content(s.outside + "/doc.txt"), QByteArray("teacher's own"));
    QCOMPARE(QDir(s.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"doc.txt"});
}

// Folders made on the way, each a real one; the first link met is named.
void TestInsideFolder::makePathStopsAtALink()
{
    Stranger s;
    const InsideFolder course(s.course);
    QVERIFY(course.makePath("a/b/c"));
    QVERIFY(QFileInfo(s.course + "/a/b/c").isDir());
    QVERIFY(course.makePath("a/b/c"));
    QCOMPARE(course.linkOnTheWay("a/b/c"), QString());

    QString error;
    QVERIFY(!course.makePath("js/sub/deep/x", 0777, &error));
    QCOMPARE(errno, ELOOP);
    QVERIFY2(error.contains("js/sub/deep"), qPrintable(error));
    QCOMPARE(course.linkOnTheWay("js/sub/deep/x"), QStringLiteral("js/sub/deep"));
    QCOMPARE(course.linkOnTheWay("l"), QStringLiteral("l"));
    QCOMPARE(course.linkOnTheWay("none/x"), QString());
    QVERIFY(!course.makePath("f/x"));
    QCOMPARE(QDir(s.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"doc.txt"});
}

void TestInsideFolder::renameOfANameGoneMeanwhileLeavesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("otherKindPut");   // the other computer puts the other kind at the name
    QTest::addColumn<int>("how");             // a file may be renamed as the caller's own, not looked at first
    const int ifFree = int(InsideFolder::Rename::IfFree);
    const int ownFile = int(InsideFolder::Rename::FileIfFree);
    for (const int kind : {int(TestMount::Bindfs), int(TestMount::Smbnetfs), int(TestMount::Gvfs)}) {
        const QString name = TestMount::kindName(TestMount::Kind(kind));
        QTest::newRow(qPrintable(name + QStringLiteral(", a file"))) << kind << false << false << ifFree;
        QTest::newRow(qPrintable(name + QStringLiteral(", a folder"))) << kind << true << false << ifFree;
        QTest::newRow(qPrintable(name + QStringLiteral(", a file, then a folder"))) << kind << false << true << ifFree;
        QTest::newRow(qPrintable(name + QStringLiteral(", a folder, then a file"))) << kind << true << true << ifFree;
        QTest::newRow(qPrintable(name + QStringLiteral(", an own file"))) << kind << false << false << ownFile;
        QTest::newRow(qPrintable(name + QStringLiteral(", an own file, then a folder"))) << kind << false << true << ownFile;
    }
}

// A rename to a free name, where another computer removed the name a moment before (this mount
// still shows it): refused as gone, and nothing of the rename stays at the new name. A share's
// client numbers the new name anew after the refusal. Where the other computer put the other kind
// there, that one is either renamed whole or left, refused as gone: never refused for its kind. A
// file renamed as the caller's own is claimed unlooked at: its claim goes again the same way.
void TestInsideFolder::renameOfANameGoneMeanwhileLeavesNothing()
{
    QFETCH(int, kind);
    QFETCH(bool, folder);
    QFETCH(bool, otherKindPut);
    QFETCH(int, how);
    TestMount mount;
    if (!mount.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(mount.why()));
    const QString below = mount.below() + QStringLiteral("/one");
    if (folder)
        QVERIFY(QDir().mkdir(below));
    else
        write(below, "one");
    InsideFolder through(mount.path());
    struct stat seen;
    QVERIFY(through.stat(QStringLiteral("one"), &seen));
    QVERIFY(folder ? QDir().rmdir(below) : QFile::remove(below));
    if (otherKindPut && folder)
        write(below, "other");
    else if (otherKindPut)
        QVERIFY(QDir().mkdir(below));
    const bool renamed = through.rename(QStringLiteral("one"), QStringLiteral("two"), InsideFolder::Rename(how));
    const int cause = errno;
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const auto listed = [&] { return QDir(mount.below()).entryList(all).join(QLatin1String(", ")); };
    if (!otherKindPut) {
        QVERIFY(!renamed);
        QCOMPARE(cause, ENOENT);
        QTRY_COMPARE(listed(), QString());
        return;
    }
    QVERIFY2(renamed || cause == ENOENT, qPrintable(QString::fromLocal8Bit(std::strerror(cause))));
    const QString at = mount.below() + (renamed ? QStringLiteral("/two") : QStringLiteral("/one"));
    QTRY_COMPARE(listed(), renamed ? QStringLiteral("two") : QStringLiteral("one"));
    QCOMPARE(QFileInfo(at).isDir(), !folder);
}

// A file is read to its end, whatever size its file system told: a share's client or a FUSE cache
// may tell another version's size (here a file the kernel makes as it is read, told 0 bytes).
// What holds more than the bound is refused all the same.
void TestInsideFolder::readsWhatAFileHolds()
{
    const InsideFolder proc(QStringLiteral("/proc/self"));
    struct stat told;
    QVERIFY(proc.stat(QStringLiteral("status"), &told) && S_ISREG(told.st_mode));
    QCOMPARE(qint64(told.st_size), qint64(0));
    QByteArray bytes;
    QString error;
    QVERIFY2(proc.read(QStringLiteral("status"), 1 << 20, &bytes, &error), qPrintable(error));
    QVERIFY2(bytes.startsWith("Name:\t") && bytes.contains("\nPid:\t") && bytes.endsWith('\n'), bytes.constData());
    QVERIFY(!proc.read(QStringLiteral("status"), 64, &bytes, &error));
    QCOMPARE(errno, EFBIG);
}

// A second handle on a folder outlives the first and is the folder reached, not its name again;
// one on a folder not reached is not open either.
void TestInsideFolder::aSecondHandleIsTheSameFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("course/js")));
    InsideFolder second;
    {
        const InsideFolder first(dir.filePath(QStringLiteral("course")));
        QVERIFY(first.writeFile(QStringLiteral("js/a.js"), "one", 0644, nullptr));
        second = first.again();
    }
    QVERIFY(second.isOpen());
    QCOMPARE(second.path(), dir.filePath(QStringLiteral("course")));
    QVERIFY(QDir(dir.path()).rename(QStringLiteral("course"), QStringLiteral("moved")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("course")));
    QByteArray bytes;
    QVERIFY(second.read(QStringLiteral("js/a.js"), 64, &bytes));
    QCOMPARE(bytes, QByteArray("one"));
    struct stat self;
    QVERIFY(second.lookAtSelf(&self) && S_ISDIR(self.st_mode));

    const InsideFolder missing(dir.filePath(QStringLiteral("none")));
    const InsideFolder none = missing.again();
    QVERIFY(!none.isOpen());
    QCOMPARE(none.openCause(), ENOENT);
}

// Within a scope every handle made of the folder by its path is the one opened first, also one
// made on another thread and after the path has been given to another folder, and a folder beneath
// it is reached from it; outside a scope, and after one, the path is walked to anew. A folder that
// could not be opened is not kept.
void TestInsideFolder::aFolderWalkedOnceIsTheOneOfItsScope()
{
    QTemporaryDir dir;
    const QString course = dir.filePath(QStringLiteral("course"));
    write(course + QStringLiteral("/js/a.js"), "first");
    const auto holds = [](const InsideFolder &folder) {
        QByteArray bytes;
        return folder.read(QStringLiteral("js/a.js"), 64, &bytes) ? bytes : QByteArray("<none>");
    };
    {
        const InsideFolder::WalkOnce outer(course + QLatin1Char('/'));
        const InsideFolder::WalkOnce inner(course);
        QCOMPARE(holds(InsideFolder(course)), QByteArray("first"));
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("course"), QStringLiteral("moved")));
        write(course + QStringLiteral("/js/a.js"), "second");
        QCOMPARE(holds(InsideFolder(course)), QByteArray("first"));
        QByteArray onAnotherThread;
        std::thread([&] { onAnotherThread = holds(InsideFolder(course)); }).join();
        QCOMPARE(onAnotherThread, QByteArray("first"));
        QCOMPARE(holds(InsideFolder(dir.filePath(QStringLiteral("moved")))), QByteArray("first"));
        QByteArray beneath;
        QVERIFY(InsideFolder(course + QStringLiteral("/js")).read(QStringLiteral("a.js"), 64, &beneath));
        QCOMPARE(beneath, QByteArray("first"));
    }
    QCOMPARE(holds(InsideFolder(course)), QByteArray("second"));

    const QString later = dir.filePath(QStringLiteral("later"));
    const InsideFolder::WalkOnce scope(later);
    const InsideFolder missing(later);
    QVERIFY(!missing.isOpen());
    QCOMPARE(missing.openCause(), ENOENT);
    write(later + QStringLiteral("/js/a.js"), "made");
    QCOMPARE(holds(InsideFolder(later)), QByteArray("made"));
}

void TestInsideFolder::aFileInUseOnAShareIsWaitedFor_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("replace");   // the file is replaced by a rename, else removed
    for (const int kind : {int(TestMount::Smbnetfs), int(TestMount::Gvfs)}) {
        const QString name = TestMount::kindName(TestMount::Kind(kind));
        QTest::newRow(qPrintable(name + QStringLiteral(", removed"))) << kind << false;
        QTest::newRow(qPrintable(name + QStringLiteral(", replaced"))) << kind << true;
    }
}

// Another computer holds a file of the share open for a moment (it reads it): the server refuses
// to remove it or rename over it meanwhile, and the step is tried again until the other computer
// closed it, instead of failing at once.
void TestInsideFolder::aFileInUseOnAShareIsWaitedFor()
{
    QFETCH(int, kind);
    QFETCH(bool, replace);
    TestMount mount;
    if (!mount.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(mount.why()));
    TestMount other;
    if (!other.mount(TestMount::Kind(kind), mount.below()))
        QSKIP(qPrintable(other.why()));
    write(mount.below() + QStringLiteral("/held"), "held");
    write(mount.below() + QStringLiteral("/new"), "new");
    QFile reading(other.filePath(QStringLiteral("held")));
    QTRY_VERIFY_WITH_TIMEOUT(reading.isOpen() || reading.open(QIODevice::ReadOnly), 10000);
    QCOMPARE(reading.read(4), QByteArray("held"));
    const InsideFolder folder(mount.path());
    QVERIFY(folder.exists(QStringLiteral("held")));
    int refused = 0;
    InsideFolder::setInUseForTests([&] {
        if (!refused++)
            reading.close();
    });
    QString error;
    const bool done = replace ? folder.rename(QStringLiteral("new"), QStringLiteral("held"), InsideFolder::Rename::Replace, &error)
                              : folder.remove(QStringLiteral("held"), &error);
    InsideFolder::setInUseForTests({});
    QVERIFY2(done, qPrintable(error));
    QVERIFY(refused > 0);
    QTRY_COMPARE(QFile::exists(mount.below() + QStringLiteral("/held")), replace);
    if (replace)
        QCOMPARE(content(mount.below() + QStringLiteral("/held")), QByteArray("new"));
}

void TestInsideFolder::aFileHeldAtAShareIsReadOnceLetGo_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("heldFor");   // opens refused before the other computer lets go; 0: all the wait
    for (const char *step : {"read", "digest", "copy", "copyTree"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, let go after 3 opens").arg(QLatin1String(step)))) << QString::fromLatin1(step) << 3;
        QTest::newRow(qPrintable(QStringLiteral("%1, held all the wait").arg(QLatin1String(step)))) << QString::fromLatin1(step) << 0;
    }
}

// A read marks a file's access time stale, and a look that asks it would be asked of the server
// again (a share's client keeps attributes a while, as the view does here): the looks after a
// read ask no access time, and tell what a stat tells of the rest.
void TestInsideFolder::aLookAfterAReadIsNotAskedOfTheServer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    write(dir.filePath(QStringLiteral("js/json.js")), "page");
    CountingView view;
    if (!view.mount(dir.path(), CountingView::Kept))
        QSKIP(qPrintable(view.why()));
    const InsideFolder folder(view.path());
    const QString path = view.filePath(QStringLiteral("js/json.js"));
    struct stat plain;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &plain) == 0);
    const auto readThenLook = [&](const std::function<bool(struct stat *)> &look, struct stat *st) {
        QByteArray bytes;
        QVERIFY(folder.read(QStringLiteral("js/json.js"), 64, &bytes));
        QCOMPARE(bytes, QByteArray("page"));
        view.reset();
        QVERIFY(look(st));
    };
    // What the kernel does here: a plain stat after a read asks the view again.
    readThenLook([&](struct stat *st) { return ::stat(QFile::encodeName(path).constData(), st) == 0; }, &plain);
    if (QTest::currentTestFailed())
        return;
    if (view.counts().of(QStringLiteral("js/json.js"), QStringLiteral("getattr")) == 0)
        QSKIP("this kernel asks no attributes again after a read");
    const QHash<QString, std::function<bool(struct stat *)>> looks{
        {QStringLiteral("stat"), [&](struct stat *st) { return folder.stat(QStringLiteral("js/json.js"), st); }},
        {QStringLiteral("lookAtPath"), [&](struct stat *st) { return InsideFolder::lookAtPath(path, st); }},
    };
    for (auto look = looks.cbegin(); look != looks.cend(); ++look) {
        struct stat st;
        readThenLook(look.value(), &st);
        if (QTest::currentTestFailed())
            return;
        // (The read's release may come after the count began.)
        QVERIFY2(view.counts().ofKind(QStringLiteral("getattr")) == 0, qPrintable(look.key() + QLatin1Char('\n') + view.counts().dump()));
        QVERIFY2(S_ISREG(st.st_mode) && st.st_size == 4 && st.st_ino == plain.st_ino && st.st_mtim.tv_sec == plain.st_mtim.tv_sec
                     && st.st_mtim.tv_nsec == plain.st_mtim.tv_nsec,
                 qPrintable(look.key()));
    }
}

// Another computer's save holds a file of the share at the server for a moment (it removes or
// replaces it): the server refuses every open of it meanwhile, as it refuses a rename or a removal
// of a file another computer reads. A read of it waits as those do, and one held all the wait is
// told as held (EBUSY), never as anything else. The view stands for the share's client.
void TestInsideFolder::aFileHeldAtAShareIsReadOnceLetGo()
{
    QFETCH(QString, step);
    QFETCH(int, heldFor);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    write(dir.filePath(QStringLiteral("page")), "page");
    CountingView view;
    if (!view.mount(dir.path()))
        QSKIP(qPrintable(view.why()));
    const InsideFolder folder(view.path());
    view.hold(QStringLiteral("page"));
    int refused = 0;
    InsideFolder::setInUseForTests([&] {
        if (++refused == heldFor)
            view.letGo();
    });
    auto cleared = qScopeGuard([] { InsideFolder::setInUseForTests({}); });
    view.reset();
    QString error;
    QByteArray bytes;
    QByteArray sha256;
    qint64 size = -1;
    // The copies of copy and copyTree (a tree copied into a folder of its own), where each is made.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QHash<QString, QString> copied{{QStringLiteral("copy"), dir.filePath(QStringLiteral("copy"))},
                                         {QStringLiteral("copyTree"), elsewhere.filePath(QStringLiteral("page"))}};
    const InsideFolder copies(elsewhere.path());
    const QHash<QString, std::function<bool()>> steps{
        {QStringLiteral("read"), [&] { return folder.read(QStringLiteral("page"), 1 << 20, &bytes, &error); }},
        {QStringLiteral("digest"), [&] { return folder.digest(QStringLiteral("page"), &size, &sha256, &error); }},
        {QStringLiteral("copy"), [&] { return folder.copy(QStringLiteral("page"), QStringLiteral("copy"), &sha256, &error); }},
        {QStringLiteral("copyTree"), [&] { return copies.copyTree(folder, QString(), nullptr, &error); }},
    };
    const bool done = steps.value(step)();
    const int cause = errno;
    const int opens = view.counts().of(QStringLiteral("page"), QStringLiteral("open"));
    if (heldFor > 0) {
        QVERIFY2(done, qPrintable(error));
        QCOMPARE(refused, heldFor);
        QCOMPARE(opens, heldFor + 1);
        if (step == QLatin1String("read"))
            QCOMPARE(bytes, QByteArray("page"));
        if (step == QLatin1String("digest"))
            QCOMPARE(sha256, Sha256::hex("page"));
        if (copied.contains(step))
            QCOMPARE(content(copied.value(step)), QByteArray("page"));
        return;
    }
    QVERIFY(!done);
    QCOMPARE(cause, EBUSY);
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EBUSY))), qPrintable(error));
    QCOMPARE(opens, refused + 1);
    QVERIFY(refused > 1);
    if (copied.contains(step))
        QVERIFY(!QFile::exists(copied.value(step)));
}

void TestInsideFolder::renameToAFreeNameNeverReplacesOneMadeMeanwhile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("how");
    // gvfs renames to a free name itself.
    QTest::newRow("smbnetfs, a file") << int(TestMount::Smbnetfs) << false << int(InsideFolder::Rename::IfFree);
    QTest::newRow("smbnetfs, a folder") << int(TestMount::Smbnetfs) << true << int(InsideFolder::Rename::IfFree);
    QTest::newRow("smbnetfs, an own file") << int(TestMount::Smbnetfs) << false << int(InsideFolder::Rename::FileIfFree);
}

// A rename to a free name on a share whose client has no RENAME_NOREPLACE, while another computer
// makes that name the same moment (its own exclusive create or mkdir, decided at the server):
// either the other's is refused and the rename takes the name, or the rename is refused and the
// other's stays as it made it; never is the other's replaced, and nothing else is left.
void TestInsideFolder::renameToAFreeNameNeverReplacesOneMadeMeanwhile()
{
    QFETCH(int, kind);
    QFETCH(bool, folder);
    QFETCH(int, how);
    TestMount mount;
    if (!mount.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(mount.why()));
    const QString one = mount.below() + QStringLiteral("/one");
    const QString two = mount.below() + QStringLiteral("/two");
    if (folder)
        QVERIFY(QDir().mkpath(one + QStringLiteral("/ours")));
    else
        write(one, "ours");
    bool stepped = false;
    bool theirs = false;
    InsideFolder::setRenameToFreeStepForTests([&] {
        stepped = true;
        if (folder) {
            theirs = QDir().mkdir(two) && QDir().mkdir(two + QStringLiteral("/theirs"));
            return;
        }
        const int fd = ::open(QFile::encodeName(two).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        theirs = fd >= 0 && ::write(fd, "theirs", 6) == 6;
        if (fd >= 0)
            ::close(fd);
    });
    const bool renamed = InsideFolder(mount.path()).rename(QStringLiteral("one"), QStringLiteral("two"), InsideFolder::Rename(how));
    const int cause = errno;
    InsideFolder::setRenameToFreeStepForTests({});
    if (!stepped)
        QSKIP("this mount renames to a free name itself");
    QCOMPARE(renamed, !theirs);
    if (theirs)
        QCOMPARE(cause, EEXIST);
    const QString kept = folder ? QStringLiteral("/ours") : QString();
    QVERIFY(folder ? QFileInfo(two + (theirs ? QStringLiteral("/theirs") : kept)).isDir() : true);
    if (!folder) {
        QFile file(two);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), theirs ? QByteArray("theirs") : QByteArray("ours"));
    }
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList left = theirs ? QStringList{"one", "two"} : QStringList{"two"};
    QTRY_COMPARE(QDir(mount.below()).entryList(all), left);
}

void TestInsideFolder::aRemovedFilesHiddenCopyGoes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("itsCopy");   // a copy of the file removed; else of another file
    for (const int kind : {int(TestMount::Smbnetfs), int(TestMount::Gvfs)}) {
        const QString name = TestMount::kindName(TestMount::Kind(kind));
        QTest::newRow(qPrintable(name + QStringLiteral(", its copy"))) << kind << true;
        QTest::newRow(qPrintable(name + QStringLiteral(", another file's copy"))) << kind << false;
    }
}

// A share's client asked to remove a file it still counts open keeps it under a hidden name
// (".fuse_hidden…") and removes it once it counts it closed, which the server may refuse (another
// computer reads it): the copy would stay for good. Here the client's answer stands in as such a
// copy lying beside the file: once the file is removed, its copy (the same size and time) goes
// too; another file's stays.
void TestInsideFolder::aRemovedFilesHiddenCopyGoes()
{
    QFETCH(int, kind);
    QFETCH(bool, itsCopy);
    TestMount mount;
    if (!mount.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(mount.why()));
    const QString file = mount.below() + QStringLiteral("/set.lock");
    const QString copy = mount.below() + QStringLiteral("/.fuse_hidden0000022800000005");
    write(file, "4242\nvemo\nclassroom-pc-17\nteacher\n");
    write(copy, itsCopy ? "4242\nvemo\nclassroom-pc-17\nteacher\n" : "another\n");
    const struct timespec when[2] = {{::time(nullptr) - 5, 123456700}, {::time(nullptr) - 5, 123456700}};
    for (const QString &path : {file, copy})
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, 0) == 0);
    InsideFolder through(mount.path());
    struct stat seen;
    QVERIFY(through.stat(QStringLiteral("set.lock"), &seen));
    QVERIFY(through.remove(QStringLiteral("set.lock")));
    QVERIFY(!QFileInfo::exists(file));
    if (itsCopy)
        QTRY_VERIFY(!QFileInfo::exists(copy));
    else
        QVERIFY(QFileInfo::exists(copy));
}

// A folder whose client lists nothing (davfs2 answers every listing with EINVAL) is never copied as
// an empty one: the copy fails, naming the cause.
void TestInsideFolder::aTreeThatCannotBeListedIsNotCopied()
{
    TestMount mount;
    if (!mount.mount(TestMount::Davfs2))
        QSKIP(qPrintable(mount.why()));
    QVERIFY(QDir().mkpath(mount.below() + QStringLiteral("/lesson/js")));
    QFile file(mount.below() + QStringLiteral("/lesson/js/json.js"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("page") == 4);
    file.close();
    QTemporaryDir local;
    const InsideFolder source(mount.path());
    QVERIFY(source.isOpen());
    InsideFolder::TreeCopy done;
    QString error;
    QVERIFY(!InsideFolder(local.path()).copyTree(source, QStringLiteral("copy"), &done, &error));
    QCOMPARE(errno, EINVAL);
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestInsideFolder)
#include "tst_insidefolder.moc"
