/*
 * Shows the picture file a label's style sheet names without letting the style sheet engine load
 * it. setStyleSheet() puts "none" in place of each foreign url() and keeps the path in a child
 * widget laid over the label; painting that child asks PictureCache for the picture, and the
 * cache's decoded signal brings another paint that asks again. The child counts only while the
 * label still has the very sheet it was given (wearing()). Each new sheet raises m_looks, so that
 * the answer of an older look at the disk is dropped.
 */
#include "picturelabel.h"

#include "editorglobals.h"
#include "picturecache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QFileInfo>
#include <QEvent>
#include <QWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

namespace {

struct Url
{
    int start = 0;   // of "url("
    int end = 0;     // just after ")"
    QString value;   // unquoted
    QString property;
};

// Pictures compiled into the program, and empty values, stay in the sheet for the style sheet
// engine; other values are taken out.
bool isOwnPicture(const QString &value)
{
    return value.isEmpty() || value.startsWith(QLatin1String(":/")) || value.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive);
}

// The name of the property whose value starts at position at ("" when none).
QString propertyBefore(const QString &sheet, int at)
{
    // Walks backwards from the url: spaces, the colon, spaces, then the letters and hyphens of the
    // name. "border-image: url(a.png)" gives "border-image"; in "background: red url(a.png)" no
    // colon stands right before the url, so the name is empty.
    int i = at - 1;
    while (i >= 0 && sheet.at(i).isSpace())
        --i;
    if (i < 0 || sheet.at(i) != QLatin1Char(':'))
        return QString();
    --i;
    while (i >= 0 && sheet.at(i).isSpace())
        --i;
    const int end = i + 1;
    while (i >= 0 && (sheet.at(i).isLetter() || sheet.at(i) == QLatin1Char('-')))
        --i;
    return sheet.mid(i + 1, end - i - 1).toLower();
}

// Every url() of a sheet. A quoted value ends at its closing quote (backslash escapes the next
// character); an unquoted one at the first ")", trimmed.
QVector<Url> urls(const QString &sheet)
{
    QVector<Url> found;
    int from = 0;
    for (;;) {
        const int start = sheet.indexOf(QLatin1String("url("), from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        int i = start + 4;
        while (i < sheet.size() && sheet.at(i).isSpace())
            ++i;
        Url url;
        url.start = start;
        if (i < sheet.size() && (sheet.at(i) == QLatin1Char('"') || sheet.at(i) == QLatin1Char('\''))) {
            // Within quotes a ")" belongs to the name: url("a).png") gives a).png. What stands
            // between the closing quote and the next ")" is skipped.
            const QChar quote = sheet.at(i++);
            while (i < sheet.size() && sheet.at(i) != quote) {
                if (sheet.at(i) == QLatin1Char('\\') && i + 1 < sheet.size())
                    ++i;
                url.value += sheet.at(i++);
            }
            i = sheet.indexOf(QLatin1Char(')'), i);
        } else {
            const int close = sheet.indexOf(QLatin1Char(')'), i);
            url.value = sheet.mid(i, close < 0 ? -1 : close - i).trimmed();
            i = close;
        }
        // Without a closing ")" the url reaches to the end of the sheet, which also ends the
        // search.
        url.end = i < 0 ? sheet.size() : i + 1;
        url.property = propertyBefore(sheet, start);
        found.append(url);
        from = url.end;
    }
    return found;
}

// Reads the first image-position of the sheet. "center" sets no flag itself: the defaults below
// fill in whichever direction has none, so "left" alone gives left and vertically centred.
Qt::Alignment imagePosition(const QString &sheet)
{
    static const QRegularExpression position(QStringLiteral("image-position\\s*:\\s*([^;}]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = position.match(sheet);
    Qt::Alignment alignment;
    if (match.hasMatch()) {
        for (const QString &word : match.captured(1).simplified().toLower().split(QLatin1Char(' '))) {
            if (word == QLatin1String("left"))
                alignment |= Qt::AlignLeft;
            else if (word == QLatin1String("right"))
                alignment |= Qt::AlignRight;
            else if (word == QLatin1String("top"))
                alignment |= Qt::AlignTop;
            else if (word == QLatin1String("bottom"))
                alignment |= Qt::AlignBottom;
        }
    }
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignHCenter;
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    return alignment;
}

} // namespace

PictureLabel::PictureLabel(QWidget *label)
    : QWidget(label)
    , m_label(label)
{
    // Clicks and focus go to the label as if nothing lay over it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Larger than any label, clipped by it: the label's size is read when painting, so no
    // watch on its resizes is needed.
    setGeometry(0, 0, 1 << 14, 1 << 14);
    // Below the label's other children, so that they are painted over the picture. A child made
    // after its parent was shown stays hidden until show().
    lower();
    show();
    connect(PictureCache::instance(), &PictureCache::decoded, this, [this](const QString &path) {
        // Clearing m_coming lets the next paint ask again; the image itself is fetched there, not
        // here.
        if (!m_coming.isEmpty() && path == m_path) {
            m_coming = QSize();
            update();
        }
    });
}

// Direct children only, so that the picture of a label nested in this one is not taken for its
// own.
PictureLabel *PictureLabel::of(const QWidget *label)
{
    return label ? label->findChild<PictureLabel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void PictureLabel::setStyleSheet(QWidget *label, const QString &styleSheet, const QString &folder, Look look)
{
    if (!label)
        return;
    QString applied = styleSheet;
    QString path;
    QString property;
    const QVector<Url> found = urls(styleSheet);
    // From the back, so that the places found before stay where they are.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        if (isOwnPicture(it->value))
            continue;
        // "none" names no file at all (an empty url() makes the engine try to open "").
        applied.replace(it->start, it->end - it->start, QStringLiteral("none"));
        // Going from the back, the last one kept is the first such url of the sheet. A foreign url
        // of another property becomes "none" too but is not painted here.
        if (it->property == QLatin1String("border-image") || it->property == QLatin1String("image")) {
            path = it->value;
            property = it->property;
        }
    }
    PictureLabel *picture = of(label);
    // Nothing was taken out, so the engine can do it all and a picture left from an earlier sheet
    // must go.
    if (applied == styleSheet) {
        delete picture;
        label->setStyleSheet(styleSheet);
        return;
    }
    if (!picture)
        picture = new PictureLabel(label);
    // All of this is set before the label takes the sheet: a StyleChange arriving while m_applied
    // differs from the label's sheet makes event() drop the picture.
    picture->m_original = styleSheet;
    picture->m_applied = applied;
    picture->m_path = path;
    picture->m_folder = folder;
    picture->m_stretch = property == QLatin1String("border-image");
    picture->m_alignment = imagePosition(styleSheet);
    picture->m_image = QImage();
    picture->m_decodedFor = QSize();
    picture->m_fullSize = QSize();
    picture->m_error.clear();
    picture->m_teacherText.clear();
    picture->m_coming = QSize();
    picture->m_lookOff = look == LookedAtOff;
    picture->m_seenValid = false;
    ++picture->m_looks;
    picture->stopWaiting();
    label->setStyleSheet(applied);
    label->update();
    picture->update();
}

// Gives the sheet as it was set, with its url, so that a caller who changes it and sets it again
// does not lose the picture to "none".
QString PictureLabel::styleSheet(const QWidget *label)
{
    const PictureLabel *picture = of(label);
    if (picture && picture->wearing())
        return picture->m_original;
    return label ? label->styleSheet() : QString();
}

QString PictureLabel::fileName(const QWidget *label)
{
    const PictureLabel *picture = of(label);
    return picture && picture->wearing() ? picture->m_path : QString();
}

QString PictureLabel::error(const QWidget *label)
{
    const PictureLabel *picture = of(label);
    return picture && picture->wearing() ? picture->m_error : QString();
}

// False as well while the first decoding is still awaited.
bool PictureLabel::isShown(const QWidget *label)
{
    const PictureLabel *picture = of(label);
    return picture && picture->wearing() && !picture->m_image.isNull();
}

QString PictureLabel::urlIn(const QString &styleSheet)
{
    const QVector<Url> found = urls(styleSheet);
    return found.isEmpty() ? QString() : found.first().value;
}

bool PictureLabel::wearing() const
{
    return !m_applied.isEmpty() && m_label->styleSheet() == m_applied;
}

// Once m_applied is cleared, wearing() stays false until setStyleSheet() is called again, even if
// the label gets the same text back by other means.
bool PictureLabel::event(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && !wearing()) {
        // The label was given another look by other means: the picture is no longer its.
        m_applied.clear();
        m_original.clear();
        m_path.clear();
        m_image = QImage();
        m_teacherText.clear();
        m_coming = QSize();
        m_seenValid = false;
        ++m_looks;
        stopWaiting();
    }
    return QWidget::event(event);
}

void PictureLabel::paintEvent(QPaintEvent *)
{
    if (!wearing() || m_path.isEmpty())
        return;
    // A border-image fills the whole label, an image only the part within its margins and padding.
    const QRect area = m_stretch ? m_label->rect() : m_label->contentsRect();
    if (area.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // In device pixels: an area of 200 x 100 at a ratio of 1.5 needs 300 x 150.
    const QSize needed = (QSizeF(area.size()) * ratio).toSize();
    // Asks only when nothing was refused, this size is not already awaited, and the copy held is
    // too small in either direction. A copy decoded for 300 x 150 serves 200 x 100, but 300 x 160
    // is asked for anew.
    if (m_error.isEmpty() && needed != m_coming
        && (m_image.isNull() || needed.width() > m_decodedFor.width() || needed.height() > m_decodedFor.height()))
        ask(needed);
    QPainter painter(this);
    if (m_image.isNull()) {
        if (!m_teacherText.isEmpty())
            paintRefusal(painter, area);
        return;
    }
    QRect target = area;
    if (!m_stretch) {
        // Never larger than the picture itself, kept in shape, placed as image-position says.
        QSize shown = m_fullSize.isValid() ? m_fullSize : m_image.size();
        if (shown.width() > area.width() || shown.height() > area.height())
            shown = shown.scaled(area.size(), Qt::KeepAspectRatio);
        // A picture of 400 x 200 in an area of 200 x 200 is drawn at 200 x 100. In a right-to-left
        // layout alignedRect swaps left and right.
        target = QStyle::alignedRect(m_label->layoutDirection(), m_alignment, shown, area);
    }
    // While a larger copy comes, the smaller one is shown.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

QString PictureLabel::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    if (!strCurProjectPath.isEmpty() && !PictureFile::nameIn(m_path, strCurProjectPath).isEmpty())
        return strCurProjectPath;
    return QFileInfo(QDir::cleanPath(QDir::current().absoluteFilePath(m_path))).path();
}

void PictureLabel::stopWaiting()
{
    delete m_waiting;
    m_waiting = nullptr;
}

// Runs stat on a pool thread, as it can block on a slow disk. The worker only carries self along;
// it is tested and used back on the application's thread, where the widget lives and dies. The
// result is posted to the application object because the widget may be gone by then.
void PictureLabel::lookOff()
{
    const quint64 look = ++m_looks;
    const QString path = m_path;
    QPointer<PictureLabel> self(this);
    QThreadPool::globalInstance()->start(QRunnable::create([self, look, path] {
        // A failed stat leaves the record zeroed and still counts as a look, so that the ask goes
        // on instead of looking forever.
        struct stat seen {};
        if (::stat(QFile::encodeName(path).constData(), &seen) != 0)
            seen = {};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, look, seen] {
                if (!self || self->m_looks != look)
                    return;
                self->m_seen = seen;
                self->m_seenValid = true;
                self->m_coming = QSize();
                self->update();
            },
            Qt::QueuedConnection);
    }));
}

void PictureLabel::ask(const QSize &size)
{
    // Setting m_coming keeps further paints of this size from starting more looks. When the look
    // is back it is cleared, and the next paint comes here with m_seen filled.
    if (m_lookOff && !m_seenValid) {
        // Asked again with what the look finds.
        m_coming = size;
        lookOff();
        return;
    }
    // Waiting for this size from now on: the one asked before is no longer waited for (asked
    // first, so that the same one asked again is not dropped in between).
    auto *waiting = new QObject(this);
    const PictureCache::Picture picture = PictureCache::instance()->picture(
        m_path, size, m_stretch ? PictureCache::Covering : PictureCache::Within, PictureFile::NoOptions, folder(),
        waiting, m_lookOff ? PictureCache::OffThisThread : PictureCache::SmallAtOnce, PictureCache::Limits(),
        m_lookOff ? &m_seen : nullptr);
    // The look served this picture's answer; a later ask looks again.
    if (!picture.coming)
        m_seenValid = false;
    stopWaiting();
    if (picture.coming)
        m_waiting = waiting;
    else
        delete waiting;
    if (picture.size.isValid())
        m_fullSize = picture.size;
    if (picture.coming) {
        m_coming = size;
        return;
    }
    m_coming = QSize();
    // The size asked for, not the size of the image: a picture of 50 x 50 asked for at 300 x 150
    // would otherwise seem too small and be asked for at every paint.
    m_decodedFor = size;
    if (picture.image.isNull()) {
        // An error stops paintEvent() from asking again until setStyleSheet() clears it.
        m_error = picture.error;
        m_teacherText = picture.teacherText;
        m_image = QImage();
        qWarning() << "picture of a label not shown:" << m_path << m_error;
        return;
    }
    m_image = picture.image;
}

void PictureLabel::paintRefusal(QPainter &painter, const QRect &area)
{
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // An eighth of the height, kept from 10 to 14 pixels: a height of 40 gives 10, 96 gives 12 and
    // 200 gives 14.
    QFont font = m_label->font();
    // Small enough to say it on a card's picture as well.
    font.setPixelSize(qBound(10, area.height() / 8, 14));
    painter.setFont(font);
    painter.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, m_teacherText);
}
