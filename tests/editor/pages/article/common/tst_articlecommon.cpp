// What the family's editors share: typed text on its way into page markup and back, tag-only
// replacements, and removing a file only from the page's own folder.

#include "articlefiles.h"
#include "articletext.h"
#include "editorglobals.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the helpers that carry typed text into page markup and back, rename words inside tags,
// remove files from a page's folder, and work out picture paths. The text tests compare strings
// row by row, while the removal test builds folders and links in a temporary directory. Some file
// helpers depend on the editor's global state for the open course, so the tests set those globals
// before calling them.
class TstArticleCommon : public QObject
{
    Q_OBJECT

private slots:
    void escapedTextComesBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("markup") << "<img src=x onerror=alert(1)>";
        QTest::newRow("quotes and backslash") << "他说\"好\" it's \\n";
        // Unescaping must undo exactly one level: a typed "&lt;" has to come back as those four
        // characters, not as "<".
        QTest::newRow("an entity typed as text") << "&lt; &amp;amp; &#39;";
        QTest::newRow("a lone ampersand") << "a & b &";
        QTest::newRow("line break") << "一\n二";
    }
    void escapedTextComesBack()
    {
        QFETCH(QString, typed);
        const QString text = ArticleText::escapeText(typed);
        const QString attribute = ArticleText::escapeAttribute(typed);
        QVERIFY(!text.contains('<') && !text.contains('>'));
        // With neither kind of quote left, the value cannot end an attribute early, whichever
        // quote surrounds it.
        QVERIFY(!attribute.contains('\'') && !attribute.contains('"'));
        QCOMPARE(ArticleText::unescape(text), typed);
        QCOMPARE(ArticleText::unescape(attribute), typed);
    }

    void unescapeKnowsWhatBrowsersWrite_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // Both notations are read: hexadecimal 4e2d is 中 and decimal 25991 is 文.
        QTest::newRow("numeric") << "&#x4e2d;&#25991;" << "中文";
        // The result is the no-break space U+00A0, not an ordinary space, so a comparison with " "
        // would fail.
        QTest::newRow("apostrophe and space") << "&apos;&nbsp;" << QString("'") + QChar(0xa0);
        // Entities outside the known set pass through unchanged, even a real HTML one such as
        // &emsp;, so no text is lost.
        QTest::newRow("unknown entity stays") << "&emsp;&foo;" << "&emsp;&foo;";
        QTest::newRow("no semicolon stays") << "&lt and more text without end" << "&lt and more text without end";
        // D800 is half of a surrogate pair and no character by itself; decoding it would leave an
        // invalid string.
        QTest::newRow("surrogate number refused") << "&#xd800;" << "&#xd800;";
    }
    void unescapeKnowsWhatBrowsersWrite()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(ArticleText::unescape(html), text);
    }

    void replacementsActOnTagsOnly_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("style in a tag and in text")
            << "<span style=\" color:#ff0000;\">style</span> style"
            << "<span class=\" color:#ff0000;\">style</span> style";
        // A tag that is never closed counts as a tag up to the end of the text.
        QTest::newRow("cut-off tag") << "a <span style=" << "a <span class=";
        // Only a literal "<" opens a tag, so the word between escaped brackets stays as typed.
        QTest::newRow("escaped markup is text") << "&lt;b style=x&gt;" << "&lt;b style=x&gt;";
    }
    void replacementsActOnTagsOnly()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(ArticleText::replaceInTags(html, "style", "class"), expected);
    }

    void filesGoOnlyFromTheirFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/page/images/";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(dir.path() + "/other"));
        auto touch = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
        };
        auto writeFileIn = [&touch](const QString &path) { return QDir().mkpath(QFileInfo(path).path()) && touch(path); };
        QVERIFY(touch(folder + "a.png"));
        QVERIFY(touch(dir.path() + "/other/b.png"));
        QVERIFY(QFile::link(dir.path() + "/other/b.png", folder + "link.png"));

        // A page folder of the open course that is a link into another course: nothing there goes.
        QVERIFY(writeFileIn(dir.path() + "/other/vemoyw/html/1/2/page/images/c.png"));
        QVERIFY(QDir().mkpath(dir.path() + "/course"));
        // The course's vemoyw folder is itself the link, several levels above the file, so
        // checking only the last folder or the file would not notice it.
        QVERIFY(QFile::link(dir.path() + "/other/vemoyw", dir.path() + "/course/vemoyw"));
        // removeInside() is tried against this course only for the linked case; the former path is
        // put back before the plain folder is tested.
        const QString was = strCurProjectPath;
        strCurProjectPath = dir.path() + "/course";
        const QString linked = strCurProjectPath + "/vemoyw/html/1/2/page/images/";
        // The file name does begin with the folder given, so comparing the two strings would allow
        // it; the refusal has to come from where the path really leads.
        QVERIFY(!ArticleFiles::removeInside(linked, linked + "c.png"));
        strCurProjectPath = was;
        QVERIFY(QFile::exists(dir.path() + "/other/vemoyw/html/1/2/page/images/c.png"));

        // The target exists, so false here means refused rather than not found.
        QVERIFY(!ArticleFiles::removeInside(folder, folder + "../../other/b.png"));
        // A link is removed itself: what it leads to stays.
        QVERIFY(ArticleFiles::removeInside(folder, folder + "link.png"));
        QVERIFY(!QFileInfo(folder + "link.png").isSymLink());
        QVERIFY(QFile::exists(dir.path() + "/other/b.png"));
        // A file that is not there also gives false, so the result alone does not tell a refusal
        // from a missing file.
        QVERIFY(!ArticleFiles::removeInside(folder, folder + "missing.png"));
        QVERIFY(ArticleFiles::removeInside(folder, folder + "a.png"));
        QVERIFY(!QFile::exists(folder + "a.png"));

        // Stored names are used only when they are bare file names.
        QCOMPARE(ArticleFiles::pictureIn(folder, "p.png"), folder + "p.png");
        QCOMPARE(ArticleFiles::pictureIn(folder, "../p.png"), QString());
        QCOMPARE(ArticleFiles::pictureIn(folder, "a/p.png"), QString());
        // Without a folder the answer is empty, not a bare "p.png" that would be looked up in the
        // working directory.
        QCOMPARE(ArticleFiles::pictureIn(QString(), "p.png"), QString());
    }

    void pictureFoldersFollowTheMediaTable()
    {
        // mediaFolder() takes no page argument: project path, the two ids and the page's folder
        // come from these globals, giving /c/vemoyw/html/1/2/pinXi3 as the start of both results.
        strCurProjectPath = "/c";
        iCurKeWenId = 1;
        iCurLanMuId = 2;
        iMuBanType = 1;
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        curKeWenNeiRongInfo.strHtmlDir = "pinXi3";
        curKeWenNeiRongInfo.strHtmlSubDir = "/keWen/pinXi1/";
        // The sub-folder set above ends in pinXi1, but the expected path has pinXi without the
        // number.
        QCOMPARE(ArticleFiles::mediaFolder("pinxiJiexi"), QString("/c/vemoyw/html/1/2/pinXi3/keWen/pinXi/imgData/"));
        QCOMPARE(ArticleFiles::mediaFolder("nice"), QString("/c/vemoyw/html/1/2/pinXi3/nice/images/"));
        // A page folder that climbs out yields an empty path, which pictureIn() in turn answers
        // with an empty one.
        curKeWenNeiRongInfo.strHtmlDir = "../../x";
        QCOMPARE(ArticleFiles::mediaFolder("nice"), QString());
    }

    void styleUrl()
    {
        // The blanks inside the brackets are not part of the path, and the declaration after it is
        // ignored.
        QCOMPARE(ArticleFiles::styleUrl("border-image: url( /a/b.png );border-radius:0px;"), QString("/a/b.png"));
        QCOMPARE(ArticleFiles::styleUrl("color: red;"), QString());
    }
};

QTEST_MAIN(TstArticleCommon)
#include "tst_articlecommon.moc"
