// The number of a new pop-up on a page: past every number its marks (in each of its fields, a
// mark without a pop-up too) and its pop-ups hold, whatever an older build left in the page.

#include <QtTest>

#include "courserecords.h"
#include "pagetextedit.h"
#include "tankuangbook.h"

#include <limits>
#include <memory>

namespace {

const int kGreatest = std::numeric_limits<int>::max();

QString marks(const QList<int> &numbers, const QString &picture = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png"))
{
    QString html = QStringLiteral("甲");
    for (const int number : numbers)
        html += QStringLiteral("<img src='%1' id='%2'/>").arg(picture).arg(number);
    return html;
}

} // namespace

class TstPopupBook : public QObject
{
    Q_OBJECT

private slots:
    void nextNumberPassesEveryMark_data()
    {
        QTest::addColumn<QList<int>>("popups");   // the numbers of the page's pop-ups
        QTest::addColumn<QString>("first");       // the page's two fields
        QTest::addColumn<QString>("second");
        QTest::addColumn<QList<int>>("taken");
        QTest::addColumn<int>("next");

        QTest::newRow("an empty page") << QList<int>{} << QString() << QString() << QList<int>{} << 1;
        QTest::newRow("pop-ups only") << QList<int>{1, 2, 5} << marks({1, 2, 5}) << QString() << QList<int>{} << 6;
        QTest::newRow("pop-ups out of order") << QList<int>{5, 1, 2} << QString() << QString() << QList<int>{} << 6;
        QTest::newRow("numbers below 1") << QList<int>{0, -4} << QString() << QString() << QList<int>{} << 1;
        // What an older build wrote on a paste: a mark 2 whose pop-up the page never had.
        QTest::newRow("a mark without its pop-up") << QList<int>{1} << marks({1, 2}) << QString() << QList<int>{} << 3;
        QTest::newRow("a mark in another field") << QList<int>{1} << marks({1}) << marks({7}) << QList<int>{} << 8;
        QTest::newRow("marks only") << QList<int>{} << marks({4}) << marks({2}) << QList<int>{} << 5;
        QTest::newRow("another picture with a number") << QList<int>{1} << marks({9}, ":/main/resource/image/main/baocun.png")
                                                       << QString() << QList<int>{} << 2;
        QTest::newRow("numbers a paste has given") << QList<int>{1} << marks({1}) << QString() << QList<int>{4} << 5;
        // A file may carry the greatest int: the lowest number nobody holds, never one held.
        QTest::newRow("the greatest int") << QList<int>{kGreatest} << QString() << QString() << QList<int>{} << 1;
        QTest::newRow("the greatest int and low ones")
            << QList<int>{1, kGreatest} << marks({2}) << QString() << QList<int>{3} << 4;
    }
    void nextNumberPassesEveryMark()
    {
        QFETCH(QList<int>, popups);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QList<int>, taken);
        QFETCH(int, next);

        QList<struTanKuangInfo> list;
        for (const int number : popups) {
            struTanKuangInfo popup;
            popup.dataIndex = number;
            list << popup;
        }
        PageTextEdit one;
        PageTextEdit two;
        one.setHtml(first);
        two.setHtml(second);
        const TanKuangBook book(&list, QStringLiteral("wenzhangTanKuang"), {&one, &two});
        const QSet<int> takenSet(taken.cbegin(), taken.cend());
        QCOMPARE(book.nextNumber(TanKuangBook::kind(), takenSet), next);
        // No other kind of mark on these pages.
        QCOMPARE(book.nextNumber(QStringLiteral("pinxiRed")), 1);
    }
};

QTEST_MAIN(TstPopupBook)
#include "tst_popupbook.moc"
