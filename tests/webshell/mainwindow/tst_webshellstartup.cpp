// The single-instance lock of vemo_web's start: the first start holds it for its life, a later
// start finds it and holds nothing, a dead holder's lock is taken over.
#include "webshellstartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <string>

class TestWebShellStartup : public QObject
{
    Q_OBJECT
private slots:
    void laterStartFindsTheLock();
    void secondStartFindsTheFirst_data();
    void secondStartFindsTheFirst();
};

void TestWebShellStartup::laterStartFindsTheLock()
{
    QProcess first;
    first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first")});
    QVERIFY(first.waitForStarted());
    QVERIFY(first.waitForReadyRead(30000));
    QCOMPARE(first.readLine().trimmed(), QByteArray("0"));   // it was first

    QVERIFY(WebShellStartup::isAlreadyRunning());   // we are a later start
    QVERIFY(WebShellStartup::isAlreadyRunning());   // and hold nothing: still found

    first.kill();   // ended without a word: its lock is stale
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(!WebShellStartup::isAlreadyRunning());   // now we hold it
    QVERIFY(!WebShellStartup::isAlreadyRunning());
}

void TestWebShellStartup::secondStartFindsTheFirst_data()
{
    QTest::addColumn<bool>("shell");   // an earlier start of this program runs
    QTest::addColumn<bool>("main");    // the main program runs from the same folder
    QTest::newRow("none") << false << false;
    QTest::newRow("the shell") << true << false;
    QTest::newRow("the main program") << false << true;
    QTest::newRow("both: the shell first") << true << true;
}

void TestWebShellStartup::secondStartFindsTheFirst()
{
    QFETCH(bool, shell);
    QFETCH(bool, main);
    QProcess first;
    if (shell) {
        first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first")});
        QVERIFY(first.waitForStarted());
    }
    // The main program stands in as a harmless program under its name beside us.
    const QString mainPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vemo"));
    QProcess mainProgram;
    if (main) {
        QFile::remove(mainPath);
        QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), mainPath));
        mainProgram.start(mainPath, {QStringLiteral("600")});
        QVERIFY(mainProgram.waitForStarted());
    }

    const quint32 expected = shell ? quint32(first.processId()) : main ? quint32(mainProgram.processId()) : 0;
    const quint32 found = WebShellStartup::runningInstance();

    for (QProcess *p : {&first, &mainProgram}) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(30000);
        }
    }
    QFile::remove(mainPath);
    QCOMPARE(found, expected);
    QCOMPARE(WebShellStartup::runningInstance(), quint32(0));
}

int main(int argc, char *argv[])
{
    // The child inherits the parent's runtime folder, a folder of this test's own (the lock's
    // name is the program's, and vemo_web may run beside the tests).
    QTemporaryDir *folder = nullptr;
    if (argc == 2 && std::string(argv[1]) == "--first") {
        QCoreApplication app(argc, argv);
        std::cout << (WebShellStartup::isAlreadyRunning() ? "1" : "0") << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    folder = new QTemporaryDir;
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    QCoreApplication app(argc, argv);
    TestWebShellStartup test;
    const int result = QTest::qExec(&test, argc, argv);
    delete folder;
    return result;
}
#include "tst_webshellstartup.moc"
