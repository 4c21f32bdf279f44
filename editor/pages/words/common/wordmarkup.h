#pragma once

#include <QPair>
#include <QString>

// The page form of the words a teacher types on the word pages, and back. Typed text is
// HTML-escaped before a converter wraps it in page markup (the page shows it as text and never
// runs it) and unescaped when the page is read again; a word without "&", "<" and ">" is
// written exactly as the converters always wrote it.
class WordMarkup
{
public:
    WordMarkup() = delete;

    // "&", "<" and ">" as entities.
    static QString escape(const QString &typed);
    // The entities escape() writes, and those of an exported rich text ("&quot;", "&#39;",
    // "&nbsp;"), back to their characters, in one pass ("&amp;lt;" gives "&lt;").
    static QString unescape(const QString &text);

    // Word page three: a word as typed (with "(pinyin)" and "[.]" marks) and its audio name.
    static QString groupWordToPage(const QString &typed, const QString &vol);
    static QString groupWordFromPage(const QString &font);

    // Word page four: a character typed as "字(zì)" gives its page form and its pinyin;
    // a text without "(" after its first character is the character itself, pinyin empty.
    static QPair<QString, QString> characterToPage(const QString &typed);
    static QString characterFromPage(const QString &font, const QString &py);
    // Word page four: an explanation line with bracketed pinyin.
    static QString lineToPage(const QString &typed);
    static QString lineFromPage(const QString &font);

    // Word page two: a word edit's exported HTML to the page form (blue characters become
    // character links, bracketed pinyin "zc-py" spans; "<br />" removed), and back to the
    // text the edit shows.
    static QString pairWordToPage(const QString &editHtml);
    static QString pairWordFromPage(const QString &font);
};
