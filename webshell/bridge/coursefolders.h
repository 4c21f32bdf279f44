#pragma once

#include <QString>

// Where the web shell keeps downloaded courses: the folder "work/Course" of the current
// folder. A page names a course by its folder on the course server ("/work/Course/c1101a/"),
// which mirrors the local layout: the course is on disk at current folder + that path.
namespace CourseFolders {

// The current folder + "/work/Course".
QString courseFolder();

// The local folder of a course the page names: current folder + remotePath, cleaned. Empty
// when it does not lie strictly inside courseFolder() ("/../../x/", "/work/Course/", "/work/"),
// so that nothing outside the course folder is ever made or deleted for a page.
QString localFolderOf(const QString &remotePath);

// Whether a local folder lies strictly inside courseFolder() (after cleaning; links resolved
// where the folder exists).
bool isInsideCourseFolder(const QString &localFolder);

// Removes the local folder of the download in hand (g_strCurFtpPath) when a download began to
// fill it (it carries the mark below), in up to three attempts, each only while it exists; the
// course folder stays. Nothing when no download is in hand: a course that was there before
// and of which nothing was fetched yet stays.
void removeFolderOfDownload();
// Removes the course a page names, with its mark of an unfinished download, whatever it holds.
void removeCourse(const QString &remotePath);

// A course folder that a download began to fill and did not finish carries a mark, from the
// first file fetched until the download ended whole; such a folder is never taken as a
// downloaded course. The marks lie in marksFolder() ("work/.incomplete"), beside the course
// folder, where no course a page names can lie: one file per course folder, named by a hash of
// its path in the course folder. A mark of an older version (".<folder>.incomplete" beside the
// folder) still counts, but only a plain file directly in the course folder, where downloads
// never write files.
QString marksFolder();
QString incompleteMarkerOf(const QString &localFolder);
bool isIncomplete(const QString &localFolder);
// Whether a path lies in a course folder (or is one) that carries the mark.
bool liesInIncomplete(const QString &path);
// Sets or removes the mark (only for a folder inside the course folder).
void markIncomplete(const QString &localFolder, bool incomplete);

} // namespace CourseFolders
