// The one splice the converters build on: which markers count, what a cut may replace and
// where the search goes on after it.

#include "markupscan.h"

#include <QtTest>

namespace {

// The cut of these cases reads the content between the marker and the next ";":
// - no ";": stop;
// - "skip": the marker is passed over;
// - empty: the character before the marker becomes "[c]" and the marker stays (a run that
//   ends before the marker does); stop when that character is copied out already;
// - else the run through the ";" becomes "[" + content + "]", with back starting one
//   character before the marker (passed over when that character is already copied out).
MarkupScan::Cut testCut(const QString &text, const QString &marker, bool back, int at, int copied)
{
    using Cut = MarkupScan::Cut;
    const int contentStart = at + marker.size();
    const int semi = text.indexOf(QLatin1Char(';'), contentStart);
    if (semi < 0)
        return Cut::stop();
    const QString content = text.mid(contentStart, semi - contentStart);
    if (content == QLatin1String("skip"))
        return Cut::skip(semi + 1);
    if (content.isEmpty())
        return at - 1 >= copied ? Cut::replace(at - 1, at, QStringLiteral("[") + text.at(at - 1) + QStringLiteral("]"))
                                : Cut::stop();
    int start = at;
    if (back) {
        if (at - 1 < copied)
            return Cut::skip(semi + 1);
        start = at - 1;
    }
    return Cut::replace(start, semi + 1,
                        QStringLiteral("[") + text.mid(start, at - start) + content + QStringLiteral("]"));
}

} // namespace

class TestMarkupScan : public QObject
{
    Q_OBJECT

private slots:
    void splice_data();
    void splice();
};

void TestMarkupScan::splice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("inTags");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("expected");
    // The whole text after each replacement, as the converters' logs get it.
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("each marker in turn") << "a#x;b#y;c" << "#" << false << false << "a[x]b[y]c"
                                         << QStringList{"a[x]b#y;c", "a[x]b[y]c"};
    QTest::newRow("no marker: the text as it is") << "abc;" << "#" << false << false << "abc;" << QStringList();
    QTest::newRow("a cut-off marker keeps the rest") << "a#x;b#y" << "#" << false << false << "a[x]b#y"
                                                     << QStringList{"a[x]b#y"};
    QTest::newRow("stop before any replacement") << "a#x" << "#" << false << false << "a#x" << QStringList();
    QTest::newRow("a skipped marker stays") << "#skip;#x;" << "#" << false << false << "#skip;[x]"
                                            << QStringList{"#skip;[x]"};
    QTest::newRow("markers in a replaced run are not found again")
        << "#a#b;#c;" << "#" << false << false << "[a#b][c]" << QStringList{"[a#b]#c;", "[a#b][c]"};
    QTest::newRow("a longer marker") << "m_c1;m_2;m_c3;" << "m_c" << false << false << "[1]m_2;[3]"
                                     << QStringList{"[1]m_2;m_c3;", "[1]m_2;[3]"};
    QTest::newRow("case counts") << "M_C1;m_c2;" << "m_c" << false << false << "M_C1;[2]"
                                 << QStringList{"M_C1;[2]"};
    QTest::newRow("in tags: markers between tags stay")
        << "#x;<b #y;>#z;<i #w;>" << "#" << true << false << "#x;<b [y]>#z;<i [w]>"
        << QStringList{"#x;<b [y]>#z;<i #w;>", "#x;<b [y]>#z;<i [w]>"};
    QTest::newRow("in tags: a cut-off tag counts") << "a<b #y;" << "#" << true << false << "a<b [y]"
                                                   << QStringList{"a<b [y]"};
    QTest::newRow("in tags: text after a tag is outside") << "<b>#y;" << "#" << true << false << "<b>#y;"
                                                          << QStringList();
    QTest::newRow("in tags: a stray > closes nothing open") << "a>#y;" << "#" << true << false << "a>#y;"
                                                            << QStringList();
    QTest::newRow("a run may start before its marker") << "ab#x;c#y;" << "#" << false << true << "a[bx][cy]"
                                                       << QStringList{"a[bx]c#y;", "a[bx][cy]"};
    QTest::newRow("but not in what is copied already") << "a#x;#y;" << "#" << false << true << "[ax]#y;"
                                                       << QStringList{"[ax]#y;"};
    QTest::newRow("a run ending before its marker: the search goes on after it")
        << "a#;b#x;" << "#" << false << false << "[a]#;b[x]" << QStringList{"[a]#;b#x;", "[a]#;b[x]"};
}

void TestMarkupScan::splice()
{
    QFETCH(QString, text);
    QFETCH(QString, marker);
    QFETCH(bool, inTags);
    QFETCH(bool, back);
    QFETCH(QString, expected);
    QFETCH(QStringList, steps);

    QStringList seen;
    const QString result = MarkupScan::splice(
        text, marker, [&](int at, int copied) { return testCut(text, marker, back, at, copied); },
        inTags ? MarkupScan::Where::InTags : MarkupScan::Where::Anywhere,
        [&seen](const QString &now) { seen << now; });
    QCOMPARE(result, expected);
    QCOMPARE(seen, steps);
}

QTEST_GUILESS_MAIN(TestMarkupScan)
#include "tst_markupscan.moc"
