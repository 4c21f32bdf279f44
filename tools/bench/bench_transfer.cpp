// Times the course package transfer code on one machine, for comparison with curl and unzip:
//   bench_transfer download URL FILE    fetch with FileDownloaderA
//   bench_transfer extract ZIP FOLDER   unpack with ZipExtractDirThread
//   bench_transfer pack FOLDER ZIP      pack with ZipCompressDirThread
// Prints one line: "<mode> seconds=<s> bytes=<n> result=<code> peak_rss_kb=<before>-><after>".
#include "filedownloadera.h"
#include "zipcompressdirthread.h"
#include "zipextractdirthread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {
// Peak resident set size so far (VmHWM), in kB.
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
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s download URL FILE | extract ZIP FOLDER | pack FOLDER ZIP\n", argv[0]);
        return 2;
    }
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const QString mode = args[1];
    const qint64 rssBefore = peakRssKb();
    QElapsedTimer timer;
    int result = -1;
    qint64 bytes = 0;
    timer.start();
    if (mode == QLatin1String("download")) {
        FileDownloaderA downloader;
        downloader.m_downloadUrl = args[2];
        downloader.m_saveFilePath = args[3];
        QObject::connect(&downloader, &FileDownloaderA::downloadFinished, &app, [&app] { app.quit(); });
        QMetaObject::invokeMethod(&downloader, "download", Qt::QueuedConnection);
        app.exec();
        result = downloader.m_status;
        bytes = downloader.m_savedSize;
    } else if (mode == QLatin1String("extract")) {
        ZipExtractDirThread thread(args[2], args[3]);
        thread.start();
        thread.wait();
        result = thread.m_result;
        bytes = QFileInfo(args[2]).size();
    } else if (mode == QLatin1String("pack")) {
        ZipCompressDirThread thread(args[2], args[3]);
        thread.start();
        thread.wait();
        result = thread.m_result;
        bytes = QFileInfo(args[3]).size();
    } else {
        std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
        return 2;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    QTextStream(stdout) << mode << " seconds=" << QString::number(seconds, 'f', 3) << " bytes=" << bytes
                        << " result=" << result << " peak_rss_kb=" << rssBefore << "->" << peakRssKb() << "\n";
    return result == 0 ? 0 : 1;
}
