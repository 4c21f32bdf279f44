// The lock named across processes: first holder keeps it, later creators find it, a dead
// holder's lock is taken over.
#include "lockfilecases.h"
#include "namedmutex.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>

// Takes locks under fresh names and sets a second holder against them, either another object in
// this process or a child running this same executable with --hold. The child reports "held" once
// its create() has succeeded and then keeps the lock until its input ends. A test can therefore
// end it in order by closing the write channel, or abruptly with kill(), which leaves the lock
// file behind.
class TestNamedMutex : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test and each data row, so a file left under one name cannot
    // disturb the next.
    void init() { m_name = QStringLiteral("tst_namedmutex_") + QUuid::createUuid().toString(QUuid::Id128); }
    void secondObjectFindsIt();
    void otherProcessFindsIt();
    void deadHolderIsTakenOver();
    void leftLockFileIsTakenOver_data() { LockFileCases::addRows(); }
    void leftLockFileIsTakenOver();
    void namesStayPlain_data();
    void namesStayPlain();

private:
    bool startHolder(QProcess &holder);
    QString m_name;
};

// Returns once the child has written its line, so the lock is taken by then. A child whose
// create() fails exits without writing, and the result is false.
bool TestNamedMutex::startHolder(QProcess &holder)
{
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), m_name});
    return holder.waitForStarted() && holder.waitForReadyRead(30000) && holder.readLine().trimmed() == "held";
}

void TestNamedMutex::secondObjectFindsIt()
{
    NamedMutex first(m_name);
    QVERIFY(first.create());
    QVERIFY(!first.alreadyExists());
    QVERIFY(QFile::exists(NamedMutex::lockFilePath(m_name)));
    {
        // The scope destroys this object before first is asked again, so its destructor is covered
        // too.
        NamedMutex second(m_name);
        QVERIFY(!second.create());
        QVERIFY(second.alreadyExists());
        QVERIFY(!second.isHeld());
    }
    QVERIFY(first.isHeld());   // the one that found it takes nothing away
    first.release();
    NamedMutex third(m_name);
    QVERIFY(third.create());
}

void TestNamedMutex::otherProcessFindsIt()
{
    QProcess holder;
    QVERIFY(startHolder(holder));
    NamedMutex mine(m_name);
    QVERIFY(!mine.create());
    QVERIFY(mine.alreadyExists());
    holder.closeWriteChannel();   // the holder ends and releases
    QVERIFY(holder.waitForFinished(30000));
    // The object refused above asks again: a failed create() does not spoil a later one.
    QVERIFY(mine.create());
}

void TestNamedMutex::deadHolderIsTakenOver()
{
    QProcess holder;
    QVERIFY(startHolder(holder));
    holder.kill();   // no release: the lock file stays behind
    QVERIFY(holder.waitForFinished(30000));
    // Shows that a file was really left, so the create() below is a takeover.
    QVERIFY(QFile::exists(NamedMutex::lockFilePath(m_name)));
    NamedMutex mine(m_name);
    QVERIFY(mine.create());
    QVERIFY(!mine.alreadyExists());
}

// Whatever a killed start left as its lock file (an empty one too) holds nothing.
void TestNamedMutex::leftLockFileIsTakenOver()
{
    QFETCH(QString, kind);
    if (LockFileCases::needsOtherUser(kind))
        QSKIP("the runtime folder is the user's own");
    QVERIFY(LockFileCases::make(NamedMutex::lockFilePath(m_name), kind));
    NamedMutex mine(m_name);
    QVERIFY(mine.create());
    QVERIFY(!mine.alreadyExists());
}

void TestNamedMutex::namesStayPlain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "tamberlin_lock_file" << "tamberlin_lock_file.lock";
    // Both slashes become "_", giving ".._a_b"; the leading dot then gets "_" in front.
    QTest::newRow("separators") << "../a/b" << "_.._a_b.lock";
    QTest::newRow("hidden") << ".x" << "_.x.lock";
    QTest::newRow("empty") << "" << "_.lock";
}

void TestNamedMutex::namesStayPlain()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    const QFileInfo path(NamedMutex::lockFilePath(name));
    // A separator left in the name would cut this short, to "b.lock" for "../a/b".
    QCOMPARE(path.fileName(), fileName);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--hold") {
        QCoreApplication app(argc, argv);
        NamedMutex mutex(QString::fromLocal8Bit(argv[2]));
        if (!mutex.create())
            return 2;
        // endl flushes; text left in the buffer of a pipe would keep startHolder() waiting.
        std::cout << "held" << std::endl;
        std::string line;
        // Blocks until the parent closes the channel; returning then destroys the mutex.
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestNamedMutex test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_namedmutex.moc"
