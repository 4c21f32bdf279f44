#include "pagetextedit.h"

#include "cmethodjiexi.h"
#include "mediatargettable.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeData>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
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

// The document of a page text field: it loads every resource itself, and only pictures of the
// page. Style sheets and other documents named by markup load nothing.
class PageDocument : public QTextDocument
{
public:
    PageDocument(std::function<QString()> folder, QObject *parent)
        : QTextDocument(parent)
        , m_folder(std::move(folder))
    {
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
            const QString shown = text.isEmpty() ? name.toString() : text;
            if (!m_refused.contains(shown)) {
                m_refused.insert(shown);
                logRefused(shown, QStringLiteral("not a file of the page"));
            }
            return nothingShown();
        }
        const QFileInfo info(file);
        const QString key = file + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
                            + QString::number(info.lastModified().toMSecsSinceEpoch());
        const auto cached = m_pictures.constFind(key);
        if (cached != m_pictures.constEnd())
            return *cached;
        QImage image = PageTextEdit::boundedPicture(file);
        if (image.isNull())
            image = nothingShown();
        if (m_pictures.size() > 64)
            m_pictures.clear();
        m_pictures.insert(key, image);
        return image;
    }

private:
    std::function<QString()> m_folder;
    QHash<QString, QImage> m_pictures;
    QSet<QString> m_refused;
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
    // The real places, so that neither ".." nor a link leads out of the folder.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + QLatin1Char('/')))
        return QString();
    // A regular file only: a device or a pipe never ends.
    if (!QFileInfo(real).isFile())
        return QString();
    return real;
}

QImage PageTextEdit::boundedPicture(const QString &file)
{
    const qint64 bytes = QFileInfo(file).size();
    if (bytes > maxPictureBytes) {
        logRefused(file, QStringLiteral("%1 bytes, more than %2").arg(bytes).arg(maxPictureBytes));
        return QImage();
    }
    QImageReader reader(file);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        logRefused(file, QStringLiteral("no picture size: %1").arg(reader.errorString()));
        return QImage();
    }
    if (qint64(size.width()) * size.height() > maxPicturePixels) {
        logRefused(file, QStringLiteral("%1 x %2 pixels, more than %3").arg(size.width()).arg(size.height()).arg(maxPicturePixels));
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull())
        logRefused(file, reader.errorString());
    return image;
}

QString PageTextEdit::plainText(QString text)
{
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    return text;
}

QString PageTextEdit::pageMarkup(const QString &html, const QString &folder)
{
    // Read with a document that loads nothing, then drop the pictures that are not the page's.
    PageDocument document([] { return QString(); }, nullptr);
    document.setHtml(html);
    QList<int> foreign;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            if (!pagePicture(name, folder).isEmpty())
                continue;
            logRefused(name, QStringLiteral("pasted picture is not a file of the page"));
            for (int i = 0; i < fragment.length(); ++i)
                foreign.prepend(fragment.position() + i);
        }
    }
    if (foreign.isEmpty())
        return html;
    for (const int position : qAsConst(foreign)) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    return document.toHtml();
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
    if (!source)
        return false;
    if (acceptRichText() && (source->hasHtml() || source->hasFormat(QStringLiteral("application/x-qrichtext"))))
        return true;
    return !plainText(source->text()).isEmpty();
}

void PageTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    QString html;
    if (acceptRichText()) {
        if (source->hasFormat(QStringLiteral("application/x-qrichtext")))
            html = QString::fromUtf8(source->data(QStringLiteral("application/x-qrichtext")));
        else if (source->hasHtml())
            html = source->html();
    }
    if (!html.isEmpty()) {
        cursor.insertFragment(QTextDocumentFragment::fromHtml(pageMarkup(html, pageFolder()), document()));
    } else {
        const QString text = plainText(source->text());
        if (text.isEmpty())
            return;
        cursor.insertText(text);
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}
