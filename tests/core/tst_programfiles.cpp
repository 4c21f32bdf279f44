/*
 * Checks how a program's Windows name becomes the name used on the running platform, and how that
 * name becomes a path in the program's own folder. The data slots hold different rows for Windows
 * and for other systems, chosen at compile time. The name tests only compare strings; the path
 * test changes the current folder of the whole process for a moment and sets it back before it
 * compares.
 */
#include "programfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramFiles : public QObject
{
    Q_OBJECT

private slots:
    void executableName_data();
    void executableName();
    void programPath_data();
    void programPath();
};

void TestProgramFiles::executableName_data()
{
    QTest::addColumn<QString>("windowsName");
    QTest::addColumn<QString>("expected");

#ifdef Q_OS_WIN
    QTest::newRow("unchanged on Windows") << QStringLiteral("vemoUpdate.exe") << QStringLiteral("vemoUpdate.exe");
#else
    QTest::newRow("updater") << QStringLiteral("vemoUpdate.exe") << QStringLiteral("vemoUpdate");
    QTest::newRow("player") << QStringLiteral("vemo_flashplayer.exe") << QStringLiteral("vemo_flashplayer");
    // The suffix is found whatever its case, and the rest of the name keeps its own.
    QTest::newRow("upper case suffix") << QStringLiteral("vemoNew.EXE") << QStringLiteral("vemoNew");
    QTest::newRow("no suffix") << QStringLiteral("vemo") << QStringLiteral("vemo");
    QTest::newRow("suffix not at the end") << QStringLiteral("a.exe.bak") << QStringLiteral("a.exe.bak");
    // One suffix is taken off, not all: "a.exe.exe" becomes "a.exe".
    QTest::newRow("only the last suffix") << QStringLiteral("a.exe.exe") << QStringLiteral("a.exe");
    // Taking the suffix off here would leave an empty name, so it stays.
    QTest::newRow("suffix alone") << QStringLiteral(".exe") << QStringLiteral(".exe");
    QTest::newRow("relative folder kept") << QStringLiteral("tools/x.exe") << QStringLiteral("tools/x");
#endif
}

void TestProgramFiles::executableName()
{
    QFETCH(QString, windowsName);
    QFETCH(QString, expected);
    QCOMPARE(ProgramFiles::executableName(windowsName), expected);
}

void TestProgramFiles::programPath_data()
{
    QTest::addColumn<QString>("windowsName");
    QTest::addColumn<QString>("fileName");   // the expected name in the program's folder, written out
#ifdef Q_OS_WIN
    QTest::newRow("updater") << QStringLiteral("vemoUpdate.exe") << QStringLiteral("vemoUpdate.exe");
#else
    QTest::newRow("updater") << QStringLiteral("vemoUpdate.exe") << QStringLiteral("vemoUpdate");
    QTest::newRow("new updater") << QStringLiteral("vemoUpdateNew.EXE") << QStringLiteral("vemoUpdateNew");
    QTest::newRow("no suffix") << QStringLiteral("vemo") << QStringLiteral("vemo");
#endif
}

// The program's own folder, whatever the current folder is: this test's folder in the build
// (testbin/<test>/), as the build names it, not as the function under test finds it.
void TestProgramFiles::programPath()
{
    QFETCH(QString, windowsName);
    QFETCH(QString, fileName);
    const QString ownFolder = QStringLiteral(VEMO_TEST_PROGRAM_DIR);
    // canonicalFilePath() is empty for a path that doesn't exist, so without this check two
    // missing folders would compare equal below.
    QVERIFY(QFileInfo(ownFolder + QStringLiteral("/tst_programfiles")).isFile());
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString path = ProgramFiles::programPath(windowsName);
    // Set back before any comparison, as a failing QCOMPARE leaves the function at once and the
    // temporary folder is removed at its end.
    QDir::setCurrent(before);
    // Only the folder is made canonical, so symbolic links on the way to it don't matter and the
    // program asked for needn't exist there.
    QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath(), QFileInfo(ownFolder).canonicalFilePath());
    QCOMPARE(QFileInfo(path).fileName(), fileName);
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
