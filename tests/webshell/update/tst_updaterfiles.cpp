// The updater swap: a newer updater takes the updater's name only when the old one was there, in
// one rename, so that a swap that fails leaves the old updater.
#include "updaterfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestUpdaterFiles : public QObject
{
    Q_OBJECT
private slots:
    void swap_data();
    void swap();
};

void TestUpdaterFiles::swap_data()
{
    QTest::addColumn<bool>("oldThere");
    QTest::addColumn<bool>("newThere");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QByteArray>("updaterAfter");   // "" for no file
    QTest::addColumn<bool>("newAfter");
    QTest::addColumn<bool>("newIsFolder");   // what lies under the new name cannot take the old one's

    QTest::newRow("both: the new one takes the name") << true << true << true << QByteArray("new") << false << false;
    QTest::newRow("only the old one: nothing changes") << true << false << false << QByteArray("old") << false << false;
    QTest::newRow("only the new one: it keeps its name") << false << true << false << QByteArray() << true << false;
    QTest::newRow("neither") << false << false << false << QByteArray() << false << false;
    QTest::newRow("the rename fails: the old one stays") << true << true << false << QByteArray("old") << true << true;
}

void TestUpdaterFiles::swap()
{
    QFETCH(bool, oldThere);
    QFETCH(bool, newThere);
    QFETCH(bool, renamed);
    QFETCH(QByteArray, updaterAfter);
    QFETCH(bool, newAfter);
    QFETCH(bool, newIsFolder);

    QTemporaryDir dir;
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    if (oldThere) {
        write(UpdaterFiles::updaterPath(dir.path()), "old");
        QVERIFY(QFile::setPermissions(UpdaterFiles::updaterPath(dir.path()),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther));
    }
    if (newThere && newIsFolder)
        QVERIFY(QDir().mkpath(UpdaterFiles::newUpdaterPath(dir.path()) + QStringLiteral("/lib")));
    else if (newThere)
        write(UpdaterFiles::newUpdaterPath(dir.path()), "new");

    const UpdaterFiles::Swap swap = UpdaterFiles::swapInNewUpdater(dir.path());
    QCOMPARE(swap.newExists, newThere);
    QCOMPARE(swap.oldExisted, newThere && oldThere);
    QCOMPARE(swap.renamed, renamed);

    QFile updater(UpdaterFiles::updaterPath(dir.path()));
    if (updaterAfter.isEmpty()) {
        QVERIFY(!updater.exists());
    } else {
        QVERIFY(updater.open(QIODevice::ReadOnly));
        QCOMPARE(updater.readAll(), updaterAfter);
        // The updater can still be started: the new one has the old one's permissions.
        QVERIFY(QFileInfo(updater).isExecutable());
    }
    QCOMPARE(QFile::exists(UpdaterFiles::newUpdaterPath(dir.path())), newAfter);
    QVERIFY(UpdaterFiles::updaterPath(dir.path()).endsWith(QLatin1String("/vemoUpdate")));
}

QTEST_GUILESS_MAIN(TestUpdaterFiles)
#include "tst_updaterfiles.moc"
