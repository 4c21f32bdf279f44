#pragma once

#include "plaintextfield.h"

#include <QImage>
#include <QTextEdit>

class PasteNotice;
class QMimeData;

// A text field of a page editor. The markup it shows comes from page files, a colleague's course
// or a paste, so it reaches nothing outside the page: a picture is shown only when it is one of
// the program's own (":/...") or a file of the page's own folder, named bare or by a path whose
// real place lies inside that folder, and only below a size bound. Anything else (an absolute
// path elsewhere, "..", a device, a remote or data address) loads nothing; the text shows without
// it and the log says why. A picture is read through the platform's one reader, only in a raster
// format (an SVG would load other files) and within the programs' bound, decoded once at the
// size it is shown (a large one off the GUI thread, its place kept until it comes), and the
// pictures of one field show no more than maxDocumentPixels in all, counted at the size they are
// shown: further ones show as a grey box, and the log names them.
//
// Pasting stays inside the page as well, and is bounded before it is read: a field that takes
// no rich text (acceptRichText false) gets the pasted text alone; a rich field keeps the pasted
// formatting, read in one pass into markup a document reads in a time that grows with its length
// alone (HtmlText::richMarkup), without a picture that is not a file of the page named bare.
// HTML beyond maxPastedHtml gives the text of its beginning alone, with a notice on the field, as
// a plain field does, and a paste brings no more than maxPastedLines lines; a paste that gives
// nothing says so. Neither keeps the object mark (U+FFFC)
// a picture leaves in plain text.
class PageTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit PageTextEdit(QWidget *parent = nullptr);

    // The largest picture file a field opens (its pixels: the programs' bound, PictureFile).
    static constexpr qint64 maxPictureBytes = 16 * 1024 * 1024;
    // The pixels all pictures a field shows may take, at the size they are shown.
    static constexpr qint64 maxDocumentPixels = 2 * 4096 * 4096;

    // The folder of the page on screen (the column folder and the page's first part); "" when no
    // page is open.
    static QString openPageFolder();
    // The folder this field's pictures come from: the one set, else the open page's.
    QString pageFolder() const;
    void setPageFolder(const QString &folder);

    // The file a picture name of page markup stands for in folder: a compiled-in name as it is,
    // a bare file name in the folder, a path (or file: address) whose real place is a file
    // inside the folder (PictureFile::realPlaceIn); "" for any other name.
    static QString pagePicture(const QString &name, const QString &folder);
    // The picture of a file pagePicture() gave, shown within fit (empty: its own size), decoded
    // only when within the bounds; a null image (and a log line) otherwise.
    static QImage boundedPicture(const QString &file, const QSize &fit = QSize());
    // Text for a plain field: the pasted text without object marks.
    static QString plainText(QString text);

    // The HTML a paste reads at most, as much as a plain field's; past it the text alone.
    static constexpr int maxPastedHtml = PlainTextField::maxPastedHtml;
    // The lines (paragraphs, cells, line breaks) a paste brings at most: the field lays out each
    // line it holds at once, some 10 microseconds a line.
    static constexpr int maxPastedLines = 20000;
    struct Paste
    {
        QString markup;         // for a rich field: the formatting kept, pictures of the page only
        QString text;           // otherwise: the text alone
        bool large = false;     // beyond maxPastedHtml or maxPastedLines: its beginning alone
        bool nothing = false;   // it held something, but nothing the field takes
    };
    // What a paste of source gives a field (rich: one that takes formatting) of the page in folder.
    static Paste pasted(const QMimeData *source, bool rich, const QString &folder);
    // Whether pasted markup keeps a picture: only a file of folder named bare.
    static bool pastedPicture(const QString &name, const QString &folder);

    // The notice on the field now ("" when none).
    QString notice() const;

protected:
    // A copy carries no object mark in its plain text either, so a plain field it is pasted
    // into (a line of the page) stays plain.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void tell(const QString &text);

    QString m_pageFolder;
    PasteNotice *m_notice = nullptr;
};
