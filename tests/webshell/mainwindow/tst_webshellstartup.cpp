// The single-instance lock of vemo_web's start: the first start holds it for its life, a later
// start finds it and holds nothing, a dead holder's lock is taken over.
#include "webshellstartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <string>

class TestWebShellStartup : public QObject
{
    Q_OBJECT
private slots:
    void laterStartFindsTheLock();
    void instanceNames();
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

void TestWebShellStartup::instanceNames()
{
    QCOMPARE(WebShellStartup::instanceNames(),
             (QStringList{QFileInfo(QCoreApplication::applicationFilePath()).fileName(), QStringLiteral("vemo.exe")}));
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
