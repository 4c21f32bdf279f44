#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// HTML as the fields take a paste of it, read in one pass over the markup without building a
// document, at a cost that grows with the markup alone.
//
// plainText: the text a rich text document would give for what is copied from a web page or a
// document (paragraphs, headings, list items and table cells on lines of their own, <br> a line
// break, white space collapsed as a browser does, <pre> kept, character references read), with
// the content of <head>, <title>, <script> and <style> and every comment left out, and no
// placeholder for a picture. It stops once it has maxLength characters.
//
// richMarkup: markup a rich field reads in a time that grows with its length alone, with the
// text and formatting a document would take of html: text, spans, fonts, paragraphs, lists and
// tables with the attributes that format; no style sheet, script, comment, head, class or event,
// and only the pictures keepPicture (given the name as written) allows. No more than maxDepth
// elements stay inside each other; tables nested deeper than maxTableDepth, and what follows the
// first maxTablePieces rows and cells of all tables, go on as lines of text. It ends after
// maxLines lines (paragraphs, cells and line breaks), as a document lays out each line it holds.
// Where the markup marks its fragment (<!--StartFragment-->), only the fragment is read, as a
// document does.
class HtmlText
{
public:
    HtmlText() = delete;

    static constexpr int maxDepth = 32;
    static constexpr int maxTableDepth = 3;
    static constexpr int maxTablePieces = 5000;

    // The text of html, at most maxLength characters (-1: any); *cut says whether more followed.
    static QString plainText(QStringView html, int maxLength = -1, bool *cut = nullptr);

    struct Markup
    {
        QString html;              // "" when empty
        bool empty = true;         // neither text nor a picture kept
        bool cut = false;          // it ended at maxLines
        int droppedPictures = 0;   // pictures left out
        QString firstDropped;      // the name of the first of them
    };
    static Markup richMarkup(QStringView html, const std::function<bool(const QString &)> &keepPicture,
                             int maxLines = -1);
};
