// The swap of the main program: only the new program an update put in place whole, checked
// again by size and SHA-256, replaces the old one, in one rename that keeps the old one's
// permissions.
#include "programswap.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramSwap : public QObject
{
    Q_OBJECT
private slots:
    void names();
    void swap_data();
    void swap();
    void keepsPermissions();
    void failedRenameKeepsBoth();
};

namespace {
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
// What the placing of an update says of the bytes it put under the new program's name.
UpdatePlacing::Entry placedAs(const QByteArray &bytes)
{
    return {ProgramSwap::newProgramFileName(), QStringLiteral("1.part"), bytes.size(),
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())};
}
} // namespace

void TestProgramSwap::names()
{
    QCOMPARE(ProgramSwap::programFileName(), QStringLiteral("vemo"));
    QCOMPARE(ProgramSwap::newProgramFileName(), QStringLiteral("vemoNew"));
    QCOMPARE(ProgramSwap::programPath(QStringLiteral("/x/y")), QStringLiteral("/x/y/vemo"));
}

void TestProgramSwap::swap_data()
{
    QTest::addColumn<bool>("oldThere");
    QTest::addColumn<QByteArray>("onDisk");     // what lies under the new program's name ("<none>": nothing)
    QTest::addColumn<QByteArray>("placed");     // what the update put there whole ("<none>": nothing)
    QTest::addColumn<bool>("shaKnown");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QByteArray>("programAfter");

    const QByteArray none("<none>");
    QTest::newRow("put in place whole: swapped") << true << QByteArray("new") << QByteArray("new") << true << true
                                                 << QByteArray("new");
    QTest::newRow("not put in place by an update: old stays") << true << QByteArray("new") << none << true << false
                                                              << QByteArray("old");
    QTest::newRow("no new program") << true << none << QByteArray("new") << true << false << QByteArray("old");
    QTest::newRow("no old program: nothing to replace") << false << QByteArray("new") << QByteArray("new") << true
                                                        << false << none;
    // What a full disk left: the download said whole, the file is not.
    QTest::newRow("empty file: old stays") << true << QByteArray() << QByteArray("new") << true << false
                                           << QByteArray("old");
    QTest::newRow("cut file: old stays") << true << QByteArray("ne") << QByteArray("new") << true << false
                                         << QByteArray("old");
    QTest::newRow("other bytes of that size: old stays") << true << QByteArray("NEW") << QByteArray("new") << true
                                                          << false << QByteArray("old");
    QTest::newRow("size alone, when no SHA-256 is known") << true << QByteArray("new") << QByteArray("new") << false
                                                          << true << QByteArray("new");
}

void TestProgramSwap::swap()
{
    QFETCH(bool, oldThere);
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, placed);
    QFETCH(bool, shaKnown);
    QFETCH(bool, replaced);
    QFETCH(QByteArray, programAfter);

    QTemporaryDir dir;
    if (oldThere)
        write(ProgramSwap::programPath(dir.path()), "old");
    if (onDisk != "<none>")
        write(ProgramSwap::newProgramPath(dir.path()), onDisk);
    UpdatePlacing::Entry entry;
    if (placed != "<none>")
        entry = placedAs(placed);
    if (!shaKnown)
        entry.sha256.clear();
    const ProgramSwap::Result result = ProgramSwap::swapInNewProgram(dir.path(), entry);
    QCOMPARE(result.newExists, onDisk != "<none>");
    QCOMPARE(result.replaced, replaced);
    QCOMPARE(read(ProgramSwap::programPath(dir.path())), programAfter);
    // A new program that did not take the place stays where it was.
    QCOMPARE(read(ProgramSwap::newProgramPath(dir.path())), replaced ? QByteArray("<none>") : onDisk);
}

// A download is written with the usual file mode; the program it replaces could be started.
void TestProgramSwap::keepsPermissions()
{
    QTemporaryDir dir;
    write(ProgramSwap::programPath(dir.path()), "#!/bin/sh\n");
    QFile::setPermissions(ProgramSwap::programPath(dir.path()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    write(ProgramSwap::newProgramPath(dir.path()), "#!/bin/sh\necho new\n");
    QFile::setPermissions(ProgramSwap::newProgramPath(dir.path()), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(ProgramSwap::swapInNewProgram(dir.path(), placedAs("#!/bin/sh\necho new\n")).replaced);
    const QFile::Permissions p = QFile::permissions(ProgramSwap::programPath(dir.path()));
    QVERIFY(p & QFile::ExeOwner);
    QVERIFY(p & QFile::ExeGroup);
    QVERIFY(!(p & QFile::ReadOther));
}

// A folder in the old program's place cannot be replaced by a file: both stay as they were.
void TestProgramSwap::failedRenameKeepsBoth()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("vemo/inside")));
    write(ProgramSwap::newProgramPath(dir.path()), "new");
    const ProgramSwap::Result result = ProgramSwap::swapInNewProgram(dir.path(), placedAs("new"));
    QVERIFY(!result.replaced);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(QFileInfo(ProgramSwap::programPath(dir.path())).isDir());
    QCOMPARE(read(ProgramSwap::newProgramPath(dir.path())), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestProgramSwap)
#include "tst_programswap.moc"
