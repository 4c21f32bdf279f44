/*
 * Checks the XML that carries values and calls between a movie and its host, in both directions.
 * Each row of the value table is written to XML and read back, so one expected text serves both
 * converters. The fault tables then cover input that must be rejected, where the result alone is
 * not enough and the success flag decides. Calls are treated the same way, with invokeRequest and
 * parseInvoke as the pair.
 */
#include "flashxml.h"

#include <QJsonObject>
#include <QtTest>

class TestFlashXml : public QObject
{
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("xml");
        QTest::newRow("string") << QJsonValue(QStringLiteral("true")) << "<string>true</string>";
        // Quotes stay as they are in element text; only the less-than sign and the ampersand are
        // escaped here.
        QTest::newRow("escaped") << QJsonValue(QStringLiteral("a<b&\"c\"")) << "<string>a&lt;b&amp;\"c\"</string>";
        QTest::newRow("chinese") << QJsonValue(QStringLiteral("岚溪堂")) << "<string>岚溪堂</string>";
        // Must come back as an empty string, not as null or undefined, which have elements of
        // their own.
        QTest::newRow("empty string") << QJsonValue(QString()) << "<string></string>";
        QTest::newRow("integer") << QJsonValue(3) << "<number>3</number>";
        QTest::newRow("negative fraction") << QJsonValue(-0.5) << "<number>-0.5</number>";
        QTest::newRow("true") << QJsonValue(true) << "<true/>";
        QTest::newRow("false") << QJsonValue(false) << "<false/>";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "<null/>";
        // Each element carries its position as the id, counted from 0; an object uses the same
        // property element with the key as id.
        QTest::newRow("array") << QJsonValue(QJsonArray{1, QStringLiteral("x")})
                               << "<array><property id=\"0\"><number>1</number></property>"
                                  "<property id=\"1\"><string>x</string></property></array>";
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("k"), QJsonArray{true}}})
                                << "<object><property id=\"k\"><array><property id=\"0\"><true/></property></array>"
                                   "</property></object>";
    }

    void values()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, xml);
        QCOMPARE(FlashXml::valueToXml(value), xml);
        bool ok = false;
        QCOMPARE(FlashXml::xmlToValue(xml, &ok), value);
        QVERIFY(ok);
    }

    void undefinedAndFaults_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("ok");
        QTest::newRow("undefined") << "<undefined/>" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unknown element") << "<date>1</date>" << false;
        QTest::newRow("not a number") << "<number>x</number>" << false;
        QTest::newRow("unclosed") << "<string>a" << false;
        QTest::newRow("two values") << "<true/><false/>" << false;
        QTest::newRow("property without value") << "<array><property id=\"0\"></property></array>" << false;
        QTest::newRow("negative index") << "<array><property id=\"-1\"><true/></property></array>" << false;
    }

    void undefinedAndFaults()
    {
        QFETCH(QString, xml);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so the comparison proves that xmlToValue
        // writes it in both outcomes. For "empty" it starts true and must become false.
        bool read = !ok;
        // A fault and a real undefined element both give an undefined value, so a caller can tell
        // them apart only by the flag.
        QVERIFY(FlashXml::xmlToValue(xml, &read).isUndefined());
        QCOMPARE(read, ok);
    }

    void invokeRoundTrip()
    {
        // The three arguments differ in type, and a default QJsonValue is null, so it must appear
        // as the null element and not be left out.
        const QString request = FlashXml::invokeRequest(QStringLiteral("report"),
                                                        QJsonArray{QStringLiteral("isReady=true"), 2, QJsonValue()});
        QCOMPARE(request, QStringLiteral("<invoke name=\"report\" returntype=\"xml\"><arguments>"
                                         "<string>isReady=true</string><number>2</number><null/></arguments></invoke>"));
        QString name;
        QJsonArray args;
        QVERIFY(FlashXml::parseInvoke(request, &name, &args));
        QCOMPARE(name, QStringLiteral("report"));
        QCOMPARE(args, (QJsonArray{QStringLiteral("isReady=true"), 2, QJsonValue()}));
    }

    void invokeFaults_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("name");
        // A call without arguments is valid, and this is the one row expected to succeed.
        QTest::newRow("no arguments element") << "<invoke name=\"flashClose\" returntype=\"xml\"/>" << "flashClose";
        QTest::newRow("other root") << "<call name=\"x\"/>" << "";
        // The name is handed out even though the argument makes the call fail, so a filled name
        // does not mean success; the return value must be checked.
        QTest::newRow("broken argument") << "<invoke name=\"a\"><arguments><number>z</number></arguments></invoke>" << "a";
        QTest::newRow("not xml") << "isReady" << "";
    }

    void invokeFaults()
    {
        QFETCH(QString, request);
        QFETCH(QString, name);
        QString readName;
        QJsonArray args;
        const bool ok = FlashXml::parseInvoke(request, &readName, &args);
        QCOMPARE(readName, name);
        // The table has no column for the result, so it is derived from the row's name; renaming
        // that row means changing this text too.
        QCOMPARE(ok, QTest::currentDataTag() == QLatin1String("no arguments element"));
    }
};

QTEST_GUILESS_MAIN(TestFlashXml)
#include "tst_flashxml.moc"
