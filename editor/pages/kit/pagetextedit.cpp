#include "pagetextedit.h"

#include "editorglobals.h"
#include "foreignselection.h"
#include "insidefolder.h"
#include "mediatargettable.h"
#include "pagedocument.h"
#include "pastebound.h"
#include "pastedpictures.h"
#include "pastedpopups.h"
#include "pasteinsertion.h"
#include "pastenotice.h"
#include "picturefile.h"
#include "cmethodjiexi.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include <memory>

PageTextEdit::PageTextEdit(QWidget *parent)
    : BoundedTextField(parent)
{
    setDocument(new PageDocument([this] { return pageFolder(); }, this));
    ForeignSelection::watchDrops();
}

QString PageTextEdit::openPageFolder()
{
    const MediaTargetTable::Place place = MediaTargetTable::openPage();
    if (place.project.isEmpty() || place.p1.isEmpty())
        return QString();
    return place.project + QStringLiteral("/vemoyw/html/") + QString::number(place.keWenId) + QLatin1Char('/')
           + QString::number(place.lanMuId) + QLatin1Char('/') + place.p1;
}

QString PageTextEdit::pageFolder() const
{
    return m_pageFolder.isEmpty() ? openPageFolder() : m_pageFolder;
}

void PageTextEdit::setPageFolder(const QString &folder)
{
    m_pageFolder = folder;
}

void PageTextEdit::setPopupBook(PopupBook *book)
{
    m_popupBook = book;
}

QString PageTextEdit::pagePicture(const QString &name, const QString &folder)
{
    return pagePicture(name, folder, strCurProjectPath);
}

QString PageTextEdit::pagePicture(const QString &name, const QString &folder, const QString &course)
{
    if (name.startsWith(QLatin1String(":/")))
        return QFileInfo(name).isFile() ? name : QString();
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    QString path = name;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (!url.isLocalFile() || !url.host().isEmpty())
            return QString();
        path = url.toLocalFile();
    }
    if (!QDir::isAbsolutePath(path)) {
        // A relative name is a bare file name of the page's folder and nothing else.
        if (path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':'))
            || path == QLatin1String(".") || path == QLatin1String(".."))
            return QString();
        path = folder + QLatin1Char('/') + path;
    }
    // Reached beneath the open course's folder (the page folder itself when it lies in none)
    // without a link in any part: a page folder that is a link into another course shows
    // nothing of it. A regular file only: a device or a pipe never ends.
    const QString courseFolder = course.isEmpty() ? QString() : QDir::cleanPath(course);
    const QString root = !courseFolder.isEmpty() && !PictureFile::nameIn(folder, courseFolder).isEmpty()
                             ? courseFolder
                             : QDir::cleanPath(folder);
    const QString inRoot = PictureFile::nameIn(path, root);
    if (inRoot.isEmpty() || PictureFile::nameIn(path, folder).isEmpty() || !InsideFolder(root).isFile(inRoot))
        return QString();
    return root + QLatin1Char('/') + inRoot;
}

QString PageTextEdit::plainText(QString text)
{
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    return text;
}

QMimeData *PageTextEdit::createMimeDataFromSelection() const
{
    QMimeData *mime = QTextEdit::createMimeDataFromSelection();
    if (mime && mime->hasText())
        mime->setText(plainText(mime->text()));
    PastedPictures::markOwn(mime);
    if (m_popupBook)
        PastedPopups::carry(mime, textCursor(), *m_popupBook, pageFolder());
    return mime;
}

bool PageTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // Asked at every move of a drag: the formats alone, nothing read.
    return PasteBound::offers(source, acceptRichText());
}

void PageTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    PasteInsertion::finishAll();
    const bool rich = acceptRichText();
    const PasteBound::Source from = PasteBound::sourceOf(source, rich);
    if (from.formats.isEmpty())
        return;
    const bool own = PastedPictures::isOwn(source);
    const auto pictures = PastedPictures::forPaste(pageFolder(), strCurProjectPath, own);
    std::function<PastedDocument::Result()> make;
    bool inBackground = true;
    QStringList picturesNotCopied;
    std::shared_ptr<QList<PastedPopups::PictureCopy>> copies;
    // A drag's data is there while the drop lasts: read now, within the bound of time.
    if (from.data || from.selection == ForeignSelection::dragSelection) {
        PasteBound::Content content = PasteBound::read(from);
        if (content.empty)
            return;
        // The marks of the program's own copy become pop-ups of this page, before they go in.
        if (own && rich && !content.large && !content.html.isEmpty()) {
            PastedPopups::Taken taken = PastedPopups::take(content.html, source, m_popupBook, this, pageFolder());
            content.html = taken.html;
            picturesNotCopied = taken.picturesNotCopied;
            if (!taken.copies.isEmpty())
                copies = std::make_shared<QList<PastedPopups::PictureCopy>>(std::move(taken.copies));
        }
        // The files of pasted pop-ups' pictures are copied off the GUI thread as well.
        inBackground = copies || content.html.size() + content.text.size() > backgroundLength;
        make = [content, rich, pictures, copies] {
            if (copies)
                PastedPopups::copyPictures(*copies);
            return PastedDocument::of(content, rich, pictures);
        };
    } else {
        // Another program's copy or drag is read off the GUI thread, as long as it takes to come.
        make = [from, rich, pictures] {
            return PastedDocument::of(PasteBound::read(from, foreignWaitMs), rich, pictures);
        };
    }
    PasteInsertion::start(this, make, inBackground, [this, picturesNotCopied, copies](const PastedDocument::Result &paste) {
        if (paste.droppedPictures > 0)
            CMethodJieXi::writeSystemLog(QStringLiteral("pasted picture not taken: %1 (%2 such pictures left out of "
                                                        "the paste)")
                                             .arg(paste.firstDropped)
                                             .arg(paste.droppedPictures));
        // Each bound the paste met, and the pop-up pictures that could not come, in one notice.
        QStringList notices;
        if (paste.nothing) {
            notices << PasteNotice::nothingTaken();
        } else {
            if (paste.cut)
                notices << PasteNotice::beginningOnly();
            if (paste.tableAsText)
                notices << PasteNotice::tableAsText();
        }
        QStringList notCopied = picturesNotCopied;
        bool diskFull = false;
        if (copies) {
            const PastedPopups::Settled settled = PastedPopups::settle(*copies, m_popupBook);
            notCopied << settled.notCopied;
            diskFull = settled.diskFull;
        }
        if (!notCopied.isEmpty())
            notices << PasteNotice::popupPicturesNotCopied(notCopied, diskFull);
        if (!notices.isEmpty())
            tell(notices.join(QLatin1Char('\n')));
        emit pasted();
    });
}

void PageTextEdit::dropEvent(QDropEvent *event)
{
    // The drop's own edit (the text moved away, the paste put in) closes after the paste has
    // ended: the cursor it moved is told then, and is the paste's all the same.
    ++m_dropping;
    QTextEdit::dropEvent(event);
    --m_dropping;
}

bool PageTextEdit::isPasting() const
{
    return m_dropping > 0 || PasteInsertion::isGoingInto(this);
}
