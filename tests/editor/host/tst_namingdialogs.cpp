// The two naming dialogs: the trimmed name goes out by the signal of the dialog (or of the
// rename mode), closing sends nothing, and nothing is checked.

#include <QtTest>

#include "caddkewendialog.h"
#include "crenameitemdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
};

void TestNamingDialogs::formsAsTheTeacherSeesThem()
{
    CAddKeWenDialog add;
    QCOMPARE(add.windowTitle(), QStringLiteral("新建课文"));
    QCOMPARE(add.findChild<QLabel *>("label_title")->text(), QStringLiteral("新建目录"));
    QCOMPARE(add.findChild<QLineEdit *>("lineEdit")->placeholderText(), QStringLiteral("请输入目录名称"));
    QCOMPARE(add.findChild<QPushButton *>("pushButton_queren")->text(), QStringLiteral("确认"));
    QVERIFY(add.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(add.testAttribute(Qt::WA_TranslucentBackground));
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
    QTEST(sent.at(0).at(0).toString(), "sent");
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestNamingDialogs::closeLabelSendsNothing()
{
    CAddKeWenDialog add;
    QSignalSpy addSent(&add, &CAddKeWenDialog::addKeWenNameItemSignal);
    add.show();
    add.findChild<QLineEdit *>("lineEdit")->setText("名字");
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
    dialog.setRenameItemText(" 旧名 ", mode);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton_queren"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QTEST(int(item.size()), "item");
    QTEST(int(lanMu.size()), "lanMu");
    QTEST(int(neiRong.size()), "neiRong");
    for (QSignalSpy *spy : {&item, &lanMu, &neiRong}) {
        if (!spy->isEmpty())
            QCOMPARE(spy->at(0).at(0).toString(), QStringLiteral("旧名"));
    }
}

QTEST_MAIN(TestNamingDialogs)
#include "tst_namingdialogs.moc"
