#include "boxtransience.h"
#include "cmethodjiexi.h"
#include "fontsubstitution.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FontSubstitution::install();
    // Every modal box stays above the window it blocks.
    BoxTransience::install();
    // The SQL driver plug-in may lie beside the program.
    const QString programFolder = QCoreApplication::applicationDirPath();
    QCoreApplication::addLibraryPath(programFolder);
    QCoreApplication::addLibraryPath(QDir(programFolder).filePath(QStringLiteral("plugins")));

    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral(":/resources/translations/qt_zh_CN.qm")))
        QCoreApplication::installTranslator(&qtTranslator);
    QTranslator updaterTranslator;
    if (updaterTranslator.load(QStringLiteral(":/resources/translations/vemoUpdate_zh_CN.qm")))
        QCoreApplication::installTranslator(&updaterTranslator);

    CMethodJieXi::setSystemLogReportsFailure(false);
    // The run ends through one of the dialog's endings, never by a window closing.
    app.setQuitOnLastWindowClosed(false);
    MainWindow window;
    QObject::connect(&window, &MainWindow::runEnded, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    return app.exec();
}
