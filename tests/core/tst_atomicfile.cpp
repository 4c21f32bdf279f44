#include "atomicfile.h"
#include "insidefolder.h"
#include "savedby.h"
#include "sha256.h"
#include "filereplace.h"
#include "filesizelimit.h"

#include <QtTest>

static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

static bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writes_data();
    void writes();
    void backup();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void unknownCodec();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void folderIsSyncedAfterTheRename();
    void checkedWrite_data();
    void checkedWrite();
    void checkedWriteNamesItsWriter();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
};

void TestAtomicFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestAtomicFile::writes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("utf-8 by default") << QStringLiteral("a.js") << QStringLiteral("x=\"汉\"") << QByteArray()
                                      << QByteArray("x=\"\xe6\xb1\x89\"");
    QTest::newRow("no byte order mark") << QStringLiteral("b.txt") << QStringLiteral("a") << QByteArray("UTF-8")
                                        << QByteArray("a");
    QTest::newRow("other codec") << QStringLiteral("c.txt") << QStringLiteral("汉") << QByteArray("GBK")
                                 << QByteArray("\xba\xba");
    QTest::newRow("missing folders are made") << QStringLiteral("new/deeper/d.txt") << QStringLiteral("d")
                                              << QByteArray() << QByteArray("d");
    QTest::newRow("empty text") << QStringLiteral("e.txt") << QString() << QByteArray() << QByteArray();
}

void TestAtomicFile::writes()
{
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, expected);
    const QString file = path(target);
    QVERIFY(put(file + QStringLiteral(".unrelated"), "x"));
    QVERIFY(put(file, "older and longer content"));
    QFile::remove(file);   // the folder exists, the file not
    if (target.contains(QLatin1Char('/')))
        QVERIFY(QDir(path(QStringLiteral("new"))).removeRecursively());

    QString error;
    const bool ok = codec.isEmpty() ? AtomicFile::writeText(file, text, &error)
                                    : AtomicFile::writeText(file, text, &error, QString(), codec.constData());
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(readAll(file), expected);

    // Replacing an existing file replaces it whole.
    QVERIFY(AtomicFile::writeBytes(file, "short", &error));
    QCOMPARE(readAll(file), QByteArray("short"));
    // Nothing but the file itself is left in its folder.
    QStringList entries = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    entries.removeAll(QFileInfo(file).fileName() + QStringLiteral(".unrelated"));
    QCOMPARE(entries, QStringList(QFileInfo(file).fileName()));
}

void TestAtomicFile::backup()
{
    const QString file = path(QStringLiteral("data.js"));
    const QString backupFile = path(QStringLiteral("backup/data.js.bak"));
    QString error;

    // Nothing to back up yet: the write works and no backup appears.
    QVERIFY2(AtomicFile::writeText(file, QStringLiteral("one"), &error, backupFile), qPrintable(error));
    QVERIFY(!QFile::exists(backupFile));

    QVERIFY2(AtomicFile::writeText(file, QStringLiteral("two"), &error, backupFile), qPrintable(error));
    QCOMPARE(readAll(file), QByteArray("two"));
    QCOMPARE(readAll(backupFile), QByteArray("one"));

    // An older backup is overwritten by the newer old content.
    QVERIFY2(AtomicFile::writeBytes(file, "three", &error, backupFile), qPrintable(error));
    QCOMPARE(readAll(file), QByteArray("three"));
    QCOMPARE(readAll(backupFile), QByteArray("two"));
}

void TestAtomicFile::failureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("backupPath");
    QTest::addColumn<QString>("obstacle");   // made a folder (ends in "/") or a file before the write

    QTest::newRow("target is a folder") << QStringLiteral("dir.js") << QString() << QStringLiteral("dir.js/");
    QTest::newRow("parent is a file") << QStringLiteral("plain/x.js") << QString() << QStringLiteral("plain");
    QTest::newRow("backup is a folder") << QStringLiteral("keep.js") << QStringLiteral("bak")
                                        << QStringLiteral("bak/");
    QTest::newRow("backup parent is a file") << QStringLiteral("keep.js") << QStringLiteral("f/keep.bak")
                                             << QStringLiteral("f");
}

void TestAtomicFile::failureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, backupPath);
    QFETCH(QString, obstacle);

    const QByteArray old("old content");
    if (obstacle.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(path(obstacle)));
    else
        QVERIFY(put(path(obstacle), "a file in the way"));
    const QString file = path(target);
    const bool hadOld = !QFileInfo(file).isDir() && !QFileInfo(QFileInfo(file).absolutePath()).isFile();
    if (hadOld)
        QVERIFY(put(file, old));

    QString error;
    const QString backupFile = backupPath.isEmpty() ? QString() : path(backupPath);
    QVERIFY(!AtomicFile::writeText(file, QStringLiteral("new"), &error, backupFile));
    QVERIFY(!error.isEmpty());
    if (hadOld)
        QCOMPARE(readAll(file), old);
    QVERIFY(!AtomicFile::writeBytes(file, "new", nullptr, backupFile));   // no error slot: still just false
    if (hadOld)
        QCOMPARE(readAll(file), old);
    if (obstacle.endsWith(QLatin1Char('/')))
        QVERIFY(QFileInfo(path(obstacle)).isDir());
}

void TestAtomicFile::unknownCodec()
{
    const QString file = path(QStringLiteral("c.txt"));
    QVERIFY(put(file, "old"));
    QString error;
    QVERIFY(!AtomicFile::writeText(file, QStringLiteral("new"), &error, QString(), "no-such-codec"));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(file), QByteArray("old"));
}

void TestAtomicFile::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("writer");   // 0 writeBytes, 1 writeText with a backup, 2 writePrivateBytes, 3 writeBytesAsBefore

    for (const int size : {100, 10000, 20000}) {
        QTest::addRow("bytes %d", size) << size << 0;
        QTest::addRow("text with backup %d", size) << size << 1;
        QTest::addRow("private %d", size) << size << 2;
        QTest::addRow("as before %d", size) << size << 3;
    }
}

void TestAtomicFile::fullDiskKeepsOldFile()
{
    QFETCH(int, size);
    QFETCH(int, writer);

    const QString file = path(QStringLiteral("page/js/json.js"));
    const QByteArray old("lx_Data = {title:\"old\"}");
    QVERIFY(put(file, old));
    const QString backupFile = path(QStringLiteral("backUp/json.js"));

    bool written = true;
    QString error;
    {
        FileSizeLimit limit(64);
        QVERIFY(limit.ok());
        const QByteArray bytes(size, 'x');
        if (writer == 0)
            written = AtomicFile::writeBytes(file, bytes, &error);
        else if (writer == 1)
            written = AtomicFile::writeText(file, QString::fromLatin1(bytes), &error, backupFile);
        else if (writer == 2)
            written = AtomicFile::writePrivateBytes(file, bytes, &error);
        else
            written = AtomicFile::writeBytesAsBefore(file, bytes, &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(file), old);
    // Nothing half-written is left beside the file.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("json.js") });
}

// A write that answered true is on the disk with its folder: the folder is synced once, after
// the new file took its name.
void TestAtomicFile::folderIsSyncedAfterTheRename()
{
    const QString file = path(QStringLiteral("sub/a.js"));
    QVERIFY(put(file, "old"));
    QStringList synced;
    FileReplace::setFolderSyncHook([&](const QString &folder) {
        synced << folder + QStringLiteral(": ") + QString::fromUtf8(readAll(file));
    });
    const bool written = AtomicFile::writeBytes(file, "new");
    FileReplace::setFolderSyncHook({});
    QVERIFY(written);
    QCOMPARE(synced, QStringList{path(QStringLiteral("sub")) + QStringLiteral(": new")});
}

// A file two writers may both have open is replaced only over the version its writer read:
// compared right before the rename, and once more with the version the rename replaced.
void TestAtomicFile::checkedWrite_data()
{
    QTest::addColumn<QByteArray>("onDisk");    // the file as it lies when the write starts ("" none)
    QTest::addColumn<QByteArray>("read");      // the version the writer read ("" none there)
    QTest::addColumn<QByteArray>("between");   // saved by another right before the rename ("" nobody)
    QTest::addColumn<bool>("written");

    QTest::newRow("the version read") << QByteArray("v1") << QByteArray("v1") << QByteArray() << true;
    QTest::newRow("saved by another since") << QByteArray("v2") << QByteArray("v1") << QByteArray() << false;
    QTest::newRow("saved by another right before the rename")
        << QByteArray("v1") << QByteArray("v1") << QByteArray("v2") << false;
    QTest::newRow("none read, one made since") << QByteArray("v2") << QByteArray() << QByteArray() << false;
    QTest::newRow("none read, one made right before the rename")
        << QByteArray() << QByteArray() << QByteArray("v2") << false;
    QTest::newRow("gone since") << QByteArray() << QByteArray("v1") << QByteArray() << true;
}

void TestAtomicFile::checkedWrite()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, between);
    QFETCH(bool, written);
    const QString file = path(QStringLiteral("page/js/json.js"));
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    if (!onDisk.isEmpty())
        QVERIFY(put(file, onDisk));
    AtomicFile::setBeforeRenameForTests([&] {
        if (!between.isEmpty())
            QVERIFY(AtomicFile::writeBytes(file, between));
    });
    const InsideFolder folder(m_dir->path());
    AtomicFile::Check check;
    check.over = read.isEmpty() ? QByteArray() : Sha256::hex(read);
    QString error;
    const bool done = AtomicFile::writeBytesInside(folder, QStringLiteral("page/js/json.js"), "mine", &error, &check);
    const int cause = errno;
    AtomicFile::setBeforeRenameForTests({});
    QCOMPARE(done, written);
    QCOMPARE(check.changed, !written);
    const QByteArray other = between.isEmpty() ? onDisk : between;
    QCOMPARE(readAll(file), written ? QByteArray("mine") : other);
    if (!written) {
        QCOMPARE(cause, EAGAIN);
        QVERIFY(!error.isEmpty());
    }
    // Nothing of either write is left beside the file.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("json.js")});
}

// A checked write leaves its writer on the file: whoever reads it later can name who saved it.
void TestAtomicFile::checkedWriteNamesItsWriter()
{
    const InsideFolder folder(m_dir->path());
    QVERIFY(AtomicFile::writeBytes(path(QStringLiteral("a.js")), "old"));
    QCOMPARE(SavedBy::of(folder, QStringLiteral("a.js")).computer, QString());
    AtomicFile::Check check;
    check.over = Sha256::hex("old");
    QVERIFY(AtomicFile::writeBytesInside(folder, QStringLiteral("a.js"), "new", nullptr, &check));
    const SavedBy::Writer writer = SavedBy::of(folder, QStringLiteral("a.js"));
    QCOMPARE(writer.account, SavedBy::thisAccount());
    QCOMPARE(writer.computer, SavedBy::thisComputer());
    QVERIFY(writer.thisAccount && writer.thisComputer);
    QVERIFY(qAbs(writer.when.secsTo(QDateTime::currentDateTime())) < 3600);
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"

