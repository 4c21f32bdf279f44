// What a teacher typed into a box that is open when the program ends: each box is opened the
// way the editor opens it, typed into, and the ending settles it as it settles every box, from
// inside the box's own loop. A pop-up of a page hands its typing into the page, which the ending
// then saves (its file holds the typing); a box whose OK only reaches the platform sends nothing
// and the log names what was typed. A large paste still going into a box by bands goes in whole
// before the box is handed on. Every box opens with the keyboard in its first field, the first
// time and when it is opened again, so that what she types at once is not lost.

#include "caddkechengdialog.h"
#include "caddkewendialog.h"
#include "caddtimustackdialog.h"
#include "cclearformatdialog.h"
#include "cdatainterface.h"
#include "chaocidialog.h"
#include "clearformatsource.h"
#include "clessonpinxidialog.h"
#include "clessonshizidialog.h"
#include "cshengzirenshidialog.h"
#include "cmubanxuanzedialog.h"
#include "commonfixture.h"
#include "controlrole.h"
#include "crenameitemdialog.h"
#include "ctaskdetaildialog.h"
#include "ctiankongtwodialog.h"
#include "exerciseglobals.h"
#include "cwenzhangdialog.h"
#include "czicirenzidialog.h"
#include "editorglobals.h"
#include "endingboxes.h"
#include "endsignals.h"
#include "frmmessageboxdialog.h"
#include "haocipagefile.h"
#include "pagetemplates.h"
#include "pagetextedit.h"
#include "pastes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QStringList &logged()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler g_previous = nullptr;

void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    logged() << text;
    if (g_previous)
        g_previous(type, context, text);
}

void press(QObject *target)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->insert(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(field))
        rich->insertPlainText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->insertPlainText(text);
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The box as the editor opens it: what opens it (and runs it until it is gone), a step inside
// it that opens a box over it (the paste box of a pop-up) or leads to where she types (the
// wizard's next step), and what the ending left where the box's OK hands its typing on: the page
// file written as the ending writes it, or the log.
struct Opening
{
    std::function<void()> open;
    std::function<void(QWidget *box)> inside;
    std::function<QString()> kept;
    std::shared_ptr<QObject> owner;
};

using MakeOpening = std::function<Opening(const QString &root)>;

// A page editor shown on a page of the course under root, as the editor window shows it.
template <typename Editor>
std::shared_ptr<Editor> showPage(const QString &key, const QString &file, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        CommonFixture::writeFile(file, bytes);
    auto editor = std::make_shared<Editor>();
    editor->resize(1004, 745);
    editor->show();
    editor->load(key, file);
    return editor;
}

template <typename Editor>
std::function<QString()> pageFile(const std::shared_ptr<Editor> &editor, const QString &key, const QString &file)
{
    const std::weak_ptr<Editor> page = editor;
    return [page, key, file] {
        const auto shown = page.lock();
        return shown && shown->save(key, file) ? readText(file) : QStringLiteral("<not saved>");
    };
}

std::function<QString()> theLog()
{
    return [] { return logged().join(QLatin1Char('\n')); };
}

// Typed at the end of a field of the page, the field taking the focus as at a click.
void toEnd(QTextEdit *edit, const QString &text)
{
    edit->setFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
    edit->insertPlainText(text);
}

Opening wenZhangPopUp(const QString &root, bool paste)
{
    const QString file = CommonFixture::openPageFolder(root, "spoken3004", "/spoken/kewen/") + "js/json.js";
    g_wenZhangTanKuangList.clear();
    auto editor = showPage<CWenZhangDialog>(
        "wenzhang", file,
        "spokeData = {h1:{align:\"center\",content:\"\",iconTxt:[]},h2:{align:\"center\",content:\"\",iconTxt:[]},"
        "h3:{align:\"center\",content:\"\",iconTxt:[]}, spokeTxt: [{img:\"\",content:\"\",iconTxt:[]},],bg:\"\","
        "footer:\"\"}");
    toEnd(editor->findChild<QTextEdit *>("textEdit_dabiaoti"), QStringLiteral("标题"));
    Opening opening;
    opening.open = [page = editor.get()] { page->insertPopUpMark(); };
    if (paste) {
        // The window's page table hands the family its paste box.
        ClearFormatSource::set([] { return new CClearformatDialog(); },
                               [](QDialog *d) { static_cast<CClearformatDialog *>(d)->InitDialog(); });
        opening.inside = [](QWidget *popUp) {
            for (QWidget *w : popUp->findChildren<QWidget *>()) {
                if (ControlRole::action(w) == QLatin1String("clearFormat")) {
                    press(w);
                    return;
                }
            }
        };
    }
    opening.kept = pageFile(editor, "wenzhang", file);
    opening.owner = editor;
    return opening;
}

Opening tianKongPopUp(const QString &root)
{
    const QString file = CommonFixture::openPageFolder(root, "wNull133", "/wNull1/") + "js/json.js";
    g_tanKuangInfoList.clear();
    auto editor = showPage<CTianKongTwoDialog>("wNull2", file, "spokeData = {}");
    editor->textEdit()->setFocus();
    Opening opening;
    opening.open = [page = editor.get()] { page->insertPopUpMark(); };
    opening.kept = pageFile(editor, "wNull2", file);
    opening.owner = editor;
    return opening;
}

Opening pinXiPopUp(const QString &root)
{
    const QString file = CommonFixture::openPageFolder(root, "pinXi3001", "/keWen/pinXi1/") + "js/json.js";
    g_pinXiIconTxtList.clear();
    g_pinXiLineList.clear();
    g_pinXiRedList.clear();
    auto editor = showPage<CLessonPinXiDialog>(
        "pinxi", file,
        "szData = {szTxt: [{content:\"\",iconTxt:[],},],underLineTxt: {title:'品句',lineArr:[]},"
        "redTxt: {title:'品词',redArr:[]},footer:\"\"};");
    toEnd(editor->findChild<QTextEdit *>("textEdit_zhengwen"), QStringLiteral("春花"));
    Opening opening;
    opening.open = [page = editor.get()] { press(page->findChild<QLabel *>("label_beisong")); };
    opening.kept = pageFile(editor, "pinxi", file);
    opening.owner = editor;
    return opening;
}

Opening haoCiPopUp(const QString &root)
{
    const QString file = CommonFixture::openPageFolder(root, "nice3003", "/nice/") + "js/json.js";
    g_haoCiJieXiList.clear();
    auto editor = showPage<CHaoCiDialog>("nice", file, "ni_data = {word:['鸟(niǎo)语']}");
    Opening opening;
    opening.open = [page = editor.get()] {
        press(page->findChild<QLabel *>("label_jiexi_" + page->identities().value(0)));
    };
    opening.kept = pageFile(editor, "nice", file);
    opening.owner = editor;
    return opening;
}

Opening renZiEntry(const QString &root)
{
    const QString file = CommonFixture::openPageFolder(root, "rendu3202", "/rendu/") + "js/json.js";
    auto editor = showPage<CZiCiRenZiDialog>("renzi", file,
                                             "txData = {songs:[[],[]],fonts:[],words:[],fontLog:[],wordLog:[]};");
    Opening opening;
    opening.open = [page = editor.get()] { page->findChild<QPushButton *>("pushButton_add_zici")->click(); };
    opening.kept = pageFile(editor, "renzi", file);
    opening.owner = editor;
    return opening;
}

// The new-character card's entry box, opened from the card shown with its strip of characters.
Opening shengZiEntry(const QString &root)
{
    const QString file = CommonFixture::openPageFolder(root, "shiZi3201", "/keWen/shiZi/szTab1/") + "js/json.js";
    auto strip = std::make_shared<QWidget>();
    auto *stripLayout = new QHBoxLayout(strip.get());
    auto card = std::make_shared<CShengZiRenShiDialog>();
    card->setStripLayout(strip.get(), stripLayout);
    card->setMediaPath(false);
    card->load("shengzi", file);
    card->addEmptyRows();
    card->show();
    Opening opening;
    opening.open = [page = card.get()] { page->findChild<QPushButton *>("pushButton_luru")->click(); };
    // The card's characters, which the window puts on the strip and saves.
    opening.kept = [page = std::weak_ptr<CShengZiRenShiDialog>(card)] {
        QStringList characters;
        if (const auto shown = page.lock()) {
            for (const SubPageStripEditor::SubPage &sub : shown->subPages())
                characters << sub.text;
        }
        return characters.join(QLatin1Char(' '));
    };
    // The strip goes after the card that holds it.
    opening.owner = std::shared_ptr<QObject>(strip.get(), [strip, card](QObject *) mutable {
        card.reset();
        strip.reset();
    });
    return opening;
}

// The new-character card opens its lesson text with the page's "kewenshizi.js", which the box
// writes itself.
Opening lessonText(const QString &root)
{
    const QString file = CommonFixture::openPageFolder(root, "shiZi3201", "/keWen/shiZi/szTab1/") + "js/kewenshizi.js";
    PageTemplates::setMuBanType("kewenshizi", 1);
    auto box = std::make_shared<CLessonShiZiDialog>();
    Opening opening;
    opening.open = [dialog = box.get(), file] {
        dialog->openFile(file);
        DialogRunner::exec(dialog);
    };
    opening.kept = [file] { return readText(file); };
    opening.owner = box;
    return opening;
}

// A box of the platform, made and run as its opener in the editor makes and runs it.
template <typename Box>
Opening platformBox(const std::function<void(Box *)> &prepare)
{
    auto box = std::make_shared<Box>();
    Opening opening;
    opening.open = [dialog = box.get(), prepare] {
        prepare(dialog);
        DialogRunner::exec(dialog);
    };
    opening.kept = theLog();
    opening.owner = box;
    return opening;
}

} // namespace

Q_DECLARE_METATYPE(MakeOpening)

class TestTypedBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        g_previous = qInstallMessageHandler(keepLog);
        EndingBoxes::install();
        // A notice is told, never waited on; every other box runs for real.
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *notice = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                m_notices << notice->findChild<QLabel *>("label_message")->text();
                return int(QDialog::Rejected);
            }
            return dialog->exec();
        });
        // The platform answers with no rows and counts what it is asked.
        CDataInterface::setReplySource([this](int, const struSqlParam &) {
            ++m_requests;
            return QStringLiteral("{\"Code\":0,\"Info\":[]}");
        });
    }
    void cleanupTestCase()
    {
        CDataInterface::setReplySource({});
        DialogRunner::setRunner({});
        qInstallMessageHandler(g_previous);
    }

    void anOpenBoxKeepsItsTyping_data();
    void anOpenBoxKeepsItsTyping();
    void aPasteGoingIntoABoxGoesInWhole();
    void aBoxOpenedAgainTakesTypingInItsFirstField_data();
    void aBoxOpenedAgainTakesTypingInItsFirstField();

private:
    QTemporaryDir m_dir;
    int m_requests = 0;
    QStringList m_notices;
    EndSignals m_ending;
};

void TestTypedBoxes::anOpenBoxKeepsItsTyping_data()
{
    QTest::addColumn<MakeOpening>("make");
    QTest::addColumn<QString>("box");     // the class of the box typed into
    QTest::addColumn<QString>("field");   // its field
    QTest::addColumn<bool>("platform");   // its OK reaches the platform: nothing is sent

    QTest::newRow("文章弹框") << MakeOpening([](const QString &root) { return wenZhangPopUp(root, false); })
                          << "CWenZhangTanKuangDialog"
                          << "lineEdit_biaoti" << false;
    QTest::newRow("文章弹框, 格式化文本") << MakeOpening([](const QString &root) { return wenZhangPopUp(root, true); })
                                   << "CClearformatDialog"
                                   << "plainTextEdit" << false;
    QTest::newRow("填空弹框") << MakeOpening(tianKongPopUp) << "CTianKongTwoTanKuangDialog"
                          << "textEdit_neirong" << false;
    QTest::newRow("拼析解析") << MakeOpening(pinXiPopUp) << "CPinXiJieXiInfoDialog"
                          << "textEdit_jieshi_0" << false;
    QTest::newRow("好词解析") << MakeOpening(haoCiPopUp) << "CHaoCiJieXiDialog"
                          << "textEdit_neirong" << false;
    QTest::newRow("认字") << MakeOpening(renZiEntry) << "CAddZiCiRenZiDialog"
                        << "lineEdit_zici" << false;
    QTest::newRow("生字录入") << MakeOpening(shengZiEntry) << "CShiZiShengZiDialog"
                          << "lineEdit_word" << false;
    QTest::newRow("课文识字") << MakeOpening(lessonText) << "CLessonShiZiDialog"
                          << "textEdit_zhengwen" << false;
    QTest::newRow("新建课程") << MakeOpening([](const QString &) {
        return platformBox<CAddKeChengDialog>([](CAddKeChengDialog *d) { d->InitKeChengDialog(0); });
    }) << "CAddKeChengDialog"
                          << "textEdit_gaishu" << true;
    QTest::newRow("新建栏目") << MakeOpening([](const QString &) {
        return platformBox<CMuBanXuanZeDialog>([](CMuBanXuanZeDialog *d) {
            bNewLanMu = true;
            d->setLineEditStatus();
        });
    }) << "CMuBanXuanZeDialog"
                          << "lineEdit" << true;
    QTest::newRow("任务详情") << MakeOpening([](const QString &) {
        return platformBox<CTaskDetailDialog>([](CTaskDetailDialog *d) { d->InitDialog(); });
    }) << "CTaskDetailDialog"
                          << "textEdit" << true;
}

void TestTypedBoxes::anOpenBoxKeepsItsTyping()
{
    QFETCH(MakeOpening, make);
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(bool, platform);
    const QString typed = QStringLiteral("结束前打的字 %1").arg(QTest::currentDataTag());
    const Opening opening = make(m_dir.path() + "/" + QTest::currentDataTag());
    logged().clear();
    m_notices.clear();

    // Once the box is on top (over the box it is opened from): typed into, then the ending.
    QString kept;
    QString title;
    int requests = -1;
    bool ended = false;
    bool openedInside = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || ended)
            return;
        if (box != QLatin1String(top->metaObject()->className())) {
            if (opening.inside && !openedInside) {
                openedInside = true;
                QTimer::singleShot(0, top, [&opening, top] { opening.inside(top); });
            }
            return;
        }
        ended = true;
        poll.stop();
        // Named in the window list in the teacher's words, as every box is.
        title = top->windowTitle();
        QWidget *where = top->findChild<QWidget *>(field);
        QVERIFY2(where, qPrintable(field));
        typeInto(where, typed);
        const int before = m_requests;
        // A logout with nobody to ask: every box is settled as at a signal, and the page is saved
        // from inside the loop of the box it was opened from.
        QVERIFY(m_ending.commitData([] { return false; }));
        requests = m_requests - before;
        kept = opening.kept();
    });
    poll.start();
    opening.open();

    QVERIFY2(ended, qPrintable(m_notices.join(" | ")));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(title.contains(QRegularExpression(QStringLiteral("^[\\x{4e00}-\\x{9fff}]+$"))), qPrintable(title));
    QVERIFY2(kept.contains(typed), qPrintable(kept));
    if (platform)
        QCOMPARE(requests, 0);
}

// A table of 800 rows pasted into the pop-up's rich field goes in by bands; the logout with
// nobody to ask comes after the first band: the box is handed on with every row.
void TestTypedBoxes::aPasteGoingIntoABoxGoesInWhole()
{
    const Opening opening = wenZhangPopUp(m_dir.path() + "/paste", false);
    QString kept;
    bool pastingAtTheEnding = false;
    QPointer<PageTextEdit> field;
    QTimer::singleShot(0, this, [&] {
        QWidget *top = QApplication::activeModalWidget();
        field = top ? top->findChild<PageTextEdit *>("textEdit_neirong") : nullptr;
        QVERIFY(field);
        auto *data = new QMimeData;
        data->setHtml(Pastes::browserTable(800));
        QApplication::clipboard()->setMimeData(data);
        field->setFocus();
        // After the first band, from the loop: the paste goes on by turns.
        connect(field->document(), &QTextDocument::contentsChange, field, [&] {
            QObject::disconnect(field->document(), &QTextDocument::contentsChange, field, nullptr);
            QTimer::singleShot(0, this, [&] {
                pastingAtTheEnding = field && field->isPasting();
                QVERIFY(m_ending.commitData([] { return false; }));
                kept = opening.kept();
            });
        });
        field->paste();
    });
    opening.open();

    QVERIFY(pastingAtTheEnding);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(kept.contains(QStringLiteral("第0行")), qPrintable(kept.left(2000)));
    QVERIFY2(kept.contains(QStringLiteral("第799行")) && kept.contains(QStringLiteral("LAST")), qPrintable(kept.right(2000)));
}

void TestTypedBoxes::aBoxOpenedAgainTakesTypingInItsFirstField_data()
{
    QTest::addColumn<MakeOpening>("make");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");   // its first field

    QTest::newRow("填空弹框") << MakeOpening(tianKongPopUp) << "CTianKongTwoTanKuangDialog"
                          << "lineEdit_biaoti";
    QTest::newRow("文章弹框") << MakeOpening([](const QString &root) { return wenZhangPopUp(root, false); })
                          << "CWenZhangTanKuangDialog"
                          << "lineEdit_biaoti";
    QTest::newRow("拼析解析") << MakeOpening(pinXiPopUp) << "CPinXiJieXiInfoDialog"
                          << "textEdit_jieshi_0";
    QTest::newRow("好词解析") << MakeOpening(haoCiPopUp) << "CHaoCiJieXiDialog"
                          << "textEdit_neirong";
    QTest::newRow("认字") << MakeOpening(renZiEntry) << "CAddZiCiRenZiDialog"
                        << "lineEdit_zici";
    QTest::newRow("生字录入") << MakeOpening(shengZiEntry) << "CShiZiShengZiDialog"
                          << "lineEdit_word";
    QTest::newRow("课文识字") << MakeOpening(lessonText) << "CLessonShiZiDialog"
                          << "textEdit_dabiaoti";
    QTest::newRow("格式化文本") << MakeOpening([](const QString &) {
        return platformBox<CClearformatDialog>([](CClearformatDialog *d) { d->InitDialog(); });
    }) << "CClearformatDialog"
                           << "plainTextEdit";
    QTest::newRow("重命名") << MakeOpening([](const QString &) {
        return platformBox<CRenameItemDialog>(
            [](CRenameItemDialog *d) { d->setRenameItemText(QStringLiteral("第一单元"), CRenameItemDialog::TreeItem); });
    }) << "CRenameItemDialog"
                         << "lineEdit";
    QTest::newRow("新建课文") << MakeOpening([](const QString &) {
        return platformBox<CAddKeWenDialog>([](CAddKeWenDialog *d) { d->resetAddKeWenDialog(); });
    }) << "CAddKeWenDialog"
                          << "lineEdit";
    QTest::newRow("新建课程") << MakeOpening([](const QString &) {
        return platformBox<CAddKeChengDialog>([](CAddKeChengDialog *d) { d->InitKeChengDialog(0); });
    }) << "CAddKeChengDialog"
                          << "lineEdit_kecheng";
    QTest::newRow("新建栏目") << MakeOpening([](const QString &) {
        return platformBox<CMuBanXuanZeDialog>([](CMuBanXuanZeDialog *d) {
            bNewLanMu = true;
            d->setLineEditStatus();
        });
    }) << "CMuBanXuanZeDialog"
                          << "lineEdit";
    QTest::newRow("任务详情") << MakeOpening([](const QString &) {
        return platformBox<CTaskDetailDialog>([](CTaskDetailDialog *d) { d->InitDialog(); });
    }) << "CTaskDetailDialog"
                          << "textEdit";
    // The wizard's first step is chosen from lists; she types from the step its "下一步" shows.
    QTest::newRow("新建题目") << MakeOpening([](const QString &) {
        Opening opening = platformBox<CAddTiMuStackDialog>([](CAddTiMuStackDialog *d) {
            g_tiMuMode = QStringLiteral("new");
            d->initAddTiMu();
        });
        opening.inside = [](QWidget *wizard) { press(wizard->findChild<QLabel *>("label_xiayibu")); };
        return opening;
    }) << "CAddTiMuStackDialog"
                          << "CAddXuanZeTiDialog/lineEdit";
}

// The box opened, typed into at once where the keyboard is, the focus then left elsewhere (as a
// click on its OK or into another field leaves it) and the box closed; opened again, what she
// types at once goes into its first field again.
void TestTypedBoxes::aBoxOpenedAgainTakesTypingInItsFirstField()
{
    QFETCH(MakeOpening, make);
    QFETCH(QString, box);
    QFETCH(QString, field);
    const Opening opening = make(m_dir.path() + "/focus/" + QTest::currentDataTag());
    // The window the box stands over: the window system makes it active again when the box closes.
    QWidget window;
    window.resize(400, 300);
    window.show();

    for (int opened = 1; opened <= 2; ++opened) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString first;
        QString focused;
        bool typed = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *top = QApplication::activeModalWidget();
            if (typed || !top || box != QLatin1String(top->metaObject()->className())
                || QApplication::activeWindow() != top)
                return;
            typed = true;
            poll.stop();
            if (opening.inside)
                opening.inside(top);
            QWidget *focus = QApplication::focusWidget();
            focused = focus ? focus->objectName() : QStringLiteral("(none)");
            QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("typed%1").arg(opened));   // to the focus
            // A field of a step is named "step/field".
            QWidget *firstField = top;
            for (const QString &name : field.split(QLatin1Char('/')))
                firstField = firstField ? firstField->findChild<QWidget *>(name) : nullptr;
            if (auto *line = qobject_cast<QLineEdit *>(firstField))
                first = line->text();
            else if (auto *rich = qobject_cast<QTextEdit *>(firstField))
                first = rich->toPlainText();
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(firstField))
                first = plain->toPlainText();
            else if (auto *choice = qobject_cast<QComboBox *>(firstField))
                first = choice->currentText();
            // The focus goes to the box's last widget that takes a click.
            QWidget *last = nullptr;
            for (QWidget *w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
                if (w != firstField && top->isAncestorOf(w) && w->isVisible() && w->isEnabled()
                    && (w->focusPolicy() & Qt::ClickFocus))
                    last = w;
            }
            if (last)
                last->setFocus(Qt::MouseFocusReason);
            static_cast<QDialog *>(top)->reject();
        });
        poll.start();
        opening.open();
        QVERIFY2(typed, qPrintable(m_notices.join(" | ")));
        QVERIFY2(first.endsWith(QStringLiteral("typed%1").arg(opened)),
                 qPrintable(QStringLiteral("opening %1: the focus was on %2; %3 holds \"%4\"")
                                .arg(opened)
                                .arg(focused, field, first)));
    }
}

QTEST_MAIN(TestTypedBoxes)
#include "tst_typedboxes.moc"
