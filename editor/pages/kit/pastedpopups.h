#pragma once

#include <QString>
#include <QStringList>

class PopupBook;
class QMimeData;
class QTextCursor;
class QTextEdit;

// A pop-up mark copied is a thing of its own: it takes its pop-up along, and where it is pasted
// it becomes a pop-up of the page it lands in, on any page of any course, whatever was saved,
// switched or edited in between.
//
// The copy of a field (PageTextEdit) carries, beside its markup, what the pop-ups of the marks
// in it hold as the page has them then (their data, and where their pictures lie), in the copy's
// own data of the program (never read from another program). Pasted into a field whose page has
// pop-ups of that kind (PopupBook), each mark becomes a pop-up of that page: it keeps its number
// where no other mark of the page stands with it and the page holds no other pop-up of it (a mark
// moved within its page, or into a page that has no such number), else it takes the next number
// of its kind; its pop-up is the one carried, its pictures copied into the page's folder under
// names of their own (never the page's own pictures taken over, never the original's shared).
// A mark whose copy carried no pop-up becomes a mark of its own without one. A mark of a kind
// the page does not hold (another kind of page's, or any in a field that holds no marks) is left
// out of the paste: its number names nothing there, and the page's writer would stop at it.
class PastedPopups
{
public:
    PastedPopups() = delete;

    // Puts into copy what the pop-ups of the marks in the selection of a field of book's page
    // (in pageFolder) hold now.
    static void carry(QMimeData *copy, const QTextCursor &selection, const PopupBook &book, const QString &pageFolder);

    // A picture file a pasted pop-up is to have, copied where it holds up no window (copyPictures()),
    // then settled on the GUI thread (settle()).
    struct PictureCopy
    {
        QString kind;
        int number = 0;
        QString member;       // the member of the pop-up's data that names it
        QString name;         // its name in the page's folder
        QString fromCourse;   // the file copied, reached beneath its course's folder
        QString from;
        QString toCourse;     // the copy, reached beneath the open course's folder
        QString to;
        bool failed = false;
        bool diskFull = false;
    };
    struct Taken
    {
        QString html;                    // the markup with each mark's number on this page
        QList<PictureCopy> copies;       // the pop-ups' pictures to copy
        QStringList picturesNotCopied;   // file names of pop-up pictures that cannot come
    };
    // html, a paste of source (the program's own copy) into field, a field of book's page in
    // pageFolder (no book: a field that holds no marks), that is to take the place of field's
    // selection: each mark given its pop-up on the page (the page's lists changed, its pictures
    // named as they are to be copied), or left out.
    static Taken take(const QString &html, const QMimeData *source, PopupBook *book, const QTextEdit *field,
                      const QString &pageFolder);
    // Makes the copies, on any thread: each whole or not there at all, read and written without a
    // link in any part of their names.
    static void copyPictures(QList<PictureCopy> &copies);
    // The pop-ups whose pictures failed to come name none; the names of those pictures, and
    // whether the disk was full, for the teacher.
    struct Settled
    {
        QStringList notCopied;
        bool diskFull = false;
    };
    static Settled settle(const QList<PictureCopy> &copies, PopupBook *book);
};
