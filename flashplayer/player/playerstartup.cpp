/*
 * Brings the player up in a fixed order and runs it until the event loop ends. The command line is
 * parsed first, so a start without a movie creates nothing. Resources, translators and the
 * control's path are then set, because building the window uses them. The movie is played last,
 * once the window is shown.
 */
#include "playerstartup.h"

#include "boxtransience.h"
#include "flashcontrol.h"
#include "fontsubstitution.h"
#include "playercommandline.h"
#include "vemoflashplayer.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QResource>
#include <QTranslator>

// A function outside any namespace, as Q_INIT_RESOURCE requires.
static void initPlayerResources()
{
    Q_INIT_RESOURCE(vemo_flashplayer);
}

int PlayerStartup::run(int argc, char **argv)
{
    const PlayerCommandLine commandLine = PlayerCommandLine::parse(argc, argv);
    if (commandLine.movie.isEmpty())
        return 0;

    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    FontSubstitution::install();
    // Every modal box stays above the window it blocks.
    BoxTransience::install();
    initPlayerResources();

    // Installing a translator does not pass ownership; the application as parent deletes it.
    auto *qtTranslator = new QTranslator(&app);
    qtTranslator->load(QStringLiteral(":/resources/translations/qt_zh_CN.qm"));
    QCoreApplication::installTranslator(qtTranslator);
    auto *playerTranslator = new QTranslator(&app);
    playerTranslator->load(QStringLiteral(":/resources/translations/vemo_flashplayer_zh_CN.qm"));
    QCoreApplication::installTranslator(playerTranslator);

    QResource::registerResource(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rcc/vemo_whiteboard.rcc")));
    // Must precede createFlashPlayerWndB, which reads the control from this path.
    VEMOFlashPlayer::setOcxFilePathB(FlashControl::defaultCodePath());

    auto *player = new VEMOFlashPlayer;
    player->resizeToSuitableSize();
    player->setWindowTitle(QObject::tr("Lan Xi Tang Flash Player"));
    player->setWindowIcon(QIcon(QStringLiteral(":/resources/logo.ico")));
    player->setUserType(commandLine.userType);
    // The result is not needed here: without a Flash window, play reports the missing emulator.
    player->createFlashPlayerWndB();
    player->createWhiteboardComponent();
    player->show();
    player->centerWindow();
    player->play(commandLine.movie);

    const int exitCode = app.exec();
    // Widgets must be gone before app is destroyed at the end of this scope.
    delete player;
    return exitCode;
}
