#pragma once

#include "softwareversion.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

class QNetworkAccessManager;

// The update web API as the updater asks it: the files of the update from the installed
// version ("/api/PlatformApi/Package?version_num=N", answer {"Info":[{"update_url":..,
// "sha256":..}, ...]}). Answers are read as data, never run.
class UpdateCheck
{
public:
    UpdateCheck() = delete;

    // "parm/p2" of "config.ini" in the current folder; 0 when the file or the key is missing.
    static int installedVersion();

    static QUrl packageUrl(int installedVersion);

    // One record per element of "Info", in the answer's order: update_url is the element's
    // "update_url" as text ("undefined" when it has none), sha256 its "sha256" in lower case
    // ("" when it has none). An answer whose "Info" is no array gives no record, and *isList
    // (when given) says whether it was a package list at all.
    static QList<struSoftwareVersion> packageListOfAnswer(const QByteArray &body, bool *isList = nullptr);

    // Asks for the package list of the installed version. False when none came (a network error,
    // or an answer that is no package list, such as a proxy's page): the list is then empty. An
    // empty list that came means nothing newer to fetch.
    static bool fetchPackageList(int installedVersion, QList<struSoftwareVersion> *list,
                                 QNetworkAccessManager *manager = nullptr);
};
