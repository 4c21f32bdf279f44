// A name a stranger's file gives reaches a message only cut and without the characters that
// would turn or hide the rest of it.
#include "shownname.h"

#include <QtTest>

// Runs a table of names through ShownName::of, one row at a time, and compares each result with
// the exact text expected, so a character wrongly kept fails a row as surely as one wrongly
// dropped.
class TestShownName : public QObject
{
    Q_OBJECT
private slots:
    void cutAndClean_data();
    void cutAndClean();
};

void TestShownName::cutAndClean_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString rlo(QChar(0x202E));
    QTest::newRow("plain") << "classroom-pc-17" << "classroom-pc-17";
    QTest::newRow("chinese") << QString::fromUtf8("教师机") << QString::fromUtf8("教师机");
    // U+2000B takes two UTF-16 units, a surrogate pair, and both must survive the filter.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("pc-\U0002000B") << QString::fromUtf8("pc-\U0002000B");
    // Left in, the override would display "exe.gpj" backwards, so the name would read
    // "vemojpg.exe".
    QTest::newRow("right-to-left override") << QStringLiteral("vemo%1exe.gpj").arg(rlo) << "vemoexe.gpj";
    QTest::newRow("isolates and marks") << QString::fromUtf8("a\u2066b\u2069c\u200Fd\u061Ce\u200Bf") << "abcdef";
    // Only the escape character goes; the printable "[31m" after it stays.
    QTest::newRow("controls") << QStringLiteral("a\tb\rc\x1b[31md") << "abc[31md";
    QTest::newRow("line separators") << QString::fromUtf8("a\u2028b\u2029c") << "abc";
    QTest::newRow("markup") << "<b>teacher</b>" << "bteacher/b";
    QTest::newRow("exactly the most") << QString(ShownName::kMaxLength, QLatin1Char('x'))
                                      << QString(ShownName::kMaxLength, QLatin1Char('x'));
    // The ellipsis comes on top of the limit: a cut name is kMaxLength + 1 characters long.
    QTest::newRow("2,000 characters") << QString(2000, QLatin1Char('x'))
                                      << QString(ShownName::kMaxLength, QLatin1Char('x')) + QChar(0x2026);
}

void TestShownName::cutAndClean()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShownName::of(text), shown);
}

QTEST_GUILESS_MAIN(TestShownName)
#include "tst_shownname.moc"
