// Assigning a column as a team task: the requests sent (replies faked per request code), the
// column's status in the course model, and the refusal of a column already taken.

#include <QtTest>
#include <QDialog>
#include <QLabel>

#include "cdatainterface.h"
#include "columntaskassignment.h"
#include "dialogrunner.h"
#include "editorglobals.h"

// The reply source and the dialog runner are process-wide hooks, so one set of lambdas serves
// every test, and init() empties what they recorded before each test function and data row.
class TstColumnTaskAssignment : public QObject
{
    Q_OBJECT

private:
    QList<int> m_codes;
    // Filled in the same call as m_codes, so m_params[i] belongs to the request m_codes[i].
    QList<struSqlParam> m_params;
    QString m_taskUserReply;
    QStringList m_notices;

    struKeWenLanMu column(int status) const
    {
        struKeWenLanMu c;
        c.iLanMuId = 2001;
        c.strLanMuText = QStringLiteral("课前预习");
        c.iStatus = status;
        return c;
    }

private slots:
    void initTestCase()
    {
        CDataInterface::setReplySource([this](int code, const struSqlParam &param) {
            m_codes << code;
            m_params << param;
            // A request other than KEY_SQL_QUERYTASKUSER gets a null string, and so does that one
            // until a test fills m_taskUserReply.
            return code == KEY_SQL_QUERYTASKUSER ? m_taskUserReply : QString();
        });
        DialogRunner::setRunner([this](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                m_notices << label->text();
            return 0;
        });
    }
    void cleanupTestCase()
    {
        // The lambdas capture this, so both hooks are emptied before the test object goes away.
        CDataInterface::setReplySource({});
        DialogRunner::setRunner({});
    }

    void init()
    {
        m_codes.clear();
        m_params.clear();
        m_notices.clear();
        m_taskUserReply.clear();
        iCurKeWenId = 1001;
        struKeWenNeiRong lesson;
        lesson.iKeWenId = 1001;
        lesson.lanMuList = {column(0)};
        keWenNeiRongList = {lesson};
        projectCourse.leader_user_id = 7;
        // The user differs from leader 7, and the current column is blank;
        // leaderMayReassignOwnTask changes both.
        g_curUser.UserID = 9;
        curKeWenLanMu = struKeWenLanMu();
    }

    void newAssignment_data()
    {
        QTest::addColumn<bool>("claim");
        QTest::addColumn<int>("status");
        QTest::newRow("claimed") << true << 2;
        QTest::newRow("given") << false << 1;
    }
    void newAssignment()
    {
        QFETCH(bool, claim);
        QVERIFY(ColumnTaskAssignment::updateProjectTaskUser(column(0), 3, 9, claim));
        // With no assignment in the reply the second request is 6040; existingAssignmentMoves gets
        // 6041 in that place.
        QCOMPARE(m_codes, (QList<int>{6042, 6040, 6038}));
        QCOMPARE(m_params[1].iParam1, 9);
        QCOMPARE(m_params[1].iParam2, 2001);
        QCOMPARE(m_params[1].iParam3, 7);
        QCOMPARE(m_params[2].iParam2, 3);
        QCOMPARE(m_params[2].iParam3, 2001);
        QTEST(keWenNeiRongList[0].lanMuList[0].iStatus, "status");
        QCOMPARE(curKeWenLanMu.iLanMuId, 2001);
    }

    void existingAssignmentMoves()
    {
        m_taskUserReply = QStringLiteral("{\"Info\":[{\"user_id\":5,\"module_id\":2001,\"create_user_id\":7}]}");
        QVERIFY(ColumnTaskAssignment::updateProjectTaskUser(column(0), 1, 9, false));
        QCOMPARE(m_codes, (QList<int>{6042, 6041, 6038}));
        // The step passed here is 1, not the 3 of newAssignment, and the column keeps the 0 that
        // init() gave it.
        QCOMPARE(keWenNeiRongList[0].lanMuList[0].iStatus, 0);
    }

    void takenColumnIsRefused()
    {
        QVERIFY(!ColumnTaskAssignment::updateProjectTaskUser(column(2), 1, 9, false));
        // The refusal comes before the first request, so nothing has to be undone.
        QVERIFY(m_codes.isEmpty());
        QCOMPARE(m_notices, QStringList{"课前预习任务已经被领取,不能重新分配"});
    }

    void leaderMayReassignOwnTask()
    {
        g_curUser.UserID = 7;
        // Status 2 is refused in takenColumnIsRefused; here user, leader and holder of the current
        // column are all 7, and the same call goes through.
        curKeWenLanMu.iTaskUserId = 7;
        QVERIFY(ColumnTaskAssignment::updateProjectTaskUser(column(2), 1, 9, false));
        QCOMPARE(m_codes.size(), 3);
        QVERIFY(m_notices.isEmpty());
    }
};

QTEST_MAIN(TstColumnTaskAssignment)
#include "tst_columntaskassignment.moc"
