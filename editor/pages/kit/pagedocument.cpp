#include "pagedocument.h"

#include "cmethodjiexi.h"
#include "pagetextedit.h"
#include "picturecache.h"
#include "picturefile.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <QTextBlock>
#include <QTimer>
#include <QtMath>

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

} // namespace

PageDocument::PageDocument(std::function<QString()> folder, QObject *parent)
    : QTextDocument(parent)
    , m_folder(std::move(folder))
{
    connect(this, &QTextDocument::contentsChange, this, [this] {
        m_namesKnown = false;
        m_thisTurn.clear();
    });
    connect(PictureCache::instance(), &PictureCache::decoded, this, [this](const QString &file) { pictureCame(file); });
}

QVariant PageDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QByteArray("", 0);
    const auto known = m_thisTurn.constFind(name);
    if (known != m_thisTurn.constEnd())
        return *known;
    if (m_thisTurn.isEmpty())
        QTimer::singleShot(0, this, [this] { m_thisTurn.clear(); });
    const QVariant picture = load(name);
    m_thisTurn.insert(name, picture);
    return picture;
}

QVariant PageDocument::load(const QUrl &name)
{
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
    // A picture whose size was known while it came has its place in the budget already.
    const bool admitted = wasComing && cached->cost > 0;
    if (cached != m_pictures.constEnd())
        drop(m_pictures.find(name));

    // The cache reads the header once, where it decodes the picture, with the field's own bounds:
    // the file's bytes, and the pixels the field has left to show (the decoding itself stays
    // within the programs' bound).
    PictureCache::Limits limits;
    limits.fileBytes = PageTextEdit::maxPictureBytes;
    limits.shownPixels = admitted ? -1 : qMax<qint64>(0, PageTextEdit::maxDocumentPixels - m_spent);
    const PictureCache::Picture decoded = PictureCache::instance()->picture(
        file, fit, PictureCache::Within, PictureFile::NoLink, QString(), this, PictureCache::SmallAtOnce, limits);
    const QSize shown = decoded.shown;
    const qint64 cost = shown.isValid() ? qint64(shown.width()) * shown.height() : 0;
    if (decoded.beyondLimit || (decoded.coming && !admitted && cost > limits.shownPixels)) {
        // Within the bound alone but not with the pictures shown already.
        refuse(file, QStringLiteral("%1 x %2 pixels shown, beyond the %3 pixels the field shows in all")
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(PageTextEdit::maxDocumentPixels));
        return keep(name, Picture{key, QPixmap::fromImage(placeholder()), 0, true, false});
    }
    if (decoded.coming) {
        // Its place is kept until it comes, at its size where that is known already.
        m_comingFiles.insert(file);
        // Premultiplied: a pixmap takes it unconverted.
        QImage stand(shown.isValid() ? shown : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        stand.fill(Qt::transparent);
        return keep(name, Picture{key, QPixmap::fromImage(stand), cost, false, true});
    }
    if (decoded.image.isNull()) {
        logRefused(file, decoded.error);
        return keep(name, Picture{key, QPixmap::fromImage(nothingShown()), 0, false, false});
    }
    // Kept as the text layout draws it: it would otherwise convert the picture at each use. The
    // cache made the picture ready for its pixmap where it was decoded.
    return keep(name, Picture{key, QPixmap::fromImage(decoded.image), cost, false, false});
}

QPixmap PageDocument::keep(const QUrl &name, const Picture &picture)
{
    const auto old = m_pictures.find(name);
    if (old != m_pictures.end())
        drop(old);
    m_pictures.insert(name, picture);
    m_spent += picture.cost;
    return picture.picture;
}

void PageDocument::drop(QHash<QUrl, Picture>::iterator it)
{
    m_spent -= it->cost;
    m_pictures.erase(it);
}

// A picture of the text has come: the text is laid out again with it.
void PageDocument::pictureCame(const QString &file)
{
    if (!m_comingFiles.remove(file))
        return;
    m_thisTurn.clear();
    markContentsDirty(0, characterCount());
}

void PageDocument::refuse(const QString &shown, const QString &why)
{
    if (m_refused.contains(shown))
        return;
    m_refused.insert(shown);
    logRefused(shown, why);
}

// The pictures the text names now, each with the largest size it is shown at (empty: its
// own size); pictures it no longer names leave the cache and the budget.
void PageDocument::knowNames()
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
        if (m_names.contains(it.key()) && !it->overBudget) {
            ++it;
        } else {
            m_spent -= it->cost;
            it = m_pictures.erase(it);
        }
    }
}
