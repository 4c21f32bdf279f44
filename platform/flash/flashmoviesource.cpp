/*
 * Turns the text naming a movie into a source (remote, local file or in memory) and decides which
 * other files and addresses that movie may reach. fromText fixes the kind and the movie's folder;
 * localFileFor and remoteUrlFor then resolve relative paths below that folder, each answering only
 * for its own kind. allowsRemote judges full addresses against a list of bases and a remote
 * movie's own folder. Refusals come back as an empty value or false, without an error text.
 */
#include "flashmoviesource.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Servers read more than "." and ".." as a step: a servlet container drops a ";" parameter
// ("..;" is ".."), some decode once more ("%2e%2e", "%252e"), some split at "\\". A decoded
// path holding a segment that any of them takes for a step is refused.
bool hasDotSegment(const QString &decodedPath)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QString text = decodedPath;
    // Each round checks, then decodes once more. "%252e%252e" becomes "%2e%2e" after the first
    // round and ".." after the second, and the third finds it. The loop ends early when decoding
    // changes nothing.
    for (int round = 0; round < 4; ++round) {
        const QStringList segments = text.split(separators);
        for (const QString &segment : segments) {
            // What follows the first ";" is cut off, so "..;x=1" is compared as "..".
            const QString step = segment.section(QLatin1Char(';'), 0, 0);
            if (step == QLatin1String(".") || step == QLatin1String(".."))
                return true;
        }
        const QString again = QUrl::fromPercentEncoding(text.toUtf8());
        if (again == text)
            break;
        text = again;
    }
    return false;
}

// A relative path below a folder, with "." and ".." resolved; "" when it climbs out.
QString cleanRelative(const QString &relativePath)
{
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/'))
        || relativePath.contains(QLatin1Char('\\')) || relativePath.contains(QChar(0)))
        return QString();
    // "a/../b.swf" becomes "b.swf", while "a/../../b.swf" becomes "../b.swf" and is refused below,
    // as is a path that comes down to the folder itself.
    const QString cleaned = QDir::cleanPath(relativePath);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")) || cleaned == QLatin1String(".")
        || hasDotSegment(cleaned))
        return QString();
    return cleaned;
}

bool isHttp(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace

FlashMovieSource FlashMovieSource::fromText(const QString &movie)
{
    FlashMovieSource source;
    const QString text = movie.trimmed();
    if (text.isEmpty())
        return source;

    QString localPath;
    // Text that is no strict URL, such as a name with a space, gets an empty scheme and is treated
    // as a file name.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.isValid() ? url.scheme().toLower() : QString();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // An address ending in "/" names no movie and is refused.
        if (!isHttp(url) || url.fileName().isEmpty() || hasDotSegment(url.path(QUrl::FullyDecoded)))
            return source;
        source.m_kind = Remote;
        source.m_fileName = url.fileName();
        source.m_remoteFolder = url.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment);
        return source;
    }
    if (scheme == QLatin1String("file")) {
        // A file URL with a host points to another machine.
        if (!url.host().isEmpty())
            return source;
        localPath = url.toLocalFile();
    } else {
        // Anything else is a file name: "javascript:..." or "ftp://..." name no file here.
        localPath = text;
    }

    const QFileInfo info(localPath);
    // Links are resolved, so the folder is that of the real file; localFileFor needs this form for
    // its comparison. A missing file gives "".
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return source;
    const QFileInfo canonicalInfo(canonical);
    source.m_kind = LocalFile;
    source.m_localFolder = canonicalInfo.absolutePath();
    source.m_fileName = canonicalInfo.fileName();
    return source;
}

// No folder is set, so relative paths resolve to nothing for a movie in memory.
FlashMovieSource FlashMovieSource::fromMemory()
{
    FlashMovieSource source;
    source.m_kind = Memory;
    source.m_fileName = QStringLiteral("movie.swf");
    return source;
}

QString FlashMovieSource::localFileFor(const QString &relativePath) const
{
    if (m_kind != LocalFile)
        return QString();
    const QString relative = cleanRelative(relativePath);
    if (relative.isEmpty())
        return QString();
    const QString canonical = QFileInfo(m_localFolder + QLatin1Char('/') + relative).canonicalFilePath();
    // The path is compared after links are resolved, so a link leading out of the folder fails.
    // The added "/" keeps "/movies2/x" from passing as below "/movies".
    if (canonical.isEmpty() || !canonical.startsWith(m_localFolder + QLatin1Char('/')) || !QFileInfo(canonical).isFile())
        return QString();
    return canonical;
}

QUrl FlashMovieSource::remoteUrlFor(const QString &relativePath) const
{
    if (m_kind != Remote)
        return QUrl();
    const QString relative = cleanRelative(relativePath);
    if (relative.isEmpty())
        return QUrl();
    QUrl url = m_remoteFolder;
    // The folder's path ends in "/", so "/a/" and "b/c.xml" join to "/a/b/c.xml".
    url.setPath(m_remoteFolder.path() + relative);
    return url;
}

QString FlashMovieSource::originOf(const QUrl &url)
{
    if (!isHttp(url))
        return QString();
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') + QString::number(port);
}

bool FlashMovieSource::isBelow(const QUrl &url, const QUrl &base)
{
    const QString origin = originOf(url);
    if (origin.isEmpty() || !url.userInfo().isEmpty() || origin != originOf(base))
        return false;
    const QString path = url.path(QUrl::FullyDecoded);
    // The path must already be in clean form, apart from one "/" at the end: "/a/" passes, "/a//b"
    // does not.
    if (hasDotSegment(path) || (QDir::cleanPath(path) != path && QDir::cleanPath(path) + QLatin1Char('/') != path))
        return false;
    // The base's folder: its path with one "/" at the end ("/" for the whole origin).
    QString folder = QDir::cleanPath(base.path(QUrl::FullyDecoded));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // With the "/" added, the folder "/a" itself matches the base "/a", but "/ab" does not.
    return (path + QLatin1Char('/')).startsWith(folder);
}

bool FlashMovieSource::allowsRemote(const QUrl &url, const QList<QUrl> &allowedBases) const
{
    for (const QUrl &base : allowedBases) {
        if (isBelow(url, base))
            return true;
    }
    // A remote movie may reach its own folder without any listed base; the other kinds have only
    // the list.
    return m_kind == Remote && isBelow(url, m_remoteFolder);
}
