// A pop-up box takes her typing as a person's keys reach it, on a real X server (a private Xvfb,
// under the window manager $VEMO_TEST_WINDOW_MANAGER names, or none): shown, it is the active
// window with the keyboard in its first field, whatever window was active before; minimised and
// restored by the window manager, it keeps the field she was typing in. A toast shown beside her
// work leaves her keys in her field, and her clicks to what lies under it. Where no X server (or no
// window manager asked for) can be started, the rows are skipped and say why: an offscreen
// platform has no window system to activate a window or give it the keys.

#include "ctipsdialog.h"
#include "testpopup.h"
#include "xtestinput.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Why the rows cannot run here ("" when they can), and whether a window manager runs.
QString g_noServer;
bool g_windowManager = false;

// What a pager or a task bar asks of the window manager, through a connection of its own.
class WindowManagerAsk
{
public:
    WindowManagerAsk()
        : m_display(XOpenDisplay(nullptr))
    {
    }
    ~WindowManagerAsk()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    void minimise(QWidget *window)
    {
        XIconifyWindow(m_display, window->winId(), DefaultScreen(m_display));
        XSync(m_display, False);
    }
    // Restores and activates it, as a click on its button in a task bar does.
    void restore(QWidget *window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window->winId();
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;   // asked by a pager
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XSync(m_display, False);
    }

private:
    Display *m_display;
};

// The editor's window as she types in it: a line with her keyboard.
struct TypingWindow
{
    TypingWindow()
    {
        window.setGeometry(100, 100, 900, 600);
        typed = new QLineEdit(&window);
        typed->setGeometry(20, 20, 300, 30);
    }
    // Shown, the active window, the line with the keyboard.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == typed; }, 5000);
    }

    QWidget window;
    QLineEdit *typed;
};

} // namespace

class TstFirstFieldFocusX11 : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!g_noServer.isEmpty())
            QSKIP(qPrintable(g_noServer));
    }

    // The editor's window is active; a box is shown over it, without a loop of
    // its own: her keys go into its first field at once. The box must be made the active window
    // itself: given the focus alone, the keys still go to the editor's window.
    void aBoxShownTakesHerKeys()
    {
        XTestInput input;
        QVERIFY(input.ok());
        TypingWindow editor;
        QWidget &window = editor.window;
        QLineEdit *typed = editor.typed;
        QVERIFY(editor.show());

        Popup popup;
        popup.dialog.move(500, 200);
        for (int showing = 1; showing <= 2; ++showing) {
            popup.title->clear();
            popup.dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&popup.dialog));
            QTRY_COMPARE(QApplication::activeWindow(), &popup.dialog);
            const QString keys = QStringLiteral("ab%1").arg(showing);
            input.type(keys);
            QTRY_COMPARE(popup.title->text(), keys);
            QCOMPARE(typed->text(), QString());
            popup.dialog.hide();
            window.activateWindow();
            QTRY_COMPARE(QApplication::focusWidget(), typed);
        }
    }

    // A toast (a colleague's save of the page told, a course copied) comes up while she types:
    // her next keys go on in her field, and her window stays the active one.
    void aToastLeavesHerKeysInHerField()
    {
        XTestInput input;
        QVERIFY(input.ok());
        TypingWindow editor;
        QVERIFY(editor.show());
        input.type(QStringLiteral("ab"));
        QTRY_COMPARE(editor.typed->text(), QStringLiteral("ab"));

        CTipsDialog toast;
        toast.setText(QStringLiteral("这一页又被别人保存过"));
        toast.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toast));
        input.type(QStringLiteral("cd"));
        QTRY_COMPARE(editor.typed->text(), QStringLiteral("abcd"));
        QCOMPARE(QApplication::activeWindow(), &editor.window);
    }

    // A toast lies over a field of her page for its time: her click at the field goes to it
    // through the toast (it took the click: her keys went to the field she had left, or to the
    // program she came from), and her keys follow it, her window coming back or already active.
    void aClickThroughAToastReachesTheFieldUnderIt_data()
    {
        QTest::addColumn<bool>("fromAnotherProgram");
        QTest::newRow("her window active") << false;
        QTest::newRow("coming back from another program") << true;
    }
    void aClickThroughAToastReachesTheFieldUnderIt()
    {
        QFETCH(bool, fromAnotherProgram);
        XTestInput input;
        QVERIFY(input.ok());
        TypingWindow editor;
        auto *under = new QLineEdit(&editor.window);
        under->setGeometry(300, 300, 300, 30);
        QVERIFY(editor.show());
        input.type(QStringLiteral("ab"));
        QTRY_COMPARE(editor.typed->text(), QStringLiteral("ab"));

        std::unique_ptr<OtherProgramWindow> other;
        if (fromAnotherProgram) {
            other = std::make_unique<OtherProgramWindow>(QRect(950, 600, 200, 120));
            QVERIFY(other->show());
            QTRY_VERIFY(!QGuiApplication::focusWindow());
        }
        CTipsDialog toast;
        toast.setText(QStringLiteral("这一页又被别人保存过，现在显示的是保存后的内容。"));
        toast.resize(420, 60);
        const QPoint target = under->mapToGlobal(under->rect().center());
        toast.move(target - QPoint(210, 30));
        toast.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toast));
        QTRY_VERIFY(toast.frameGeometry().contains(target));

        input.click(target);
        QTRY_COMPARE(QApplication::focusWidget(), under);
        QTRY_COMPARE(QApplication::activeWindow(), &editor.window);
        QVERIFY(QTest::qWaitFor([&] { return input.keyboardIn(editor.window.winId()) && input.pointerFree(); }, 10000));
        input.type(QStringLiteral("cd"));
        QTRY_COMPARE(under->text(), QStringLiteral("cd"));
        QCOMPARE(editor.typed->text(), QStringLiteral("ab"));
        QVERIFY(toast.isVisible());
    }

    // She types a title, goes on in the content (Tab), minimises the box and brings it back: her next
    // keys go on in the content, where she was.
    void aBoxRestoredKeepsHerField()
    {
        if (!g_windowManager)
            QSKIP("minimising and restoring a window is the window manager's: run with VEMO_TEST_WINDOW_MANAGER=openbox");
        XTestInput input;
        QVERIFY(input.ok());
        Popup popup;
        popup.dialog.show();
        QTRY_COMPARE(QApplication::activeWindow(), &popup.dialog);
        input.type(QStringLiteral("ab"));
        QTRY_COMPARE(popup.title->text(), QStringLiteral("ab"));
        input.key("Tab");
        QTRY_COMPARE(QApplication::focusWidget(), popup.content);
        input.type(QStringLiteral("cd"));
        QTRY_COMPARE(popup.content->toPlainText(), QStringLiteral("cd"));

        WindowManagerAsk ask;
        ask.minimise(&popup.dialog);
        QTRY_VERIFY(popup.dialog.isMinimized());
        ask.restore(&popup.dialog);
        QTRY_VERIFY(!popup.dialog.isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), &popup.dialog);
        input.type(QStringLiteral("ef"));
        QTRY_COMPARE(popup.content->toPlainText(), QStringLiteral("cdef"));
        QCOMPARE(popup.title->text(), QStringLiteral("ab"));
    }
};

int main(int argc, char *argv[])
{
    // The X server and the window manager, where they are installed.
    std::unique_ptr<XvfbDisplay> display;
    std::unique_ptr<WindowManagerProcess> manager;
    QTemporaryDir home;
    const QByteArray wm = qgetenv("VEMO_TEST_WINDOW_MANAGER");
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        g_noServer = QStringLiteral("no X server here (Xvfb is not installed: scripts/install-deps.sh installs it)");
    } else if (!wm.isEmpty() && QStandardPaths::findExecutable(QString::fromLocal8Bit(wm)).isEmpty()) {
        g_noServer = QStringLiteral("the window manager %1 is not installed (scripts/install-deps.sh --tests installs openbox)")
                         .arg(QString::fromLocal8Bit(wm));
    } else {
        display = std::make_unique<XvfbDisplay>("1280x800x24");
        if (!display->ok()) {
            g_noServer = QStringLiteral("Xvfb could not be started");
        } else if (!wm.isEmpty()) {
            manager = std::make_unique<WindowManagerProcess>(wm.constData(), home.path());
            g_windowManager = manager->waitUntilRunning(20000);
            if (!g_windowManager)
                g_noServer = QStringLiteral("the window manager %1 did not start").arg(QString::fromLocal8Bit(wm));
        }
    }
    if (!display || !display->ok())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TstFirstFieldFocusX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firstfieldfocus_x11.moc"
