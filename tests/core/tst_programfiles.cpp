#include "programfiles.h"

#include <QtTest>

class TestProgramFiles : public QObject
{
    Q_OBJECT

private slots:
    void executableName_data();
    void executableName();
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
    QTest::newRow("upper case suffix") << QStringLiteral("vemoNew.EXE") << QStringLiteral("vemoNew");
    QTest::newRow("no suffix") << QStringLiteral("vemo") << QStringLiteral("vemo");
    QTest::newRow("suffix not at the end") << QStringLiteral("a.exe.bak") << QStringLiteral("a.exe.bak");
    QTest::newRow("only the last suffix") << QStringLiteral("a.exe.exe") << QStringLiteral("a.exe");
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

void TestProgramFiles::programPath()
{
    QCOMPARE(ProgramFiles::programPath(QStringLiteral("vemoUpdate.exe")),
             QCoreApplication::applicationDirPath() + QLatin1Char('/')
                 + ProgramFiles::executableName(QStringLiteral("vemoUpdate.exe")));
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
