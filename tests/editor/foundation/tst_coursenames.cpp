/*
 * Checks which names CourseNames::problem accepts, row by row: it returns a text, and an empty
 * text means that the name is allowed. Only that emptiness is compared, so the wording can change
 * freely.
 */
#include "coursenames.h"

#include <QtTest>

class TestCourseNames : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("Chinese") << QStringLiteral("课前预习") << true;
        QTest::newRow("apostrophe and blank") << QStringLiteral("O'Brien 课") << true;
        // Single quotes, semicolons and brackets are allowed; among the quotes only the double one
        // is refused.
        QTest::newRow("script-like text") << QStringLiteral("x';alert(1);'") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks only") << QStringLiteral("  ") << false;
        QTest::newRow("double quote") << QStringLiteral("a\"b") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << false;
        QTest::newRow("comma") << QStringLiteral("a,b") << false;
        QTest::newRow("line feed") << QStringLiteral("a\nb") << false;
        QTest::newRow("tab") << QStringLiteral("a\tb") << false;
        // U+2028 breaks a line but is not a control character, so a check for control characters
        // alone would let it through.
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << false;
        // One QChar holds half of such a character, and the two halves are valid only side by
        // side, high before low.
        const QChar high(0xD83D), low(0xDE00);
        QTest::newRow("surrogate pair") << QString("课") + high + low << true;
        QTest::newRow("lone high surrogate") << QString("课") + high + "文" << false;
        QTest::newRow("lone high surrogate at the end") << QString("课") + high << false;
        QTest::newRow("lone low surrogate") << QString(low) + "课" << false;
        QTest::newRow("pair the wrong way round") << QString("课") + low + high << false;
        // The first two units form a proper pair, so the check has to go on behind it to find the
        // high one without a partner.
        QTest::newRow("pair then lone high") << QString(high) + low + high << false;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(CourseNames::problem(name).isEmpty(), allowed);
    }
};

QTEST_GUILESS_MAIN(TestCourseNames)
#include "tst_coursenames.moc"
