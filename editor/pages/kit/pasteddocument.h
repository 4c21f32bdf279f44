#pragma once

#include "pastebound.h"
#include "pastedtable.h"

#include <QList>
#include <QString>
#include <QTextDocumentFragment>

#include <functional>
#include <memory>

class QTextCursor;

// What a paste puts into a page text field, made where it costs nothing to the window (off the
// GUI thread when it is large): the pasted content as the field takes it, cut into pieces that
// go in one after another: paragraphs, cut where a paragraph starts that stands in no list, and
// each table of the top level in pieces of its own, its bands of rows (PastedTable). The pieces
// one after another give what the whole would give.
//
// Pasted HTML is read once into a small markup (PasteMarkup, within PasteBound's lines and
// runs), then by the document; a picture is put in the place of its mark afterwards, with the
// formatting the document gave the mark, so that a paragraph of many pictures costs no more than
// one of as many characters. An anchor named just before a picture (the number of a pop-up
// mark) stays on the picture.
class PastedDocument
{
public:
    PastedDocument() = delete;

    // The characters a piece holds at least, where the paragraphs allow it.
    static constexpr int pieceLength = 8192;

    struct Piece
    {
        QTextDocumentFragment text;                // when no table
        std::shared_ptr<const PastedTable> table;
        int fromRow = 0;                           // the table's rows this piece builds
        int toRow = 0;
    };
    // Puts piece in at cursor, the cursor after it.
    static void put(QTextCursor &cursor, const Piece &piece);

    struct Result
    {
        QList<Piece> pieces;
        bool cut = false;          // beyond a bound: the beginning alone
        bool tableAsText = false;  // a table's rows past the pieces of tables went in as text
        bool nothing = false;      // it held something, but nothing the field takes
        int droppedPictures = 0;   // pictures left out
        QString firstDropped;      // the name of the first of them
    };
    // What content read within the bound gives a field (rich: one that takes formatting): the
    // markup of its HTML, or the text alone (of HTML beyond the bound too), keeping the pictures
    // keepPicture allows (given the name as written; called on the thread this runs on).
    static Result of(const PasteBound::Content &content, bool rich, const std::function<bool(const QString &)> &keepPicture);
    // The pieces of HTML for a rich field.
    static Result ofHtml(const QString &html, const std::function<bool(const QString &)> &keepPicture);
    // The pieces of plain text, cut at the bounds of lines and runs.
    static Result ofText(QString text);
};
