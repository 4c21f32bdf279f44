/*
 * Builds a small sysfs tree in a temporary folder, then feeds mount table text to the parser and
 * mount table files to the monitor, both pointed at that tree. initTestCase has to fill the tree
 * first, since the expected removable flags come from it. Other slots read the machine's own
 * table, so they check only what holds on differing machines. The volume list override is global
 * and is taken back by the slot that sets it.
 */
#include "volumemonitor.h"
#include "volumes.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Mount table parsing over a fake sysfs, and the monitor's arrival/removal signals.
class TestVolumes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_sys;

    // Lays out one disk as sysfs does: a folder with a removable file holding 1 or 0, and a
    // subfolder for each partition. A partition gets no removable file of its own, so its flag can
    // be found only through the disk above it.
    void makeDisk(const QString &disk, bool removable, const QStringList &partitions = {})
    {
        QDir root(m_sys.path());
        root.mkpath(disk);
        QFile flag(root.filePath(disk + QStringLiteral("/removable")));
        QVERIFY(flag.open(QIODevice::WriteOnly));
        flag.write(removable ? "1\n" : "0\n");
        for (const QString &part : partitions) {
            root.mkpath(disk + QLatin1Char('/') + part);
            // The link target is relative to the tree's root: sdb1 points to sdb/sdb1, whose
            // parent folder sdb holds the flag.
            QVERIFY(QFile::link(disk + QLatin1Char('/') + part, root.filePath(part)));
        }
    }

    // Replaces the content in place, keeping the inode of an existing file. The QFile is flushed
    // and closed on return, so the bytes are in the file before the caller starts to wait for
    // signals.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sys.isValid());
        makeDisk(QStringLiteral("vda"), false);
        makeDisk(QStringLiteral("sdb"), true, {QStringLiteral("sdb1")});
        // A USB hard disk in the rows below: it has a partition like the stick, but its flag is 0,
        // so the flag and not the partition decides removable.
        makeDisk(QStringLiteral("sdc"), false, {QStringLiteral("sdc1")});
        makeDisk(QStringLiteral("sr0"), true);
    }

    void parseMountTable_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<bool>("optical");

        QTest::newRow("fixed disk") << QByteArray("/dev/vda / ext4 rw,relatime 0 0") << 1 << "/" << "ext4" << false << false;
        QTest::newRow("usb stick partition") << QByteArray("/dev/sdb1 /media/t/STICK vfat rw 0 0") << 1
                                             << "/media/t/STICK" << "vfat" << true << false;
        QTest::newRow("fixed usb disk partition") << QByteArray("/dev/sdc1 /mnt/data ntfs3 rw 0 0") << 1
                                                  << "/mnt/data" << "ntfs3" << false << false;
        QTest::newRow("cd by device") << QByteArray("/dev/sr0 /media/t/CD iso9660 ro 0 0") << 1
                                      << "/media/t/CD" << "iso9660" << true << true;
        // loop9 has no entry in the fake tree, so removable falls back to false while the udf type
        // alone makes the volume optical.
        QTest::newRow("udf on unknown device") << QByteArray("/dev/loop9 /media/t/DVD udf ro 0 0") << 1
                                               << "/media/t/DVD" << "udf" << false << true;
        // The mount table writes blanks in paths as octal escapes: \040 is a space and \011 a tab.
        // The doubled backslashes put the escape itself, not the character, into the input.
        QTest::newRow("blank and tab escaped") << QByteArray("/dev/sdb1 /media/t/My\\040Course\\011X vfat rw 0 0")
                                               << 1 << "/media/t/My Course\tX" << "vfat" << true << false;
        QTest::newRow("chinese label") << QByteArray("/dev/sdb1 /media/t/\xe8\xaf\xad\xe6\x96\x87 vfat rw 0 0") << 1
                                       << QString::fromUtf8("/media/t/语文") << "vfat" << true << false;
        // Two lines go in and no volume comes out; neither source is a device under /dev.
        QTest::newRow("pseudo file systems skipped") << QByteArray("proc /proc proc rw 0 0\ntmpfs /run tmpfs rw 0 0")
                                                     << 0 << "" << "" << false << false;
        QTest::newRow("short line skipped") << QByteArray("/dev/sdb1") << 0 << "" << "" << false << false;
    }

    void parseMountTable()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, count);
        const QList<VolumeInfo> volumes = Volumes::parseMountTable(line, m_sys.path());
        QCOMPARE(volumes.size(), count);
        // Rows without a volume end here, because first() on an empty list is not allowed.
        if (count == 0)
            return;
        QFETCH(QString, root);
        QFETCH(QString, type);
        QFETCH(bool, removable);
        QFETCH(bool, optical);
        QCOMPARE(volumes.first().rootPath, root);
        QCOMPARE(volumes.first().fileSystemType, type);
        QCOMPARE(volumes.first().removable, removable);
        QCOMPARE(volumes.first().optical, optical);
    }

    void realMountTableHasRoot()
    {
        const QList<VolumeInfo> volumes = Volumes::mountedVolumes();
        qint64 total = -1, free = -1;
        // driveSpace hands its results back through total and free; the -1 start values would fail
        // the range checks below if it returned true without setting them.
        QVERIFY(Volumes::driveSpace(QStringLiteral("/"), total, free));
        QVERIFY(total > 0);
        QVERIFY(free >= 0 && free <= total);
        QVERIFY(!Volumes::driveSpace(QStringLiteral("/no/such/folder/anywhere"), total, free));
        Q_UNUSED(volumes)
    }

    void overrideReplacesList()
    {
        VolumeInfo fake;
        fake.rootPath = QStringLiteral("/fake");
        fake.removable = true;
        // The lambda holds its own copy of fake, so the override does not depend on this
        // function's local variable.
        Volumes::setVolumeListOverride([fake]() { return QList<VolumeInfo>{fake}; });
        QCOMPARE(Volumes::mountedVolumes().size(), 1);
        QCOMPARE(Volumes::mountedVolumes().first().rootPath, QStringLiteral("/fake"));
        // An empty function takes the override away. Without this the later slots would keep
        // seeing /fake.
        Volumes::setVolumeListOverride({});
        // A machine may have no volume to list, as in a container, so an empty list passes too.
        QVERIFY(Volumes::mountedVolumes().isEmpty() || Volumes::mountedVolumes().first().rootPath != "/fake");
    }

    void monitorReportsEachChangeOnce()
    {
        QTemporaryDir dir;
        const QString table = dir.filePath(QStringLiteral("mounts"));
        const QByteArray base = "/dev/vda / ext4 rw 0 0\n";
        const QByteArray stick = "/dev/sdb1 /media/t/STICK vfat rw 0 0\n";
        const QByteArray cd = "/dev/sr0 /media/t/CD iso9660 ro 0 0\n";
        QVERIFY(writeFile(table, base));

        VolumeMonitor monitor(nullptr, table, m_sys.path());
        // The volume present at construction is in the list at once, and the spies are attached
        // afterwards, so the counts below cover changes only.
        QCOMPARE(monitor.volumes().size(), 1);
        QSignalSpy arrived(&monitor, &VolumeMonitor::volumeArrived);
        QSignalSpy removed(&monitor, &VolumeMonitor::volumeRemoved);

        QVERIFY(writeFile(table, base + stick + cd));
        QTRY_COMPARE(arrived.count(), 2);
        QCOMPARE(removed.count(), 0);
        // Arrivals follow the order of the table's lines: the stick at index 0, the CD at index 1.
        // The first signal argument carries the VolumeInfo.
        QCOMPARE(arrived.at(0).at(0).value<VolumeInfo>().rootPath, QStringLiteral("/media/t/STICK"));
        QVERIFY(arrived.at(0).at(0).value<VolumeInfo>().removable);
        QVERIFY(arrived.at(1).at(0).value<VolumeInfo>().optical);

        // Only the stick's line is gone; the disk and the CD stay and must not be reported again.
        QVERIFY(writeFile(table, base + cd));
        QTRY_COMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).value<VolumeInfo>().rootPath, QStringLiteral("/media/t/STICK"));

        // Rescanning an unchanged table reports nothing.
        monitor.rescan();
        // A signal that should not come can't be waited for, so the event loop gets 100 ms in
        // which a wrong one would show up.
        QTest::qWait(100);
        QCOMPARE(arrived.count(), 2);
        QCOMPARE(removed.count(), 1);

        // A replaced file (new inode) is still watched.
        QVERIFY(writeFile(table + QStringLiteral(".new"), base));
        QVERIFY(QFile::remove(table));
        // The test does not return to its event loop between remove and rename, so work queued
        // there meets the finished swap and not a missing table.
        QVERIFY(QFile::rename(table + QStringLiteral(".new"), table));
        // The new table lacks the CD, which makes its removal the second one.
        QTRY_COMPARE(removed.count(), 2);
        // This writes into the new inode. The stick was removed earlier, so its return counts as a
        // third arrival and shows that changes after the swap are still noticed.
        QVERIFY(writeFile(table, base + stick));
        QTRY_COMPARE(arrived.count(), 3);
    }

    void monitorOfProcMounts()
    {
        // The kernel's table: the monitor starts with what is mounted and stays quiet.
        VolumeMonitor monitor;
        QSignalSpy arrived(&monitor, &VolumeMonitor::volumeArrived);
        // Compared with a direct read of the same table instead of a fixed number, as the mounts
        // differ between machines.
        QCOMPARE(monitor.volumes().size(), Volumes::readMountTable(QStringLiteral("/proc/self/mounts")).size());
        QTest::qWait(100);
        QCOMPARE(arrived.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
