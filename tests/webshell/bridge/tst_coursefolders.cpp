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
    QTest::newRow("course of the download") << "/work/Course/c1101a/" << "work/Course/c1101a" << true << false;
    QTest::newRow("the last course") << "/work/Course/c1101a/" << "work/Course/c1101a" << true << true;
    QTest::newRow("no download in hand") << "" << "work/Course/c1101a" << false << false;
    QTest::newRow("outside the course folder") << "/victim/" << "victim" << false << false;
    QTest::newRow("the whole course folder") << "/work/Course/" << "work/Course/keep" << false << false;
}

void TestCourseFolders::removesOnlyTheDownloadsFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, removed);
    QFETCH(bool, alone);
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

// The mark of an unfinished download lies beside the course's folder, covers everything inside
// it, goes with the folder, and is never written outside the course folder.
void TestCourseFolders::incompleteMark()
{
    const QString course = QDir::current().filePath(QStringLiteral("work/Course/c1101a"));
    QVERIFY(QDir().mkpath(course + QStringLiteral("/课件")));
    QVERIFY(!CourseFolders::liesInIncomplete(course));
    CourseFolders::markIncomplete(course, true);
    QCOMPARE(CourseFolders::incompleteMarkerOf(course), QDir::current().filePath(QStringLiteral("work/Course/.c1101a.incomplete")));
    QVERIFY(CourseFolders::isIncomplete(course));
    QVERIFY(CourseFolders::liesInIncomplete(course + QStringLiteral("/课件")));
    QVERIFY(!CourseFolders::liesInIncomplete(QDir::current().filePath(QStringLiteral("work/Course/c2101a"))));
    CourseFolders::removeCourse(QStringLiteral("/work/Course/c1101a/"));
    QVERIFY(!QFileInfo::exists(course));
    QVERIFY(!CourseFolders::isIncomplete(course));
    QVERIFY(QFileInfo::exists(QDir::current().filePath(QStringLiteral("work/Course/keep.txt"))));

    CourseFolders::markIncomplete(QDir::current().filePath(QStringLiteral("work")), true);
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral(".work.incomplete"))));
}

QTEST_GUILESS_MAIN(TestCourseFolders)
#include "tst_coursefolders.moc"
