/*
 * Reads and writes the one video record of the video page. The two sides are not symmetric: read
 * hands back the alignment word and the source with its folder, while write takes an alignment
 * number and a bare file name and adds "media/" itself, so a source goes through videoName before
 * it is written again.
 */
#include "shipinpagefile.h"

#include "picturetext.h"
#include "scriptdatareader.h"

struShiPinInfo ShiPinPageFile::read(const DataValue &root)
{
    struShiPinInfo info;
    info.align = ScriptDataReader::str(root, QStringLiteral("align"));
    info.src = ScriptDataReader::str(root, QStringLiteral("src"));
    info.title = ScriptDataReader::str(root, QStringLiteral("title"));
    return info;
}

QString ShiPinPageFile::videoName(const QString &src)
{
    if (src.isEmpty() || src == QLatin1String("media/"))
        return QString();
    // Only the first "/" counts: "media/a/b.mp4" gives "a/b.mp4".
    const int slash = src.indexOf(QLatin1Char('/'));
    return slash < 0 ? src : src.mid(slash + 1);
}

PageLiteralWriter ShiPinPageFile::write(int align, const QString &videoName, const QString &title)
{
    PageLiteralWriter w(QStringLiteral("videoData"));
    w.beginObject();
    w.member(QStringLiteral("align"), align == 1 ? QStringLiteral("left") : QStringLiteral("center"));
    w.member(QStringLiteral("src"), QStringLiteral("media/") + PictureText::withoutLineFeeds(videoName));
    w.member(QStringLiteral("title"), PictureText::withoutLineFeeds(title.trimmed()));
    w.endObject();
    return w;
}
