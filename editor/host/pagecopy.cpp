#include "pagecopy.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "courseidsource.h"
#include "coursetreefolders.h"
#include "editorglobals.h"
#include "insidefolder.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "pagefileversions.h"
#include "scriptdatareader.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include <cerrno>

namespace {

bool fail(QString *error, int *cause, const QString &why, int errorCause)
{
    if (error)
        *error = why;
    if (cause)
        *cause = errorCause;
    return false;
}

// The first part of a page's folder name without the number it ends in ("line" of "line3001",
// the page's id when it was made): a copy takes its own id after it.
QString folderWord(const struKeWenNeiRongInfo &page)
{
    int end = page.strHtmlDir.size();
    while (end > 0 && page.strHtmlDir.at(end - 1).isDigit())
        --end;
    return end > 0 ? page.strHtmlDir.left(end) : page.strHtmlDir;
}

// The titles the pages of the column have, in the window and in the course files on disk;
// a file that cannot be read (gone, a link, not data) adds none.
QStringList titlesOfColumn(const PageCopy::Found &found)
{
    const struKeWenNeiRong &lesson = keWenNeiRongList.at(found.lesson);
    const struKeWenLanMu &column = lesson.lanMuList.at(found.column);
    QStringList titles;
    for (const struKeWenNeiRongInfo &page : column.neiRongList)
        titles << page.strNeiRongText;
    const QString project = QDir::cleanPath(strCurProjectPath);
    QByteArray bytes;
    if (!InsideFolder(project).read(InsideFolder::nameBeneath(project, NavigationFiles::minFrameFilePath(project)),
                                    ScriptDataReader::kDefaultMaxBytes, &bytes))
        return titles;
    // Only the titles are looked at: the pages read need no ids from the course's source.
    int id = 0;
    const auto anyId = [&id](const QSet<int> &taken) {
        do
            ++id;
        while (taken.contains(id));
        return id;
    };
    for (const struKeWenLanMu &onDisk : MinFrameFile::readText(QString::fromUtf8(bytes), anyId)) {
        if (onDisk.iLanMuId != column.iLanMuId || onDisk.iKeWenId != lesson.iKeWenId)
            continue;
        for (const struKeWenNeiRongInfo &page : onDisk.neiRongList)
            titles << page.strNeiRongText;
    }
    return titles;
}

} // namespace

bool PageCopy::find(const QString &path, Found *found)
{
    if (strCurProjectPath.isEmpty())
        return false;
    const QString name = InsideFolder::nameBeneath(strCurProjectPath, path);
    // "vemoyw/html/<lesson>/<column>/<folder part 1><folder part 2><file>"
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() < 6 || parts.at(0) != QLatin1String("vemoyw") || parts.at(1) != QLatin1String("html"))
        return false;
    const int lessonId = parts.at(2).toInt();
    const int columnId = parts.at(3).toInt();
    const QString rest = parts.mid(4).join(QLatin1Char('/'));
    for (int l = 0; l < keWenNeiRongList.size(); ++l) {
        if (keWenNeiRongList.at(l).iKeWenId != lessonId)
            continue;
        const QList<struKeWenLanMu> &columns = keWenNeiRongList.at(l).lanMuList;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns.at(c).iLanMuId != columnId)
                continue;
            const QList<struKeWenNeiRongInfo> &pages = columns.at(c).neiRongList;
            for (int p = 0; p < pages.size(); ++p) {
                const QString folder = pages.at(p).strHtmlDir + pages.at(p).strHtmlSubDir;
                if (pages.at(p).strHtmlDir.isEmpty() || !rest.startsWith(folder) || !folder.endsWith(QLatin1Char('/')))
                    continue;
                if (found) {
                    found->lesson = l;
                    found->column = c;
                    found->page = p;
                    found->inPage = rest.mid(folder.size());
                }
                return true;
            }
        }
    }
    return false;
}

QString PageCopy::nextTitle(const QString &file)
{
    Found found;
    if (!find(file, &found))
        return QString();
    const QStringList titles = titlesOfColumn(found);
    const QString title = keWenNeiRongList.at(found.lesson).lanMuList.at(found.column).neiRongList.at(found.page).strNeiRongText;
    for (int n = 1;; ++n) {
        const QString copy = n == 1 ? tr("%1（副本）").arg(title) : tr("%1（副本%2）").arg(title).arg(n);
        if (!titles.contains(copy))
            return copy;
    }
}

bool PageCopy::make(const QString &file, const QByteArray &bytes, const QString &title, Made *made, QString *error,
                    int *cause)
{
    Found found;
    if (!find(file, &found))
        return fail(error, cause, QStringLiteral("%1 is no page of the open course").arg(file), 0);
    const QString named = title.isEmpty() || titlesOfColumn(found).contains(title) ? nextTitle(file) : title;
    if (!title.isEmpty() && named != title)
        CMethodJieXi::writeSystemLog(QStringLiteral("page copy titled %1, not %2: taken meanwhile").arg(named, title));
    const struKeWenLanMu &column = keWenNeiRongList.at(found.lesson).lanMuList.at(found.column);
    const struKeWenNeiRongInfo &page = column.neiRongList.at(found.page);
    const int lesson = keWenNeiRongList.at(found.lesson).iKeWenId;
    // Nothing is made beyond a link: it would land outside the course.
    const QString link = CourseTreeFolders::linkOnTheWay(strCurProjectPath, lesson, column.iLanMuId);
    if (!link.isEmpty())
        return fail(error, cause, QStringLiteral("the column's folder lies beyond the link %1").arg(link), ELOOP);

    const QString original = page.strObjName;
    const QString from = CourseTreeFolders::pageFolderName(lesson, column.iLanMuId, page.strHtmlDir);
    if (from.isEmpty())
        return fail(error, cause, QStringLiteral("page folder %1 cannot be copied").arg(page.strHtmlDir), EINVAL);
    const InsideFolder project(QDir::cleanPath(strCurProjectPath));
    const InsideFolder source(project, from);
    if (!source.isOpen())
        return fail(error, cause, source.openError(), errno);
    // The copy's folder is taken by making it, under an id whose folder nobody has: another
    // program's copy, made in the same second, may hold the folder of the id this one would
    // take (page ids are not in the course files), and a folder is never filled twice.
    struKeWenNeiRongInfo copy = page;
    copy.strNeiRongText = named;
    QString reason;
    copy.iNeiRongId = CourseTreeFolders::newPageId(strCurProjectPath, lesson, column.iLanMuId, folderWord(page));
    copy.strHtmlDir = folderWord(page) + QString::number(copy.iNeiRongId);
    const QString to = CourseTreeFolders::pageFolderName(lesson, column.iLanMuId, copy.strHtmlDir);
    if (to.isEmpty() || !CourseFolderName::isPlainName(copy.strHtmlDir))
        return fail(error, cause, QStringLiteral("page folder %1 cannot be copied").arg(page.strHtmlDir), EINVAL);
    // Made by the id's claim; where it could not be made, the reason is asked again.
    if (!project.isFolder(to) && !project.makeFolder(to, 0777, &reason))
        return fail(error, cause, reason, errno);
    copy.strObjName = page.strObjName.left(page.strObjName.lastIndexOf(QLatin1Char('_')) + 1) + QString::number(copy.iNeiRongId);
    // The page as it is, without its backups (they belong to the page they were made of).
    const auto take = [](const QString &name) {
        return !(QLatin1Char('/') + name + QLatin1Char('/')).contains(QStringLiteral("/backUp/"));
    };
    InsideFolder::TreeCopy done;
    const auto undo = [&project, &to] { project.removeTree(to); };
    if (!project.copyTree(source, to, &done, &reason, take)) {
        const int why = errno;
        undo();
        return fail(error, cause, reason, why);
    }
    if (!done.linksLeft.isEmpty())
        CMethodJieXi::writeSystemLog(QStringLiteral("page copy left links out: %1").arg(done.linksLeft.join(QStringLiteral(", "))));
    // The file that was saved holds the version kept, written as every page file is.
    const QString copyFile = project.filePath(to) + copy.strHtmlSubDir + found.inPage;
    if (!bytes.isNull()) {
        PageFileVersions versions;
        versions.noteOnDisk(copyFile);
        PageDataFile::Failure failure = PageDataFile::Failure::None;
        int why = 0;
        if (!versions.write(copyFile, bytes, &reason, &failure, &why)) {
            undo();
            return fail(error, cause, reason, why);
        }
    }
    keWenNeiRongList[found.lesson].lanMuList[found.column].neiRongList.insert(found.page + 1, copy);
    CMethodJieXi::writeSystemLog(QStringLiteral("page copied beside it: %1 -> %2").arg(from, to));
    if (made) {
        made->page = copy;
        made->lessonId = lesson;
        made->columnId = keWenNeiRongList.at(found.lesson).lanMuList.at(found.column).iLanMuId;
        made->file = copyFile;
        made->after = original;
    }
    return true;
}
