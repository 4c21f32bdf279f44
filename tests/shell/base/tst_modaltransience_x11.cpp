// Modal boxes on a private X server, under the program's application object: each box's window
// names the window it blocks in WM_TRANSIENT_FOR (what a window manager reads, also one started
// after the box appeared), whatever the box's own window type, with or without a parent: a
// frameless box without a type (as the editor's message boxes are made), a frameless window box
// made with its window as parent (as the task dialogs are), a message box without a parent, a box
// over a box; and a box shown again names the window it blocks then.

#include "application.h"
#include "xvfbdisplay.h"

#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <memory>

namespace {
// A box for the window it is made in (its parent, where the box takes one).
using MakeBox = std::function<QDialog *(QWidget *window)>;

QDialog *framelessWindowBox(QWidget *parent)
{
    auto *box = new QDialog(parent);
    box->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    box->resize(300, 160);
    return box;
}
} // namespace

Q_DECLARE_METATYPE(MakeBox)

class TstModalTransienceX11 : public QObject
{
    Q_OBJECT

private:
    Display *m_display = nullptr;
    std::unique_ptr<QWidget> m_window;

    Window transientFor(QWidget *box) const
    {
        Window parent = 0;
        if (!XGetTransientForHint(m_display, Window(box->winId()), &parent))
            return 0;
        return parent;
    }
    // Runs then(box) from within the box's own loop once it is on screen.
    static void whenBoxShows(const std::function<void(QWidget *)> &then)
    {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, then] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            poll->stop();
            poll->deleteLater();
            then(box);
        });
        poll->start(20);
    }

    static void addBoxRows()
    {
        QTest::addColumn<MakeBox>("make");
        QTest::newRow("frameless box without a window type") << MakeBox([](QWidget *) {
            auto *box = new QDialog;
            box->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            box->setWindowFlag(Qt::Dialog, false);
            box->resize(300, 160);
            return box;
        });
        QTest::newRow("frameless window box") << MakeBox([](QWidget *) { return framelessWindowBox(nullptr); });
        QTest::newRow("frameless window box with a parent") << MakeBox(framelessWindowBox);
        QTest::newRow("dialog with a parent") << MakeBox([](QWidget *window) {
            auto *box = new QDialog(window);
            box->resize(300, 160);
            return box;
        });
        QTest::newRow("message box without a parent") << MakeBox([](QWidget *) {
            auto *box = new QMessageBox(QMessageBox::Information, "提示", "保存成功");
            return static_cast<QDialog *>(box);
        });
    }

private slots:
    void initTestCase()
    {
        m_display = XOpenDisplay(nullptr);
        QVERIFY(m_display);
    }
    void cleanupTestCase()
    {
        XCloseDisplay(m_display);
    }
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle("the editor");
        m_window->setGeometry(100, 100, 900, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
    }
    void cleanup()
    {
        m_window.reset();
    }

    void aBoxIsTransientForTheWindowItBlocks_data()
    {
        addBoxRows();
    }
    void aBoxIsTransientForTheWindowItBlocks()
    {
        QFETCH(MakeBox, make);
        std::unique_ptr<QDialog> box(make(m_window.get()));
        std::unique_ptr<QDialog> inner(make(m_window.get()));
        Window outerFor = 0, innerFor = 0;
        whenBoxShows([&](QWidget *shown) {
            outerFor = transientFor(shown);
            // A box over the box blocks the box.
            whenBoxShows([&](QWidget *second) {
                innerFor = transientFor(second);
                inner->reject();
            });
            inner->exec();
            box->reject();
        });
        box->exec();
        QCOMPARE(outerFor, Window(m_window->winId()));
        QCOMPARE(innerFor, Window(box->winId()));
    }

    // A box made once and kept is shown over the window, later over another box.
    void aBoxShownAgainNamesTheWindowItBlocksThen_data()
    {
        addBoxRows();
    }
    void aBoxShownAgainNamesTheWindowItBlocksThen()
    {
        QFETCH(MakeBox, make);
        std::unique_ptr<QDialog> box(make(m_window.get()));
        Window first = 0, again = 0;
        whenBoxShows([&](QWidget *shown) {
            first = transientFor(shown);
            box->reject();
        });
        box->exec();
        QDialog other;
        other.setWindowTitle("another box");
        other.resize(500, 300);
        whenBoxShows([&](QWidget *) {
            whenBoxShows([&](QWidget *shown) {
                again = transientFor(shown);
                box->reject();
            });
            box->exec();
            other.reject();
        });
        other.exec();
        QCOMPARE(first, Window(m_window->winId()));
        QCOMPARE(again, Window(other.winId()));
    }

    // A progress box is up; a box comes over it; from that box's answer the progress box is shown
    // anew (hidden and shown, as a publication's box is): it stands over that box, which no longer
    // names it, and the next box is shown (a ring of boxes blocking each other made Qt loop for
    // ever on the showing).
    void aBoxShownAgainOverItsOwnBoxMakesNoRing()
    {
        QDialog progress;
        progress.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        progress.setModal(true);
        progress.resize(300, 160);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QDialog question;
        question.setWindowTitle("是否要上传课件？");
        question.resize(400, 200);
        QDialog next;
        next.setWindowTitle("下一个问题");
        next.resize(400, 200);
        Window progressFor = 0, nextFor = 0;
        const QWindow *questionFor = nullptr;
        whenBoxShows([&](QWidget *) {
            progress.hide();
            progress.show();
            progressFor = transientFor(&progress);
            questionFor = question.windowHandle()->transientParent();
            progress.hide();
            whenBoxShows([&](QWidget *shown) {
                nextFor = transientFor(shown);
                next.reject();
            });
            next.exec();
            question.reject();
        });
        question.exec();
        QCOMPARE(progressFor, Window(question.winId()));
        QVERIFY(questionFor != progress.windowHandle());
        QCOMPARE(nextFor, Window(question.winId()));
    }
};

int main(int argc, char *argv[])
{
    XvfbDisplay display("1280x800x24");
    if (!display.ok()) {
        qWarning("Xvfb could not be started");
        return 1;
    }
    QTemporaryDir home;
    qputenv("TMPDIR", home.path().toLocal8Bit());
    // The program's own application object: it keeps modal boxes above what they block.
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TstModalTransienceX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modaltransience_x11.moc"
