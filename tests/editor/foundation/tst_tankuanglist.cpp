// Finding pop-ups by mark number and saving a pop-up into a list.

#include <QtTest>

#include "tankuanglist.h"

namespace {

struTanKuangInfo popup(int number, const QString &name, const QString &img = QString())
{
    struTanKuangInfo p;
    p.dataIndex = number;
    p.name = name;
    p.img = img;
    return p;
}

// Names each entry after its position, so entries with the same number can be told apart: {2, 7,
// 2} gives the names "0", "1" and "2".
QList<struTanKuangInfo> listOf(const QList<int> &numbers)
{
    QList<struTanKuangInfo> list;
    for (int i = 0; i < numbers.size(); ++i)
        list << popup(numbers.at(i), QString::number(i));
    return list;
}

} // namespace

class TestTanKuangList : public QObject
{
    Q_OBJECT

private slots:
    void firstAndLastOfANumber()
    {
        const QList<struTanKuangInfo> list = listOf({3, 4, 3});
        QCOMPARE(TanKuangList::firstIndexOf(list, 3), 0);
        QCOMPARE(TanKuangList::lastIndexOf(list, 3), 2);
        // A number that is not in the list gives -1 from both searches.
        QCOMPARE(TanKuangList::firstIndexOf(list, 9), -1);
        QCOMPARE(TanKuangList::lastIndexOf(list, 9), -1);
    }

    void numberAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("plain") << "4" << 1;
        // The text must be written just as the number is: "04" and " 4" would both convert to 4,
        // yet neither finds the entry.
        QTest::newRow("leading zero") << "04" << -1;
        QTest::newRow("space") << " 4" << -1;
        QTest::newRow("not a number") << "x" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void numberAsText()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(TanKuangList::firstIndexOf(listOf({3, 4}), text), index);
    }

    void savingReplacesTheFirstOrAppends()
    {
        QList<struTanKuangInfo> list = listOf({2, 7, 2});
        // The result is a new list, assigned back here. Of the two entries numbered 2 only the one
        // at position 0 is replaced; the one at position 2 keeps its name.
        list = TanKuangList::saved(list, popup(2, "new"));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).name, QString("new"));
        QCOMPARE(list.at(2).name, QString("2"));
        // No entry has the number 8, so the list grows from 3 to 4 with the new one last.
        list = TanKuangList::saved(list, popup(8, "eight"));
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.last().name, QString("eight"));
    }

    void picturesNamedByOthers()
    {
        const QList<struTanKuangInfo> list = {popup(1, "a", "p.png"), popup(2, "b", "q.png"), popup(3, "c", "p.png")};
        QVERIFY(TanKuangList::picturesNamed(list, "p.png", 0));   // entry 2 names it too
        // The last argument is the position to leave out: q.png is named only by entry 1 itself,
        // so no other entry uses it. Without that argument, as below, entry 1 counts.
        QVERIFY(!TanKuangList::picturesNamed(list, "q.png", 1));
        QVERIFY(TanKuangList::picturesNamed(list, "q.png"));
        QVERIFY(!TanKuangList::picturesNamed(list, ""));
    }
};

QTEST_GUILESS_MAIN(TestTanKuangList)
#include "tst_tankuanglist.moc"
