// Items of a long list built in two steps: the first screen at once, the others after the
// list's first paint, or before any input that reaches the program meanwhile; the items of a
// list read before deleted once the new ones are in place.

#include <QtTest>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "stageditems.h"

#include <memory>

namespace {

// Records how many items were built when an event of the watched kind arrived.
class Recorder : public QObject
{
public:
    Recorder(QEvent::Type type, const std::function<int()> &built)
        : m_type(type)
        , m_built(built)
    {
    }
    int seen = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            seen = m_built();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<int()> m_built;
};

} // namespace

class TstStagedItems : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    QWidget *m_area = nullptr;
    QStringList m_built;

    void fill(StagedItems &staged, int first, int count)
    {
        staged.begin(m_area, first);
        for (int i = 0; i < count; ++i) {
            staged.add([this, i] {
                auto *label = new QLabel(QString::number(i), m_area);
                m_area->layout()->addWidget(label);
                label->show();
                m_built << label->text();
            });
        }
        staged.end();
    }

    static QStringList numbers(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QString::number(i);
        return list;
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 400);
        auto *outer = new QVBoxLayout(m_window.get());
        m_area = new QWidget(m_window.get());
        new QVBoxLayout(m_area);
        outer->addWidget(m_area);
        m_built.clear();
    }
    void cleanup() { m_window.reset(); }

    void firstScreenAtOnceTheOthersAfterThePaint()
    {
        StagedItems staged;
        QSignalSpy placed(&staged, &StagedItems::placed);
        m_window->show();
        fill(staged, 3, 10);
        QCOMPARE(m_built, numbers(3));
        QVERIFY(!m_area->isHidden());
        QTRY_COMPARE(m_built, numbers(10));
        QCOMPARE(placed.count(), 1);
        for (QLabel *label : m_area->findChildren<QLabel *>())
            QVERIFY(label->isVisible());
    }

    void fewItemsAreBuiltAtOnce()
    {
        StagedItems staged;
        QSignalSpy placed(&staged, &StagedItems::placed);
        fill(staged, 3, 3);
        QCOMPARE(m_built, numbers(3));
        QVERIFY(!staged.waiting());
        staged.placeAll();
        QCOMPARE(placed.count(), 0);
    }

    // Nothing painted yet: an input anywhere finds every item in place.
    void inputPlacesEveryItemFirst_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("press") << int(QEvent::MouseButtonPress);
        QTest::newRow("key") << int(QEvent::KeyPress);
        QTest::newRow("wheel") << int(QEvent::Wheel);
    }
    void inputPlacesEveryItemFirst()
    {
        QFETCH(int, type);
        StagedItems staged;
        fill(staged, 3, 10);
        QWidget elsewhere;
        Recorder recorder(QEvent::Type(type), [this] { return m_built.size(); });
        elsewhere.installEventFilter(&recorder);
        QCoreApplication::sendPostedEvents();
        std::unique_ptr<QEvent> event;
        if (type == QEvent::MouseButtonPress)
            event.reset(new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                                        Qt::NoModifier));
        else if (type == QEvent::KeyPress)
            event.reset(new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        else
            event.reset(new QWheelEvent(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                                        Qt::NoModifier, Qt::NoScrollPhase, false));
        QCoreApplication::sendEvent(&elsewhere, event.get());
        QCOMPARE(recorder.seen, 10);
        QCOMPARE(m_built, numbers(10));
    }

    // The press that opened the page is still being handled: the others wait for the paint.
    void pressBeingHandledLeavesThemWaiting()
    {
        StagedItems staged;
        fill(staged, 3, 10);
        QWidget elsewhere;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&elsewhere, &press);
        QCOMPARE(m_built.size(), 3);
        QVERIFY(staged.waiting());
    }

    void placeAllKeepsTheOrderAndDropForgets()
    {
        StagedItems staged;
        fill(staged, 2, 6);
        staged.placeAll();
        QCOMPARE(m_built, numbers(6));
        m_built.clear();
        fill(staged, 2, 6);
        staged.drop();
        staged.placeAll();
        QCOMPARE(m_built, numbers(2));
        QVERIFY(!m_area->isHidden());
    }

    // A list read again: the old items leave the layout at once and are deleted once the new
    // ones are all in place, on the next turn (one of them may be handling an event).
    void oldItemsGoOnceTheNewAreInPlace()
    {
        StagedItems staged;
        QList<QPointer<QLabel>> old;
        for (int i = 0; i < 4; ++i) {
            old << new QLabel(m_area);
            m_area->layout()->addWidget(old.last());
        }
        staged.clearLater(m_area->layout());
        QCOMPARE(m_area->layout()->count(), 0);
        for (const QPointer<QLabel> &label : old)
            QVERIFY(label && label->isHidden());
        fill(staged, 2, 6);
        QVERIFY(old.first());
        staged.placeAll();
        QCOMPARE(m_area->layout()->count(), 6);
        QVERIFY(old.first());
        for (const QPointer<QLabel> &label : old)
            QTRY_VERIFY(!label);
    }
};

QTEST_MAIN(TstStagedItems)
#include "tst_stageditems.moc"
