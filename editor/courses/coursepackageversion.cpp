/*
 * Normalises what is known of a package into a version that can be compared and stored as one line
 * of text. The constructor cuts the time to whole UTC seconds and drops unusable values; fromText
 * checks the form and then goes through that constructor, so a stored version reads back equal to
 * the one written.
 */
#include "coursepackageversion.h"

#include <QRegularExpression>

namespace {
const char kStamp[] = "yyyyMMddHHmmss";
const QChar kNotTold = QLatin1Char('-');
}

CoursePackageVersion::CoursePackageVersion(const QDateTime &placed, qint64 size, const QString &publication)
{
    static const QRegularExpression id(QStringLiteral("^[0-9a-f]{32}$"));
    if (placed.isValid()) {
        m_placed = placed.toUTC();
        // The stored form has no milliseconds; kept here, they would make a version differ from
        // its own text read back.
        m_placed.setTime(QTime(m_placed.time().hour(), m_placed.time().minute(), m_placed.time().second()));
    }
    m_size = size >= 0 ? size : -1;
    // Any other id is dropped, leaving the version to be named by time and size.
    if (id.match(publication).hasMatch())
        m_publication = publication;
}

QString CoursePackageVersion::text() const
{
    if (isNull())
        return QString();
    QString out = (m_placed.isValid() ? m_placed.toString(QLatin1String(kStamp)) : QString(kNotTold))
        + QLatin1Char(' ') + (m_size >= 0 ? QString::number(m_size) : QString(kNotTold));
    if (!m_publication.isEmpty())
        out += QLatin1Char(' ') + m_publication;
    return out;
}

CoursePackageVersion CoursePackageVersion::fromText(const QString &text)
{
    // At most 18 digits, so the size always fits a qint64.
    static const QRegularExpression form(QStringLiteral("^(\\d{14}|-) (\\d{1,18}|-)(?: ([0-9a-f]{32}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return CoursePackageVersion();
    const QString digits = m.captured(1);
    const QDateTime placed = digits == kNotTold
        ? QDateTime()
        : QDateTime(QDate::fromString(digits.left(8), QStringLiteral("yyyyMMdd")),
                    QTime::fromString(digits.mid(8), QStringLiteral("HHmmss")), Qt::UTC);
    // Fourteen digits may still be no date, such as 20240230120000 for 30 February; the whole text
    // is then refused.
    if (digits != kNotTold && !placed.isValid())
        return CoursePackageVersion();
    const qint64 size = m.captured(2) == kNotTold ? -1 : m.captured(2).toLongLong();
    return CoursePackageVersion(placed, size, m.captured(3));
}

QString CoursePackageVersion::shownTime() const
{
    return m_placed.isValid() ? m_placed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
