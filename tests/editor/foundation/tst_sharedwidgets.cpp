/*
 * Drives a drag handle, a line edit, a transfer progress box and a tips box from outside, and
 * compares where they move, what they signal and what they show. The drag tests send made-up mouse
 * events straight to the handle, so their dialogs are never shown; the key test and the closing
 * test do show a window and wait for it first. The boxes' inner labels and bar are found by object
 * name, so renaming one of those breaks the tests. Dragging also depends on the global
 * g_dialogDragEnabled, which outlives each test and has to be left on.
 */
#include "cdialogcopy.h"
#include "clineeditcopy.h"
#include "ctipsdialog.h"
#include "cuploadprocessdialog.h"
#include "editorglobals.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QtTest>

namespace {

// Takes global points because the target may move along with its dialog between two events: the
// local position is worked out anew from where the target lies at that moment.
void sendMouse(QWidget *target, QEvent::Type type, QPoint globalPos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, target->mapFromGlobal(globalPos), globalPos, button, buttons,
                      Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and its effect can
    // be read straight afterwards.
    QApplication::sendEvent(target, &event);
}

// Press at one global point, drag to another, release; returns where the dialog ended.
QPoint drag(QDialog &dialog, CDialogCopy *handle, QPoint from, QPoint to,
            Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(handle, QEvent::MouseButtonPress, from, button, button);
    // As in Qt's own move events, no button caused the event, while the held one stays in the set
    // of pressed buttons; on the release below it is the other way round.
    sendMouse(handle, QEvent::MouseMove, to, Qt::NoButton, button);
    sendMouse(handle, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    return dialog.pos();
}

} // namespace

class TstSharedWidgets : public QObject
{
    Q_OBJECT

private slots:
    void dialogCopyDrags_data();
    void dialogCopyDrags();
    void dialogCopyPressedStateCanBeCleared();
    void lineEditReturn_data();
    void lineEditReturn();
    void uploadProcessTypes_data();
    void uploadProcessTypes();
    void uploadProcessUnknownTypeChangesNothing();
    void uploadProcessFinishedKeepsTitle();
    void uploadProcessWaitingLooksNeitherDoneNorFull();
    void uploadProcessClosedOnce_data();
    void uploadProcessClosedOnce();
    void tipsDialog();
};

// The rows vary one condition at a time from the first, which drags. The second shows that the
// name only has to contain widget_bg, not equal it.
void TstSharedWidgets::dialogCopyDrags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dragEnabled");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("widget_bg") << "widget_bg" << true << int(Qt::LeftButton) << true;
    QTest::newRow("name containing it") << "widget_bg_2" << true << int(Qt::LeftButton) << true;
    QTest::newRow("other name") << "widget_top" << true << int(Qt::LeftButton) << false;
    QTest::newRow("drag disabled") << "widget_bg" << false << int(Qt::LeftButton) << false;
    QTest::newRow("right button") << "widget_bg" << true << int(Qt::RightButton) << false;
}

void TstSharedWidgets::dialogCopyDrags()
{
    QFETCH(QString, name);
    QFETCH(bool, dragEnabled);
    QFETCH(int, button);
    QFETCH(bool, moves);

    QDialog dialog;
    dialog.move(100, 100);
    // The dialog is the parent, so it deletes the handle.
    auto *handle = new CDialogCopy(&dialog);
    handle->setObjectName(name);
    handle->resize(200, 100);

    g_dialogDragEnabled = dragEnabled;
    const QPoint end = drag(dialog, handle, QPoint(200, 200), QPoint(250, 230),
                            Qt::MouseButton(button));
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // the following rows and tests would run with dragging off.
    g_dialogDragEnabled = true;
    // The dialog follows by the pointer's own distance: from (200, 200) to (250, 230) is (50, 30),
    // which takes it from (100, 100) to (150, 130).
    QCOMPARE(end, moves ? QPoint(150, 130) : QPoint(100, 100));

    // Once dragging is allowed again, the same handle drags.
    if (!dragEnabled) {
        QCOMPARE(drag(dialog, handle, QPoint(200, 200), QPoint(210, 205)), QPoint(110, 105));
    }
}

void TstSharedWidgets::dialogCopyPressedStateCanBeCleared()
{
    QDialog dialog;
    dialog.move(0, 0);
    auto *handle = new CDialogCopy(&dialog);
    handle->setObjectName("widget_bg");
    sendMouse(handle, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    // Clears the pressed state between press and move, so the move by (50, 50) finds no drag under
    // way although its event still reports the left button as held.
    handle->setPressed(false);
    sendMouse(handle, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(dialog.pos(), QPoint(0, 0));
}

// Only Return in lineEdit_word asks; the keypad's Enter is a different key code in Qt and stays an
// ordinary return, as does Return in a field of another name.
void TstSharedWidgets::lineEditReturn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("asks");
    QTest::newRow("return in word field") << "lineEdit_word" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad enter") << "lineEdit_word" << int(Qt::Key_Enter) << false;
    QTest::newRow("other field") << "lineEdit_pinyin" << int(Qt::Key_Return) << false;
    QTest::newRow("letter") << "lineEdit_word" << int(Qt::Key_A) << false;
}

void TstSharedWidgets::lineEditReturn()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(bool, asks);

    QWidget window;
    auto *edit = new CLineEditCopy(&window);
    edit->setObjectName(name);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus widget is null until the window is active, so the key is held back until the edit
    // really has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    QSignalSpy first(edit, &CLineEditCopy::showFirstShengZi);
    QSignalSpy returned(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key(key));
    // Exactly one of the two signals comes for a return key: Return in lineEdit_word gives
    // showFirstShengZi once and returnPressed not at all, keypad Enter the reverse.
    QCOMPARE(first.count(), asks ? 1 : 0);
    // The edit sees every key but the one that asked.
    if (key == Qt::Key_A)
        QCOMPARE(edit->text(), QString("a"));
    else
        QCOMPARE(returned.count(), asks ? 0 : 1);
}

// The title inside the box and the window's title are separate texts and may differ: upload has
// 上传课程 in the box but 上传 on the window. Style sheets are compared as exact text, down to spaces
// and the semicolon.
void TstSharedWidgets::uploadProcessTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("windowTitle");
    const QString uploading = "image: url(:/main/resource/image/main/uploading.png);";
    QTest::newRow("fabu") << "fabu" << "发布课程" << uploading << "发布中" << "发布课程";
    QTest::newRow("upload") << "upload" << "上传课程" << uploading << "上传中" << "上传";
    QTest::newRow("download") << "download" << "任务下载"
                              << "image: url(:/main/resource/image/main/loading.png);"
                              << "下载中" << "下载";
    QTest::newRow("detail") << "detail" << "任务详情" << uploading << "任务" << "任务";
}

void TstSharedWidgets::uploadProcessTypes()
{
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QString, picture);
    QFETCH(QString, message);
    QFETCH(QString, windowTitle);
    CUploadProcessDialog dialog;
    // Start from another type so that every field has to change.
    dialog.setProcessType(type == "download" ? "fabu" : "download");
    dialog.setProcessType(type);
    QCOMPARE(dialog.findChild<QLabel *>("label_title")->text(), title);
    QCOMPARE(dialog.findChild<QLabel *>("label")->styleSheet(), picture);
    QCOMPARE(dialog.findChild<QLabel *>("label_msg")->text(), message);
    QCOMPARE(dialog.windowTitle(), windowTitle);
}

void TstSharedWidgets::uploadProcessUnknownTypeChangesNothing()
{
    CUploadProcessDialog dialog;
    // A box whose type was never set already has a window title of its own, which is none of those
    // in the table above.
    QCOMPARE(dialog.windowTitle(), QString("发布中"));
    dialog.setProcessType("download");
    // Types are matched with their case, so this one is unknown, and so is the null string after
    // it; both leave the download texts standing.
    dialog.setProcessType("Download");
    dialog.setProcessType(QString());
    QCOMPARE(dialog.findChild<QLabel *>("label_title")->text(), QString("任务下载"));
    QCOMPARE(dialog.windowTitle(), QString("下载"));
}

void TstSharedWidgets::uploadProcessFinishedKeepsTitle()
{
    CUploadProcessDialog dialog;
    dialog.setProcessType("download");
    dialog.setProgressValue(42);
    auto *bar = dialog.findChild<QProgressBar *>("progressBar_copy");
    QCOMPARE(bar->value(), 42);
    // Finishing fills the bar from 42 to 100 and changes message and picture, but the window title
    // still tells which kind of transfer it was.
    dialog.setFinished();
    QCOMPARE(bar->value(), 100);
    QCOMPARE(dialog.findChild<QLabel *>("label_msg")->text(), QString("已完成，请稍候..."));
    QCOMPARE(dialog.findChild<QLabel *>("label")->styleSheet(),
             QString("image: url(:/main/resource/image/main/load_finished.png);"));
    QCOMPARE(dialog.windowTitle(), QString("下载"));
}

// After the transfer, while another party works, the box shows neither the finished mark nor a
// full bar; a later transfer in the same box shows its own progress again.
void TstSharedWidgets::uploadProcessWaitingLooksNeitherDoneNorFull()
{
    CUploadProcessDialog dialog;
    dialog.setProcessType("fabu");
    // Kept from before the wait, so the later comparison shows that waiting leaves the picture of
    // the running transfer in place.
    const QString picture = dialog.findChild<QLabel *>("label")->styleSheet();
    auto *bar = dialog.findChild<QProgressBar *>("progressBar_copy");
    dialog.setProgressValue(90);
    dialog.setWaiting("the platform works");
    QCOMPARE(dialog.findChild<QLabel *>("label_msg")->text(), QString("the platform works"));
    QCOMPARE(dialog.findChild<QLabel *>("label")->styleSheet(), picture);
    // A bar that is not full is left where it was; only a full one is drawn back, as the next step
    // checks.
    QCOMPARE(bar->value(), 90);

    // A transfer that filled the bar still leaves it short of full.
    dialog.setProgressValue(100);
    dialog.setWaiting("the platform works");
    // Asks only for less than the maximum, so how far the bar is drawn back may change freely.
    QVERIFY(bar->value() < bar->maximum());

    dialog.setFinished();
    // Waiting is no end state: finishing afterwards still fills the bar and sets the finished
    // picture.
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(dialog.findChild<QLabel *>("label")->styleSheet().contains("load_finished"));
}

void TstSharedWidgets::uploadProcessClosedOnce_data()
{
    QTest::addColumn<bool>("closeMark");
    QTest::newRow("close mark") << true;
    QTest::newRow("window close") << false;
}

void TstSharedWidgets::uploadProcessClosedOnce()
{
    QFETCH(bool, closeMark);
    CUploadProcessDialog dialog;
    QSignalSpy closed(&dialog, &CUploadProcessDialog::Closed);
    dialog.show();
    // The box has to be on the screen first, or the check that it is no longer visible would hold
    // without any closing.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (closeMark)
        QTest::mouseClick(dialog.findChild<QLabel *>("label_popup_close"), Qt::LeftButton);
    else
        dialog.close();
    QVERIFY(!dialog.isVisible());
    // Exactly one signal whichever way it is closed, so a listener can do its work on Closed
    // without guarding against a second call.
    QCOMPARE(closed.count(), 1);
}

void TstSharedWidgets::tipsDialog()
{
    CTipsDialog tips;
    // The spaces at both ends have to reach the label untrimmed.
    tips.setText("  导出成功  ");
    QCOMPARE(tips.findChild<QLabel *>("label")->text(), QString("  导出成功  "));
    QVERIFY(tips.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(tips.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(tips.windowTitle(), QString("提示"));
}

QTEST_MAIN(TstSharedWidgets)
#include "tst_sharedwidgets.moc"
