// Times the loading of a project's navigation files by the course tree, and their writing:
//   bench_navigation PROJECT_FOLDER [--mobile] [--runs N] [--warmup N] [--gateway]
// Without --gateway the column statuses are not asked for (no request is sent; their count is
// reported), so the files alone are timed. --warmup loads the course that many times untimed
// first. Prints one line:
// "pages=<n> columns=<n> lessons=<n> bytes=<n> load_ms=<best>/<median> load_cpu_ms=<best>/<median>
//  write_ms=<best>/<median> status_requests=<n> roundtrip=<identical|DIFFERS:files>"; load_cpu_ms is
// the processor time of the loads, which a busy machine disturbs less than the clock.
#include "coursetreefile.h"
#include "editorbench.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "navigationfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace editorbench;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString bestAndMedian(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("%1/%2").arg(ms.first(), 0, 'f', 2).arg(ms.at(ms.size() / 2), 0, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const bool mobile = args.removeAll(QStringLiteral("--mobile")) > 0;
    const bool gateway = args.removeAll(QStringLiteral("--gateway")) > 0;
    auto takeNumber = [&args](const QString &name, int fallback) {
        const int at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size())
            return fallback;
        const int value = args.at(at + 1).toInt();
        args.erase(args.begin() + at, args.begin() + at + 2);
        return value;
    };
    const int runs = qMax(1, takeNumber(QStringLiteral("--runs"), 5));
    const int warmup = qMax(0, takeNumber(QStringLiteral("--warmup"), 0));
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_navigation PROJECT_FOLDER [--mobile] [--runs N] [--warmup N] [--gateway]\n");
        return 2;
    }
    const QString project = QFileInfo(args.first()).absoluteFilePath();
    strCurProjectPath = project;
    iMuBanType = mobile ? 2 : 1;
    // The course list gives the editor the course's name; here the tree file does.
    projectCourse.name = CourseTreeFile::readFile(NavigationFiles::treeFilePath(project)).option;

    CTreeWidget tree;
    int requests = 0;
    if (!gateway) {
        tree.setColumnStatusSource([&requests](int) {
            ++requests;
            return 0;
        });
    }

    for (int i = 0; i < warmup; ++i)
        tree.loadCourseJson(true);
    QList<double> loadMs;
    QList<double> loadCpuMs;
    for (int i = 0; i < runs; ++i) {
        requests = 0;
        QElapsedTimer timer;
        const double cpu = cpuMs();
        timer.start();
        tree.loadCourseJson(true);
        loadMs << timer.nsecsElapsed() / 1e6;
        loadCpuMs << cpuMs() - cpu;
    }

    int pages = 0;
    int columns = 0;
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        columns += keWen.lanMuList.size();
        for (const struKeWenLanMu &lanMu : keWen.lanMuList)
            pages += lanMu.neiRongList.size();
    }

    // The host's save of the course structure, into a copy of the navigation files.
    QTemporaryDir out;
    QList<double> writeMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        tree.saveTreeJson(NavigationFiles::treeFilePath(out.path()));
        if (mobile)
            NavigationFiles::saveYdFrameJson(NavigationFiles::frameFilePath(out.path()), tree.courseOutline());
        else
            NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(out.path()), tree.courseOutline());
        NavigationFiles::saveMinFrameJson(NavigationFiles::minFrameFilePath(out.path()));
        writeMs << timer.nsecsElapsed() / 1e6;
    }

    qint64 bytes = 0;
    QStringList differing;
    for (const auto path : {&NavigationFiles::treeFilePath, &NavigationFiles::frameFilePath,
                            &NavigationFiles::minFrameFilePath}) {
        const QByteArray original = readAll(path(project));
        bytes += original.size();
        if (original != readAll(path(out.path())))
            differing << path(QString()).mid(1);
    }
    const bool same = differing.isEmpty();

    std::printf("pages=%d columns=%d lessons=%d bytes=%lld load_ms=%s load_cpu_ms=%s write_ms=%s status_requests=%d "
                "roundtrip=%s\n",
                pages, columns, int(keWenNeiRongList.size()), bytes, qPrintable(bestAndMedian(loadMs)),
                qPrintable(bestAndMedian(loadCpuMs)), qPrintable(bestAndMedian(writeMs)), gateway ? columns : requests,
                same ? "identical" : qPrintable(QStringLiteral("DIFFERS:") + differing.join(QLatin1Char(','))));
    return same ? 0 : 1;
}
