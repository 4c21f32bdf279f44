#include "picturefile.h"

#include <QImageReader>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<qint64> g_decodedPixels{0};

// Raster formats whose readers read nothing but the bytes they are given. SVG is not among
// them: its reader loads the pictures an <image> names, from any folder and any kind of file.
bool allowedFormat(const QByteArray &format)
{
    static const QSet<QByteArray> formats{"png", "jpeg", "jpg", "gif", "bmp", "ico", "cur", "pbm", "pgm",
                                          "ppm", "xbm", "xpm", "webp", "tiff", "tif", "tga", "wbmp"};
    return formats.contains(format.toLower());
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

PictureFile::PictureFile(const QString &path, qint64 maxBytes, int options)
{
    open(path, maxBytes, options);
    if (m_error.isEmpty())
        probe();
}

void PictureFile::open(const QString &path, qint64 maxBytes, int options)
{
    if (path.isEmpty()) {
        m_error = QStringLiteral("no file name");
        return;
    }
    if (path.startsWith(QLatin1String(":/"))) {
        // The program's own pictures: compiled in, never a pipe.
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            m_error = m_file.errorString();
        else if (maxBytes > 0 && m_file.size() > maxBytes)
            m_error = QStringLiteral("%1 bytes, more than %2").arg(m_file.size()).arg(maxBytes);
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    // A look at the name first, so that a device is not even opened; the open file decides.
    struct stat info;
    const int looked = (options & NoLink) ? ::lstat(name.constData(), &info) : ::stat(name.constData(), &info);
    if (looked != 0) {
        m_error = systemError(errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        m_error = QStringLiteral("not a regular file");
        return;
    }
    // Without blocking: should the name have become a pipe since, the open does not wait.
    const int fd = ::open(name.constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | ((options & NoLink) ? O_NOFOLLOW : 0));
    if (fd < 0) {
        m_error = systemError(errno);
        return;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("not a regular file");
        return;
    }
    if (maxBytes > 0 && qint64(info.st_size) > maxBytes) {
        ::close(fd);
        m_error = QStringLiteral("%1 bytes, more than %2").arg(qint64(info.st_size)).arg(maxBytes);
        return;
    }
    if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = m_file.errorString();
    }
}

void PictureFile::probe()
{
    // The format from the bytes alone: the open file has no name whose ending could choose it.
    QImageReader reader(&m_file);
    m_format = reader.format();
    if (m_format.isEmpty()) {
        m_error = QStringLiteral("no picture");
        return;
    }
    if (!allowedFormat(m_format)) {
        m_error = QStringLiteral("format %1 is not read").arg(QString::fromLatin1(m_format));
        return;
    }
    m_size = reader.size();
    if (!m_size.isValid() || m_size.isEmpty()) {
        m_error = QStringLiteral("no picture size: %1").arg(reader.errorString());
        return;
    }
    // Only the JPEG decoder makes a smaller picture itself (by eighths); others that take a
    // size to scale to decode the whole picture first.
    m_scalable = (m_format == "jpeg" || m_format == "jpg") && reader.supportsOption(QImageIOHandler::ScaledSize);
}

QSize PictureFile::shownSize(const QSize &fit) const
{
    if (!fit.isValid() || fit.isEmpty() || (m_size.width() <= fit.width() && m_size.height() <= fit.height()))
        return m_size;
    return m_size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

qint64 PictureFile::decodeCost(const QSize &fit) const
{
    const QSize shown = shownSize(fit);
    if (!m_scalable || shown == m_size)
        return qint64(m_size.width()) * m_size.height();
    // A decoder that scales itself does so by eighths (JPEG): at worst it produces the largest
    // power-of-two reduction that still covers the size shown.
    const double factor = qMin(double(m_size.width()) / shown.width(), double(m_size.height()) / shown.height());
    int divisor = 1;
    while (divisor < 8 && divisor * 2 <= factor)
        divisor *= 2;
    return qint64((m_size.width() + divisor - 1) / divisor) * ((m_size.height() + divisor - 1) / divisor);
}

QImage PictureFile::read(const QSize &fit, qint64 maxPixels)
{
    if (!m_error.isEmpty())
        return QImage();
    const qint64 cost = decodeCost(fit);
    if (maxPixels > 0 && cost > maxPixels) {
        m_error = QStringLiteral("%1 x %2 pixels, more than %3 to decode")
                      .arg(m_size.width())
                      .arg(m_size.height())
                      .arg(maxPixels);
        return QImage();
    }
    if (!m_file.seek(0)) {
        m_error = m_file.errorString();
        return QImage();
    }
    const QSize shown = shownSize(fit);
    QImageReader reader(&m_file, m_format);
    reader.setAutoTransform(true);
    if (m_scalable && shown != m_size)
        reader.setScaledSize(shown);
    QImage image = reader.read();
    g_decodedPixels += qMax(cost, qint64(image.width()) * image.height());
    if (image.isNull()) {
        m_error = reader.errorString();
        return image;
    }
    // A picture turned upright by its orientation mark is shown turned.
    const QSize upright = (reader.transformation() & QImageIOHandler::TransformationRotate90) ? shown.transposed() : shown;
    if (image.width() > upright.width() || image.height() > upright.height())
        image = image.scaled(upright, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage PictureFile::read(const QString &path, const QSize &fit, qint64 maxPixels, QString *error, qint64 maxBytes)
{
    PictureFile file(path, maxBytes);
    QImage image = file.read(fit, maxPixels);
    if (error)
        *error = file.error();
    return image;
}

bool PictureFile::isPicture(const QString &path, QString *error)
{
    const PictureFile file(path);
    if (error)
        *error = file.error();
    return file.isPicture();
}

qint64 PictureFile::decodedPixels()
{
    return g_decodedPixels.load();
}
