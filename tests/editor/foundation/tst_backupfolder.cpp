// Folders of dated copies: no copy replaces another, only the newest twenty stay (copies an
// earlier version named "<yyddmmss>.js" count as the oldest, in the order they were written,
// and so do copies stamped by a clock that ran ahead), the copy just made always stays, and
// files that are no copies are left alone.

#include <QtTest>

#include "backupfolder.h"
#include "insidefolder.h"
#include "testmount.h"
#include "tidying.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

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

// A file and its backup folder in a folder of their own, reached as the program reaches them.
struct Place
{
    QTemporaryDir dir;
    InsideFolder root{dir.path()};
    QString file = dir.filePath("json.js");
    QString folder = dir.filePath("backup");

    // The copy of the file an opening makes (its path, or "").
    QString copy(const QDateTime &at) { return BackupFolder::copyInto(root, "json.js", "backup", at); }
    // The copies as paths, oldest first.
    QStringList copies(const QDateTime &now = QDateTime::currentDateTime())
    {
        QStringList paths;
        for (const QString &name : BackupFolder::copies(root, "backup", now))
            paths << folder + "/" + name;
        return paths;
    }
};

} // namespace

class TestBackupFolder : public QObject
{
    Q_OBJECT

private slots:
    void copiesNeverReplaceOneAnother()
    {
        Place place;
        const QDateTime at(QDate(2026, 3, 7), QTime(14, 25, 9, 5));
        QCOMPARE(place.copy(at), QString());   // nothing to copy
        QVERIFY(writeFile(place.file, "first"));
        const QString a = place.copy(at);
        QVERIFY(writeFile(place.file, "second"));
        const QString b = place.copy(at);
        QCOMPARE(QFileInfo(a).fileName(), QStringLiteral("20260307142509005.js"));
        QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("20260307142509005-1.js"));
        QCOMPARE(readFile(a), QByteArray("first"));
        QCOMPARE(readFile(b), QByteArray("second"));
        QCOMPARE(place.copies(), (QStringList{a, b}));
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
        Place place;
        const QString &folder = place.folder;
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
            QVERIFY(writeFile(place.file, QByteArray::number(shortNamed + i)));
            // Five copies share each millisecond: "-<n>" names sort after the plain one.
            const QString copy = place.copy(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, i / 5)));
            QVERIFY(!copy.isEmpty());
            all << copy;
        }
        const int kept = qMin(BackupFolder::kKept, all.size());
        QCOMPARE(names(place.copies()), names(all.mid(all.size() - kept)));
        QCOMPARE(readFile(place.copies().last()), QByteArray::number(shortNamed + made - 1));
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
        Place place;
        const QString &file = place.file;
        QStringList all;
        const QDateTime then(QDate(2031, 6, 1), QTime(9, 0));
        for (int i = 0; i < ahead; ++i) {
            QVERIFY(writeFile(file, "ahead " + QByteArray::number(i)));
            const QString copy = place.copy(then.addSecs(60 * i));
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
            const QString copy = place.copy(now.addSecs(i));
            QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
            QCOMPARE(place.copies(now.addSecs(i)).last(), copy);
            all << copy;
        }
        const int kept = qMin(BackupFolder::kKept, all.size());
        QCOMPARE(names(place.copies(now.addSecs(made))), names(all.mid(all.size() - kept)));

        // Less than a day ahead is the same clock, put back by an hour.
        QVERIFY(writeFile(file, "an hour ahead"));
        const QString hourAhead = place.copy(now.addSecs(made + 3600));
        QCOMPARE(place.copies(now.addSecs(made)).last(), hourAhead);
    }

    // The copy just made stays, whatever the others' names say.
    void theCopyJustMadeStays()
    {
        Place place;
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
        QStringList others;
        for (int i = 0; i < BackupFolder::kKept; ++i) {
            QVERIFY(writeFile(place.file, "x" + QByteArray::number(i)));
            others << place.copy(now.addSecs(i));
        }
        // Made by a clock an hour behind the others' stamps: named after them all the same.
        QVERIFY(writeFile(place.file, "y"));
        const QString made = place.copy(now.addSecs(-3600));
        QVERIFY(QFileInfo::exists(made));
        QCOMPARE(place.copies(now).size(), BackupFolder::kKept);
        QCOMPARE(place.copies(now).last(), made);
        QVERIFY(!QFileInfo::exists(others.first()));
    }

    // Where the work tidies after its result, the oldest copy goes then: the copy made is in at once,
    // even where the copy's root folder is gone by then.
    void theOldestGoesWithTheTidying()
    {
        Place place;
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
        for (int i = 0; i < BackupFolder::kKept; ++i) {
            QVERIFY(writeFile(place.file, "x" + QByteArray::number(i)));
            place.copy(now.addSecs(i));
        }
        const QStringList before = place.copies(now);
        QVERIFY(writeFile(place.file, "y"));
        Tidying::Held tidying;
        QString made;
        {
            const InsideFolder root(place.dir.path());
            made = BackupFolder::copyInto(root, "json.js", "backup", now.addSecs(60));
        }
        QCOMPARE(place.copies(now).size(), BackupFolder::kKept + 1);
        QCOMPARE(readFile(made), QByteArray("y"));
        tidying.runAll();
        QCOMPARE(place.copies(now), before.mid(1) + QStringList{made});
    }

    void anythingAtTheFolderNameIsSetAside_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("there");
        for (const bool link : {false, true}) {
            const QString how = link ? "a second name (a course file), " : "a copy (a page), ";
            QTest::newRow(qPrintable(how + "a link to a folder elsewhere")) << link << "link";
            QTest::newRow(qPrintable(how + "a file")) << link << "file";
        }
    }
    // A course from a stick may hold a link or a file at the backup folder's name: it is set
    // aside, never followed (nothing is made or removed where a link leads), and the copy goes
    // into a folder of its own.
    void anythingAtTheFolderNameIsSetAside()
    {
        QFETCH(bool, link);
        QFETCH(QString, there);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QStringList own;
        for (int i = 0; i < BackupFolder::kKept + 5; ++i) {
            own << QStringLiteral("202001010000%1").arg(i, 2, 10, QLatin1Char('0')) + "000.js";
            QVERIFY(writeFile(elsewhere.filePath(own.last()), "a teacher's own"));
        }
        const QString file = dir.filePath("json.js");
        const QString folder = dir.filePath("backup");
        QVERIFY(writeFile(file, "x"));
        if (there == "link")
            QVERIFY(QFile::link(elsewhere.path(), folder));
        else
            QVERIFY(writeFile(folder, "a package's file"));
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0));
        const InsideFolder root(dir.path());
        QString error;
        BackupFolder::Pending made = BackupFolder::makeCopy(root, "json.js", "backup",
                                                            link ? BackupFolder::How::Link : BackupFolder::How::Copy, now, &error);
        QVERIFY2(made.isMade(), qPrintable(error));
        made.keep();
        QVERIFY(QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink());
        QCOMPARE(BackupFolder::copies(root, "backup", now), QStringList{"20260601090000000.js"});
        const QStringList aside = QDir(dir.path()).entryList({"backup.unexpected-*"}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        if (there == "file")
            QCOMPARE(readFile(dir.filePath(aside.first())), QByteArray("a package's file"));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files, QDir::Name), own);
    }

    void aSaveThatFailsLeavesTheCopiesAsTheyWere_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("older");   // copies there before
        for (const bool link : {false, true}) {
            for (const int older : {0, BackupFolder::kKept}) {
                const QString how = QStringLiteral("%1, %2 older: ").arg(link ? "second name" : "copy").arg(older);
                QTest::newRow(qPrintable(how + "save failed")) << link << false << older;
                QTest::newRow(qPrintable(how + "file replaced")) << link << true << older;
            }
        }
    }
    // A copy counts only once its file was replaced: a save that fails prunes nothing and takes
    // its copy back (with a folder made for it), so no copy is left that is the file itself.
    void aSaveThatFailsLeavesTheCopiesAsTheyWere()
    {
        QFETCH(bool, link);
        QFETCH(bool, replaced);
        QFETCH(int, older);
        QTemporaryDir dir;
        const InsideFolder root(dir.path());
        const QString file = dir.filePath("js/json.js");
        const QString folder = dir.filePath("js/backup");
        auto copies = [&] {
            QStringList paths;
            for (const QString &name : BackupFolder::copies(root, "js/backup", at))
                paths << folder + "/" + name;
            return paths;
        };
        for (int i = 0; i < older; ++i) {
            QVERIFY(writeFile(file, "old " + QByteArray::number(i)));
            QVERIFY(!BackupFolder::copyInto(root, "js/json.js", "js/backup", at.addSecs(i)).isEmpty());
        }
        QVERIFY(writeFile(file, "current"));
        const QStringList before = copies();
        QList<QByteArray> wasIn;
        for (const QString &copy : before)
            wasIn << readFile(copy);
        {
            QString error;
            BackupFolder::Pending made = BackupFolder::makeCopy(
                root, "js/json.js", "js/backup", link ? BackupFolder::How::Link : BackupFolder::How::Copy,
                at.addSecs(3600), &error);
            QVERIFY2(made.isMade(), qPrintable(error));
            QCOMPARE(QFileInfo(made.path()).dir().path(), folder);
            if (replaced) {
                QVERIFY(writeFile(file + ".new", "next"));
                QVERIFY(::rename(QFile::encodeName(file + ".new").constData(), QFile::encodeName(file).constData()) == 0);
                made.keep();
            }
        }
        const QStringList after = copies();
        if (!replaced) {
            QCOMPARE(after, before);
            for (int i = 0; i < after.size(); ++i)
                QCOMPARE(readFile(after.at(i)), wasIn.at(i));
            QCOMPARE(QFileInfo::exists(folder), older > 0);
        } else {
            QCOMPARE(after.size(), qMin(older + 1, BackupFolder::kKept));
            QCOMPARE(after.mid(0, after.size() - 1), before.mid(before.size() - after.size() + 1));
            QCOMPARE(readFile(after.last()), QByteArray("current"));
        }
        struct stat current;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &current) == 0);
        QCOMPARE(current.st_nlink, nlink_t(1));   // no copy is a second name of it
    }

    void secondNamesOfTheFileGo_data()
    {
        QTest::addColumn<bool>("opening");   // an opening's copy, or a save's second name
        QTest::newRow("a save") << false;
        QTest::newRow("an opening") << true;
    }
    // Copies that are second names of the file (left by a save cut off before it could take its
    // copy back, or by an earlier version after failed saves) go before the next copy is made,
    // an opening's too: a write into the file in place would change them.
    void secondNamesOfTheFileGo()
    {
        QFETCH(bool, opening);
        QTemporaryDir dir;
        const InsideFolder root(dir.path());
        const QString file = dir.filePath("js/json.js");
        const QString folder = dir.filePath("js/backup");
        QVERIFY(writeFile(file, "older"));
        QVERIFY(!BackupFolder::copyInto(root, "js/json.js", "js/backup", at).isEmpty());
        QVERIFY(writeFile(file, "current"));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(::link(QFile::encodeName(file).constData(),
                           QFile::encodeName(folder + QStringLiteral("/202606010900%1").arg(i, 2, 10, QLatin1Char('0')) + "000.js").constData()) == 0);
        if (opening) {
            QVERIFY(!BackupFolder::copyInto(root, "js/json.js", "js/backup", at.addSecs(3600)).isEmpty());
        } else {
            BackupFolder::Pending made = BackupFolder::makeCopy(root, "js/json.js", "js/backup",
                                                                BackupFolder::How::Link, at.addSecs(3600));
            QVERIFY(made.isMade());
        }
        QStringList expected{"20260601090000000.js"};
        if (opening)
            expected << "20260601100000000.js";   // a copy of its own
        QCOMPARE(BackupFolder::copies(root, "js/backup", at), expected);
        QCOMPARE(readFile(folder + "/" + expected.first()), QByteArray("older"));
        struct stat current;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &current) == 0);
        QCOMPARE(current.st_nlink, nlink_t(1));
    }

    void noCopyOfWhatTheNewestHolds_data()
    {
        QTest::addColumn<QByteArrayList>("versions");   // the file's bytes at each copy, in turn
        QTest::addColumn<QByteArrayList>("kept");       // the copies then, oldest first
        QTest::addColumn<bool>("link");
        for (const bool link : {false, true}) {
            const QString how = link ? "second names: " : "copies: ";
            QTest::newRow(qPrintable(how + "unchanged")) << QByteArrayList{"1", "1", "1"} << QByteArrayList{"1"} << link;
            QTest::newRow(qPrintable(how + "changed each time"))
                << QByteArrayList{"1", "2", "3"} << QByteArrayList{"1", "2", "3"} << link;
            QTest::newRow(qPrintable(how + "back to an older version"))
                << QByteArrayList{"1", "2", "1", "1"} << QByteArrayList{"1", "2", "1"} << link;
            QTest::newRow(qPrintable(how + "same size, other bytes"))
                << QByteArrayList{"aa", "ab", "ab"} << QByteArrayList{"aa", "ab"} << link;
        }
    }
    // Copies are versions: a copy of what the newest copy holds already is not made (an opening
    // after a save, or a second opening), so no opening pushes a saved version out.
    void noCopyOfWhatTheNewestHolds()
    {
        QFETCH(QByteArrayList, versions);
        QFETCH(QByteArrayList, kept);
        QFETCH(bool, link);
        Place place;
        for (int i = 0; i < versions.size(); ++i) {
            QVERIFY(writeFile(place.file, versions.at(i)));
            QString error;
            BackupFolder::Pending made = BackupFolder::makeCopy(
                place.root, "json.js", "backup", link ? BackupFolder::How::Link : BackupFolder::How::Copy,
                at.addSecs(i), &error);
            QCOMPARE(error, QString());
            made.keep();
            // A second name goes with the next write: the file is replaced, as a save does.
            QVERIFY(QFile::remove(place.file));
        }
        QByteArrayList held;
        for (const QString &copy : place.copies(at))
            held << readFile(copy);
        QCOMPARE(held, kept);
    }

    void theNewestIsLookedAtUnlessTheFileWasWrittenSince_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // the file's, after a copy of "1" was made
        QTest::addColumn<qint64>("written");     // its time, in seconds after that copy was stamped
        QTest::addColumn<bool>("copied");
        // A minute later, two minutes after the copy.
        QTest::newRow("written before the copy") << QByteArray("1") << qint64(-60) << false;
        QTest::newRow("written since, other bytes") << QByteArray("2") << qint64(60) << true;
        QTest::newRow("written ahead of this clock") << QByteArray("1") << qint64(600) << false;
        QTest::newRow("written ahead of this clock, other bytes") << QByteArray("2") << qint64(600) << true;
    }
    // The newest copy's name tells when it was made: a file written since holds newer bytes (a save
    // copies the file before it writes other bytes) and is copied with no look at that copy. A file
    // written ahead of this computer's clock (the server's runs ahead) tells nothing: the copy is
    // looked at, and what it holds already is not copied again.
    void theNewestIsLookedAtUnlessTheFileWasWrittenSince()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, written);
        QFETCH(bool, copied);
        Place place;
        const auto writtenAt = [&](const QByteArray &content, const QDateTime &time) {
            QFile f(place.file);
            return writeFile(place.file, content) && f.open(QIODevice::ReadWrite)
                   && f.setFileTime(time, QFileDevice::FileModificationTime);
        };
        QVERIFY(writtenAt("1", at.addSecs(-60)));
        QVERIFY(!place.copy(at).isEmpty());
        QVERIFY(writtenAt(bytes, at.addSecs(written)));
        QString error;
        const QString copy = BackupFolder::copyInto(place.root, "json.js", "backup", at.addSecs(120), &error);
        QCOMPARE(error, QString());
        QCOMPARE(!copy.isEmpty(), copied);
        QByteArrayList held;
        for (const QString &kept : place.copies(at.addSecs(120)))
            held << readFile(kept);
        QCOMPARE(held, copied ? (QByteArrayList{"1", bytes}) : QByteArrayList{"1"});
    }

    void openingsAfterTheClockWentBackKeepTheVersions_data()
    {
        QTest::addColumn<qint64>("ahead");   // seconds the newest copy was stamped ahead of the openings' clock
        QTest::newRow("an hour") << qint64(3600);
        QTest::newRow("a day") << qint64(86400 - 60);
        QTest::newRow("years") << qint64(5 * 365 * 86400);
    }
    // The newest copy was made while the clock ran ahead (then put back by daylight saving or a
    // correction): the openings since add one copy of what the file holds, not one each, and the
    // copy made comes last.
    void openingsAfterTheClockWentBackKeepTheVersions()
    {
        QFETCH(qint64, ahead);
        Place place;
        const QByteArrayList versions{"1", "2", "3", "4"};
        for (int i = 0; i < versions.size(); ++i) {
            QVERIFY(writeFile(place.file, versions.at(i)));
            const QDateTime stamp = i + 1 < versions.size() ? at.addSecs(i) : at.addSecs(ahead);
            const QString copy = place.copy(stamp);
            QVERIFY(!copy.isEmpty());
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QVERIFY(writeFile(place.file, "5"));
        for (int open = 0; open < 21; ++open)
            place.copy(at.addSecs(10 + open));
        const QStringList copies = place.copies(at.addSecs(40));
        QCOMPARE(readFile(copies.last()), QByteArray("5"));
        QByteArrayList held;
        for (const QString &copy : copies)
            held << readFile(copy);
        std::sort(held.begin(), held.end());
        QCOMPARE(held, (QByteArrayList{"1", "2", "3", "4", "5"}));
    }

    // The same copies on a teacher's stick and through a FUSE mount, where a rename that must
    // replace nothing is not offered by every file system: no copy replaces another, each holds
    // its version whole, and no temporary is left beside them.
    void copiesOnEveryFileSystem_data()
    {
        QTest::addColumn<int>("mount");
        QTest::addColumn<bool>("link");
        for (const int mount : {-1, int(TestMount::Bindfs), int(TestMount::Ntfs3g)}) {
            const QString name = mount < 0 ? QStringLiteral("disk") : TestMount::kindName(TestMount::Kind(mount));
            QTest::newRow(qPrintable(name + " copy")) << mount << false;
            QTest::newRow(qPrintable(name + " link")) << mount << true;
        }
    }
    void copiesOnEveryFileSystem()
    {
        QFETCH(int, mount);
        QFETCH(bool, link);
        TestMount disk;
        QTemporaryDir plain;
        if (mount >= 0 && !disk.mount(TestMount::Kind(mount)))
            QSKIP(qPrintable(disk.why()));
        const QString base = mount >= 0 ? disk.path() : plain.path();
        {
            InsideFolder root(base);
            const QByteArrayList versions{"first", "second", "third"};
            QStringList made;
            for (const QByteArray &version : versions) {
                QVERIFY(writeFile(base + "/json.js", version));
                QString error;
                // One stamp for all three: each must find a name of its own.
                BackupFolder::Pending copy = BackupFolder::makeCopy(
                    root, "json.js", "backup", link ? BackupFolder::How::Link : BackupFolder::How::Copy, at, &error);
                QCOMPARE(error, QString());
                QVERIFY(copy.isMade());
                made << QFileInfo(copy.path()).fileName();
                copy.keep();
                QVERIFY(QFile::remove(base + "/json.js"));   // replaced, as a save does
            }
            QCOMPARE(made, (QStringList{"20260601090000000.js", "20260601090000000-1.js", "20260601090000000-2.js"}));
            QStringList inFolder =
                QDir(base + "/backup").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            inFolder.sort();
            made.sort();
            QCOMPARE(inFolder, made);
            QByteArrayList held;
            for (const QString &name : BackupFolder::copies(root, "backup", at))
                held << readFile(base + "/backup/" + name);
            QCOMPARE(held, versions);
        }
    }

private:
    const QDateTime at{QDate(2026, 6, 1), QTime(9, 0)};
};

QTEST_GUILESS_MAIN(TestBackupFolder)
#include "tst_backupfolder.moc"
