/*
 * Turns one line of a folder listing into an entry by trying the Unix pattern first and the DOS
 * pattern only when that fails. The captured columns fill the fields directly, and a line that
 * matches neither comes back as the default, invalid entry. Times are taken as local time,
 * whatever zone the server uses.
 */
#include "ftpurlinfo.h"

#include <QFileDevice>
#include <QRegularExpression>

namespace {

// The group column is optional: with an owner alone, capture 4 is empty. Just one space is eaten
// before the name, so further leading spaces stay part of it.
const QRegularExpression &unixLine()
{
    // type+mode, links, owner, group, size, "Mon dd hh:mm" or "Mon dd yyyy", one space, name
    static const QRegularExpression re(QStringLiteral(
        "^([\\-dlpscbD])([\\-rwxsStTL]{9})[+@.]?\\s+\\d+\\s+(\\S+)\\s+(?:(\\S+)\\s+)?(\\d+)\\s+"
        "([A-Za-z]{3})\\s+(\\d{1,2})\\s+(\\d{1,2}:\\d{2}|\\d{4})\\s(.*)$"));
    return re;
}

const QRegularExpression &dosLine()
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{2})-(\\d{2})-(\\d{2,4})\\s+(\\d{1,2}):(\\d{2})([AaPp][Mm])\\s+(<DIR>|\\d+)\\s+(.+)$"));
    return re;
}

int unixPermissions(const QString &mode)
{
    static const int bits[9] = {
        QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner,
        QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup,
        QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther};
    int p = 0;
    for (int i = 0; i < 9 && i < mode.size(); ++i) {
        const QChar c = mode.at(i);
        // Capital S and T mark a special bit without execute, while lowercase s and t include
        // execute: "rws" gives the owner all three bits, "rwS" only read and write.
        if (c != QLatin1Char('-') && c != QLatin1Char('S') && c != QLatin1Char('T'))
            p |= bits[i];
    }
    return p;
}

} // namespace

FtpUrlInfo FtpUrlInfo::fromListLine(const QByteArray &rawLine)
{
    FtpUrlInfo info;
    QByteArray bytes = rawLine;
    // A carriage return left by splitting at line feeds would otherwise become part of the name.
    while (bytes.endsWith('\r') || bytes.endsWith('\n'))
        bytes.chop(1);
    const QString line = QString::fromLatin1(bytes);

    QRegularExpressionMatch m = unixLine().match(line);
    if (m.hasMatch()) {
        const QChar type = m.captured(1).at(0);
        QString name = m.captured(9);
        info.m_symLink = type == QLatin1Char('l');
        if (info.m_symLink) {
            const int arrow = name.indexOf(QLatin1String(" -> "));
            if (arrow >= 0)
                name.truncate(arrow);
        }
        info.m_dir = type == QLatin1Char('d') || type == QLatin1Char('D');
        // Links, devices, pipes and sockets are neither file nor folder, so callers that test
        // isFile() pass over them.
        info.m_file = type == QLatin1Char('-');
        info.m_permissions = unixPermissions(m.captured(2));
        info.m_owner = m.captured(3);
        info.m_group = m.captured(4);
        info.m_size = m.captured(5).toLongLong();

        static const char *const months[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                               "jul", "aug", "sep", "oct", "nov", "dec"};
        // Stays 0 for a month name that is not English; the entry is then still valid but has no
        // time.
        int month = 0;
        for (int i = 0; i < 12; ++i)
            if (m.captured(6).compare(QLatin1String(months[i]), Qt::CaseInsensitive) == 0)
                month = i + 1;
        const int day = m.captured(7).toInt();
        const QString yearOrTime = m.captured(8);
        if (month > 0) {
            if (yearOrTime.contains(QLatin1Char(':'))) {
                // no year: the most recent such date not in the future
                const QDate today = QDate::currentDate();
                QDate d(today.year(), month, day);
                // One day of grace allows for a server whose date is ahead of ours: on 10 March
                // 2024, "Mar 11" stays in 2024 and "Mar 12" becomes 2023.
                if (d > today.addDays(1))
                    d = QDate(today.year() - 1, month, day);
                info.m_lastModified = QDateTime(d, QTime::fromString(yearOrTime, QStringLiteral("h:mm")));
            } else {
                info.m_lastModified = QDateTime(QDate(yearOrTime.toInt(), month, day), QTime(0, 0));
            }
        }
        info.m_name = name;
        info.m_valid = !name.isEmpty();
        return info;
    }

    m = dosLine().match(line);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years turn at 70: 69 gives 2069, 70 gives 1970.
        if (m.captured(3).size() == 2)
            year += year < 70 ? 2000 : 1900;
        // The remainder makes 12 o'clock zero before PM adds its 12 hours: 12:30AM becomes 0:30
        // and 12:30PM stays 12:30.
        int hour = m.captured(4).toInt() % 12;
        if (m.captured(6).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
            hour += 12;
        info.m_lastModified = QDateTime(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                                        QTime(hour, m.captured(5).toInt()));
        info.m_dir = m.captured(7) == QLatin1String("<DIR>");
        info.m_file = !info.m_dir;
        if (info.m_file)
            info.m_size = m.captured(7).toLongLong();
        // This form has no mode column, so the owner's read and write bits are a fixed assumption.
        info.m_permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        info.m_name = m.captured(8);
        info.m_valid = !info.m_name.isEmpty();
    }
    return info;
}
