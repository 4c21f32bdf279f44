// The editor window in the editor home on the stand-in's demo course 5001, under a private X
// server and driven by the X server's own input (XTest), as a teacher's keys and clicks come:
// Escape never hides the editor or a page (a menu's Escape closes the menu only), and the
// column and page strips' context menus open on a right click, their 重命名 and 删除 acting,
// and a click on 查询 beside the new-character card's open list of readings looks the character up.
// A colleague's save of the page on screen while she was in another program never takes what she
// types as the window comes back, however often: her keys, an input method's text, a paste and a
// click land where she aimed, in the page as read again or kept as her edit (her save then asks),
// and her keyboard stays in her field. What she does while a save waits for the file server (her
// keys, the window's ×) waits for the save and comes after it.

#include <QtTest>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "backupfolder.h"
#include "cdianzishumaindialog.h"
#include "characterstrip.h"
#include "cdzscourselayoutdialog.h"
#include "cdzswebpagedialog.h"
#include "commonfixture.h"
#include "coursesaver.h"
#include "crenameitemdialog.h"
#include "democourse.h"
#include "mainwindowfixture.h"
#include "pageondisk.h"
#include "pagetextedit.h"
#include "servicesettings.h"
#include "xtestinput.h"
#include "x11testmain.h"

#include <memory>

#include <xcb/xcb.h>

namespace {

// Counts the Escape releases the program was given: once one is counted, its press was handled.
class EscapeCounter : public QObject
{
public:
    int released = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ++released;
        return false;
    }
};

QPoint centreOf(QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// Counts the key releases the program's windows were given.
class KeyCounter : public QObject
{
public:
    int released = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && watched->isWindowType()
            && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ++released;
        return false;
    }
};

// The page files of the course that hold text.
QStringList pageFilesHolding(const QString &project, const QByteArray &text)
{
    QStringList files;
    QDirIterator it(project, {"json.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (CommonFixture::readFile(file).contains(text))
            files << file;
    }
    return files;
}

// The page's backup before its write held until the test lets it go (a slow file server): only
// the first one. A hold nobody lets go gives up after a while.
class HeldPageBackup
{
public:
    HeldPageBackup()
    {
        BackupFolder::setBeforeNamingForTests([this] {
            if (m_reached.fetchAndAddOrdered(1) == 0 && !m_go.tryAcquire(1, 20000))
                m_gaveUp.storeRelease(1);
        });
    }
    ~HeldPageBackup() { BackupFolder::setBeforeNamingForTests({}); }
    bool reached() const { return m_reached.loadAcquire() > 0; }
    void letGo() { m_go.release(); }
    bool gaveUp() const { return m_gaveUp.loadAcquire() != 0; }

private:
    QSemaphore m_go;
    QAtomicInt m_reached;
    QAtomicInt m_gaveUp;
};

// Sees the program told of a property set on one of its windows (XTestInput::mark).
class MarkSeen : public QAbstractNativeEventFilter
{
public:
    unsigned long atom = 0;
    bool seen = false;

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (atom == 0 || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == atom)
            seen = true;
        return false;
    }
};

} // namespace

class TstEditorWindowX11 : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    XTestInput m_input;
    MainWindowFixture::Answers m_boxes;
    QString m_renameTo;
    std::unique_ptr<CDzsWebPageDialog> m_home;
    MainWindowFixture::Base m_window;   // the editor inside the home
    EscapeCounter m_escapes;
    QStringList m_menuTexts;

    CDianZiShuMainDialog *editor() const { return m_window.window; }

    // Runs then(menu) once a menu of the program is on screen (from within the menu's own loop).
    void whenMenuShows(const std::function<void(QMenu *)> &then)
    {
        auto *poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [poll, then] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            then(menu);
        });
        poll->start();
    }
    // The whole screen as the teacher sees it, into VEMO_SCREENSHOT_DIR when it is set.
    static void shoot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(300);   // the screen painted as it is now
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
    }
    bool pressEscape()
    {
        const int before = m_escapes.released;
        m_input.key("Escape");
        return QTest::qWaitFor([&] { return m_escapes.released > before; }, 10000);
    }
    bool editorStillThere() const
    {
        return m_home->isEditorShown() && editor()->isVisible() && editor()->currentPage()
            && editor()->currentPage()->isVisible();
    }
    // The text page of the first column (its title and lines are fields) on screen; null when
    // the column's last tab is not that page.
    QWidget *openTextPage()
    {
        MainWindowFixture::sendPress(m_window.columnLabels().first());
        QLabel *text = m_window.pageLabels().last();
        if (!text->objectName().contains("_wenzhang_"))
            return nullptr;
        MainWindowFixture::sendPress(text);
        QWidget *page = editor()->currentPage();
        return page && page->objectName() == QLatin1String("CWenZhangDialog") ? page : nullptr;
    }
    // The new-character card page of the first column on screen (its last card shown); null
    // where the column has none.
    QWidget *openCardPage()
    {
        MainWindowFixture::sendPress(m_window.columnLabels().first());
        for (QLabel *label : m_window.pageLabels()) {
            if (label->objectName().contains("_shengzi_")) {
                MainWindowFixture::sendPress(label);
                QWidget *page = editor()->currentPage();
                return page && page->objectName() == QLatin1String("CShengZiRenShiDialog") ? page : nullptr;
            }
        }
        return nullptr;
    }
    // The home window active, the program knowing where the window manager put it, its page laid
    // out: where a click aims is where it lands.
    bool homeActive()
    {
        m_home->activateWindow();
        const bool placed =
            QTest::qWaitFor([this] { return m_home->isActiveWindow(); }, 10000)
            && QTest::qWaitFor([this] { return m_home->mapToGlobal(QPoint()) == m_input.originOf(m_home->winId()); }, 10000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return placed;
    }
    bool toastSays(const QString &words) const { return editor()->pageOnDisk()->toastText().contains(words); }
    QList<QLabel *> strip(const QString &which) const
    {
        return which == "page" ? m_window.pageLabels() : m_window.columnLabels();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_input.ok());
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        qApp->installEventFilter(&m_escapes);
        m_boxes.install([this](QDialog *dialog) {
            if (!qobject_cast<CRenameItemDialog *>(dialog))
                return false;
            dialog->findChild<QLineEdit *>("lineEdit")->setText(m_renameTo);
            dialog->findChild<QPushButton *>("pushButton_queren")->click();
            return true;
        });
        // Menus run for real here.
        DialogRunner::setMenuRunner({});
        CDzsWebPageDialog::setEditorPageFactory([] { return new CDianZiShuMainDialog(); });
    }
    void cleanupTestCase()
    {
        CDzsWebPageDialog::setEditorPageFactory({});
        MainWindowFixture::Answers::uninstall();
    }

    // The home on a fresh copy of course 5001, its first lesson open (its last column, and that
    // column's first page, as the window opens a lesson).
    void init()
    {
        m_boxes.messages.clear();
        m_boxes.answerOk = false;
        m_boxes.answerBox = nullptr;
        m_menuTexts.clear();
        const QString project = DemoCourse::copy(5001, m_dir.path() + "/" + QTest::currentTestFunction() + "/"
                                                           + QTest::currentDataTag());
        QVERIFY(!project.isEmpty());
        strCurProjectPath = project;
        MainWindowFixture::setCourse(QFileInfo(project).fileName(), 5001);
        iMuBanType = 1;
        bOpenOrAdd = true;
        g_isNewCourse = 0;
        m_home = std::make_unique<CDzsWebPageDialog>();
        m_home->setGeometry(0, 0, 1600, 900);
        m_home->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_home.get()));
        emit m_home->courseLayoutDialog()->showDzsMainSignal();
        QVERIFY(m_home->isEditorShown());
        m_window.window = qobject_cast<CDianZiShuMainDialog *>(m_home->dianZiShuMainDialog());
        QVERIFY(m_window.window);
        m_window.window->lastSaveTime -= 10;
        m_window.tree()->itemPressedSlot(m_window.tree()->topLevelItem(0)->child(0), 0);
        // Every tab of the column on screen, each at its own place.
        QTRY_VERIFY(m_window.pageLabels().size() == 5 && m_window.pageLabels().last()->isVisible());
        QVERIFY(m_window.pageLabels().last()->geometry().left() > m_window.pageLabels().first()->geometry().left());
        QVERIFY(editorStillThere());
        QCOMPARE(m_boxes.messages, QStringList());
    }
    void cleanup()
    {
        m_window.window = nullptr;
        m_home.reset();
    }

    void escapeNeverBlanksTheEditor_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("in the course tree") << "tree";
        QTest::newRow("in a page's field") << "page";
        QTest::newRow("with a page tab's menu open") << "menu";
        QTest::newRow("twice with a menu open") << "menu twice";
    }
    void escapeNeverBlanksTheEditor()
    {
        QFETCH(QString, where);
        if (where == "tree") {
            QTreeWidget *tree = m_window.tree();
            m_input.click(tree->viewport()->mapToGlobal(tree->visualItemRect(tree->topLevelItem(0)->child(0)).center()));
            QTRY_VERIFY(tree->hasFocus());
        } else if (where == "page") {
            // The text page of the first column: its title and lines are fields.
            m_input.click(centreOf(m_window.columnLabels().first()));
            QTRY_VERIFY(!m_window.pageLabels().isEmpty() && m_window.pageLabels().last()->isVisible()
                        && m_window.pageLabels().last()->objectName().contains("_wenzhang_"));
            m_input.click(centreOf(m_window.pageLabels().last()));
            QTRY_COMPARE(editor()->currentPage()->objectName(), QStringLiteral("CWenZhangDialog"));
            QWidget *field = nullptr;
            for (QWidget *w : editor()->currentPage()->findChildren<QWidget *>()) {
                if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w)) && w->isVisible() && w->isEnabled()) {
                    field = w;
                    break;
                }
            }
            QVERIFY(field);
            // The page's fields take the focus from its own routines; the key itself comes from
            // the X server.
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
        } else {
            bool menuClosed = false;
            whenMenuShows([&](QMenu *menu) {
                for (QAction *a : menu->actions())
                    m_menuTexts << a->text();
                m_input.key("Escape");
                menuClosed = true;
            });
            m_input.click(centreOf(m_window.pageLabels().last()), 3);
            QTRY_VERIFY(menuClosed);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(m_menuTexts, (QStringList{"重命名", "删除"}));
            QVERIFY(editorStillThere());
        }
        if (where != "menu")
            QVERIFY(pressEscape());
        QVERIFY(editorStillThere());
        QCOMPARE(m_boxes.messages, QStringList());
        // The window still answers the teacher: a click on another page opens it.
        QLabel *other = m_window.pageLabels().at(1);
        m_input.click(centreOf(other));
        QTRY_COMPARE(editor()->m_strPreObjName, other->objectName());
        QVERIFY(editorStillThere());
    }

    // With the text page's tools on, each tool's text begins after its icon (24 wide) in the
    // font the teacher sees ("     插入复选框", "      空格占位" began under it).
    void toolTextsBeginAfterTheirIcons()
    {
        QVERIFY(openTextPage());
        for (const char *name : {"label_fuxuankuang", "label_kongge", "label_import_data", "label_clear_geshi",
                                 "label_xiahuaxian_shuru", "label_add_shengdiao"}) {
            auto *tool = m_window.child<QLabel>(name);
            QVERIFY2(tool && tool->styleSheet().contains("image-position:left"), name);
            const QString label = tool->text();
            const int spaces = label.size() - QString(label).remove(QRegularExpression("^ +")).size();
            const int textStart = qMax(0, tool->indent()) + tool->fontMetrics().horizontalAdvance(label.left(spaces));
            QVERIFY2(textStart >= 24, qPrintable(QString("%1 begins at %2").arg(name).arg(textStart)));
        }
    }

    // The big tool buttons are an icon over a word: a click anywhere from the icon's top to the
    // word's bottom acts (a band between the two did nothing, and no 保存成功 came).
    void toolButtonsActOverTheirWholeHeight()
    {
        for (const char *name : {"label_zhuye", "label_yulan", "label_baocun", "label_dakai"}) {
            auto *text = m_window.child<QLabel>(name);
            auto *icon = m_window.child<QLabel>(QByteArray(name) + "_pic");
            QVERIFY2(text && icon, name);
            const QRect iconArea(icon->mapTo(editor(), QPoint()), icon->size());
            const QRect textArea(text->mapTo(editor(), QPoint()), text->size());
            QVERIFY2(iconArea.bottom() + 1 >= textArea.top(),
                     qPrintable(QString("%1: %2 px between icon and word").arg(name).arg(textArea.top() - iconArea.bottom() - 1)));
            QVERIFY2(iconArea.left() == textArea.left() && iconArea.width() == textArea.width(), name);
        }
        // The save's platform record goes to a course the demo teacher's list does not hold.
        MainWindowFixture::setCourse(QFileInfo(strCurProjectPath).fileName(), 4242);
        auto *save = m_window.child<QLabel>("label_baocun");
        m_input.click(save->mapToGlobal(QPoint(save->width() / 2, -3)));
        QTRY_COMPARE(m_boxes.messages, QStringList{"保存成功"});
    }

    // The character comes from the input method; the list of its readings opens under the
    // field, and the first click on 查询 closes it and fills the card (it only closed the list).
    void lookUpActsOnTheFirstClick()
    {
        bool found = false;
        for (QLabel *column : m_window.columnLabels()) {
            MainWindowFixture::sendPress(column);
            for (QLabel *page : m_window.pageLabels()) {
                if (!found && page->objectName().contains("_shengzi_")) {
                    MainWindowFixture::sendPress(page);
                    found = true;
                }
            }
            if (found)
                break;
        }
        QVERIFY(found);
        QWidget *card = editor()->currentPage();
        QCOMPARE(card->objectName(), QStringLiteral("CShengZiRenShiDialog"));
        auto *word = card->findChild<QLineEdit *>("lineEdit_word");
        auto *pinyin = card->findChild<QLineEdit *>("lineEdit_pinyin");
        auto *meaning = card->findChild<QLineEdit *>("lineEdit_shiyi");
        auto *search = card->findChild<QPushButton *>("pushButton_search");
        QVERIFY(word && pinyin && meaning && search);
        m_input.click(centreOf(word));
        QTRY_VERIFY(word->hasFocus());
        word->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("山"));
        QCoreApplication::sendEvent(word, &commit);
        QCOMPARE(word->text(), QStringLiteral("山"));
        QTRY_VERIFY(QApplication::activePopupWidget() && QApplication::activePopupWidget()->isVisible());
        QVERIFY(meaning->text() != QStringLiteral("地面上由土石构成的高耸部分。"));

        m_input.click(centreOf(search));
        QTRY_COMPARE(pinyin->text(), QStringLiteral("shān"));
        QCOMPARE(meaning->text(), QStringLiteral("地面上由土石构成的高耸部分。"));
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(editorStillThere());
    }

    // A save that failed, then a right click on another page's tab or on another column: the
    // box its press brings is answered 继续编辑, and the menu's 删除 is confirmed; deleting it
    // leaves the page on screen, whose box is answered 不保存离开 this time. What goes is what
    // was clicked, never the page being edited nor its column.
    void aMenuAfterAFailedSaveActsOnWhatWasClicked_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("another page's tab") << "page";
        QTest::newRow("another column") << "column";
    }
    void aMenuAfterAFailedSaveActsOnWhatWasClicked()
    {
        QFETCH(QString, which);
        // The text page of the first column, edited; its file may no longer be written.
        QWidget *page = openTextPage();
        QVERIFY(page);
        QLabel *text = m_window.pageLabels().last();
        QTextEdit *field = nullptr;
        for (QTextEdit *edit : page->findChildren<QTextEdit *>()) {
            if (!field && edit->isVisible() && !edit->isReadOnly())
                field = edit;
        }
        QVERIFY(field);
        field->setPlainText(QStringLiteral("改了还没保存"));
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QString editedName = text->objectName();
        const QString editedColumn = m_window.columnLabels().first()->text();

        QLabel *clicked = which == "page" ? m_window.pageLabels().first() : m_window.columnLabels().last();
        QVERIFY(clicked->objectName() != editedName);
        const QString clickedText = clicked->text();
        int leavingBoxes = 0;
        m_boxes.answerBox = [&leavingBoxes](const QString &message) {
            if (message.startsWith(QStringLiteral("有修改没有保存成功")))
                return leavingBoxes++ > 0;   // 继续编辑 first, 不保存离开 at the deletion
            return true;
        };
        bool chosen = false;
        whenMenuShows([&](QMenu *menu) {
            shoot("menu-after-failed-save-" + which);
            for (QAction *a : menu->actions()) {
                if (a->text() == QStringLiteral("删除")) {
                    m_input.click(menu->mapToGlobal(menu->actionGeometry(a).center()));
                    chosen = true;
                }
            }
        });
        m_input.click(centreOf(clicked), 3);
        QTRY_VERIFY(chosen);
        QTRY_COMPARE(leavingBoxes, 2);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
        if (which == "column") {
            QVERIFY2(m_boxes.messages.contains(QStringLiteral("是否删除该栏目？") + clickedText),
                     qPrintable(m_boxes.messages.join('\n')));
            QTRY_VERIFY(!MainWindowFixture::textsOf(m_window.columnLabels()).contains(clickedText));
            QVERIFY(MainWindowFixture::textsOf(m_window.columnLabels()).contains(editedColumn));
        } else {
            QTRY_VERIFY(!MainWindowFixture::textsOf(m_window.pageLabels()).contains(clickedText));
            bool editedThere = false;
            for (QLabel *label : m_window.pageLabels())
                editedThere = editedThere || label->objectName() == editedName;
            QVERIFY(editedThere);
        }
        QVERIFY(editor()->isVisible());
        shoot("after-delete-" + which);
    }

    // She works in another program; a colleague saves the text page she has on screen; she comes
    // back to the window and at once types, as a teacher does: by a click into the title after
    // its text, or back into the title that had her keyboard (a task bar's switch). Whatever
    // order the X server and a window manager give her click, the window's coming back and her
    // keys, they land after the title's text, in the page as read again or as her edit; and 保存
    // keeps them: written with 保存成功, or asked about and kept in the page's copy.
    void keysAsTheWindowComesBackLand_data()
    {
        QTest::addColumn<QString>("back");    // "click" into the title's end, or "switch" back
        QTest::addColumn<QString>("input");   // keys, an input method's text, a paste
        QTest::addColumn<bool>("waits");      // she types once the page was read again
        QTest::newRow("a click, keys at once") << "click" << "keys" << false;
        QTest::newRow("a click, keys once it was read again") << "click" << "keys" << true;
        QTest::newRow("switched back, keys at once") << "switch" << "keys" << false;
        QTest::newRow("a click, an input method's text") << "click" << "input method" << false;
        QTest::newRow("a click, Ctrl+V") << "click" << "paste" << false;
        QTest::newRow("a click, Ctrl+V of a long text") << "click" << "long paste" << false;
    }
    void keysAsTheWindowComesBackLand()
    {
        QFETCH(QString, back);
        QFETCH(QString, input);
        QFETCH(bool, waits);
        QWidget *page = openTextPage();
        QVERIFY(page);
        auto *title = page->findChild<PageTextEdit *>("textEdit_dabiaoti");
        auto *footer = page->findChild<QLineEdit *>("lineEdit");
        QVERIFY(title && title->isVisible() && footer && footer->isVisible());
        QCOMPARE(title->toPlainText(), QStringLiteral("一去二三里"));
        QVERIFY(homeActive());
        // Right of the title's one line: its end.
        const auto titleEnd = [title] {
            const QRect line = title->cursorRect(QTextCursor(title->document()));
            return title->viewport()->mapToGlobal(QPoint(title->viewport()->width() - 4, line.center().y()));
        };
        // Where she was: after the title's text (switching back), in the footer (clicking back).
        m_input.click(back == "switch" ? titleEnd() : centreOf(footer));
        QTRY_COMPARE(QApplication::focusWidget(), back == "switch" ? static_cast<QWidget *>(title) : footer);

        const QRect otherPlace(1250, 700, 300, 150);
        QVERIFY(!otherPlace.intersects(QRect(title->mapToGlobal(QPoint()), title->size())));
        OtherProgramWindow other(otherPlace);
        QVERIFY(other.show());
        QTRY_VERIFY(!QGuiApplication::focusWindow());
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        QByteArray saved = CommonFixture::readFile(file);
        QVERIFY(saved.contains("content:\"一去二三里\""));
        QVERIFY(CommonFixture::writeFile(file, saved.replace("一去二三里", "一去三四里")));

        QString typed = "abc";
        if (input == "paste" || input == "long paste") {
            // A long one goes in over turns of the event loop.
            typed = input == "paste" ? "paste" : QString("xyz ").repeated(PageTextEdit::backgroundLength / 2) + "end";
            QApplication::clipboard()->setText(typed);
        }
        if (back == "click")
            m_input.click(titleEnd());
        else
            other.giveFocusTo(m_home->winId());
        // The X server gives her the keyboard (and the program her click): she types.
        QVERIFY(QTest::qWaitFor([&] { return m_input.keyboardIn(m_home->winId()) && m_input.pointerFree(); }, 10000));
        if (waits)
            QTRY_VERIFY(toastSays("又被"));
        KeyCounter keys;
        qApp->installEventFilter(&keys);
        if (input == "keys") {
            m_input.type(typed);
            QTRY_COMPARE(keys.released, typed.size());
        } else if (input == "input method") {
            typed = "山";
            // The input method's text comes to whatever has the keyboard when it comes.
            bool committed = false;
            QTRY_COMPARE(QGuiApplication::focusObject(), title);
            QMetaObject::invokeMethod(qApp, [&committed, typed] {
                QInputMethodEvent commit;
                commit.setCommitString(typed);
                if (QObject *focus = QGuiApplication::focusObject())
                    QCoreApplication::sendEvent(focus, &commit);
                committed = true;
            }, Qt::QueuedConnection);
            QTRY_VERIFY(committed);
        } else {
            m_input.chord("Control_L", "v");
            QTRY_COMPARE(keys.released, 2);
            QTRY_VERIFY(!title->isPasting());
        }
        qApp->removeEventFilter(&keys);
        shoot("keys-as-the-window-comes-back-" + QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-"));
        // In the title where she aimed, after the text she saw or the text read again.
        QVERIFY2(title->toPlainText() == "一去二三里" + typed || title->toPlainText() == "一去三四里" + typed,
                 qPrintable(title->toPlainText().left(40)));
        QCOMPARE(QApplication::focusWidget(), title);

        // The save's platform record goes to a course the demo teacher's list does not hold.
        MainWindowFixture::setCourse(QFileInfo(strCurProjectPath).fileName(), 4242);
        m_input.click(centreOf(m_window.child<QLabel>("label_baocun")));
        QTRY_VERIFY(!m_boxes.messages.isEmpty());
        QCOMPARE(m_boxes.messages.last(), QStringLiteral("保存成功"));
        const QByteArray content = "content:\"" + title->toPlainText().toUtf8() + "\"";
        if (m_boxes.messages.size() == 1) {
            QVERIFY2(CommonFixture::readFile(file).contains(content), CommonFixture::readFile(file).left(120).constData());
        } else {
            // Asked: Enter keeps the colleague's on the page and hers in its copy.
            QVERIFY2(m_boxes.messages.size() == 2 && m_boxes.messages.first().contains("又被"),
                     qPrintable(m_boxes.messages.join('\n')));
            QVERIFY(CommonFixture::readFile(file).contains("content:\"一去三四里\""));
            QCOMPARE(pageFilesHolding(strCurProjectPath, content).size(), 1);
        }
    }

    // She was typing in a page, went to another program; a colleague saved the page; she
    // switches back and, once the page was read again, types on: her keys land where she aimed,
    // after the text her cursor followed, in her line or row, also one he added a line or a row
    // above, and 保存 keeps them with 保存成功 (her keys went into his row, that many characters
    // earlier, on the card at the field's start). Where the text around her cursor is gone, the
    // page stays as she had it, her keys her edit: her save asks and keeps both.
    void herKeysAfterAColleaguesSaveLandWhereSheAimed_data()
    {
        QTest::addColumn<QString>("where");    // the title, the body's second line, a word row of the card
        QTest::addColumn<QString>("change");   // what the colleague's save changed
        QTest::addColumn<bool>("kept");        // the page stays as she had it (her save asks)
        QTest::newRow("a line added above hers") << "line" << "a line above" << false;
        QTest::newRow("the title lengthened before her cursor") << "title" << "title lengthened" << false;
        QTest::newRow("a word row added above hers on the card") << "card" << "a word above" << false;
        QTest::newRow("a word row added above hers on the first card") << "first card" << "a word above" << false;
        QTest::newRow("the text around her cursor changed") << "title" << "title changed" << true;
    }
    void herKeysAfterAColleaguesSaveLandWhereSheAimed()
    {
        QFETCH(QString, where);
        QFETCH(QString, change);
        QFETCH(bool, kept);
        QLineEdit *row = nullptr;
        PageTextEdit *field = nullptr;
        const bool card = where.endsWith("card");
        QWidget *page = card ? openCardPage() : openTextPage();
        QVERIFY(page);
        if (where == "first card") {
            // Her card is not the one the page opens on.
            const QList<QLabel *> cards = editor()->characterStrip()->labels();
            QVERIFY(cards.size() > 1);
            MainWindowFixture::sendPress(cards.first());
            QTRY_COMPARE(page->findChild<QLineEdit *>("lineEdit_word")->text(), cards.first()->text());
        }
        if (card) {
            for (QLineEdit *line : page->findChildren<QLineEdit *>()) {
                if (line->objectName().startsWith("lineEdit_add_zuci_") && line->isVisible())
                    row = line;
            }
            QVERIFY(row && !row->text().isEmpty());
        } else {
            field = page->findChild<PageTextEdit *>(where == "title" ? "textEdit_dabiaoti" : "textEdit_zhengwen");
            QVERIFY(field && field->isVisible());
        }
        QVERIFY(homeActive());
        // She clicks after the text of her line (the title, the body's second line, the word).
        QPoint end;
        if (row) {
            end = row->mapToGlobal(QPoint(row->width() - 4, row->height() / 2));
        } else {
            QTextCursor line(field->document()->findBlockByNumber(where == "line" ? 1 : 0));
            line.movePosition(QTextCursor::EndOfBlock);
            end = field->viewport()->mapToGlobal(QPoint(field->viewport()->width() - 4, field->cursorRect(line).center().y()));
        }
        m_input.click(end);
        QWidget *hers = row ? static_cast<QWidget *>(row) : field;
        QTRY_COMPARE(QApplication::focusWidget(), hers);
        const QString before = row ? row->text() : field->toPlainText();

        OtherProgramWindow other(QRect(1250, 700, 300, 150));
        QVERIFY(other.show());
        QTRY_VERIFY(!QGuiApplication::focusWindow());
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        QByteArray saved = CommonFixture::readFile(file);
        const QByteArray word = "<span class='main-color'>" + before.toUtf8() + "</span>";
        if (change == "a line above")
            saved.replace("{img:\"\",content:\"烟村四五家。\"", "{img:\"\",content:\"他加的一行，\",iconTxt:[]},{img:\"\",content:\"烟村四五家。\"");
        else if (change == "title lengthened")
            saved.replace("content:\"一去二三里\"", "content:\"从前一去二三里\"");
        else if (change == "title changed")
            saved.replace("content:\"一去二三里\"", "content:\"一去三四里\"");
        else
            saved.replace("zc:[[\"" + word, "zc:[[\"<span class='main-color'>他加的词</span>\",\"\"],[\"" + word);
        QVERIFY2(saved != CommonFixture::readFile(file), saved.left(200).constData());
        QVERIFY(CommonFixture::writeFile(file, saved));

        other.giveFocusTo(m_home->winId());
        QVERIFY(QTest::qWaitFor([&] { return m_input.keyboardIn(m_home->winId()) && m_input.pointerFree(); }, 10000));
        QTRY_VERIFY(toastSays("又被"));
        QCOMPARE(toastSays("找不到"), kept);
        // The page as read again, or as she had it.
        row = nullptr;
        for (QLineEdit *line : page->findChildren<QLineEdit *>()) {
            if (line->objectName().startsWith("lineEdit_add_zuci_") && line->isVisible() && line->text() == before)
                row = line;
        }
        hers = card ? static_cast<QWidget *>(row) : field;
        QVERIFY(hers);
        QTRY_COMPARE(QApplication::focusWidget(), hers);
        KeyCounter keys;
        qApp->installEventFilter(&keys);
        m_input.type("abc");
        QTRY_COMPARE(keys.released, 3);
        qApp->removeEventFilter(&keys);
        shoot("her-keys-" + QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-"));

        // After the text her cursor followed.
        QString expected;
        if (card) {
            QCOMPARE(row->text(), before + "abc");
        } else if (where == "line") {
            QCOMPARE(field->document()->findBlockByNumber(2).text(), QStringLiteral("烟村四五家。abc"));
            QCOMPARE(field->document()->findBlockByNumber(1).text(), QStringLiteral("他加的一行，"));
        } else {
            QCOMPARE(field->toPlainText(), kept ? QStringLiteral("一去二三里abc") : QStringLiteral("从前一去二三里abc"));
        }

        MainWindowFixture::setCourse(QFileInfo(strCurProjectPath).fileName(), 4242);
        m_input.click(centreOf(m_window.child<QLabel>("label_baocun")));
        QTRY_VERIFY(!m_boxes.messages.isEmpty());
        QCOMPARE(m_boxes.messages.last(), QStringLiteral("保存成功"));
        const QByteArray typed = card ? before.toUtf8() + "abc"
                                 : where == "line" ? QByteArray("烟村四五家。abc")
                                 : kept            ? QByteArray("一去二三里abc")
                                                   : QByteArray("从前一去二三里abc");
        if (!kept) {
            QCOMPARE(m_boxes.messages.size(), 1);
            QVERIFY2(CommonFixture::readFile(file).contains(typed), CommonFixture::readFile(file).left(300).constData());
            return;
        }
        // Asked: Enter keeps the colleague's on the page and hers in its copy.
        QVERIFY2(m_boxes.messages.size() == 2 && m_boxes.messages.first().contains("又被"),
                 qPrintable(m_boxes.messages.join('\n')));
        QVERIFY(CommonFixture::readFile(file).contains("content:\"一去三四里\""));
        QCOMPARE(pageFilesHolding(strCurProjectPath, typed).size(), 1);
    }

    // She comes back to the window again and again, each time after a colleague saved the page she
    // was typing in, and at once types or pastes (back by a task bar's switch, by a click at the
    // end of her line, or by a click into another field), then saves. Whatever his save changed
    // (her card's character, text before or around her caret, her row shown twice, her row's
    // word), every key and paste lands where she aimed: in the page as read again, or in the page
    // as she had it, whose save asks and keeps both; never in another row, the tree or nowhere.
    // After every save her keyboard is in her field, and the page she keeps on screen is never
    // older than what she saved.
    void everyComebackKeepsHerKeys_data()
    {
        QTest::addColumn<QString>("where");    // her field: "title", "body", "pinyin", "word row"
        QTest::addColumn<QString>("change");   // what his saves change, one per comeback ("a, b")
        QTest::addColumn<QString>("back");     // "switch", "click" (her line's end), "click footer"
        QTest::addColumn<QString>("input");    // "keys", "paste"
        QTest::addColumn<bool>("waits");       // she types once the page was read again
        QTest::addColumn<bool>("idle");        // she came back once before, and left without typing
        QTest::newRow("her card's character changed") << "pinyin" << "character" << "switch" << "keys" << true << false;
        QTest::newRow("her card's character changed, a click and Ctrl+V at once")
            << "pinyin" << "character" << "click" << "paste" << false << false;
        QTest::newRow("text added before her caret") << "title" << "before" << "switch" << "keys" << true << false;
        QTest::newRow("text added before her caret, then changed around it")
            << "title" << "before, around" << "switch" << "keys" << true << false;
        QTest::newRow("her row shown twice") << "body" << "twice" << "switch" << "keys" << true << false;
        QTest::newRow("her row's word changed, a click") << "word row" << "word" << "click" << "keys" << true << false;
        QTest::newRow("her word row shown twice") << "word row" << "row twice" << "switch" << "keys" << true << false;
        QTest::newRow("a click into another field, keys at once")
            << "title" << "before" << "click footer" << "keys" << false << false;
        QTest::newRow("a paste at once") << "title" << "before" << "switch" << "paste" << false << false;
        QTest::newRow("a paste once it was read again") << "title" << "before, around" << "switch" << "paste" << true << false;
        QTest::newRow("two comebacks in a row") << "title" << "around" << "switch" << "keys" << true << true;
    }
    void everyComebackKeepsHerKeys()
    {
        QFETCH(QString, where);
        QFETCH(QString, change);
        QFETCH(QString, back);
        QFETCH(QString, input);
        QFETCH(bool, waits);
        QFETCH(bool, idle);
        const bool card = where == "pinyin" || where == "word row";
        QWidget *page = card ? openCardPage() : openTextPage();
        QVERIFY(page);
        // Her field as the page has it now (a word row: the one with her keyboard).
        const auto field = [&]() -> QWidget * {
            if (where == "title" || where == "body")
                return page->findChild<PageTextEdit *>(where == "title" ? "textEdit_dabiaoti" : "textEdit_zhengwen");
            if (where == "pinyin")
                return page->findChild<QLineEdit *>("lineEdit_pinyin");
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus->objectName().startsWith("lineEdit_add_zuci_"))
                return focus;
            QLineEdit *row = nullptr;
            for (QLineEdit *line : page->findChildren<QLineEdit *>()) {
                if (line->objectName().startsWith("lineEdit_add_zuci_") && line->isVisible())
                    row = line;
            }
            return row;
        };
        auto *footer = page->findChild<QLineEdit *>("lineEdit");
        QVERIFY(field() && (card || footer));
        // The line of a field that has the caret, and where its end is drawn, shift pixels in (a
        // second click at one place soon after the first would be a double click).
        const auto caretLine = [](QWidget *w) {
            if (auto *line = qobject_cast<QLineEdit *>(w))
                return line->text();
            return static_cast<QTextEdit *>(w)->textCursor().block().text();
        };
        const auto lineEnd = [](QWidget *w, int shift, int block = -1) {
            if (qobject_cast<QLineEdit *>(w))
                return w->mapToGlobal(QPoint(w->width() - shift, w->height() / 2));
            auto *edit = static_cast<QTextEdit *>(w);
            QTextCursor end = block < 0 ? edit->textCursor() : QTextCursor(edit->document()->findBlockByNumber(block));
            end.movePosition(QTextCursor::EndOfBlock);
            return edit->viewport()->mapToGlobal(QPoint(edit->viewport()->width() - shift, edit->cursorRect(end).center().y()));
        };
        QVERIFY(homeActive());
        m_input.click(lineEnd(field(), 40, where == "body" ? 1 : 0));
        QTRY_COMPARE(QApplication::focusWidget(), field());
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        MainWindowFixture::setCourse(QFileInfo(strCurProjectPath).fileName(), 4242);
        const QStringList changes = change.split(", ");
        for (int round = idle ? 0 : 1; round <= 2; ++round) {
            if (back == "click footer" && QApplication::focusWidget() != field()) {
                m_input.click(lineEnd(field(), 40));
                QTRY_COMPARE(QApplication::focusWidget(), field());
            }
            QWidget *hers = QApplication::focusWidget();
            QVERIFY2(hers && hers == field(), qPrintable(QString("round %1: %2").arg(round).arg(hers ? hers->objectName() : "none")));
            const QString line = caretLine(hers);
            const QPoint aim = back == "click footer" ? lineEnd(footer, 4 + 8 * round) : lineEnd(hers, 4 + 8 * round);
            const QString footerBefore = footer ? footer->text() : QString();

            OtherProgramWindow other(QRect(1250, 700, 300, 150));
            QVERIFY(other.show());
            QTRY_VERIFY(!QGuiApplication::focusWindow());
            // His save: the file as it is now, changed.
            QByteArray saved = CommonFixture::readFile(file);
            const QString what = changes.value(qMax(round, 1) - 1, changes.last());
            QString theirs = line;   // her line as his save has it
            if (what == "character") {
                const QString now = page->findChild<QLineEdit *>("lineEdit_word")->text();
                const QByteArray was = "font:[\"" + now.toUtf8();
                QVERIFY2(saved.contains(was), saved.left(300).constData());
                saved.replace(was, "font:[\"" + QString(QChar(now.at(0).unicode() + 1)).toUtf8());
            } else if (what == "before" || what == "around") {
                // The title as his program read it (hers, or his of a save she did not take).
                const int at = saved.indexOf("content:\"") + 9;
                const QString title = QString::fromUtf8(saved.mid(at, saved.indexOf('"', at) - at));
                theirs = what == "before" ? "他" + title : title.left(title.size() - 1) + QString("他她它").at(round);
                saved.replace(at, title.toUtf8().size(), theirs.toUtf8());
            } else if (what == "twice") {
                const int at = saved.indexOf("content:\"" + line.toUtf8() + "\"");
                QVERIFY2(at > 0, saved.left(300).constData());
                const int start = saved.lastIndexOf('{', at);
                const QByteArray entry = saved.mid(start, saved.indexOf('}', at) + 1 - start);
                saved.insert(start, entry + ",");
            } else if (what == "row twice") {
                const int start = saved.indexOf("[\"<span class='main-color'>" + line.toUtf8() + "</span>\"");
                QVERIFY2(start > 0, saved.left(300).constData());
                saved.insert(start, saved.mid(start, saved.indexOf(']', start) + 1 - start) + ",");
            } else {
                const QByteArray was = "<span class='main-color'>" + line.toUtf8() + "</span>";
                QVERIFY2(saved.contains(was), saved.left(300).constData());
                theirs = QStringLiteral("他们%1").arg(round);
                saved.replace(was, "<span class='main-color'>" + theirs.toUtf8() + "</span>");
            }
            QVERIFY(CommonFixture::writeFile(file, saved));

            const QString typed = QStringLiteral("%1%2x").arg(input == "paste" ? "p" : "k").arg(round);
            if (input == "paste")
                QApplication::clipboard()->setText(typed);
            // The word of the last reading has gone meanwhile.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->inherits("CTipsDialog"))
                    top->hide();
            }
            if (back == "switch")
                other.giveFocusTo(m_home->winId());
            else
                m_input.click(aim);
            QVERIFY(QTest::qWaitFor([&] { return m_input.keyboardIn(m_home->winId()) && m_input.pointerFree(); }, 10000));
            if (waits || round == 0)
                QTRY_VERIFY(toastSays("又被"));
            if (round == 0) {
                // She looks and goes away again: her keyboard is where she left it.
                QTRY_COMPARE(QApplication::focusWidget(), field());
                continue;
            }
            KeyCounter keys;
            qApp->installEventFilter(&keys);
            if (input == "paste")
                m_input.chord("Control_L", "v");
            else
                m_input.type(typed);
            QTRY_COMPARE(keys.released, input == "paste" ? 2 : typed.size());
            qApp->removeEventFilter(&keys);
            // Where she aimed: at the end of her line (as she had it or as he saved it), or of the
            // field she clicked.
            QWidget *aimed = back == "click footer" ? footer : field();
            QTRY_COMPARE(QApplication::focusWidget(), aimed);
            const QString expected = back == "click footer" ? footerBefore + typed : line + typed;
            const QString orTheirs = back == "click footer" ? expected : theirs + typed;
            QTRY_VERIFY2(caretLine(aimed) == expected || caretLine(aimed) == orTheirs,
                         qPrintable(QString("round %1: %2").arg(round).arg(caretLine(aimed))));
            shoot(QString("comeback-%1-%2").arg(QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-")).arg(round));

            // Saved: hers in the page, or, asked (Enter), in its copy beside it.
            // (Its word and its icon by turns: two clicks at one place soon after each other would be
            // a double click.)
            m_boxes.messages.clear();
            m_input.click(centreOf(m_window.child<QLabel>(round % 2 ? "label_baocun" : "label_baocun_pic")));
            QTRY_VERIFY2(!m_boxes.messages.isEmpty() && m_boxes.messages.last() == QStringLiteral("保存成功"),
                         qPrintable(m_boxes.messages.join('\n')));
            const bool asked = m_boxes.messages.size() == 2;
            QVERIFY2(m_boxes.messages.size() == 1 || (asked && m_boxes.messages.first().contains("又被")),
                     qPrintable(m_boxes.messages.join('\n')));
            QCOMPARE(pageFilesHolding(strCurProjectPath, typed.toUtf8()).size(), 1);
            QCOMPARE(CommonFixture::readFile(file).contains(typed.toUtf8()), !asked);
            // Her keyboard stays in her field for what she types next.
            QTRY_VERIFY2(QApplication::focusWidget() == (back == "click footer" ? footer : field()),
                         qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        }
    }

    // A row of his added above hers while the click that brings her back is on its way to the
    // window (a window manager holds it back while it activates the window; here it is made as the
    // window comes back, before the page is read again): the click acts on what was drawn when she
    // made it, her row, and her keys go there, never into his row.
    void aClickOnItsWayActsOnWhatWasDrawn_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("a word row of the card") << "word row";
        QTest::newRow("a line of the body") << "body";
    }
    void aClickOnItsWayActsOnWhatWasDrawn()
    {
        QFETCH(QString, where);
        const bool card = where == "word row";
        QWidget *page = card ? openCardPage() : openTextPage();
        QVERIFY(page);
        auto *body = page->findChild<PageTextEdit *>("textEdit_zhengwen");
        QLineEdit *row = nullptr;
        for (QLineEdit *line : page->findChildren<QLineEdit *>()) {
            if (line->objectName().startsWith("lineEdit_add_zuci_") && line->isVisible())
                row = line;
        }
        QVERIFY(card ? row != nullptr : body != nullptr);
        QVERIFY(homeActive());
        // The end of her row, or of the body's second line, as drawn now.
        const auto end = [&](int shift) {
            if (card)
                return row->mapToGlobal(QPoint(row->width() - shift, row->height() / 2));
            QTextCursor line(body->document()->findBlockByNumber(1));
            line.movePosition(QTextCursor::EndOfBlock);
            return body->viewport()->mapToGlobal(QPoint(body->viewport()->width() - shift, body->cursorRect(line).center().y()));
        };
        const QString hers = card ? row->text() : QStringLiteral("烟村四五家。");
        m_input.click(end(30));
        QTRY_COMPARE(QApplication::focusWidget(), card ? static_cast<QWidget *>(row) : body);
        const QPoint aim = end(4);

        OtherProgramWindow other(QRect(1250, 700, 300, 150));
        QVERIFY(other.show());
        QTRY_VERIFY(!QGuiApplication::focusWindow());
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        QByteArray saved = CommonFixture::readFile(file);
        const QByteArray word = "<span class='main-color'>" + hers.toUtf8() + "</span>";
        if (card)
            saved.replace("zc:[[\"" + word, "zc:[[\"<span class='main-color'>他加的词</span>\",\"\"],[\"" + word);
        else
            saved.replace("{img:\"\",content:\"烟村四五家。\"", "{img:\"\",content:\"他加的一行，\",iconTxt:[]},{img:\"\",content:\"烟村四五家。\"");
        QVERIFY2(saved != CommonFixture::readFile(file), saved.left(300).constData());
        QVERIFY(CommonFixture::writeFile(file, saved));

        // Her click is made as the window comes back, before the page is read again.
        bool clicked = false;
        const QMetaObject::Connection backAgain =
            connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow *window) {
                if (!clicked && window && window == m_home->windowHandle()) {
                    clicked = true;
                    m_input.click(aim);
                }
            });
        other.giveFocusTo(m_home->winId());
        QTRY_VERIFY(clicked);
        disconnect(backAgain);
        QVERIFY(QTest::qWaitFor([&] { return m_input.keyboardIn(m_home->winId()) && m_input.pointerFree(); }, 10000));
        KeyCounter keys;
        qApp->installEventFilter(&keys);
        m_input.type("abc");
        QTRY_COMPARE(keys.released, 3);
        qApp->removeEventFilter(&keys);
        shoot("a-click-on-its-way-" + QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-"));

        // In her row: as drawn when she clicked, or as read again after the click went in.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        const QString line = card ? static_cast<QLineEdit *>(focus)->text() : body->textCursor().block().text();
        QCOMPARE(line, hers + "abc");
        for (QLineEdit *other : page->findChildren<QLineEdit *>())
            QVERIFY2(!other->text().contains("他加的词abc"), qPrintable(other->text()));
        if (!card)
            QVERIFY2(!body->toPlainText().contains("他加的一行，abc"), qPrintable(body->toPlainText()));

        // Saved: in her row of the page (read again before her keys), or, asked (Enter), of its copy
        // (kept as she had it).
        MainWindowFixture::setCourse(QFileInfo(strCurProjectPath).fileName(), 4242);
        m_boxes.messages.clear();
        m_input.click(centreOf(m_window.child<QLabel>("label_baocun")));
        QTRY_VERIFY(!m_boxes.messages.isEmpty() && m_boxes.messages.last() == QStringLiteral("保存成功"));
        const bool asked = m_boxes.messages.size() == 2;
        QVERIFY2(m_boxes.messages.size() == 1 || (asked && m_boxes.messages.first().contains("又被")),
                 qPrintable(m_boxes.messages.join('\n')));
        // The card highlights its first word: hers in her copy, his in the page as he saved it, hers
        // written plain below it.
        const QByteArray mine = !card ? QByteArray("content:\"烟村四五家。abc\"")
                                : asked ? "[\"<span class='main-color'>" + hers.toUtf8() + "abc</span>\",\"\"]"
                                        : "[\"<span class='main-color'>他加的词</span>\",\"\"],[\"" + hers.toUtf8() + "abc\",\"\"]";
        QCOMPARE(pageFilesHolding(strCurProjectPath, mine).size(), 1);
        QCOMPARE(pageFilesHolding(strCurProjectPath, "abc").size(), 1);
        QCOMPARE(CommonFixture::readFile(file).contains(mine), !asked);
    }

    // She types in a field at the foot of the card, the page scrolled down to it; a colleague
    // fills that field, so her place is not in his save: the page she comes back to is the one
    // she had, scrolled as she had it, her keyboard in her field.
    void aPageKeptAsSheHadItStaysScrolled()
    {
        QWidget *page = openCardPage();
        QVERIFY(page);
        auto *area = m_window.child<QScrollArea>("scrollArea");
        auto *field = page->findChild<QLineEdit *>("lineEdit_shuxietishi");
        QVERIFY(area && field);
        QVERIFY(homeActive());
        area->ensureWidgetVisible(field);
        QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
        m_input.click(field->mapToGlobal(QPoint(field->width() - 30, field->height() / 2)));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        const int scrolled = area->verticalScrollBar()->value();

        OtherProgramWindow other(QRect(1250, 700, 300, 150));
        QVERIFY(other.show());
        QTRY_VERIFY(!QGuiApplication::focusWindow());
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        QByteArray saved = CommonFixture::readFile(file);
        const int at = saved.lastIndexOf("sxts:[\"\"");   // the card on screen, the last
        QVERIFY(at > 0);
        QVERIFY(CommonFixture::writeFile(file, saved.replace(at, 8, "sxts:[\"他写的\"")));
        other.giveFocusTo(m_home->winId());
        QTRY_VERIFY(toastSays("找不到"));
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "lineEdit_shuxietishi");
        QCOMPARE(static_cast<QLineEdit *>(QApplication::focusWidget())->text(), QString());
        QCOMPARE(area->verticalScrollBar()->value(), scrolled);
        shoot("a-page-kept-as-she-had-it");
    }

    // The word that the page was read again is up for its time: it lies over none of the fields
    // she types in (it lay over the page's body and took the click she aimed at a field under it:
    // her keys went to the field she had left, or to the program she came from); a click through
    // it is tested with the word itself (tst_firstfieldfocus_x11).
    void theWordOfTheReadingLiesOverNoField()
    {
        QWidget *page = openTextPage();
        QVERIFY(page);
        auto *footer = page->findChild<QLineEdit *>("lineEdit");
        QVERIFY(footer);
        QVERIFY(homeActive());
        m_input.click(centreOf(footer));
        QTRY_COMPARE(QApplication::focusWidget(), footer);

        OtherProgramWindow other(QRect(1250, 700, 300, 150));
        QVERIFY(other.show());
        QTRY_VERIFY(!QGuiApplication::focusWindow());
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        QByteArray saved = CommonFixture::readFile(file);
        QVERIFY(CommonFixture::writeFile(file, saved.replace("一去二三里", "一去三四里")));
        other.giveFocusTo(m_home->winId());
        QTRY_VERIFY(toastSays("又被"));
        QWidget *toast = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("CTipsDialog") && top->isVisible())
                toast = top;
        }
        QVERIFY(toast);
        QVERIFY(QTest::qWaitForWindowExposed(toast));
        shoot("the-word-of-the-reading");
        const QRect word(toast->mapToGlobal(QPoint()), toast->size());
        QVERIFY(word.intersects(QRect(m_home->mapToGlobal(QPoint()), m_home->size())));
        int fields = 0;
        for (QWidget *field : m_home->findChildren<QWidget *>()) {
            if (!field->isVisible() || !(qobject_cast<QLineEdit *>(field) || qobject_cast<QTextEdit *>(field)))
                continue;
            ++fields;
            const QRect place(field->mapToGlobal(QPoint()), field->size());
            QVERIFY2(!word.intersects(place), qPrintable(field->objectName()));
        }
        QVERIFY(fields > 5);
    }

    // She goes on while her save waits for the file server (a step of its file work held, as a
    // slow server holds it): her keys and a click on the window's × wait in the program's queue,
    // the save writes the page as she had it when she saved, and they come after it: the keys
    // where she aimed, after what she typed before (her next 保存 keeps them), and the window
    // closes.
    void whatSheDoesWhileASaveWaitsComesAfterIt_data()
    {
        QTest::addColumn<QString>("does");
        QTest::newRow("types on") << "keys";
        QTest::newRow("closes the window") << "close";
    }
    void whatSheDoesWhileASaveWaitsComesAfterIt()
    {
        QFETCH(QString, does);
        QWidget *page = openTextPage();
        QVERIFY(page);
        auto *title = page->findChild<PageTextEdit *>("textEdit_dabiaoti");
        QVERIFY(title && title->isVisible());
        QVERIFY(homeActive());
        const QRect line = title->cursorRect(QTextCursor(title->document()));
        m_input.click(title->viewport()->mapToGlobal(QPoint(title->viewport()->width() - 4, line.center().y())));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(title));
        m_input.type("abc");
        QTRY_COMPARE(title->toPlainText(), QStringLiteral("一去二三里abc"));
        const QString file = CourseSaver::pageDataFile(curKeWenNeiRongInfo);
        // The save's platform record goes to a course the demo teacher's list does not hold.
        MainWindowFixture::setCourse(QFileInfo(strCurProjectPath).fileName(), 4242);

        HeldPageBackup held;
        MarkSeen mark;
        qApp->installNativeEventFilter(&mark);
        QString shownWhileHeld;
        bool openWhileHeld = false;
        QTimer turn;
        turn.setInterval(5);
        connect(&turn, &QTimer::timeout, this, [&] {
            if (!held.reached())
                return;
            if (mark.atom == 0) {
                if (does == "keys")
                    m_input.type("xyz");
                else
                    m_input.askToClose(m_home->winId());
                mark.atom = m_input.mark(m_home->winId(), "VEMO_TEST_AFTER_INPUT");
                return;
            }
            if (!mark.seen)
                return;
            // What she did is in the program's queue now, behind the save.
            turn.stop();
            shownWhileHeld = title->toPlainText();
            openWhileHeld = m_home->isVisible();
            held.letGo();
        });
        turn.start();
        m_input.click(centreOf(m_window.child<QLabel>("label_baocun")));
        QTRY_VERIFY(!m_boxes.messages.isEmpty());
        qApp->removeNativeEventFilter(&mark);
        QVERIFY2(!held.gaveUp(), "the window did not answer while the save waited");
        QCOMPARE(m_boxes.messages, QStringList{"保存成功"});
        QCOMPARE(shownWhileHeld, QStringLiteral("一去二三里abc"));
        QVERIFY(openWhileHeld);
        QVERIFY2(CommonFixture::readFile(file).contains("content:\"一去二三里abc\""), CommonFixture::readFile(file).left(200).constData());
        if (does == "close") {
            QTRY_VERIFY(!m_home->isVisible());
            return;
        }
        QTRY_COMPARE(title->toPlainText(), QStringLiteral("一去二三里abcxyz"));
        m_boxes.messages.clear();
        // (A second click there at once would be a double click.)
        MainWindowFixture::sendPress(m_window.child<QLabel>("label_baocun"));
        QCOMPARE(m_boxes.messages, QStringList{"保存成功"});
        QVERIFY2(CommonFixture::readFile(file).contains("content:\"一去二三里abcxyz\""), CommonFixture::readFile(file).left(200).constData());
    }

    void stripMenusOpenAndAct_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("action");
        QTest::newRow("page tab, rename") << "page" << 2 << "重命名";
        QTest::newRow("page tab, delete") << "page" << 3 << "删除";
        QTest::newRow("column, rename") << "column" << 0 << "重命名";
        QTest::newRow("column, delete") << "column" << 0 << "删除";
    }
    void stripMenusOpenAndAct()
    {
        QFETCH(QString, which);
        QFETCH(int, index);
        QFETCH(QString, action);
        const QList<QLabel *> before = strip(which);
        QVERIFY(before.size() > index);
        const QString name = before.at(index)->text();
        const QStringList texts = MainWindowFixture::textsOf(before);
        m_renameTo = which == "page" ? "看图说话" : "课后复习";
        m_boxes.answerOk = true;

        bool chosen = false;
        whenMenuShows([&](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                m_menuTexts << a->text();
                if (a->text() == action) {
                    m_input.click(menu->mapToGlobal(menu->actionGeometry(a).center()));
                    chosen = true;
                }
            }
        });
        m_input.click(centreOf(before.at(index)), 3);
        QTRY_VERIFY(chosen);
        QCOMPARE(m_menuTexts, (QStringList{"重命名", "删除"}));

        QStringList want = texts;
        if (action == "重命名")
            want[index] = m_renameTo;
        else
            want.removeAt(index);
        QTRY_COMPARE(MainWindowFixture::textsOf(strip(which)), want);
        if (action == "删除")
            QVERIFY2(m_boxes.messages.size() == 1 && m_boxes.messages.first().startsWith("是否删除"),
                     qPrintable(m_boxes.messages.join('\n') + " / " + name));
        QVERIFY(editorStillThere());
    }
};

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TstEditorWindowX11>(argc, argv);
}

#include "tst_editorwindow_x11.moc"
