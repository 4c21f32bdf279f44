// Built with the main window's own sources and debug output turned off (QT_NO_DEBUG_OUTPUT),
// as a release build may be: what the window starts must not hang on a trace.
#include "vemomainwindow.h"
#include "volumes.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

class TestMainWindowAudioWatcher : public QObject
{
    Q_OBJECT
private slots:
    void watcherStartsWithoutDebugOutput()
    {
#ifndef QT_NO_DEBUG_OUTPUT
        QFAIL("this test must be built with QT_NO_DEBUG_OUTPUT");
#endif
        // A stand-in pactl records what it is asked; "subscribe" is the watcher.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        QFile script(dir.filePath(QStringLiteral("pactl")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit 1\n").arg(log).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("PATH", dir.path().toLocal8Bit() + ":/usr/bin:/bin");
        Volumes::setVolumeListOverride([]() { return QList<VolumeInfo>(); });

        VEMOMainWindow window;
        const auto calls = [&log]() {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(calls().contains("subscribe"), "the main window started no audio watcher", 60000);
        Volumes::setVolumeListOverride({});
    }
};

QTEST_MAIN(TestMainWindowAudioWatcher)
#include "tst_mainwindow_audiowatcher.moc"
