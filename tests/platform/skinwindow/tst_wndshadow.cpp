// The shadow window of a frameless window: where it lies, when it shows, and how it paints its
// nine-patch picture.
#include "wndshadow.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

// Ties a shadow to an owner window with create() and then shows, moves, hides or deletes the
// owner, checking that the shadow's place, visibility and lifetime follow. The painting is checked
// on a grabbed image of the shadow, with pixels picked on both sides of the corner borders.
class TestWndShadow : public QObject
{
    Q_OBJECT
private slots:
    void followsItsOwner_data();
    void followsItsOwner();
    void goesWithItsOwner();
    void pictureMissing();
    void ninePatch();
};

void TestWndShadow::followsItsOwner_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("shown");
    QTest::newRow("4 round the window") << 4 << QPoint(0, 0) << true;
    QTest::newRow("moved down and right") << 6 << QPoint(2, 3) << true;
    QTest::newRow("size 0: nothing to show") << 0 << QPoint(0, 0) << false;
}

void TestWndShadow::followsItsOwner()
{
    QFETCH(int, size);
    QFETCH(QPoint, position);
    QFETCH(bool, shown);
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(100, 80, 300, 200);
    // Not deleted here: it goes with its owner, as goesWithItsOwner() checks.
    auto *shadow = new WndShadow;
    shadow->create(&owner);
    shadow->setPosition(position.x(), position.y());
    shadow->setSize(size);
    QVERIFY(!shadow->isVisible());   // the owner is hidden
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QCOMPARE(shadow->isVisible(), shown);
    owner.move(140, 60);
    // For size 6 and position (2, 3), the owner at (140, 60) with 300 x 200 gives (134, 54) with
    // 312 x 212, then moved to (136, 57).
    QCOMPARE(shadow->geometry(), owner.frameGeometry().adjusted(-size, -size, size, size).translated(position));
    owner.hide();
    QVERIFY(!shadow->isVisible());
}

void TestWndShadow::goesWithItsOwner()
{
    auto *owner = new QWidget;
    QPointer<WndShadow> shadow = new WndShadow;
    shadow->create(owner);
    delete owner;
    // The pointer clears itself when the shadow is destroyed; the retry runs the event loop, so a
    // deferred deletion passes too.
    QTRY_VERIFY(!shadow);
}

void TestWndShadow::pictureMissing()
{
    WndShadow shadow;
    QVERIFY(!shadow.setImage(QStringLiteral("/no/such/WindowShadow.png"), QMargins(12, 12, 12, 12)));
    QVERIFY(!shadow.setImage(QString(), QMargins()));
}

// Corners keep their size, the edges stretch between them.
void TestWndShadow::ninePatch()
{
    QTemporaryDir dir;
    // With margins of 10 this makes nine tiles of 10 x 10, and only two opposite corners differ
    // from the green.
    QImage picture(30, 30, QImage::Format_ARGB32);
    picture.fill(Qt::green);   // edges and middle
    QPainter painter(&picture);
    painter.fillRect(0, 0, 10, 10, Qt::red);
    painter.fillRect(20, 20, 10, 10, Qt::blue);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("shadow.png"));
    QVERIFY(picture.save(path));

    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(50, 50, 100, 60);
    // Declared after the owner, so it is destroyed first and the owner has no shadow left to
    // delete.
    WndShadow shadow;
    shadow.create(&owner);
    shadow.setSize(10);
    QVERIFY(shadow.setImage(path, QMargins(10, 10, 10, 10)));
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QImage painted = shadow.grab().toImage();
    // The owner's 100 x 60 with 10 added on each side.
    QCOMPARE(painted.size(), QSize(120, 80));
    QCOMPARE(painted.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(painted.pixelColor(9, 9), QColor(Qt::red));
    // First pixel past the red corner, which ends at (9, 9); a stretched corner would reach in
    // here.
    QCOMPARE(painted.pixelColor(10, 10), QColor(Qt::green));
    QCOMPARE(painted.pixelColor(60, 5), QColor(Qt::green));
    QCOMPARE(painted.pixelColor(115, 75), QColor(Qt::blue));
    // The blue corner starts at 120 - 10 and 80 - 10, so this is its first pixel and (109, 69) is
    // still the middle.
    QCOMPARE(painted.pixelColor(110, 70), QColor(Qt::blue));
    QCOMPARE(painted.pixelColor(109, 69), QColor(Qt::green));
}

QTEST_MAIN(TestWndShadow)
#include "tst_wndshadow.moc"
