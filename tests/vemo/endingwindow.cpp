// The program's window as vemo runs it, with the editor on a copy of the stand-in's demo course
// 5001, ended from outside: the ending on signals and logouts is wired as vemo's main wires it.
// The teacher types where the mode says; then "ready <file>" is printed (the file that holds the
// typing once it is saved) and the program waits to be ended.
//
// Arguments: <folder for the course> <text to type> <mode> [<deadline in ms>]. Modes:
//   page      typed on the text page
//   box       typed on the text page, a notice box waiting for its OK
//   stuck     typed on the text page, the window busy and never back
//   question  typed as a true/false question into the exercise page's 新建题目 box, left open
//   rename    typed as the first lesson's new name into the tree's 重命名 box, left open
//   wait      typed on the text page; a request waits for a platform that sent a whole answer but
//             never ends it; after the wait "wait answered: yes|no, saved before: yes|no", and a
//             request without an answer is told as the editor tells it (a notice)
//   paste     typed on the text page; a table of 300 rows pasted into the content field of the
//             page's pop-up box; once its first band is in, the program sends itself SIGTERM
//   drag      (on X) "points <x> <y> <x> <y>": the first lesson of the tree and a place below it,
//             on the screen; once a drag runs, typed into the first field of the page on screen
//             (the press on the lesson shows a page of its own), then "ready"

#include "application.h"
#include "cpageeditorbase.h"
#include "cdatainterface.h"
#include "cdianzishumaindialog.h"
#include "cdzscourselayoutdialog.h"
#include "cdzswebpagedialog.h"
#include "coursesaver.h"
#include "democourse.h"
#include "dialogrunner.h"
#include "endsignals.h"
#include "hostpresses.h"
#include "mainwindowfixture.h"
#include "navigationfiles.h"
#include "pagetextedit.h"
#include "pastes.h"
#include "servicesettings.h"
#include "vemomainwindow.h"

#include <QClipboard>
#include <QDrag>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The window with its page calls kept instead of run in a browser.
class QuietMainWindow : public VEMOMainWindow
{
protected:
    void executePageScript(const QString &) override {}
};

int fail(const char *what)
{
    std::fprintf(stderr, "endingwindow: %s\n", what);
    return 2;
}

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Typed as the teacher types: keys, or for Chinese what the input method hands on.
void typeInto(QWidget *field, const QString &text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(field, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
}

// Runs then(box) from within the loop of the box that shows next.
void whenBoxShows(const std::function<void(QWidget *)> &then)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, then] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            then(box);
        }
    });
    poll->start(20);
}

struct Editor : MainWindowFixture::Base
{
    // The editor on the course's first lesson and its first column.
    bool open(QuietMainWindow &main)
    {
        CDzsWebPageDialog *home = main.ydjgWidget();
        home->show();
        emit home->courseLayoutDialog()->showDzsMainSignal();
        window = qobject_cast<CDianZiShuMainDialog *>(home->dianZiShuMainDialog());
        if (!home->isEditorShown() || !window)
            return false;
        window->lastSaveTime -= 10;
        tree()->itemPressedSlot(firstLesson(), 0);
        if (!QTest::qWaitFor([&] { return pageLabels().size() == 5; }, 20000))
            return false;
        MainWindowFixture::sendPress(columnLabels().first());
        return true;
    }
    QTreeWidgetItem *firstLesson() const { return tree()->topLevelItem(0)->child(0); }
    // The page of the column whose label names key, on screen.
    QWidget *openPage(const QString &key) const
    {
        for (QLabel *label : pageLabels()) {
            if (label->objectName().contains(key)) {
                MainWindowFixture::sendPress(label);
                return window->currentPage();
            }
        }
        return nullptr;
    }
    // The text page's first field, typed into.
    bool typeOnTextPage(const QString &text) const
    {
        QWidget *page = openPage(QStringLiteral("_wenzhang_"));
        for (QTextEdit *field : page ? page->findChildren<QTextEdit *>() : QList<QTextEdit *>()) {
            if (field->isVisible() && !field->isReadOnly()) {
                field->setFocus();
                typeInto(field, text);
                return true;
            }
        }
        return false;
    }
    QString pageFile() const { return CourseSaver::pageDataFile(curKeWenNeiRongInfo); }
};

// A platform that answers a request whole but never ends its answer; "ready" once asked.
void askASilentPlatform(Editor &editor, const QByteArray &ready, const QString &typed)
{
    auto *platform = new QTcpServer(qApp);
    platform->listen(QHostAddress::LocalHost);
    QObject::connect(platform, &QTcpServer::newConnection, platform, [platform, ready] {
        QTcpSocket *socket = platform->nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, ready] {
            socket->readAll();
            const QByteArray body = "\"{\\\"Code\\\":0,\\\"Info\\\":[{\\\"id\\\":\\\"1\\\",\\\"name\\\":\\\"one\\\"}]}\"";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size() + 100) + "\r\n\r\n" + body);
            socket->flush();
            say(ready);
        });
    });
    qputenv("VEMO_PLATFORM_API_BASE", "http://127.0.0.1:" + QByteArray::number(platform->serverPort()));
    ServiceSettings::instance().reload();
    const QString file = editor.pageFile();
    QTimer::singleShot(0, [file, typed] {
        const QString answer = CDataInterface::executePlatformSql(6017, struSqlParam());
        const bool saved = readFile(file).contains(typed.toUtf8());
        say(QByteArray("wait answered: ") + (answer.isEmpty() ? "no" : "yes") + ", saved before: " + (saved ? "yes" : "no"));
        if (answer.isEmpty())
            DialogRunner::showNotice(QStringLiteral("平台没有应答，请检查网络后再试。"));
    });
}

// The 新建题目 box on the exercise page, on its true/false step, the question typed.
bool typeAQuestion(Editor &editor, const QString &text, const QByteArray &readyWord)
{
    QWidget *page = editor.openPage(QStringLiteral("_lianxi_"));
    auto *add = page ? page->findChild<QPushButton *>(QStringLiteral("pushButton_add_timu")) : nullptr;
    if (!add)
        return false;
    const QString file = editor.pageFile();
    whenBoxShows([text, file, readyWord](QWidget *box) {
        MainWindowFixture::sendPress(box->findChild<QLabel *>(QStringLiteral("label_comboBox_leiXing_2")));
        MainWindowFixture::sendPress(box->findChild<QLabel *>(QStringLiteral("label_xiayibu")));
        for (QLineEdit *line : box->findChildren<QLineEdit *>(QStringLiteral("lineEdit"))) {
            if (line->isVisible())
                typeInto(line, text);
        }
        say(readyWord + file.toLocal8Bit());
    });
    QTimer::singleShot(0, add, &QPushButton::click);
    return true;
}

// The tree's 重命名 box on the first lesson, its name replaced by what was typed.
void typeANewName(Editor &editor, const QString &text, const QByteArray &readyWord)
{
    CTreeWidget *tree = editor.tree();
    tree->setCurrentItem(editor.firstLesson());
    const QString file = NavigationFiles::treeFilePath(strCurProjectPath);
    whenBoxShows([text, file, readyWord](QWidget *box) {
        auto *line = box->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        line->selectAll();
        typeInto(line, text);
        say(readyWord + file.toLocal8Bit());
    });
    QTimer::singleShot(0, tree, [tree] { tree->itemActionPressed(tree->m_pRenameAction); });
}

// The page's pop-up box, a table pasted into its content field; once its first band is in, the
// program ends itself with a real SIGTERM.
bool pasteIntoAPopUp(Editor &editor, const QByteArray &readyPage)
{
    auto *page = qobject_cast<CPageEditorBase *>(editor.window->currentPage());
    if (!page)
        return false;
    whenBoxShows([readyPage](QWidget *box) {
        auto *field = box->findChild<PageTextEdit *>(QStringLiteral("textEdit_neirong"));
        if (!field) {
            say("no content field in the pop-up");
            return;
        }
        auto *data = new QMimeData;
        data->setHtml(Pastes::browserTable(300));
        QApplication::clipboard()->setMimeData(data);
        QObject::connect(field->document(), &QTextDocument::contentsChange, field, [field, readyPage] {
            QObject::disconnect(field->document(), &QTextDocument::contentsChange, field, nullptr);
            QTimer::singleShot(0, field, [field, readyPage] {
                say(field->isPasting() ? "pasting: yes" : "pasting: no");
                say(readyPage);
                ::kill(::getpid(), SIGTERM);
            });
        });
        field->setFocus();
        field->paste();
    });
    QTimer::singleShot(0, page, [page] { page->insertPopUpMark(); });
    return true;
}

// The first lesson and a place below it on the screen; once a drag runs (a loop of its own, no
// box), typed on the text page, which is not saved yet. The press on the lesson showed the
// column's first page: the text page is put on screen again as its label's press does, without a
// press, which would end the drag.
void typeDuringADrag(Editor &editor, const QString &text)
{
    CTreeWidget *tree = editor.tree();
    tree->expandItem(editor.firstLesson()->parent());
    tree->scrollToItem(editor.firstLesson());
    const QRect lesson = tree->visualItemRect(editor.firstLesson());
    const QPoint from = tree->viewport()->mapToGlobal(lesson.center());
    const QPoint to = tree->viewport()->mapToGlobal(lesson.center() + QPoint(0, 3 * lesson.height()));
    say(QStringLiteral("points %1 %2 %3 %4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()).toLatin1());
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, &editor, tree, text] {
        // The tree's drag runs (its pointer is on), not only a wait of a request of the press.
        if (tree->findChildren<QDrag *>().isEmpty() || !QGuiApplication::overrideCursor())
            return;
        QWidget *page = editor.window->currentPage();
        if (page && page->objectName().contains(QLatin1String("wenzhang"), Qt::CaseInsensitive)) {
            for (QTextEdit *field : page->findChildren<QTextEdit *>()) {
                if (field->isVisible() && !field->isReadOnly()) {
                    poll->stop();
                    poll->deleteLater();
                    field->moveCursor(QTextCursor::End);
                    field->insertPlainText(text);
                    say("ready " + editor.pageFile().toLocal8Bit());
                    return;
                }
            }
        }
        // The text page's label, else the column it is in first.
        QLabel *label = nullptr;
        for (QLabel *candidate : editor.pageLabels()) {
            if (candidate->objectName().contains(QLatin1String("_wenzhang_")))
                label = candidate;
        }
        if (!label && !editor.columnLabels().isEmpty())
            label = editor.columnLabels().first();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        if (label)
            HostPresses::press(editor.window, label, &press);
    });
    poll->start(20);
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return fail("arguments: <folder> <text> <mode> [<deadline ms>]");
    EndSignals ending(args.size() > 4 ? args.at(4).toInt() : EndSignals::defaultDeadlineMs);

    ServiceSettings::instance().reload();
    const QString project = DemoCourse::copy(5001, args.at(1));
    if (project.isEmpty())
        return fail("no demo course 5001 (VEMO_STANDIN_DIR)");
    strCurProjectPath = project;
    MainWindowFixture::setCourse(QFileInfo(project).fileName(), 5001);
    iMuBanType = 1;
    bOpenOrAdd = true;
    g_isNewCourse = 0;

    QuietMainWindow window;
    ending.setWindow(&window);
    window.resize(1600, 900);
    window.show();
    Editor editor;
    if (!editor.open(window))
        return fail("the editor did not open the course");
    const QString text = args.at(2);
    const QString mode = args.at(3);
    const QByteArray ready = "ready ";

    if (mode == QLatin1String("question")) {
        if (!typeAQuestion(editor, text, ready))
            return fail("the exercise page did not open");
        return app.exec();
    }
    if (mode == QLatin1String("rename")) {
        typeANewName(editor, text, ready);
        return app.exec();
    }
    if (mode == QLatin1String("drag")) {
        if (!QTest::qWaitForWindowExposed(&window))
            return fail("the window was not shown");
        typeDuringADrag(editor, text);
        return app.exec();
    }
    if (!editor.typeOnTextPage(text))
        return fail("the text page did not open");
    const QByteArray readyPage = ready + editor.pageFile().toLocal8Bit();
    if (mode == QLatin1String("box")) {
        whenBoxShows([readyPage](QWidget *) { say(readyPage); });
        QTimer::singleShot(0, [] { DialogRunner::showNotice(QStringLiteral("保存成功")); });
    } else if (mode == QLatin1String("stuck")) {
        QTimer::singleShot(0, [readyPage] {
            say(readyPage);
            for (;;)
                ::pause();
        });
    } else if (mode == QLatin1String("wait")) {
        askASilentPlatform(editor, readyPage, text);
    } else if (mode == QLatin1String("paste")) {
        if (!pasteIntoAPopUp(editor, readyPage))
            return fail("no page editor on screen");
    } else {
        say(readyPage);
    }
    return app.exec();
}
