// Benchmark of the web shell's back office: the real main window, 教学后台 opened OPENINGS times
// (3 by default), each time with the main page brought back in between, as a teacher does. For
// each opening it prints the longest time the GUI thread did not come back to its event loop
// (a 2 ms timer's largest gap, less its interval) from the click until SETTLE_MS later (8,000 by
// default), the cards made by then, and the program's resident memory at that moment. The
// database is the one the settings file names (VEMO_SERVICES_INI): tools/bench/bench_backoffice.sh
// fills it with projects, or stops it.
// Usage: bench_backoffice [OPENINGS] [SETTLE_MS]
#include "cdzswebpagedialog.h"
#include "cmainwidgetdialog.h"
#include "cyindaoyedialog.h"
#include "qconnect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

qint64 residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

int cardsMade(const QWidget *list)
{
    int cards = 0;
    for (QFrame *frame : list->findChildren<QFrame *>()) {
        if (frame->objectName().startsWith(QLatin1String("widget_card_")))
            ++cards;
    }
    return cards;
}

// Runs the event loop for ms, measuring the largest gap of a 2 ms timer.
qint64 longestStall(int ms, const std::function<void()> &act = {})
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = qMax(longest, now - last - 2);
        last = now;
    });
    tick.start();
    if (act)
        QTimer::singleShot(0, act);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int openings = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    const int settle = argc > 2 ? QByteArray(argv[2]).toInt() : 8000;
    auto *window = new CMainWidgetDialog;
    window->resize(1400, 850);
    window->show();
    longestStall(3000);
    std::printf("before rss_mb=%lld\n", residentMegabytes());
    for (int i = 1; i <= openings; ++i) {
        const qint64 stall = longestStall(settle, [window] { window->teachHouTaiSlot(); });
        CDzsWebPageDialog *office = window->backOffice();
        std::printf("opening=%d longest_stall_ms=%lld cards=%d rss_mb=%lld\n", i, stall,
                    office ? cardsMade(office->projectList()) : 0, residentMegabytes());
        std::fflush(stdout);
        if (office)
            emit office->topBridge()->backToMainPageSignal();
        longestStall(1000);
    }
    delete window;
    return 0;
}
