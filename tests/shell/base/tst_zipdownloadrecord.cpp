/*
 * Writes lists of download records to XML files, reads them back, and checks the JSON form, the
 * rule for equal downloads and the loader for the program's folder. Records mostly come from
 * sample(), pass through the writer and the reader, and are compared by same(). The reader keeps
 * the records it completed before an error and still returns false, so the result and the list are
 * checked separately. The JSON text and the program folder loader carry fewer fields than the file
 * does. Only the last test works on a fixed path, which it clears before and after use.
 */
#include "zipdownloadrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

class TestZipDownloadRecord : public QObject
{
    Q_OBJECT

private:
    // Every field but courseType depends on n, so mixed-up records show. Example for n = 1: userId
    // "101", totalSize 5000000001, savedSize 1235, status 1.
    static ZipDownloadRecord sample(int n)
    {
        ZipDownloadRecord r;
        r.userId = QString::number(100 + n);
        // The blank, the ampersand and the quotes test the escaping, since the value is stored in
        // an XML attribute.
        r.downloadUrl = QStringLiteral("http://files/course %1.zip?a=1&b=\"2\"").arg(n);
        r.courseId = QStringLiteral("c%1").arg(n);
        r.courseVersion = QStringLiteral("1.%1").arg(n);
        r.saveFilePath = QStringLiteral("/data/userdata/zipdownload/语文 %1.zip").arg(n);
        r.totalSize = 5000000000LL + n;   // beyond 32 bits
        r.savedSize = 1234 + n;
        // Stays within 0 to 3, so sample(7) has status 3.
        r.status = n % 4;
        r.rootDirPath = QStringLiteral("/data/userdata/zipdownload/语文 %1").arg(n);
        r.courseType = 0;
        return r;
    }

    // Compares all ten fields that sample() sets, unlike isSameDownload, which ignores some. A
    // field added to the record goes unnoticed by the round trip until it is listed here.
    static bool same(const ZipDownloadRecord &a, const ZipDownloadRecord &b)
    {
        return a.userId == b.userId && a.downloadUrl == b.downloadUrl && a.courseId == b.courseId
            && a.courseVersion == b.courseVersion && a.saveFilePath == b.saveFilePath && a.totalSize == b.totalSize
            && a.savedSize == b.savedSize && a.status == b.status && a.rootDirPath == b.rootDirPath
            && a.courseType == b.courseType;
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private slots:
    void newRecord()
    {
        ZipDownloadRecord r;
        // A new record starts at 1, while a record read from a file without a Status gets 0; see
        // damagedFiles.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.totalSize, 0);
        QCOMPARE(r.courseType, 0);
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.downloadrecord"));
        // Four samples cover each status from 0 to 3.
        const QList<ZipDownloadRecord> records{sample(0), sample(1), sample(2), sample(3)};
        QVERIFY(writeZipDownloadRecordFile(path, records));
        QList<ZipDownloadRecord> back;
        QVERIFY(readZipDownloadRecordFile(path, back));
        // QCOMPARE leaves the test on a mismatch, so at(i) below stays in range.
        QCOMPARE(back.size(), records.size());
        for (int i = 0; i < records.size(); ++i)
            QVERIFY2(same(back.at(i), records.at(i)), qPrintable(QString::number(i)));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DownloadRecords>\n    <DownloadRecord UserId="));
        // A missing name gives -1 and breaks the rising chain below; UserId is already known to be
        // there from the check above.
        const int user = text.indexOf("UserId="), url = text.indexOf("DownloadUrl="), root = text.indexOf("RootDirPath="),
                  type = text.indexOf("CourseType=");
        QVERIFY(user < url && url < root && root < type);

        // A rewrite replaces the whole list.
        QVERIFY(writeZipDownloadRecordFile(path, {sample(7)}));
        // Emptied so that the count of 1 can only come from the second read.
        back.clear();
        QVERIFY(readZipDownloadRecordFile(path, back));
        QCOMPARE(back.size(), 1);
        QVERIFY(same(back.first(), sample(7)));
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");   // "-": no file
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<bool>("ok");

        // With no record there is no status to compare, so the -1 is never looked at.
        QTest::newRow("no file") << QByteArray("-") << 0 << -1 << false;
        QTest::newRow("empty file") << QByteArray() << 0 << -1 << false;
        QTest::newRow("no Status is finished")
            << QByteArray("<DownloadRecords><DownloadRecord UserId=\"1\" DownloadUrl=\"u\" TotalSize=\"9\"/></DownloadRecords>")
            << 1 << 0 << true;
        // The first record is closed before the break and is kept with status 3, yet the read as a
        // whole reports failure.
        QTest::newRow("cut off after the first record")
            << QByteArray("<?xml version=\"1.0\"?><DownloadRecords><DownloadRecord UserId=\"1\" Status=\"3\"/><DownloadRec")
            << 1 << 3 << false;
        QTest::newRow("garbage") << QByteArray("\x01\x02 not xml") << 0 << -1 << false;
        // Bad numbers do not make the read fail: the record is kept, its Status is still taken,
        // and totalSize must not turn negative. The root's name does not matter either.
        QTest::newRow("sizes not numbers")
            << QByteArray("<R><DownloadRecord TotalSize=\"x\" SavedSize=\"-\" Status=\"2\"/></R>") << 1 << 2 << true;
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        QFETCH(int, firstStatus);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.downloadrecord"));
        if (content != "-")
            QVERIFY(writeFile(path, content));
        QList<ZipDownloadRecord> list;
        QCOMPARE(readZipDownloadRecordFile(path, list), ok);
        QCOMPARE(list.size(), count);
        if (count > 0) {
            QCOMPARE(list.first().status, firstStatus);
            QVERIFY(list.first().totalSize >= 0);
        }
    }

    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.downloadrecord"));
        QVERIFY(writeZipDownloadRecordFile(path, {sample(1)}));
        // Without write permission on the folder no new file can be created in it, while the old
        // file can still be read.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Kept in a variable and not asserted, because the outcome depends on the user running the
        // test.
        const bool wrote = writeZipDownloadRecordFile(path, {sample(2), sample(3)});
        // Restored before any check on the result, since a failing check leaves the test at once
        // and the temporary folder could then not be emptied.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QList<ZipDownloadRecord> back;
        // Whether or not the write went through, a complete file must be there.
        QVERIFY(readZipDownloadRecordFile(path, back));
        if (!wrote) {   // root may write anyway
            QCOMPARE(back.size(), 1);
            QVERIFY(same(back.first(), sample(1)));
        }
    }

    // Texts of the page's call that XML cannot hold: the record keeps the rest, and every
    // record after it is still there.
    void textsXmlCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        const QString r(QChar(0xFFFD));
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << r;
        QTest::newRow("lone low surrogate") << QStringLiteral("x") + QChar(0xDC00) << QStringLiteral("x") + r;
        QTest::newRow("control character") << QStringLiteral("a\x02") << QStringLiteral("a") + r;
        QTest::newRow("a real pair stays") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
    }

    void textsXmlCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.downloadrecord"));
        ZipDownloadRecord bad = sample(1);
        bad.userId = text;
        // The plain text on both sides shows that only the odd units are replaced and the rest of
        // the value stays.
        bad.downloadUrl = QStringLiteral("http://h/") + text + QStringLiteral(".zip");
        bad.courseId = text;
        bad.courseVersion = text;
        // The odd record sits in the middle, so harm to the one before or the one after it would
        // show.
        QVERIFY(writeZipDownloadRecordFile(path, {sample(0), bad, sample(2)}));
        QList<ZipDownloadRecord> back;
        QVERIFY(readZipDownloadRecordFile(path, back));
        QCOMPARE(back.size(), 3);
        QVERIFY(same(back.at(0), sample(0)));
        QVERIFY(same(back.at(2), sample(2)));
        QCOMPARE(back.at(1).userId, readBack);
        QCOMPARE(back.at(1).downloadUrl, QStringLiteral("http://h/") + readBack + QStringLiteral(".zip"));
        QCOMPARE(back.at(1).courseVersion, readBack);
        QCOMPARE(back.at(1).totalSize, bad.totalSize);
    }

    void json()
    {
        const QString text = zipDownloadRecordListToJsonString({sample(1), sample(2)});
        const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject o = array.at(0).toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing of
        // the order in the text. Being an exact match, it also rules out further keys.
        QCOMPARE(o.keys(), (QStringList{"course_id", "course_version", "download_url", "save_file_path", "saved_size",
                                       "status", "total_size", "user_id"}));
        // 5000000000 + 1 for sample(1). JSON numbers are read as doubles, which hold whole numbers
        // of this size exactly.
        QCOMPARE(o.value("total_size").toDouble(), 5000000001.0);
        QVERIFY(o.value("status").isDouble());
        QCOMPARE(o.value("download_url").toString(), sample(1).downloadUrl);
        QVERIFY(!text.contains("RootDir") && !text.contains("root_dir") && !text.contains("course_type"));
        QVERIFY(text.contains("\n    {"));   // indented form
        QCOMPARE(QJsonDocument::fromJson(zipDownloadRecordListToJsonString({}).toUtf8()).array().size(), 0);
    }

    // Url, user and version together decide whether two records mean the same download; course id
    // and save path do not count.
    void sameDownload_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("same");
        QTest::newRow("identical") << "" << true;
        QTest::newRow("other course id") << "courseId" << true;
        QTest::newRow("other save path") << "saveFilePath" << true;
        QTest::newRow("other url") << "downloadUrl" << false;
        QTest::newRow("other user") << "userId" << false;
        QTest::newRow("other version") << "courseVersion" << false;
    }

    void sameDownload()
    {
        QFETCH(QString, field);
        QFETCH(bool, same);
        // Both start out equal and at most one field of b is changed. The empty field name matches
        // no branch, so that row compares two identical records.
        ZipDownloadRecord a = sample(1), b = sample(1);
        if (field == "courseId") b.courseId = "x";
        if (field == "saveFilePath") b.saveFilePath = "x";
        if (field == "downloadUrl") b.downloadUrl = "x";
        if (field == "userId") b.userId = "x";
        if (field == "courseVersion") b.courseVersion = "x";
        QCOMPARE(a.isSameDownload(b), same);
    }

    void loadFromProgramFolderReadsEightAttributes()
    {
        const QString path = zipDownloadRecordFilePathOfProgram();
        QCOMPARE(path, QDir(QCoreApplication::applicationDirPath()).filePath("userdata/zipdownload/record.downloadrecord"));
        // The program folder is this test's own: a file there is left from an interrupted run.
        QFile::remove(path);
        QList<ZipDownloadRecord> list;
        // A missing file simply leaves the list empty.
        loadZipDownloadRecordList(list);
        QVERIFY(list.isEmpty());

        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        ZipDownloadRecord r = sample(2);
        // sample() sets courseType to 0, which is also the default, so only another value can show
        // that the loader does not take it from the file.
        r.courseType = 4;
        QVERIFY(writeZipDownloadRecordFile(path, {r}));
        loadZipDownloadRecordList(list);
        // Removed before the checks, so a failing one does not leave the file behind for the next
        // run.
        QFile::remove(path);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().saveFilePath, r.saveFilePath);
        QCOMPARE(list.first().status, r.status);
        // The file holds ten attributes and the loader takes eight. The two left out, rootDirPath
        // and courseType, keep the values of a new record.
        QVERIFY(list.first().rootDirPath.isEmpty());
        QCOMPARE(list.first().courseType, 0);
    }
};

QTEST_GUILESS_MAIN(TestZipDownloadRecord)
#include "tst_zipdownloadrecord.moc"
