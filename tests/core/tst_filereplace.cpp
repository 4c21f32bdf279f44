// One file put in the place of another in one rename: a rename that fails leaves the old file
// where it was, whichever way the caller treats a file without a predecessor.
#include "filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestFileReplace : public QObject
{
    Q_OBJECT
private slots:
    void swapIn_data();
    void swapIn();
    void renameOverReplacesAFileOnly();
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
    if (QFileInfo(path).isDir())
        return "<folder>";
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
} // namespace

void TestFileReplace::swapIn_data()
{
    QTest::addColumn<QString>("oldThere");   // "file", "folder" or ""
    QTest::addColumn<QString>("newThere");
    QTest::addColumn<bool>("takeName");      // a new file without a predecessor takes the name
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QByteArray>("oldAfter");
    QTest::addColumn<QByteArray>("newAfter");

    for (const bool take : {false, true}) {
        const char *mode = take ? "take name" : "keep name";
        QTest::addRow("%s: both, the new one takes the place", mode)
            << "file" << "file" << take << true << QByteArray("new") << QByteArray("<none>");
        QTest::addRow("%s: only the old one", mode)
            << "file" << "" << take << false << QByteArray("old") << QByteArray("<none>");
        QTest::addRow("%s: neither", mode) << "" << "" << take << false << QByteArray("<none>") << QByteArray("<none>");
        // A folder where the new file should be, or in the old one's place: the rename fails
        // and the old one is still there.
        QTest::addRow("%s: the new one is a folder", mode)
            << "file" << "folder" << take << false << QByteArray("old") << QByteArray("<folder>");
        QTest::addRow("%s: a folder in the old one's place", mode)
            << "folder" << "file" << take << false << QByteArray("<folder>") << QByteArray("new");
    }
    QTest::newRow("keep name: only the new one keeps its name")
        << "" << "file" << false << false << QByteArray("<none>") << QByteArray("new");
    QTest::newRow("take name: only the new one takes the name")
        << "" << "file" << true << true << QByteArray("new") << QByteArray("<none>");
}

void TestFileReplace::swapIn()
{
    QFETCH(QString, oldThere);
    QFETCH(QString, newThere);
    QFETCH(bool, takeName);
    QFETCH(bool, replaced);
    QFETCH(QByteArray, oldAfter);
    QFETCH(QByteArray, newAfter);

    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("vemoUpdate"));
    const QString newPath = dir.filePath(QStringLiteral("vemoUpdateNew"));
    for (const auto &[path, what, bytes] : {std::make_tuple(oldPath, oldThere, QByteArray("old")),
                                            std::make_tuple(newPath, newThere, QByteArray("new"))}) {
        if (what == QLatin1String("file"))
            write(path, bytes);
        else if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path + QStringLiteral("/lib")));
    }
    if (oldThere == QLatin1String("file"))
        QVERIFY(QFile::setPermissions(oldPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // A replacement is on the disk with its folder; nothing else syncs.
    QStringList synced;
    FileReplace::setFolderSyncHook([&](const QString &folder) { synced << folder + QLatin1Char(' ') + read(oldPath); });
    const FileReplace::Result result = FileReplace::swapIn(
        newPath, oldPath, takeName ? FileReplace::WithoutOld::TakeName : FileReplace::WithoutOld::KeepName);
    FileReplace::setFolderSyncHook({});
    QCOMPARE(synced, replaced ? QStringList{dir.path() + QStringLiteral(" new")} : QStringList());
    QCOMPARE(result.newExists, !newThere.isEmpty());
    QCOMPARE(result.oldExisted, !newThere.isEmpty() && !oldThere.isEmpty());
    QCOMPARE(result.replaced, replaced);
    QCOMPARE(result.error.isEmpty(), replaced || !result.newExists || (!result.oldExisted && !takeName));
    QCOMPARE(read(oldPath), oldAfter);
    QCOMPARE(read(newPath), newAfter);
    // The file that took the place can be started as the old one could.
    if (replaced && oldThere == QLatin1String("file"))
        QVERIFY(QFileInfo(oldPath).isExecutable());
}

void TestFileReplace::renameOverReplacesAFileOnly()
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("a.new"));
    const QString to = dir.filePath(QStringLiteral("a"));
    write(from, "new");
    write(to, "old");
    QString error;
    QVERIFY2(FileReplace::renameOver(from, to, &error), qPrintable(error));
    QCOMPARE(read(to), QByteArray("new"));
    QVERIFY(!QFile::exists(from));

    // An empty folder would be replaced by a plain rename of a folder; never here.
    const QString folder = dir.filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(folder));
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    QVERIFY(!FileReplace::renameOver(other, folder, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(other).isDir());

    QVERIFY(!FileReplace::renameOver(dir.filePath(QStringLiteral("missing")), to, &error));
    QCOMPARE(read(to), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
