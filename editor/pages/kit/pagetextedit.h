#pragma once

#include "boundedtextfield.h"

#include <QTextEdit>

class PopupBook;
class QMimeData;

// A text field of a page editor. The markup it shows comes from page files, a colleague's course
// or a paste, so it reaches nothing outside the page: a picture is shown only when it is one of
// the program's own (":/...") or a file of the page's own folder, named bare or by a path whose
// real place lies inside that folder, and only below a size bound (PageDocument). Anything else
// (an absolute path elsewhere, "..", a device, a remote or data address) loads nothing; the text
// shows without it and the log says why.
//
// What is pasted or dropped stays inside the page as well, and is bounded before it is read
// (PasteBound): a field that takes no rich text (acceptRichText false) gets the text alone; a
// rich field keeps the pasted formatting (PastedDocument), with the pictures PastedPictures
// allows: the program's own pictures and marks where the copy is the program's, else only files
// of the page named bare. What goes beyond a bound gives its beginning alone, with a notice on
// the field; a paste that gives nothing says so, as does one whose table went in partly as text.
// An input method's text is held to the same bound (BoundedTextField). A large paste is made off the GUI thread and
// goes in over turns of the event loop (PasteInsertion), the field showing it is busy. Neither
// kind keeps the object mark (U+FFFC) a picture leaves in plain text. In a field whose marks name
// the pop-ups of a page (setPopupBook), a copy takes their pop-ups along and a paste gives each
// mark a pop-up of its own on the page (PastedPopups); a field holds no mark of another kind.
class PageTextEdit : public BoundedTextField<QTextEdit>
{
    Q_OBJECT

public:
    explicit PageTextEdit(QWidget *parent = nullptr);

    // The largest picture file a field opens (its pixels: the programs' bound, PictureFile).
    static constexpr qint64 maxPictureBytes = 16 * 1024 * 1024;
    // The pixels all pictures a field shows may take, at the size they are shown.
    static constexpr qint64 maxDocumentPixels = 2 * 4096 * 4096;
    // A paste of more characters than this is made off the GUI thread; another program's is read
    // there too, waiting for it at most foreignWaitMs.
    static constexpr int backgroundLength = 8 * 1024;
    static constexpr int foreignWaitMs = 5000;

    // The folder of the page on screen (the column folder and the page's first part); "" when no
    // page is open.
    static QString openPageFolder();
    // The folder this field's pictures come from: the one set, else the open page's.
    QString pageFolder() const;
    void setPageFolder(const QString &folder);

    // The file a picture name of page markup stands for in folder: a compiled-in name as it is,
    // a bare file name in the folder, a path (or file: address) whose real place is a file
    // inside the folder (PictureFile::realPlaceIn), reached beneath course (the open course's
    // folder by default) without a link; "" for any other name.
    static QString pagePicture(const QString &name, const QString &folder);
    static QString pagePicture(const QString &name, const QString &folder, const QString &course);
    // Text for a plain field: the pasted text without object marks.
    static QString plainText(QString text);

    // The pop-ups of the page whose marks this field holds; none by default (the field holds no
    // marks).
    // The book outlives the field's copies and pastes.
    void setPopupBook(PopupBook *book);
    PopupBook *popupBook() const { return m_popupBook; }

    // Whether a paste (a drop too) is still going in, or a step of it runs now: a cursor moved
    // then was moved by the paste, and what answers it opens no box.
    bool isPasting() const;

signals:
    // A paste or a drop is in the field (or could bring nothing).
    void pasted();

protected:
    // A copy carries no object mark in its plain text either, so a plain field it is pasted
    // into (a line of the page) stays plain; it is marked as the program's own.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString m_pageFolder;
    PopupBook *m_popupBook = nullptr;
    int m_dropping = 0;   // within a drop: its paste's cursor moves are told as its edit closes
};
