/*
 * Runs the packing and the unpacking thread on real folders and packages and checks what they
 * leave on disk. A test builds a course folder, or a package made entry by entry with chosen
 * names, modes or damaged bytes, starts a thread, waits for its end, and then reads its public
 * result and counters, which are settled once wait() has returned. Unpacked trees and entry lists
 * are compared as a whole, so leftovers show up as well as losses. Each test works in a temporary
 * folder of its own, so they share no state and may run in any order.
 */
#include "zipcompressdirthread.h"
#include "zipextractdirthread.h"
#include "zipprogressdialog.h"

#include "filelock.h"
#include "folderswap.h"
#include "lockfilecases.h"
#include "ownworkfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

namespace {
// Makes the missing parent folders and replaces the old content. A failed mkpath is not looked at,
// since the open that follows fails then too. False also when fewer bytes were taken than given.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Gives the same empty array for a missing, an unreadable and an empty file. Comparing with
// content that is not empty therefore proves the file exists; for an empty file a test has to ask
// isFile() as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One entry for writeZip. A name that ends in a slash makes a folder entry, and its data is then
// left empty.
struct Entry {
    QString name;
    QByteArray data;
    quint32 unixMode = 0;   // 0: none
};

// Writes a package entry by entry, names as given (the packer of another system).
bool writeZip(const QString &path, const QList<Entry> &entries, const char *codec = "UTF-8", bool utf8Flag = true,
              int method = 8)
{
    // The codec and the UTF-8 flag hold for the whole package here. writeRawZip is the way to mix
    // flagged and unflagged names.
    QuaZip zip(path);
    zip.setFileNameCodec(codec);
    zip.setUtf8Enabled(utf8Flag);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry &e : entries) {
        QuaZipNewInfo info(e.name);
        // Zip keeps Unix modes in the upper 16 bits of the external attributes: 0100444 is 0x8124
        // and is stored as 0x81240000. With mode 0 the attributes stay as QuaZipNewInfo made them.
        if (e.unixMode)
            info.externalAttr = e.unixMode << 16;
        QuaZipFile f(&zip);
        // Method 8 is deflate, here at level 6; method 0 stores the bytes as they are, so a test
        // can find the content in the finished package and damage it.
        if (!f.open(QIODevice::WriteOnly, info, nullptr, 0, method, method ? 6 : 0))
            return false;
        f.write(e.data);
        f.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

// Writes entries with their names' bytes as given: flagged ones are UTF-8, unflagged ones
// any bytes (what packers of other systems write). QuaZip sets the UTF-8 flag for a whole
// package, so the flag of each entry is set afterwards in its two headers.
bool writeRawZip(const QString &path, const QList<QByteArray> &rawNames, const QByteArray &flags, int method = 8)
{
    {
        // The block closes the package and ends the QuaZip object before the file is read back and
        // patched below.
        QuaZip zip(path);
        // Latin-1 maps each of the 256 byte values to the character of the same number and back,
        // so the raw bytes reach the package unchanged.
        zip.setFileNameCodec("ISO-8859-1");
        if (!zip.open(QuaZip::mdCreate))
            return false;
        for (const QByteArray &raw : rawNames) {
            QuaZipFile f(&zip);
            if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(raw)), nullptr, 0, method,
                        method ? 6 : 0))
                return false;
            // A name that ends in either kind of slash stands for a folder and gets no data. The
            // others hold "data of " and their own raw name.
            if (!raw.endsWith('/') && !raw.endsWith('\\'))
                f.write(QByteArray("data of ") + raw);
            f.close();
        }
        zip.close();
        if (zip.getZipError() != 0)
            return false;
    }
    QByteArray bytes = readAll(path);
    // Reads four bytes, lowest first, as zip headers store numbers: 10 02 00 00 gives 0x210, which
    // is 528. The quint8 casts keep a byte above 0x7F from spreading its sign over the higher
    // ones.
    auto le32 = [&bytes](int at) {
        return int(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8 | quint8(bytes[at + 2]) << 16
                   | quint8(bytes[at + 3]) << 24);
    };
    // Central headers lie in the order in which the entries were written, so the header found in
    // round i belongs to flags.at(i). Starting from -1 makes the first search begin at byte 0, and
    // the + 1 moves each later one past the header just found.
    int central = -1;
    for (int i = 0; i < rawNames.size(); ++i) {
        central = bytes.indexOf(QByteArray("PK\x01\x02", 4), central + 1);
        if (central < 0)
            return false;
        if (flags.at(i) == 'U') {
            // The flags are two bytes at offset 8 of the central header, lowest first, so bit 11
            // is the value 0x08 in byte 9. In the local header the flags start at offset 6, which
            // makes it byte 7; where that header lies is the number at offset 42 of the central
            // one.
            bytes[central + 9] = char(bytes[central + 9] | 0x08);      // bit 11 of the flags
            bytes[le32(central + 42) + 7] = char(bytes[le32(central + 42) + 7] | 0x08);
        }
    }
    return writeFile(path, bytes);
}

// The name as its GBK bytes, for packages and files named by a Chinese Windows.
QByteArray gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Every file and folder under dir, hidden ones included, as paths relative to it.
QStringList tree(const QString &dir)
{
    // The order in which a folder is read is up to the file system, so the list is sorted before
    // it is returned. QString sorts by character code, and expected lists must be written in that
    // order: 第 (7B2C) before 课 (8BFE) before 陆 (9646).
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// What the tests check of a stored entry: its name, its compression method (0 stored, 8 deflated)
// and whether its name is flagged as UTF-8.
struct EntryInfo {
    QString name;
    int method;
    bool utf8Flag;
};

// Keeps the order of the package, which packingOrderAndLayout checks. A package that does not open
// gives an empty list, so a comparison with expected names fails then too.
QList<EntryInfo> listEntries(const QString &path)
{
    QList<EntryInfo> out;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return out;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        // 0x0800 is bit 11 of the flags, the mark for a UTF-8 name.
        out.append({info.name, int(info.method), (info.flags & 0x0800) != 0});
    }
    return out;
}

QStringList names(const QList<EntryInfo> &entries)
{
    QStringList out;
    for (const EntryInfo &e : entries)
        out << e.name;
    return out;
}
} // namespace

class TestZipThreads : public QObject
{
    Q_OBJECT
private slots:
    void packingOrderAndLayout();
    void packingEmptyFolder();
    void packingLeavesOwnPackageOut();
    void packingLeavesTheProgramsWorkFilesOut_data();
    void packingLeavesTheProgramsWorkFilesOut();
    void packingFailures_data();
    void packingFailures();
    void everyFileThatIsThereIsPacked_data();
    void everyFileThatIsThereIsPacked();
    void whatCannotBePackedIsReported_data();
    void whatCannotBePackedIsReported();
    void roundTrip();
    void unsafeEntryFailsPackage_data();
    void unsafeEntryFailsPackage();
    void entryNameEncodings_data();
    void entryNameEncodings();
    void entryNames_data();
    void entryNames();
    void unreadablePackages_data();
    void unreadablePackages();
    void replacesExistingFiles_data();
    void replacesExistingFiles();
    void failureKeepsOldCourse();
    void linksAndPermissions();
    void permissionsKeepTheCourseUsable_data();
    void permissionsKeepTheCourseUsable();
    void unpackedCourseOpensForAColleague_data();
    void unpackedCourseOpensForAColleague();
    void corruptEntryRollsBack_data();
    void corruptEntryRollsBack();
};

// Pins the layout of a package: a folder's own entry comes first, then its files, then its
// subfolders with all they hold. Both groups are sorted without regard to case, so A.txt stands
// before b.txt, and empty before Images.
void TestZipThreads::packingOrderAndLayout()
{
    QTemporaryDir tmp;
    const QString top = tmp.filePath(QStringLiteral("12345"));
    QVERIFY(writeFile(top + "/index.html", "<html>"));
    QVERIFY(writeFile(top + "/b.txt", "b"));
    QVERIFY(writeFile(top + "/A.txt", "a"));
    QVERIFY(writeFile(top + "/.hidden", "h"));
    QVERIFY(writeFile(top + "/vemoyw/js/json.js", "x"));
    QVERIFY(writeFile(top + "/Images/课件.png", "png"));
    QVERIFY(writeFile(top + "/.git/config", "g"));
    QVERIFY(QDir().mkpath(top + "/empty"));

    ZipCompressDirThread thread(top, tmp.filePath("out/12345.zip"));
    // QSignalSpy connects directly: it records a signal in the thread that emits it and needs no
    // event loop here. After wait() the count is complete.
    QSignalSpy progress(&thread, &ZipCompressDirThread::compressProgress);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    // Folders are not counted: the tree also holds .git, empty, Images, vemoyw and js, and the
    // total is still 7.
    QCOMPARE(thread.m_total, 7); // dot-files count too: .hidden, A, b, index, .git/config, json.js, 课件.png
    QCOMPARE(thread.m_finished, 7);
    QCOMPARE(progress.size(), 7);
    QCOMPARE(progress.last().at(0).toInt(), 7);

    const QList<EntryInfo> entries = listEntries(tmp.filePath("out/12345.zip"));
    const QStringList expected = {"12345/", "12345/.hidden", "12345/A.txt", "12345/b.txt", "12345/index.html",
                                  "12345/.git/", "12345/.git/config", "12345/empty/", "12345/Images/",
                                  "12345/Images/课件.png", "12345/vemoyw/", "12345/vemoyw/js/",
                                  "12345/vemoyw/js/json.js"};
    QCOMPARE(names(entries), expected);
    for (const EntryInfo &e : entries) {
        // Folder entries end in a slash and are stored; files are deflated, even a file of one
        // byte.
        QCOMPARE(e.method, e.name.endsWith('/') ? 0 : 8);
        QVERIFY2(e.utf8Flag, qPrintable(e.name));
    }
}

// The top folder gets an entry even with nothing in it, so unpacking brings the folder back. With
// no file to count, no progress is reported.
void TestZipThreads::packingEmptyFolder()
{
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.filePath("E")));
    ZipCompressDirThread thread(tmp.filePath("E"), tmp.filePath("E.zip"));
    QSignalSpy progress(&thread, &ZipCompressDirThread::compressProgress);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    QCOMPARE(thread.m_total, 0);
    QCOMPARE(progress.size(), 0);
    QCOMPARE(names(listEntries(tmp.filePath("E.zip"))), QStringList{"E/"});
}

void TestZipThreads::packingLeavesOwnPackageOut()
{
    QTemporaryDir tmp;
    const QString top = tmp.filePath("P");
    QVERIFY(writeFile(top + "/a.txt", "a"));
    // An older package at the very path that is written now. It must not become an entry of its
    // own successor.
    QVERIFY(writeFile(top + "/P.zip", "old"));
    ZipCompressDirThread thread(top, top + "/P.zip");
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    // The old package is counted but not packed, so the counters differ: a.txt and P.zip make a
    // total of 2, and 1 is finished.
    QCOMPARE(thread.m_total, 2);
    QCOMPARE(thread.m_finished, 1);
    QCOMPARE(names(listEntries(top + "/P.zip")), (QStringList{"P/", "P/a.txt"}));
}

// Rows come in pairs of opposites: names that must be left out and names close to them that must
// be packed. Place and exact form both decide. In html/1/2/line/js, json.js.decade is left out
// because "decade" is six small hex digits, while json.js.ABCDEF is packed; in vemoyw/js the same
// json.js.decade is packed. A new pattern needs rows on both sides, or a rule that is too wide
// would silently drop a teacher's file.
void TestZipThreads::packingLeavesTheProgramsWorkFilesOut_data()
{
    QTest::addColumn<QString>("name");   // below the course folder
    QTest::addColumn<bool>("folder");    // a folder holding a file, else a file
    QTest::addColumn<bool>("packed");
    // What a kill, a repair or a running save leaves where the program makes it: one computer's
    // work of a moment, and what the program moved out of its way there.
    for (const char *own : {"vemoyw/coursefiles.lock", "vemoyw/coursefiles.lock.breaking", "vemoyw/coursefiles.commit",
                            "vemoyw/coursefiles.commit.writing", "vemoyw/coursefiles.commit.unreadable-20260101-120000",
                            "vemoyw/js/json.js.new", "vemoyw/frame/js/json.js.old",
                            "vemoyw/js/json.js.new.left-20260101-120000", "vemoyw/js/json.js.old.unreadable-20260101-120000",
                            "vemoyw/coursefiles.lock.notalock-20260101120000",
                            "vemoyw/coursefiles.lock.breaking.notalock-20260101120000-1",
                            "vemoyw/html/1/2/line/js/backUp.unexpected-20260101120000",
                            "vemoyw/minFrame/js/backup.unexpected-20260101120000-2",
                            "vemoyw/js/json.js.new.unexpected-20260101120000"})
        QTest::newRow(own) << QString::fromLatin1(own) << false << false;
    // Named as the program names them now.
    using Kind = OwnWorkFiles::Kind;
    // A page's folder. The test puts a json.js into its js folder, which is what makes it a page
    // for the rules on temporaries.
    const QString page = "vemoyw/html/1/2/line/";
    // The names come from OwnWorkFiles itself, so these rows follow when it changes how it names
    // things. The fixed names above do not: they stand for what already lies on disks.
    for (const QString &own : {"vemoyw/" + OwnWorkFiles::name(Kind::LockMaking, "coursefiles.lock"),
                               "vemoyw/" + OwnWorkFiles::name(Kind::LockLookedAt, "coursefiles.lock"),
                               "vemoyw/" + OwnWorkFiles::name(Kind::LockMaking, "coursefiles.lock.breaking"),
                               page + "js/" + OwnWorkFiles::name(Kind::Temporary, "json.js"),
                               page + "js/backUp/" + OwnWorkFiles::name(Kind::Temporary, "json.js"),
                               "vemoyw/frame/js/backup/" + OwnWorkFiles::name(Kind::Temporary, "json.js"),
                               page + "images/" + OwnWorkFiles::name(Kind::MediaPart, "cat.png"),
                               "vemoyw/html/1/2/video/" + OwnWorkFiles::name(Kind::MediaPart, "clip.mp4"),
                               page + OwnWorkFiles::name(Kind::UnpackedOver, "index.html")})
        QTest::newRow(qPrintable(own)) << own << false << false;
    // What a killed save of the version before left: its temporaries beside a page's file, the
    // page's backups and the course files' backups, and its lock files under their private names.
    for (const char *own : {"vemoyw/html/1/2/line/js/json.js.86cfec", "vemoyw/html/1/2/line/js/backUp/json.js.86cfec",
                            "vemoyw/html/1/2/line/js/json.js.decade", "vemoyw/js/backup/json.js.0a3f9c",
                            "vemoyw/frame/js/backup/json.js.abcdef", "vemoyw/minFrame/js/backup/json.js.000000",
                            "vemoyw/coursefiles.lock.new-4242-1f2e3d", "vemoyw/coursefiles.lock.breaking.stale-17-0"})
        QTest::newRow(own) << QString::fromLatin1(own) << false << false;
    // For a folder, a file inside it is what the test looks for: leaving out a folder has to leave
    // out all that it holds.
    for (const char *own : {"vemoyw/coursefiles.lock.notalock-20260101120000",
                            "vemoyw/html/1/2/line/js/backUp.unexpected-20260101120000",
                            "vemoyw/frame/js/json.js.new.unexpected-20260101120000",
                            // The folders of removed lessons, columns and pages, kept for a while.
                            "vemoyw/removed", "vemoyw/removed/20260101120000-k3j9x2/html/1/2/line/js"})
        QTest::newRow(qPrintable(QStringLiteral("folder ") + own)) << QString::fromLatin1(own) << true << false;
    // The name "removed" has its meaning directly below vemoyw and nowhere deeper, so this folder
    // belongs to the course.
    QTest::newRow("folder vemoyw/html/1/removed") << "vemoyw/html/1/removed" << true << true;
    // A teacher's files that only look alike, or lie where the program makes no such file.
    for (const char *mine :
         {"vemoyw/notes.lock", "vemoyw/js/json.js.bak", "vemoyw/js/json.js.abcdefg", "vemoyw/js/json.js.0A3F9C",
          "vemoyw/html/1/2/line/images/cat.part", "vemoyw/.hidden", "vemoyw/js/backup/20260101120000000.js",
          "vemoyw/coursefiles.lockdown", "vemoyw/html/1/2/line/images/json.js.old", "vemoyw/html/1/2/line/js/json.js.old",
          "vemoyw/html/1/2/line/js/json.js.new", "vemoyw/html/1/2/line/images/json.js.decade", "vemoyw/js/json.js.decade",
          "vemoyw/js/json.js.abcdef", "vemoyw/json.js.abcdef", "json.js.abcdef", "vemoyw/html/1/2/line/json.js.abcdef",
          "vemoyw/html/1/2/line/images/json.js.abcdef", "vemoyw/html/1/2/line/js/notes.js.abcdef",
          "vemoyw/html/1/2/line/js/json.js.ABCDEF", "vemoyw/html/1/2/line/js/backUp/json.js.abcdef1",
          "vemoyw/notes.lock.new-4242-1f2e3d", "vemoyw/html/1/2/line/coursefiles.lock.new-4242-1f2e3d",
          "vemoyw/html/1/2/line/coursefiles.commit", "coursefiles.commit", "vemoyw/html/1/2/line/coursefiles.lock",
          "vemoyw/html/1/2/line/images/.x.part", "vemoyw/.x.part", "vemoyw/html/1/2/line/images/.cat.png.part",
          "vemoyw/html/1/2/line/images/.cat.png.k3j9x2.part", "vemoyw/html/1/2/line/images/a.unexpected-20260101120000",
          "vemoyw/html/1/2/line/images/a.lock.notalock-20260101120000", "vemoyw/images/backUp.unexpected-20260101120000"})
        QTest::newRow(mine) << QString::fromLatin1(mine) << false << true;
    // The version before's names in a js folder that is no page's (no json.js in it): hers.
    for (const char *mine : {"vemoyw/html/mine/js/json.js.c0ffee", "vemoyw/html/mine/js/backUp/json.js.c0ffee",
                             "vemoyw/html/1/2/line/images/js/json.js.c0ffee"})
        QTest::newRow(mine) << QString::fromLatin1(mine) << false << true;
    // A temporary is a file. A folder with the same kind of name, at the place where such a file
    // would be left out, is packed.
    QTest::newRow("folder vemoyw/html/1/2/line/js/json.js.decade") << "vemoyw/html/1/2/line/js/json.js.decade" << true << true;
}

// A package holds the course, never the program's own locks, journals and temporaries, nor what
// it set aside; a teacher's file of any name is packed.
void TestZipThreads::packingLeavesTheProgramsWorkFilesOut()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, packed);
    QTemporaryDir tmp;
    const QString top = tmp.filePath("c");
    // Two files that belong to the course in every row. They have to be packed whatever happens to
    // the file under test.
    QVERIFY(writeFile(top + "/vemoyw/js/json.js", "mlData = {}"));
    // The page of the course, its data file in its js folder.
    QVERIFY(writeFile(top + "/vemoyw/html/1/2/line/js/json.js", "lx_Data = {}"));
    // In the row "vemoyw/removed" this gives vemoyw/removed/inside.txt.
    const QString file = folder ? name + "/inside.txt" : name;
    QVERIFY(writeFile(top + "/" + file, "x"));
    ZipCompressDirThread thread(top, tmp.filePath("c.zip"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    const QStringList entries = names(listEntries(tmp.filePath("c.zip")));
    QVERIFY(entries.contains("c/vemoyw/js/json.js"));
    QVERIFY(entries.contains("c/vemoyw/html/1/2/line/js/json.js"));
    QCOMPARE(entries.contains("c/" + file), packed);
    // The program's own files are missing from the total too: 2 for the two json.js files, 3 when
    // the row's file is packed. An old package in the folder is treated otherwise, as
    // packingLeavesOwnPackageOut shows.
    QCOMPARE(thread.m_total, packed ? 3 : 2);
}

// Result 1 means that the folder to pack is not there, result 2 that the package could not be
// created.
void TestZipThreads::packingFailures_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("packageUnderFile");
    QTest::addColumn<int>("result");
    QTest::newRow("no folder") << false << false << 1;
    QTest::newRow("package not creatable") << true << true << 2;
}

void TestZipThreads::packingFailures()
{
    QFETCH(bool, folderExists);
    QFETCH(bool, packageUnderFile);
    QFETCH(int, result);
    QTemporaryDir tmp;
    if (folderExists)
        QVERIFY(writeFile(tmp.filePath("src/a.txt"), "a"));
    QVERIFY(writeFile(tmp.filePath("plainfile"), "x"));
    // A path that leads through a plain file cannot be created by anybody, root included, so the
    // row does not depend on who runs the tests. Permissions would not stop root.
    const QString zipPath = packageUnderFile ? tmp.filePath("plainfile/out.zip") : tmp.filePath("out.zip");
    ZipCompressDirThread thread(tmp.filePath("src"), zipPath);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, result);
    // A failed packing leaves no file at the package's path.
    QVERIFY(!QFileInfo(zipPath).isFile());
}

// Things a course folder may hold beside plain files and folders; each row adds one to a
// small course, packs it, and unpacks the package again.
void TestZipThreads::everyFileThatIsThereIsPacked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("entries");     // besides those of the plain course
    QTest::addColumn<QString>("unpacked");        // a file the unpacked course then holds
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("dot-file") << "dot-file" << QStringList{"c/.config"} << "c/.config" << QByteArray("dot");
    QTest::newRow("dot-folder") << "dot-folder" << QStringList{"c/.cache/", "c/.cache/x.txt"} << "c/.cache/x.txt"
                                << QByteArray("x");
    // GBK bytes, as a course copied from Chinese Windows names its files; read back as GBK.
    QTest::newRow("name not UTF-8") << "not-utf8" << QStringList{"c/\xff"} << QStringLiteral("c/课件.txt")
                                    << QByteArray("gbk");
    QTest::newRow("link to a file inside") << "file-link-inside" << QStringList{"c/link.txt"} << "c/link.txt"
                                           << QByteArray("page");
    QTest::newRow("link to a folder inside") << "folder-link-inside"
                                             << QStringList{"c/alias/", "c/alias/page.txt"} << "c/alias/page.txt"
                                             << QByteArray("page");
}

// Builds the plain course, adds the one thing the row names, and checks it twice: as an entry in
// the package and as content after unpacking. The plain course gives four entries, the row adds
// one or two.
void TestZipThreads::everyFileThatIsThereIsPacked()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, entries);
    QFETCH(QString, unpacked);
    QFETCH(QByteArray, content);
    QTemporaryDir tmp;
    const QString top = tmp.filePath("c");
    QVERIFY(writeFile(top + "/index.html", "<html>"));
    QVERIFY(writeFile(top + "/pages/page.txt", "page"));
    const QByteArray topBytes = QFile::encodeName(top);
    if (kind == "dot-file") {
        QVERIFY(writeFile(top + "/.config", content));
    } else if (kind == "dot-folder") {
        QVERIFY(writeFile(top + "/.cache/x.txt", content));
    } else if (kind == "not-utf8") {
        const QByteArray raw = topBytes + '/' + gbk(QStringLiteral("课件.txt"));
        // Plain open() is used because QFile takes a QString and encodes it for the file system,
        // so it could not be relied on to write these exact GBK bytes.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);
        // Takes the place of the placeholder in the row. The stored name is not flagged and is
        // read as Latin-1 below, so the expected name is made from the same bytes in the same way.
        entries = QStringList{QString::fromLatin1("c/" + gbk(QStringLiteral("课件.txt")))};
    } else if (kind == "file-link-inside") {
        // The target is relative, and the system resolves it from the folder in which the link
        // lies: c/link.txt leads to c/pages/page.txt. The package then holds the file's content
        // under the link's name.
        QVERIFY(QFile::link("pages/page.txt", top + "/link.txt"));
    } else if (kind == "folder-link-inside") {
        // The folder is packed twice, as pages/ and as alias/, so the unpacked course needs no
        // link.
        QVERIFY(QFile::link("pages", top + "/alias"));
    }

    ZipCompressDirThread pack(top, tmp.filePath("c.zip"));
    pack.start();
    QVERIFY(pack.wait(30000));
    // value(0) gives an empty item when nothing was skipped. The message may be built even when
    // the check holds, and first() must not be called on an empty list.
    QVERIFY2(pack.m_skipped.isEmpty(), qPrintable(pack.m_skipped.value(0).path));
    QCOMPARE(pack.m_result, 0);
    QCOMPARE(pack.m_finished, pack.m_total);

    // Names as stored: UTF-8 ones flagged, the others as their bytes (read here as Latin-1).
    QStringList stored;
    {
        QuaZip zip(tmp.filePath("c.zip"));
        zip.setFileNameCodec("ISO-8859-1");
        QVERIFY(zip.open(QuaZip::mdUnzip));
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFileInfo64 info;
            zip.getCurrentFileInfo(&info);
            stored << ((info.flags & 0x0800) ? QString::fromUtf8(info.name.toLatin1()) : info.name);
        }
    }
    QStringList expected{"c/", "c/index.html", "c/pages/", "c/pages/page.txt"};
    for (const QString &e : entries)
        QVERIFY2(stored.contains(e), qPrintable(stored.join(' ')));
    for (const QString &e : expected)
        QVERIFY2(stored.contains(e), qPrintable(e));
    // Together with the searches above, the equal number proves that nothing else was packed: 4 +
    // 1 for a single file, 4 + 2 for a folder with one file.
    QCOMPARE(stored.size(), expected.size() + entries.size());

    ZipExtractDirThread unpack(tmp.filePath("c.zip"), tmp.filePath("out"));
    unpack.start();
    QVERIFY(unpack.wait(30000));
    QCOMPARE(unpack.m_result, 0);
    QCOMPARE(readAll(tmp.filePath("out/" + unpacked)), content);
    QCOMPARE(readAll(tmp.filePath("out/c/pages/page.txt")), QByteArray("page"));
}

// What would carry something out of the course, or cannot be read, is not packed: the
// packing fails with 4, names each such entry and leaves no package.
void TestZipThreads::whatCannotBePackedIsReported_data()
{
    // The path starts at the course folder's name, "c". The test uses it both to make the thing
    // below the temporary folder and as the path the packer must report, so the two cannot drift
    // apart.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("reason");
    QTest::newRow("link to a file outside") << "file-outside" << "c/secret.txt" << int(ZipCompressDirThread::LinkOutside);
    QTest::newRow("link to a folder outside") << "folder-outside" << "c/home" << int(ZipCompressDirThread::LinkOutside);
    QTest::newRow("absolute link to a system file") << "system" << "c/passwd" << int(ZipCompressDirThread::LinkOutside);
    QTest::newRow("link that climbs out with ..") << "climb" << "c/pages/up" << int(ZipCompressDirThread::LinkOutside);
    QTest::newRow("dangling link") << "dangling" << "c/gone" << int(ZipCompressDirThread::LinkOutside);
    QTest::newRow("link to the course folder itself") << "loop-top" << "c/pages/again" << int(ZipCompressDirThread::LinkLoop);
    QTest::newRow("link to its own folder") << "loop-self" << "c/pages/me" << int(ZipCompressDirThread::LinkLoop);
    QTest::newRow("named pipe") << "fifo" << "c/pipe" << int(ZipCompressDirThread::NotAFile);
    QTest::newRow("unreadable file") << "unreadable" << "c/locked.txt" << int(ZipCompressDirThread::Unreadable);
    // The unpacker reads a backslash as a separator: such a package could never be imported.
    QTest::newRow("file name climbing with backslashes") << "backslash-file" << "c/..\\..\\evil.txt"
                                                         << int(ZipCompressDirThread::BackslashInName);
    QTest::newRow("file name with a backslash") << "backslash-file" << "c/pages/a\\b.txt"
                                                << int(ZipCompressDirThread::BackslashInName);
    // The folder holds a file, yet one entry is expected in the report: the folder is named and
    // what lies in it is not listed as well.
    QTest::newRow("folder name with a backslash") << "backslash-folder" << "c/x\\..\\.."
                                                  << int(ZipCompressDirThread::BackslashInName);
}

// Each row adds one bad thing to a course that could otherwise be packed. The whole packing must
// fail, and the report must hold exactly this thing and its reason.
void TestZipThreads::whatCannotBePackedIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(int, reason);
    if (kind == "unreadable" && ::geteuid() == 0)
        QSKIP("root reads whatever the permissions say");
    QTemporaryDir tmp;
    const QString top = tmp.filePath("c");
    QVERIFY(writeFile(top + "/index.html", "<html>"));
    QVERIFY(writeFile(top + "/pages/page.txt", "page"));
    QVERIFY(writeFile(tmp.filePath("outside/secret.txt"), "secret"));
    const QString at = tmp.filePath(path);
    // Relative targets count from the folder of the link. From c/pages, "../../outside" leads to
    // the folder outside beside the course, ".." to the course folder c, and "." to c/pages
    // itself. The last two would never end if the packer followed them.
    if (kind == "file-outside")
        QVERIFY(QFile::link(tmp.filePath("outside/secret.txt"), at));
    else if (kind == "folder-outside")
        QVERIFY(QFile::link(tmp.filePath("outside"), at));
    else if (kind == "system")
        QVERIFY(QFile::link("/etc/passwd", at));
    else if (kind == "climb")
        QVERIFY(QFile::link("../../outside", at));
    else if (kind == "dangling")
        QVERIFY(QFile::link(tmp.filePath("nothing"), at));
    else if (kind == "loop-top")
        QVERIFY(QFile::link("..", at));
    else if (kind == "loop-self")
        QVERIFY(QFile::link(".", at));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(at).constData(), 0644), 0);
    else if (kind == "backslash-file")
        QVERIFY(writeFile(at, "evil"));
    else if (kind == "backslash-folder")
        QVERIFY(writeFile(at + "/inside.txt", "inside"));
    else if (kind == "unreadable") {
        QVERIFY(writeFile(at, "locked"));
        // Mode 0200: the owner may write but not read, so the file is seen in its folder and
        // cannot be opened for its content.
        QVERIFY(QFile::setPermissions(at, QFile::WriteOwner));
    }

    ZipCompressDirThread pack(top, tmp.filePath("c.zip"));
    pack.start();
    QVERIFY(pack.wait(30000));
    QCOMPARE(pack.m_result, 4);
    QCOMPARE(pack.m_skipped.size(), 1);
    QCOMPARE(pack.m_skipped.first().path, path);
    QCOMPARE(int(pack.m_skipped.first().reason), reason);
    // index.html and page.txt could have been packed, but a package without the reported entry
    // would pass for a whole course.
    QVERIFY(!QFileInfo::exists(tmp.filePath("c.zip")));
    // The teacher is told which entry and why.
    const QString told = ZipProgressDialog::skippedText(pack.m_skipped);
    QVERIFY2(told.contains(path), qPrintable(told));
}

void TestZipThreads::roundTrip()
{
    QTemporaryDir tmp;
    const QString top = tmp.filePath("course");
    QByteArray big(300000, 'x');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 7919) % 251);
    QVERIFY(writeFile(top + "/start.swf", big));
    QVERIFY(writeFile(top + "/课件/第一课.txt", "天地人"));
    QVERIFY(writeFile(top + "/empty.txt", QByteArray()));
    ZipCompressDirThread pack(top, tmp.filePath("course.zip"));
    pack.start();
    QVERIFY(pack.wait(30000));
    QCOMPARE(pack.m_result, 0);

    ZipExtractDirThread unpack(tmp.filePath("course.zip"), tmp.filePath("out"));
    QSignalSpy progress(&unpack, &ZipExtractDirThread::extractProgress);
    unpack.start();
    QVERIFY(unpack.wait(30000));
    QCOMPARE(unpack.m_result, 0);
    // Unpacking counts entries, folders included: course/, 课件/ and three files make 5. Packing the
    // same course counts the three files alone.
    QCOMPARE(unpack.m_total, 5);
    QCOMPARE(unpack.m_finished, 5);
    QCOMPARE(progress.size(), 5);
    // The last report has both numbers equal, so a progress bar fed by it ends full.
    QCOMPARE(progress.last(), (QList<QVariant>{5, 5}));
    QVERIFY(readAll(tmp.filePath("out/course/start.swf")) == big);
    QCOMPARE(QString::fromUtf8(readAll(tmp.filePath("out/course/课件/第一课.txt"))), QStringLiteral("天地人"));
    // readAll gives the same for an empty and a missing file, so the existence is asked for
    // directly.
    QVERIFY(QFileInfo(tmp.filePath("out/course/empty.txt")).isFile());
}

// Names that leave the destination in different ways: upwards or from the root, with slashes or
// with backslashes, which the unpacker reads as separators. "pkg/.." ends at the destination
// itself, where a file must not take the folder's place.
void TestZipThreads::unsafeEntryFailsPackage_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("climbs out with ..") << QByteArray("pkg/../../evil.txt");
    QTest::newRow("climbs out with backslashes") << QByteArray("pkg\\..\\..\\evil.txt");
    QTest::newRow("absolute path") << QByteArray("/tmp/evil3-vemo.txt");
    QTest::newRow("absolute path with backslashes") << QByteArray("\\tmp\\evil3-vemo.txt");
    QTest::newRow("file in place of the destination") << QByteArray("pkg/..");
}

void TestZipThreads::unsafeEntryFailsPackage()
{
    // A package with an entry that would land outside the destination is not extracted in
    // part: nothing of it stays, folders included.
    QFETCH(QByteArray, name);
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("slip.zip");
    // The bad entry comes last, after three good ones. An unpacker that checked names one at a
    // time while writing would have made pkg, a.txt and sub/b.txt before it met the bad name.
    QVERIFY(writeRawZip(zipPath, {"pkg/", "pkg/a.txt", "pkg/sub/b.txt", name}, "NNNN"));
    const QString dest = tmp.filePath("box/dest");
    QVERIFY(QDir().mkpath(dest));
    ZipExtractDirThread thread(zipPath, dest);
    QSignalSpy progress(&thread, &ZipExtractDirThread::extractProgress);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 3);
    QCOMPARE(tree(tmp.filePath("box")), QStringList{"dest"});
    // No progress at all means that the package was refused before an entry was reported as done.
    QCOMPARE(progress.size(), 0);
    QVERIFY(!QFile::exists(tmp.filePath("evil.txt")));
    QVERIFY(!QFile::exists("/tmp/evil3-vemo.txt"));
}

// Without the flag a package does not say how its names are encoded. The unpacker has to tell
// UTF-8 from GBK by the bytes, and these rows cover both outcomes beside the flagged case.
void TestZipThreads::entryNameEncodings_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("utf8Flag");
    QTest::newRow("UTF-8 with flag") << QByteArray("UTF-8") << true;
    QTest::newRow("UTF-8 without flag") << QByteArray("UTF-8") << false;
    QTest::newRow("GBK from Windows") << QByteArray("GBK") << false;
}

void TestZipThreads::entryNameEncodings()
{
    QFETCH(QByteArray, codec);
    QFETCH(bool, utf8Flag);
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("names.zip");
    QVERIFY(writeZip(zipPath, {{"课件/", {}}, {"课件/第一课.txt", "天地人"}}, codec.constData(), utf8Flag));
    ZipExtractDirThread thread(zipPath, tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    // The path is found only if both the folder's and the file's name were decoded correctly; a
    // wrong guess would unpack without error under garbled names.
    QCOMPARE(readAll(tmp.filePath("out/课件/第一课.txt")), QByteArray("天地人"));
}

void TestZipThreads::entryNames_data()
{
    // Raw names with their flags (U: UTF-8 flag set, N: not set); the files they give.
    QTest::addColumn<QList<QByteArray>>("rawNames");
    // One letter for each raw name, in the same order. writeRawZip reads a flag for every name, so
    // the string must not be shorter than the list.
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QStringList>("files");
    // C2 BD is 陆 in GBK and ½ in UTF-8: the other names show the package is GBK.
    QTest::newRow("GBK name that is also UTF-8")
        << QList<QByteArray>{gbk("陆.txt"), gbk("第一课.txt")} << QByteArray("NN")
        << QStringList{"第一课.txt", "陆.txt"};
    // The same two bytes C2 BD as in the row before, with a second name that is proper UTF-8. The
    // bytes now have to become ½, so the decision is made for the package and not name by name.
    QTest::newRow("same name in a UTF-8 package")
        << QList<QByteArray>{QStringLiteral("½.txt").toUtf8(), QStringLiteral("第一课.txt").toUtf8()}
        << QByteArray("NN") << QStringList{"½.txt", "第一课.txt"};
    // The flagged name is read as UTF-8 by its flag and must not make the unflagged ones beside it
    // count as UTF-8.
    QTest::newRow("flagged names beside GBK ones")
        << QList<QByteArray>{gbk("陆.txt"), QStringLiteral("课件/第一课.txt").toUtf8(), gbk("第二课.txt")}
        << QByteArray("NUN") << QStringList{"第二课.txt", "课件/第一课.txt", "陆.txt"};
    QTest::newRow("backslash separators")
        << QList<QByteArray>{"pkg\\", "pkg\\sub\\a.txt", "pkg\\b.txt"} << QByteArray("NNN")
        << QStringList{"pkg/b.txt", "pkg/sub/a.txt"};
    // The name has to be decoded before backslashes are taken as separators. The next row shows
    // why: split as bytes, 乗.txt would break in the middle of its first character.
    QTest::newRow("GBK with backslashes")
        << QList<QByteArray>{gbk("课件\\第一课.txt")} << QByteArray("N") << QStringList{"课件/第一课.txt"};
    // 乗 is 81 5C in GBK: its second byte is no separator.
    QTest::newRow("GBK character ending in a backslash byte")
        << QList<QByteArray>{gbk("乗.txt"), gbk("第一课.txt")} << QByteArray("NN") << QStringList{"乗.txt", "第一课.txt"};
    // Going up is allowed as long as the result stays in the destination: pkg/../b.txt is simply
    // b.txt. "./" names the destination itself and is accepted as a folder.
    QTest::newRow("dots that stay inside")
        << QList<QByteArray>{"./", "pkg/../b.txt", "./c.txt"} << QByteArray("NNN") << QStringList{"b.txt", "c.txt"};
}

void TestZipThreads::entryNames()
{
    QFETCH(QList<QByteArray>, rawNames);
    QFETCH(QByteArray, flags);
    QFETCH(QStringList, files);
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("names.zip");
    QVERIFY(writeRawZip(zipPath, rawNames, flags));
    const QString out = tmp.filePath("out");
    ZipExtractDirThread thread(zipPath, out);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    // All entries count as finished, also those that give no file, such as "./" or "pkg\".
    QCOMPARE(thread.m_finished, rawNames.size());
    QStringList found;
    // Folders are dropped from the comparison. The paths keep the sorted order of tree(), so the
    // rows list their files by character code.
    for (const QString &path : tree(out)) {
        if (QFileInfo(QDir(out).filePath(path)).isFile())
            found << path;
    }
    QCOMPARE(found, files);
}

// Result 1 means that the package could not be opened. A missing file, a saved error page and an
// archive without entries all end there, before any progress.
void TestZipThreads::unreadablePackages_data()
{
    QTest::addColumn<QByteArray>("content");   // empty: no file at all
    QTest::addColumn<bool>("emptyZip");
    QTest::addColumn<int>("result");
    QTest::newRow("missing") << QByteArray() << false << 1;
    QTest::newRow("not a zip") << QByteArray("<html>404 Not Found</html>") << false << 1;
    // minizip already refuses to open an archive without entries.
    QTest::newRow("no entry") << QByteArray() << true << 1;
}

void TestZipThreads::unreadablePackages()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, emptyZip);
    QFETCH(int, result);
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("bad.zip");
    // The end record takes 22 bytes: the 4 of its signature and 18 more. With those all zero it
    // announces no entries and no comment, which makes it a complete archive with nothing in it.
    if (emptyZip)
        QVERIFY(writeFile(zipPath, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'))); // end record only
    else if (!content.isEmpty())
        QVERIFY(writeFile(zipPath, content));
    ZipExtractDirThread thread(zipPath, tmp.filePath("out"));
    QSignalSpy progress(&thread, &ZipExtractDirThread::extractProgress);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, result);
    QCOMPARE(progress.size(), 0);
}

void TestZipThreads::replacesExistingFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("plain file") << "plain";
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("hard link to a file outside") << "hard link";
    QTest::newRow("symbolic link to a file outside") << "symbolic link";
    QTest::newRow("file held open by a reader") << "held open";
}

void TestZipThreads::replacesExistingFiles()
{
    // Extracting over a course replaces each file by a new one: nothing is written into
    // the old file, which readers and other names of it keep unchanged.
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    const QString outside = tmp.filePath("outside.txt");
    const QString target = tmp.filePath("out/pkg/a.txt");
    // 25 bytes against the 3 of "new": content written into the old file without cutting it would
    // leave a tail and fail the comparison.
    const QByteArray old("a much longer old content");
    QVERIFY(writeFile(outside, "outside content"));
    QVERIFY(QDir().mkpath(tmp.filePath("out/pkg")));
    // Declared out here so that, in the row that opens it, the old file stays open through the
    // whole extraction.
    QFile reader(target);
    // Both names belong to one file. Writing through out/pkg/a.txt would change outside.txt, while
    // giving the name to a new file leaves it alone.
    if (kind == QLatin1String("hard link")) {
        QCOMPARE(::link(QFile::encodeName(outside).constData(), QFile::encodeName(target).constData()), 0);
    } else if (kind == QLatin1String("symbolic link")) {
        QVERIFY(QFile::link(outside, target));
    } else {
        QVERIFY(writeFile(target, old));
        // Opening this file for writing is refused to an ordinary user. Putting a new file in its
        // place needs rights on the folder, not on the file.
        if (kind == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        // Nothing is read before the extraction. What readAll gives afterwards therefore comes
        // from the open file as it is then, not from a buffer filled earlier.
        if (kind == QLatin1String("held open"))
            QVERIFY(reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    }

    QVERIFY(writeZip(tmp.filePath("p.zip"), {{"pkg/a.txt", "new"}}));
    ZipExtractDirThread thread(tmp.filePath("p.zip"), tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    QCOMPARE(readAll(target), QByteArray("new"));
    // The link itself is replaced. Had it been followed, outside.txt would now hold "new".
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(readAll(outside), QByteArray("outside content"));
    if (reader.isOpen())
        QCOMPARE(reader.readAll(), old);
    // The whole tree is compared, so a temporary or a set-aside old file would be noticed.
    QCOMPARE(tree(tmp.filePath("out")), (QStringList{"pkg", "pkg/a.txt"}));
}

void TestZipThreads::failureKeepsOldCourse()
{
    // A package that breaks off midway leaves the course that was there as it was.
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("out/pkg/a.txt"), "old a"));
    QVERIFY(writeFile(tmp.filePath("out/pkg/b.txt"), "old b"));
    const QString zipPath = tmp.filePath("c.zip");
    // Order matters: a.txt would replace an old file and new/c.txt would make a folder before the
    // damaged b.txt comes up. Both have to be undone. Method 0 keeps the contents readable in the
    // package, so the damage can be aimed.
    QVERIFY(writeZip(zipPath, {{"pkg/a.txt", "AAAAAAAAAAAAAAAA"},
                               {"pkg/new/c.txt", "CCCCCCCCCCCCCCCC"},
                               {"pkg/b.txt", "BBBBBBBBBBBBBBBB"}},
                     "UTF-8", true, 0));
    QByteArray bytes = readAll(zipPath);
    // One byte inside the data of b.txt changes and the stored checksum does not, so the fault
    // shows when that entry is read. The entry names hold no run of capital B, so the first hit is
    // the data.
    bytes[bytes.indexOf("BBBBBBBBBBBBBBBB") + 3] = 'X';
    QVERIFY(writeFile(zipPath, bytes));
    ZipExtractDirThread thread(zipPath, tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 3);
    QCOMPARE(readAll(tmp.filePath("out/pkg/a.txt")), QByteArray("old a"));
    QCOMPARE(readAll(tmp.filePath("out/pkg/b.txt")), QByteArray("old b"));
    // Neither the folder new nor a temporary is left beside the old files.
    QCOMPARE(tree(tmp.filePath("out")), (QStringList{"pkg", "pkg/a.txt", "pkg/b.txt"}));
}

void TestZipThreads::linksAndPermissions()
{
    QTemporaryDir tmp;
    // Octal Unix modes with the file type in front: 04 is a folder, 010 a plain file, 012 a
    // symbolic link. A link's data is the path it points to.
    QVERIFY(writeZip(tmp.filePath("p.zip"), {{"pkg/", {}, 040777},
                                             {"pkg/run.sh", "#!/bin/sh\n", 0100777},
                                             {"pkg/link", "/etc/passwd", 0120777}}));
    ZipExtractDirThread thread(tmp.filePath("p.zip"), tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    const QFileInfo link(tmp.filePath("out/pkg/link"));
    // The link entry becomes a plain file that holds the target's path as text. A link made from a
    // package could point anywhere on the computer.
    QVERIFY(!link.isSymLink());
    QVERIFY(link.isFile());
    QCOMPARE(readAll(link.filePath()), QByteArray("/etc/passwd"));
    // The package asks for 0777. The temporary folder is open to its owner alone, so what is
    // unpacked below it gives nothing to the group and others, while the owner keeps the right to
    // enter the folder and run the script.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    for (const QString &rel : {QStringLiteral("out/pkg"), QStringLiteral("out/pkg/run.sh")}) {
        const QFile::Permissions p = QFileInfo(tmp.filePath(rel)).permissions();
        QVERIFY2(!(p & others), qPrintable(rel));
        QVERIFY(p & QFile::ExeOwner);
    }
}

// Taken as they stand, each pair of modes would spoil something: 0555 allows no new files in the
// folder, 0644 on a folder does not let anybody enter it, and 0200 on a file cannot be read.
void TestZipThreads::permissionsKeepTheCourseUsable_data()
{
    QTest::addColumn<quint32>("folderMode");
    QTest::addColumn<quint32>("fileMode");
    QTest::newRow("read-only copy") << quint32(040555) << quint32(0100444);
    QTest::newRow("folder that cannot be entered") << quint32(040644) << quint32(0100644);
    QTest::newRow("file that cannot be read") << quint32(040755) << quint32(0100200);
}

void TestZipThreads::permissionsKeepTheCourseUsable()
{
    // Modes from the package never leave a course that the user cannot read, or that a later
    // package (a newer edition of the same name) cannot replace.
    QFETCH(quint32, folderMode);
    QFETCH(quint32, fileMode);
    QTemporaryDir tmp;
    // The second round unpacks over the result of the first. It fails if the first left a folder
    // in which nothing can be replaced.
    for (const QByteArray &content : {QByteArray("first edition"), QByteArray("second edition")}) {
        const QString zipPath = tmp.filePath("p.zip");
        QVERIFY(writeZip(zipPath, {{"pkg/", {}, folderMode}, {"pkg/sub/", {}, folderMode},
                                   {"pkg/sub/start.swf", content, fileMode}}));
        ZipExtractDirThread thread(zipPath, tmp.filePath("out"));
        thread.start();
        QVERIFY(thread.wait(30000));
        QCOMPARE(thread.m_result, 0);
        QCOMPARE(readAll(tmp.filePath("out/pkg/sub/start.swf")), content);
        // The owner must have all three rights on a folder: to list it, to enter it and to change
        // what it holds. On the file just reading is asked for.
        const QFile::Permissions folder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        for (const QString &rel : {QStringLiteral("out/pkg"), QStringLiteral("out/pkg/sub")})
            QCOMPARE(QFileInfo(tmp.filePath(rel)).permissions() & folder, folder);
        QVERIFY(QFileInfo(tmp.filePath("out/pkg/sub/start.swf")).permissions() & QFile::ReadOwner);
    }
}

// The modes and groups describe the shared folder, not the package. They cover the two ways a
// group can reach the new files: the set-group-ID bit, which the system hands on to new folders,
// and a group that A belongs to and may therefore give to her own files.
void TestZipThreads::unpackedCourseOpensForAColleague_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("sharedGroup");       // the folder's group is B's (and A's, unless aOutside)
    QTest::addColumn<bool>("aOutside");          // the folder is A's, of a group she is not in
    QTest::addColumn<bool>("onePrimaryGroup");   // A and B have the same primary group
    QTest::addColumn<bool>("colleagueWrites");
    QTest::newRow("group folder with set-group-ID") << 02775 << true << false << false << true;
    QTest::newRow("group-writable folder") << 0775 << true << false << false << true;
    QTest::newRow("lab's common folder") << 0777 << false << false << false << true;
    QTest::newRow("lab's common folder, teachers of one group") << 0777 << false << false << true << true;
    // Others may not replace each other's files there: nor in what is unpacked into it.
    QTest::newRow("common folder, sticky") << 01777 << false << false << false << false;
    // Only the set-group-ID bit hands the group on below the course's top folder.
    QTest::newRow("set-group-ID folder of a group A is not in") << 02775 << true << true << false << true;
}

// Teacher A (umask 077) unpacks a course into a folder she shares, as the program does (a work
// folder beside the course, then the swap); teacher B opens it: every folder lists and every
// file reads, and where the folder lets B write, B saves into the course. What is made grants the
// group and others what the folder grants them, never what the package asks for beyond that.
void TestZipThreads::unpackedCourseOpensForAColleague()
{
    QFETCH(int, folderMode);
    QFETCH(bool, sharedGroup);
    QFETCH(bool, aOutside);
    QFETCH(bool, onePrimaryGroup);
    QFETCH(bool, colleagueWrites);
    if (!LockFileCases::canSwitchUser())
        QSKIP("only root can switch to another user");
    const gid_t kSharedGroup = 4242;
    const gid_t kTeachersGroup = 4300;
    const uid_t kTeacherA = 4101;
    const uid_t kTeacherB = 4102;
    QTemporaryDir tmp;
    // QTemporaryDir lets in its owner alone. Both teachers need to pass through it to the shared
    // folder and the package.
    QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 0755) == 0);
    const QString shared = tmp.filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chown(QFile::encodeName(shared).constData(), aOutside ? kTeacherA : 0, sharedGroup ? kSharedGroup : 0) == 0);
    // chmod sets the mode exactly. mkdir alone would have left it to the umask of the test and
    // without the special bits.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)) == 0);
    const QString zipPath = tmp.filePath("5001.zip");
    // The package asks for too much on one side, 0777 and 0666, and for too little on the other:
    // index.html has 0600, and a colleague must be able to read it all the same.
    QVERIFY(writeZip(zipPath, {{"5001/", {}, 040777},
                               {"5001/vemoyw/js/json.js", "var data = {};", 0100666},
                               {"5001/vemoyw/index.html", "<html/>", 0100600}}));
    // The number of the user serves as her own private group, unless the row puts both teachers
    // into one common group.
    const gid_t groupA = onePrimaryGroup ? kTeachersGroup : kTeacherA;
    const gid_t groupB = onePrimaryGroup ? kTeachersGroup : kTeacherB;
    const std::vector<gid_t> groups = sharedGroup ? std::vector<gid_t>{kSharedGroup} : std::vector<gid_t>{};
    // The number returned tells which step failed: 8 no work folder, 9 the unpacking, 10 the swap,
    // 0 none. The umask 077 would deny the group and others everything on new files, so the rights
    // checked below must have been given on purpose.
    const int unpacked = LockFileCases::runAsUser(kTeacherA, groupA, aOutside ? std::vector<gid_t>{} : groups, 077, [&] {
        // Declared before the work folder is made and destroyed when the lambda ends, so the lock
        // object outlives the swap and the removal of the work folder.
        std::unique_ptr<FileLock> lock;
        const QString work = FolderSwap::makeWorkFolder(shared, QStringLiteral(".vemo-unpack-"), &lock);
        if (work.isEmpty())
            return 8;
        ZipExtractDirThread thread(zipPath, work + "/package");
        thread.start();
        if (!thread.wait(30000) || thread.m_result != 0)
            return 9;
        // The course is unpacked one level down, in package/5001. Just that folder goes to the
        // shared place, and the rest of the work folder is removed.
        const bool swapped = FolderSwap::replaceFolder(work + "/package/5001", shared + "/5001");
        FolderSwap::removeWorkFolder(work);
        return swapped ? 0 : 10;
    });
    QCOMPARE(unpacked, 0);

    const QString course = shared + "/5001";
    const QStringList folders{course, course + "/vemoyw", course + "/vemoyw/js"};
    const QStringList files{course + "/vemoyw/js/json.js", course + "/vemoyw/index.html"};
    // A group A cannot give stays hers, with what her umask gives it, but never less than others get.
    const mode_t others = folderMode & ((folderMode & S_ISVTX) ? 05 : 07);
    // Worked through: a shared 02775 gives 02075, so folders get 02775 and files 064 for group and
    // others. An unshared 0777 gives 077. The sticky 01777 loses the write bit, so others is 5 and
    // granted 055: folders get 0755 and files 044.
    const mode_t granted = sharedGroup ? (folderMode & 02077) : (others | others << 3);
    for (const QString &folder : folders) {
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(folder).constData(), &st) == 0);
        // Without a shared group the files keep A's primary group. With one they carry the
        // folder's group, even in the row where A is no member and just the set-group-ID bit can
        // pass it on.
        QCOMPARE(st.st_gid, sharedGroup ? kSharedGroup : groupA);
        // The mask 07777 takes in the special bits, so a set-group-ID bit that is missing or too
        // many fails here as well.
        QCOMPARE(int(st.st_mode & 07777), int(0700 | granted));
    }
    for (const QString &file : files) {
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(file).constData(), &st) == 0);
        QCOMPARE(st.st_gid, sharedGroup ? kSharedGroup : groupA);
        // Files are masked with 066: they take reading and writing from the folder's rights, but
        // not its execute bits. The owner's own bits are not compared.
        QCOMPARE(int(st.st_mode & 077), int(granted & 066));
    }

    // Acts as teacher B. The number tells how far she came: 1 a folder does not list, 2 a file
    // does not read, 3 the new file cannot be written, 4 it cannot take the old one's name.
    const int opened = LockFileCases::runAsUser(kTeacherB, groupB, groups, 077, [&] {
        for (const QString &folder : folders) {
            if (!QDir(folder).isReadable() || QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
                return 1;
        }
        for (const QString &file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly) || f.readAll().isEmpty())
                return 2;
        }
        // A save: a new file in a folder of the course takes the old one's name.
        QFile saved(course + "/vemoyw/js/json.js.new");
        if (!saved.open(QIODevice::WriteOnly) || saved.write("var data = {a: 1};") < 0)
            return 3;
        saved.close();
        return ::rename(QFile::encodeName(saved.fileName()).constData(),
                        QFile::encodeName(course + "/vemoyw/js/json.js").constData()) == 0 ? 0 : 4;
    });
    // In the sticky row B must stop at 3: she can list and read everything, but the folder js is
    // 0755 and refuses her new file. A 1 or 2 would mean that she cannot even open the course.
    QCOMPARE(opened, colleagueWrites ? 0 : 3);
    QCOMPARE(readAll(course + "/vemoyw/js/json.js"),
             colleagueWrites ? QByteArray("var data = {a: 1};") : QByteArray("var data = {};"));
}

// The two rows break a package in different places: in the content of its last entry, and in the
// list of entries itself. Both must end the same way.
void TestZipThreads::corruptEntryRollsBack_data()
{
    // The byte after the given occurrence's start is spoilt.
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("offset");
    QTest::newRow("entry data") << QByteArray("BBBBBBBBBBBBBBBB") << 0 << 3;
    // The second central directory header: the entry list breaks off after the first.
    QTest::newRow("central directory") << QByteArray("PK\x01\x02", 4) << 1 << 0;
}

void TestZipThreads::corruptEntryRollsBack()
{
    QFETCH(QByteArray, needle);
    QFETCH(int, occurrence);
    QFETCH(int, offset);
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("c.zip");
    // Stored without compression, so the run of B stands in the file as written and the needle can
    // be found.
    QVERIFY(writeZip(zipPath, {{"pkg/a.txt", "AAAAAAAAAAAAAAAA"}, {"pkg/b.txt", "BBBBBBBBBBBBBBBB"}}, "UTF-8", true, 0));
    QByteArray bytes = readAll(zipPath);
    int at = -1;
    // Counts from 0: occurrence 1 takes two rounds and stops at the second header. The search
    // starts one byte after the last hit, so the same place is not found twice.
    for (int i = 0; i <= occurrence; ++i)
        at = bytes.indexOf(needle, at + 1);
    QVERIFY(at > 0);
    bytes[at + offset] = 'X';
    QVERIFY(writeFile(zipPath, bytes));
    ZipExtractDirThread thread(zipPath, tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    // The result is 3 and not 1: the package opens, since its first entry is sound, and the fault
    // shows further on.
    QCOMPARE(thread.m_result, 3);
    // Every file and every folder that the extraction made is gone again.
    QVERIFY(!QFile::exists(tmp.filePath("out/pkg")));
    // The destination did not exist before the extraction, so it has to go as well, unlike in
    // failureKeepsOldCourse, where the old folder stays.
    QVERIFY(!QFile::exists(tmp.filePath("out")));
}

// The test class with Q_OBJECT is declared in this source file, so the code that moc makes for it
// has to be included below the class.
QTEST_MAIN(TestZipThreads)
#include "tst_zipthreads.moc"
