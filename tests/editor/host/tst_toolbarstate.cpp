// The text tools per page key, and the window as it is built: every governed tool grey and
// deaf to presses until a page is opened (the presses are sent, and the window's filter is
// watched: it sees the press of a tool that is on and none of a tool that is off).

#include <QtTest>
#include <QComboBox>
#include <QLabel>

#include "cdatainterface.h"
#include "cdianzishumaindialog.h"
#include "dialogrunner.h"
#include "toolbarstate.h"

namespace {

// The window, recording the presses its event filter sees.
class SpyWindow : public CDianZiShuMainDialog
{
public:
    QStringList pressed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            pressed << watched->objectName();
        return CDianZiShuMainDialog::eventFilter(watched, event);
    }
};

void press(QWidget *widget)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
}

// Presses every tool of the tool bar; the names the window's filter saw.
QStringList pressEveryTool(SpyWindow &window)
{
    window.pressed.clear();
    for (int flag = 1; flag <= ToolBarState::kFlagCount; ++flag) {
        for (const QString &name : ToolBarState::widgetNames(flag)) {
            // The combo boxes are not filtered: they are disabled with their flag.
            QWidget *tool = window.findChild<QWidget *>(name);
            if (tool && !qobject_cast<QComboBox *>(tool))
                press(tool);
        }
    }
    return window.pressed;
}

} // namespace

class TstToolBarState : public QObject
{
    Q_OBJECT

private slots:
    // A pressed tool may run a dialog (the tone chooser, which asks the platform, the paste box,
    // the text import): closed at once, and no platform here.
    void initTestCase()
    {
        DialogRunner::setRunner([](QDialog *) { return 0; });
        CDataInterface::setReplySource([](int, const struSqlParam &) { return QString(); });
    }
    void cleanupTestCase()
    {
        DialogRunner::setRunner({});
        CDataInterface::setReplySource({});
    }

    void flagsPerKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("on");   // empty list: all off; {-1}: left as it was
        QTest::newRow("wenzhang") << "wenzhang" << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18};
        QTest::newRow("ydSpoken") << "ydSpoken" << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};
        QTest::newRow("wNull2") << "wNull2" << QList<int>{3, 4, 6, 11, 12, 13};
        QTest::newRow("tupian2 as tupian1") << "tupian2" << QList<int>{3, 12};
        QTest::newRow("ydMubiao") << "ydMubiao" << QList<int>{9, 11, 13, 14, 15};
        QTest::newRow("card") << "shengzi" << QList<int>{};
        QTest::newRow("reading plan") << "yuedujihua" << QList<int>{};
        QTest::newRow("donghua") << "donghua" << QList<int>{-1};
        QTest::newRow("case matters") << "WenZhang" << QList<int>{-1};
    }
    void flagsPerKey()
    {
        QFETCH(QString, key);
        QFETCH(QList<int>, on);
        const std::optional<ToolBarState::Flags> flags = ToolBarState::flagsForKey(key);
        if (on == QList<int>{-1}) {
            QVERIFY(!flags);
            return;
        }
        QVERIFY(flags);
        for (int flag = 1; flag <= ToolBarState::kFlagCount; ++flag)
            QCOMPARE((*flags)[size_t(flag - 1)], on.contains(flag));
    }

    void builtWindowHasEveryToolOff()
    {
        SpyWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("CDianZiShuMainDialog"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Dialog"));
        for (int flag = 1; flag <= ToolBarState::kFlagCount; ++flag) {
            for (const QString &name : ToolBarState::widgetNames(flag)) {
                QWidget *tool = window.findChild<QWidget *>(name);
                QVERIFY2(tool, qPrintable(name));
                QCOMPARE(tool->cursor().shape(), Qt::ArrowCursor);
                if (auto *combo = qobject_cast<QComboBox *>(tool)) {
                    QVERIFY(!combo->isEnabled());
                } else {
                    QVERIFY2(tool->styleSheet().contains("rgb(204, 204, 204)") || flag == 1, qPrintable(name));
                    // Every tool in its grey look, the red tools' grey pictures too.
                    QCOMPARE(tool->styleSheet(), ToolBarState::inactiveStyle(flag, name));
                    if (flag == 1)   // the red tools' on pictures end in "_n.png"
                        QVERIFY2(!tool->styleSheet().contains("_n.png"), qPrintable(name));
                }
            }
        }
        // Greyed tools are deaf: the window's filter sees none of their presses.
        QCOMPARE(pressEveryTool(window), QStringList());
        // The paragraph icon list: three shapes the window listens to.
        for (int n = 0; n < 3; ++n)
            QVERIFY(window.findChild<QLabel *>(QStringLiteral("label_comboBox_%1").arg(n)));
        QVERIFY(window.findChild<QLabel *>("label_add_neirong")->styleSheet().contains(":hover{background-color:#3394ff;color:#ffffff;}"));
        // Texts and tool tips a teacher sees.
        QCOMPARE(window.findChild<QLabel *>("label_baocun")->toolTip(), QStringLiteral("保存到本地"));
        QCOMPARE(window.findChild<QLabel *>("label_manager_tijiao")->text(), QStringLiteral("       上传"));
        QCOMPARE(window.findChild<QLabel *>("label_xiahuaxian_shuru")->text(), QStringLiteral("        下划线可输入"));
        // The pages of the page area are pages of the window, not windows of their own.
        QVERIFY(window.noContentPage()->inherits("CNoContentDialog"));
        QVERIFY(!window.noContentPage()->isWindow());
        QVERIFY(!window.aboutUsPage()->isWindow());
    }

    void switchingOnAndOff()
    {
        SpyWindow window;
        window.setToolBarState(*ToolBarState::flagsForKey("wenzhang"));
        auto *kongge = window.findChild<QLabel *>("label_kongge");
        QCOMPARE(kongge->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(kongge->styleSheet().startsWith("#label_kongge{image: url(:/tools/resource/image/tools/zhanweifu.png)"));
        QCOMPARE(window.findChild<QLabel *>("label_add_red")->styleSheet(),
                 QStringLiteral("image: url(:/mubanpic/resource/image/mubanpic/miaoohong_n.png);"));
        window.setToolBarState(false, false, false, false, false, false, false, false, false, false, false, false,
                               false, false, false, false, false, false);
        QCOMPARE(kongge->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(window.findChild<QLabel *>("label_add_red")->styleSheet(),
                 QStringLiteral("image: url(:/mubanpic/resource/image/mubanpic/miaoohong.png);"));
    }

    // Every label tool hears its presses while it is on and none once it is off again; the
    // combo boxes are enabled and disabled with their flag.
    void onToolsHearAndOffToolsAreDeaf()
    {
        SpyWindow window;
        ToolBarState::Flags all;
        all.fill(true);
        window.setToolBarState(all);
        QStringList labels;
        for (int flag = 1; flag <= ToolBarState::kFlagCount; ++flag) {
            for (const QString &name : ToolBarState::widgetNames(flag)) {
                QWidget *tool = window.findChild<QWidget *>(name);
                QVERIFY2(tool, qPrintable(name));
                if (auto *combo = qobject_cast<QComboBox *>(tool))
                    QVERIFY(combo->isEnabled());
                else
                    labels << name;
            }
        }
        QCOMPARE(pressEveryTool(window), labels);

        // One tool at a time: only that one hears.
        for (int flag = 1; flag <= ToolBarState::kFlagCount; ++flag) {
            ToolBarState::Flags one = ToolBarState::allOff();
            one[size_t(flag - 1)] = true;
            window.setToolBarState(one);
            QStringList expected;
            for (const QString &name : ToolBarState::widgetNames(flag)) {
                if (!qobject_cast<QComboBox *>(window.findChild<QWidget *>(name)))
                    expected << name;
            }
            QCOMPARE(pressEveryTool(window), expected);
        }

        window.setToolBarState(ToolBarState::allOff());
        QCOMPARE(pressEveryTool(window), QStringList());
        for (const char *combo : {"comboBox_tupian", "comboBox_weizhi"})
            QVERIFY(!window.findChild<QComboBox *>(combo)->isEnabled());
    }
};

QTEST_MAIN(TstToolBarState)
#include "tst_toolbarstate.moc"
