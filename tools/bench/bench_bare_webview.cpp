// The anchor of the start-up benchmark (tools/bench/bench_startup.sh): the least a program
// does to show one page in the browser engine. Usage: bench_bare_webview URL
#include <QApplication>
#include <QScreen>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
    // Where no window manager maximises it (a bare Xvfb), a window keeps its own size: that of
    // vemo's window there (90% of the screen), not Qt's default 640 x 480 with a quarter of
    // the pixels to draw and compose.
    view.resize(app.primaryScreen()->availableGeometry().size() * 0.9);
    view.showMaximized();
    return app.exec();
}
