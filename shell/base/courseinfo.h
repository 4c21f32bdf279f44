#pragma once

#include <QString>

// One playable course of the catalogue: a program on a course disk (course_type 0) or a
// Flash course in the local course folder (course_type 1). Field names are those of the
// course list JSON.
struct CourseInfo
{
    QString original_key_str;   // descriptor text as read (disk courses)
    QString full_name;          // display name of a disk program
    QString exe_file_path;      // program to start (disk courses)
    QString swf_file_path;      // the course's "start.swf" (local courses)
    QString grade;
    QString term;
    QString subject;
    QString type;
    QString cdnum;
    QString flash_ver;
    QString subject_str;
    QString type_str;
    QString grade_str;
    QString term_str;
    QString cdnum_str;
    QString flash_ver_str;
    int course_type = 0;
};
