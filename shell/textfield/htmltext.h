#pragma once

#include <QString>
#include <QStringView>

// The text of HTML as a field takes a paste of it, read in one pass over the markup without
// building a document, at a cost that grows with the markup alone: the text a rich text document
// would give for what is copied from a web page or a document (paragraphs, headings, list items
// and table cells on lines of their own, <br> a line break, white space collapsed as a browser
// does, <pre> kept, character references read), with the content of <head>, <title>, <script>
// and <style> and every comment left out, and no placeholder for a picture.
class HtmlText
{
public:
    HtmlText() = delete;

    // The text of html, at most maxLength characters (-1: any); *cut says whether more followed.
    static QString plainText(QStringView html, int maxLength = -1, bool *cut = nullptr);
};
