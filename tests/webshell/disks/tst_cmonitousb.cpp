// The course-disk monitor over folders standing for disks: records, the signal to the page and
// the retry timer.
#include "cmonitousb.h"
#include "coursecodecatalogue.h"
#include "myappnativeeventfilter.h"
#include "volumes.h"
#include "../../core/pipereaderwatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

class TestCMonitoUSB : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scan_data();
    void scan();
    void retryReadsTheLastDriveAgain();
    void arrivalAndRemoval();
    void onlyRemovableOrOpticalVolumes();
    void refusedDescriptors_data();
    void refusedDescriptors();

private:
    // A folder standing for a disk; descriptor "" for a plain stick.
    QString addDisk(const QString &name, const QByteArray &descriptor, bool optical = false);

    QTemporaryDir *m_dir = nullptr;
    QList<VolumeInfo> m_volumes;
};

QString TestCMonitoUSB::addDisk(const QString &name, const QByteArray &descriptor, bool optical)
{
    const QString root = m_dir->filePath(name);
    QDir().mkpath(root);
    if (!descriptor.isNull()) {
        QFile file(root + QStringLiteral("/ActivationCourse.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(descriptor);
    }
    VolumeInfo volume;
    volume.rootPath = root;
    volume.device = QStringLiteral("/dev/sd") + name;
    volume.removable = !optical;
    volume.optical = optical;
    m_volumes.append(volume);
    return root + QLatin1Char('/');
}

void TestCMonitoUSB::init()
{
    m_dir = new QTemporaryDir;
    m_volumes.clear();
    g_listDiskCourse.clear();
    Volumes::setVolumeListOverride([this]() { return m_volumes; });
}

void TestCMonitoUSB::cleanup()
{
    Volumes::setVolumeListOverride({});
    delete m_dir;
}

void TestCMonitoUSB::scan_data()
{
    QTest::addColumn<QStringList>("disks");        // "name=descriptor", "name" for a plain stick
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<bool>("retrying");

    QTest::newRow("a course disk gives its records once") << QStringList{"d=c1605b-2019"} << 3 << 1 << false;
    QTest::newRow("a plain stick starts the retry timer") << QStringList{"s"} << 0 << 1 << true;
    QTest::newRow("stick first, then the course disk") << QStringList{"a_stick", "b_disk=1605b"} << 3 << 1 << false;
    QTest::newRow("course disk first, then the stick") << QStringList{"a_disk=1605b", "b_stick"} << 3 << 2 << true;
    QTest::newRow("two course disks") << QStringList{"a=1404a", "b=6201a"} << 3 << 1 << false;
    QTest::newRow("a code the catalogue does not know: no signal") << QStringList{"a=9999z"} << 0 << 0 << false;
    QTest::newRow("no disk at all: nothing") << QStringList{} << 0 << 0 << false;
}

void TestCMonitoUSB::scan()
{
    QFETCH(QStringList, disks);
    QFETCH(int, records);
    QFETCH(int, emitted);
    QFETCH(bool, retrying);
    for (const QString &disk : disks) {
        const int eq = disk.indexOf(QLatin1Char('='));
        if (eq < 0)
            addDisk(disk, QByteArray());
        else
            addDisk(disk.left(eq), disk.mid(eq + 1).toUtf8());
    }
    CMonitoUSB monitor;
    QSignalSpy spy(&monitor, &CMonitoUSB::uDiskCourseConnectJsSignal);
    monitor.rescanCourseDisks();
    QCOMPARE(g_listDiskCourse.size(), records);
    QCOMPARE(spy.count(), emitted);
    QCOMPARE(monitor.filter()->retryTimer()->isActive(), retrying);
    if (retrying)
        QCOMPARE(monitor.filter()->retryTimer()->interval(), 5000);
    for (const struDiskCourse &course : qAsConst(g_listDiskCourse))
        QVERIFY(course.strDir.startsWith(m_dir->path()) && course.strDir.endsWith(QLatin1Char('/')));
}

// Every 5 seconds the drive read last is read again without emptying the list; the count stops
// the timer, the missing descriptor starts it again, and the page gets the same records.
void TestCMonitoUSB::retryReadsTheLastDriveAgain()
{
    addDisk(QStringLiteral("a_disk"), "1605b");
    const QString stick = addDisk(QStringLiteral("b_stick"), QByteArray());
    CMonitoUSB monitor;
    QSignalSpy spy(&monitor, &CMonitoUSB::uDiskCourseConnectJsSignal);
    monitor.rescanCourseDisks();
    QCOMPARE(spy.count(), 2);
    QTimer *timer = monitor.filter()->retryTimer();
    QVERIFY(timer->isActive());
    monitor.filter()->timeLocalDisk();   // what the timer runs every 5 seconds
    QCOMPARE(spy.count(), 3);
    QCOMPARE(g_listDiskCourse.size(), 3);
    QVERIFY(timer->isActive());

    // The stick now has its descriptor: the next retry reads it (no emptying) and stops the timer.
    QFile file(stick + QStringLiteral("ActivationCourse.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("c6203a-");
    file.close();
    monitor.filter()->timeLocalDisk();
    QCOMPARE(g_listDiskCourse.size(), 4);
    QVERIFY(!timer->isActive());
    QCOMPARE(spy.count(), 4);
}

void TestCMonitoUSB::arrivalAndRemoval()
{
    CMonitoUSB monitor;
    QSignalSpy spy(&monitor, &CMonitoUSB::uDiskCourseConnectJsSignal);
    addDisk(QStringLiteral("cd"), "3101b", true);   // a CD: the media flag
    monitor.filter()->volumeArrived(m_volumes.last());
    QCOMPARE(g_listDiskCourse.size(), 1);
    QCOMPARE(g_listDiskCourse.first().strExeName, QStringLiteral("vandi.exe"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(g_strDiskDir, m_volumes.last().rootPath + QLatin1Char('/'));

    const VolumeInfo removed = m_volumes.takeLast();
    monitor.filter()->volumeRemoved(removed);
    QCOMPARE(g_listDiskCourse.size(), 0);
    QCOMPARE(spy.count(), 2);   // none left: the page gets the empty list once
    QVERIFY(g_strDiskDir.isEmpty());
}

void TestCMonitoUSB::onlyRemovableOrOpticalVolumes()
{
    addDisk(QStringLiteral("fixed"), "1605b");
    m_volumes.last().removable = false;
    addDisk(QStringLiteral("stick"), "1204a");
    QCOMPARE(MyAppNativeEventFilter::candidateDrives(), QStringList{m_volumes.last().rootPath + QLatin1Char('/')});
    CMonitoUSB monitor;
    monitor.rescanCourseDisks();
    QCOMPARE(g_listDiskCourse.size(), 1);
}

// What a stick brings at the descriptor's name other than a small file of its own is refused at
// once: the scan never waits on a pipe, the page still gets the other disks' courses, and the
// teacher is told once which disk and why.
void TestCMonitoUSB::refusedDescriptors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");   // what the words say of it
    QTest::newRow("pipe") << "fifo" << "不是一个普通的文件";
    QTest::newRow("folder") << "folder" << "不是一个普通的文件";
    QTest::newRow("ten megabytes") << "large" << "太大了";
    QTest::newRow("link to a key file off the disk") << "link" << "指向别处的链接";
}

void TestCMonitoUSB::refusedDescriptors()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    addDisk(QStringLiteral("a_disk"), "c1605b-2019");
    const QString stick = addDisk(QStringLiteral("b_stick"), QByteArray());
    const QString descriptor = stick + QStringLiteral("ActivationCourse.txt");
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(descriptor).constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(descriptor));
    } else if (kind == QLatin1String("large")) {
        QFile file(descriptor);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("c1204a-1\n" + QByteArray(10 * 1024 * 1024, ' ')) > 0);
    } else {
        QFile file(m_dir->filePath(QStringLiteral("key.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("c1204a-1");
        file.close();
        QVERIFY(QFile::link(file.fileName(), descriptor));
    }

    // Whoever waits on the pipe for a writer is let go, and caught when it reads (PipeReaderWatch).
    std::unique_ptr<PipeReaderWatch> watch;
    if (kind == QLatin1String("fifo"))
        watch.reset(new PipeReaderWatch(descriptor));
    CMonitoUSB monitor;
    QSignalSpy listed(&monitor, &CMonitoUSB::uDiskCourseConnectJsSignal);
    QSignalSpy refused(monitor.filter(), &MyAppNativeEventFilter::descriptorRefused);
    monitor.rescanCourseDisks();
    monitor.rescanCourseDisks();   // asked again: told once

    QVERIFY(!watch || !watch->stop());
    QCOMPARE(g_listDiskCourse.size(), 3);   // the course disk's, none of the stick's
    QVERIFY(listed.count() >= 1);
    QCOMPARE(refused.count(), 1);
    const QString text = refused.first().first().toString();
    QVERIFY2(text.contains(QStringLiteral("“b_stick”")) && text.contains(QStringLiteral("ActivationCourse.txt"))
                 && text.contains(told),
             qPrintable(text));

    // Taken out and put in again: told again.
    const VolumeInfo taken = m_volumes.takeLast();
    monitor.filter()->volumeRemoved(taken);
    QCOMPARE(refused.count(), 1);
    m_volumes.append(taken);
    monitor.filter()->volumeArrived(taken);
    QCOMPARE(refused.count(), 2);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestCMonitoUSB test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cmonitousb.moc"
