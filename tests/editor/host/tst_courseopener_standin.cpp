// Opening a course against the platform stand-in: what the opening does before it asks the
// platform (a notice she reads, a wait for a colleague's save) is not taken from the platform's
// time, so the platform is asked and its answer used, and nothing tells the teacher it was silent.

#include <QtTest>

#include "../standinweb.h"
#include "cdianzishumaindialog.h"
#include "cdzscourselayoutdialog.h"
#include "cdzswebpagedialog.h"
#include "columnstatuslookup.h"
#include "coursefileset.h"
#include "editorglobals.h"
#include "editorwindowfixture.h"
#include "hostfixture.h"
#include "lockholder.h"
#include "servicesettings.h"
#include "writertexts.h"

using namespace HostFixture;

class TstCourseOpenerStandin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY2(!ServiceSettings::instance().apiBase().isEmpty(),
                 qPrintable("no platform address in " + ServiceSettings::instance().filePath()));
    }
    void cleanupTestCase() { DialogRunner::setRunner({}); }

    // The opening finds, before it asks the platform anything, a record of an interrupted save
    // that does not match the course (set aside with a notice the teacher reads), or a
    // colleague's save that stopped on another computer and holds the course files (waited out
    // with the box up): either takes longer than the opening may wait for the platform.
    void timeBeforeAskingHoldsNoRequestBack_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("a notice read past the deadline") << "notice";
        QTest::newRow("a colleague's stopped save waited out") << "stopped save";
    }
    void timeBeforeAskingHoldsNoRequestBack()
    {
        QFETCH(QString, before);
        const int deadlineMs = 1500;
        qputenv("VEMO_PLATFORM_OPEN_DEADLINE_MS", QByteArray::number(deadlineMs));
        ServiceSettings::instance().reload();
        auto restore = qScopeGuard([] {
            qunsetenv("VEMO_PLATFORM_OPEN_DEADLINE_MS");
            ServiceSettings::instance().reload();
        });
        const QString project = m_dir.path() + "/" + QTest::currentDataTag() + "/测试课程";
        QVERIFY(EditorWindowFixture::write(project));

        QStringList notices;
        DialogRunner::setRunner([&](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                notices << label->text();
            // The teacher reads on past the deadline.
            QTest::qWait(deadlineMs + 1000);
            return 0;
        });
        auto runner = qScopeGuard([] { DialogRunner::setRunner({}); });
        QElapsedTimer waited;
        QTimer tick;
        if (before == "notice") {
            QVERIFY(writeFile(CourseFileSet::commitListPath(project), "not a record this program wrote"));
        } else {
            // Another computer's save, its file unchanged since: each tick the lock's watch runs
            // half a deadline further, so the wait ends after several deadlines.
            QVERIFY(writeFile(CourseFileSet::lockPath(project),
                              "4242\nvemo\nclassroom-pc-17\nteacher2\n1a2b\n" + WriterTexts::otherComputer().toLatin1() + "\n"));
            tick.setInterval(100);
            QObject::connect(&tick, &QTimer::timeout, [] { LockHolder::passTimeForTests(deadlineMs / 2); });
            tick.start();
        }
        const int seq = StandinWeb::lastSeq();

        CDzsWebPageDialog::setEditorPageFactory([] { return new CDianZiShuMainDialog(); });
        auto factory = qScopeGuard([] { CDzsWebPageDialog::setEditorPageFactory({}); });
        CDzsWebPageDialog home;
        EditorWindowFixture::chooseCourse(project);
        waited.start();
        emit home.courseLayoutDialog()->showDzsMainSignal();
        tick.stop();

        QVERIFY(home.isEditorShown());
        QVERIFY2(waited.elapsed() > deadlineMs, QByteArray::number(waited.elapsed()));
        if (before == "notice") {
            QCOMPARE(notices.size(), 1);
            QVERIFY2(notices.first().contains(QStringLiteral("The record was put aside")), qPrintable(notices.first()));
        } else {
            // Nothing told: the course opened by itself, and the platform answered.
            QCOMPARE(notices, QStringList());
            QVERIFY(!QFileInfo::exists(CourseFileSet::lockPath(project)));
        }
        // The columns' states were asked for and read.
        QStringList asked;
        for (const QJsonValue &entry : StandinWeb::requestLog()) {
            if (entry["seq"].toInt() > seq && entry["code"].toInt() == 6039)
                asked << entry["result"].toString();
        }
        QVERIFY2(!asked.isEmpty(), "the platform was not asked for the columns' states");
        int columns = 0;
        for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
            for (const struKeWenLanMu &column : lesson.lanMuList) {
                ++columns;
                QVERIFY2(column.iStatus != ColumnStatusLookup::kUnknown, qPrintable(column.strLanMuText));
            }
        }
        QCOMPARE(columns, 2);
    }
};

QTEST_MAIN(TstCourseOpenerStandin)
#include "tst_courseopener_standin.moc"
