#pragma once

#include <QDateTime>
#include <QString>

// Where a media file chosen for the open page goes, by the target key the asking editor (or
// window tool) names and the media kind (1 picture, 2 video, 3 audio), and the copy itself.
// Folders are built from the open page (strCurProjectPath, iCurKeWenId, iCurLanMuId and the
// folder parts of curKeWenNeiRongInfo); a folder part that is not plain gives no folder.
class PageMediaCopy
{
public:
    PageMediaCopy() = delete;

    // "" when the key has no row or the row does not take that kind. The new-character card
    // ("shengzi", "ydShengzi") keeps its own folders and has no row here.
    static QString targetFolder(const QString &key, int mediaKind);
    // Every row but "backgroundImg" and "mubiao" gives a clashing file a new name.
    static bool renamesOnClash(const QString &key);
    // The new name of a clashing file: "yyddHHmmss" read as a number, plus index, then the
    // extension of fileName from its last "." (the whole name when it has none).
    static QString stampName(const QString &fileName, int index, const QDateTime &now);

    struct Result
    {
        bool ok = false;
        QString targetPath;   // folder + file name
        QString fileName;
        QString error;
    };
    // Copies sourceFile into the key's folder (made when missing). A file already at the
    // target stays: the copy takes the stamp name, or, for the rows that keep names, the
    // existing file is the answer.
    static Result copyInto(const QString &sourceFile, const QString &key, int mediaKind, int index,
                           const QDateTime &now = QDateTime::currentDateTime());
};
