// The swap of the main program: only a new program downloaded whole in this run replaces the
// old one, in one rename that keeps the old one's permissions.
#include "programswap.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramSwap : public QObject
{
    Q_OBJECT
private slots:
    void names();
    void swap_data();
    void swap();
    void keepsPermissions();
    void failedRenameKeepsBoth();
};

namespace {
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
} // namespace

void TestProgramSwap::names()
{
    QCOMPARE(ProgramSwap::programFileName(), QStringLiteral("vemo"));
    QCOMPARE(ProgramSwap::newProgramFileName(), QStringLiteral("vemoNew"));
    QCOMPARE(ProgramSwap::programPath(QStringLiteral("/x/y")), QStringLiteral("/x/y/vemo"));
}

void TestProgramSwap::swap_data()
{
    QTest::addColumn<bool>("oldThere");
    QTest::addColumn<bool>("newThere");
    QTest::addColumn<bool>("downloadedWhole");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QByteArray>("programAfter");
    QTest::addColumn<QByteArray>("newAfter");

    QTest::newRow("downloaded whole: swapped") << true << true << true << true << QByteArray("new") << QByteArray("<none>");
    QTest::newRow("not whole in this run: old stays") << true << true << false << false << QByteArray("old") << QByteArray("new");
    QTest::newRow("no new program") << true << false << true << false << QByteArray("old") << QByteArray("<none>");
    QTest::newRow("no old program: nothing to replace") << false << true << true << false << QByteArray("<none>")
                                                        << QByteArray("new");
}

void TestProgramSwap::swap()
{
    QFETCH(bool, oldThere);
    QFETCH(bool, newThere);
    QFETCH(bool, downloadedWhole);
    QFETCH(bool, replaced);
    QFETCH(QByteArray, programAfter);
    QFETCH(QByteArray, newAfter);

    QTemporaryDir dir;
    if (oldThere)
        write(ProgramSwap::programPath(dir.path()), "old");
    if (newThere)
        write(ProgramSwap::newProgramPath(dir.path()), "new");
    const ProgramSwap::Result result = ProgramSwap::swapInNewProgram(dir.path(), downloadedWhole);
    QCOMPARE(result.newExists, newThere);
    QCOMPARE(result.replaced, replaced);
    QCOMPARE(read(ProgramSwap::programPath(dir.path())), programAfter);
    QCOMPARE(read(ProgramSwap::newProgramPath(dir.path())), newAfter);
}

// A download is written with the usual file mode; the program it replaces could be started.
void TestProgramSwap::keepsPermissions()
{
    QTemporaryDir dir;
    write(ProgramSwap::programPath(dir.path()), "#!/bin/sh\n");
    QFile::setPermissions(ProgramSwap::programPath(dir.path()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    write(ProgramSwap::newProgramPath(dir.path()), "#!/bin/sh\necho new\n");
    QFile::setPermissions(ProgramSwap::newProgramPath(dir.path()), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(ProgramSwap::swapInNewProgram(dir.path(), true).replaced);
    const QFile::Permissions p = QFile::permissions(ProgramSwap::programPath(dir.path()));
    QVERIFY(p & QFile::ExeOwner);
    QVERIFY(p & QFile::ExeGroup);
    QVERIFY(!(p & QFile::ReadOther));
}

// A folder in the old program's place cannot be replaced by a file: both stay as they were.
void TestProgramSwap::failedRenameKeepsBoth()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("vemo/inside")));
    write(ProgramSwap::newProgramPath(dir.path()), "new");
    const ProgramSwap::Result result = ProgramSwap::swapInNewProgram(dir.path(), true);
    QVERIFY(!result.replaced);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(QFileInfo(ProgramSwap::programPath(dir.path())).isDir());
    QCOMPARE(read(ProgramSwap::newProgramPath(dir.path())), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestProgramSwap)
#include "tst_programswap.moc"
