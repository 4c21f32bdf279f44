#include "picturecache.h"

#include "pixelwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QRunnable>

#include <sys/stat.h>

namespace {

// What the pictures kept may take: kilobytes.
constexpr int kKeptKilobytes = 256 * 1024;

QPointer<PictureCache> g_instance;

// The name a picture is kept under: the file as it is now (a picture written anew or put under
// the same name is decoded anew), and how it was asked for.
QString keyOf(const QString &path, const struct stat &info, const QSize &box, int fit, int options,
              const QString &folder, qint64 fileBytes)
{
    return path + QLatin1Char('|') + QString::number(qint64(info.st_dev)) + QLatin1Char(':')
           + QString::number(qint64(info.st_ino)) + QLatin1Char('|') + QString::number(qint64(info.st_size))
           + QLatin1Char('|') + QString::number(qint64(info.st_mtim.tv_sec)) + QLatin1Char('.')
           + QString::number(qint64(info.st_mtim.tv_nsec)) + QLatin1Char('|')
           + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height()) + QLatin1Char('|')
           + QString::number(fit) + QLatin1Char('|') + QString::number(options) + QLatin1Char('|') + folder
           + QLatin1Char('|') + QString::number(fileBytes);
}

// Whether two looks at a name found the same file, unchanged.
bool sameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size
           && one.st_mtim.tv_sec == other.st_mtim.tv_sec && one.st_mtim.tv_nsec == other.st_mtim.tv_nsec;
}

} // namespace

PictureCache::PictureCache(QObject *parent)
    : QObject(parent)
    , m_pictures(kKeptKilobytes)
{
    // Two at a time: the window stays quick while the pictures come, and the machine keeps
    // cores for the rest of the program.
    m_pool.setMaxThreadCount(2);
}

PictureCache::~PictureCache()
{
    for (const Decoding &decoding : qAsConst(m_coming))
        decoding.cancel->cancel();
    m_pool.clear();
    m_pool.waitForDone();
}

PictureCache *PictureCache::instance()
{
    if (!g_instance)
        g_instance = new PictureCache(QCoreApplication::instance());
    return g_instance;
}

QSize PictureCache::within(const PictureFile &file, const QSize &box, Fit fit)
{
    if (fit == Covering && box.isValid() && !box.isEmpty() && file.size().isValid())
        return file.size().scaled(box, Qt::KeepAspectRatioByExpanding);
    return box;
}

bool PictureCache::beyond(const QSize &shown, qint64 limit)
{
    return limit >= 0 && shown.isValid() && qint64(shown.width()) * shown.height() > limit;
}

PictureCache::Picture PictureCache::decode(PictureFile &file, const Asked &asked, const PictureFile::Cancel *cancel)
{
    Picture picture;
    picture.size = file.size();
    const QSize fit = within(file, asked.box, asked.fit);
    // Refused by read() as well when it is no picture or beyond the bound; error() says why.
    if (file.isPicture() && !file.tooLarge(fit)) {
        picture.shown = file.shownSize(fit);
        if (beyond(picture.shown, asked.limits.shownPixels)) {
            picture.beyondLimit = true;
            picture.error = QStringLiteral("shown at %1 x %2, beyond the %3 pixels allowed")
                                .arg(picture.shown.width())
                                .arg(picture.shown.height())
                                .arg(asked.limits.shownPixels);
            return picture;
        }
    }
    // Ready for a pixmap here, so that the thread that shows it neither converts nor copies it.
    picture.image = PixelWork::forPixmap(file.read(fit, PictureFile::maxPixels, cancel));
    if (picture.image.isNull()) {
        picture.shown = QSize();
        picture.error = file.error();
        picture.teacherText = file.isMissing() ? QString() : file.teacherText();
        picture.tooLarge = file.refusedForSize();
    } else {
        picture.shown = picture.image.size();
    }
    return picture;
}

void PictureCache::keep(const QString &name, const Picture &picture)
{
    // The picture and the text its reader kept with it (a file's comments).
    qint64 bytes = picture.image.sizeInBytes();
    const QStringList keys = picture.image.textKeys();
    for (const QString &key : keys)
        bytes += (key.size() + picture.image.text(key).size()) * qint64(sizeof(QChar));
    m_pictures.insert(name, new Picture(picture), int(qMax<qint64>(1, bytes / 1024)));
}

void PictureCache::waitFor(Decoding &decoding, const QObject *waiter)
{
    if (!waiter) {
        decoding.anyone = true;
        return;
    }
    decoding.waiters.insert(waiter);
    if (m_waiters.contains(waiter))
        return;
    m_waiters.insert(waiter);
    connect(waiter, &QObject::destroyed, this, [this, waiter] { waiterGone(waiter); });
}

void PictureCache::waiterGone(const QObject *waiter)
{
    m_waiters.remove(waiter);
    for (auto it = m_coming.begin(); it != m_coming.end();) {
        if (it->waiters.remove(waiter) && it->waiters.isEmpty() && !it->anyone) {
            it->cancel->cancel();
            it = m_coming.erase(it);
        } else {
            ++it;
        }
    }
}

PictureCache::Picture PictureCache::picture(const QString &path, const QSize &box, Fit fit, int options,
                                            const QString &folder, const QObject *waiter, Where where,
                                            const Limits &limits, const struct stat *seen)
{
    struct stat info {};
    const bool there = seen ? seen->st_mode != 0 : ::stat(QFile::encodeName(path).constData(), &info) == 0;
    if (seen)
        info = *seen;
    if (!there)
        info = {};
    const QString name = keyOf(path, info, box, int(fit), options, folder, limits.fileBytes);
    if (const Picture *kept = m_pictures.object(name)) {
        // Shown larger than this asker allows: said so, without the picture.
        if (beyond(kept->shown, limits.shownPixels)) {
            Picture beyondThis = *kept;
            beyondThis.image = QImage();
            beyondThis.beyondLimit = true;
            return beyondThis;
        }
        // One left undecoded for a smaller limit than this one is decoded now.
        if (!kept->beyondLimit)
            return *kept;
    }
    Picture answer;
    answer.coming = true;
    const auto coming = m_coming.find(name);
    if (coming != m_coming.end()) {
        waitFor(*coming, waiter);
        answer.size = coming->size;
        answer.shown = coming->shown;
        return answer;
    }
    const Asked asked{path, box, fit, options, folder, limits};
    // A small file, or none that could be read, is looked at here; the header of any other is
    // read where it is decoded, once.
    if (where == OffThisThread || (there && S_ISREG(info.st_mode) && qint64(info.st_size) > lookedAtOnce)) {
        decodeOff(name, asked, nullptr, waiter, &answer);
        return answer;
    }
    auto file = std::make_shared<PictureFile>(path, limits.fileBytes, options, folder);
    const QSize size = within(*file, box, fit);
    if (!file->isPicture() || file->tooLarge(size) || beyond(file->shownSize(size), limits.shownPixels)
        || file->decodeWork() <= decodedAtOnce) {
        answer = decode(*file, asked, nullptr);
        keep(name, answer);
        return answer;
    }
    answer.size = file->size();
    answer.shown = file->shownSize(size);
    decodeOff(name, asked, file, waiter, &answer);
    return answer;
}

void PictureCache::decodeOff(const QString &name, const Asked &asked, const std::shared_ptr<PictureFile> &file,
                             const QObject *waiter, Picture *answer)
{
    Decoding &decoding = m_coming[name];
    decoding.cancel = std::make_shared<PictureFile::Cancel>();
    decoding.size = answer->size;
    decoding.shown = answer->shown;
    waitFor(decoding, waiter);
    const std::shared_ptr<PictureFile::Cancel> cancel = decoding.cancel;
    QPointer<PictureCache> self(this);
    m_pool.start(QRunnable::create([self, this, asked, name, cancel, looked = file]() mutable {
        if (cancel->isCancelled())
            return;
        // Opened here when the asking thread did not look at it: one open, one header. The answer
        // is kept as that of the file decoded, which may have been put in place of the one asked
        // for since: the file at the name now, when it did not change while it was read.
        const QByteArray encoded = QFile::encodeName(asked.path);
        struct stat before {};
        const bool seen = !looked && ::stat(encoded.constData(), &before) == 0;
        std::shared_ptr<PictureFile> file =
            looked ? std::move(looked)
                   : std::make_shared<PictureFile>(asked.path, asked.limits.fileBytes, asked.options, asked.folder);
        const Picture done = decode(*file, asked, cancel.get());
        file.reset();
        if (cancel->isCancelled())
            return;
        struct stat after {};
        const QString decodedName =
            seen && ::stat(encoded.constData(), &after) == 0 && sameFile(before, after)
                ? keyOf(asked.path, after, asked.box, int(asked.fit), asked.options, asked.folder, asked.limits.fileBytes)
                : name;
        const QString path = asked.path;
        QMetaObject::invokeMethod(
            this,
            [self, this, path, name, decodedName, done, cancel] {
                if (!self)
                    return;
                // Dropped meanwhile, and perhaps asked again since: that decoding is another.
                const auto it = m_coming.constFind(name);
                if (it == m_coming.constEnd() || it->cancel != cancel)
                    return;
                m_coming.erase(it);
                keep(decodedName, done);
                emit decoded(path);
            },
            Qt::QueuedConnection);
    }));
}
