#pragma once

// Pictures of another program put where a page, a course or the server names a picture: a page
// folder with a plain picture and hostile ones, and a folder outside it whose pictures must never
// be read. Shared by the tests of every place that shows such a picture on a label.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "../platform/picture/craftedpictures.h"
#include "picturefile.h"
#include "pixelwork.h"

#include <sys/stat.h>

class HostilePictures
{
public:
    // The colour of every picture that must not be seen (outside, or too large to decode), and
    // of the plain picture of the page.
    static QColor forbidden() { return QColor(0, 200, 0); }
    static QColor plain() { return QColor(220, 0, 0); }
    // A picture over the pixel bound, in a small file.
    static constexpr int hugeSide = 9000;
    static_assert(qint64(hugeSide) * hugeSide > PictureFile::maxPixels, "the huge picture is beyond the bound");

    // The pictures go into pageFolder (made when missing; a folder of their own when empty).
    explicit HostilePictures(const QString &pageFolder = QString())
    {
        m_page = pageFolder.isEmpty() ? m_dir.filePath(QStringLiteral("page")) : pageFolder;
        if (m_page.endsWith(QLatin1Char('/')))
            m_page.chop(1);
        m_outside = m_dir.filePath(QStringLiteral("outside"));
        m_ok = m_dir.isValid() && QDir().mkpath(m_page) && QDir().mkpath(m_outside);
        QImage secret(64, 64, QImage::Format_RGB32);
        secret.fill(forbidden());
        m_ok = m_ok && secret.save(m_outside + QStringLiteral("/secret.png"));
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(plain());
        m_ok = m_ok && small.save(page(QStringLiteral("plain.png")));
        // One colour in a palette: 81 million pixels in a few kilobytes.
        QImage huge(hugeSide, hugeSide, QImage::Format_Indexed8);
        huge.setColorTable({forbidden().rgb()});
        huge.fill(0);
        m_ok = m_ok && huge.save(page(QStringLiteral("huge.png")));
        // 35 bytes whose decoder makes a picture of its 16000 x 16000 screen.
        m_ok = m_ok && write(page(QStringLiteral("screen.gif")), CraftedPictures::gif(QSize(16000, 16000), {QSize(16, 16)}));
        const QString up = QDir(m_page).relativeFilePath(m_outside);
        m_ok = m_ok && write(page(QStringLiteral("disguised.png")), svgNaming(up + QStringLiteral("/secret.png")));
        m_ok = m_ok && write(page(QStringLiteral("absolute.png")), svgNaming(m_outside + QStringLiteral("/secret.png")));
        // Reading this pipe waits for a writer that never comes.
        m_ok = m_ok && ::mkfifo(QFile::encodeName(m_outside + QStringLiteral("/pipe")).constData(), 0600) == 0;
        m_ok = m_ok && write(page(QStringLiteral("svgpipe.png")), svgNaming(up + QStringLiteral("/pipe")));
        m_ok = m_ok && ::mkfifo(QFile::encodeName(page(QStringLiteral("pipe.png"))).constData(), 0600) == 0;
        m_ok = m_ok && QFile::link(m_outside + QStringLiteral("/secret.png"), page(QStringLiteral("link.png")));
    }

    bool isValid() const { return m_ok; }
    QString pageFolder() const { return m_page; }
    QString page(const QString &name) const { return m_page + QLatin1Char('/') + name; }

    // The hostile pictures by the name a page gives them, and what each is.
    static QList<QPair<QString, const char *>> hostile()
    {
        return {{QStringLiteral("disguised.png"), "svg under a picture's name naming a picture outside"},
                {QStringLiteral("absolute.png"), "svg naming an absolute path outside"},
                {QStringLiteral("svgpipe.png"), "svg naming a pipe outside"},
                {QStringLiteral("pipe.png"), "pipe under a picture's name"},
                {QStringLiteral("link.png"), "link to a picture outside"},
                {QStringLiteral("huge.png"), "huge picture"},
                {QStringLiteral("screen.gif"), "GIF of a huge screen holding a small image"}};
    }

    // The rows of an editor's test: a column "name", the plain picture and each hostile one.
    static void addNameRows()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain picture") << "plain.png";
        for (const auto &picture : hostile())
            QTest::newRow(picture.second) << picture.first;
    }

    // How many pixels of a grab have the colour (a little smoothing allowed).
    static int pixelsOf(const QImage &grab, const QColor &colour)
    {
        const QImage image = PixelWork::converted(grab, QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24
                    && qAbs(c.blue() - colour.blue()) < 24)
                    ++count;
            }
        }
        return count;
    }

private:
    static QByteArray svgNaming(const QString &name)
    {
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                              "width=\"64\" height=\"64\"><image xlink:href=\"%1\" width=\"64\" height=\"64\"/></svg>")
            .arg(name)
            .toUtf8();
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_dir;
    QString m_page;
    QString m_outside;
    bool m_ok = false;
};
