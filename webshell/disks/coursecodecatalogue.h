#pragma once

#include <QList>
#include <QString>

// One course found on a course disk.
struct struDiskCourse
{
    QString strDir;             // the disk's folder (g_strDiskDir when its code was read)
    QString strCourseNameFrom;  // sub-course code: a rule's prefix, grade digit and term letter
    QString strExeName;         // launcher program of the sub-course
    QString strCourseName;      // title
    QString strKeMu;            // subject or series
    QString strNianJi;          // grade
    QString strXueQi;           // term
    QString strBanBen;          // edition (the volume of series 6)
};

// The courses of the disks found by the last scan; the disk being read; the title of the disk
// read last. GUI thread only.
extern QList<struDiskCourse> g_listDiskCourse;
extern QString g_strDiskDir;
extern QString g_strDiskCourseTitle;

// The course-code catalogue: a disk's descriptor text into its course records.
//
// A plain code reads by position: subject digit (1 语文, 2 数学, 3 英语), two edition digits
// ("10" 简装版, "20" 精装版, "30" 教师版), grade digit (1-6), term letter ("a" 上册, "b" 下册).
// Bundle and series codes are recognised by the rules of parseCourseCode.

// Appends the disk's records to g_listDiskCourse (with strDir = g_strDiskDir) and returns the
// course's title. The code is the text without a leading "c", cut before its first "-"
// (without "-" the whole text, line end included).
QString parseCourseCode(const QString &descriptorText);

// The code a descriptor text carries (as parseCourseCode reads it).
QString courseCodeOf(const QString &descriptorText);

// The default launcher of a subject or series digit ("1" "tovrak.exe" ... "6" "kamiru.exe").
QString launcherForSubject(const QString &digit);

QString subjectName(const QString &digit);
QString editionName(const QString &digits);
QString gradeName(int grade);
QString termName(const QString &letter);

// Display names of the three course series.
QString seriesName(int series);   // 4, 5 or 6
