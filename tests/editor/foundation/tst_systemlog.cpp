/*
 * Checks the dated log file that CMethodJieXi writes: its name, the form of its lines, appending,
 * a folder that cannot be made, and several threads writing at once. The log's path is relative,
 * so init() makes a fresh temporary folder the current one before each test and cleanup() goes
 * back and removes it; no test sees another's lines. The tests pass fixed times to the writer and
 * read the file back as raw bytes through readLog(), so the expected lines can be written out
 * exactly.
 */
#include "cmethodjiexi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

class TstSystemLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileNameIsSpacePadded_data();
    void fileNameIsSpacePadded();
    void oneCallWritesOneLine();
    void linesAreAppended();
    void textIsNotSubstitutedAgain();
    void folderThatCannotBeMadeDropsTheLine();
    void concurrentWritersKeepLinesWhole();

private:
    QByteArray readLog(const QDate &date) const;

    // Owned by the test object: made in init(), deleted in cleanup().
    QTemporaryDir *m_dir = nullptr;
    QString m_oldCurrent;
};

void TstSystemLog::init()
{
    m_oldCurrent = QDir::currentPath();
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TstSystemLog::cleanup()
{
    // Leaves the folder before it is deleted, since some systems refuse to remove a process's
    // current folder.
    QDir::setCurrent(m_oldCurrent);
    delete m_dir;
    m_dir = nullptr;
}

// Gives an empty array when the file cannot be opened, so a missing log shows up as a failed
// comparison. Opened without the Text flag, which keeps the \r\n endings visible.
QByteArray TstSystemLog::readLog(const QDate &date) const
{
    QFile file(QDir(m_dir->path()).filePath(CMethodJieXi::systemLogFileName(date)));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Month and day are padded to two places with a space, not a zero: 8 September 2021 becomes "2021-
// 9- 8".
void TstSystemLog::fileNameIsSpacePadded_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("one-digit month and day") << QDate(2021, 9, 8) << "system_log/2021- 9- 8.log";
    QTest::newRow("two digits") << QDate(2026, 12, 31) << "system_log/2026-12-31.log";
    QTest::newRow("mixed") << QDate(2024, 1, 15) << "system_log/2024- 1-15.log";
}

void TstSystemLog::fileNameIsSpacePadded()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(CMethodJieXi::systemLogFileName(date), name);
}

void TstSystemLog::oneCallWritesOneLine()
{
    QVERIFY(!QDir(m_dir->path()).exists("system_log"));
    const QDateTime at(QDate(2021, 9, 8), QTime(14, 5, 9));
    CMethodJieXi::writeSystemLogAt(at, "abc");
    // The name is spelled out here because readLog() asks systemLogFileName() for it and would
    // follow a change there. Inside the line the same date is padded with zeros.
    QVERIFY(QFile::exists(m_dir->path() + "/system_log/2021- 9- 8.log"));
    QCOMPARE(readLog(at.date()), QByteArray("[2021-09-08 14:05:09] abc\r\n"));
}

void TstSystemLog::linesAreAppended()
{
    const QDateTime at(QDate(2026, 12, 12), QTime(20, 0, 1));
    CMethodJieXi::writeSystemLogAt(at, "first");
    CMethodJieXi::writeSystemLogAt(at.addSecs(1), "第二行");
    // The bytes are decoded with the local 8-bit encoding, the one the Chinese text is expected
    // in.
    QCOMPARE(QString::fromLocal8Bit(readLog(at.date())),
             QString("[2026-12-12 20:00:01] first\r\n[2026-12-12 20:00:02] 第二行\r\n"));

    // Another day goes to another file.
    CMethodJieXi::writeSystemLogAt(at.addDays(1), "next");
    QCOMPARE(readLog(at.date().addDays(1)), QByteArray("[2026-12-13 20:00:01] next\r\n"));
}

void TstSystemLog::textIsNotSubstitutedAgain()
{
    const QDateTime at(QDate(2022, 3, 4), QTime(5, 6, 7));
    // Markers such as %1 in the text must come out as typed; filling in the text before another
    // arg() call would replace them.
    CMethodJieXi::writeSystemLogAt(at, "a %1 b %2 c %3");
    QCOMPARE(readLog(at.date()), QByteArray("[2022-03-04 05:06:07] a %1 b %2 c %3\r\n"));
}

void TstSystemLog::folderThatCannotBeMadeDropsTheLine()
{
    // A plain file in the way: the folder cannot be made.
    QFile blocker(m_dir->path() + "/system_log");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CMethodJieXi::writeSystemLogAt(QDateTime(QDate(2021, 9, 8), QTime(1, 2, 3)), "lost");
    // Still empty and still a plain file: the line was neither written into the blocker nor was
    // the blocker replaced by a folder.
    QCOMPARE(QFileInfo(blocker.fileName()).size(), qint64(0));
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

void TstSystemLog::concurrentWritersKeepLinesWhole()
{
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    const int threads = 8;
    const int perThread = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The number t is captured by copy, because the loop changes it while the threads run.
        workers.emplace_back([t, at] {
            for (int i = 0; i < perThread; ++i)
                CMethodJieXi::writeSystemLogAt(at, QString("writer %1 line %2 %3")
                                                       .arg(t).arg(i).arg(QString(40, 'x')));
        });
    }
    for (std::thread &w : workers)
        w.join();

    const QByteArray all = readLog(at.date());
    QVERIFY(all.endsWith("\r\n"));
    // Splitting at \n leaves the \r on each line, which the pattern below expects, and one empty
    // piece after the last line end, which is removed before counting.
    QList<QByteArray> lines = all.split('\n');
    QVERIFY(lines.last().isEmpty());
    lines.removeLast();
    QCOMPARE(lines.size(), threads * perThread);
    QSet<QByteArray> seen;
    const QRegularExpression form("^\\[2026-01-02 03:04:05\\] writer \\d line \\d+ x{40}\r$");
    for (const QByteArray &line : lines) {
        QVERIFY2(form.match(QString::fromLatin1(line)).hasMatch(), line.constData());
        seen.insert(line);
    }
    // Writer and line number make each text unique, so 8 times 250 = 2000 different lines mean
    // that none was lost or written twice.
    QCOMPARE(seen.size(), threads * perThread);
}

QTEST_GUILESS_MAIN(TstSystemLog)
#include "tst_systemlog.moc"
