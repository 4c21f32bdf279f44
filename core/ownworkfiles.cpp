#include "ownworkfiles.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const char kLock[] = "coursefiles.lock";
const char kJournal[] = "coursefiles.commit";
const char kCopyRecord[] = "coursecopy.record";
const int kRandomDigits = 6;

// One pattern a kind, on a file's last name part. The names of the course files' set are their
// writers' own (CourseFileSet, RenameSet, FileLock); the page data file is "json.js".
const QStringList &patterns()
{
    static const QStringList table{
        // The lock, and a lock file's private names while it is made or broken.
        QStringLiteral("coursefiles\\.lock(\\.breaking)?(\\.new-.*|\\.stale-.*)?"),
        // The journal, the journal being rewritten, and one set aside as untrusted.
        QStringLiteral("coursefiles\\.commit(\\.writing|\\.unreadable-.*)?"),
        // The copy's record of what it was made from, and its temporary while it is written.
        QStringLiteral("coursecopy\\.record(\\.[0-9a-f]{%1})?").arg(kRandomDigits),
        // A course file's new file and old second name, also as set aside by a repair.
        QStringLiteral("json\\.js\\.(new|old)(\\.left-.*|\\.unreadable-.*)?"),
        // A page data file's temporary.
        QStringLiteral("json\\.js\\.[0-9a-f]{%1}").arg(kRandomDigits),
        // A media file copied or downloaded into a page, until it is whole.
        QStringLiteral("\\..+\\.part"),
    };
    return table;
}

const QRegularExpression &ownName()
{
    static const QRegularExpression expression(QStringLiteral("^(?:%1)$").arg(patterns().join(QLatin1Char('|'))),
                                               QRegularExpression::DotMatchesEverythingOption);
    return expression;
}

} // namespace

namespace OwnWorkFiles {

QString courseFilesLock()
{
    return QString::fromLatin1(kLock);
}

QString courseFilesJournal()
{
    return QString::fromLatin1(kJournal);
}

QString courseCopyRecord()
{
    return QString::fromLatin1(kCopyRecord);
}

QString stagedName(const QString &name)
{
    return name + QStringLiteral(".new");
}

QString asideName(const QString &name)
{
    return name + QStringLiteral(".old");
}

QString temporaryName(const QString &leaf, quint32 random)
{
    return leaf + QStringLiteral(".%1").arg(random & 0xffffff, kRandomDigits, 16, QLatin1Char('0'));
}

bool isTemporaryOf(const QString &entry, const QString &leaf)
{
    if (entry.size() != leaf.size() + 1 + kRandomDigits || !entry.startsWith(leaf)
        || entry.at(leaf.size()) != QLatin1Char('.'))
        return false;
    for (int i = leaf.size() + 1; i < entry.size(); ++i) {
        const ushort c = entry.at(i).unicode();
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f'))
            return false;
    }
    return true;
}

bool isOwn(const QString &fileName)
{
    return ownName().match(fileName).hasMatch();
}

} // namespace OwnWorkFiles
