// The anchor of the start-up benchmark (tools/bench/bench_startup.sh): the least a program
// does to show one page in the browser engine. Usage: bench_bare_webview URL
#include <QApplication>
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
    view.showMaximized();
    return app.exec();
}
