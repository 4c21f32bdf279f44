// What is learnt of a mount holds for that mount, and for no mount made after it was taken away
// (which may get its device number). A mount that refuses a second name of a file, whatever it
// answers, gets a set of files put in place without one, as on a stick.
#include "insidefolder.h"
#include "mountabilities.h"
#include "renameset.h"
#include "testmount.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

dev_t deviceOf(const InsideFolder &folder)
{
    struct stat st;
    return ::fstat(folder.fd(), &st) == 0 ? st.st_dev : 0;
}

} // namespace

class TestMountAbilities : public QObject
{
    Q_OBJECT

private slots:
    void learntHoldsForItsMountOnly_data();
    void learntHoldsForItsMountOnly();
    void aRefusedLinkIsLearntAndASetPlacedWithout_data();
    void aRefusedLinkIsLearntAndASetPlacedWithout();
};

void TestMountAbilities::learntHoldsForItsMountOnly_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("bindfs, then bindfs") << int(TestMount::Bindfs) << int(TestMount::Bindfs);
    QTest::newRow("smbnetfs, then gvfs") << int(TestMount::Smbnetfs) << int(TestMount::Gvfs);
    QTest::newRow("sshfs, then rclone") << int(TestMount::Sshfs) << int(TestMount::RcloneWrites);
}

void TestMountAbilities::learntHoldsForItsMountOnly()
{
    QFETCH(int, first);
    QFETCH(int, second);
    using Ability = MountAbilities::Ability;
    const Ability learnt[] = {Ability::RenameIfFree, Ability::HardLinks, Ability::FileModes};
    dev_t firstDevice = 0;
    {
        TestMount mount;
        if (!mount.mount(TestMount::Kind(first)))
            QSKIP(qPrintable(mount.why()));
        const InsideFolder folder(mount.path());
        QVERIFY(folder.isOpen());
        firstDevice = deviceOf(folder);
        for (const Ability ability : learnt)
            QVERIFY(MountAbilities::has(folder.fd(), ability));
        // Held for the mount, through any folder of it, asked again and again, while no mount
        // changes (tests beside this one mount and unmount: learnt again until a round sees none).
        QVERIFY(QDir().mkdir(mount.below() + QStringLiteral("/inner")));
        const InsideFolder inner(mount.path() + QStringLiteral("/inner"));
        const auto held = [&] {
            for (const Ability ability : learnt) {
                if (!MountAbilities::learnt(folder.fd(), ability, EOPNOTSUPP))
                    return false;
            }
            for (int again = 0; again < 3; ++again) {
                for (const Ability ability : learnt) {
                    if (MountAbilities::has(inner.fd(), ability))
                        return false;
                }
            }
            return true;
        };
        QTRY_VERIFY(held());
    }
    TestMount mount;
    if (!mount.mount(TestMount::Kind(second)))
        QSKIP(qPrintable(mount.why()));
    const InsideFolder folder(mount.path());
    QVERIFY(folder.isOpen());
    if (deviceOf(folder) == firstDevice)
        qInfo("the second mount got the first's device number");
    for (const Ability ability : learnt)
        QVERIFY(MountAbilities::has(folder.fd(), ability));
}

void TestMountAbilities::aRefusedLinkIsLearntAndASetPlacedWithout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("links");   // the mount gives a file a second name
    QTest::newRow("bindfs") << int(TestMount::Bindfs) << true;
    QTest::newRow("ntfs-3g") << int(TestMount::Ntfs3g) << true;
    QTest::newRow("smbnetfs") << int(TestMount::Smbnetfs) << false;
    QTest::newRow("gvfs") << int(TestMount::Gvfs) << false;
    QTest::newRow("sshfs") << int(TestMount::Sshfs) << true;
    // rclone answers every link() with EIO.
    QTest::newRow("rclone, cache of writes") << int(TestMount::RcloneWrites) << false;
    QTest::newRow("rclone, full cache") << int(TestMount::RcloneFull) << false;
}

// The old files of a set keep a second name until the set is whole: a link where the mount gives
// one, else a copy. A refusal is learnt for the mount at once, whatever the mount answered (it is
// not asked again), and the set goes in place all the same, nothing of it left beside.
void TestMountAbilities::aRefusedLinkIsLearntAndASetPlacedWithout()
{
    QFETCH(int, kind);
    QFETCH(bool, links);
    MountAbilities::forgetForTests();
    TestMount mount;
    if (!mount.mount(TestMount::Kind(kind)))
        QSKIP(qPrintable(mount.why()));
    const InsideFolder folder(mount.path());
    QVERIFY(folder.isOpen());
    QVERIFY(folder.makePath(QStringLiteral("js")));
    QVERIFY(folder.writeFile(QStringLiteral("js/json.js"), "old"));
    QVERIFY(folder.writeFile(QStringLiteral("frame.js"), "old frame"));

    QVERIFY(folder.writeFile(QStringLiteral("probe"), "probe"));
    const bool linked = folder.link(QStringLiteral("probe"), QStringLiteral("probe.second"));
    QCOMPARE(linked, links);
    QCOMPARE(MountAbilities::has(folder.fd(), MountAbilities::Ability::HardLinks), links);
    QVERIFY(folder.remove(QStringLiteral("probe")));
    if (linked)
        QVERIFY(folder.remove(QStringLiteral("probe.second")));

    RenameSet set(mount.path(), QStringLiteral("set.commit"));
    QList<RenameSet::File> files;
    for (const QString &name : {QStringLiteral("js/json.js"), QStringLiteral("frame.js")}) {
        RenameSet::File file;
        file.name = name;
        file.staged = name + QStringLiteral(".new");
        file.aside = name + QStringLiteral(".old");
        QVERIFY(set.writeStaged(file.staged, "new " + name.toUtf8()));
        files << file;
    }
    QString error;
    QVERIFY2(set.place(files, &error), qPrintable(error));
    for (const RenameSet::File &file : qAsConst(files)) {
        QByteArray bytes;
        QVERIFY(folder.read(file.name, 1024, &bytes));
        QCOMPARE(bytes, "new " + file.name.toUtf8());
    }
    QStringList left;
    QVERIFY(folder.list(&left));
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("frame.js"), QStringLiteral("js")}));
    QVERIFY(InsideFolder(folder, QStringLiteral("js")).list(&left));
    QCOMPARE(left, QStringList{QStringLiteral("json.js")});
}

QTEST_GUILESS_MAIN(TestMountAbilities)
#include "tst_mountabilities.moc"
