/*
 * Saves and loads settings through files in temporary folders, and checks the values that return,
 * the text of the file and what a failure leaves alone. The round trips write with one object and
 * read with a fresh one, so a value can only arrive by way of the file. Loading sets fields as
 * their elements are read and leaves the others as they were, even when it ends in an error, so
 * the failure tests fill fields with "keep" first.
 */
#include "servicesettings.h"
#include "xmlsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestXmlSettings : public QObject
{
    Q_OBJECT

private:
    // Bytes go in as given, so tests can supply broken XML; a short write counts as failure.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "12";
        QTest::newRow("markup characters") << "a&b<c>d\"e'f";
        QTest::newRow("json text") << "{\"UserID\":7,\"Name\":\"张三 & <李四>\"}";
        QTest::newRow("empty") << "";
        // Leading and trailing blanks have to survive, so loading must not trim the text.
        QTest::newRow("line break and blanks") << "  two\nlines  ";
    }

    void roundTrip()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("general_settings.xml"));
        XmlSettings out;
        out.m_userJsonStr = value;
        // The suffixes keep the three values different in every row, so swapped fields would show
        // even when value is empty.
        out.m_courseId = value + QStringLiteral("c");
        out.m_userId = value + QStringLiteral("u");
        out.m_homePageUrl = QStringLiteral("http://host/?a=1&b=2");
        QVERIFY(out.save(path));

        XmlSettings in;
        QVERIFY(in.load(path));
        QCOMPARE(in.m_userJsonStr, value);
        QCOMPARE(in.m_courseId, value + QStringLiteral("c"));
        QCOMPARE(in.m_userId, value + QStringLiteral("u"));
        QCOMPARE(in.m_homePageUrl, QStringLiteral("http://host/?a=1&b=2"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Fixes the header and the four-space indent. In the empty row it also demands a full
        // opening tag, not a self-closing element.
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n    <UserJsonStr>"));
        // Markup in the values is escaped, so these searches can only hit real elements.
        QVERIFY(text.indexOf("<UserJsonStr") < text.indexOf("<CourseId") && text.indexOf("<CourseId") < text.indexOf("<UserId")
                && text.indexOf("<UserId") < text.indexOf("<HomePageUrl"));
    }

    void defaults()
    {
        XmlSettings s;
        QVERIFY(s.m_userJsonStr.isEmpty());
        // Compared with the service settings and not with a fixed address, so the test holds for
        // whatever is configured.
        QCOMPARE(s.m_homePageUrl, ServiceSettings::instance().homePage());
        QCOMPARE(s.m_rootName, QStringLiteral("Settings"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("content");   // "-" means no file
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("courseId");

        QTest::newRow("no file") << QByteArray("-") << false << "keep" << "keep";
        QTest::newRow("empty file") << QByteArray() << false << "keep" << "keep";
        // The root's name is not checked on loading.
        QTest::newRow("other root name") << QByteArray("<?xml version=\"1.0\"?><Old><UserId>7</UserId></Old>") << true << "7" << "keep";
        // Depth does not matter and the last occurrence wins: the nested 1 is set first, then
        // replaced by 2.
        QTest::newRow("nested and repeated") << QByteArray("<S><a><CourseId>1</CourseId></a><CourseId>2</CourseId></S>") << true << "keep" << "2";
        // UserId is complete before the break and stays at 9. CourseId is cut off inside its end
        // tag, so its 3 is not taken over, and load still returns false.
        QTest::newRow("broken after first value") << QByteArray("<S><UserId>9</UserId><CourseId>3</Cour") << false << "9" << "keep";
        QTest::newRow("not xml") << QByteArray("UserId=5") << false << "keep" << "keep";
    }

    void loadFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(QString, userId);
        QFETCH(QString, courseId);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.xml"));
        // No file and an empty file are separate cases; the empty one is really created.
        if (content != "-")
            QVERIFY(writeFile(path, content));
        XmlSettings s;
        s.m_userId = QStringLiteral("keep");
        s.m_courseId = QStringLiteral("keep");
        QCOMPARE(s.load(path), ok);
        QCOMPARE(s.m_userId, userId);
        QCOMPARE(s.m_courseId, courseId);
    }

    void unknownElementsAreDropped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.xml"));
        QVERIFY(writeFile(path, "<Old><UserId>7</UserId><Extra>x</Extra></Old>"));
        XmlSettings s;
        // The calls of load and save without an argument use this path.
        s.m_filePath = path;
        QVERIFY(s.load());
        QVERIFY(s.save());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Saving writes the file anew from the known fields, so Extra is lost and the root Old
        // becomes Settings.
        QVERIFY(!text.contains("Extra"));
        QVERIFY(text.contains("<Settings>"));
        QVERIFY(text.contains("<UserId>7</UserId>"));
    }

    // Page texts that XML cannot hold as they are: the file stays readable, every other value
    // survives, and the odd characters come back as U+FFFD.
    void textsXmlCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        const QString r(QChar(0xFFFD));
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << r;
        QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << r;
        // Each stray UTF-16 unit gets its own replacement, so two units give two U+FFFD.
        QTest::newRow("pair the wrong way round") << QString(QChar(0xDE00)) + QChar(0xD83D) << r + r;
        QTest::newRow("high surrogate at the end") << QStringLiteral("ab") + QChar(0xD800) << QStringLiteral("ab") + r;
        // The literal is split because a hex escape takes every hex digit that follows; unsplit,
        // the b would become part of the first escape.
        QTest::newRow("control character") << QStringLiteral("a\x01" "b\x1b") << QStringLiteral("a") + r + QStringLiteral("b") + r;
        QTest::newRow("nul") << QString(QChar(0)) << r;
        QTest::newRow("non-character") << QString(QChar(0xFFFE)) + QChar(0xFFFF) << r + r;
        // Each of these characters is a valid surrogate pair in UTF-16, so a check of single units
        // would wrongly replace it.
        QTest::newRow("a real pair stays") << QStringLiteral("\U0001F600 \U00020BB7") << QStringLiteral("\U0001F600 \U00020BB7");
    }

    void textsXmlCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("general_settings.xml"));
        XmlSettings out;
        // The odd text goes into the element written first, so damage to the file would also cost
        // the three values after it.
        out.m_userJsonStr = QStringLiteral("{\"Name\":\"%1\"}").arg(text);
        out.m_courseId = QStringLiteral("c1");
        out.m_userId = QStringLiteral("u1");
        out.m_homePageUrl = QStringLiteral("http://host/");
        QVERIFY(out.save(path));

        XmlSettings in;
        QVERIFY(in.load(path));
        QCOMPARE(in.m_userJsonStr, QStringLiteral("{\"Name\":\"%1\"}").arg(readBack));
        QCOMPARE(in.m_courseId, QStringLiteral("c1"));
        QCOMPARE(in.m_userId, QStringLiteral("u1"));
        QCOMPARE(in.m_homePageUrl, QStringLiteral("http://host/"));
    }

    void missingFolderWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings/general_settings.xml"));
        XmlSettings s;
        // Saving does not create the parent folder; it fails and leaves the disk as it was.
        QVERIFY(!s.save(path));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("settings"))));
        QVERIFY(!s.save(QString()));
    }
};

QTEST_GUILESS_MAIN(TestXmlSettings)
#include "tst_xmlsettings.moc"
