#include "zipcompressdirthread.h"
#include "zipextractdirthread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

namespace {
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Entry {
    QString name;
    QByteArray data;
    quint32 unixMode = 0;   // 0: none
};

// Writes a package entry by entry, names as given (the packer of another system).
bool writeZip(const QString &path, const QList<Entry> &entries, const char *codec = "UTF-8", bool utf8Flag = true,
              int method = 8)
{
    QuaZip zip(path);
    zip.setFileNameCodec(codec);
    zip.setUtf8Enabled(utf8Flag);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry &e : entries) {
        QuaZipNewInfo info(e.name);
        if (e.unixMode)
            info.externalAttr = e.unixMode << 16;
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, info, nullptr, 0, method, method ? 6 : 0))
            return false;
        f.write(e.data);
        f.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

struct EntryInfo {
    QString name;
    int method;
    bool utf8Flag;
};

QList<EntryInfo> listEntries(const QString &path)
{
    QList<EntryInfo> out;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return out;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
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
    void packingFailures_data();
    void packingFailures();
    void roundTrip();
    void escapingEntriesSkipped();
    void entryNameEncodings_data();
    void entryNameEncodings();
    void unreadablePackages_data();
    void unreadablePackages();
    void replacesExistingFile();
    void linksAndPermissions();
    void corruptEntryRollsBack_data();
    void corruptEntryRollsBack();
};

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
    QSignalSpy progress(&thread, &ZipCompressDirThread::compressProgress);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    QCOMPARE(thread.m_total, 6 - 1 + 0); // hidden files not counted: A, b, index, json.js, 课件.png
    QCOMPARE(thread.m_finished, 5);
    QCOMPARE(progress.size(), 5);
    QCOMPARE(progress.last().at(0).toInt(), 5);

    const QList<EntryInfo> entries = listEntries(tmp.filePath("out/12345.zip"));
    const QStringList expected = {"12345/", "12345/A.txt", "12345/b.txt", "12345/index.html", "12345/empty/",
                                  "12345/Images/", "12345/Images/课件.png", "12345/vemoyw/", "12345/vemoyw/js/",
                                  "12345/vemoyw/js/json.js"};
    QCOMPARE(names(entries), expected);
    for (const EntryInfo &e : entries) {
        QCOMPARE(e.method, e.name.endsWith('/') ? 0 : 8);
        QVERIFY2(e.utf8Flag, qPrintable(e.name));
    }
}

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
    QVERIFY(writeFile(top + "/P.zip", "old"));
    ZipCompressDirThread thread(top, top + "/P.zip");
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    QCOMPARE(thread.m_total, 2);
    QCOMPARE(thread.m_finished, 1);
    QCOMPARE(names(listEntries(top + "/P.zip")), (QStringList{"P/", "P/a.txt"}));
}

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
    const QString zipPath = packageUnderFile ? tmp.filePath("plainfile/out.zip") : tmp.filePath("out.zip");
    ZipCompressDirThread thread(tmp.filePath("src"), zipPath);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, result);
    QVERIFY(!QFileInfo(zipPath).isFile());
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
    QCOMPARE(unpack.m_total, 5);
    QCOMPARE(unpack.m_finished, 5);
    QCOMPARE(progress.size(), 5);
    QCOMPARE(progress.last(), (QList<QVariant>{5, 5}));
    QVERIFY(readAll(tmp.filePath("out/course/start.swf")) == big);
    QCOMPARE(QString::fromUtf8(readAll(tmp.filePath("out/course/课件/第一课.txt"))), QStringLiteral("天地人"));
    QVERIFY(QFileInfo(tmp.filePath("out/course/empty.txt")).isFile());
}

void TestZipThreads::escapingEntriesSkipped()
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath("slip.zip");
    QVERIFY(writeZip(zipPath, {{"pkg/a.txt", "a"},
                               {"pkg/../../evil.txt", "evil"},
                               {"../evil2.txt", "evil"},
                               {"/tmp/evil3-vemo.txt", "evil"},
                               {"pkg/../b.txt", "b"}}));
    const QString dest = tmp.filePath("box/dest");
    QVERIFY(QDir().mkpath(dest));
    ZipExtractDirThread thread(zipPath, dest);
    QSignalSpy progress(&thread, &ZipExtractDirThread::extractProgress);
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    QCOMPARE(thread.m_total, 5);
    QCOMPARE(thread.m_finished, 2);
    QCOMPARE(progress.size(), 2);
    QCOMPARE(readAll(dest + "/pkg/a.txt"), QByteArray("a"));
    QCOMPARE(readAll(dest + "/b.txt"), QByteArray("b"));
    QCOMPARE(QDir(tmp.filePath("box")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"dest"});
    QVERIFY(!QFile::exists(tmp.filePath("evil.txt")));
    QVERIFY(!QFile::exists("/tmp/evil3-vemo.txt"));
}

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
    QCOMPARE(readAll(tmp.filePath("out/课件/第一课.txt")), QByteArray("天地人"));
}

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

void TestZipThreads::replacesExistingFile()
{
    QTemporaryDir tmp;
    QVERIFY(writeFile(tmp.filePath("out/pkg/a.txt"), "a much longer old content"));
    QVERIFY(writeZip(tmp.filePath("p.zip"), {{"pkg/a.txt", "new"}}));
    ZipExtractDirThread thread(tmp.filePath("p.zip"), tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    QCOMPARE(readAll(tmp.filePath("out/pkg/a.txt")), QByteArray("new"));
}

void TestZipThreads::linksAndPermissions()
{
    QTemporaryDir tmp;
    QVERIFY(writeZip(tmp.filePath("p.zip"), {{"pkg/", {}, 040777},
                                             {"pkg/run.sh", "#!/bin/sh\n", 0100777},
                                             {"pkg/link", "/etc/passwd", 0120777}}));
    ZipExtractDirThread thread(tmp.filePath("p.zip"), tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 0);
    const QFileInfo link(tmp.filePath("out/pkg/link"));
    QVERIFY(!link.isSymLink());
    QVERIFY(link.isFile());
    QCOMPARE(readAll(link.filePath()), QByteArray("/etc/passwd"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    for (const QString &rel : {QStringLiteral("out/pkg"), QStringLiteral("out/pkg/run.sh")}) {
        const QFile::Permissions p = QFileInfo(tmp.filePath(rel)).permissions();
        QVERIFY2(!(p & others), qPrintable(rel));
        QVERIFY(p & QFile::ExeOwner);
    }
}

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
    QVERIFY(writeZip(zipPath, {{"pkg/a.txt", "AAAAAAAAAAAAAAAA"}, {"pkg/b.txt", "BBBBBBBBBBBBBBBB"}}, "UTF-8", true, 0));
    QByteArray bytes = readAll(zipPath);
    int at = -1;
    for (int i = 0; i <= occurrence; ++i)
        at = bytes.indexOf(needle, at + 1);
    QVERIFY(at > 0);
    bytes[at + offset] = 'X';
    QVERIFY(writeFile(zipPath, bytes));
    ZipExtractDirThread thread(zipPath, tmp.filePath("out"));
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.m_result, 3);
    QVERIFY(!QFile::exists(tmp.filePath("out/pkg/a.txt")));
    QVERIFY(!QFile::exists(tmp.filePath("out/pkg/b.txt")));
}

QTEST_MAIN(TestZipThreads)
#include "tst_zipthreads.moc"
