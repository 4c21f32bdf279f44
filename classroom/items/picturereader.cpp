/*
 * Loads pictures in two stages: the size and pixel format are read from the file first, and the
 * pixels are decoded only if these pass the bounds. Both public methods share that test, but check
 * stops after it while read goes on to decode and shrink. A refusal or failed decode comes back as
 * a null image, with the reason in *error if the caller passed one.
 */
#include "picturereader.h"

#include <QCoreApplication>
#include <QImageReader>

namespace {

bool withinBounds(QImageReader &reader, QString *error)
{
    const QSize size = reader.size();
    if (!size.isValid())
        return true;
    // Widened to 64 bits before multiplying, since two int sides can overflow an int.
    const qint64 pixels = qint64(size.width()) * size.height();
    const QImage::Format format = reader.imageFormat();
    const int bits = format == QImage::Format_Invalid ? 32 : qMax(32, int(QImage::toPixelFormat(format).bitsPerPixel()));
    // At 32 bits the pixel limit decides: 60,000,000 pixels take 240,000,000 bytes, under the
    // 268,435,456 allowed. At 64 bits the byte limit comes first, at 33,554,432 pixels. Testing
    // pixels first also keeps the product with bits small.
    if (pixels <= PictureReader::maxPixels && pixels * bits / 8 <= PictureReader::maxBytes)
        return true;
    if (error)
        *error = QCoreApplication::translate("PictureReader", "图片太大（%1 × %2 像素），无法插入。请先把图片缩小再试。")
                     .arg(size.width())
                     .arg(size.height());
    return false;
}

} // namespace

bool PictureReader::check(const QString &path, QString *error)
{
    QImageReader reader(path);
    return withinBounds(reader, error);
}

QImage PictureReader::read(const QString &path, const QSize &fit, QString *error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!withinBounds(reader, error))
        return QImage();
    const QSize size = reader.size();
    const bool shrink = fit.isValid() && !fit.isEmpty() && size.isValid()
                        && (size.width() > fit.width() || size.height() > fit.height());
    const QSize target = shrink ? size.scaled(fit, Qt::KeepAspectRatio) : QSize();
    // Decoders that can (JPEG) decode straight at the smaller size.
    if (shrink && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QCoreApplication::translate("PictureReader", "无法读取这张图片。");
        return image;
    }
    // The reader's size is the one before auto-rotation, so a turned picture can still exceed fit:
    // 4000 × 3000 shrunk to 800 × 600 comes out as 600 × 800 and is scaled again to 450 × 600.
    // This also shrinks what the decoder gave at full size.
    if (shrink && image.size() != target && (image.width() > fit.width() || image.height() > fit.height()))
        image = image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
