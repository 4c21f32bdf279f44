// Times the editor window's acts on a course as a teacher makes them (tools/bench/bench_share.sh
// runs it on a course on a share behind a slow network, and on the local disk):
//   bench_share PROJECT_FOLDER [--requests CONTROL_SOCKET] [--saves N]
// open:   the course opened to the first page of its first lesson (a picture page of a course of
//         make_course.py), from the window's opening to that page on show;
// page:   a picture card's name changed, then 保存, until its box;
// course: a lesson renamed, then 保存, until its box;
// page and course N times each in turn (default 1). Each act starts from the window's event loop
// and is waited for there, so a window that saves off its GUI thread is timed the same way as one
// that does not. Prints one line per act:
// "act=<open|page|course> wall_ms=<n> stall_ms=<the GUI thread's longest> requests=<n|-> commands=<..|-> told=<box|->".
// requests: what the SMB proxy (smbproxy.py, its control socket given) counted from the act's start
// until it has been quiet for a while after the act's end; commands: those by SMB2 command.
#include "cdatainterface.h"
#include "cdianzishumaindialog.h"
#include "coursetreefile.h"
#include "cpageeditorbase.h"
#include "ctreewidget.h"
#include "dialogrunner.h"
#include "editorbench.h"
#include "editorglobals.h"
#include "filework.h"
#include "navigationfiles.h"
#include "stallclock.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMap>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace editorbench;

namespace {

// The proxy's count of SMB2 requests; -1 without a proxy.
class Requests
{
public:
    explicit Requests(const QString &control)
        : m_control(control)
    {
    }
    qint64 count() const
    {
        const QByteArray answer = ask("count");
        return answer.isNull() ? -1 : answer.toLongLong();
    }
    // The count of each SMB2 command.
    QMap<QString, qint64> commands() const
    {
        QMap<QString, qint64> counts;
        for (const QByteArray &item : ask("commands").split(' ')) {
            const QList<QByteArray> parts = item.split('=');
            if (parts.size() == 2)
                counts.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toLongLong());
        }
        return counts;
    }
    // Waits, the window answering, until the count has not changed for 500 ms (10 s at most):
    // what an act sends after its end (a client's closing of files) is counted with it.
    qint64 quiet() const
    {
        if (m_control.isEmpty())
            return -1;
        QElapsedTimer waited;
        waited.start();
        qint64 last = count();
        QElapsedTimer still;
        still.start();
        while (waited.elapsed() < 10000) {
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
            const qint64 now = count();
            if (now != last) {
                last = now;
                still.restart();
            } else if (still.elapsed() >= 500) {
                break;
            }
        }
        return last;
    }

private:
    QByteArray ask(const QByteArray &command) const
    {
        if (m_control.isEmpty())
            return QByteArray();
        QLocalSocket socket;
        socket.connectToServer(m_control);
        if (!socket.waitForConnected(5000))
            return QByteArray();
        socket.write(command + '\n');
        while (!socket.canReadLine() && socket.waitForReadyRead(5000)) {
        }
        return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
    }

    QString m_control;
};

// The boxes the window shows, answered at once: a message box is kept with the time it came (the
// act's result); a naming dialog gets the name set for it.
struct Boxes
{
    QStringList told;
    qint64 firstAt = -1;
    QString name;
    const StallClock *clock = nullptr;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *message = dialog->findChild<QLabel *>(QStringLiteral("label_message"))) {
                if (told.isEmpty() && clock)
                    firstAt = clock->elapsed();
                told << message->text();
                return 0;
            }
            auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_queren"));
            if (line && confirm && !name.isEmpty()) {
                line->setText(name);
                confirm->click();
                return 0;
            }
            std::fprintf(stderr, "box answered: %s\n", qPrintable(dialog->windowTitle()));
            return 0;
        });
    }
};

struct Result
{
    qint64 wall = -1;
    qint64 stall = -1;
    qint64 requests = -1;
    QString commands;   // "CREATE:n,CLOSE:n,...", the most sent first
    QString told;
};

// Runs an act from the event loop: started 50 ms after the clock, ended when finished() says so
// (a box: when it came; else when finished() is first seen true), then 100 ms more. At most 5 min.
Result run(Boxes &boxes, const Requests &requests, const std::function<void()> &start, const std::function<bool()> &finished)
{
    const qint64 before = requests.quiet();
    const QMap<QString, qint64> commandsBefore = requests.commands();
    boxes.told.clear();
    boxes.firstAt = -1;
    qint64 startedAt = -1;
    qint64 endedAt = -1;
    QEventLoop loop;
    StallClock clock([&](qint64 now) {
        if (startedAt >= 0 && endedAt < 0 && finished())
            endedAt = boxes.firstAt >= 0 ? boxes.firstAt : now;
        if ((endedAt >= 0 && now - endedAt > 100) || now > 5 * 60 * 1000)
            loop.quit();
    });
    boxes.clock = &clock;
    QTimer::singleShot(50, [&] {
        startedAt = clock.elapsed();
        start();
        if (finished())
            endedAt = boxes.firstAt >= 0 ? boxes.firstAt : clock.elapsed();
    });
    clock.start();
    loop.exec();
    boxes.clock = nullptr;
    Result result;
    result.wall = endedAt >= 0 ? endedAt - startedAt : -1;
    result.stall = clock.longest();
    const qint64 after = requests.quiet();
    result.requests = before >= 0 && after >= 0 ? after - before : -1;
    QList<QPair<qint64, QString>> sent;
    const QMap<QString, qint64> commandsAfter = requests.commands();
    for (auto at = commandsAfter.cbegin(); at != commandsAfter.cend(); ++at) {
        if (at.value() > commandsBefore.value(at.key()))
            sent.append({at.value() - commandsBefore.value(at.key()), at.key()});
    }
    std::sort(sent.begin(), sent.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList named;
    for (const auto &command : qAsConst(sent))
        named << QStringLiteral("%1:%2").arg(command.second).arg(command.first);
    result.commands = named.isEmpty() ? QStringLiteral("-") : named.join(QLatin1Char(','));
    result.told = boxes.told.isEmpty() ? QStringLiteral("-") : boxes.told.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

void print(const char *act, const Result &result)
{
    std::printf("act=%s wall_ms=%lld stall_ms=%lld requests=%s commands=%s told=%s\n", act, result.wall, result.stall,
                result.requests >= 0 ? qPrintable(QString::number(result.requests)) : "-", qPrintable(result.commands),
                qPrintable(result.told));
    std::fflush(stdout);
}

// A name no save before wrote.
QString fresh(const QString &stem)
{
    return stem + QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const Requests requests(takeOption(args, QStringLiteral("--requests")));
    const int saves = qMax(1, takeOption(args, QStringLiteral("--saves")).toInt());
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_share PROJECT_FOLDER [--requests CONTROL_SOCKET] [--saves N]\n");
        return 2;
    }
    // No platform: its requests answer nothing at once, so the files alone are timed.
    CDataInterface::setReplySource([](int, const struSqlParam &) { return QString(); });
    Boxes boxes;
    boxes.install();

    const QString project = QFileInfo(args.first()).absoluteFilePath();
    strCurProjectPath = project;
    iMuBanType = 1;
    projectCourse.name = CourseTreeFile::readFile(NavigationFiles::treeFilePath(project)).option;

    auto window = std::make_unique<CDianZiShuMainDialog>();
    window->resize(1230, 672);
    window->show();
    app.processEvents();
    auto *tree = window->findChild<CTreeWidget *>(QStringLiteral("treeWidget"));
    QWidget *save = window->findChild<QWidget *>(QStringLiteral("label_baocun"));
    const auto firstLesson = [tree]() -> QTreeWidgetItem * {
        QTreeWidgetItem *unit = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
        return unit && unit->childCount() > 0 ? unit->child(0) : nullptr;
    };
    const auto shownEditor = [&window] { return qobject_cast<CPageEditorBase *>(window->currentPage()); };

    // Opening: the course, then its first lesson once the tree shows it and the window takes her
    // click (a click never comes inside a wait of the window for its files).
    bool lessonPressed = false;
    const auto pressLesson = [&] {
        if (!lessonPressed && firstLesson() && !FileWork::waiting()) {
            lessonPressed = true;
            tree->itemPressedSlot(firstLesson(), 0);
        }
    };
    print("open", run(
                      boxes, requests,
                      [&] {
                          bOpenOrAdd = true;
                          window->openCurrentOpenFileInfoSlot();
                          pressLesson();
                      },
                      [&] {
                          pressLesson();
                          CPageEditorBase *editor = shownEditor();
                          return editor && !editor->loadedDataFile().isEmpty();
                      }));
    CPageEditorBase *page = shownEditor();
    QTextEdit *cardName = nullptr;
    for (QTextEdit *edit : page ? page->findChildren<QTextEdit *>() : QList<QTextEdit *>()) {
        if (edit->objectName().startsWith(QLatin1String("textEdit_mingcheng_")) && !cardName)
            cardName = edit;
    }
    if (!cardName || !firstLesson()) {
        std::fprintf(stderr, "the course did not open to a picture page: %s\n",
                     page ? qPrintable(page->metaObject()->className()) : "no page");
        return 1;
    }

    const auto toldOnce = [&boxes] { return !boxes.told.isEmpty(); };
    for (int i = 0; i < saves; ++i) {
        cardName->setPlainText(fresh(QStringLiteral("名称")));
        print("page", run(boxes, requests, [&] { press(save); }, toldOnce));

        boxes.name = fresh(QStringLiteral("课文"));
        tree->setCurrentItem(firstLesson());
        tree->itemActionPressed(tree->m_pRenameAction);
        boxes.name.clear();
        print("course", run(boxes, requests, [&] { press(save); }, toldOnce));
    }
    return 0;
}
