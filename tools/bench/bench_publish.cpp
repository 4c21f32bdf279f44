// Times the editor home's publishing of a course project folder against the services of
// VEMO_SERVICES_INI (pack, FTP upload, the server's unpack and the course row):
//   bench_publish PROJECT_FOLDER PROJECT_ID
// Prints one line: "publish ms=<total> packed_ms=<package made> upload_done_ms=<packed and uploaded> fixed_wait_ms=2000
// result=<toast> peak_rss_kb=<kB>". A publication that ends in a box (a failure, a question) ends the run
// at once: "publish failed: <the box's text>" on stderr, the box's text as the result, status 1.
//   bench_publish --pack FOLDER ZIP
// packs the folder as publishing, export and import do, and prints "pack ms=<ms> result=<code> files=<n>".
#include "cdzswebpagedialog.h"
#include "coursetoast.h"
#include "cuploadprocessdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "servicesettings.h"
#include "zipcompressdirthread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {
qint64 peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--pack") {
        QCoreApplication core(argc, argv);
        QElapsedTimer clock;
        clock.start();
        ZipCompressDirThread thread(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        thread.start();
        thread.wait();
        std::printf("pack ms=%lld result=%d files=%d\n", clock.elapsed(), thread.m_result, thread.m_finished);
        return thread.m_result == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s PROJECT_FOLDER PROJECT_ID\n", argv[0]);
        return 2;
    }
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const QString folder = QDir::cleanPath(QDir(args[1]).absolutePath());
    struProjectCourse course;
    course.project_id = args[2].toInt();
    course.name = QDir(folder).dirName();
    course.project_path = QFileInfo(folder).absolutePath() + QLatin1Char('/');
    course.shangJiaStatus = 1;
    projectCourse = course;
    strCurProjectPath = folder;

    CDzsWebPageDialog home;
    QElapsedTimer clock;
    qint64 uploaded = -1;
    QObject::connect(home.publication(), &CoursePublication::uploadDirFinished, &app,
                     [&]() { uploaded = clock.elapsed(); });
    QString result;
    QString failure;
    // Nobody answers a box here: one that comes up ends the run with its text.
    const auto fail = [&](QWidget *box, const QString &text) {
        if (failure.isEmpty())
            failure = text.isEmpty() ? QStringLiteral("a box without text") : text;
        box->close();
        app.quit();
    };
    DialogRunner::setRunner([&](QDialog *box) {
        const auto *label = box->findChild<QLabel *>(QStringLiteral("label_message"));
        fail(box, label ? label->text() : box->windowTitle());
        return 0;
    });
    qint64 packed = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&]() {
        // The progress popup comes up once the package is made (before, it shows the look at the
        // platform's version).
        CUploadProcessDialog *box = home.uploadProcessDialog();
        if (packed < 0 && box && box->isVisible()
            && !box->findChild<QLabel *>(QStringLiteral("label_msg"))->text().startsWith(QStringLiteral("正在查看")))
            packed = clock.elapsed();
        // The packing's own error box.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            fail(box, box->text());
        const QString text = CourseToast::text(home.tipsDialog());
        if (!home.isPublishPending() && !text.isEmpty()) {
            result = text;
            app.quit();
        }
    });
    clock.start();
    // Inside the loop: a box at the very start ends it as well.
    QTimer::singleShot(0, &app, [&]() { home.faBuCourseInfo(); });
    poll.start(5);
    app.exec();
    const qint64 total = clock.elapsed();
    if (!failure.isEmpty()) {
        result = failure;
        std::fprintf(stderr, "publish failed: %s\n", qPrintable(failure));
    }
    std::printf("publish ms=%lld packed_ms=%lld upload_done_ms=%lld fixed_wait_ms=2000 result=%s peak_rss_kb=%lld\n",
                total, packed, uploaded, qPrintable(result), peakRssKb());
    return result == QStringLiteral("上架成功") ? 0 : 1;
}
