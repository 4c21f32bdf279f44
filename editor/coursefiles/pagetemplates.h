#pragma once

#include "courserecords.h"

#include <QList>
#include <QMap>
#include <QString>

// The installed course templates and the open page's folder: where a project lies below its
// parent folder, the template folder of each course variant, filling a page folder from a page
// template, switching the open page to another template variant, the media paths of the open
// page and the template type of each page key.
//
// Page folder parts come from course files and template rows: a part that is not made of plain
// names is refused, so nothing is written outside the project.
class PageTemplates
{
public:
    PageTemplates() = delete;

    // The parent folder of a project with a "/" at its end.
    static QString getCurProjectPath(const QString &path);

    // The course template of a variant: the working folder + "/sorla" for a PC course
    // (muBanType 1), + "/ydsorla" for any other value.
    static QString templateRoot(int muBanType);
    // Its page area: template root + "/vemoyw/html/1/page/flie"; a page template or a media
    // sub-folder is this + its sub-path ("/spoken/images").
    static QString templatePageArea(int muBanType);

    // Copies the files below src to the same places below dst, making the folders on the way;
    // a file already at its place is kept. With skipHtml, folders named "html" give only their
    // "font_src" files. Returns the number of files copied.
    static int copyTree(const QString &src, const QString &dst, bool skipHtml);

    // Makes the open page's folder below the selected lesson and column from the template
    // variant subDir. An existing page folder is never refilled; a missing template leaves the
    // folder empty and a system log line. False when a folder part is not plain.
    static bool copyNeiRongMuBanDir(const QString &subDir, const QString &htmlDir);
    // The open page moves to the template variant subDir (number variant): its folder is made,
    // and curKeWenNeiRongInfo, keWenNeiRongList and curNeiRongList carry the new variant. Only
    // for the teacher's choice of a variant (CPageEditorBase::movePageFolder), never while a
    // page is read: a visit changes no record and makes no folder.
    static bool changeNeiRongMuBan(const QString &subDir, int variant);

    // A media file of the open page: kind "img" gives <page base>/<subFolder>/<fileName>,
    // "media" <page base>/media/<fileName>, any other kind "". The page base is the page
    // folder without its last "/", or, with parentFolder, the folder above it.
    static QString getJsonImgPath(const QString &fileName, const QString &kind, bool parentFolder,
                                  const QString &subFolder);

    // Template type of a page key: what setMuBanType stored for it, 1 when nothing was.
    static int getMuBanType(const QString &key);
    static void setMuBanType(const QString &key, int type);
    // Every stored type by key.
    static QMap<QString, int> muBanTypes();
    // Forgets every stored type (a course is opened).
    static void clearMuBanTypes();
};
