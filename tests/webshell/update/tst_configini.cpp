// "config.ini" in the current folder: keys of "parm" as text, written the file's own way.
#include "configini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

namespace {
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
    QDir::setCurrent(m_previous);
    delete m_dir;
}

void TestConfigIni::readsEmptyWithoutFileOrGroup_data()
{
    QTest::addColumn<QString>("content");   // "-" for no file
    QTest::newRow("no file") << "-";
    QTest::newRow("no group parm") << "[other]\np3=1\n";
    QTest::newRow("group without the key") << "[parm]\np4=abc\n";
}

void TestConfigIni::readsEmptyWithoutFileOrGroup()
{
    QFETCH(QString, content);
    if (content != QLatin1String("-"))
        writeText(content);
    QCOMPARE(ConfigIni::read(QStringLiteral("p3")), QString());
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
    QFile::setPermissions(ConfigIni::filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QVERIFY(ConfigIni::write(QStringLiteral("p4"), QStringLiteral("secret-login")));
    QCOMPARE(QFile::permissions(ConfigIni::filePath()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QFile::remove(ConfigIni::filePath());
    QVERIFY(ConfigIni::write(QStringLiteral("p3"), QStringLiteral("1")));
    QCOMPARE(QFile::permissions(ConfigIni::filePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestConfigIni::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "wangfang";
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

QTEST_GUILESS_MAIN(TestConfigIni)
#include "tst_configini.moc"
