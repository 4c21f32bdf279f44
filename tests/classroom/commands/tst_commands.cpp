// The board's undo commands: adding puts an item in once, erasing restores every touched
// stroke, and an item whose adding was undone is freed with its discarded command.
#include "additemcmd.h"
#include "erasepenpathcmd.h"
#include "vemopenpathitem.h"

#include <QGraphicsScene>
#include <QUndoStack>
#include <QtTest>

namespace {

// Number of CountedItem objects alive now. It is shared by the whole program, so a test that uses
// it sets it to 0 first.
int g_alive = 0;

// Makes the deletion of a stroke visible: whoever deletes it through a base pointer still reaches
// this destructor and lowers the count.
class CountedItem : public VEMOPenPathItem
{
public:
    CountedItem() { ++g_alive; }
    ~CountedItem() override { --g_alive; }
};

// A closed square with its top edge at y = 0: square(20, 10) covers x from 20 to 30.
QPainterPath square(qreal x, qreal side)
{
    QPainterPath p;
    p.addRect(x, 0, side, side);
    return p;
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void addUndoRedo();
    void addWithoutSceneOrItem_data();
    void addWithoutSceneOrItem();
    void undoneAddIsFreedWhenDiscarded();
    void eraseRestoresAllStrokes();
};

void TestCommands::addUndoRedo()
{
    QGraphicsScene scene;
    QUndoStack stack;
    auto *item = new VEMOPenPathItem;
    // push() calls redo() at once, so the item is already in the scene on the next line; adding it
    // a second time there would be the mistake to catch.
    stack.push(new AddItemCmd(&scene, item));
    QCOMPARE(scene.items().count(item), 1);
    stack.undo();
    // Undo takes the item out of the scene without deleting it, since the same object is needed by
    // the redo that follows.
    QVERIFY(!item->scene());
    stack.redo();
    QCOMPARE(scene.items().count(item), 1);
    QCOMPARE(scene.items().size(), 1);
}

void TestCommands::addWithoutSceneOrItem_data()
{
    QTest::addColumn<bool>("withScene");
    QTest::addColumn<bool>("withItem");
    QTest::newRow("no scene") << false << true;
    QTest::newRow("no item") << true << false;
}

void TestCommands::addWithoutSceneOrItem()
{
    QFETCH(bool, withScene);
    QFETCH(bool, withItem);
    QGraphicsScene scene;
    // The item lives on the stack, so the command must not delete it in either row. The command is
    // declared later and is destroyed first.
    VEMOPenPathItem item;
    AddItemCmd cmd(withScene ? &scene : nullptr, withItem ? &item : nullptr);
    cmd.redo();
    cmd.undo();
    cmd.redo();
    QVERIFY(scene.items().isEmpty());
    QVERIFY(!item.scene());
}

void TestCommands::undoneAddIsFreedWhenDiscarded()
{
    g_alive = 0;
    {
        // The inner block ends the lives of stack and scene before the last count. The stack,
        // declared second, goes first, while the scene still stands.
        QGraphicsScene scene;
        QUndoStack stack;
        stack.push(new AddItemCmd(&scene, new CountedItem));
        stack.push(new AddItemCmd(&scene, new CountedItem));
        QCOMPARE(g_alive, 2);
        stack.undo();
        // A new step discards the undone one; its stroke is in no scene and goes with it.
        stack.push(new AddItemCmd(&scene, new CountedItem));
        // Still two: the undo freed nothing, then the push deleted the undone stroke and brought a
        // new one, 2 - 1 + 1.
        QCOMPARE(g_alive, 2);
        QCOMPARE(scene.items().size(), 2);
    }
    // The two strokes left in the scene are freed exactly once between the stack and the scene; a
    // double count would go below 0.
    QCOMPARE(g_alive, 0);
}

void TestCommands::eraseRestoresAllStrokes()
{
    QGraphicsScene scene;
    auto *a = new VEMOPenPathItem;
    auto *b = new VEMOPenPathItem;
    a->setPath(square(0, 10));
    b->setPath(square(20, 10));
    scene.addItem(a);
    scene.addItem(b);
    const QPainterPath aBefore = a->path(), bBefore = b->path();
    const QPainterPath aAfter = square(0, 5), bAfter = square(20, 2);
    // The record without an item stands between the two real ones on purpose: it has to be
    // skipped, and the stroke after it must still be changed.
    QList<ErasePenPathRecord> records = {{a, aBefore, aAfter}, {nullptr, QPainterPath(), QPainterPath()},
                                         {b, bBefore, bAfter}};
    QUndoStack stack;
    stack.push(new ErasePenPathCmd(nullptr, records));
    QCOMPARE(a->path(), aAfter);
    QCOMPARE(b->path(), bAfter);
    stack.undo();
    QCOMPARE(a->path(), aBefore);
    QCOMPARE(b->path(), bBefore);
    stack.redo();
    QCOMPARE(a->path(), aAfter);
    // Erasing swaps the paths of existing items; it neither adds nor removes any, so both strokes
    // are still there after undo and redo.
    QCOMPARE(scene.items().size(), 2);
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
