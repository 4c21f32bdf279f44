// Folders of dated copies: no copy replaces another, only the newest twenty stay (copies an
// earlier version named "<yyddmmss>.js" count as the oldest, in the order they were written,
// and so do copies stamped by a clock that ran ahead), the copy just made always stays, and
// files that are no copies are left alone.

#include <QtTest>

#include "backupfolder.h"

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList names(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths)
        out << QFileInfo(path).fileName();
    return out;
}

} // namespace

class TestBackupFolder : public QObject
{
    Q_OBJECT

private slots:
    void copiesNeverReplaceOneAnother()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("json.js");
        const QString folder = dir.filePath("backup");
        const QDateTime at(QDate(2026, 3, 7), QTime(14, 25, 9, 5));
        QCOMPARE(BackupFolder::copyInto(file, folder, at), QString());   // nothing to copy
        QVERIFY(writeFile(file, "first"));
        const QString a = BackupFolder::copyInto(file, folder, at);
        QVERIFY(writeFile(file, "second"));
        const QString b = BackupFolder::copyInto(file, folder, at);
        QCOMPARE(QFileInfo(a).fileName(), QStringLiteral("20260307142509005.js"));
        QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("20260307142509005-1.js"));
        QCOMPARE(readFile(a), QByteArray("first"));
        QCOMPARE(readFile(b), QByteArray("second"));
        QCOMPARE(BackupFolder::copies(folder), (QStringList{a, b}));
    }

    void theNewestTwentyStay_data()
    {
        QTest::addColumn<int>("shortNamed");   // copies of an earlier version, "<yyddmmss>.js"
        QTest::addColumn<int>("made");         // copies made now
        QTest::newRow("25 made") << 0 << 25;
        QTest::newRow("69 of an earlier version, 1 made") << 69 << 1;
        QTest::newRow("10 of an earlier version, 15 made") << 10 << 15;
        QTest::newRow("5 of an earlier version, 3 made") << 5 << 3;
    }
    void theNewestTwentyStay()
    {
        QFETCH(int, shortNamed);
        QFETCH(int, made);
        QTemporaryDir dir;
        const QString file = dir.filePath("json.js");
        const QString folder = dir.filePath("backup");
        QVERIFY(writeFile(folder + "/notes.txt", "mine"));
        QVERIFY(writeFile(folder + "/1234.js", "not a copy"));

        // Their names do not sort by time (year, day, minute, second): the time written does.
        QStringList all;
        const QDateTime written(QDate(2025, 5, 1), QTime(8, 0));
        for (int i = 0; i < shortNamed; ++i) {
            const QString path = folder + QStringLiteral("/%1.js").arg(99999999 - i * 7919);
            QVERIFY(writeFile(path, QByteArray::number(i)));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(written.addSecs(60 * i), QFileDevice::FileModificationTime));
            all << path;
        }
        for (int i = 0; i < made; ++i) {
            QVERIFY(writeFile(file, QByteArray::number(shortNamed + i)));
            // Five copies share each millisecond: "-<n>" names sort after the plain one.
            const QString copy = BackupFolder::copyInto(file, folder, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, i / 5)));
            QVERIFY(!copy.isEmpty());
            all << copy;
        }
        const int kept = qMin(BackupFolder::kKept, all.size());
        QCOMPARE(names(BackupFolder::copies(folder)), names(all.mid(all.size() - kept)));
        QCOMPARE(readFile(BackupFolder::copies(folder).last()), QByteArray::number(shortNamed + made - 1));
        QCOMPARE(readFile(folder + "/notes.txt"), QByteArray("mine"));
        QCOMPARE(readFile(folder + "/1234.js"), QByteArray("not a copy"));
    }

    // Copies stamped years ahead (a clock that once ran ahead) never outrank the copies made
    // since: every new copy stays, and they go first; a copy stamped up to a day ahead (a
    // clock put back by a time zone) still counts by its name.
    void aClockThatRanAheadLosesToNewCopies_data()
    {
        QTest::addColumn<int>("ahead");   // copies stamped in 2031
        QTest::addColumn<int>("made");    // copies made now, in 2026
        QTest::newRow("20 ahead, 1 made") << 20 << 1;
        QTest::newRow("20 ahead, 5 made") << 20 << 5;
        QTest::newRow("20 ahead, 25 made") << 20 << 25;
        QTest::newRow("3 ahead, 2 made") << 3 << 2;
    }
    void aClockThatRanAheadLosesToNewCopies()
    {
        QFETCH(int, ahead);
        QFETCH(int, made);
        QTemporaryDir dir;
        const QString file = dir.filePath("json.js");
        const QString folder = dir.filePath("backup");
        QStringList all;
        const QDateTime then(QDate(2031, 6, 1), QTime(9, 0));
        for (int i = 0; i < ahead; ++i) {
            QVERIFY(writeFile(file, "ahead " + QByteArray::number(i)));
            const QString copy = BackupFolder::copyInto(file, folder, then.addSecs(60 * i));
            QVERIFY(!copy.isEmpty());
            // Written while the clock stood there.
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(then.addSecs(60 * i), QFileDevice::FileModificationTime));
            all << copy;
        }
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
        for (int i = 0; i < made; ++i) {
            QVERIFY(writeFile(file, "now " + QByteArray::number(i)));
            const QString copy = BackupFolder::copyInto(file, folder, now.addSecs(i));
            QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
            QCOMPARE(BackupFolder::copies(folder, now.addSecs(i)).last(), copy);
            all << copy;
        }
        const int kept = qMin(BackupFolder::kKept, all.size());
        QCOMPARE(names(BackupFolder::copies(folder, now.addSecs(made))), names(all.mid(all.size() - kept)));

        // Less than a day ahead is the same clock, put back by an hour.
        QVERIFY(writeFile(file, "an hour ahead"));
        const QString hourAhead = BackupFolder::copyInto(file, folder, now.addSecs(made + 3600));
        QCOMPARE(BackupFolder::copies(folder, now.addSecs(made)).last(), hourAhead);
    }

    // The copy just made stays, whatever the others' names say.
    void theCopyJustMadeStays()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("json.js");
        const QString folder = dir.filePath("backup");
        QVERIFY(writeFile(file, "x"));
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
        QStringList others;
        for (int i = 0; i < BackupFolder::kKept; ++i)
            others << BackupFolder::copyInto(file, folder, now.addSecs(i));
        // Its name sorts before every other copy's.
        const QString made = BackupFolder::copyInto(file, folder, now.addSecs(-3600));
        QVERIFY(QFileInfo::exists(made));
        QCOMPARE(BackupFolder::copies(folder, now).size(), BackupFolder::kKept);
        QVERIFY(!QFileInfo::exists(others.first()));
    }

    void aLinkAtTheFolderNameIsNeverFollowed_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a copy (a page)") << false;
        QTest::newRow("a second name (a course file)") << true;
    }
    // A course from a stick may hold a link at the backup folder's name: nothing is made or
    // removed where it leads, and the backup fails (so does the save it was for).
    void aLinkAtTheFolderNameIsNeverFollowed()
    {
        QFETCH(bool, link);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QStringList own;
        for (int i = 0; i < BackupFolder::kKept + 5; ++i) {
            own << QStringLiteral("202001010000%1000.js").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(writeFile(elsewhere.filePath(own.last()), "a teacher's own"));
        }
        const QString file = dir.filePath("json.js");
        const QString folder = dir.filePath("backup");
        QVERIFY(writeFile(file, "x"));
        QVERIFY(QFile::link(elsewhere.path(), folder));
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
        QString error;
        const QString made = link ? BackupFolder::linkInto(file, folder, now, &error)
                                  : BackupFolder::copyInto(file, folder, now, &error);
        QVERIFY(made.isEmpty());
        QVERIFY2(error.contains("backup folder"), qPrintable(error));
        BackupFolder::keepNewest(folder, 1, now);
        QCOMPARE(BackupFolder::copies(folder, now), QStringList());
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files, QDir::Name), own);
    }
};

QTEST_GUILESS_MAIN(TestBackupFolder)
#include "tst_backupfolder.moc"
