#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>

// What each page key stands for, how the course files name a page's key in its URL, and
// where a page keeps its files. Plain data; nothing here touches the disk.
class PageKeyTable
{
public:
    PageKeyTable() = delete;

    struct Entry
    {
        QString pageKey;
        QString editorClass;   // empty: no editor shows the page
        QString dataVariable;  // empty: nothing writes the page's data file
    };

    struct UrlMarker
    {
        QString marker;        // case-sensitive text looked for in the page URL
        QString pageKey;
    };

    // Every page key, one entry each.
    static const QList<Entry> &entries();
    // The entry of a key (exact, case-sensitive); an empty entry for an unknown key.
    static Entry entry(const QString &pageKey);
    static QString editorClass(const QString &pageKey);
    static QString dataVariable(const QString &pageKey);

    // The URL markers in the order they are tried: overlapping markers ("ydSpokenTwo" and
    // "ydSpoken", "keWen/shiZi" and "shiZi") rely on it.
    static const QList<UrlMarker> &urlMarkers();
    // Key of the first marker that occurs in the URL after its first character; empty when
    // none does. Page URLs start with "../html/", so a marker at position 0 is not one.
    static QString pageKeyFromUrl(const QString &url);

    // projectPath + "/vemoyw/html/" + lesson id + "/" + column id + "/" + htmlDir +
    // htmlSubDir. htmlSubDir carries its own trailing slash, so nothing is put in between.
    static QString pageFolder(const QString &projectPath, int keWenId, int lanMuId,
                              const QString &htmlDir, const QString &htmlSubDir);
    // The folder of a page of the selected lesson and column of the open course
    // (strCurProjectPath, iCurKeWenId, iCurLanMuId), not of the ids the record holds.
    static QString currentPageFolder(const struKeWenNeiRongInfo &page);
    // The page's data file and the folder of its backups, below a page folder.
    static QString pageDataFile(const QString &pageFolder);
    static QString pageDataBackupFolder(const QString &pageFolder);

    // File name of the course background picture: strBackgroundImg, or "bg.png" when empty.
    static QString backgroundImageName();
};
