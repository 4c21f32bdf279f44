#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Where a movie and the files beside it come from, and which addresses the movie may reach.
//
// A movie is named by a local file path (absolute, relative to the current folder, or a file:
// address) or by an http(s) address; any other text names no movie. The movie's own folder is
// its course folder: the player page addresses the movie and everything beside it as
// "<scheme>://local/course/<path below that folder>", and nothing above it. Besides the course
// folder, a movie may reach what lies below the base addresses that the host allows (the
// course file server's): same scheme, host and port, and a path inside the base's path. Other
// paths of the same server (a web API beside the files) stay out of reach. No remote path
// holds a segment that a server may take for a step up: "..", "..;param", or such a segment
// spelled with "%2e", "%2f" or "\\", encoded once or twice.
class FlashMovieSource
{
public:
    enum Kind { None, LocalFile, Remote, Memory };

    FlashMovieSource() = default;
    static FlashMovieSource fromText(const QString &movie);
    static FlashMovieSource fromMemory();

    Kind kind() const { return m_kind; }
    bool isValid() const { return m_kind != None; }
    // Local movies: the canonical folder of the movie; remote movies: the folder address (ends "/").
    QString localFolder() const { return m_localFolder; }
    QUrl remoteFolder() const { return m_remoteFolder; }
    // The movie's path below the course folder (its file name).
    QString fileName() const { return m_fileName; }

    // The local file for a path below the course folder, or "" when the path leaves the folder
    // (also through a link) or names no file.
    QString localFileFor(const QString &relativePath) const;
    // The remote address for a path below the course folder, or an invalid address when the path
    // leaves the folder.
    QUrl remoteUrlFor(const QString &relativePath) const;

    // True when a remote address lies in the course folder (remote movies) or below one of the
    // allowed bases. The address's path must already be clean (no "." or ".." steps).
    bool allowsRemote(const QUrl &url, const QList<QUrl> &allowedBases) const;
    // True when url has base's origin, no user info, and a clean path inside base's path
    // (whole path segments: "/files" holds "/files/a" but not "/filesX").
    static bool isBelow(const QUrl &url, const QUrl &base);

    // The origin of an address ("http://host:port"), for comparing.
    static QString originOf(const QUrl &url);

private:
    Kind m_kind = None;
    QString m_localFolder;
    QUrl m_remoteFolder;
    QString m_fileName;
};
