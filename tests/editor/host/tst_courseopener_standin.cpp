// Opening a course against the platform stand-in: the time a teacher spends reading a notice
// of the opening is not taken from the platform's time, so the platform is asked and its
// answer used, and nothing tells the teacher it was silent.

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
#include "servicesettings.h"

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

    // A record of an interrupted save that does not match the course is set aside with a
    // notice, and the teacher reads it for longer than the opening may wait for the platform.
    void noticeReadLongerThanTheDeadlineHoldsNoRequestBack()
    {
        const int deadlineMs = 3000;
        qputenv("VEMO_PLATFORM_OPEN_DEADLINE_MS", QByteArray::number(deadlineMs));
        ServiceSettings::instance().reload();
        auto restore = qScopeGuard([] {
            qunsetenv("VEMO_PLATFORM_OPEN_DEADLINE_MS");
            ServiceSettings::instance().reload();
        });
        const QString project = m_dir.path() + "/测试课程";
        QVERIFY(EditorWindowFixture::write(project));
        QVERIFY(writeFile(CourseFileSet::commitListPath(project), "not a record this program wrote"));

        QStringList notices;
        DialogRunner::setRunner([&](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                notices << label->text();
            // The teacher reads on past the deadline.
            QTest::qWait(deadlineMs + 1000);
            return 0;
        });
        const int seq = StandinWeb::lastSeq();

        CDzsWebPageDialog::setEditorPageFactory([] { return new CDianZiShuMainDialog(); });
        auto factory = qScopeGuard([] { CDzsWebPageDialog::setEditorPageFactory({}); });
        CDzsWebPageDialog home;
        EditorWindowFixture::chooseCourse(project);
        emit home.courseLayoutDialog()->showDzsMainSignal();

        QVERIFY(home.isEditorShown());
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QStringLiteral("The record was put aside")), qPrintable(notices.first()));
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
