#pragma once

#include "softwareversion.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The latest version of the main program, as the platform's update web API gives it
// ("/api/PlatformApi/NewEdition", answer {"Code":0,"Info":<number>}), and what the web
// shell's page is told of it.
class VersionCheck
{
public:
    VersionCheck() = delete;

    // The shell's own version: its number and the text the page shows.
    static constexpr int localVersion = 22;
    static const char *const versionString;   // "V2.3.0.2", vemo's 2.3.0.2

    // Base address of the update web API (platform/update_api, else platform/api_base).
    static QString apiBase();
    static QUrl newEditionUrl();

    // How long an answer of the update web API may take as a whole, in ms.
    static constexpr int answerDeadline = 15000;

    // GET with Content-Type "application/json" through the manager; the reply is aborted when
    // its whole answer has not come within timeoutMs (however often bytes arrive).
    static QNetworkReply *get(const QUrl &url, QNetworkAccessManager *manager, int timeoutMs = answerDeadline);

    // get(), waiting in a local event loop that lets timers and network events run but no user
    // input. True when an answer came without network error; *body then holds it. A request
    // whose whole answer has not come within timeoutMs fails, and *timedOut says so.
    static bool fetch(const QUrl &url, QByteArray *body, QNetworkAccessManager *manager = nullptr,
                      int timeoutMs = answerDeadline, bool *timedOut = nullptr);

    // The number of "Info" in an answer (read as data, never run), read as text and then as a
    // decimal number: 0 when it is missing or no number.
    static int versionOfAnswer(const QByteArray &body);

    // The latest version from the platform: false (and *version untouched) on a network error;
    // *timedOut tells whether the answer ran out of time.
    static bool fetchLatestVersion(int *version, QNetworkAccessManager *manager = nullptr, bool *timedOut = nullptr);

    // The page's version object from the last answer (its first record), the local version and
    // the skipped one: "iUpdate" 1 when the server's number is greater than localVersion;
    // "iNotice" 1 unless it equals skipVersion or is localVersion or lower. An empty list
    // (offline, or the request failed) means no answer: no update and no notice.
    static QJsonObject versionObject(const QList<struSoftwareVersion> &answer, int localVersion, int skipVersion);
};
