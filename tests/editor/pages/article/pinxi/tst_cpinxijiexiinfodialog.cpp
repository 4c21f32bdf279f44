// The annotation pop-up: the record of its mark found by number (a number no entry carries
// appends a new entry, never writing at a stale position), stored lines back as paragraphs,
// the second text's switch, its pictures in the page's own folder, the paste box.

#include "../articlefixture.h"
#include "cdialogcopy.h"
#include "clearformatsource.h"
#include "cpinxijiexiinfodialog.h"
#include "fieldcutandpaste.h"
#include "pinxirecords.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace articlefixture;

namespace {

struPinXiIconTxt icon(int id, const QString &title, const QString &key, const QStringList &lines = {})
{
    struPinXiIconTxt i;
    i.id = id;
    i.title = title;
    i.key = key;
    i.iconArr = lines;
    return i;
}

struPinXiMarkTxt mark(int index, const QStringList &lines = {})
{
    struPinXiMarkTxt m;
    m.index = index;
    m.textArr = lines;
    return m;
}

// A paste box as the clear-format dialog is: one plain-text edit named "plainTextEdit".
class PasteBox : public QDialog
{
public:
    PasteBox()
    {
        box = new QPlainTextEdit(this);
        box->setObjectName("plainTextEdit");
    }
    QPlainTextEdit *box;
};

} // namespace

class TstCPinXiJieXiInfoDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;
    CPinXiJieXiInfoDialog *m_popUp = nullptr;
    Boxes *m_boxes = nullptr;

    QTextEdit *box(int n) { return m_popUp->findChild<QTextEdit *>(QString("textEdit_jieshi_%1").arg(n)); }
    QLabel *label(const QString &name) { return m_popUp->findChild<QLabel *>(name); }
    void save() { m_popUp->findChild<QPushButton *>("pushButton_queren")->click(); }

private slots:
    void init()
    {
        openPage(m_dir.path(), "pinXi3001", "/keWen/pinXi1/");
        m_folder = CPinXiJieXiInfoDialog::pictureFolder();
        QVERIFY(m_folder.endsWith("/pinXi3001/keWen/pinXi/imgData/"));
        g_pinXiIconTxtList.clear();
        g_pinXiLineList.clear();
        g_pinXiRedList.clear();
        m_boxes = new Boxes;
        m_popUp = new CPinXiJieXiInfoDialog();
        m_popUp->show();
    }
    void cleanup()
    {
        delete m_popUp;
        delete m_boxes;
        ClearFormatSource::set({}, {});
    }

    void aNumberNoEntryCarriesAppendsItsEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("annotation") << "other";
        QTest::newRow("red word") << "zici";
        QTest::newRow("underline") << "pinju";
    }
    void aNumberNoEntryCarriesAppendsItsEntry()
    {
        QFETCH(QString, kind);
        g_pinXiIconTxtList = {icon(1, "背诵", "beisong", {"原来的"})};
        g_pinXiRedList = {mark(1, {"原来的"})};
        g_pinXiLineList = {mark(1, {"原来的"})};
        // A first visit at position 0, then a number no entry carries, saved twice.
        m_popUp->InitDialog(kind, 1, 3);
        press(label("label_popup_close"));
        m_popUp->InitDialog(kind, 99, 3);
        QCOMPARE(box(0)->toPlainText(), QString());
        box(0)->setPlainText("新的");
        save();
        m_popUp->InitDialog(kind, 99, 3);
        QCOMPARE(box(0)->toPlainText(), QString("新的"));
        box(0)->setPlainText("再改");
        save();
        if (kind == "other") {
            QCOMPARE(g_pinXiIconTxtList.size(), 2);
            QCOMPARE(g_pinXiIconTxtList.at(0).iconArr, QStringList{"原来的"});
            QCOMPARE(g_pinXiIconTxtList.at(1).id, 99);
            QCOMPARE(g_pinXiIconTxtList.at(1).iconArr, QStringList{"再改"});
        } else {
            const QList<struPinXiMarkTxt> &list = kind == "zici" ? g_pinXiRedList : g_pinXiLineList;
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.at(0).textArr, QStringList{"原来的"});
            QCOMPARE(list.at(1).index, 99);
            QCOMPARE(list.at(1).textArr, QStringList{"再改"});
        }
        // A second save in the same visit changes that entry.
        box(0)->setPlainText("第三次");
        save();
        QCOMPARE(kind == "other" ? g_pinXiIconTxtList.size() : (kind == "zici" ? g_pinXiRedList : g_pinXiLineList).size(), 2);
    }

    void aFreshPopUpSavesAnUnknownNumberWithoutCrashing()
    {
        for (const char *kind : {"zici", "pinju", "other"}) {
            CPinXiJieXiInfoDialog fresh;
            fresh.InitDialog(kind, 5, 0);
            fresh.findChild<QPushButton *>("pushButton_queren")->click();
        }
        QCOMPARE(g_pinXiRedList.size(), 1);
        QCOMPARE(g_pinXiLineList.size(), 1);
        QCOMPARE(g_pinXiIconTxtList.size(), 1);
        // Another kind touches no list.
        m_popUp->InitDialog("yuce", 5, 0);
        save();
        QCOMPARE(g_pinXiIconTxtList.size(), 1);
    }

    void storedLinesComeBackAsParagraphs()
    {
        g_pinXiIconTxtList = {icon(3, "思考", "sikao", {"第一段", "", "第三段&lt;b&gt;"})};
        m_popUp->InitDialog("other", 3, 0);
        QCOMPARE(box(0)->document()->blockCount(), 3);
        QCOMPARE(box(0)->toPlainText(), QString("第一段\n\n第三段<b>"));
        save();
        QCOMPARE(g_pinXiIconTxtList.first().iconArr, QStringList({"第一段", "", "第三段&lt;b&gt;"}));
        // Two visits change nothing.
        m_popUp->InitDialog("other", 3, 0);
        save();
        QCOMPARE(g_pinXiIconTxtList.first().iconArr, QStringList({"第一段", "", "第三段&lt;b&gt;"}));
    }

    // Moving text: the lines of a pop-up, with the indents the placeholder tool put in (the
    // program's pictures) and formatting, cut whole and pasted back are saved as they were.
    void cutAndPasteKeepsTheLines()
    {
        QStringList written;
        for (const bool moved : {false, true}) {
            g_pinXiIconTxtList = {icon(3, "思考", "sikao", {"第一段", "第<b>二</b>段"})};
            m_popUp->InitDialog("other", 3, 0);
            QTextCursor start(box(0)->document());
            start.insertHtml("<img src = ':/main/resource/image/main/baocun.png' />");
            start.insertHtml("<img src = ':/main/resource/image/main/baocun.png' />");
            QCOMPARE(FieldCutAndPaste::ownPictures(box(0)), 2);
            if (moved)
                QVERIFY(FieldCutAndPaste::cutAndPaste(box(0)));
            save();
            if (moved)
                QCOMPARE(g_pinXiIconTxtList.first().iconArr, written);
            written = g_pinXiIconTxtList.first().iconArr;
        }
        QVERIFY2(written.first().count("baocun.png") == 2, qPrintable(written.join('|')));
    }

    void kindLabelShowsTheMark()
    {
        g_pinXiIconTxtList = {icon(3, "思考", "sikao")};
        g_pinXiRedList = {mark(1)};
        g_pinXiLineList = {mark(1)};
        m_popUp->InitDialog("zici", 1, 0);
        QCOMPARE(label("label_gongneng_0")->text(), QString("字词"));
        m_popUp->InitDialog("pinju", 1, 0);
        QCOMPARE(label("label_gongneng_0")->text(), QString("品句"));
        m_popUp->InitDialog("other", 3, 0);
        QCOMPARE(label("label_gongneng_0")->text(), QString("思考"));
        QVERIFY(label("label_gongneng_0")->styleSheet().contains(":/pinxi/resource/image/pinxi/sikao_icon.png"));
    }

    void secondTextSwitch()
    {
        QVERIFY(writePicture(m_folder + "p2.png"));
        struPinXiMarkTxt hidden = mark(2);
        hidden.hideTxt = QStringList{"   "};
        struPinXiMarkTxt withPicture = hidden;
        withPicture.index = 3;
        withPicture.img1 = "p2.png";
        g_pinXiLineList = {mark(1), hidden, withPicture};
        auto *check = m_popUp->findChild<QCheckBox *>("checkBox");
        m_popUp->InitDialog("pinju", 3, 0);
        QVERIFY(check->isChecked() && box(1)->isEnabled() && label("label_delete_tupian_1")->isVisible());
        // Spaces only and no second picture: off, even after a visit that had it on.
        m_popUp->InitDialog("pinju", 2, 0);
        QVERIFY(!check->isChecked() && !box(1)->isEnabled());
        m_popUp->InitDialog("pinju", 1, 0);
        QVERIFY(!check->isChecked() && !box(1)->isEnabled());
        QVERIFY(!label("label_delete_tupian_0")->isVisible() && !label("label_delete_tupian_1")->isVisible());
        QVERIFY(label("label_tupian_0")->styleSheet().contains("upload_image.png"));
        // A hidden text typed and the box switched off is stored all the same.
        check->click();
        box(1)->setPlainText("藏起来");
        check->click();
        QVERIFY(!box(1)->isEnabled());
        save();
        QCOMPARE(g_pinXiLineList.first().hideTxt, QStringList{"藏起来"});
    }

    void picturesStayInThePagesFolder()
    {
        g_pinXiRedList = {mark(1)};
        m_popUp->InitDialog("zici", 1, 0);
        QSignalSpy asks(m_popUp, &CPinXiJieXiInfoDialog::uploadResourceFileSignal);
        press(label("label_tupian_0"));
        QCOMPARE(asks.size(), 1);
        QCOMPARE(asks.first(), QVariantList({"pinxiJiexi", 1, 0}));
        QVERIFY(writePicture(m_folder + "one.png"));
        m_popUp->importFileSucceed(m_folder + "one.png");
        QCOMPARE(m_popUp->pictureName(0), QString("one.png"));
        // A path outside the folder is not taken.
        press(label("label_tupian_0"));
        m_popUp->importFileSucceed(m_dir.path() + "/elsewhere.png");
        QCOMPARE(m_popUp->pictureName(0), QString("one.png"));
        // Closing keeps the record as it was; the copied file stays.
        press(label("label_popup_close"));
        QCOMPARE(g_pinXiRedList.first().img, QString());
        QVERIFY(QFile::exists(m_folder + "one.png"));

        QVERIFY(writePicture(m_folder + "two.png"));
        struPinXiMarkTxt both = mark(1);
        both.img = "one.png";
        both.img1 = "two.png";
        g_pinXiRedList = {both};
        m_popUp->InitDialog("zici", 1, 0);
        press(label("label_delete_tupian_1"));
        QVERIFY(!QFile::exists(m_folder + "two.png"));
        QVERIFY(QFile::exists(m_folder + "one.png"));
        QVERIFY(label("label_tupian_1")->styleSheet().contains("upload_image.png"));
        QVERIFY(!label("label_tupian_0")->styleSheet().contains("upload_image.png"));
        // The record names the removed file until the next save.
        QCOMPARE(g_pinXiRedList.first().img1, QString("two.png"));
        save();
        QCOMPARE(g_pinXiRedList.first().img1, QString());
        QCOMPARE(g_pinXiRedList.first().img, QString("one.png"));
    }

    void pasteWithoutFormat()
    {
        g_pinXiRedList = {mark(1)};
        m_popUp->InitDialog("zici", 1, 0);
        // The drag gate: the first press on the title of a new pop-up does not drag.
        auto *bg = m_popUp->findChild<CDialogCopy *>("widget_bg");
        g_dialogDragEnabled = false;
        press(bg);
        QVERIFY(!g_dialogDragEnabled);
        press(bg);
        QVERIFY(g_dialogDragEnabled);
        // No paste box made by the window: the tool does nothing.
        press(label("label_clear_geshi"));
        QCOMPARE(box(0)->toPlainText(), QString());

        PasteBox *made = nullptr;
        ClearFormatSource::set([&made] { return made = new PasteBox; },
                               [](QDialog *d) { static_cast<PasteBox *>(d)->box->clear(); });
        bool confirm = false;
        m_boxes->script = [&confirm](QDialog *d) {
            static_cast<PasteBox *>(d)->box->setPlainText("<b>纯</b>文本");
            d->done(confirm ? QDialog::Accepted : QDialog::Rejected);
        };
        focus(box(0));
        press(label("label_clear_geshi"));
        QVERIFY(made);
        QVERIFY(!g_dialogDragEnabled);
        QCOMPARE(box(0)->toPlainText(), QString());
        confirm = true;
        press(label("label_clear_geshi"));
        QCOMPARE(box(0)->toPlainText(), QString("<b>纯</b>文本"));
        // The placeholder picture goes to the focused box.
        press(label("label_konggezhanwei"));
        QVERIFY(box(0)->toHtml().contains("baocun.png"));
    }

    // The pop-up as the teacher sees it: its function, the lines as typed, the hidden answer.
    void shownPopUp()
    {
        QVERIFY(writePicture(m_folder + "yue.png"));
        struPinXiIconTxt i = icon(2, "思考", "sikao", {"想一想：诗人为什么<b>低头</b>？", "&lt;img src=x onerror=alert(1)&gt;"});
        i.img = "yue.png";
        i.hideTxt = QStringList{"因为思念故乡。"};
        g_pinXiIconTxtList = {i};
        m_popUp->InitDialog("other", 2, 3);
        m_popUp->resize(679, 692);
        const QImage shot = screenshot(m_popUp, "pinxi-popup");
        QCOMPARE(shotSize(shot), QSize(679, 692));
        QVERIFY(hasContent(shot));
        const QString texts = shownTexts(m_popUp).join(" | ");
        for (const QString &shown : {QString("思考"), QString("想一想：诗人为什么低头？\n<img src=x onerror=alert(1)>"),
                                     QString("是否点击显示内容2"), QString("因为思念故乡。")})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not in: " + texts));
    }
};

QTEST_MAIN(TstCPinXiJieXiInfoDialog)
#include "tst_cpinxijiexiinfodialog.moc"
