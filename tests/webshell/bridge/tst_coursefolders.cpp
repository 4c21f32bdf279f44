// The course folder a page names: cleaned, and only ever strictly inside work/Course.
#include "coursefolders.h"
#include "webshellglobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCourseFolders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void localFolderOf_data();
    void localFolderOf();
    void linkOutOfTheCourseFolder();
    void removesOnlyTheDownloadsFolder_data();
    void removesOnlyTheDownloadsFolder();
    void incompleteMark();
    void marksNoCourseCanReach_data();
    void marksNoCourseCanReach();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

void TestCourseFolders::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("work/Course"))));
    QFile keep(m_dir->filePath(QStringLiteral("work/Course/keep.txt")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    QDir::setCurrent(m_dir->path());
    g_strCurFtpPath.clear();
}

void TestCourseFolders::cleanup()
{
    QDir::setCurrent(m_previous);
    delete m_dir;
}

void TestCourseFolders::localFolderOf_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");   // relative to the current folder, "" for refused
    QTest::newRow("course folder") << "/work/Course/c1101a/" << "work/Course/c1101a";
    QTest::newRow("without trailing slash") << "/work/Course/c1101a" << "work/Course/c1101a";
    QTest::newRow("nested") << "/work/Course/a/b/" << "work/Course/a/b";
    QTest::newRow("dots that stay inside") << "/work/Course/x/../c1/" << "work/Course/c1";
    QTest::newRow("parent escape") << "/../../victim/" << "";
    QTest::newRow("escape through the course folder") << "/work/Course/../../x/" << "";
    QTest::newRow("the course folder itself") << "/work/Course/" << "";
    QTest::newRow("the work folder") << "/work/" << "";
    QTest::newRow("the current folder") << "/" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("backslashes") << "/work/Course/..\\..\\x/" << "";
    QTest::newRow("similar prefix") << "/work/Course2/x/" << "";
}

void TestCourseFolders::localFolderOf()
{
    QFETCH(QString, remote);
    QFETCH(QString, local);
    const QString got = CourseFolders::localFolderOf(remote);
    if (local.isEmpty())
        QCOMPARE(got, QString());
    else
        QCOMPARE(got, QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + local));
}

void TestCourseFolders::linkOutOfTheCourseFolder()
{
    QTemporaryDir outside;
    QVERIFY(QFile::link(outside.path(), QStringLiteral("work/Course/link")));
    QCOMPARE(CourseFolders::localFolderOf(QStringLiteral("/work/Course/link/x/")), QString());
    QVERIFY(!CourseFolders::isInsideCourseFolder(QDir::currentPath() + QStringLiteral("/work/Course/link")));
}

// Cancelling or closing removes the folder of the download in hand, never anything else.
void TestCourseFolders::removesOnlyTheDownloadsFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");   // made before, relative to the temporary folder
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("alone");   // the course folder holds nothing else
    QTest::addColumn<bool>("filling");   // the download began to fill the folder (it is marked)
    QTest::newRow("course of the download") << "/work/Course/c1101a/" << "work/Course/c1101a" << true << false << true;
    QTest::newRow("the last course") << "/work/Course/c1101a/" << "work/Course/c1101a" << true << true << true;
    QTest::newRow("a course there before, nothing fetched yet") << "/work/Course/c1101a/" << "work/Course/c1101a"
                                                                << false << false << false;
    QTest::newRow("no download in hand") << "" << "work/Course/c1101a" << false << false << true;
    QTest::newRow("outside the course folder") << "/victim/" << "victim" << false << false << true;
    QTest::newRow("the whole course folder") << "/work/Course/" << "work/Course/keep" << false << false << true;
}

void TestCourseFolders::removesOnlyTheDownloadsFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, removed);
    QFETCH(bool, alone);
    QFETCH(bool, filling);
    if (filling)
        CourseFolders::markIncomplete(m_dir->filePath(folder), true);
    if (alone)
        QVERIFY(QFile::remove(QStringLiteral("work/Course/keep.txt")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    QFile file(folder + QStringLiteral("/sub/a.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    g_strCurFtpPath = path;
    CourseFolders::removeFolderOfDownload();
    QCOMPARE(!QFileInfo::exists(folder), removed);
    // The course folder stays, however empty, and so does the program's own folder.
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("work/Course"))).isDir());
}

// The mark of an unfinished download lies outside the course folder, covers everything inside
// its course, goes with the folder, and is made for no folder outside the course folder.
void TestCourseFolders::incompleteMark()
{
    const QString course = QDir::current().filePath(QStringLiteral("work/Course/c1101a"));
    QVERIFY(QDir().mkpath(course + QStringLiteral("/课件")));
    QVERIFY(!CourseFolders::liesInIncomplete(course));
    CourseFolders::markIncomplete(course, true);
    const QString marker = CourseFolders::incompleteMarkerOf(course);
    QVERIFY2(marker.startsWith(QDir::current().filePath(QStringLiteral("work/.incomplete/"))), qPrintable(marker));
    QVERIFY(QFileInfo(marker).isFile());
    QCOMPARE(QDir(QStringLiteral("work/Course")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("c1101a"), QStringLiteral("keep.txt")}));
    QVERIFY(CourseFolders::isIncomplete(course));
    QVERIFY(CourseFolders::liesInIncomplete(course + QStringLiteral("/课件")));
    QVERIFY(!CourseFolders::liesInIncomplete(QDir::current().filePath(QStringLiteral("work/Course/c2101a"))));
    CourseFolders::removeCourse(QStringLiteral("/work/Course/c1101a/"));
    QVERIFY(!QFileInfo::exists(course));
    QVERIFY(!CourseFolders::isIncomplete(course));
    QVERIFY(QFileInfo::exists(QDir::current().filePath(QStringLiteral("work/Course/keep.txt"))));

    CourseFolders::markIncomplete(QDir::current().filePath(QStringLiteral("work")), true);
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral(".work.incomplete"))));
    QVERIFY(QDir(CourseFolders::marksFolder()).isEmpty());
}

// Names in the course folder that look like marks: a course folder of the server named so is a
// course, never a mark, and it stays when the course it names is marked whole; a mark file an
// older version left directly in the course folder still counts and goes then.
void TestCourseFolders::marksNoCourseCanReach_data()
{
    QTest::addColumn<QString>("look");     // what lies at the old mark's place
    QTest::addColumn<QString>("course");   // the course it would mark
    QTest::addColumn<bool>("counts");
    QTest::newRow("a course folder named like a mark") << "folder" << "work/Course/c1" << false;
    QTest::newRow("an old mark") << "file" << "work/Course/c1" << true;
    QTest::newRow("an old mark that is a link") << "link" << "work/Course/c1" << false;
    QTest::newRow("a course's file named like a mark") << "file" << "work/Course/a/b" << false;
}

void TestCourseFolders::marksNoCourseCanReach()
{
    QFETCH(QString, look);
    QFETCH(QString, course);
    QFETCH(bool, counts);
    const QString folder = QDir::current().filePath(course);
    const QFileInfo info(folder);
    const QString lookalike = info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".incomplete");
    QVERIFY(QDir().mkpath(folder));
    if (look == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(lookalike + QStringLiteral("/课件")));
    } else if (look == QLatin1String("link")) {
        QVERIFY(QFile::link(QDir::current().filePath(QStringLiteral("work/Course/keep.txt")), lookalike));
    } else {
        QFile file(lookalike);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(CourseFolders::isIncomplete(folder), counts);
    QCOMPARE(CourseFolders::liesInIncomplete(folder + QStringLiteral("/x")), counts);

    // A download of the course fills it and ends whole: no mark is left, and the look-alike
    // goes only when it was a mark.
    CourseFolders::markIncomplete(folder, true);
    QVERIFY(CourseFolders::isIncomplete(folder));
    CourseFolders::markIncomplete(folder, false);
    QVERIFY(!CourseFolders::isIncomplete(folder));
    QVERIFY(!CourseFolders::liesInIncomplete(folder));
    QCOMPARE(QFileInfo::exists(lookalike) || QFileInfo(lookalike).isSymLink(), !counts);
    if (look == QLatin1String("folder"))
        QVERIFY(QFileInfo(lookalike + QStringLiteral("/课件")).isDir());
}

QTEST_GUILESS_MAIN(TestCourseFolders)
#include "tst_coursefolders.moc"
