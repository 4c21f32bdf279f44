// Unpack folders left behind: an unpack killed on the way leaves its ".vemo-unpack-XXXXXX"
// folder, and the next unpack into the same folder removes it (and those of earlier
// versions), while the folder of an unpack that still runs in another editor stays.

#include <QtTest>

#include "coursetestkit.h"
#include "projectunpacker.h"
#include "zipprogressdialog.h"

#include <iostream>
#include <string>

#include <sys/stat.h>

using Kit = CourseTestKit;

namespace {

// The child: unpacks zipPath into parent; ends when the unpack does.
int unpack(const QString &zipPath, const QString &parent)
{
    Kit::BoxCloser closer;
    ProjectUnpacker unpacker;
    QObject::connect(&unpacker, &ProjectUnpacker::finished, qApp, [](bool ok) {
        std::cout << "finished " << ok << std::endl;
        qApp->quit();
    });
    unpacker.start(zipPath, parent, QStringLiteral("课程"), QStringLiteral("课程"));
    return QApplication::exec();
}

QStringList unpackFolders(const QString &parent)
{
    return QDir(parent).entryList({QStringLiteral(".vemo-unpack-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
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
        QTRY_COMPARE_WITH_TIMEOUT(unpackFolders(parent).size(), 1, 30000);
        const QStringList runningOnes = unpackFolders(parent);

        // One more, killed on its way.
        QProcess killed;
        killed.start(QCoreApplication::applicationFilePath(), {"--unpack", killedPackage, parent});
        QTRY_COMPARE_WITH_TIMEOUT(unpackFolders(parent).size(), 2, 30000);
        killed.kill();
        QVERIFY(killed.waitForFinished(30000));
        QCOMPARE(unpackFolders(parent).size(), 2);

        // And one an earlier version left, without a lock.
        QVERIFY(Kit::writeFile(parent + "/.vemo-unpack-Ab12Cd/课程/vemoyw/index.html", "<p>half</p>"));

        const QString package = tmp.filePath("pkg.zip");
        QVERIFY(Kit::writeZip(package, {{"课程/vemoyw/index.html", "<p>new</p>"}}));
        ProjectUnpacker unpacker;
        QSignalSpy finished(&unpacker, &ProjectUnpacker::finished);
        unpacker.start(package, parent, QStringLiteral("课程"), QStringLiteral("课程"));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(Kit::readFile(parent + "/课程/vemoyw/index.html"), QByteArray("<p>new</p>"));
        QCOMPARE(unpackFolders(parent), runningOnes);

        // The running unpack gets an empty package: it fails and takes its own folder away.
        {
            QFile writer(runningPackage);
            QVERIFY(writer.open(QIODevice::WriteOnly));
        }
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.readAllStandardOutput().trimmed(), QByteArray("finished 0"));
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"课程"});
    }

private:
    QTemporaryDir m_work;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--unpack")
        return unpack(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestProjectUnpacker test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_projectunpacker.moc"
