#include "coursepackageversion.h"

#include <QRegularExpression>

namespace {
const char kStamp[] = "yyyyMMddHHmmss";
}

CoursePackageVersion::CoursePackageVersion(const QDateTime &placed, qint64 size)
{
    // A package always has both; without either it names nothing.
    if (placed.isValid() && size >= 0) {
        m_placed = placed.toUTC();
        m_placed.setTime(QTime(m_placed.time().hour(), m_placed.time().minute(), m_placed.time().second()));
        m_size = size;
    }
}

QString CoursePackageVersion::text() const
{
    if (isNull())
        return QString();
    return m_placed.toString(QLatin1String(kStamp)) + QLatin1Char(' ') + QString::number(m_size);
}

CoursePackageVersion CoursePackageVersion::fromText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{14}) (\\d{1,18})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return CoursePackageVersion();
    const QString digits = m.captured(1);
    const QDateTime placed(QDate::fromString(digits.left(8), QStringLiteral("yyyyMMdd")),
                           QTime::fromString(digits.mid(8), QStringLiteral("HHmmss")), Qt::UTC);
    return CoursePackageVersion(placed, m.captured(2).toLongLong());
}

QString CoursePackageVersion::shownTime() const
{
    return isNull() ? QString() : m_placed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
