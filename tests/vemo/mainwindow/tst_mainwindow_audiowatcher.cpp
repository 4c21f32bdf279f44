// Built with the main window's own sources and debug output turned off (QT_NO_DEBUG_OUTPUT),
// as a release build may be: what the window starts must not hang on a trace.
#include "soundserver.h"
#include "vemomainwindow.h"
#include "volumes.h"

#include <QtTest>

#include <atomic>

namespace {

std::atomic<int> g_connects{0};

// A sound server that counts the watcher's connection and runs no more.
class CountingServer : public SoundServer
{
public:
    bool connect(int) override
    {
        ++g_connects;
        return false;
    }
    bool sinkInputs(QList<AudioSessionEntry> &) override { return false; }
    bool setSinkInputMute(int, bool) override { return false; }
    bool watchNewSinkInputs(const std::function<void(int)> &) override { return false; }
};

} // namespace

class TestMainWindowAudioWatcher : public QObject
{
    Q_OBJECT
private slots:
    void watcherStartsWithoutDebugOutput()
    {
#ifndef QT_NO_DEBUG_OUTPUT
        QFAIL("this test must be built with QT_NO_DEBUG_OUTPUT");
#endif
        // The watcher's first step is its connection to the sound server.
        SoundServer::setFactory([] { return std::make_unique<CountingServer>(); });
        Volumes::setVolumeListOverride([]() { return QList<VolumeInfo>(); });

        VEMOMainWindow window;
        // The watcher starts once the window is shown, after its first paint's work.
        window.show();
        QTRY_VERIFY2_WITH_TIMEOUT(g_connects > 0, "the shown main window started no audio watcher", 60000);
        Volumes::setVolumeListOverride({});
        SoundServer::setFactory({});
    }
};

QTEST_MAIN(TestMainWindowAudioWatcher)
#include "tst_mainwindow_audiowatcher.moc"
