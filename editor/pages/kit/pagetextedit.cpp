#include "pagetextedit.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "htmltext.h"
#include "insidefolder.h"
#include "mediatargettable.h"
#include "pastenotice.h"
#include "picturecache.h"
#include "picturefile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtMath>
#include <QUrl>

#include <functional>

namespace {

// What a refused picture shows: nothing. A null answer would make the text layout read the
// name as a file itself.
QImage nothingShown()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void logRefused(const QString &name, const QString &why)
{
    qWarning() << "picture of page text not shown:" << name << why;
    CMethodJieXi::writeSystemLog(QStringLiteral("picture of page text not shown: %1 (%2)").arg(name, why));
}

// What a picture beyond the field's budget shows: a grey box where it stands.
QImage placeholder()
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(QColor(0xdc, 0xdc, 0xdc));
    QPainter painter(&image);
    painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    return image;
}

// The first maxLines lines of text; whether it had more.
bool cutToLines(QString &text, int maxLines)
{
    int at = -1;
    for (int line = 0; line < maxLines; ++line) {
        at = text.indexOf(QLatin1Char('\n'), at + 1);
        if (at < 0)
            return false;
    }
    text.truncate(at);
    return true;
}

// The document of a page text field: it loads every resource itself, and only pictures of the
// page. Style sheets and other documents named by markup load nothing.
class PageDocument : public QTextDocument
{
public:
    PageDocument(std::function<QString()> folder, QObject *parent)
        : QTextDocument(parent)
        , m_folder(std::move(folder))
    {
        connect(this, &QTextDocument::contentsChange, this, [this] { m_namesKnown = false; });
        connect(PictureCache::instance(), &PictureCache::decoded, this, [this](const QString &file) { pictureCame(file); });
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource)
            return QByteArray("", 0);
        // A compiled-in name (":/...") is no valid address; its path keeps the name as written.
        const QString text = !name.isValid()                        ? name.path()
                             : name.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + name.path()
                             : name.isLocalFile()                   ? name.toLocalFile()
                             : name.scheme().isEmpty()              ? name.toString()
                                                                    : QString();
        const QString file = text.isEmpty() ? QString() : PageTextEdit::pagePicture(text, m_folder());
        if (file.isEmpty()) {
            refuse(text.isEmpty() ? name.toString() : text, QStringLiteral("not a file of the page"));
            return nothingShown();
        }
        knowNames();
        const QSize fit = m_names.value(name);
        const QFileInfo info(file);
        const QString key = file + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
                            + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
                            + QString::number(fit.width()) + QLatin1Char('x') + QString::number(fit.height());
        const auto cached = m_pictures.constFind(name);
        // Kept, or still coming: its stand-in stays until decoded() says it came.
        if (cached != m_pictures.constEnd() && cached->key == key && (!cached->coming || m_comingFiles.contains(file)))
            return cached->picture;
        const bool wasComing = cached != m_pictures.constEnd() && cached->key == key;
        m_pictures.remove(name);

        // The header alone: what the picture costs the field is the size it is shown at; the
        // decoding itself stays within the programs' bound.
        PictureFile picture(file, PageTextEdit::maxPictureBytes, PictureFile::NoLink);
        if (!picture.isPicture() || picture.tooLarge(fit)) {
            logRefused(file, picture.isPicture() ? QStringLiteral("beyond the bound of pictures") : picture.error());
            return keep(name, Picture{key, QPixmap::fromImage(nothingShown()), 0, false, false});
        }
        const QSize shown = picture.shownSize(fit);
        const qint64 cost = qint64(shown.width()) * shown.height();
        if (!wasComing && cost > PageTextEdit::maxDocumentPixels - spent()) {
            // Within the bound alone but not with the pictures shown already.
            refuse(file, QStringLiteral("%1 x %2 pixels shown, beyond the %3 pixels the field shows in all")
                             .arg(shown.width())
                             .arg(shown.height())
                             .arg(PageTextEdit::maxDocumentPixels));
            return keep(name, Picture{key, QPixmap::fromImage(placeholder()), 0, true, false});
        }
        const PictureCache::Picture decoded =
            PictureCache::instance()->picture(file, fit, PictureCache::Within, PictureFile::NoLink, QString(), this);
        if (decoded.coming) {
            // Its place is kept until it comes.
            m_comingFiles.insert(file);
            QImage stand(shown, QImage::Format_ARGB32);
            stand.fill(Qt::transparent);
            return keep(name, Picture{key, QPixmap::fromImage(stand), cost, false, true});
        }
        if (decoded.image.isNull()) {
            logRefused(file, decoded.error);
            return keep(name, Picture{key, QPixmap::fromImage(nothingShown()), 0, false, false});
        }
        // Kept as the text layout draws it: it would otherwise convert the picture at each use.
        return keep(name, Picture{key, QPixmap::fromImage(decoded.image), cost, false, false});
    }

private:
    struct Picture
    {
        QString key;
        QPixmap picture;
        qint64 cost = 0;
        bool overBudget = false;   // tried again when the text changes
        bool coming = false;       // decoded off the GUI thread: its place stands in meanwhile
    };

    QPixmap keep(const QUrl &name, const Picture &picture)
    {
        m_pictures.insert(name, picture);
        return picture.picture;
    }

    // A picture of the text has come: the text is laid out again with it.
    void pictureCame(const QString &file)
    {
        if (!m_comingFiles.remove(file))
            return;
        markContentsDirty(0, characterCount());
    }

    void refuse(const QString &shown, const QString &why)
    {
        if (m_refused.contains(shown))
            return;
        m_refused.insert(shown);
        logRefused(shown, why);
    }

    // The pixels the pictures kept cost to decode.
    qint64 spent() const
    {
        qint64 sum = 0;
        for (const Picture &picture : m_pictures)
            sum += picture.cost;
        return sum;
    }

    // The pictures the text names now, each with the largest size it is shown at (empty: its
    // own size); pictures it no longer names leave the cache and the budget.
    void knowNames()
    {
        if (m_namesKnown)
            return;
        m_namesKnown = true;
        m_names.clear();
        QSet<QUrl> natural;
        for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                const QTextImageFormat image = format.toImageFormat();
                const QUrl url(image.name());
                const int width = qCeil(image.width());
                const int height = qCeil(image.height());
                if (width <= 0 && height <= 0)
                    natural.insert(url);
                // One side given: the other follows the picture's shape.
                const QSize size(width > 0 ? width : kOpenSide, height > 0 ? height : kOpenSide);
                m_names.insert(url, m_names.value(url, QSize(0, 0)).expandedTo(size));
            }
        }
        for (const QUrl &url : qAsConst(natural))
            m_names.insert(url, QSize());
        for (auto it = m_pictures.begin(); it != m_pictures.end();) {
            if (m_names.contains(it.key()) && !it->overBudget)
                ++it;
            else
                it = m_pictures.erase(it);
        }
    }

    static constexpr int kOpenSide = 1 << 20;

    std::function<QString()> m_folder;
    QHash<QUrl, Picture> m_pictures;
    QHash<QUrl, QSize> m_names;
    bool m_namesKnown = false;
    QSet<QString> m_refused;
    QSet<QString> m_comingFiles;
};

} // namespace

PageTextEdit::PageTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setDocument(new PageDocument([this] { return pageFolder(); }, this));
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

QString PageTextEdit::pagePicture(const QString &name, const QString &folder)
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
    const QString course = strCurProjectPath.isEmpty() ? QString() : QDir::cleanPath(strCurProjectPath);
    const QString root = !course.isEmpty() && !PictureFile::nameIn(folder, course).isEmpty() ? course : QDir::cleanPath(folder);
    const QString inRoot = PictureFile::nameIn(path, root);
    if (inRoot.isEmpty() || PictureFile::nameIn(path, folder).isEmpty() || !InsideFolder(root).isFile(inRoot))
        return QString();
    return root + QLatin1Char('/') + inRoot;
}

QImage PageTextEdit::boundedPicture(const QString &file, const QSize &fit)
{
    PictureFile picture(file, maxPictureBytes, PictureFile::NoLink);
    const QImage image = picture.read(fit);
    if (image.isNull())
        logRefused(file, picture.error());
    return image;
}

QString PageTextEdit::plainText(QString text)
{
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    return text;
}

bool PageTextEdit::pastedPicture(const QString &name, const QString &folder)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
           && !pagePicture(name, folder).isEmpty();
}

PageTextEdit::Paste PageTextEdit::pasted(const QMimeData *source, bool rich, const QString &folder)
{
    Paste paste;
    if (!source)
        return paste;
    const QString richFormat = QStringLiteral("application/x-qrichtext");
    QString html;
    if (rich && source->hasFormat(richFormat))
        html = QString::fromUtf8(source->data(richFormat));
    else if (source->hasHtml() && (rich || !source->hasText()))
        html = source->html();
    if (html.isEmpty()) {
        const QString text = source->text();
        paste.text = plainText(text);
        paste.large = cutToLines(paste.text, maxPastedLines);
        paste.nothing = paste.text.isEmpty() && !text.isEmpty();
    } else if (!rich || html.size() > maxPastedHtml) {
        paste.text = HtmlText::plainText(QStringView(html).left(maxPastedHtml));
        paste.large = cutToLines(paste.text, maxPastedLines) || html.size() > maxPastedHtml;
        paste.nothing = paste.text.isEmpty();
    } else {
        // Each name looked at once, however often the markup names it.
        QHash<QString, bool> known;
        const HtmlText::Markup markup = HtmlText::richMarkup(html, [&known, &folder](const QString &name) {
            auto it = known.find(name);
            if (it == known.end())
                it = known.insert(name, pastedPicture(name, folder));
            return *it;
        }, maxPastedLines);
        if (markup.droppedPictures > 0)
            logRefused(markup.firstDropped, QStringLiteral("pasted picture is not a file of the page named bare "
                                                           "(%1 such pictures left out of the paste)")
                                                .arg(markup.droppedPictures));
        paste.markup = markup.html;
        paste.large = markup.cut;
        paste.nothing = markup.empty;
    }
    return paste;
}

QMimeData *PageTextEdit::createMimeDataFromSelection() const
{
    QMimeData *mime = QTextEdit::createMimeDataFromSelection();
    if (mime && mime->hasText())
        mime->setText(plainText(mime->text()));
    return mime;
}

bool PageTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // Asked at every move of a drag: the formats alone, nothing read.
    return source
           && (source->hasText() || source->hasHtml()
               || (acceptRichText() && source->hasFormat(QStringLiteral("application/x-qrichtext"))));
}

void PageTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    const Paste paste = pasted(source, acceptRichText(), pageFolder());
    if (!paste.markup.isEmpty() || !paste.text.isEmpty()) {
        QTextCursor cursor = textCursor();
        if (!paste.markup.isEmpty())
            cursor.insertFragment(QTextDocumentFragment::fromHtml(paste.markup, document()));
        else
            cursor.insertText(paste.text);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    if (paste.nothing)
        tell(PasteNotice::nothingTaken());
    else if (paste.large)
        tell(PasteNotice::beginningOnly());
}

QString PageTextEdit::notice() const
{
    return m_notice ? m_notice->shown() : QString();
}

void PageTextEdit::tell(const QString &text)
{
    if (!m_notice) {
        m_notice = new PasteNotice(this);
        // The notice leaves at its time or at the next edit.
        connect(this, &QTextEdit::textChanged, m_notice, &QWidget::hide);
    }
    m_notice->tell(text);
}
