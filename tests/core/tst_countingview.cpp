// The counting view of a folder (countingview.h): each call made through it is counted once, by
// kind and under the path it names, none kept back by the kernel, and the view goes with its
// object.
#include "countingview.h"

#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Looks for point in the kernel's table of this process's mounts. A table that can't be opened
// counts as not mounted.
bool mounted(const QString &point)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : table.readAll().split('\n')) {
        // The fifth space-separated field of a table line is its mount point. value() gives an
        // empty array where a line is too short, as for the empty piece after the last newline, so
        // no length check is needed.
        if (line.split(' ').value(4) == QFile::encodeName(point))
            return true;
    }
    return false;
}

QByteArray name(const CountingView &view, const QString &relative) { return QFile::encodeName(view.filePath(relative)); }

// One step through the view, made with the single system call (or open, call, close) it names.
bool act(const CountingView &view, const QString &step)
{
    // Only spaces part the words, so a tab stays within a name: "mkdir a\tb" has two words, and
    // its path is "a\tb".
    const QStringList words = step.split(QLatin1Char(' '));
    const QString &verb = words.at(0);
    const QByteArray path = name(view, words.value(1));
    // Only rename and link use the second name. For the other steps value() gives an empty string
    // rather than stopping on a missing index.
    const QByteArray other = name(view, words.value(2));
    if (verb == QLatin1String("mkdir"))
        return ::mkdir(path.constData(), 0755) == 0;
    if (verb == QLatin1String("rmdir"))
        return ::rmdir(path.constData()) == 0;
    if (verb == QLatin1String("unlink"))
        return ::unlink(path.constData()) == 0;
    if (verb == QLatin1String("rename"))
        return ::rename(path.constData(), other.constData()) == 0;
    if (verb == QLatin1String("link"))
        return ::link(path.constData(), other.constData()) == 0;
    if (verb == QLatin1String("symlink"))   // symlink NAME: a link named NAME to "target"
        return ::symlink("target", path.constData()) == 0;
    if (verb == QLatin1String("readlink")) {
        char target[64];
        // readlink() ends its text with no null byte, so only the length is used: 6 for "target".
        return ::readlink(path.constData(), target, sizeof(target)) > 0;
    }
    if (verb == QLatin1String("stat")) {
        struct stat st;
        return ::stat(path.constData(), &st) == 0;
    }
    if (verb == QLatin1String("chmod"))
        return ::chmod(path.constData(), 0600) == 0;
    // The files made beforehand hold five bytes, so a length of 2 really changes them.
    if (verb == QLatin1String("truncate"))
        return ::truncate(path.constData(), 2) == 0;
    if (verb == QLatin1String("setxattr"))
        return ::setxattr(path.constData(), "user.vemo", "1", 1, 0) == 0;
    if (verb == QLatin1String("getxattr")) {
        char value[8];
        // Asks for the one byte that the setxattr step stored, so that step has to come first.
        return ::getxattr(path.constData(), "user.vemo", value, sizeof(value)) == 1;
    }
    if (verb == QLatin1String("list")) {
        DIR *dir = ::opendir(path.constData());
        if (!dir)
            return false;
        int entries = 0;
        while (::readdir(dir))
            ++entries;
        ::closedir(dir);
        // readdir() also returns "." and "..", so more than two entries means that something in
        // the folder was listed: a folder with a and b gives 4.
        return entries > 2;
    }
    // Stays -1 for a verb that no branch knows, so a mistyped step fails instead of passing
    // unnoticed.
    int fd = -1;
    bool done = false;
    if (verb == QLatin1String("write")) {
        // O_EXCL makes the step fail on a file already there, so the open has to make the file and
        // reaches the view as a create.
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        done = fd >= 0 && ::write(fd, "hello", 5) == 5;
    } else if (verb == QLatin1String("read")) {
        char buffer[4096];
        fd = ::open(path.constData(), O_RDONLY);
        // The buffer is larger than the file, so a single read has to bring exactly the five bytes
        // of "hello".
        done = fd >= 0 && ::read(fd, buffer, sizeof(buffer)) == 5;
    } else if (verb == QLatin1String("unlink-open")) {   // removed while open, then closed
        fd = ::open(path.constData(), O_RDONLY);
        done = fd >= 0 && ::unlink(path.constData()) == 0;
    } else if (verb == QLatin1String("fsync")) {
        fd = ::open(path.constData(), O_WRONLY);
        done = fd >= 0 && ::fsync(fd) == 0;
    }
    // The close comes before done in the condition, so an opened file is closed even where the
    // call in between failed. Closing is also what brings about the flush and the release that
    // some rows expect.
    return fd >= 0 && ::close(fd) == 0 && done;
}

} // namespace

class TestCountingView : public QObject
{
    Q_OBJECT

private slots:
    void countsEachCall_data();
    void countsEachCall();
    void everyLookReachesIt();
    void resetAndFolders();
    void refusesAMissingFolder();
};

void TestCountingView::countsEachCall_data()
{
    QTest::addColumn<QStringList>("made");    // below the view first, uncounted ("d/" a folder)
    QTest::addColumn<QStringList>("steps");   // then through the view
    // "path|kind|n": n calls of that kind naming path; "*|kind|n": n such calls in all.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("mkdir") << QStringList() << QStringList{"mkdir d"} << QStringList{"d|mkdir|1", "*|mkdir|1"};
    QTest::newRow("rmdir") << QStringList{"d/"} << QStringList{"rmdir d"} << QStringList{"d|rmdir|1"};
    // Making the file opens it too, so no separate open is expected.
    QTest::newRow("a file written") << QStringList() << QStringList{"write f"}
                                    << QStringList{"f|create|1", "f|write|1", "f|flush|1", "f|release|1", "*|open|0"};
    QTest::newRow("a file read") << QStringList{"f"} << QStringList{"read f"}
                                 << QStringList{"f|open|1", "f|read|1", "f|flush|1", "f|release|1", "*|write|0"};
    // A call with two names counts under both but once in all: "rename a b" gives a 1, b 1 and "*"
    // 1.
    QTest::newRow("rename") << QStringList{"a"} << QStringList{"rename a b"} << QStringList{"a|rename|1", "b|rename|1", "*|rename|1"};
    QTest::newRow("link") << QStringList{"a"} << QStringList{"link a b"} << QStringList{"a|link|1", "b|link|1", "*|link|1"};
    QTest::newRow("unlink") << QStringList{"f"} << QStringList{"unlink f"} << QStringList{"f|unlink|1"};
    // Gone at once, as on a share: no hidden copy renamed into place by the view.
    QTest::newRow("unlink while open") << QStringList{"f"} << QStringList{"unlink-open f"}
                                       << QStringList{"f|unlink|1", "*|rename|0", "(removed)|release|1"};
    QTest::newRow("symlink") << QStringList() << QStringList{"symlink l", "readlink l"}
                             << QStringList{"l|symlink|1", "l|readlink|1"};
    // The last entry checks that listing a folder asks nothing about the files in it.
    QTest::newRow("listing") << QStringList{"d/a", "d/b"} << QStringList{"list d"}
                             << QStringList{"d|opendir|1", "d|readdir|1", "d|releasedir|1", "d/a|getattr|0"};
    QTest::newRow("fsync") << QStringList{"f"} << QStringList{"fsync f"} << QStringList{"f|open|1", "f|fsync|1"};
    QTest::newRow("chmod") << QStringList{"f"} << QStringList{"chmod f"} << QStringList{"f|setattr|1"};
    // A new length and new rights both arrive as setattr, hence the same kind as in the chmod row.
    QTest::newRow("truncate") << QStringList{"f"} << QStringList{"truncate f"} << QStringList{"f|setattr|1"};
    QTest::newRow("xattr") << QStringList{"f"} << QStringList{"setxattr f", "getxattr f"}
                           << QStringList{"f|setxattr|1", "f|getxattr|1"};
    QTest::newRow("a name with a tab") << QStringList() << QStringList{"mkdir a\tb"} << QStringList{"a\tb|mkdir|1"};
    // d/e is made below the view, so its mkdir has to stay uncounted.
    QTest::newRow("nested") << QStringList{"d/e/"} << QStringList{"write d/e/f", "rename d/e/f d/g"}
                            << QStringList{"d/e/f|create|1", "d/e/f|rename|1", "d/g|rename|1", "d/e|mkdir|0"};
}

void TestCountingView::countsEachCall()
{
    QFETCH(QStringList, made);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &item : made) {
        if (item.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(folder.filePath(item)));
            continue;
        }
        // Makes the parent folder first, as "d/a" needs d. mkpath() also succeeds where the folder
        // is there already.
        QVERIFY(QDir().mkpath(QFileInfo(folder.filePath(item)).absolutePath()));
        QFile file(folder.filePath(item));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("hello") == 5);
    }
    // Kept outside the block, so the mount point can still be looked up once the view is gone.
    QString point;
    {
        CountingView view;
        if (!view.mount(folder.path()))
            QSKIP(qPrintable(view.why()));
        point = view.path();
        QVERIFY(mounted(point));
        for (const QString &step : steps)
            QVERIFY2(act(view, step), qPrintable(step + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
        for (const QString &line : expected) {
            const QStringList parts = line.split(QLatin1Char('|'));
            const int calls = parts.at(2).toInt();
            // Takes new counts at each call, because the waiting check below evaluates it again
            // until the number fits. For "f|write|1" it gives the writes that name f, for
            // "*|open|0" the opens of all paths.
            const auto counted = [&] {
                const CountingView::Counts counts = view.counts();
                return parts.at(0) == QLatin1String("*") ? counts.ofKind(parts.at(1)) : counts.of(parts.at(0), parts.at(1));
            };
            // A release comes after close() has returned.
            QTRY_VERIFY2(counted() == calls, qPrintable(line + QLatin1Char('\n') + view.dump()));
        }
    }
    QVERIFY(!mounted(point));
}

// Nothing kept by the kernel: a second look at the same file reaches the view as the first did.
void TestCountingView::everyLookReachesIt()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("d"))));
    // Declared after the folder, so it is destroyed first and the folder is removed with no view
    // on it.
    CountingView view;
    if (!view.mount(folder.path()))
        QSKIP(qPrintable(view.why()));
    QVERIFY(act(view, QStringLiteral("stat d")));
    const int once = view.counts().of(QStringLiteral("d"), QStringLiteral("getattr"));
    // Without this, a view that counted nothing would pass the comparison below, as 0 equals 2 *
    // 0.
    QVERIFY(once > 0);
    QVERIFY(act(view, QStringLiteral("stat d")));
    // Compares with the measured first look, so the test doesn't depend on how many getattr calls
    // one stat() makes.
    QCOMPARE(view.counts().of(QStringLiteral("d"), QStringLiteral("getattr")), 2 * once);
    // A name not there is asked each time too.
    QVERIFY(!act(view, QStringLiteral("stat missing")));
    QVERIFY(!act(view, QStringLiteral("stat missing")));
    QCOMPARE(view.counts().of(QStringLiteral("missing"), QStringLiteral("getattr")), 2);
}

void TestCountingView::resetAndFolders()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    CountingView view;
    if (!view.mount(folder.path()))
        QSKIP(qPrintable(view.why()));
    QVERIFY(act(view, QStringLiteral("write f")));
    // The release may come after close() has returned. Without this wait it could be counted after
    // the reset and spoil the zero total.
    QTRY_COMPARE(view.counts().of(QStringLiteral("f"), QStringLiteral("release")), 1);
    view.reset();
    QCOMPARE(view.total(), 0);

    for (const QString &step : {"mkdir d", "mkdir d/e", "mkdir d/e/f", "mkdir d/ee", "write d/e/f/g"})
        QVERIFY(act(view, step));
    // One set of counts serves all the checks below, so a release arriving late can't make the
    // sums differ from the total.
    const CountingView::Counts counts = view.counts();
    // Counts the folder itself and what lies below it: d/e and d/e/f make 2. d/ee only begins with
    // the same letters and is left out, while d adds it and itself for 4.
    QCOMPARE(counts.within(QStringLiteral("d/e"), QStringLiteral("mkdir")), 2);
    QCOMPARE(counts.within(QStringLiteral("d"), QStringLiteral("mkdir")), 4);
    QCOMPARE(counts.within(QStringLiteral("d/e/f/g"), QStringLiteral("create")), 1);
    QCOMPARE(counts.within(QStringLiteral(".")), counts.total());
    int byPath = 0;
    for (const int calls : counts.byPath())
        byPath += calls;
    // A rename or link would add to two paths and make this sum larger than the total.
    QCOMPARE(byPath, counts.total());   // no call here names two paths
    const QString dump = counts.dump();
    QVERIFY2(dump.contains(QStringLiteral("d/e/f/g (")) && dump.contains(QStringLiteral("mkdir 1")), qPrintable(dump));
}

void TestCountingView::refusesAMissingFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    CountingView view;
    QVERIFY(!view.mount(folder.filePath(QStringLiteral("missing"))));
    // The reason has to name the folder that was refused, not just say that mounting failed.
    QVERIFY2(view.why().contains(QStringLiteral("missing")), qPrintable(view.why()));
}

QTEST_GUILESS_MAIN(TestCountingView)
#include "tst_countingview.moc"
