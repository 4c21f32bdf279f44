#pragma once

#include <QDateTime>
#include <QString>

// One publication of a course as the platform holds it: its package on the course file server,
// named by the moment the server placed it there (UTC, to the second) and its size. Only a
// publication puts a package there, so nothing else done to the course on the platform (its
// settings edited, its row written by another program) changes it; a copy fetched or published
// as that package is made from this version. A null version: no package (nothing published).
class CoursePackageVersion
{
public:
    CoursePackageVersion() = default;
    CoursePackageVersion(const QDateTime &placed, qint64 size);

    bool isNull() const { return !m_placed.isValid(); }
    QDateTime placed() const { return m_placed; }
    qint64 size() const { return m_size; }

    // The stored form, "yyyyMMddHHmmss <size>"; "" for a null version.
    QString text() const;
    // The version the stored form names; null for "" and for any other text.
    static CoursePackageVersion fromText(const QString &text);
    // When it was published, in the teacher's local time.
    QString shownTime() const;

    bool operator==(const CoursePackageVersion &other) const
    {
        return m_placed == other.m_placed && m_size == other.m_size;
    }
    bool operator!=(const CoursePackageVersion &other) const { return !(*this == other); }

private:
    QDateTime m_placed;
    qint64 m_size = -1;
};
