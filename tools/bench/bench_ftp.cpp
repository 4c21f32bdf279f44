// Times QFtpTool::UploadDirectory against the course FTP server of the service settings
// (VEMO_SERVICES_INI), for comparison with curl:
//   bench_ftp upload LOCAL_FOLDER REMOTE_FOLDER/
// Prints one line: "upload seconds=<s> files=<stored> failed=<n> mkdir=<n> peak_rss_kb=<before>-><after>
// slowest_put_ms=<ms> slow_puts=<puts of 0.9 s or more>".
#include "ftpreportcode.h"
#include "qftptool.h"
#include "servicesettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {
// Peak resident set size so far (VmHWM), in kB.
qint64 peakRssKb()
{
    // Gives -1 both when the file can't be opened and when it holds no VmHWM line, so a negative
    // figure in the output means "not known".
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read whole and then split, since files under /proc report a size of 0 and a loop on atEnd()
    // could stop before the first line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmHWM:\t    5120 kB" loses its six-character label, then the padding, and the part
        // before the space gives 5120.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || args[1] != QLatin1String("upload")) {
        std::fprintf(stderr, "usage: %s upload LOCAL_FOLDER REMOTE_FOLDER/\n", argv[0]);
        return 2;
    }
    // Debug messages are dropped and the others go to stderr, which leaves stdout to the result
    // line.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const ServiceAccount ftp = ServiceSettings::instance().courseFtp();
    // Taken before the tool exists. The kernel's figure is a high-water mark, so the second
    // reading shows a rise only if the upload pushed the peak higher.
    const qint64 rssBefore = peakRssKb();

    QFtpTool tool(ftp.host, ftp.port, ftp.user, ftp.password);
    int stored = 0;
    int failed = 0;
    int mkdirs = 0;
    int slowPuts = 0;
    qint64 slowest = 0;
    // One clock for all puts, restarted at each start report: a put's time is right only while
    // puts follow one another.
    QElapsedTimer putClock;
    QElapsedTimer timer;
    // Put and Mkdir share their codes; the texts tell them apart.
    QObject::connect(&tool, &QFtpTool::reportMessage, &app, [&](int code, const QString &text) {
        if (code == FtpStartPut && text.startsWith(QLatin1String("Put"))) {
            putClock.start();
        } else if (code == FtpPutSuccess && text.startsWith(QLatin1String("Put"))) {
            ++stored;
            const qint64 ms = putClock.elapsed();
            slowest = qMax(slowest, ms);
            slowPuts += ms >= 900 ? 1 : 0;
        } else if (code == FtpMkdirSuccess && text.startsWith(QLatin1String("Mkdir"))) {
            // Relies on the numeric order of the codes: both ends count, as does everything
            // between them. Reports are counted, not files, so one file with two error reports
            // adds 2.
            ++mkdirs;
        } else if (code >= FtpConnectToHostError && code <= FtpCdError) {
            ++failed;
            std::fprintf(stderr, "%d %s\n", code, qPrintable(text));
        }
    });
    // With app as the context, both handlers run in the main thread, so the counters need no lock.
    QObject::connect(&tool, &QFtpTool::batchFinished, &app, [&app] { app.quit(); });
    // Started before the call, so the work UploadDirectory does before returning is timed too.
    timer.start();
    const int started = tool.UploadDirectory(args[2], args[3]);
    if (started != 0) {
        std::fprintf(stderr, "UploadDirectory refused the arguments: %d\n", started);
        return 2;
    }
    app.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    QTextStream(stdout) << "upload seconds=" << QString::number(seconds, 'f', 3) << " files=" << stored
                        << " failed=" << failed << " mkdir=" << mkdirs << " peak_rss_kb=" << rssBefore << "->"
                        << peakRssKb() << " slowest_put_ms=" << slowest << " slow_puts=" << slowPuts << "\n";
    return failed == 0 ? 0 : 1;
}
