// Benchmark of the web shell's back office: the real main window, 教学后台 opened OPENINGS times
// (3 by default), each time with the main page brought back in between, as a teacher does. For
// each opening (from the main page, once it shows) it prints the longest time the GUI thread did not come back to its event loop
// (a 2 ms timer's largest gap, less its interval) from the click until SETTLE_MS later (8,000 by
// default), the cards made by then, and the program's resident memory at that moment. The
// database is the one the settings file names (VEMO_SERVICES_INI): tools/bench/bench_backoffice.sh
// fills it with projects, or stops it.
// With VEMO_SCREENSHOT_DIR set, the window goes there as a picture after each opening.
// With "scroll" as the third argument, the first opening is followed by scrolling the card
// area to its end every 50 ms until every project has its card (or 3 minutes have passed):
// the longest stall meanwhile, the cards and the memory are printed.
// Usage: bench_backoffice [OPENINGS] [SETTLE_MS] [scroll]
#include "cdzswebpagedialog.h"
#include "cmainwebpagedialog.h"
#include "cmainwidgetdialog.h"
#include "cyindaoyedialog.h"
#include "qconnect.h"

#include "stallclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTranslator>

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
    StallClock stalls;
    stalls.start();
    if (act)
        QTimer::singleShot(0, act);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return stalls.longest();
}

void scrollToTheEnd(CYinDaoYeDialog *list)
{
    QScrollBar *bar = list->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    QTimer scroller;
    QObject::connect(&scroller, &QTimer::timeout, [bar] { bar->setValue(bar->maximum()); });
    scroller.start(50);
    qint64 longest = 0;
    const int projects = list->projects().size();
    while (clock.elapsed() < 180000 && cardsMade(list) < projects)
        longest = qMax(longest, longestStall(1000));
    std::printf("scrolled_ms=%lld longest_stall_ms=%lld cards=%d rss_mb=%lld\n", clock.elapsed(), longest,
                cardsMade(list), residentMegabytes());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTranslator translator;
    if (translator.load(QStringLiteral(":/resources/translations/vemo_web_zh_CN.qm")))
        QCoreApplication::installTranslator(&translator);
    const int openings = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    const int settle = argc > 2 ? QByteArray(argv[2]).toInt() : 8000;
    const bool scroll = argc > 3 && QByteArray(argv[3]) == "scroll";
    auto *window = new CMainWidgetDialog;
    window->resize(1400, 850);
    window->show();
    // The teacher opens the back office from the main page, once it shows.
    for (int waited = 0; waited < 60 && window->currentPage() != window->mainWebPage(); ++waited)
        longestStall(500);
    longestStall(2000);
    std::printf("before rss_mb=%lld\n", residentMegabytes());
    for (int i = 1; i <= openings; ++i) {
        const qint64 stall = longestStall(settle, [window] { window->teachHouTaiSlot(); });
        CDzsWebPageDialog *office = window->backOffice();
        std::printf("opening=%d longest_stall_ms=%lld cards=%d rss_mb=%lld\n", i, stall,
                    office ? cardsMade(office->projectList()) : 0, residentMegabytes());
        std::fflush(stdout);
        const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            window->grab().save(QStringLiteral("%1/backoffice-%2.png").arg(shots).arg(i));
        if (office && i == 1 && scroll)
            scrollToTheEnd(office->projectList());
        if (office)
            emit office->topBridge()->backToMainPageSignal();
        longestStall(1000);
    }
    delete window;
    return 0;
}
