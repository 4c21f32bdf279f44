// Course names and page folder parts become folders only as plain names.

#include <QtTest>

#include "coursefoldername.h"

// The two functions differ in kind: fromCourseName repairs a name and returns the result, while
// isPlainSubPath only accepts or refuses a path. QTEST compares with the named data column
// directly, so that column needs no QFETCH.
class TstCourseFolderName : public QObject
{
    Q_OBJECT

private slots:
    void fromCourseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "语文三年级下" << "语文三年级下";
        // The leading dots are dropped and the slash turns into an underscore, so nothing is left
        // that could climb to a parent folder.
        QTest::newRow("parent") << "../x" << "_x";
        QTest::newRow("separator") << "a/b" << "a_b";
        QTest::newRow("backslash") << "a\\b" << "a_b";
        QTest::newRow("absolute") << "/etc" << "_etc";
        // Nothing usable remains here, so callers have to expect an empty folder name.
        QTest::newRow("dots only") << ".." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks") << "  " << "";
        QTest::newRow("hidden") << ".hidden" << "hidden";
        QTest::newRow("trailing dot") << "课程." << "课程";
        QTest::newRow("control") << QString("a\nb\tc") << "a_b_c";
        QTest::newRow("windows") << "a:b*c?d\"e<f>g|h" << "a_b_c_d_e_f_g_h";
    }
    void fromCourseName()
    {
        QFETCH(QString, name);
        QTEST(CourseFolderName::fromCourseName(name), "folder");
    }

    void longNamesAreCutOnCharacters()
    {
        // That makes 900 bytes in UTF-8 but only 300 QChars; the limit counts bytes.
        const QString chinese = QString(300, QChar(0x8bfe));   // 课, 3 bytes each
        const QString cut = CourseFolderName::fromCourseName(chinese);
        QVERIFY(cut.toUtf8().size() <= CourseFolderName::kMaxBytes);
        QCOMPARE(cut, QString(CourseFolderName::kMaxBytes / 3, QChar(0x8bfe)));

        // A character outside the BMP is never split.
        QString wide;
        // Each of these characters takes two QChars and four UTF-8 bytes.
        for (int i = 0; i < 100; ++i)
            wide += QString::fromUcs4(U"\U0001F600");
        const QString wideCut = CourseFolderName::fromCourseName(wide);
        QVERIFY(wideCut.toUtf8().size() <= CourseFolderName::kMaxBytes);
        // A high surrogate at the end would mean that the cut fell inside a pair; whole pairs also
        // keep the length even.
        QVERIFY(!wideCut.at(wideCut.size() - 1).isHighSurrogate());
        QCOMPARE(wideCut.size() % 2, 0);
    }

    // The outer slashes are optional, but there must be at least one part, and a part may not be
    // empty, "." or "..". A backslash is refused too, as Windows would read it as a separator.
    void subPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plain");
        QTest::newRow("page template") << "/fight/fight1/" << true;
        QTest::newRow("media folder") << "/write/images" << true;
        QTest::newRow("no slashes") << "spoken" << true;
        QTest::newRow("up") << "/../x/" << false;
        QTest::newRow("dot") << "/./x/" << false;
        QTest::newRow("double slash") << "/a//b/" << false;
        QTest::newRow("only slash") << "/" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("backslash") << "/a\\..\\b/" << false;
    }
    void subPaths()
    {
        QFETCH(QString, path);
        QTEST(CourseFolderName::isPlainSubPath(path), "plain");
    }
};

QTEST_GUILESS_MAIN(TstCourseFolderName)
#include "tst_coursefoldername.moc"
