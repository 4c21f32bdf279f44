#pragma once

#include "courseinfo.h"

#include <QList>
#include <QMap>
#include <QString>

// The courses that play without a download: programs on course disks (USB sticks and
// CDs whose root holds "ActivationCourse.txt") and Flash courses in the local course
// folder, and the JSON array text the page receives of them.

// Appends the programs of every removable or optical volume that carries a descriptor
// (CourseDiskDescriptor). refused, when given, gets the volumes whose descriptor was refused
// (by their root) with what the teacher is told of each.
void scanCourseDrives(QList<CourseInfo> &list, QMap<QString, QString> *refused = nullptr);

// Appends the Flash courses in the sub-folders of folder (each named by its course key).
void scanLocalCourses(QList<CourseInfo> &list, const QString &folder);

// Appends the programs in driveRoot for the course key; false for an empty key.
bool parseCourseKey(QList<CourseInfo> &list, const QString &key, const QString &driveRoot);

// Indented JSON array, one object of 17 keys per record.
QString courseListToJson(const QList<CourseInfo> &list);

// Decoding of the course key codes.
QString subjectText(const QString &code);
QString typeText(const QString &code);               // general column
QString typeTextOfDiskProgram(const QString &code);  // disk programs of subjects "1" and "2"
QString gradeText(const QString &code);
QString termText(const QString &code);
// Subject of a disk program from its lower-case file name.
QString subjectTextOfProgram(const QString &lowerFileName);
QString subjectCodeOfProgram(const QString &lowerFileName);
