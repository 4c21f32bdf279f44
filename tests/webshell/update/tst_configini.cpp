// "config.ini" in the current folder: keys of "parm" as text, written the file's own way.
#include "configini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Exercises the two ways of changing config.ini: write(), which stores text under a key and closes
// the file to other users, and writeNumberInPlace(), which alters one line and leaves the other
// bytes, the mode and the owner alone. The file is looked for in the current folder, so init()
// makes a new temporary folder current and cleanup() leaves and deletes it. Qt Test calls both
// around each data row, so no row finds the file of another. Results are read back through
// ConfigIni and, where the form of the file matters, from its raw contents.
class TestConfigIni : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsEmptyWithoutFileOrGroup_data();
    void readsEmptyWithoutFileOrGroup();
    void writeKeepsOtherKeys();
    void numbers_data();
    void numbers();
    void ownerOnly();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void numberInPlaceChangesOnlyItsLine_data();
    void numberInPlaceChangesOnlyItsLine();
    void numberInPlaceKeepsModeAndOwner_data();
    void numberInPlaceKeepsModeAndOwner();

private:
    // Made by init() and deleted by cleanup(); a pointer, because each row needs a new folder.
    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

namespace {
// A failing QVERIFY leaves only this helper: the test is marked as failed, but its caller runs on.
void writeText(const QString &text)
{
    QFile file(ConfigIni::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}
QString readText()
{
    QFile file(ConfigIni::filePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

void TestConfigIni::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void TestConfigIni::cleanup()
{
    // Leave the folder before it is removed; otherwise the process would stand in a deleted
    // folder, and the next init() would have no valid path to remember.
    QDir::setCurrent(m_previous);
    delete m_dir;
}

void TestConfigIni::readsEmptyWithoutFileOrGroup_data()
{
    QTest::addColumn<QString>("content");   // "-" for no file
    QTest::newRow("no file") << "-";
    // The key exists here, but in another group: a reader that ignored groups would return 1
    // instead of nothing.
    QTest::newRow("no group parm") << "[other]\np3=1\n";
    QTest::newRow("group without the key") << "[parm]\np4=abc\n";
}

void TestConfigIni::readsEmptyWithoutFileOrGroup()
{
    QFETCH(QString, content);
    if (content != QLatin1String("-"))
        writeText(content);
    QCOMPARE(ConfigIni::read(QStringLiteral("p3")), QString());
    // A missing number reads as 0, so callers cannot tell it from a stored 0.
    QCOMPARE(ConfigIni::readNumber(QStringLiteral("p3")), 0);
    QCOMPARE(ConfigIni::readNumber(QStringLiteral("p5")), 0);
}

// p4 written into a file that holds only p3: p3 stays, and the group gains size=0.
void TestConfigIni::writeKeepsOtherKeys()
{
    writeText(QStringLiteral("[parm]\np3=1\n"));
    QVERIFY(ConfigIni::write(QStringLiteral("p4"), QStringLiteral("wangfang")));
    QCOMPARE(ConfigIni::read(QStringLiteral("p3")), QStringLiteral("1"));
    QCOMPARE(ConfigIni::read(QStringLiteral("p4")), QStringLiteral("wangfang"));
    QCOMPARE(ConfigIni::read(QStringLiteral("size")), QStringLiteral("0"));
    // The raw text is needed as well: reading the keys back would not show a second [parm] group.
    const QString text = readText();
    QVERIFY2(text.contains(QLatin1String("[parm]")) && text.contains(QLatin1String("size=0")), qPrintable(text));
    QCOMPARE(text.count(QLatin1String("[parm]")), 1);
}

void TestConfigIni::numbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("number");
    QTest::newRow("number") << "23" << 23;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("negative") << "-1" << -1;
}

void TestConfigIni::numbers()
{
    QFETCH(QString, stored);
    QFETCH(int, number);
    QVERIFY(ConfigIni::write(QStringLiteral("p5"), stored));
    QCOMPARE(ConfigIni::readNumber(QStringLiteral("p5")), number);
}

// The file holds the last sign-in: nobody but its owner may read it, also a file that was there.
void TestConfigIni::ownerOnly()
{
    writeText(QStringLiteral("[parm]\np3=0\n"));
    // Opened to group and others on purpose, so that write() has to take these rights away from a
    // file that is already there.
    QFile::setPermissions(ConfigIni::filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QVERIFY(ConfigIni::write(QStringLiteral("p4"), QStringLiteral("secret-login")));
    QCOMPARE(QFile::permissions(ConfigIni::filePath()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    // Second case: with the file gone, write() creates it, and the new one must not be readable by
    // others either.
    QFile::remove(ConfigIni::filePath());
    QVERIFY(ConfigIni::write(QStringLiteral("p3"), QStringLiteral("1")));
    QCOMPARE(QFile::permissions(ConfigIni::filePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestConfigIni::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "wangfang";
    // Where QSettings reads an INI file, a bare comma splits the value into a list and a bare
    // semicolon ends it, so such values come back whole only if the writer quotes or escapes them.
    QTest::newRow("comma") << "a,b";
    QTest::newRow("chinese") << "王芳";
    QTest::newRow("quotes and equals") << "x=\"1\"; y";
    QTest::newRow("empty") << "";
}

void TestConfigIni::valuesRoundTrip()
{
    QFETCH(QString, value);
    QVERIFY(ConfigIni::write(QStringLiteral("p4"), value));
    QCOMPARE(ConfigIni::read(QStringLiteral("p4")), value);
}

void TestConfigIni::numberInPlaceChangesOnlyItsLine_data()
{
    QTest::addColumn<QByteArray>("before");   // "-" for no file
    QTest::addColumn<QByteArray>("after");
    // A school's name in GBK, as an installer of that system writes it.
    const QByteArray gbk = QByteArray("; \xD1\xA7\xD0\xA3=\xB6\xFE\xD6\xD0\r\n");
    QTest::newRow("other keys stay") << QByteArray("[parm]\np2=22\np3=1\np4=\xE7\x8E\x8B\nsize=0\n")
                                     << QByteArray("[parm]\np2=23\np3=1\np4=\xE7\x8E\x8B\nsize=0\n");
    // Only p2 of [parm] changes: "p2 = 22" becomes "p2=23", losing its blanks but keeping its
    // CRLF, while p2=5 of [other] stays. The comment's bytes are not valid UTF-8 and would be
    // damaged by decoding and encoding the file.
    QTest::newRow("CRLF, GBK comment, the key of another group")
        << gbk + "[parm]\r\np2 = 22\r\np4=wang\r\n[other]\r\np2=5\r\n"
        << gbk + "[parm]\r\np2=23\r\np4=wang\r\n[other]\r\np2=5\r\n";
    // A missing key goes directly below the group's header, with the line end the file uses.
    QTest::newRow("no key") << QByteArray("[parm]\r\np3=1\r\n") << QByteArray("[parm]\r\np2=23\r\np3=1\r\n");
    // The open last line is ended first; otherwise the new header would be glued to it as
    // "x=1[parm]".
    QTest::newRow("no group, no last line end") << QByteArray("[other]\nx=1") << QByteArray("[other]\nx=1\n[parm]\np2=23\n");
    QTest::newRow("no file") << QByteArray("-") << QByteArray("[parm]\np2=23\n");
    // The mark stands before the bracket, yet the group has to be recognised, or a second [parm]
    // would be added.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[parm]\np2=22\n") << QByteArray("\xEF\xBB\xBF[parm]\np2=23\n");
    // Both lines get the number, 21 and 22 alike, so the result does not depend on which of the
    // two groups a reader prefers.
    QTest::newRow("the group twice") << QByteArray("[parm]\np2=21\nsize=0\n[parm]\np2=22\n")
                                     << QByteArray("[parm]\np2=23\nsize=0\n[parm]\np2=23\n");
    // The header is matched despite its blanks and left as it is, and no line end is added after
    // the last line.
    QTest::newRow("blanks around the group") << QByteArray(" [ parm ] \np2=22") << QByteArray(" [ parm ] \np2=23");
}

// The installed version is written by changing its line alone: everything else of the file
// stays as its writers wrote it, and the settings read the new number.
void TestConfigIni::numberInPlaceChangesOnlyItsLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    if (before != "-") {
        QFile file(ConfigIni::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    QString error;
    QVERIFY2(ConfigIni::writeNumberInPlace(QStringLiteral("p2"), 23, &error), qPrintable(error));
    QFile file(ConfigIni::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared as bytes, so a changed line end or a re-encoded character shows.
    QCOMPARE(file.readAll(), after);
    QCOMPARE(ConfigIni::readNumber(QStringLiteral("p2")), 23);
}

void TestConfigIni::numberInPlaceKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");    // -1: no file, in a folder of 0755
    QTest::addColumn<int>("owner");   // the file's owner and group; -1: the writer's
    QTest::addColumn<int>("after");
    QTest::newRow("read by every user") << 0644 << -1 << 0644;
    QTest::newRow("owner only, with the last sign-in") << 0600 << -1 << 0600;
    QTest::newRow("read by a group") << 0640 << -1 << 0640;
    // The updater run as an administrator in a teacher's installation.
    QTest::newRow("the teacher's, by an administrator") << 0644 << 65534 << 0644;
    QTest::newRow("the teacher's alone, by an administrator") << 0600 << 65534 << 0600;
    // The expected 0644 is the folder's 0755 without its execute bits.
    QTest::newRow("no file: read as the folder is") << -1 << -1 << 0644;
}

// The installed version is recorded without changing who may read the file: where the updater
// runs as an administrator, the teacher's programs still read it (and she still writes it).
void TestConfigIni::numberInPlaceKeepsModeAndOwner()
{
    QFETCH(int, mode);
    QFETCH(int, owner);
    QFETCH(int, after);
    // Skips this row only; the rows with owner -1 run for an ordinary user too.
    if (owner >= 0 && ::geteuid() != 0)
        QSKIP("giving a file to another user needs an administrator");
    const QByteArray path = QFile::encodeName(ConfigIni::filePath());
    if (mode < 0) {
        // QTemporaryDir creates its folder for the owner alone, so it has to be opened before it
        // can stand for a folder that others read.
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    } else {
        writeText(QStringLiteral("[parm]\np2=22\np4=wangfang\n"));
        // chmod sets the exact mode, whereas the mode from writeText() depends on the umask of
        // whoever runs the test.
        QVERIFY(::chmod(path.constData(), mode_t(mode)) == 0);
        if (owner >= 0)
            QVERIFY(::chown(path.constData(), uid_t(owner), gid_t(owner)) == 0);
    }
    struct stat before;
    // Without a file there is nothing to stat, and "before" stays unset; it is read below only
    // under the same condition, mode >= 0.
    QVERIFY(mode < 0 || ::stat(path.constData(), &before) == 0);
    QString error;
    QVERIFY2(ConfigIni::writeNumberInPlace(QStringLiteral("p2"), 23, &error), qPrintable(error));
    QCOMPARE(ConfigIni::readNumber(QStringLiteral("p2")), 23);
    struct stat written;
    // Looked up by path again: if the writer puts a new file in place of the old one, it is the
    // new one's mode and owner that count.
    QVERIFY(::stat(path.constData(), &written) == 0);
    // st_mode also holds the file type; the mask keeps the permission bits, with set-id and
    // sticky, for the comparison.
    QCOMPARE(int(written.st_mode & 07777), after);
    if (mode >= 0) {
        QCOMPARE(written.st_uid, before.st_uid);
        QCOMPARE(written.st_gid, before.st_gid);
    } else {
        QCOMPARE(written.st_uid, ::geteuid());
    }
}

// No window is needed here, so the test runs on QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestConfigIni)
#include "tst_configini.moc"
