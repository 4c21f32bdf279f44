#include "courseidsource.h"
#include "editorglobals.h"

#include <QDateTime>
#include <QtTest>

class TstCourseIdSource : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void tightLoopGivesUniqueRisingIds();
    void idsFitIntAndTextForm();
    void skipsIdsOfTheOpenCourse();
    void skipsGivenIdsAndRunsAheadOfTheClock();
    void idsOfCollectsEveryLevel();
    void noIdBelowTheLowestNextOneComes();
};

void TstCourseIdSource::cleanup()
{
    keWenNeiRongList.clear();
}

void TstCourseIdSource::tightLoopGivesUniqueRisingIds()
{
    QSet<int> seen;
    int previous = 0;
    for (int i = 0; i < 1000; ++i) {
        const int id = CourseIdSource::nextId();
        QVERIFY(id > 0);
        QVERIFY(id > previous);
        QVERIFY(!seen.contains(id));
        seen.insert(id);
        previous = id;
    }
}

void TstCourseIdSource::idsFitIntAndTextForm()
{
    const QString text = CourseIdSource::nextIdText();
    bool ok = false;
    const int id = text.toInt(&ok);
    QVERIFY(ok);
    QVERIFY(id > 0);
    QCOMPARE(QString::number(id), text);
    // A label name made from it yields the id back as its suffix.
    const QString label = "label_tupian_zici1_" + text;
    QCOMPARE(label.mid(label.lastIndexOf('_') + 1).toInt(), id);
}

void TstCourseIdSource::skipsIdsOfTheOpenCourse()
{
    // The next few ids of the clock are already in the course (as after a restart).
    const int probe = CourseIdSource::nextId();
    struKeWenNeiRong keWen;
    keWen.iKeWenId = probe + 1;
    struKeWenLanMu lanMu;
    lanMu.iLanMuId = probe + 2;
    struKeWenNeiRongInfo page;
    page.iNeiRongId = probe + 3;
    lanMu.neiRongList << page;
    keWen.lanMuList << lanMu;
    keWenNeiRongList << keWen;

    const int id = CourseIdSource::nextId();
    QVERIFY(id > probe + 3);
}

void TstCourseIdSource::skipsGivenIdsAndRunsAheadOfTheClock()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch() + 100000;
    const int first = CourseIdSource::nextIdAt(now, {});
    const int second = CourseIdSource::nextIdAt(now, {first + 1, first + 2});
    QCOMPARE(second, first + 3);
    // The clock going back never repeats an id.
    const int third = CourseIdSource::nextIdAt(now - 5000, {});
    QCOMPARE(third, second + 1);
}

void TstCourseIdSource::idsOfCollectsEveryLevel()
{
    QList<struKeWenNeiRong> course;
    struKeWenNeiRong keWen;
    keWen.iKeWenId = 11;
    for (int c = 0; c < 2; ++c) {
        struKeWenLanMu lanMu;
        lanMu.iLanMuId = 20 + c;
        struKeWenNeiRongInfo page;
        page.iNeiRongId = 30 + c;
        lanMu.neiRongList << page;
        keWen.lanMuList << lanMu;
    }
    course << keWen;
    QCOMPARE(CourseIdSource::idsOf(course), QSet<int>({11, 20, 21, 30, 31}));
}

// Readers look for the ids the next ones must avoid only from lowestNextId on: no id below
// it may come later, whatever the clock does, and idsOf leaves out exactly the ids below it.
void TstCourseIdSource::noIdBelowTheLowestNextOneComes()
{
    const int handedOut = CourseIdSource::nextIdAt(QDateTime::currentSecsSinceEpoch() + 200000, {});
    QVERIFY(CourseIdSource::idsRise());
    const int lowest = CourseIdSource::lowestNextId();
    QCOMPARE(lowest, handedOut + 1);
    for (const qint64 secs : {QDateTime::currentSecsSinceEpoch() - 100000, QDateTime::currentSecsSinceEpoch()})
        QVERIFY(CourseIdSource::nextIdAt(secs, {lowest, lowest + 1}) >= lowest);

    QList<struKeWenNeiRong> course{struKeWenNeiRong()};
    course[0].iKeWenId = lowest - 1;
    struKeWenLanMu lanMu;
    lanMu.iLanMuId = lowest;
    struKeWenNeiRongInfo page;
    page.iNeiRongId = lowest + 7;
    lanMu.neiRongList << page;
    course[0].lanMuList << lanMu;
    QCOMPARE(CourseIdSource::idsOf(course, lowest), QSet<int>({lowest, lowest + 7}));
}

QTEST_GUILESS_MAIN(TstCourseIdSource)
#include "tst_courseidsource.moc"
