// The page form of typed words on the word pages: typed text is HTML-escaped before markup
// wraps it and comes back as typed; each page's form of a word, character or line and back.

#include "wordmarkup.h"

#include <QtTest>

// Each table row is run through WordMarkup both ways: typed text to page form, then page form back
// to typed text. A form that looks right but cannot be undone therefore still fails. Bare escaping
// is checked first, then the three forms that put links and spans around escaped text, and last
// the HTML exported by an edit, which has its own pair of functions.
class TstWordMarkup : public QObject
{
    Q_OBJECT

private slots:
    void escapeAndBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "春天" << "春天";
        QTest::newRow("markup") << "<img src=x onerror=alert(1)>" << "&lt;img src=x onerror=alert(1)&gt;";
        QTest::newRow("ampersand") << "a&b" << "a&amp;b";
        // The typed ampersand is escaped as well, so the text must be decoded exactly once on the
        // way back. A second pass over the result would turn it into a bare less-than sign.
        QTest::newRow("an entity typed") << "&lt;" << "&amp;lt;";
        QTest::newRow("quotes and backslash stay") << "\"a\\'b" << "\"a\\'b";
    }
    void escapeAndBack()
    {
        QFETCH(QString, typed);
        QFETCH(QString, escaped);
        QCOMPARE(WordMarkup::escape(typed), escaped);
        QCOMPARE(WordMarkup::unescape(escaped), typed);
    }

    void unescapeReadsRichTextEntities()
    {
        // The reader knows more entities than escape() writes, since rich text brings its own. An
        // unknown entity and a lone ampersand stay as they are, so no text is lost.
        QCOMPARE(WordMarkup::unescape("&quot;a&#39;b&apos;&nbsp;&unknown;&"), QStringLiteral("\"a'b' &unknown;&"));
    }

    // Each page's form and back: (function, typed, page form); typed text comes back.
    void pageForms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("vol");
        QTest::addColumn<QString>("page");
        auto row = [](const char *name, const char *kind, const char *typed, const char *vol, const char *page) {
            QTest::newRow(name) << kind << QString::fromUtf8(typed) << vol << QString::fromUtf8(page);
        };
        row("group word with audio", "group", "春天", "a.mp3", "<a href='javascript:;' class='sz_idx'>春天</a>");
        row("group word without audio", "group", "春天", "", "春天");
        // A dot mark and a pinyin on one character share a single span with both classes, while 天
        // has the dot alone. Coming back, the dot mark stands before the bracket again.
        row("group word with dots", "group", "春[.](chūn)天[.]", "",
            "<span class='zc-py spot'>春<i>chūn</i></span><span class='spot'>天</span>");
        row("group word with markup typed", "group", "<b>春</b>", "", "&lt;b&gt;春&lt;/b&gt;");
        row("character with pinyin", "character", "字(zì)", "", "<a href='javascript:;' class='zc-py sz_idx '>字</a>|zì");
        row("character alone", "character", "字", "", "字|");
        // With no character before the bracket there is nothing to carry the pinyin, so the whole
        // text stays the character and the pinyin part is empty.
        row("bracket first", "character", "(x)", "", "(x)|");
        row("character escaped", "character", "<(a)", "", "<a href='javascript:;' class='zc-py sz_idx '>&lt;</a>|a");
        row("line", "line", "山(shān)上", "", "<span class='zc-py'>山<i>shān</i></span>上");
        row("line escaped", "line", "1<2 & 3>2", "", "1&lt;2 &amp; 3&gt;2");
    }
    void pageForms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, vol);
        QFETCH(QString, page);
        if (kind == "group") {
            QCOMPARE(WordMarkup::groupWordToPage(typed, vol), page);
            // The way back gets no audio name: the link around a word with audio is dropped and
            // only the typed text returns.
            QCOMPARE(WordMarkup::groupWordFromPage(page), typed);
        } else if (kind == "character") {
            const auto p = WordMarkup::characterToPage(typed);
            // The character form is a pair, markup and pinyin, joined with a bar here so that one
            // column can hold both.
            QCOMPARE(p.first + "|" + p.second, page);
            QCOMPARE(WordMarkup::characterFromPage(p.first, p.second), typed);
        } else {
            QCOMPARE(WordMarkup::lineToPage(typed), page);
            QCOMPARE(WordMarkup::lineFromPage(page), typed);
        }
    }

    // Word page two: an edit's exported HTML to the page form and back to the edit's text.
    void pairWordFromEditHtml()
    {
        const QString html = "<html><body><p style=\"margin:0px;\">学(xué)&lt;习&gt;&quot;<br />好</p></body></html>";
        const QString page = WordMarkup::pairWordToPage(html);
        // The line break is dropped, joining the two lines, and the exported quote entity is kept,
        // although escape() leaves typed quotes alone. Reading back turns it into a plain quote.
        QCOMPARE(page, QStringLiteral("<span class='zc-py'>学<i>xué</i></span>&lt;习&gt;&quot;好"));
        QCOMPARE(WordMarkup::pairWordFromPage(page), QStringLiteral("学(xué)<习>\"好"));
    }
};

QTEST_MAIN(TstWordMarkup)
#include "tst_wordmarkup.moc"
