#include "pageconflict.h"

#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "pagedatafile.h"
#include "localcause.h"
#include "pagefileversions.h"
#include "twowayquestion.h"

#include <cerrno>

#include <QDate>
#include <QDir>
#include <QScopeGuard>

namespace {

// A page saved over and over by others while she answers: asked about each newer save, up to
// this many, then kept as the others saved it and hers as a copy.
const int kRounds = 5;

PageConflict::Copies &copies()
{
    static PageConflict::Copies made;
    return made;
}

QString whenText(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    return when.date() == QDate::currentDate() ? when.toString(QStringLiteral("HH:mm:ss"))
                                               : when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Her answer: true to put hers on the page. Keeping both as the other saved it is the default
// (Enter), and what closing the box does.
bool askMine(const QString &file, const SavedBy::Writer &writer, const QString &copyTitle, bool last)
{
    const QString when = whenText(writer.when);
    const QString saved = when.isEmpty() ? PageConflict::tr("%1在你打开以后，又被%2保存过。").arg(PageDataFile::nameInCourse(file), PageConflict::whoText(writer))
                                         : PageConflict::tr("%1在你打开以后，又被%2保存过（%3）。")
                                               .arg(PageDataFile::nameInCourse(file), PageConflict::whoText(writer), when);
    if (last) {
        // Saved by others again and again while she answered: kept as they saved it.
        CMethodJieXi::writeSystemLog(QStringLiteral("page saved by others again and again, theirs kept: %1").arg(file));
        return false;
    }
    return TwoWayQuestion::ask(saved + QLatin1Char('\n')
                                   + PageConflict::tr("两份都会留下，另一份放进紧跟在它后面的新的一页“%1”：\n"
                                                      "保留两份：这一页用那次保存的内容，你的修改放进“%1”。\n"
                                                      "用我的：这一页换成你的修改，那次保存的内容放进“%1”。")
                                         .arg(copyTitle),
                               PageConflict::tr("用我的"), PageConflict::tr("保留两份"));
}

// What a save of hers found set aside (she saved at the same moment as two others, the page keeps
// one of them) becomes a copy of the page beside it, as a version kept apart does, and she is
// told; where none can be made it stays where it lies, which the log names.
void keepSetAside(PageFileVersions &versions)
{
    for (const PageFileVersions::SetAside &aside : versions.takeSetAside()) {
        const QString page = PageDataFile::nameInCourse(aside.file);
        const QString who = PageConflict::whoText(aside.writer);
        QString error;
        int cause = 0;
        const QString title = copies().nextTitle && copies().make ? copies().nextTitle(aside.file) : QString();
        const QString place = aside.bytes.isEmpty() || title.isEmpty() ? QString()
                                                                       : copies().make(aside.file, aside.bytes, title, &error, &cause);
        if (place.isEmpty()) {
            CMethodJieXi::writeSystemLog(QStringLiteral("page saved at the same moment not kept as a copy, it lies at %1: %2")
                                             .arg(aside.path, error));
            DialogRunner::showNotice(PageConflict::tr("%1在你保存的同一时刻，还被%2保存过一次。那次保存的内容没能放进新的一页，"
                                                      "它留在这一页的文件夹里（位置写在当天的日志里）。")
                                         .arg(page, who));
            continue;
        }
        PageFileVersions::drop(aside);
        CMethodJieXi::writeSystemLog(QStringLiteral("page saved at the same moment kept as a copy: %1").arg(aside.path));
        DialogRunner::showNotice(PageConflict::tr("%1在你保存的同一时刻，还被%2保存过一次，那次保存的内容放进了新的一页：%3。")
                                     .arg(page, who, place));
    }
}

} // namespace

void PageConflict::setCopies(const Copies &made)
{
    copies() = made;
}

QString PageConflict::whoText(const SavedBy::Writer &writer)
{
    if (!writer.computer.isEmpty() && !writer.thisComputer)
        return tr("电脑“%1”上的用户“%2”").arg(writer.computer, writer.account);
    if (!writer.account.isEmpty() && !writer.thisAccount)
        return writer.computer.isEmpty() ? tr("用户“%1”").arg(writer.account) : tr("这台电脑上的用户“%1”").arg(writer.account);
    return tr("另一个程序或另一台电脑");
}

PageConflict::Outcome PageConflict::resolve(const QString &file, const QByteArray &mine, PageFileVersions &versions)
{
    Outcome outcome;
    const auto failed = [&outcome](const QString &error, int cause) {
        outcome.error = error;
        outcome.cause = cause;
        CMethodJieXi::writeSystemLog(QStringLiteral("page saved by someone else not kept apart: %1").arg(error));
        return outcome;
    };
    // Kept before she is asked, and whatever the way out.
    const auto keepLast = qScopeGuard([&versions] { keepSetAside(versions); });
    for (int round = 0; round <= kRounds; ++round) {
        keepSetAside(versions);
        PageDataFile::Content theirs = PageDataFile::read(file);
        // Not answered (a share's server): nothing is known of it, and nothing is written.
        if (!theirs.opened && (theirs.cause == EIO || LocalCause::of(theirs.cause) == LocalCause::Kind::NoAnswer))
            return failed(theirs.error, theirs.cause);
        // Gone since she read it: what it held last lies in its newest backup (a colleague's
        // replace cut off on a share leaves it there), and is asked about unless it is what she
        // read or what she saves.
        const bool gone = !theirs.opened && theirs.cause == ENOENT;
        if (gone) {
            const PageDataFile::Content kept = PageDataFile::newestBackup(file);
            if (kept.opened && !kept.tooLarge && kept.sha256 != versions.of(file))
                theirs = kept;
        }
        if (!theirs.opened || (!theirs.tooLarge && theirs.bytes == mine)) {
            // Gone with nothing of anyone's to keep, or what she saves: hers goes in.
            QString error;
            PageDataFile::Failure failure = PageDataFile::Failure::None;
            int cause = 0;
            versions.noteRead(file, theirs);
            if (!versions.write(file, mine, &error, &failure, &cause) && failure != PageDataFile::Failure::Changed)
                return failed(error, cause);
            if (failure == PageDataFile::Failure::Changed)
                continue;
            outcome.kept = outcome.mineOnPage = true;
            return outcome;
        }
        const QString title = copies().nextTitle ? copies().nextTitle(file) : QString();
        if (title.isEmpty() || !copies().make)
            return failed(QStringLiteral("%1 was saved by someone else and no copy of the page can be made").arg(file), 0);
        const SavedBy::Writer writer = PageDataFile::savedBy(file);
        CMethodJieXi::writeSystemLog(QStringLiteral("page saved meanwhile by %1@%2: %3")
                                         .arg(writer.account, writer.computer, file));
        QString error;
        int cause = 0;
        if (!askMine(file, writer, title, round == kRounds)) {
            outcome.copyPlace = copies().make(file, mine, title, &error, &cause);
            if (outcome.copyPlace.isEmpty())
                return failed(error, cause);
            versions.noteRead(file, theirs);
            // The one kept from its backup goes back on the page.
            if (gone) {
                versions.noteOnDisk(file);
                PageDataFile::Failure failure = PageDataFile::Failure::None;
                if (!versions.write(file, theirs.bytes, &error, &failure, &cause))
                    CMethodJieXi::writeSystemLog(QStringLiteral("page gone, the one saved before not put back: %1").arg(error));
            }
            outcome.kept = true;
            CMethodJieXi::writeSystemLog(QStringLiteral("page kept as saved meanwhile, hers as a copy: %1").arg(file));
            return outcome;
        }
        // The other's goes into the copy first: only then is hers put in its place.
        outcome.copyPlace = copies().make(file, theirs.tooLarge ? QByteArray() : theirs.bytes, title, &error, &cause);
        if (outcome.copyPlace.isEmpty())
            return failed(error, cause);
        versions.noteRead(file, theirs);
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        if (versions.write(file, mine, &error, &failure, &cause)) {
            outcome.kept = outcome.mineOnPage = true;
            CMethodJieXi::writeSystemLog(QStringLiteral("page saved over a save meanwhile, that one as a copy: %1").arg(file));
            return outcome;
        }
        if (failure != PageDataFile::Failure::Changed)
            return failed(error, cause);
        // Saved once more meanwhile: asked about that one (the one before is in its copy).
    }
    return failed(QStringLiteral("%1 saved by others again and again").arg(file), 0);
}
