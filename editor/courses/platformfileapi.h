#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The platform web API calls about published course files: the server-side unpack of an
// uploaded package (UnZipFn) and the deletion or existence check of a file or folder
// (deleteH5File). Each is one GET that waits in a local event loop. GUI thread only.
class PlatformFileApi
{
public:
    PlatformFileApi() = delete;

    struct Reply
    {
        bool ok = false;      // the request ended without a network error
        QByteArray body;
        QString code;         // "Code" of the reply object as text, "" when there is none
        QString message;      // "Message" likewise
    };

    // Query values go in percent-encoded, so that no path can end a value early.
    static QUrl unZipUrl(const QString &apiBase, const QString &zipFile, const QString &folder);
    // type 1 names a folder to delete, type 2 a file whose existence is asked.
    static QUrl deleteH5FileUrl(const QString &apiBase, const QString &fileUrl, int type);

    // Reads Code and Message of a reply body (a data literal, never run).
    static void readBody(Reply &reply);
    static Reply get(const QUrl &url);

    // On the platform API host of the service settings.
    static Reply unZip(const QString &zipFile, const QString &folder);
    static Reply deleteH5File(const QString &fileUrl, int type);
};
