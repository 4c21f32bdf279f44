// The article pop-up editor: a new pop-up numbered after the greatest, the pop-up of a mark
// found by its number (the last entry shown, the first changed), lines as paragraphs, its
// picture in the page's own folder, the close mark and the paste box.

#include "../articlefixture.h"
#include "clearformatsource.h"
#include "cwenzhangtankuangdialog.h"
#include "picturelabel.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace articlefixture;

namespace {

// Builds one list entry in memory. Only number and title must be given; lines and picture default
// to empty, so a test names just the fields it checks.
struTanKuangInfo popup(int number, const QString &name, const QStringList &lines = {}, const QString &img = {})
{
    struTanKuangInfo p;
    p.dataIndex = number;
    p.name = name;
    p.iconArr = lines;
    p.img = img;
    return p;
}

} // namespace

// The "saved" column below holds a QList<int>, and QTest stores its column values by meta type.
Q_DECLARE_METATYPE(QList<int>)

class TstCWenZhangTanKuangDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends with a slash, as init() checks, so a bare file name can be appended to it directly.
    QString m_folder;
    Boxes *m_boxes = nullptr;
    CWenZhangTanKuangDialog *m_popUp = nullptr;

    // The helpers look widgets up by object name. findChild gives null for an unknown name, so
    // renaming a widget in the form breaks these tests at run time, not at compile time.
    QLineEdit *title() { return m_popUp->findChild<QLineEdit *>("lineEdit_biaoti"); }
    QTextEdit *content() { return m_popUp->findChild<QTextEdit *>("textEdit_neirong"); }
    QLabel *label(const char *name) { return m_popUp->findChild<QLabel *>(name); }
    // click() runs the connected slots before it returns, so the list can be compared on the next
    // line.
    void save() { m_popUp->findChild<QPushButton *>("pushButton_queren")->click(); }

private slots:
    // QtTest runs this before each test function and each data row. The page is opened first
    // because the picture folder lies inside it.
    void init()
    {
        openPage(m_dir.path(), "spoken3004", "/spoken/kewen/");
        m_folder = CWenZhangTanKuangDialog::pictureFolder();
        QVERIFY(m_folder.endsWith("/spoken3004/spoken/images/"));
        // The list is global and outlives the dialog; entries left by an earlier test would change
        // the next number.
        g_wenZhangTanKuangList.clear();
        m_boxes = new Boxes;
        m_popUp = new CWenZhangTanKuangDialog();
        m_popUp->show();
    }
    void cleanup()
    {
        delete m_popUp;
        delete m_boxes;
        // This setting is static too, so the paste box that one test installs has to be taken out
        // again here.
        ClearFormatSource::set({}, {});
    }

    void newPopUpNumbers_data()
    {
        QTest::addColumn<QList<int>>("saved");
        QTest::addColumn<int>("next");
        QTest::newRow("empty list") << QList<int>{} << 1;
        // The next number is the greatest plus one: 5 gives 6. Neither the gap at 3 nor the count
        // of entries (3 + 1 = 4) decides it.
        QTest::newRow("1, 2 and 5") << QList<int>{1, 2, 5} << 6;
    }
    void newPopUpNumbers()
    {
        QFETCH(QList<int>, saved);
        QFETCH(int, next);
        for (int n : saved)
            g_wenZhangTanKuangList << popup(n, QString::number(n));
        // -1 asks for a new pop-up, which saving appends at the end of the list.
        m_popUp->InitDialog(-1);
        title()->setText("   ");
        save();
        QCOMPARE(g_wenZhangTanKuangList.last().dataIndex, next);
        // A title of blanks only is stored empty.
        QCOMPARE(g_wenZhangTanKuangList.last().name, QString());
        QCOMPARE(m_popUp->result(), int(QDialog::Accepted));
    }

    void linesComeBackAsParagraphs()
    {
        m_popUp->InitDialog(-1);
        content()->setPlainText("第一段\n\n第三段");
        save();
        QCOMPARE(g_wenZhangTanKuangList.first().iconArr, QStringList({"第一段", "", "第三段"}));
        // The list was empty, so the pop-up just saved got number 1 and is reopened by it.
        m_popUp->InitDialog(1);
        // Three blocks show that each stored line, the empty one too, becomes its own paragraph.
        // Saving again must neither merge nor add lines, and must overwrite the entry instead of
        // appending a second.
        QCOMPARE(content()->document()->blockCount(), 3);
        save();
        QCOMPARE(g_wenZhangTanKuangList.first().iconArr, QStringList({"第一段", "", "第三段"}));
        QCOMPARE(g_wenZhangTanKuangList.size(), 1);
    }

    void twoEntriesOfOneNumber()
    {
        // Both entries carry number 3. Loading shows the last one, while saving writes to the
        // first, so index 0 takes the new title and index 1 keeps its own.
        g_wenZhangTanKuangList = {popup(3, "前"), popup(3, "后")};
        m_popUp->InitDialog(3);
        QCOMPARE(title()->text(), QString("后"));
        title()->setText("改");
        save();
        QCOMPARE(g_wenZhangTanKuangList.at(0).name, QString("改"));
        QCOMPARE(g_wenZhangTanKuangList.at(1).name, QString("后"));
    }

    void aMarkWithoutItsPopUpStartsEmpty()
    {
        g_wenZhangTanKuangList = {popup(3, "三", {"内容"})};
        // Opening number 3 first fills the fields, so the empty ones after opening 8 prove that
        // old text is cleared.
        m_popUp->InitDialog(3);
        m_popUp->InitDialog(8);
        QCOMPARE(title()->text(), QString());
        QCOMPARE(content()->toPlainText(), QString());
        title()->setText("八");
        save();
        // The new entry keeps the number asked for, 8, and not the greatest plus one, which would
        // be 4.
        QCOMPARE(g_wenZhangTanKuangList.last().dataIndex, 8);
    }

    void closeMarkSavesNothing()
    {
        g_wenZhangTanKuangList = {popup(1, "一")};
        m_popUp->InitDialog(1);
        title()->setText("改了");
        // Even after a confirmed paste the pop-up was not saved.
        ClearFormatSource::set([] {
            // The paste box is a plain dialog with one text field; the field is its child and is
            // deleted along with it.
            auto *d = new QDialog;
            new QPlainTextEdit(d);
            return d;
        }, {});
        // Set before the press below, since that press opens the box and the script has to fill
        // and accept it.
        m_boxes->script = [](QDialog *d) {
            d->findChild<QPlainTextEdit *>()->setPlainText("粘贴");
            d->accept();
        };
        focus(content());
        press(label("label_clear_geshi"));
        // The pasted text did reach the editor, so the close mark has a real change to discard
        // besides the title.
        QCOMPARE(content()->toPlainText(), QString("粘贴"));
        press(label("label_popup_close"));
        QCOMPARE(m_popUp->result(), int(QDialog::Rejected));
        QVERIFY(!m_popUp->isVisible());
        QCOMPARE(g_wenZhangTanKuangList.first().name, QString("一"));
    }

    void pictureInThePagesFolder()
    {
        QVERIFY(writePicture(m_folder + "p.png"));
        g_wenZhangTanKuangList = {popup(1, "一", {}, "p.png")};
        m_popUp->InitDialog(1);
        QVERIFY(PictureLabel::styleSheet(label("label_tupian_upload")).contains(m_folder + "p.png"));
        // The spy has to exist before the press, or the signal would be missed. The press only
        // asks for an upload; the result comes back through importFileSucceed, which this test
        // calls itself further down.
        QSignalSpy asks(m_popUp, &CWenZhangTanKuangDialog::uploadResourceFileSignal);
        press(label("label_tupian_upload"));
        QCOMPARE(asks.first(), QVariantList({"wenzhangTanKuang", 1, 0}));
        // Deleting and closing: the file is gone, the entry still names it.
        press(label("label_delete_tupian"));
        // The file is removed at the press itself, not held back until the pop-up is saved.
        QVERIFY(!QFile::exists(m_folder + "p.png"));
        press(label("label_popup_close"));
        QCOMPARE(g_wenZhangTanKuangList.first().img, QString("p.png"));
        // A name that is no file name is neither shown nor removed.
        QVERIFY(writePicture(m_dir.path() + "/keep.png"));
        g_wenZhangTanKuangList = {popup(2, "二", {}, "../../../../../keep.png")};
        m_popUp->InitDialog(2);
        QCOMPARE(m_popUp->pictureName(), QString());
        QVERIFY(QFile::exists(m_dir.path() + "/keep.png"));
        // A full path goes in and only its last part, "new.png", is kept. No such file was written
        // here, so the name is taken without the file existing.
        m_popUp->importFileSucceed(m_folder + "new.png");
        QCOMPARE(m_popUp->pictureName(), QString("new.png"));
        save();
        QCOMPARE(g_wenZhangTanKuangList.first().img, QString("new.png"));
    }

    // The pop-up as the teacher sees it: its word and lines, markup as text.
    void shownPopUp()
    {
        QVERIFY(writePicture(m_folder + "shuang.png"));
        // The second line holds a real image tag, which shows as one object character (U+FFFC).
        // The third holds escaped brackets, which must appear as the literal characters < and >
        // and not turn into a picture.
        g_wenZhangTanKuangList = {popup(2, "霜", {"秋天的霜", "<img src = ':/main/resource/image/main/baocun.png' />白白的",
                                                  "&lt;img src=x onerror=alert(1)&gt;"},
                                        "shuang.png")};
        m_popUp->InitDialog(2);
        const QImage shot = screenshot(m_popUp, "wenzhang-popup");
        QCOMPARE(shotSize(shot), QSize(420, 470));
        QVERIFY(hasContent(shot));
        const QString texts = shownTexts(m_popUp).join(" | ");
        // The three lines are expected as one text joined by newlines, so their order is checked
        // as well.
        for (const QString &shown : {QString("编辑弹窗"), QString("霜"), QString("秋天的霜\n\uFFFC白白的\n<img src=x onerror=alert(1)>")})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not in: " + texts));
    }
};

QTEST_MAIN(TstCWenZhangTanKuangDialog)
#include "tst_cwenzhangtankuangdialog.moc"
