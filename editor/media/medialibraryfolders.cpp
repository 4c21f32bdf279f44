/*
 * Turns the filter values of a search, or a course type, into a sub-folder, and tests and removes
 * such a sub-folder below the mirror root. A removal passes through isSafe() first, then compares
 * the path as text, then compares the real path on disk. Captions for tiles are worked out here
 * too, from the name alone.
 */
#include "medialibraryfolders.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

QString MediaLibraryFolders::serverRoot()
{
    return QStringLiteral("/work/project_resource/") + QStringLiteral("education_res") + QLatin1Char('/');
}

QString MediaLibraryFolders::mirrorRoot()
{
    // The server root begins with "/", so it joins on directly: "/home/a" gives
    // "/home/a/work/project_resource/education_res/".
    return QDir::currentPath() + serverRoot();
}

QString MediaLibraryFolders::searchFolder(const Search &s)
{
    // An unset filter keeps its place: an empty subject leaves "//" in the path, which isSafe()
    // accepts, and unset grade and term give "-1-1".
    const QStringList parts = {QString::number(s.appTypeId),
                               s.subject,
                               QString::number(s.year),
                               QString::number(s.gradeId) + QString::number(s.termId),
                               QString::number(s.unit),
                               s.lesson,
                               s.module,
                               QString::number(s.kindId)};
    return parts.join(QLatin1Char('/'));
}

QString MediaLibraryFolders::backgroundFolder(int muBanType)
{
    return muBanType == 1 ? QStringLiteral("1/sorla/backgroundImg/1") : QStringLiteral("1/ydsorla/backgroundImg/1");
}

bool MediaLibraryFolders::isSafe(const QString &subFolder)
{
    // Stays false for "" or "///": such a path would mean the mirror root itself, and
    // removeMirrorFolder() would then delete all of it.
    bool named = false;
    for (const QString &part : subFolder.split(QLatin1Char('/'))) {
        if (part.isEmpty())
            continue;
        if (!CourseFolderName::isPlainName(part))
            return false;
        named = true;
    }
    return named;
}

bool MediaLibraryFolders::removeMirrorFolder(const QString &subFolder)
{
    if (!isSafe(subFolder))
        return false;
    const QString root = QDir::cleanPath(mirrorRoot());
    const QString folder = QDir::cleanPath(root + QLatin1Char('/') + subFolder);
    // The slash in the prefix keeps out a sibling folder whose name merely begins like the root's.
    if (!folder.startsWith(root + QLatin1Char('/')))
        return false;
    CMethodJieXi::writeSystemLog(QStringLiteral("delete empty name7:%1").arg(folder));
    const QFileInfo info(folder);
    // Tested before exists(), which follows links and would report a dangling link as already
    // gone.
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.exists())
        return true;
    // A linked folder on the way may lead out of the mirror: only what really lies below it goes.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString realFolder = info.canonicalFilePath();
    if (realRoot.isEmpty() || !realFolder.startsWith(realRoot + QLatin1Char('/')))
        return false;
    // removeRecursively removes links, it never follows them.
    return QDir(folder).removeRecursively();
}

QString MediaLibraryFolders::caption(const QString &mediaName)
{
    // Characters, not UTF-16 units: a pair of surrogates is one character.
    QStringList characters;
    for (int i = 0; i < mediaName.size(); ++i) {
        if (mediaName.at(i).isLowSurrogate() && i > 0 && mediaName.at(i - 1).isHighSurrogate())
            characters.last() += mediaName.at(i);
        else
            characters << QString(mediaName.at(i));
    }
    // A break that would fall inside the extension (".png") comes before its dot instead.
    const int dot = characters.lastIndexOf(QStringLiteral("."));
    const bool extension = dot > 0 && characters.size() - dot <= 5;
    QString text;
    for (int i = 0; i < characters.size(); ++i) {
        const bool inExtension = extension && i > dot;
        // For "abcdefg.png" the dot is at 7 and the last character at 10, in different rows of
        // eight, so the break comes before the dot: "abcdefg", then ".png".
        const bool movedBreak = extension && i == dot && i % 8 != 0 && i / 8 != (characters.size() - 1) / 8;
        if (i > 0 && ((i % 8 == 0 && !inExtension) || movedBreak))
            text += QLatin1Char('\n');
        text += characters.at(i);
    }
    return text;
}
