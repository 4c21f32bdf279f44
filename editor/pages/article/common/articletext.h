#pragma once

#include <QString>

// Text a teacher typed, on its way into page markup and back: escaped where a page or a text
// box would read it as markup, unescaped when it comes back, and replacements that must act on
// the markup's tags only.
class ArticleText
{
public:
    ArticleText() = delete;

    // "&", "<" and ">" as entities: typed text between tags.
    static QString escapeText(const QString &text);
    // The same and both quotation marks: typed text inside an attribute value.
    static QString escapeAttribute(const QString &text);
    // Entities back to characters: the named ones of the escapes above, "&apos;", "&nbsp;" and
    // numeric ones ("&#39;", "&#x27;"). Anything else stays as it is.
    static QString unescape(const QString &text);

    // A lesson text or material as the platform hands it over (line breaks as "<br>") to the
    // plain text a text box takes: one paragraph per line. Other markup stays text.
    static QString importedText(const QString &content);

    // from becomes to inside tags only (MarkupScan::replaceInTags): a word the teacher typed
    // in the text ("style", "class") stays.
    static QString replaceInTags(const QString &html, const QString &from, const QString &to);
};
