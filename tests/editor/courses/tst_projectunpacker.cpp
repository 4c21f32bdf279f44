// Unpack folders left behind: an unpack killed on the way leaves its ".vemo-unpack-XXXXXX"
// folder, and the next unpack into the same folder removes it, while the folder of an unpack
// that still runs in another editor stays, and so does a folder it did not make. An unpack
// killed between the two renames of a file system without the exchange leaves the course
// there for the next unpack to put back.

#include <QtTest>

#include "coursetestkit.h"
#include "filereplace.h"
#include "folderswap.h"
#include "projectunpacker.h"
#include "zipprogressdialog.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using Kit = CourseTestKit;

namespace {

// As a file system without the exchange answers; with stopAt, says so before that rename and
// waits there to be killed.
void refuseExchange(const QString &stopAt)
{
    FolderSwap::setRenameHook([stopAt](const char *step) {
        if (std::strcmp(step, "exchange") == 0)
            return EINVAL;
        if (stopAt == QLatin1String(step)) {
            std::cout << "at " << step << std::endl;
            for (;;)
                pause();
        }
        return 0;
    });
}

// The child: unpacks zipPath into parent; ends when the unpack does.
int unpack(const QString &zipPath, const QString &parent, bool keepTargetFiles)
{
    Kit::BoxCloser closer;
    ProjectUnpacker unpacker;
    QObject::connect(&unpacker, &ProjectUnpacker::finished, qApp, [](bool ok) {
        std::cout << "finished " << ok << std::endl;
        qApp->quit();
    });
    unpacker.start(zipPath, parent, QStringLiteral("课程"), QStringLiteral("课程"), keepTargetFiles);
    return QApplication::exec();
}

QStringList unpackFolders(const QString &parent)
{
    return QDir(parent).entryList({QStringLiteral(".vemo-unpack-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Work folders whose unpack got as far as its marker: the moment it waits on its package.
QStringList startedUnpacks(const QString &parent)
{
    QStringList started;
    for (const QString &name : unpackFolders(parent)) {
        if (QFileInfo(parent + "/" + name + "/.vemo-workfolder").isFile())
            started << name;
    }
    return started;
}

} // namespace

class TestProjectUnpacker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // The system log goes below the working folder.
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    void leftoversOfKilledUnpacksGo()
    {
        QTemporaryDir tmp;
        const QString parent = tmp.filePath("courses");
        QVERIFY(QDir().mkpath(parent));
        // Packages that are pipes: an unpack of one waits in the middle until a writer comes.
        const QString killedPackage = tmp.filePath("killed.zip");
        const QString runningPackage = tmp.filePath("running.zip");
        QCOMPARE(mkfifo(QFile::encodeName(killedPackage).constData(), 0600), 0);
        QCOMPARE(mkfifo(QFile::encodeName(runningPackage).constData(), 0600), 0);

        // Another editor's unpack, on its way.
        QProcess running;
        running.start(QCoreApplication::applicationFilePath(), {"--unpack", runningPackage, parent});
        QTRY_COMPARE_WITH_TIMEOUT(startedUnpacks(parent).size(), 1, 30000);
        const QStringList runningOnes = unpackFolders(parent);

        // One more, killed on its way.
        QProcess killed;
        killed.start(QCoreApplication::applicationFilePath(), {"--unpack", killedPackage, parent});
        QTRY_COMPARE_WITH_TIMEOUT(startedUnpacks(parent).size(), 2, 30000);
        killed.kill();
        QVERIFY(killed.waitForFinished(30000));
        QCOMPARE(unpackFolders(parent).size(), 2);

        // And one that only has the name: an earlier version's, or a course so named.
        const QString notOurs = QStringLiteral(".vemo-unpack-Ab12Cd");
        QVERIFY(Kit::writeFile(parent + "/" + notOurs + "/课程/vemoyw/index.html", "<p>half</p>"));
        const auto notOursBefore = Kit::snapshot(parent + "/" + notOurs);

        const QString package = tmp.filePath("pkg.zip");
        QVERIFY(Kit::writeZip(package, {{"课程/vemoyw/index.html", "<p>new</p>"}}));
        ProjectUnpacker unpacker;
        QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
        unpacker.start(package, parent, QStringLiteral("课程"), QStringLiteral("课程"));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(Kit::readFile(parent + "/课程/vemoyw/index.html"), QByteArray("<p>new</p>"));
        QStringList left = unpackFolders(parent);
        left.sort();
        QStringList expected = runningOnes + QStringList{notOurs};
        expected.sort();
        QCOMPARE(left, expected);

        // The running unpack gets an empty package: it fails and takes its own folder away.
        {
            QFile writer(runningPackage);
            QVERIFY(writer.open(QIODevice::WriteOnly));
        }
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.readAllStandardOutput().trimmed(), QByteArray("finished 0"));
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{notOurs, "课程"}));
        QCOMPARE(Kit::snapshot(parent + "/" + notOurs), notOursBefore);
    }

    void swapCutBetweenItsRenames_data()
    {
        QTest::addColumn<QString>("stopAt");   // the rename before which the unpack is killed
        QTest::addColumn<bool>("keep");        // the old folder's files the package lacks stay
        QTest::addColumn<QByteArray>("page");  // the course's page in the end

        QTest::newRow("killed before the old course steps aside") << "aside" << false << QByteArray("<p>old</p>");
        QTest::newRow("killed between the renames") << "into place" << false << QByteArray("<p>new</p>");
        QTest::newRow("keeping files, killed before the old course steps aside")
            << "aside" << true << QByteArray("<p>old</p>");
        QTest::newRow("keeping files, killed between the renames") << "into place" << true << QByteArray("<p>new</p>");
    }

    // On a file system without the exchange: whatever moment an unpack was killed at, the next
    // unpack into the folder finds one edition whole at the course's name, even one that fails.
    void swapCutBetweenItsRenames()
    {
        QFETCH(QString, stopAt);
        QFETCH(bool, keep);
        QFETCH(QByteArray, page);

        QTemporaryDir tmp;
        const QString parent = tmp.filePath("courses");
        const QString course = parent + "/课程";
        QVERIFY(Kit::writeFile(course + "/vemoyw/index.html", "<p>old</p>"));
        QVERIFY(Kit::writeFile(course + "/vemoyw/images/封面.png", "cover"));
        QVERIFY(Kit::writeFile(parent + "/其他课程/vemoyw/index.html", "<p>other</p>"));
        const auto other = Kit::snapshot(parent + "/其他课程");
        const QString package = tmp.filePath("pkg.zip");
        QVERIFY(Kit::writeZip(package, {{"课程/vemoyw/index.html", "<p>new</p>"}}));

        QProcess killed;
        QByteArray said;
        connect(&killed, &QProcess::readyReadStandardOutput, &killed, [&] { said += killed.readAllStandardOutput(); });
        QStringList args{"--unpack", package, parent, stopAt};
        if (keep)
            args << "keep";
        killed.start(QCoreApplication::applicationFilePath(), args);
        QTRY_COMPARE_WITH_TIMEOUT(said.trimmed(), "at " + stopAt.toUtf8(), 30000);
        killed.kill();
        QVERIFY(killed.waitForFinished(30000));

        // The next unpack, through the same kind of file system, with a package that holds
        // another course: it fails, and what was in place before it stays.
        refuseExchange(QString());
        const QString wrong = tmp.filePath("wrong.zip");
        QVERIFY(Kit::writeZip(wrong, {{"别的课程/vemoyw/index.html", "<p>wrong</p>"}}));
        Kit::BoxCloser closer;
        ProjectUnpacker unpacker;
        QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
        unpacker.start(wrong, parent, QStringLiteral("课程"), QStringLiteral("课程"));
        QVERIFY(finished.wait(30000));
        FolderSwap::setRenameHook(nullptr);
        QCOMPARE(finished.first().first().toBool(), false);

        QMap<QString, QByteArray> expected{{"vemoyw/", ""}, {"vemoyw/index.html", page}};
        if (keep || page == "<p>old</p>") {
            expected.insert("vemoyw/images/", "");
            expected.insert("vemoyw/images/封面.png", "cover");
        }
        QCOMPARE(Kit::snapshot(course), expected);
        QCOMPARE(Kit::snapshot(parent + "/其他课程"), other);
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"其他课程", "课程"}));
    }

    void extractedFilesAreOnDiskBeforeTheSwap_data()
    {
        QTest::addColumn<bool>("keep");   // the old folder's files the package lacks stay
        QTest::newRow("replacing") << false;
        QTest::newRow("keeping the old folder's other files") << true;
    }

    // A power cut right after the swap must find whole files at the course's name: the
    // extracted folder, with the files kept from the old one, is written to the disk while the
    // old course still has the name.
    void extractedFilesAreOnDiskBeforeTheSwap()
    {
        QFETCH(bool, keep);
        QTemporaryDir tmp;
        const QString parent = tmp.filePath("courses");
        const QString course = parent + "/课程";
        QVERIFY(Kit::writeFile(course + "/vemoyw/index.html", "<p>old</p>"));
        QVERIFY(Kit::writeFile(course + "/vemoyw/images/封面.png", "cover"));
        const auto old = Kit::snapshot(course);
        const QString package = tmp.filePath("pkg.zip");
        QVERIFY(Kit::writeZip(package, {{"课程/vemoyw/index.html", "<p>new</p>"}, {"课程/vemoyw/js/json.js", "tree"}}));

        QMap<QString, QByteArray> synced;
        QMap<QString, QByteArray> courseWhenSynced;
        FileReplace::setFolderSyncHook([&](const QString &folder) {
            if (QFileInfo(folder).fileName() == "课程" && folder.contains("/.vemo-unpack-")) {
                synced = Kit::snapshot(folder);
                courseWhenSynced = Kit::snapshot(course);
            }
        });
        ProjectUnpacker unpacker;
        QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
        unpacker.start(package, parent, QStringLiteral("课程"), QStringLiteral("课程"), keep);
        const bool ended = finished.wait(30000);
        FileReplace::setFolderSyncHook(nullptr);
        QVERIFY(ended);
        QCOMPARE(finished.first().first().toBool(), true);

        QMap<QString, QByteArray> expected{{"vemoyw/", ""}, {"vemoyw/index.html", "<p>new</p>"},
                                           {"vemoyw/js/", ""}, {"vemoyw/js/json.js", "tree"}};
        if (keep) {
            expected.insert("vemoyw/images/", "");
            expected.insert("vemoyw/images/封面.png", "cover");
        }
        QCOMPARE(synced, expected);
        QCOMPARE(courseWhenSynced, old);
        QCOMPARE(Kit::snapshot(course), expected);
    }

    // Under a umask that keeps everything to the teacher, a course unpacked into a group's folder
    // is the group's to change, the folders made for the old course's files it keeps included.
    void keptFilesFoldersTakeTheFoldersRights()
    {
        QTemporaryDir tmp;
        const QString parent = tmp.filePath("courses");
        const QString course = parent + "/课程";
        QVERIFY(Kit::writeFile(course + "/vemoyw/images/封面.png", "cover"));
        QVERIFY(::chmod(QFile::encodeName(parent).constData(), 0775) == 0);
        const QString package = tmp.filePath("pkg.zip");
        QVERIFY(Kit::writeZip(package, {{"课程/vemoyw/index.html", "<p>new</p>"}}));
        const mode_t umask = ::umask(077);
        ProjectUnpacker unpacker;
        QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
        unpacker.start(package, parent, QStringLiteral("课程"), QStringLiteral("课程"), true);
        const bool ended = finished.wait(30000);
        ::umask(umask);
        QVERIFY(ended);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(Kit::readFile(course + "/vemoyw/images/封面.png"), QByteArray("cover"));
        for (const QString &folder : {course, course + "/vemoyw", course + "/vemoyw/images"}) {
            struct stat st;
            QVERIFY(::stat(QFile::encodeName(folder).constData(), &st) == 0);
            QCOMPARE(int(st.st_mode & 0777), 0775);
        }
    }

private:
    QTemporaryDir m_work;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc >= 4 && std::string(argv[1]) == "--unpack") {
        if (argc >= 5)
            refuseExchange(QString::fromLocal8Bit(argv[4]));
        return unpack(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc >= 6);
    }
    TestProjectUnpacker test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_projectunpacker.moc"
