// Times the editor window on a course project: opening it to the first page of its first
// lesson, then switching pages (each switch saves the page left and loads the next):
//   bench_editor PROJECT_FOLDER [--mobile] [--switches N] [--runs N] [--gateway] [--screenshot FILE]
// Without --gateway no platform request is sent (the column status and task requests answer
// nothing), so the files and the window alone are timed. Prints one line:
// "pages=<n> open_ms=<best>/<median> switches=<n> switch_ms=<per switch> first=<label> shown=<page>".
// With --screenshot the window, course open and a page chosen, is saved as a PNG.
#include "cdatainterface.h"
#include "editorbench.h"
#include "cdianzishumaindialog.h"
#include "coursetreefile.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "navigationfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace editorbench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    answerBoxes();
    const bool mobile = args.removeAll(QStringLiteral("--mobile")) > 0;
    const bool gateway = args.removeAll(QStringLiteral("--gateway")) > 0;
    const int switches = qMax(0, takeOption(args, QStringLiteral("--switches")).toInt());
    const int runs = qMax(1, takeOption(args, QStringLiteral("--runs")).toInt());
    const QString screenshot = takeOption(args, QStringLiteral("--screenshot"));
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_editor PROJECT_FOLDER [--mobile] [--switches N] [--runs N] [--gateway] "
                             "[--screenshot FILE]\n");
        return 2;
    }
    if (!gateway)
        CDataInterface::setReplySource([](int, const struSqlParam &) { return QString(); });

    const QString project = QFileInfo(args.first()).absoluteFilePath();
    strCurProjectPath = project;
    iMuBanType = mobile ? 2 : 1;
    projectCourse.name = CourseTreeFile::readFile(NavigationFiles::treeFilePath(project)).option;

    // Opening: a fresh window each run, as the editor home makes one.
    QList<double> openMs;
    std::unique_ptr<CDianZiShuMainDialog> window;
    for (int run = 0; run < runs; ++run) {
        window = std::make_unique<CDianZiShuMainDialog>();
        window->resize(1230, 672);
        window->show();
        app.processEvents();
        QElapsedTimer timer;
        timer.start();
        openCourse(window.get());
        openMs << timer.nsecsElapsed() / 1e6;
        app.processEvents();
    }
    std::sort(openMs.begin(), openMs.end());

    int pages = 0;
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList))
        for (const struKeWenLanMu &lanMu : keWen.lanMuList)
            pages += lanMu.neiRongList.size();
    const QString first = window->m_strPreObjName;

    // Switching: the pages of the open column in turn.
    const QList<QLabel *> labels = pageLabels(window.get());
    double switchMs = 0;
    if (switches > 0 && labels.size() > 1) {
        window->lastSaveTime -= 10;
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= switches; ++i)
            press(labels.at(i % labels.size()));
        switchMs = timer.nsecsElapsed() / 1e6 / switches;
    } else if (!labels.isEmpty()) {
        press(labels.last());
    }

    if (!screenshot.isEmpty()) {
        // As a teacher sees it after opening the units.
        window->findChild<CTreeWidget *>(QStringLiteral("treeWidget"))->expandAll();
        app.processEvents();
        window->grab().save(screenshot);
    }
    std::printf("pages=%d open_ms=%.2f/%.2f switches=%d switch_ms=%.3f first=%s shown=%s\n", pages, openMs.first(),
                openMs.at(openMs.size() / 2), switches, switchMs, qPrintable(first),
                qPrintable(window->currentPage() ? window->currentPage()->objectName() : QString()));
    return 0;
}
