// The two naming dialogs: the trimmed name goes out by the signal of the dialog (or of the
// rename mode), closing sends nothing, and the dialog checks nothing itself; a name its receiver
// refuses is told and keeps the dialog open with the typing. The name field takes the keyboard as
// the dialog opens. The host's boxes show their white title on the dark bar.

#include <QtTest>

#include "caddkewendialog.h"
#include "cmubanxuanzedialog.h"
#include "crenameitemdialog.h"
#include "dialogrunner.h"
#include "pixelwork.h"
#include "xvfbdisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <memory>

// QVariant carries the cells of a test table, so a type declared here can stand in a column and be
// fetched again. The rows hold a factory, not a dialog: the table is filled before its rows run,
// and each run makes a box of its own.
Q_DECLARE_METATYPE(std::function<QDialog *()>)

namespace {
// A box as its opener prepares it, and the signal that carries its name.
struct Opening
{
    // The box comes from new and belongs to the caller; the tests put it into a unique_ptr.
    std::function<NamingBox *()> make;
    // A SIGNAL() string, looked up by name on the box at run time: the two signals belong to
    // different classes, while make gives a plain NamingBox.
    const char *nameSignal;
};
} // namespace
// Outside the unnamed namespace, since the macro specialises a template of Qt's at global scope.
Q_DECLARE_METATYPE(Opening)

class TestNamingDialogs : public QObject
{
    Q_OBJECT

private slots:
    void formsAsTheTeacherSeesThem();
    void addKeWenSendsTheTrimmedName_data();
    void addKeWenSendsTheTrimmedName();
    void closeLabelSendsNothing();
    void renameAnswersByMode_data();
    void renameAnswersByMode();
    void titleReadsOnItsBar_data();
    void titleReadsOnItsBar();
    void theNameFieldTakesTheKeyboard_data() { addOpenings(); }
    void theNameFieldTakesTheKeyboard();
    void aRefusedNameKeepsTheBoxOpen_data() { addOpenings(); }
    void aRefusedNameKeepsTheBoxOpen();

private:
    // Not a slot: QtTest runs the private slots as tests, and this one only fills the table that
    // two _data slots share.
    static void addOpenings();
};

void TestNamingDialogs::addOpenings()
{
    QTest::addColumn<Opening>("opening");
    QTest::newRow("新建目录") << Opening{[] {
        auto *box = new CAddKeWenDialog;
        box->resetAddKeWenDialog();
        return static_cast<NamingBox *>(box);
    }, SIGNAL(addKeWenNameItemSignal(QString))};
    QTest::newRow("重命名") << Opening{[] {
        auto *box = new CRenameItemDialog;
        // The mode picks the signal that answers, so it has to fit the nameSignal of this row;
        // renameAnswersByMode covers the other modes.
        box->setRenameItemText(QStringLiteral("找春天"), CRenameItemDialog::TreeItem);
        return static_cast<NamingBox *>(box);
    }, SIGNAL(renameItemTextSignal(QString))};
}

// The test never sets the focus itself. The keys go to whatever widget has it, so they reach the
// field only if the box gave it the keyboard.
void TestNamingDialogs::theNameFieldTakesTheKeyboard()
{
    QFETCH(Opening, opening);
    std::unique_ptr<NamingBox> box(opening.make());
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto *field = box->findChild<QLineEdit *>("lineEdit");
    // Focus may arrive some events after the window is exposed, hence the retrying compare.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(QApplication::focusWidget(), "ke");
    // Only the end is compared: the rename box opens with 找春天 in the field, and the typing may
    // follow that text or replace it.
    QVERIFY(field->text().endsWith("ke"));
}

void TestNamingDialogs::aRefusedNameKeepsTheBoxOpen()
{
    QFETCH(Opening, opening);
    std::unique_ptr<NamingBox> box(opening.make());
    // The check answers with the reason for a refusal; an empty string lets the name through.
    box->setNameCheck([](const QString &name) { return name.isEmpty() ? QStringLiteral("名称不能为空") : QString(); });
    QStringList told;
    // Takes the place of showing the notice, so the click below returns at once and the text can
    // be read from told.
    DialogRunner::setRunner([&told](QDialog *notice) {
        told << notice->findChild<QLabel *>("label_message")->text();
        return 0;
    });
    QSignalSpy sent(box.get(), opening.nameSignal);
    QSignalSpy finished(box.get(), &QDialog::finished);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto *field = box->findChild<QLineEdit *>("lineEdit");
    auto *ok = box->findChild<QPushButton *>("pushButton_queren");

    // The check refuses only an empty name, so a refusal of three blanks shows that it is given
    // the trimmed name.
    field->setText("   ");
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(told, QStringList{QStringLiteral("名称不能为空")});
    QVERIFY(box->isVisible());
    // The field keeps the blanks as typed; trimming touches only the name handed on.
    QCOMPARE(field->text(), QStringLiteral("   "));
    QCOMPARE(sent.size(), 0);
    QCOMPARE(finished.size(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), field);

    field->setText(" 春天来了 ");
    QTest::mouseClick(ok, Qt::LeftButton);
    DialogRunner::setRunner({});
    // The spy has counted since before the refused click, so 1 means that only the second click
    // sent a name.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("春天来了"));
    QVERIFY(!box->isVisible());
}

void TestNamingDialogs::formsAsTheTeacherSeesThem()
{
    CAddKeWenDialog add;
    QCOMPARE(add.windowTitle(), QStringLiteral("新建课文"));
    QCOMPARE(add.findChild<QLabel *>("label_title")->text(), QStringLiteral("新建目录"));
    QCOMPARE(add.findChild<QLineEdit *>("lineEdit")->placeholderText(), QStringLiteral("请输入目录名称"));
    QCOMPARE(add.findChild<QPushButton *>("pushButton_queren")->text(), QStringLiteral("确认"));
    QVERIFY(add.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(add.testAttribute(Qt::WA_TranslucentBackground));
    // Gives the reset something to clear. The reset also changes the placeholder, from 目录 to 课程.
    add.findChild<QLineEdit *>("lineEdit")->setText("旧");
    add.resetAddKeWenDialog();
    QCOMPARE(add.findChild<QLineEdit *>("lineEdit")->text(), QString());
    QCOMPARE(add.findChild<QLineEdit *>("lineEdit")->placeholderText(), QStringLiteral("请输入课程名称"));

    CRenameItemDialog rename;
    QCOMPARE(rename.windowTitle(), QStringLiteral("重命名"));
    QCOMPARE(rename.findChild<QLabel *>("label_title")->text(), QStringLiteral("重命名"));
    QCOMPARE(rename.findChild<QLineEdit *>("lineEdit")->placeholderText(), QString());
    rename.setRenameItemText("第一单元", 1);
    QCOMPARE(rename.findChild<QLineEdit *>("lineEdit")->text(), QStringLiteral("第一单元"));

    if (qEnvironmentVariableIsSet("VEMO_SCREENSHOT_DIR")) {
        add.show();
        QVERIFY(QTest::qWaitForWindowExposed(&add));
        add.grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/caddkewendialog.png");
        add.hide();
    }
}

// Blank input still sends a signal, with an empty name, and quotes and slashes pass unchanged: no
// name check is set on this dialog.
void TestNamingDialogs::addKeWenSendsTheTrimmedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("blanks around") << "  古诗二首 \t" << "古诗二首";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank") << "   " << "";
    QTest::newRow("anything") << "a/b\"c'" << "a/b\"c'";
}

void TestNamingDialogs::addKeWenSendsTheTrimmedName()
{
    QFETCH(QString, typed);
    CAddKeWenDialog dialog;
    QSignalSpy sent(&dialog, &CAddKeWenDialog::addKeWenNameItemSignal);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    dialog.findChild<QLineEdit *>("lineEdit")->setText(typed);
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton_queren"), Qt::LeftButton);
    QCOMPARE(sent.size(), 1);
    // QTEST takes the expected value from the column called "sent", not from the spy of that name.
    QTEST(sent.at(0).at(0).toString(), "sent");
    QCOMPARE(finished.size(), 1);
    // The box ends as Rejected even though a name went out, so an opener has to go by the signal,
    // not by the result code.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestNamingDialogs::closeLabelSendsNothing()
{
    CAddKeWenDialog add;
    QSignalSpy addSent(&add, &CAddKeWenDialog::addKeWenNameItemSignal);
    add.show();
    add.findChild<QLineEdit *>("lineEdit")->setText("名字");
    // A press without a release: the label has to close the box on the press alone.
    QTest::mousePress(add.findChild<QLabel *>("label_popup_close"), Qt::LeftButton);
    QVERIFY(!add.isVisible());
    QCOMPARE(addSent.size(), 0);

    CRenameItemDialog rename;
    QSignalSpy renameSent(&rename, &CRenameItemDialog::renameItemTextSignal);
    rename.setRenameItemText("名字", 1);
    rename.show();
    QTest::mousePress(rename.findChild<QLabel *>("label_popup_close"), Qt::LeftButton);
    QVERIFY(!rename.isVisible());
    QCOMPARE(renameSent.size(), 0);
}

// The three last columns are the expected number of signals. Modes 4 and 0 send none, yet the box
// closes on them too.
void TestNamingDialogs::renameAnswersByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("lanMu");
    QTest::addColumn<int>("neiRong");
    QTest::newRow("tree item") << 1 << 1 << 0 << 0;
    QTest::newRow("column") << 2 << 0 << 1 << 0;
    QTest::newRow("page") << 3 << 0 << 0 << 1;
    QTest::newRow("other") << 4 << 0 << 0 << 0;
    QTest::newRow("none") << 0 << 0 << 0 << 0;
}

void TestNamingDialogs::renameAnswersByMode()
{
    QFETCH(int, mode);
    CRenameItemDialog dialog;
    QSignalSpy item(&dialog, &CRenameItemDialog::renameItemTextSignal);
    QSignalSpy lanMu(&dialog, &CRenameItemDialog::renameLanMuTextSignal);
    QSignalSpy neiRong(&dialog, &CRenameItemDialog::renameNeiRongTextSignal);
    // The name is confirmed without an edit, so an unchanged name is sent as well, trimmed to 旧名.
    dialog.setRenameItemText(" 旧名 ", mode);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton_queren"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // The cast keeps the type equal to the int column, which QTEST needs, whatever type size()
    // has.
    QTEST(int(item.size()), "item");
    QTEST(int(lanMu.size()), "lanMu");
    QTEST(int(neiRong.size()), "neiRong");
    for (QSignalSpy *spy : {&item, &lanMu, &neiRong}) {
        // At most one spy has an entry in a row, and at(0) on an empty one would be out of range.
        if (!spy->isEmpty())
            QCOMPARE(spy->at(0).at(0).toString(), QStringLiteral("旧名"));
    }
}

void TestNamingDialogs::titleReadsOnItsBar_data()
{
    QTest::addColumn<std::function<QDialog *()>>("make");
    // Wrapped explicitly, as a bare lambda would not have the type of the column.
    QTest::newRow("新建目录") << std::function<QDialog *()>([] { return new CAddKeWenDialog; });
    QTest::newRow("重命名") << std::function<QDialog *()>([] { return new CRenameItemDialog; });
    QTest::newRow("模板选择") << std::function<QDialog *()>([] { return new CMuBanXuanZeDialog; });
}

// Around the title's white text and the close mark lies the bar itself, never the light green
// under it: white on every pixel there reads at a contrast of at least 3:1.
void TestNamingDialogs::titleReadsOnItsBar()
{
    QFETCH(std::function<QDialog *()>, make);
    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QImage shot = PixelWork::converted(dialog->grab().toImage(), QImage::Format_RGB32);
    // The grab is in device pixels, the label's place in logical ones: at a ratio of 2 the corner
    // (10,5) is read at (20,10).
    const qreal ratio = dialog->devicePixelRatioF();
    // Relative luminance as WCAG defines it, from 0 for black to 1 for white: each channel is made
    // linear, then weighted.
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    for (const char *name : {"label_title", "label_popup_close"}) {
        auto *label = dialog->findChild<QLabel *>(name);
        QVERIFY2(label && label->isVisible(), name);
        const QRect r(label->mapTo(dialog.get(), QPoint(0, 0)), label->size());
        // QRect's corners lie inside the label, at its outermost pixels, where the bar is expected
        // and not the glyphs.
        for (const QPoint &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            const QRgb c = shot.pixel(corner * ratio);
            // White has luminance 1, so 1.05 is its side of the ratio. The limit of 3 is met up to
            // a luminance of 0.30, as 1.05 / 0.35 = 3.
            const double contrast = 1.05 / (luminance(c) + 0.05);
            QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1 at %2,%3: %4 (contrast %5)")
                                                     .arg(name).arg(corner.x()).arg(corner.y())
                                                     .arg(QColor(c).name()).arg(contrast)));
        }
    }
}

int main(int argc, char *argv[])
{
    // A display of its own without a window manager, as run.sh's screen: a box has the keyboard
    // there only where it takes it.
    XvfbDisplay display("1280x800x24");
    if (!display.ok()) {
        qWarning("Xvfb could not be started");
        return 1;
    }
    // Made after the display, which it connects to as it is constructed, and so destroyed before
    // it.
    QApplication app(argc, argv);
    TestNamingDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_namingdialogs.moc"
