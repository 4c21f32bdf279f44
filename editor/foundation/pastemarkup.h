#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Markup a rich field reads of pasted HTML in a time that grows with its length alone, written
// in one pass over the markup without building a document: the text and formatting a document
// would take of it (spans, fonts, paragraphs, lists and tables with the attributes that format);
// no style sheet, script, comment, head, class or event, and only the pictures keepPicture
// (given the name as written) allows. No more than maxDepth elements stay inside each other;
// tables nested deeper than maxTableDepth, and what follows the first maxTablePieces rows and
// cells of all tables, go on as lines of text. It ends within its limits: after so many lines
// (paragraphs, cells and line breaks), as a document lays out each line it holds; before a
// paragraph grows longer than asked, as a document lays a paragraph out whole; and before a run
// of characters with no place to break a line (PasteBound::breaksRun) grows longer than asked,
// as its layout grows with its square. Where the markup marks its fragment
// (<!--StartFragment-->), only the fragment is read, as a document does.
//
// Each picture kept stands in the markup as a character of its own (pictureMark(i) for the i-th),
// its tag in pictures: a document reads a picture in time that grows with the paragraph it
// stands in, a character in constant time. The text keeps no such character of its own.
class PasteMarkup
{
public:
    PasteMarkup() = delete;

    static constexpr int maxDepth = 32;
    static constexpr int maxTableDepth = 3;
    static constexpr int maxTablePieces = 5000;
    // The pictures a paste may hold, as many as there are marks for them.
    static constexpr int maxPictures = 2 * 65534;

    struct Result
    {
        QString html;              // "" when empty
        QStringList pictures;      // the tags of the pictures kept, in the order of their marks
        bool empty = true;         // neither text nor a picture kept
        bool cut = false;          // it ended at a limit
        bool tableAsText = false;  // rows and cells past maxTablePieces went on as text
        int droppedPictures = 0;   // pictures left out
        QString firstDropped;      // the name of the first of them

        // The markup with each picture's tag in the place of its mark.
        QString withPictures() const;
    };
    struct Limits
    {
        int lines = -1;       // -1: none
        int paragraph = -1;   // characters
        int run = -1;         // characters
    };
    static Result of(QStringView html, const std::function<bool(const QString &)> &keepPicture, const Limits &limits);
    static Result of(QStringView html, const std::function<bool(const QString &)> &keepPicture);

    // The mark of the index-th picture (two UTF-16 units of a private use plane), and the index
    // of the mark that starts at text[at] (-1: none).
    static QString pictureMark(int index);
    static int pictureAt(QStringView text, int at);
};
