/*
 * Runs the file search, suffix, scale and drive space helpers on real temporary folders and fixed
 * values. The search tests build a small tree with touch and mostly give it to both searches, the
 * one that stops at the first match and the one that collects them all, because the two must agree
 * on links and depth. Results come back through reference arguments, so tests seed these
 * beforehand to see what a call changed. Each search test has its own temporary folder, so the
 * tests do not depend on their order.
 */
#include "shellutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestShellUtils : public QObject
{
    Q_OBJECT

private:
    // Leaves an empty file and makes the folders above it. The result of mkpath is not looked at,
    // because a missing folder makes the open fail anyway.
    static bool touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

private slots:
    void findFirstFile()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // "A/" sorts before "b.swf" and "start.swf": order decides, not depth.
        QVERIFY(touch(root + "/start.swf"));
        QVERIFY(touch(root + "/a/deep/start.swf"));
        QVERIFY(touch(root + "/B/start.swf"));
        QVERIFY(touch(root + "/a/.hidden/start.swf"));
        QString found = QStringLiteral("unchanged");
        QVERIFY(findFileRecursively(root, QStringLiteral("start.swf"), found));
        // In plain byte order B would come before a, and .hidden before deep. The expected path
        // shows that names are ordered without regard to case and that hidden folders are passed
        // over.
        QCOMPARE(found, QFileInfo(root + "/a/deep/start.swf").absoluteFilePath());

        found = QStringLiteral("unchanged");
        // Case matters for the name itself, unlike for the order, and a miss leaves the caller's
        // string untouched.
        QVERIFY(!findFileRecursively(root, QStringLiteral("START.SWF"), found));
        QCOMPARE(found, QStringLiteral("unchanged"));
        QVERIFY(!findFileRecursively(root + "/missing", QStringLiteral("start.swf"), found));
    }

    void findAllFiles()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // A folder with a file-like name must still be entered.
        QVERIFY(touch(root + "/z.swf/start.swf"));
        QVERIFY(touch(root + "/B/start.swf"));
        QVERIFY(touch(root + "/a/c/start.swf"));
        QVERIFY(touch(root + "/start.swf"));
        QVERIFY(touch(root + "/a/other.swf"));
        bool found = false;
        QStringList paths;
        findFilesRecursively(root, QStringLiteral("start.swf"), found, paths);
        QVERIFY(found);
        // Folders and files are sorted together in one list, a, B, start.swf, z.swf, so the root's
        // own file comes third and not first or last.
        QCOMPARE(paths, (QStringList{root + "/a/c/start.swf", root + "/B/start.swf", root + "/start.swf",
                                     root + "/z.swf/start.swf"}));

        // found is never set back.
        paths.clear();
        findFilesRecursively(root, QStringLiteral("none"), found, paths);
        QVERIFY(found);
        QVERIFY(paths.isEmpty());
    }

    void linkLoopEnds()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
        // The link points back to its own ancestor, giving a/b/up/b/up and so on. No file matches,
        // so the searches cannot stop early and have to end the loop themselves.
        QVERIFY(QFile::link(dir.path() + "/a", dir.path() + "/a/b/up"));
        QString found;
        QVERIFY(!findFileRecursively(dir.path(), QStringLiteral("start.swf"), found));
        bool any = false;
        QStringList paths;
        findFilesRecursively(dir.path(), QStringLiteral("start.swf"), any, paths);
        QVERIFY(!any);
    }

    // A walk stays inside its tree: links out of it are not followed, and it goes no deeper
    // than the bound.
    void walksStayInside_data()
    {
        QTest::addColumn<QString>("link");       // "": none; %o = a folder outside the tree
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("depth");          // folders above the file inside the tree
        QTest::addColumn<bool>("found");
        // Depths 10 and 40 lie on either side of the bound; its exact value is not fixed here.
        QTest::newRow("file deep inside") << "" << "start.swf" << 10 << true;
        QTest::newRow("file below the bound") << "" << "start.swf" << 40 << false;
        QTest::newRow("link to a folder outside") << "%o" << "start.swf" << 0 << false;
        QTest::newRow("link to the root") << "/" << "hostname" << 0 << false;
        QTest::newRow("link inside the tree") << "%t/inner" << "start.swf" << 0 << true;
    }

    void walksStayInside()
    {
        QFETCH(QString, link);
        QFETCH(QString, fileName);
        QFETCH(int, depth);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QString tree = dir.filePath(QStringLiteral("tree"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        // A match waits outside the tree, so a walk that followed the link out would report it and
        // fail the row.
        QVERIFY(touch(outside + QStringLiteral("/start.swf")));
        QVERIFY(touch(dir.filePath(QStringLiteral("inner/start.swf"))));
        QVERIFY(QDir().mkpath(tree));
        if (depth > 0) {
            QString path = tree;
            for (int i = 0; i < depth; ++i)
                path += QStringLiteral("/d");
            QVERIFY(touch(path + QLatin1Char('/') + fileName));
        }
        if (!link.isEmpty()) {
            // The inner folder beside the tree is removed, which leaves the one within the tree as
            // the link's target.
            if (link.startsWith(QLatin1String("%t"))) {
                QVERIFY(touch(tree + QStringLiteral("/inner/start.swf")));
                QDir(dir.filePath(QStringLiteral("inner"))).removeRecursively();
                link.replace(QStringLiteral("%t"), tree);
            }
            // A link of "/" holds neither placeholder and passes through both replacements
            // unchanged.
            link.replace(QStringLiteral("%o"), outside);
            QVERIFY(QFile::link(link, tree + QStringLiteral("/link")));
        }
        QString first;
        QCOMPARE(findFileRecursively(tree, fileName, first), found);
        bool any = false;
        QStringList paths;
        findFilesRecursively(tree, fileName, any, paths);
        QCOMPARE(any, found);
        // The flag alone would not show a walk that finds the right file and also lists one from
        // elsewhere.
        for (const QString &path : qAsConst(paths))
            QVERIFY2(isInsideFolder(path, tree), qPrintable(path));
    }

    void withoutSuffix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one dot") << "course.zip" << "course";
        QTest::newRow("two dots") << "course.v2.zip" << "course.v2";
        QTest::newRow("no dot") << "course" << "course";
        // The last dot of the whole text counts, even when it belongs to a folder name, so the cut
        // falls after v1 and the rest of the path goes too.
        QTest::newRow("dot only in folder") << "/data/v1.0/course" << "/data/v1";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("leading dot") << ".zip" << "";
    }

    void withoutSuffix()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(fileNameWithoutSuffix(text), expected);
    }

    void scaleFactor_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("factor");
        QTest::newRow("96") << 96.0 << 96.0 << 1.0;
        QTest::newRow("120") << 120.0 << 120.0 << 1.25;
        QTest::newRow("144") << 144.0 << 144.0 << 1.5;
        QTest::newRow("192") << 192.0 << 192.0 << 2.0;
        // The mean of 96 and 144 is 120, and 120 / 96 = 1.25.
        QTest::newRow("axes averaged") << 96.0 << 144.0 << 1.25;
    }

    void scaleFactor()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, factor);
        QCOMPARE(systemScaleFactor(x, y), factor);
    }

    void driveSpace()
    {
        // Starting from -1 makes the checks fail if a call returns true without writing the
        // values.
        qint64 total = -1, free = -1;
        QVERIFY(getDriveSpace(QDir::tempPath(), total, free));
        // A full disk is allowed to report 0 bytes free, but never more free than total.
        QVERIFY(total > 0 && free >= 0 && free <= total);
        total = free = -1;
        QVERIFY(getDriveSpace('/', total, free));
        QVERIFY(total > 0);
        QVERIFY(!getDriveSpace('C', total, free));
    }
};

QTEST_GUILESS_MAIN(TestShellUtils)
#include "tst_shellutils.moc"
