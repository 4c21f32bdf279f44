// What is learnt of a mount holds for that mount, and for no mount made after it was taken away
// (which may get its device number).
#include "insidefolder.h"
#include "mountabilities.h"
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
};

void TestMountAbilities::learntHoldsForItsMountOnly_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("bindfs, then bindfs") << int(TestMount::Bindfs) << int(TestMount::Bindfs);
    QTest::newRow("smbnetfs, then gvfs") << int(TestMount::Smbnetfs) << int(TestMount::Gvfs);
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

QTEST_GUILESS_MAIN(TestMountAbilities)
#include "tst_mountabilities.moc"
