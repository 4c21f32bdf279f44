#pragma once

#include <QString>

// Where a course package lives on the way between the project folder, the course file
// server and the platform, and how far a transfer of it has come. Pure functions, but for
// the removal of the publishing packages.
class CoursePackagePaths
{
public:
    CoursePackagePaths() = delete;

    // The part of a path up to and including its last "/"; "" when it has none.
    static QString parentPart(const QString &path);
    // The part of a path up to, not including, its last "/"; "" when it has none.
    static QString withoutLastPart(const QString &path);
    // The text after the last "/"; the whole text when there is none.
    static QString lastPart(const QString &path);

    // The package made for publishing: <folder that holds the project>workTemp/user_course/<id>/<id>.zip.
    static QString publishZipPath(const QString &projectFolder, int projectId);
    // The folder uploaded for publishing (the package's folder, no trailing "/").
    static QString publishUploadDir(const QString &projectFolder, int projectId);
    // Removes the publishing packages beside the project folder (<id>/<id>.zip below
    // workTemp/user_course/, whatever course and however whole) and the folders that held
    // only them. Nothing else there is touched.
    static void removePublishPackages(const QString &projectFolder);
    // The server folder the upload goes into: "/work/user_course/".
    static QString remoteUploadDir();
    // The package on the course file server: "/work/user_course/<id>/<id>.zip".
    static QString remotePackage(int projectId);
    // The same paths as the platform web API takes them (no leading "/").
    static QString serverPackage(int projectId);                        // work/user_course/<id>/<id>.zip
    static QString serverFolder(int projectId);                         // work/user_course/<id>/
    static QString serverCourseFolder(int projectId);                   // work/user_course/<id>
    static QString publishedFolder(int projectId, const QString &name); // work/user_course/<id>/<name>
    // A downloaded package beside the project folder: <folder that holds it><id>.zip.
    static QString downloadZipPath(const QString &projectFolder, int projectId);

    // Percent of a publishing upload: value * 1000 / total / 10, integer arithmetic.
    static int uploadPercent(qlonglong value, qlonglong total);
    // Percent of a package download: value / total * 100 in double precision, cut.
    static int downloadPercent(qlonglong value, qlonglong total);
};
