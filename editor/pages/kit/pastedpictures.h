#pragma once

#include <QString>

#include <functional>

class QMimeData;

// Which pictures a paste brings into a page text field. A copy made by a text field of this
// program (a cut and paste inside a page, a copy from one field into another) keeps the
// program's own pictures (":/..."): the marks of pop-ups, the pictures that stand for indents,
// blanks, check boxes and shapes, with everything the field's markup gives them (the number of a
// mark); and the pictures of the page as the field named them (a picture block by its path in
// the page's folder), where they lie in the page the paste goes to, their files there or not
// (the field shows only a file of the page that is there). Anything else pasted or
// dropped keeps only a file of the page named bare; the program's pictures from another program
// could name a pop-up of this page that the copy never had.
class PastedPictures
{
public:
    PastedPictures() = delete;

    // Marks copy as made by a text field of this program (while it lives).
    static void markOwn(QMimeData *copy);
    static bool isOwn(const QMimeData *source);

    // Whether a paste (own: of a copy of this program) into a field of the page in folder, of
    // the course in course, keeps the picture named name as written.
    static bool kept(const QString &name, const QString &folder, const QString &course, bool own);
    // kept() for one paste, each name looked at once however often the markup names it; for one
    // thread.
    static std::function<bool(const QString &)> forPaste(const QString &folder, const QString &course, bool own);
};
