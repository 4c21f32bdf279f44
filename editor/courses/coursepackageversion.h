#pragma once

#include <QDateTime>
#include <QString>

// One publication of a course as the platform holds it: its package on the course file server,
// named by the publication id the package carries (PackagePublication), the moment the server
// placed it there (UTC, to the second) and its size, as far as the server tells them. Only a
// publication puts a package there, so nothing else done to the course on the platform (its
// settings edited, its row written by another program) changes it; a copy fetched or published
// as that package is made from this version. The id tells apart two publications the server
// placed in one second with one size; a package of a build before ids is named by its time and
// size alone. A null version names nothing: no package, or one the server tells too little of.
class CoursePackageVersion
{
public:
    CoursePackageVersion() = default;
    // placed invalid and size -1 where the server does not tell them; publication "" where the
    // package carries none.
    CoursePackageVersion(const QDateTime &placed, qint64 size, const QString &publication = QString());

    bool isNull() const { return m_publication.isEmpty() && (!m_placed.isValid() || m_size < 0); }
    QDateTime placed() const { return m_placed; }
    qint64 size() const { return m_size; }
    QString publication() const { return m_publication; }

    // The stored form, "<yyyyMMddHHmmss> <size>" and " <publication>" where there is one, "-"
    // for what the server did not tell; "" for a null version.
    QString text() const;
    // The version the stored form names; null for "" and for any other text.
    static CoursePackageVersion fromText(const QString &text);
    // When it was published, in the teacher's local time; "" where the server does not tell.
    QString shownTime() const;

    bool operator==(const CoursePackageVersion &other) const
    {
        return m_placed == other.m_placed && m_size == other.m_size && m_publication == other.m_publication;
    }
    bool operator!=(const CoursePackageVersion &other) const { return !(*this == other); }

private:
    QDateTime m_placed;
    qint64 m_size = -1;
    QString m_publication;
};
