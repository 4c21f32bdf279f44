// The file calls the editor window makes on a course of 20 pages as a colleague left it (20 older
// versions beside each course file), counted through a view of its folder (CountingView), as each
// call to a school's file server is a round trip over the network: opening the course to its first
// lesson's page, and a course-file save (a lesson renamed, then 保存). Each course file is read once
// for each, and a save that changes one file writes it alone; each act's calls are bound well below
// what the build before made (the opening 851 here, the save 282); the opening's page walks its media
// folders once for all its items (474 calls before, about 300 after).

#include "pagewindowfixture.h"

#include "countingview.h"
#include "coursefilesread.h"
#include "coursetreefile.h"
#include "navigationfiles.h"
#include "picturelabel.h"
#include "treeitems.h"

#include <QDateTime>
#include <QProcess>

using namespace PageWindowFixture;

namespace {

// The most calls each act may make: what the files it needs take, with room for a client's own
// looks (the kernel asks a name's attributes before most calls).
const int kOpeningCalls = 400;
const int kCourseSaveCalls = 116;

const QStringList kCourseFiles = {QStringLiteral("course/vemoyw/js/json.js"), QStringLiteral("course/vemoyw/frame/js/json.js"),
                                  QStringLiteral("course/vemoyw/minFrame/js/json.js")};

} // namespace

class TstCourseFileCalls : public QObject
{
    Q_OBJECT

private:
    Window f;
    QTemporaryDir m_program;
    QString m_working;
    CountingView m_view;

    // What the opening leaves to the window's paints (the course's background picture read and
    // decoded off the GUI thread) is done before a save is counted.
    void settle() { QTRY_VERIFY(PictureLabel::isShown(f.child("label_ce_tupian"))); }

    void choose(QTreeWidgetItem *item, QAction *action)
    {
        QVERIFY(item);
        f.tree()->setCurrentItem(item);
        f.tree()->itemActionPressed(action);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(f.installWithTemplates(m_program.path(), &m_working, {}));
        // The course as a colleague left it: 20 pages, each course file with 20 older versions.
        const QString below = f.dir.filePath(QStringLiteral("course"));
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(QStringLiteral("python3"), {QStringLiteral(VEMO_SOURCE_DIR "/tools/coursegen/make_course.py"), below,
                                               QStringLiteral("20")});
        QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
        const QDateTime start = QDateTime::currentDateTime().addDays(-2);
        for (const QString &file : {NavigationFiles::treeFilePath(below), NavigationFiles::frameFilePath(below),
                                    NavigationFiles::minFrameFilePath(below)}) {
            const QByteArray bytes = HostFixture::readFile(file);
            for (int n = 0; n < 20; ++n) {
                const QString stamp = start.addSecs(60 * n).toString(QStringLiteral("yyyyMMddHHmmsszzz"));
                QVERIFY(HostFixture::writeFile(QFileInfo(file).path() + QStringLiteral("/backup/") + stamp + QStringLiteral(".js"),
                                               bytes + "//" + QByteArray::number(n)));
            }
        }
        if (!m_view.mount(f.dir.path()))
            QSKIP(qPrintable(m_view.why()));
        f.project = m_view.filePath(QStringLiteral("course"));
        MainWindowFixture::setCourse(CourseTreeFile::readFile(NavigationFiles::treeFilePath(f.project)).option, 4242);
    }
    void cleanupTestCase()
    {
        f.close();
        Window::uninstall();
        QDir::setCurrent(m_working);
        m_view.unmount();
    }

    // The course opened to the page its first lesson opens with.
    void openingTheCourse()
    {
        f.close();
        keWenNeiRongList.clear();
        m_view.reset();
        QVERIFY(f.show(1, QSize(1230, 672)));
        f.openLesson(0);
        QTRY_VERIFY(curKeWenNeiRongInfo.iKeWenId > 0);
        const CountingView::Counts counts = m_view.counts();
        QVERIFY2(counts.total() <= kOpeningCalls, qPrintable(counts.dump()));
        // The page shown: the look at which of its files are there after its read takes the
        // attributes their lookups told (8 looks at it before; the view keeps nothing).
        QVERIFY2(counts.of(QStringLiteral("course/vemoyw/html/1000001/2000002/imgslide3000006/imgslide/js/json.js"),
                           QStringLiteral("getattr")) <= 7,
                 qPrintable(counts.dump()));
        // A media folder of the page that is not there is looked up once (twice before).
        QVERIFY2(counts.of(QStringLiteral("course/vemoyw/html/1000001/2000002/imgslide3000006/imgShow"), QStringLiteral("getattr")) == 1,
                 qPrintable(counts.dump()));
        // Its checks, the note of what was read, its backup and its reader take one read.
        for (const QString &file : kCourseFiles)
            QVERIFY2(counts.of(file, QStringLiteral("open")) == 1, qPrintable(file + QLatin1Char('\n') + counts.dump()));
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.join('\n')));
    }

    // A lesson renamed, then 保存: the course files written, the page unchanged.
    void aCourseFileSave()
    {
        if (!f.window)
            QVERIFY(f.show(1, QSize(1230, 672)));
        f.openLesson(0);
        f.dialogs.messages.clear();
        f.dialogs.name = QStringLiteral("改了名的一课");
        choose(f.tree()->topLevelItem(0)->child(0), f.tree()->m_pRenameAction);
        settle();
        m_view.reset();
        Window::press(f.child("label_baocun"));
        QTRY_COMPARE(f.dialogs.messages, QStringList{QStringLiteral("保存成功")});
        const CountingView::Counts counts = m_view.counts();
        QVERIFY2(counts.total() <= kCourseSaveCalls, qPrintable(counts.dump()));
        // Each read once, under the lock; the one file changed is put in place alone, with no
        // journal.
        for (const QString &file : kCourseFiles)
            QVERIFY2(counts.of(file, QStringLiteral("open")) == 1, qPrintable(file + QLatin1Char('\n') + counts.dump()));
        QCOMPARE(counts.of(QStringLiteral("course/vemoyw/coursefiles.commit"), QStringLiteral("create")), 0);
        // The write's own opening of the course folder is its look, and leftovers of a save cut off
        // are met where they lie, not looked for.
        QVERIFY2(counts.of(QStringLiteral("course/vemoyw/js/json.js.old")) == 0, qPrintable(counts.dump()));
        // The file replaced is looked at under the lock once, not again by its rename (9 looks
        // before).
        QVERIFY2(counts.of(kCourseFiles.first(), QStringLiteral("getattr")) <= 7, qPrintable(counts.dump()));
        // The newest copy of the file replaced (the opening's), read to see whether it holds what
        // the file held, is looked at for that read as its look told it (6 looks before).
        const QString backups = QStringLiteral("course/vemoyw/js/backup/");
        int compared = 0;
        for (const QString &copy : QDir(m_view.below() + QLatin1Char('/') + backups).entryList({QStringLiteral("*.js")}, QDir::Files)) {
            if (counts.of(backups + copy, QStringLiteral("open")) == 0)
                continue;
            ++compared;
            QVERIFY2(counts.of(backups + copy, QStringLiteral("getattr")) <= 5, qPrintable(counts.dump()));
        }
        QCOMPARE(compared, 1);
        // The course folder is walked to once for the whole save: the course files, their lock and
        // the look at the page shown (three times before).
        QVERIFY2(counts.of(QStringLiteral("course"), QStringLiteral("getattr")) == 1, qPrintable(counts.dump()));
        QVERIFY(QString::fromUtf8(HostFixture::readFile(NavigationFiles::treeFilePath(m_view.below() + QStringLiteral("/course"))))
                    .contains(QStringLiteral("改了名的一课")));
    }

    // 保存 again with nothing of the course changed since: each course file read once, their lock
    // not taken.
    void aSaveWithTheCourseAsWritten()
    {
        if (!f.window)
            QVERIFY(f.show(1, QSize(1230, 672)));
        f.dialogs.messages.clear();
        m_view.reset();
        Window::press(f.child("label_baocun"));
        QTRY_COMPARE(f.dialogs.messages, QStringList{QStringLiteral("保存成功")});
        const CountingView::Counts counts = m_view.counts();
        for (const QString &file : kCourseFiles)
            QVERIFY2(counts.of(file, QStringLiteral("open")) == 1, qPrintable(file + QLatin1Char('\n') + counts.dump()));
        QVERIFY2(counts.of(QStringLiteral("course/vemoyw/coursefiles.lock")) == 0, qPrintable(counts.dump()));
        // Nor are their attributes asked anew after the open (a look whose mistake costs a second
        // look): the lookup and the reads' own, 4 before.
        for (const QString &file : kCourseFiles)
            QVERIFY2(counts.of(file, QStringLiteral("getattr")) <= 3, qPrintable(file + QLatin1Char('\n') + counts.dump()));
        // The three lie in one folder, walked to once for them (and once by the shown page's save):
        // on a share each folder on the way is a round trip. (The window's repaints walk to the
        // course's background picture, through its "images".)
        QVERIFY2(counts.of(QStringLiteral("course/vemoyw"), QStringLiteral("getattr"))
                         - counts.of(QStringLiteral("course/vemoyw/images"), QStringLiteral("getattr"))
                     <= 2,
                 qPrintable(counts.dump()));
    }

    // 保存 once more: the course files' lookups tell the versions the last one read, so none is
    // opened. A colleague's save of one in place, of the same size, is read and taken in.
    void aCourseFileSeenIsReadOnlyWhenItChanged()
    {
        if (!f.window)
            QVERIFY(f.show(1, QSize(1230, 672)));
        f.dialogs.messages.clear();
        Window::press(f.child("label_baocun"));
        QTRY_COMPARE(f.dialogs.messages, QStringList{QStringLiteral("保存成功")});
        f.dialogs.messages.clear();
        m_view.reset();
        Window::press(f.child("label_baocun"));
        QTRY_COMPARE(f.dialogs.messages, QStringList{QStringLiteral("保存成功")});
        CountingView::Counts counts = m_view.counts();
        for (const QString &file : kCourseFiles)
            QVERIFY2(counts.of(file, QStringLiteral("open")) == 0, qPrintable(file + QLatin1Char('\n') + counts.dump()));

        const QString tree = m_view.below() + QLatin1Char('/') + kCourseFiles.first();
        const QByteArray before = HostFixture::readFile(tree);
        const QByteArray theirs = QString::fromUtf8(before).replace(QStringLiteral("改了名的一课"), QStringLiteral("同事改的一课")).toUtf8();
        QVERIFY(theirs != before && theirs.size() == before.size());
        QFile inPlace(tree);
        QVERIFY(inPlace.open(QIODevice::ReadWrite) && inPlace.write(theirs) == theirs.size());
        inPlace.close();
        f.dialogs.messages.clear();
        m_view.reset();
        Window::press(f.child("label_baocun"));
        // She is told that another program saved the course files meanwhile, and both are kept.
        QTRY_COMPARE(f.dialogs.messages.size(), 2);
        QVERIFY2(f.dialogs.messages.first().contains(QStringLiteral("另一个程序也保存了它的课程文件")), qPrintable(f.dialogs.messages.first()));
        QCOMPARE(f.dialogs.messages.last(), QStringLiteral("保存成功"));
        counts = m_view.counts();
        QVERIFY2(counts.of(kCourseFiles.first(), QStringLiteral("open")) >= 1, qPrintable(counts.dump()));
        QTRY_COMPARE(f.tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("同事改的一课"));
    }

    // What an opening does with the three course files (read each, back each up where it changed
    // since its newest copy) walks to their folder once: on a share each folder on the way is a
    // round trip, every time it is walked through.
    void theCourseFilesOfAnOpeningAreReachedOnce()
    {
        f.close();   // nothing of the window looks at the course meanwhile
        for (const QString &file : kCourseFiles) {
            const QString below = m_view.below() + QLatin1Char('/') + file;
            QVERIFY(HostFixture::writeFile(below, HostFixture::readFile(below) + "//changed"));
        }
        m_view.reset();
        {
            const CourseFilesRead::Scope once(f.project);
            for (const QString &file : kCourseFiles) {
                const QString path = m_view.filePath(file);
                QVERIFY(CourseFilesRead::of(path).regular);
                QVERIFY(NavigationFiles::backUp(path));
            }
        }
        const CountingView::Counts counts = m_view.counts();
        QVERIFY2(counts.of(QStringLiteral("course/vemoyw"), QStringLiteral("getattr")) == 1, qPrintable(counts.dump()));
    }
};

QTEST_MAIN(TstCourseFileCalls)
#include "tst_coursefilecalls.moc"
