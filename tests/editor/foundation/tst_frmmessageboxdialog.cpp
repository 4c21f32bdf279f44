/*
 * Checks a message box that asks or tells something and reports OK through one of its signals. Two
 * values steer it: the type given to setMessage() and the global g_messageBoxCode, which picks the
 * signal. A typical test sets both, shows the box, clicks a button found by its object name, and
 * then looks at the signals sent, at confirmed() and at whether the box is still open. The
 * dialog's result does not carry the answer, since it is Rejected after OK too. The global is
 * shared by the boxes, so it is cleared before each test.
 */
#include "editorglobals.h"
#include "frmmessageboxdialog.h"

#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// One spy per signal of the box, keyed by signal name.
struct SignalSpies
{
    // Starting at methodOffset() takes in the signals the box's own class declares and leaves out
    // inherited ones such as QDialog's finished(), which would otherwise turn up in the lists.
    // Signals sent before the spies exist are not counted, so they must be made before the click.
    explicit SignalSpies(FrmMessageBoxDialog *box)
    {
        const QMetaObject *meta = box->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                spies.emplace_back(method.name(), std::make_unique<QSignalSpy>(box, method));
        }
    }
    // Names of the signals emitted, once per emission.
    QStringList emitted() const
    {
        // The names come in the order of declaration, not of emission: for two different signals
        // the list does not tell which was sent first.
        QStringList names;
        for (const auto &entry : spies)
            for (int i = 0; i < entry.second->count(); ++i)
                names << QString::fromLatin1(entry.first);
        return names;
    }
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> spies;
};

QPushButton *button(FrmMessageBoxDialog &box, const char *name)
{
    return box.findChild<QPushButton *>(name);
}

} // namespace

class TstFrmMessageBoxDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void declaresTheSignalsInOrder();
    void okEmitsTheMappedSignal_data();
    void okEmitsTheMappedSignal();
    void signalRunsWhileTheBoxIsOpen();
    void signalNameTextConnects();
    void cancelAndCloseMarkLeaveTheAnswer_data();
    void cancelAndCloseMarkLeaveTheAnswer();
    void aNoticeAnswersNobodyElse();
    void execEndsRejectedAndOkSetsTheAnswer();
    void messageTypeSwitchesCancel();
    void buttonTextAndMessage();
    void longMessageIsShownWhole();
    void webShellLook_data();
    void webShellLook();
};

void TstFrmMessageBoxDialog::init()
{
    // QtTest calls this before each test function and each data row. Code 0 maps to no signal, so
    // a test that sets no code does not inherit one from the test before it.
    g_messageBoxCode = 0;
}

void TstFrmMessageBoxDialog::declaresTheSignalsInOrder()
{
    // Names, order and number (28) are all compared, so a signal added, removed or moved in the
    // class has to be changed here as well.
    const QStringList expected = {
        "teachTargetConfirm", "deleteUserInfoConfirm", "deleteBigPicture", "deleteBigText",
        "deleteWaveFile", "deleteTreeItem", "deleteNeiRong", "deleteLanMu", "deleteShengZi",
        "deleteZiLiao", "deleteAllBigPicture", "deleteAllBigText", "deleteLangDuAllText",
        "deleteLangDuWaveFile", "deleteWeiHuShengZi", "deleteWeiHuShengCi", "deleteZiCiImage",
        "jiheNeiRongInfo", "deleteHaoCi", "insertTaskStage", "deleteProjectCourse",
        "fabuProjectCourse", "quXiaoFabuProjectCourse", "downloadCourse", "tuPianMuBanImage",
        "reloadFlashInstallExeSignal", "removeYdTargetWidgetSignal", "uploadPorjectCourse"};
    FrmMessageBoxDialog box;
    QStringList declared;
    const QMetaObject *meta = box.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal) {
            // The list below compares names alone, so a parameter added to a signal would show up
            // only here.
            QCOMPARE(method.parameterCount(), 0);
            declared << QString::fromLatin1(method.name());
        }
    }
    QCOMPARE(declared, expected);
}

void TstFrmMessageBoxDialog::okEmitsTheMappedSignal_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("closes");

    // Codes 2003 and 2004 share one signal, 2023 has none for type 0, and 1999 and 2029 lie just
    // outside the range. An empty name expects no signal, yet the box still closes.
    const QMap<int, QString> typeZero = {
        {2000, "deleteUserInfoConfirm"}, {2001, "teachTargetConfirm"},
        {2002, "deleteBigPicture"}, {2003, "deleteBigText"}, {2004, "deleteBigText"},
        {2005, "deleteWaveFile"}, {2006, "deleteTreeItem"}, {2007, "deleteNeiRong"},
        {2008, "deleteShengZi"}, {2009, "deleteZiLiao"}, {2010, "deleteAllBigPicture"},
        {2011, "deleteAllBigText"}, {2012, "deleteLangDuAllText"},
        {2013, "deleteLangDuWaveFile"}, {2014, "deleteWeiHuShengZi"},
        {2015, "deleteWeiHuShengCi"}, {2016, "deleteZiCiImage"}, {2017, "jiheNeiRongInfo"},
        {2018, "deleteLanMu"}, {2019, "deleteHaoCi"}, {2020, "insertTaskStage"},
        {2021, "deleteProjectCourse"}, {2022, "downloadCourse"}, {2023, ""},
        {2024, "fabuProjectCourse"}, {2025, "quXiaoFabuProjectCourse"},
        {2026, "tuPianMuBanImage"}, {2027, "removeYdTargetWidgetSignal"},
        {2028, "uploadPorjectCourse"}, {1999, ""}, {2029, ""}, {0, ""}};
    for (auto it = typeZero.cbegin(); it != typeZero.cend(); ++it)
        QTest::addRow("type 0, %d", it.key()) << 0 << it.key() << it.value() << true;

    QTest::newRow("type 1 never emits") << 1 << 2001 << "" << true;
    QTest::newRow("type 1 with 2023") << 1 << 2023 << "" << true;
    // The same code can mean different things by type: 2023 emits for type 2 but not for type 0,
    // and 2028 the other way round.
    QTest::newRow("type 2 with 2023") << 2 << 2023 << "reloadFlashInstallExeSignal" << true;
    QTest::newRow("type 2 with 2028") << 2 << 2028 << "" << true;
    QTest::newRow("type 3 stays open") << 3 << 2001 << "" << false;
}

void TstFrmMessageBoxDialog::okEmitsTheMappedSignal()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, signal);
    QFETCH(bool, closes);

    FrmMessageBoxDialog box;
    SignalSpies spies(&box);
    box.setMessage("确定删除吗？", type);
    // Set after setMessage(), so the box has to read the code later than that: taken in
    // setMessage(), it would be the 0 from init() and no signal would follow.
    g_messageBoxCode = code;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(button(box, "pushButton_ok"), Qt::LeftButton);

    QCOMPARE(spies.emitted(), signal.isEmpty() ? QStringList() : QStringList(signal));
    // The answer is recorded even where no signal is sent, and for type 3 even though the box
    // stays open.
    QVERIFY(box.confirmed());
    QCOMPARE(box.isVisible(), !closes);
    if (closes)
        QCOMPARE(box.result(), int(QDialog::Rejected));
}

void TstFrmMessageBoxDialog::signalRunsWhileTheBoxIsOpen()
{
    FrmMessageBoxDialog box;
    box.setMessage("删除栏目？", 0);
    g_messageBoxCode = MsgDeleteLanMu;
    bool openDuringSlot = false;
    // The lambda runs inside the emission, in the same thread, so it sees the box as a connected
    // slot does: still visible and already confirmed. The box must set its answer before it emits
    // and hide only afterwards.
    connect(&box, &FrmMessageBoxDialog::deleteLanMu, this,
            [&] { openDuringSlot = box.isVisible() && box.confirmed(); });
    box.show();
    QTest::mouseClick(button(box, "pushButton_ok"), Qt::LeftButton);
    QVERIFY(openDuringSlot);
    QVERIFY(!box.isVisible());
}

void TstFrmMessageBoxDialog::signalNameTextConnects()
{
    FrmMessageBoxDialog box;
    // The leading 2 is what Qt's SIGNAL() macro puts before a signature. A signal named by text is
    // looked up at run time, so a renamed one would still compile; isValid() is what catches it.
    QSignalSpy spy(&box, "2tuPianMuBanImage()");
    QVERIFY(spy.isValid());
    box.setMessage("删除图片？", 0);
    g_messageBoxCode = MsgTuPianMuBanImage;
    box.show();
    QTest::mouseClick(button(box, "pushButton_ok"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TstFrmMessageBoxDialog::cancelAndCloseMarkLeaveTheAnswer_data()
{
    QTest::addColumn<bool>("okBefore");   // the box was answered OK on an earlier message
    QTest::addColumn<bool>("useCloseMark");
    QTest::newRow("cancel") << false << false;
    QTest::newRow("cancel after an earlier OK") << true << false;
    QTest::newRow("close mark") << false << true;
    QTest::newRow("close mark after an earlier OK") << true << true;
}

void TstFrmMessageBoxDialog::cancelAndCloseMarkLeaveTheAnswer()
{
    QFETCH(bool, okBefore);
    QFETCH(bool, useCloseMark);
    FrmMessageBoxDialog box;
    // This round leaves confirmed() true, with code 0 and so no signal. The next message must end
    // with it false, so that an old OK does not count for a new question.
    if (okBefore) {
        box.setMessage("先前的问题？", 0);
        box.show();
        QTest::mouseClick(button(box, "pushButton_ok"), Qt::LeftButton);
        QVERIFY(box.confirmed());
    }
    SignalSpies spies(&box);
    box.setMessage("删除？", 0);
    g_messageBoxCode = MsgDeleteTreeItem;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (useCloseMark)
        QTest::mouseClick(box.findChild<QLabel *>("label_popup_close"), Qt::LeftButton);
    else
        QTest::mouseClick(button(box, "pushButton_cancel"), Qt::LeftButton);
    QVERIFY(!box.isVisible());
    QVERIFY(!box.confirmed());
    // The code set above does have a signal for OK, so the empty list shows that neither way out
    // sends it.
    QCOMPARE(spies.emitted(), QStringList());
}

void TstFrmMessageBoxDialog::aNoticeAnswersNobodyElse()
{
    // A question is open; a notice shown meanwhile (a refusal, a failed copy) is read and
    // closed with OK: the question's answer stays the question's own.
    FrmMessageBoxDialog question;
    // Each box has to keep its own answer. Were it held in common, as g_messageBoxCode is, the OK
    // on the notice would also confirm the question.
    question.setMessage("删除？", 0);
    FrmMessageBoxDialog notice;
    notice.setMessage("图片太大", 1);
    notice.show();
    QTest::mouseClick(button(notice, "pushButton_ok"), Qt::LeftButton);
    QVERIFY(notice.confirmed());
    QVERIFY(!question.confirmed());
}

void TstFrmMessageBoxDialog::execEndsRejectedAndOkSetsTheAnswer()
{
    FrmMessageBoxDialog box;
    QSignalSpy spy(&box, &FrmMessageBoxDialog::uploadPorjectCourse);
    box.setMessage("上传课程？", 0);
    g_messageBoxCode = MsgUploadPorjectCourse;
    // Queued beforehand because exec() blocks: the click runs once the box's event loop has
    // started, and closing the box ends that loop.
    QTimer::singleShot(0, &box, [&box] { button(box, "pushButton_ok")->click(); });
    // Callers cannot tell OK from cancel by this value and have to ask confirmed().
    QCOMPARE(box.exec(), int(QDialog::Rejected));
    QVERIFY(box.confirmed());
    QCOMPARE(spy.count(), 1);
}

void TstFrmMessageBoxDialog::messageTypeSwitchesCancel()
{
    FrmMessageBoxDialog box;
    QPushButton *cancel = button(box, "pushButton_cancel");
    QPushButton *ok = button(box, "pushButton_ok");
    box.setMessage("a", 0);
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for both
    // buttons here, since the box is not shown yet.
    QVERIFY(!cancel->isHidden());
    box.setMessage("b", 1);
    QVERIFY(cancel->isHidden());
    QVERIFY(!ok->isHidden());
    box.setMessage("c", 0);
    QVERIFY(!cancel->isHidden());
    box.setMessage("d", 2);
    QVERIFY(cancel->isHidden());
    // Other types leave the buttons as they are.
    box.setMessage("e", 5);
    QVERIFY(cancel->isHidden());

    // Cancel does nothing outside a type-0 box.
    box.show();
    // click() works on a hidden button too, so this does reach the box, whose last message was of
    // type 5.
    cancel->click();
    QVERIFY(box.isVisible());
}

void TstFrmMessageBoxDialog::buttonTextAndMessage()
{
    FrmMessageBoxDialog box;
    box.setMessage("课程已下载，是否重新下载？", 0);
    box.setButtonText("重新下载");
    QCOMPARE(box.findChild<QLabel *>("label_message")->text(), QString("课程已下载，是否重新下载？"));
    QCOMPARE(button(box, "pushButton_ok")->text(), QString("重新下载"));
    QCOMPARE(box.windowTitle(), QString("温馨提示"));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
}

// A message that names a folder, a user and what to do wraps within the screen and the box
// grows to show all of it; a short one keeps the box's drawn size.
void TstFrmMessageBoxDialog::longMessageIsShownWhole()
{
    FrmMessageBoxDialog shortBox;
    // Taken before any message is set, as the size a short text must leave unchanged.
    const QSize drawn = shortBox.size();
    shortBox.setMessage("保存成功", 1);
    QCOMPARE(shortBox.size(), drawn);

    FrmMessageBoxDialog box;
    box.setMessage(QString("课程/home/teacher/课程/语文一年级的课程文件不能保存：").repeated(6), 1);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *label = box.findChild<QLabel *>("label_message");
    QVERIFY(box.width() < 1200);
    // heightForWidth() gives the height the wrapped text needs at the width the label really got;
    // with less, its last lines would be cut off.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
}

void TstFrmMessageBoxDialog::webShellLook_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("signal");
    QTest::newRow("2000") << 0 << 2000 << "deleteUserInfoConfirm";
    QTest::newRow("2022") << 0 << 2022 << "downloadCourse";
    // Both codes have a signal in the editor's look, so the mapping depends on the look as well as
    // on type and code.
    QTest::newRow("2024 unknown there") << 0 << 2024 << "";
    QTest::newRow("2028 unknown there") << 0 << 2028 << "";
    QTest::newRow("type 2, 2023") << 2 << 2023 << "reloadFlashInstallExeSignal";
}

void TstFrmMessageBoxDialog::webShellLook()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, signal);
    FrmMessageBoxDialog box(nullptr, FrmMessageBoxDialog::WebShellLook);
    SignalSpies spies(&box);
    box.setMessage("课程已下载，是否重新下载？", type);
    g_messageBoxCode = code;
    box.show();
    QTest::mouseClick(button(box, "pushButton_ok"), Qt::LeftButton);
    QCOMPARE(spies.emitted(), signal.isEmpty() ? QStringList() : QStringList(signal));
    QVERIFY(box.confirmed());
    QVERIFY(!box.isVisible());

    // Given a parent, the editor's box lives inside it; the web shell's stays a window.
    QWidget parent;
    // A QDialog is a window of its own even when it has a parent, so Qt::Widget shows that the box
    // changed its flags to be drawn inside the parent. Both boxes are temporaries and are gone
    // before parent is destroyed.
    QCOMPARE(FrmMessageBoxDialog(&parent).windowType(), Qt::Widget);
    QCOMPARE(FrmMessageBoxDialog(&parent, FrmMessageBoxDialog::WebShellLook).windowType(),
             Qt::Window);
}

QTEST_MAIN(TstFrmMessageBoxDialog)
#include "tst_frmmessageboxdialog.moc"
