#include "coursefoldername.h"

#include "insidefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

bool refusedInName(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c);
}

} // namespace

QString CourseFolderName::fromCourseName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(refusedInName(c) ? QLatin1Char('_') : c);

    int start = 0;
    while (start < safe.size() && (safe.at(start) == QLatin1Char('.') || safe.at(start).isSpace()))
        ++start;
    safe = safe.mid(start);

    // Cut on a character boundary, never inside a surrogate pair.
    int end = 0;
    int bytes = 0;
    while (end < safe.size()) {
        const int width = safe.at(end).isHighSurrogate() && end + 1 < safe.size() ? 2 : 1;
        const int size = safe.mid(end, width).toUtf8().size();
        if (bytes + size > kMaxBytes)
            break;
        bytes += size;
        end += width;
    }
    safe.truncate(end);

    while (!safe.isEmpty() && (safe.endsWith(QLatin1Char('.')) || safe.at(safe.size() - 1).isSpace()))
        safe.chop(1);
    return safe;
}

bool CourseFolderName::isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool CourseFolderName::isPlainSubPath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    int names = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // Only the first and the last part may be empty (a leading or trailing "/").
        if (part.isEmpty() && (i == 0 || i == parts.size() - 1))
            continue;
        if (!isPlainName(part))
            return false;
        ++names;
    }
    return names > 0;
}

QString CourseFolderName::spelledAsOnDisk(const QString &root, const QString &subPath, QString *link)
{
    if (link)
        link->clear();
    // Each part is looked at beneath root without following a link, from a folder already
    // found to be a real one.
    const InsideFolder top(root);
    QStringList parts = subPath.split(QLatin1Char('/'));
    QString at;   // the folders found so far, relative to root
    // One look at each name (on a share each is a round trip): a folder or a link.
    auto kindOf = [&top](const QString &name) -> mode_t {
        struct stat st;
        return top.stat(name, &st) && (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) ? (st.st_mode & S_IFMT) : 0;
    };
    for (QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        const QString exact = at.isEmpty() ? part : at + QLatin1Char('/') + part;
        if (!top.isOpen())
            break;
        QString found = exact;
        mode_t kind = kindOf(exact);
        if (kind == 0) {
            // The first of the names that differ only in case, so the choice is the same every time.
            const QStringList there = QDir(root + QLatin1Char('/') + at)
                                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot,
                                                     QDir::Name);
            const auto match = std::find_if(there.cbegin(), there.cend(), [&](const QString &name) {
                return name.compare(part, Qt::CaseInsensitive) == 0
                       && (kind = kindOf(at.isEmpty() ? name : at + QLatin1Char('/') + name)) != 0;
            });
            if (match == there.cend())
                break;   // nothing below a folder that is not there
            part = *match;
            found = at.isEmpty() ? part : at + QLatin1Char('/') + part;
        }
        if (S_ISLNK(kind)) {
            if (link)
                *link = top.filePath(found);
            return QString();
        }
        at = found;
    }
    return root + parts.join(QLatin1Char('/'));
}
