// The package downloader alone, for tools/bench/bench_download.sh (run by hand, not by ctest).
// Usage: bench_download URL FILE [BUFFER_BYTES]
// Downloads URL into FILE with FileDownloaderA (read blocks of BUFFER_BYTES, the downloader's
// own 1 MiB by default) and prints "status=<m_status> bytes=<m_savedSize>
// cpu_ms=<CPU of this process, all threads, from the start of the download to its end>".
#include "filedownloadera.h"

#include <QCoreApplication>
#include <QTextStream>

#include <sys/resource.h>

namespace {
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    FileDownloaderA downloader;
    downloader.m_downloadUrl = args[1];
    downloader.m_saveFilePath = args[2];
    if (args.size() > 3)
        downloader.m_bufferSize = args[3].toInt();
    QObject::connect(&downloader, &FileDownloaderA::downloadFinished, &app, &QCoreApplication::quit);
    const double start = cpuMs();
    QMetaObject::invokeMethod(&downloader, "download", Qt::QueuedConnection);
    app.exec();
    QTextStream(stdout) << "status=" << downloader.m_status << " bytes=" << downloader.m_savedSize
                        << " cpu_ms=" << QString::number(cpuMs() - start, 'f', 1) << "\n";
    return downloader.m_status == FileDownloaderA::Finished ? 0 : 1;
}
