// Times the editor window on a course project: opening it to the first page of its first
// lesson, then switching pages (each switch saves the page left and loads the next):
//   bench_editor PROJECT_FOLDER [--mobile] [--switches N] [--runs N] [--gateway] [--screenshot FILE]
// Without --gateway no platform request is sent (the column status and task requests answer
// nothing), so the files and the window alone are timed. Prints one line:
// "pages=<n> open_ms=<best>/<median> switches=<n> switch_ms=<per switch> first=<label> shown=<page>".
// With --screenshot the window, course open and a page chosen, is saved as a PNG. With --paste
// CASE (a case of bench_paste) the largest text field of the open column's pages is shown and
// CASE pasted into it: "paste=<case> longest_stall_ms=<the GUI thread's> total_ms=<until in> text=<n>".
#include "cdatainterface.h"
#include "editorbench.h"
#include "cdianzishumaindialog.h"
#include "coursetreefile.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "navigationfiles.h"
#include "pagetextedit.h"
#include "pastes.h"
#include "stallclock.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace editorbench;

namespace {

// The largest rich text field shown on the pages of the open column, its page shown.
PageTextEdit *pageField(CDianZiShuMainDialog *window, const QList<QLabel *> &labels)
{
    const auto largestShown = [window] {
        PageTextEdit *largest = nullptr;
        const QWidget *page = window->currentPage();
        for (PageTextEdit *field : page ? page->findChildren<PageTextEdit *>() : QList<PageTextEdit *>()) {
            if (field->isVisible() && field->acceptRichText()
                && (!largest || field->width() * field->height() > largest->width() * largest->height()))
                largest = field;
        }
        return largest;
    };
    QLabel *best = nullptr;
    int bestArea = 0;
    for (QLabel *label : labels) {
        press(label);
        QCoreApplication::processEvents();
        const PageTextEdit *field = largestShown();
        if (field && field->width() * field->height() > bestArea) {
            best = label;
            bestArea = field->width() * field->height();
        }
    }
    if (!best)
        return nullptr;
    press(best);
    QCoreApplication::processEvents();
    return largestShown();
}

// Pastes the case into field as a teacher's Ctrl+V would; prints the GUI thread's longest stall
// until 2 s after it is in.
int paste(PageTextEdit *field, const QString &name)
{
    const QString html = Pastes::namedHtml(name, QString());
    const QString text = Pastes::namedText(name);
    if (html.isNull() && text.isNull())
        return 2;
    auto *mime = new QMimeData;
    if (text.isNull())
        mime->setHtml(html);
    else
        mime->setText(text);
    QApplication::clipboard()->setMimeData(mime);
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    qint64 startedAt = -1;
    qint64 pastedAt = -1;
    StallClock clock([&](qint64 now) {
        if (pastedAt >= 0 && now - pastedAt > 2000)
            QCoreApplication::quit();
    });
    QObject::connect(field, &PageTextEdit::pasted, [&] { pastedAt = clock.elapsed(); });
    QTimer::singleShot(50, [&] {
        startedAt = clock.elapsed();
        field->paste();
    });
    clock.start();
    QCoreApplication::exec();
    std::printf("paste=%s longest_stall_ms=%lld total_ms=%lld text=%d\n", qPrintable(name), clock.longest(),
                pastedAt - startedAt, int(field->toPlainText().size()));
    return 0;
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
    answerBoxes();
    const bool mobile = args.removeAll(QStringLiteral("--mobile")) > 0;
    const bool gateway = args.removeAll(QStringLiteral("--gateway")) > 0;
    const int switches = qMax(0, takeOption(args, QStringLiteral("--switches")).toInt());
    const int runs = qMax(1, takeOption(args, QStringLiteral("--runs")).toInt());
    const QString screenshot = takeOption(args, QStringLiteral("--screenshot"));
    const QString pasteCase = takeOption(args, QStringLiteral("--paste"));
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_editor PROJECT_FOLDER [--mobile] [--switches N] [--runs N] [--gateway] "
                             "[--screenshot FILE] [--paste CASE]\n");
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
    if (!pasteCase.isEmpty()) {
        PageTextEdit *field = pageField(window.get(), labels);
        if (!field) {
            std::fprintf(stderr, "no page of the open column has a text field\n");
            return 1;
        }
        return paste(field, pasteCase);
    }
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
