// The folders of the course tree: a new lesson, column or page takes an id only where its folder
// was made here first (two programs on one course folder never share one), the window's removals
// keep the folders where a merge can bring them back, and old removals go, by this computer's
// clock alone, as its own record of them truly says.

#include <QtTest>

#include "commonfixture.h"
#include "courseidsource.h"
#include "coursetreefolders.h"
#include "editorglobals.h"
#include "navigationfiles.h"
#include "insidefolder.h"
#include "removedfolders.h"

#include "clockshift.h"
#include "othercomputer.h"

#include <QScopeGuard>

#include <cctype>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <utime.h>

namespace {

// A program of its own taking n lesson ids in project, as fast as it can; prints them.
int claimInChild(const QString &project, int n)
{
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids << QString::number(CourseTreeFolders::newLessonId(project));
    std::cout << ids.join(' ').toStdString() << std::endl;
    return 0;
}

// A program of another computer removing a lesson's folder in project, with a record of its own.
// What it makes takes the time of its clock, as on a share that keeps the times its writer gives.
int removeInChild(const QString &project, const QString &lesson, const QString &record)
{
    RemovedFolders::setRecordForTests(record);
    const QString bin = project + '/' + RemovedFolders::folderName();
    const QStringList before = QDir(bin).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!CourseTreeFolders::removeItemFolder(project, lesson).done)
        return 1;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &entry : QDir(bin).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (before.contains(entry))
            continue;
        struct utimbuf times{now, now};
        if (::utime(QFile::encodeName(bin + '/' + entry).constData(), &times) != 0)
            return 2;
    }
    return 0;
}

} // namespace

class TstCourseTreeFolders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_project;
    QString m_record;   // this computer's record of the removals it saw
    int m_runs = 0;

private slots:
    void init()
    {
        m_record = m_dir.filePath(QStringLiteral("seen%1").arg(m_runs + 1));
        RemovedFolders::setRecordForTests(m_record);
        m_project = m_dir.filePath(QStringLiteral("course%1").arg(++m_runs));
        QVERIFY(QDir().mkpath(m_project + "/vemoyw/html"));
        keWenNeiRongList.clear();
        strCurProjectPath = m_project;
        iMuBanType = 1;
    }

    // The ids another program took (their folders are there) and those the course files on disk
    // name (an item without a folder yet) are passed over; the id given has its folder.
    void newIdsTakeTheirFolderFirst_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("lesson") << "lesson";
        QTest::newRow("column") << "column";
        QTest::newRow("page") << "page";
    }
    void newIdsTakeTheirFolderFirst()
    {
        QFETCH(QString, level);
        const int probe = CourseIdSource::nextIdAvoiding({});
        const QString parent = level == "lesson" ? "vemoyw/html/" : level == "column" ? "vemoyw/html/7/" : "vemoyw/html/7/8/line";
        for (int id = probe + 1; id <= probe + 20; ++id)
            QVERIFY(QDir().mkpath(m_project + '/' + parent + QString::number(id)));
        // The files on disk name the next one, whose folder is not there.
        QVERIFY(CommonFixture::writeFile(NavigationFiles::treeFilePath(m_project),
                                         QStringLiteral("mlData = {xx_data:[{title:'一',content:['甲/%1']}]}").arg(probe + 21).toUtf8()));
        QVERIFY(CommonFixture::writeFile(NavigationFiles::frameFilePath(m_project),
                                         QStringLiteral("frameHref={href:[{time:\"7\",item:[\"乙/%1\"]}]}").arg(probe + 22).toUtf8()));
        const int id = level == "lesson"   ? CourseTreeFolders::newLessonId(m_project)
                       : level == "column" ? CourseTreeFolders::newColumnId(m_project, 7)
                                           : CourseTreeFolders::newPageId(m_project, 7, 8, "line");
        QVERIFY2(id > probe + (level == "page" ? 20 : 22), qPrintable(QString::number(id - probe)));
        QVERIFY(QFileInfo(m_project + '/' + parent + QString::number(id)).isDir());
    }

    // Two programs taking lesson ids in one course folder at once (the same seconds) never take
    // the same one.
    void twoProgramsNeverShareAnId()
    {
        QProcess first;
        QProcess second;
        for (QProcess *child : {&first, &second}) {
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--claim"), m_project, QStringLiteral("30")});
            QVERIFY(child->waitForStarted());
            QCOMPARE(CommonFixture::lineOf(*child), QByteArray("ready"));
        }
        first.write("go\n");
        second.write("go\n");
        const QStringList a = QString::fromUtf8(CommonFixture::lineOf(first)).split(' ', Qt::SkipEmptyParts);
        const QStringList b = QString::fromUtf8(CommonFixture::lineOf(second)).split(' ', Qt::SkipEmptyParts);
        QVERIFY(first.waitForFinished() && second.waitForFinished());
        QCOMPARE(a.size(), 30);
        QCOMPARE(b.size(), 30);
        QSet<QString> all(a.cbegin(), a.cend());
        all.unite(QSet<QString>(b.cbegin(), b.cend()));
        QCOMPARE(all.size(), 60);
        for (const QString &id : qAsConst(all))
            QVERIFY(QFileInfo(m_project + "/vemoyw/html/" + id).isDir());
    }

    // A removed folder leaves its place and can come back, also into a folder made there since
    // (what is there stays).
    void removalsCanComeBack_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("lesson") << "lesson";
        QTest::newRow("column") << "column";
        QTest::newRow("page") << "page";
    }
    void removalsCanComeBack()
    {
        QFETCH(QString, level);
        const QString page = "vemoyw/html/10/20/line1";
        QVERIFY(CommonFixture::writeFile(m_project + '/' + page + "/line/js/json.js", "old"));
        QVERIFY(CommonFixture::writeFile(m_project + "/vemoyw/html/10/21/line2/line/js/json.js", "other"));
        const CourseTreeFolders::Removal removal = level == "lesson"   ? CourseTreeFolders::removeItemFolder(m_project, "10")
                                                   : level == "column" ? CourseTreeFolders::removeColumnFolder(m_project, 10, 20)
                                                                       : CourseTreeFolders::removePageFolder(m_project, 10, 20, "line1");
        QVERIFY(removal.done);
        QVERIFY(!QFileInfo::exists(m_project + '/' + page));
        QVERIFY(RemovedFolders::holds(m_project, page));
        // Something new where it was.
        QVERIFY(CommonFixture::writeFile(m_project + '/' + page + "/line/js/new.js", "new"));
        const QString name = level == "lesson" ? "vemoyw/html/10" : level == "column" ? "vemoyw/html/10/20" : page;
        QCOMPARE(RemovedFolders::bringBack(m_project, name), RemovedFolders::Back::BroughtBack);
        QCOMPARE(CommonFixture::readFile(m_project + '/' + page + "/line/js/json.js"), QByteArray("old"));
        QCOMPARE(CommonFixture::readFile(m_project + '/' + page + "/line/js/new.js"), QByteArray("new"));
        QCOMPARE(CommonFixture::readFile(m_project + "/vemoyw/html/10/21/line2/line/js/json.js"), QByteArray("other"));
        QVERIFY(!RemovedFolders::holds(m_project, page));
        QCOMPARE(RemovedFolders::bringBack(m_project, name), RemovedFolders::Back::Missing);
    }

    // Two windows delete one unit at the same moment: what the other took between this one's
    // look and its move is gone already, and the delete goes through; every folder is in the
    // removal folder, none is left.
    void twoDeletesOfOneUnitAtOnce()
    {
        for (const QString id : {"7", "8", "9"})
            QVERIFY(QDir().mkpath(m_project + "/vemoyw/html/" + id + "/20"));
        RemovedFolders::setBeforeMoveForTests([this](const QString &name) {
            RemovedFolders::setBeforeMoveForTests({});
            QVERIFY(CourseTreeFolders::removeItemFolders(m_project, {name.section('/', -1)}).done);
        });
        auto noHook = qScopeGuard([] { RemovedFolders::setBeforeMoveForTests({}); });
        const CourseTreeFolders::Removal removal = CourseTreeFolders::removeItemFolders(m_project, {"7", "8", "9"});
        QVERIFY2(removal.done, qPrintable(removal.reason));
        QCOMPARE(QDir(m_project + "/vemoyw/html").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        for (const QString id : {"7", "8", "9"})
            QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/" + id + "/20"));
    }

    // Removals go at a later removal once this computer first saw them the days they are kept
    // ago, by its own clock: not by the time in their name nor their folder's (another computer's,
    // or a file server's), however old those say they are. What else lies there is not the
    // program's and stays.
    void oldRemovalsGo()
    {
        const QString bin = m_project + '/' + RemovedFolders::folderName();
        const QDateTime old = QDateTime::currentDateTime().addDays(-RemovedFolders::kKeepDays - 10);
        const QString oldEntry = bin + '/' + old.toString("yyyyMMddHHmmss") + "-abc123";
        const QString hers = bin + "/mine";
        for (const QString &folder : {oldEntry, hers}) {
            QVERIFY(QDir().mkpath(folder + "/html/1"));
            struct utimbuf times{old.toSecsSinceEpoch(), old.toSecsSinceEpoch()};
            QCOMPARE(::utime(QFile::encodeName(folder).constData(), &times), 0);
        }
        QVERIFY(QDir().mkpath(m_project + "/vemoyw/html/5"));
        QVERIFY(CourseTreeFolders::removeItemFolder(m_project, "5").done);
        QVERIFY(QFileInfo::exists(oldEntry));
        QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/5"));

        const InsideFolder project(m_project);
        const QDateTime now = QDateTime::currentDateTime();
        RemovedFolders::prune(project, now.addDays(RemovedFolders::kKeepDays - 1));
        QVERIFY(QFileInfo::exists(oldEntry));
        QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/5"));
        RemovedFolders::prune(project, now.addDays(RemovedFolders::kKeepDays).addSecs(60));
        QVERIFY(!QFileInfo::exists(oldEntry));
        QVERIFY(!RemovedFolders::holds(m_project, "vemoyw/html/5"));
        QVERIFY(QFileInfo::exists(hers));
    }

    // Two computers share the course, the other's clock days off this one's: each one's removals
    // stay, whichever removes next; and still go once this computer saw them the days they are
    // kept.
    void theBinKeepsItsDaysWhateverTheClocks_data()
    {
        QTest::addColumn<qint64>("shiftMs");
        const qint64 day = 86400 * 1000LL;
        QTest::newRow("its clock 31 days ahead") << 31 * day;
        QTest::newRow("its clock 40 days behind") << -40 * day;
    }
    void theBinKeepsItsDaysWhateverTheClocks()
    {
        QFETCH(qint64, shiftMs);
        OtherComputer other;
        if (!other.ready())
            QSKIP(qPrintable(other.why()));
        for (const int lesson : {1, 2, 3})
            QVERIFY(QDir().mkpath(m_project + QStringLiteral("/vemoyw/html/%1/20").arg(lesson)));
        // This computer removes lesson 1, the other lesson 2, this one lesson 3.
        QVERIFY(CourseTreeFolders::removeItemFolder(m_project, "1").done);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.setProcessEnvironment(ClockShift::environment(shiftMs));
        other.start(child, QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--remove"), m_project, QStringLiteral("2"), m_dir.filePath(QStringLiteral("other-seen"))});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/1/20"));
        QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/2/20"));
        QVERIFY(CourseTreeFolders::removeItemFolder(m_project, "3").done);
        for (const QString lesson : {"1", "2", "3"})
            QVERIFY2(RemovedFolders::holds(m_project, "vemoyw/html/" + lesson + "/20"), qPrintable(lesson));

        const InsideFolder project(m_project);
        const QDateTime now = QDateTime::currentDateTime();
        RemovedFolders::prune(project, now.addDays(RemovedFolders::kKeepDays - 1));
        for (const QString lesson : {"1", "2", "3"})
            QVERIFY2(RemovedFolders::holds(m_project, "vemoyw/html/" + lesson + "/20"), qPrintable(lesson));
        RemovedFolders::prune(project, now.addDays(RemovedFolders::kKeepDays).addSecs(60));
        for (const QString lesson : {"1", "2", "3"})
            QVERIFY2(!RemovedFolders::holds(m_project, "vemoyw/html/" + lesson + "/20"), qPrintable(lesson));
    }

    // This computer's record says it saw a colleague's removal of today long ago: a time before
    // the entry was made (1970, 40 days back, before a look of this computer that did not find
    // it) or a record written by another computer (copied with the user's folder, its clock 40
    // days behind) cannot be true, so the entry counts as seen now. It stays at her next removal, and goes once this computer saw it the days kept.
    void aRecordThatCannotBeTrueCountsAsSeenNow_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("its time 1970") << "1970";
        QTest::newRow("its time 40 days before the removal") << "40 days back";
        QTest::newRow("a record of the form before, naming no computer") << "no computer";
        QTest::newRow("a record another computer wrote, 40 days behind") << "another computer";
        QTest::newRow("its time before a look that did not find it") << "before a look";
    }
    void aRecordThatCannotBeTrueCountsAsSeenNow()
    {
        QFETCH(QString, record);
        for (const int lesson : {2, 3})
            QVERIFY(QDir().mkpath(m_project + QStringLiteral("/vemoyw/html/%1/20").arg(lesson)));
        const QString bin = m_project + '/' + RemovedFolders::folderName();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 fortyDaysBack = now - 40 * 86400LL;
        if (record == "another computer") {
            OtherComputer other;
            if (!other.ready())
                QSKIP(qPrintable(other.why()));
            const QString its = m_dir.filePath(QStringLiteral("other-seen-%1").arg(m_runs));
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.setProcessEnvironment(ClockShift::environment(-40 * 86400 * 1000LL));
            other.start(child, QCoreApplication::applicationFilePath(), {QStringLiteral("--remove"), m_project, QStringLiteral("2"), its});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            QFile::remove(m_record);
            QVERIFY(QFile::copy(its, m_record));
        } else {
            if (record == "before a look") {
                // This computer looked at the bin 50 and 45 days ago, and found nothing there.
                const InsideFolder project(m_project);
                RemovedFolders::prune(project, QDateTime::fromSecsSinceEpoch(now - 50 * 86400LL));
                RemovedFolders::prune(project, QDateTime::fromSecsSinceEpoch(now - 45 * 86400LL));
            }
            QVERIFY(CourseTreeFolders::removeItemFolder(m_project, "2").done);
            const QStringList made = QDir(bin).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(made.size(), 1);
            const QByteArray key = (bin + '/' + made.first()).toUtf8();
            QByteArray lines = CommonFixture::readFile(m_record);
            if (record == "no computer") {
                lines = QByteArray::number(fortyDaysBack) + '\t' + key + '\n';
            } else {
                // The entry's time alone changed, whatever else its line holds.
                const int at = lines.indexOf('\t' + key + '\n');
                QVERIFY2(at > 0, lines.constData());
                const int start = lines.lastIndexOf('\n', at) + 1;
                int end = start;
                while (end < at && std::isdigit(static_cast<unsigned char>(lines.at(end))))
                    ++end;
                const qint64 time = record == "1970" ? 0 : record == "before a look" ? now - 48 * 86400LL : fortyDaysBack;
                lines.replace(start, end - start, QByteArray::number(time));
            }
            QVERIFY(CommonFixture::writeFile(m_record, lines));
        }
        QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/2/20"));

        // Her next removal, today.
        QVERIFY(CourseTreeFolders::removeItemFolder(m_project, "3").done);
        QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/2/20"));
        const InsideFolder project(m_project);
        const QDateTime today = QDateTime::fromSecsSinceEpoch(now);
        RemovedFolders::prune(project, today.addDays(RemovedFolders::kKeepDays - 1));
        QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/2/20"));
        RemovedFolders::prune(project, today.addDays(RemovedFolders::kKeepDays).addSecs(3600));
        QVERIFY(!RemovedFolders::holds(m_project, "vemoyw/html/2/20"));
        QVERIFY(!RemovedFolders::holds(m_project, "vemoyw/html/3/20"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--remove")
        return removeInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc == 4 && std::string(argv[1]) == "--claim")
        return claimInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    TstCourseTreeFolders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursetreefolders.moc"
