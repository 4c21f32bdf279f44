#pragma once

#include <QString>
#include <QStringList>

// File, drive and screen helpers of the shell. Folder walks list folders and files
// together in case-insensitive name order, hidden entries left out, and enter each
// folder where it is met.

// The walks stay inside dirPath's tree: links that lead out of it are not followed, and
// folders deeper than this below dirPath are not entered.
constexpr int maxScanDepth = 16;

// Whether path (links resolved) lies in folder or below it.
bool isInsideFolder(const QString &path, const QString &folder);

// Depth-first search for the first file named fileName below dirPath; foundPath gets its
// absolute path. foundPath is untouched when nothing is found.
bool findFileRecursively(const QString &dirPath, const QString &fileName, QString &foundPath);

// Appends every file named fileName below dirPath (path built from dirPath and the
// names walked) and sets found when there is one; found is never reset.
void findFilesRecursively(const QString &dirPath, const QString &fileName, bool &found, QStringList &paths);

// Size and free bytes of a drive. A letter names a Windows drive root ("C:"); on other
// systems the letter '/' stands for the file system of the program's folder.
bool getDriveSpace(char driveLetter, qint64 &totalBytes, qint64 &freeBytes);
// The same for the file system that holds path.
bool getDriveSpace(const QString &path, qint64 &totalBytes, qint64 &freeBytes);

// text up to its last "." (the whole text when it has none).
QString fileNameWithoutSuffix(const QString &text);

// Scale factor of the primary screen from its logical DPI: 96 -> 1.0, 120 -> 1.25.
double systemScaleFactor();
double systemScaleFactor(double dpiX, double dpiY);
