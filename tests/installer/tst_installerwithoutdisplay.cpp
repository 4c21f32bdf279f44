// An installer run where no display can be opened: it loads Instalvo and calls SetupTest and
// SetupInit, which answer with their failure values instead of ending the process.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// The installer runs as a child process, because a platform plugin that cannot start may abort the
// whole process. Here that is seen as an exit status and the other rows still run.
class TestInstallerWithoutDisplay : public QObject
{
    Q_OBJECT
private slots:
    void callsFailAndTheInstallerGoesOn_data();
    void callsFailAndTheInstallerGoesOn();
};

void TestInstallerWithoutDisplay::callsFailAndTheInstallerGoesOn_data()
{
    // Variables set ("NAME=value") on an environment without any display variable.
    QTest::addColumn<QStringList>("variables");
    QTest::newRow("no display set") << QStringList{};
    QTest::newRow("display nobody serves") << QStringList{"DISPLAY=:4917"};
    QTest::newRow("X11 asked, no display") << QStringList{"QT_QPA_PLATFORM=xcb"};
    QTest::newRow("X11 asked, display nobody serves") << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:4917"};
    QTest::newRow("platform that is not installed") << QStringList{"QT_QPA_PLATFORM=nosuchplatform"};
    QTest::newRow("Wayland session without a compositor") << QStringList{"XDG_SESSION_TYPE=wayland"};
}

void TestInstallerWithoutDisplay::callsFailAndTheInstallerGoesOn()
{
    QFETCH(QStringList, variables);
    // The rest of the environment is kept for the child; only the variables that could lead it to
    // a display or choose a platform are taken out, so the machine's own session does not decide
    // the result.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"})
        env.remove(QLatin1String(name));
    // The split is at the first "=": "DISPLAY=:4917" gives "DISPLAY" and ":4917", and any further
    // "=" stays in the value.
    for (const QString &variable : variables)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess installer;
    installer.setProcessEnvironment(env);
    // Qt's messages on standard error then stand among the check lines in the text shown on
    // failure.
    installer.setProcessChannelMode(QProcess::MergedChannels);
    installer.start(QStringLiteral(INSTALLER_HOST), {QStringLiteral("nodisplay")});
    QVERIFY(installer.waitForStarted());
    QVERIFY(installer.waitForFinished(60000));
    const QByteArray output = installer.readAll();
    // Tested before the exit code, which means nothing after a crash.
    QVERIFY2(installer.exitStatus() == QProcess::NormalExit, output.constData());
    QVERIFY2(installer.exitCode() == 0, output.constData());
    // Exit code 0 alone would not show that the "nodisplay" branch ran; this line is printed only
    // there.
    QVERIFY2(output.contains("ok: SetupInit makes no window without a display"), output.constData());
}

QTEST_GUILESS_MAIN(TestInstallerWithoutDisplay)
#include "tst_installerwithoutdisplay.moc"
