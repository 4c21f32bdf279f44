// Benchmark of a page of phone photos: COUNT labels (20 by default) in a window on the screen,
// each given its own 4032 x 3024 JPEG through PictureLabel as a picture page's load does. Prints
// the longest time the GUI thread did not come back to its event loop from the pictures' setting
// until every picture is shown (a 2 ms timer's largest gap, less its interval), and the time
// until then. The window is shown and settled first, as the editor's is when a page opens.
// Run by tools/bench/bench_photopage.sh; the photos are made once in FOLDER (photo-like: shapes,
// gradients and grain, 2-4 MB each) and reused, so that two builds decode the same files.
// "exit": COUNT labels of large scans instead (7016 x 4961 PNGs), the window closed and the
// program ended 300 ms after they were set, with most of them still to decode; prints the wall
// clock (ms since the epoch) at the closing, for the script to time the program's end.
// Usage: bench_photopage FOLDER [COUNT] [exit]
#include "picturecache.h"
#include "picturelabel.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <cstdio>

namespace {

// Counts the paints of the labels.
class Paints : public QObject
{
public:
    QSet<QObject *> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return QObject::eventFilter(watched, event);
    }
};

QImage photo(int seed)
{
    QRandomGenerator random(quint32(20260101 + seed));
    QImage image(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 160, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        const QPointF centre(random.bounded(image.width()), random.bounded(image.height()));
        const qreal radius = 20 + random.bounded(400);
        QRadialGradient blob(centre, radius);
        blob.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), int(random.bounded(256)), 255, 220));
        blob.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), int(random.bounded(256)), 60, 0));
        painter.setBrush(blob);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, radius, radius * (0.5 + random.bounded(1.0)));
    }
    painter.end();
    // Grain, as a phone's sensor leaves it: what makes a photo's file large.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(25)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_photopage FOLDER [COUNT]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int count = argc > 2 ? std::atoi(argv[2]) : 20;
    const bool exiting = argc > 3 && QByteArray(argv[3]) == "exit";
    QDir().mkpath(folder.path());
    QStringList photos;
    for (int i = 0; exiting && i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("scan%1.png").arg(i, 3, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path)) {
            QImage scan(7016, 4961, QImage::Format_Grayscale8);
            scan.fill(250);
            QPainter(&scan).drawText(scan.rect(), Qt::AlignCenter, QString::number(i));
            if (!scan.save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        photos.append(path);
    }
    for (int i = 0; !exiting && i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path) && !photo(i).save(path, "JPEG", 92)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        photos.append(path);
    }

    // A picture page: cards of 240 x 180 in rows of five.
    QWidget window;
    auto *grid = new QGridLayout(&window);
    QList<QLabel *> labels;
    Paints paints;
    const int across = exiting ? 10 : 5;
    for (int i = 0; i < count; ++i) {
        auto *label = new QLabel;
        label->setFixedSize(exiting ? QSize(120, 80) : QSize(240, 180));
        grid->addWidget(label, i / across, i % across);
        labels.append(label);
        label->setStyleSheet(QStringLiteral("border:1px solid #dcdcdc;"));
    }
    window.show();
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(2);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (qEnvironmentVariableIsSet("BENCH_GAPS") && now - last > 50'000'000)
            std::printf("gap %.1f ms ending at %.1f ms\n", (now - last) / 1e6, now / 1e6);
        longest = qMax(longest, now - last);
        last = now;
    });
    clock.start();
    beat.start();
    for (int i = 0; i < count; ++i) {
        labels.at(i)->installEventFilter(&paints);
        PictureLabel::setStyleSheet(labels.at(i), QStringLiteral("border:1px solid #dcdcdc;image: url(%1);").arg(photos.at(i)));
    }
    if (exiting) {
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::printf("coming=%d closing_at_ms=%lld\n", PictureCache::instance()->coming(),
                    QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        return 0;
    }
    // Shown when nothing is coming any more and every label has been painted since.
    qint64 done = -1;
    while (clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (paints.painted.size() == count && PictureCache::instance()->coming() == 0) {
            QCoreApplication::processEvents();
            done = clock.nsecsElapsed();
            break;
        }
    }
    longest = qMax(longest, clock.nsecsElapsed() - last);
    int shown = 0;
    for (QLabel *label : labels)
        shown += PictureLabel::error(label).isEmpty() ? 1 : 0;
    std::printf("photos=%d shown=%d longest_stall_ms=%.1f all_shown_ms=%.1f\n", count, shown,
                (longest - 2'000'000) / 1e6, done / 1e6);
    return 0;
}
