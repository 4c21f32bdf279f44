/*
 * Checks how a flow layout places labels of a fixed size: their order after a move, where rows
 * break, the margins, and the gap taken from the style. A test builds a parent widget and a
 * layout, fills it through one helper that names the labels w0, w1 and so on, and then compares
 * the order of those names or the labels' places. The expected points are worked out by hand from
 * label size, gaps, margin and width, so changing one of these in a test means working them out
 * again.
 */
#include "flowlayout.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

class TstFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void moveItem_data();
    void moveItem();
    void movedItemsAreShownAtTheirPlaceAtOnce_data();
    void movedItemsAreShownAtTheirPlaceAtOnce();
    void wrapsAtTheGivenWidth_data();
    void wrapsAtTheGivenWidth();
    void tooWideItemsTakeARowEach();
    void marginsAndTakeAt();
    void negativeSpacingFollowsTheParentsStyle();

private:
    static QList<QLabel *> fill(QWidget *parent, FlowLayout *layout, int n, QSize size);
    static QStringList order(FlowLayout *layout);
};

// The labels are children of parent, which deletes them, so the list is good only while parent
// lives. The names are what order() reads back, and the fixed size keeps the expected places
// independent of fonts.
QList<QLabel *> TstFlowLayout::fill(QWidget *parent, FlowLayout *layout, int n, QSize size)
{
    QList<QLabel *> labels;
    for (int i = 0; i < n; ++i) {
        auto *label = new QLabel(parent);
        label->setObjectName(QString("w%1").arg(i));
        label->setFixedSize(size);
        layout->addWidget(label);
        labels << label;
    }
    return labels;
}

// Reads the names in the layout's own order, which a move changes while the list from fill() stays
// as it was. Every item must hold a widget, as those added by fill() do.
QStringList TstFlowLayout::order(FlowLayout *layout)
{
    QStringList names;
    for (int i = 0; i < layout->count(); ++i)
        names << layout->itemAt(i)->widget()->objectName();
    return names;
}

void TstFlowLayout::moveItem_data()
{
    // The target is the index the item has after the move, counted with the item already taken
    // out: 0 to 2 turns w0 w1 w2 w3 into w1 w2 w0 w3.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("3 to 1") << 3 << 1 << QStringList({"w0", "w3", "w1", "w2"});
    QTest::newRow("0 to 2") << 0 << 2 << QStringList({"w1", "w2", "w0", "w3"});
    QTest::newRow("0 to 3") << 0 << 3 << QStringList({"w1", "w2", "w3", "w0"});
    QTest::newRow("2 to 0") << 2 << 0 << QStringList({"w2", "w0", "w1", "w3"});
    QTest::newRow("1 to 1") << 1 << 1 << QStringList({"w0", "w1", "w2", "w3"});
    // With four items, 3 is the last index that moves anything. A source or target past it leaves
    // the order as it was.
    QTest::newRow("to equals count") << 1 << 4 << QStringList({"w0", "w1", "w2", "w3"});
    QTest::newRow("to past count") << 0 << 9 << QStringList({"w0", "w1", "w2", "w3"});
    QTest::newRow("from past count") << 6 << 1 << QStringList({"w0", "w1", "w2", "w3"});
}

void TstFlowLayout::moveItem()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);
    QWidget parent;
    auto *layout = new FlowLayout(&parent, 0, 10, 10);
    const QList<QLabel *> labels = fill(&parent, layout, 4, QSize(30, 20));
    layout->moveItem(from, to);
    QCOMPARE(order(layout), expected);
    // The widgets themselves stay, under the same parent.
    for (QLabel *label : labels)
        QCOMPARE(label->parentWidget(), &parent);
}

// A drag moves the row on screen as soon as it is dropped: the next drag aims at what the
// screen shows. The layout may be the widget's own or sit inside another layout.
void TstFlowLayout::movedItemsAreShownAtTheirPlaceAtOnce_data()
{
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the widget's layout, shown") << false << true;
    QTest::newRow("inside another layout, shown") << true << true;
    QTest::newRow("the widget's layout, not shown yet") << false << false;
}

void TstFlowLayout::movedItemsAreShownAtTheirPlaceAtOnce()
{
    QFETCH(bool, nested);
    QFETCH(bool, shown);
    QWidget parent;
    FlowLayout *layout = nullptr;
    if (nested) {
        // Without margins the inner layout starts at the parent's corner, so the nested and the
        // plain case share the same expected points.
        auto *outer = new QVBoxLayout(&parent);
        outer->setContentsMargins(0, 0, 0, 0);
        layout = new FlowLayout(nullptr, 0, 10, 10);
        outer->addLayout(layout);
    } else {
        layout = new FlowLayout(&parent, 0, 10, 10);
    }
    const QList<QLabel *> labels = fill(&parent, layout, 4, QSize(50, 20));
    // Two a row: (0, 0) (60, 0) / (0, 30) (60, 30).
    parent.resize(115, 50);
    if (shown) {
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
    } else {
        // A widget that was not shown has had no layout pass yet, so one is run here; the places
        // compared below would not be set otherwise.
        layout->activate();
    }
    QCOMPARE(labels.at(3)->pos(), QPoint(60, 30));

    int from = 3;
    int to = 0;
    // Gives w3 w0 w1 w2, still two a row, so the others shift by one place: w1 goes from (60, 0)
    // down to (0, 30).
    layout->moveItem(from, to);
    // No event is processed in between: the second drag may start right away.
    QCOMPARE(labels.at(3)->pos(), QPoint(0, 0));
    QCOMPARE(labels.at(0)->pos(), QPoint(60, 0));
    QCOMPARE(labels.at(1)->pos(), QPoint(0, 30));
    QCOMPARE(labels.at(2)->pos(), QPoint(60, 30));

    from = 1;
    to = 3;
    // Counted in the order the first move left: item 1 is now w0, and it goes to the end.
    layout->moveItem(from, to);
    QCOMPARE(order(layout), QStringList({"w3", "w1", "w2", "w0"}));
    QCOMPARE(labels.at(0)->pos(), QPoint(60, 30));
    QCOMPARE(labels.at(2)->pos(), QPoint(0, 30));
}

void TstFlowLayout::wrapsAtTheGivenWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<int>("height");
    // 50 x 20 items, gaps 10 x 10.
    QTest::newRow("three a row")
        << 175 << QList<QPoint>({{0, 0}, {60, 0}, {120, 0}, {0, 30}}) << 50;
    // Two items need 50 + 10 + 50 = 110 pixels, so 111 holds two a row and 109 only one. A gap
    // counted after the last item of a row would make it 120 and break this case.
    QTest::newRow("exactly two fit")
        << 111 << QList<QPoint>({{0, 0}, {60, 0}, {0, 30}, {60, 30}}) << 50;
    // Four rows of one item: 4 * 20 + 3 * 10 = 110 high.
    QTest::newRow("one pixel short")
        << 109 << QList<QPoint>({{0, 0}, {0, 30}, {0, 60}, {0, 90}}) << 110;
}

void TstFlowLayout::wrapsAtTheGivenWidth()
{
    QFETCH(int, width);
    QFETCH(QList<QPoint>, positions);
    QFETCH(int, height);
    QWidget parent;
    auto *layout = new FlowLayout(&parent, 0, 10, 10);
    const QList<QLabel *> labels = fill(&parent, layout, 4, QSize(50, 20));
    QVERIFY(layout->hasHeightForWidth());
    QCOMPARE(layout->heightForWidth(width), height);
    layout->setGeometry(QRect(0, 0, width, height));
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels.at(i)->geometry(), QRect(positions.at(i), QSize(50, 20)));
}

void TstFlowLayout::tooWideItemsTakeARowEach()
{
    QWidget parent;
    auto *layout = new FlowLayout(&parent, 0, 10, 10);
    const QList<QLabel *> labels = fill(&parent, layout, 3, QSize(300, 20));
    // Each label is wider than the row's 100 pixels. It is still placed, and the first one stands
    // at the top, with no empty row before it.
    layout->setGeometry(QRect(0, 0, 100, 100));
    QCOMPARE(labels.at(0)->pos(), QPoint(0, 0));
    QCOMPARE(labels.at(1)->pos(), QPoint(0, 30));
    QCOMPARE(labels.at(2)->pos(), QPoint(0, 60));
    // The size of the largest single item, not of a row, since the layout can wrap down to one
    // item a row.
    QCOMPARE(layout->minimumSize(), QSize(300, 20));
}

void TstFlowLayout::marginsAndTakeAt()
{
    QWidget parent;
    auto *layout = new FlowLayout(&parent, 5, 10, 10);
    const QList<QLabel *> labels = fill(&parent, layout, 2, QSize(40, 20));
    QCOMPARE(layout->count(), 2);
    // Qt walks a layout's items until it gets null, so an index out of range has to give null and
    // not fail.
    QCOMPARE(layout->itemAt(2), nullptr);
    QCOMPARE(layout->itemAt(-1), nullptr);
    QCOMPARE(layout->takeAt(5), nullptr);
    // The item's 40 x 20 plus a margin of 5 on each side. The second label then starts at 5 + 40 +
    // 10 = 55.
    QCOMPARE(layout->minimumSize(), QSize(50, 30));
    QCOMPARE(layout->heightForWidth(200), 30);
    layout->setGeometry(QRect(0, 0, 200, 30));
    QCOMPARE(labels.at(0)->pos(), QPoint(5, 5));
    QCOMPARE(labels.at(1)->pos(), QPoint(55, 5));
    QCOMPARE(layout->expandingDirections(), Qt::Orientations());
    // takeAt() hands the item over, so the caller deletes it; the label itself stays a child of
    // parent.
    delete layout->takeAt(0);
    QCOMPARE(layout->count(), 1);
}

void TstFlowLayout::negativeSpacingFollowsTheParentsStyle()
{
    QWidget parent;
    auto *layout = new FlowLayout(&parent, 0, -1, -1);
    const QList<QLabel *> labels = fill(&parent, layout, 2, QSize(40, 20));
    // A style may answer -1, meaning that the gap depends on the kinds of control side by side; it
    // is then asked for through layoutSpacing().
    int gap = parent.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &parent);
    if (gap == -1)
        gap = labels.at(0)->style()->layoutSpacing(QSizePolicy::PushButton,
                                                   QSizePolicy::PushButton, Qt::Horizontal);
    // With a negative gap the sum below would no longer describe two labels side by side.
    QVERIFY(gap >= 0);
    layout->setGeometry(QRect(0, 0, 400, 100));
    QCOMPARE(labels.at(1)->x(), 40 + gap);
}

QTEST_MAIN(TstFlowLayout)
#include "tst_flowlayout.moc"
