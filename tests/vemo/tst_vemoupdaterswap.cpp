// The built main program in a folder of its own puts a new updater in place at its start in one
// rename: a rename that fails leaves the old updater there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestVemoUpdaterSwap : public QObject
{
    Q_OBJECT
private slots:
    void swap_data();
    void swap();
};

namespace {
QByteArray read(const QString &path)
{
    if (QFileInfo(path).isDir())
        return "<folder>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}
} // namespace

void TestVemoUpdaterSwap::swap_data()
{
    QTest::addColumn<bool>("oldThere");
    QTest::addColumn<bool>("newIsFolder");   // what lies under the new name cannot take the old one's
    QTest::addColumn<QByteArray>("updaterAfter");

    QTest::newRow("the new updater takes the place") << true << false << QByteArray("new updater");
    QTest::newRow("no old updater: the new one takes the name") << false << false << QByteArray("new updater");
    QTest::newRow("the rename fails: the old updater stays") << true << true << QByteArray("old updater");
}

void TestVemoUpdaterSwap::swap()
{
    QFETCH(bool, oldThere);
    QFETCH(bool, newIsFolder);
    QFETCH(QByteArray, updaterAfter);

    // The program's own folder is where it looks: a hard link (or a copy) of the built program.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("vemo"));
    if (::link(VEMO_PROGRAM, QFile::encodeName(program).constData()) != 0)
        QVERIFY(QFile::copy(QStringLiteral(VEMO_PROGRAM), program));
    const QString updater = folder.filePath(QStringLiteral("vemoUpdate"));
    const QString newUpdater = folder.filePath(QStringLiteral("vemoUpdateNew"));
    if (oldThere) {
        QFile file(updater);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old updater");
    }
    if (newIsFolder) {
        QVERIFY(QDir().mkpath(newUpdater + QStringLiteral("/lib")));
    } else {
        QFile file(newUpdater);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new updater");
    }

    QTemporaryDir runtime;
    QProcess vemo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("TMPDIR"), runtime.path());
    env.insert(QStringLiteral("VEMO_PLATFORM_PROBE_HOST"), QStringLiteral("localhost"));
    vemo.setProcessEnvironment(env);
    vemo.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    connect(&vemo, &QProcess::readyRead, this, [&] { output += vemo.readAll(); });
    vemo.start(program, QStringList());
    QVERIFY(vemo.waitForStarted());
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains("updater swap:") || vemo.state() == QProcess::NotRunning,
                              output.constData(), 60000);
    vemo.kill();
    vemo.waitForFinished();
    QVERIFY2(output.contains("updater swap:"), output.constData());

    QCOMPARE(read(updater), updaterAfter);
    QCOMPARE(read(newUpdater), newIsFolder ? QByteArray("<folder>") : QByteArray("<none>"));
}

QTEST_GUILESS_MAIN(TestVemoUpdaterSwap)
#include "tst_vemoupdaterswap.moc"
