/*
 * Finds where the open page's media lie, deletes files there and keeps the file state of labels.
 * The state lives in dynamic properties on each QLabel: a shown file has a name and path, while a
 * name that may not be shown is held apart as the kept name. The show functions replace this state
 * together with the look, and the query functions read it back for deleting and writing. Folder
 * lookups depend on the globals of the open course, lesson and column.
 */
#include "wordmedia.h"

#include "editorglobals.h"
#include "courseentries.h"
#include "insidefolder.h"
#include "mediafilecopy.h"
#include "mediatargettable.h"
#include "coursefoldername.h"
#include "picturelabel.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {
const char *const kName = "vemoMediaName";
const char *const kPath = "vemoMediaPath";
const char *const kKept = "vemoKeptName";
} // namespace

QString WordMedia::folder(const QString &targetKey, int kind)
{
    const MediaTargetTable::Target target =
        MediaTargetTable::resolve(targetKey, kind, MediaTargetTable::openPage());
    if (!target.found || target.folder.isEmpty())
        return QString();
    // Callers append the bare file name directly, so the folder must end in a slash.
    return target.folder.endsWith(QLatin1Char('/')) ? target.folder : target.folder + QLatin1Char('/');
}

QString WordMedia::pageRoot()
{
    // The folder part comes from page data and is joined into a path that files are deleted under,
    // so a name that is not plain gives no root.
    if (!CourseFolderName::isPlainName(curKeWenNeiRongInfo.strHtmlDir))
        return QString();
    return strCurProjectPath + QStringLiteral("/vemoyw/html/") + QString::number(iCurKeWenId) + QLatin1Char('/')
           + QString::number(iCurLanMuId) + QLatin1Char('/') + curKeWenNeiRongInfo.strHtmlDir;
}

bool WordMedia::removePageFile(const QString &path)
{
    qDebug() << "strFilePath:" << path;
    const QString root = pageRoot();
    // An empty name means the path is not beneath the root, and then nothing is removed.
    const QString name = InsideFolder::nameBeneath(root, path);
    return !name.isEmpty() && CourseEntries::removeFileIn(root, name);
}

bool WordMedia::isBareName(const QString &name)
{
    return MediaFileCopy::isBareFileName(name);
}

void WordMedia::showPicture(QLabel *label, const QString &path, const QString &name, const QString &look)
{
    PictureLabel::setStyleSheet(label, look);
    label->setText(QString());
    label->setProperty(kName, name);
    label->setProperty(kPath, path);
    // Forgets a name kept earlier, so that it cannot come back in nameOf() once this file is
    // deleted.
    label->setProperty(kKept, QVariant());
}

void WordMedia::showAudio(QLabel *label, const QString &path, const QString &name, const QString &look)
{
    label->setStyleSheet(look);
    // The file name is shown literally; automatic format detection could read a name with tags as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(name);
    label->setProperty(kName, name);
    label->setProperty(kPath, path);
    label->setProperty(kKept, QVariant());
}

void WordMedia::showEmpty(QLabel *label, const QString &look)
{
    label->setStyleSheet(look);
    label->setText(QString());
    label->setProperty(kName, QVariant());
    label->setProperty(kPath, QVariant());
    label->setProperty(kKept, QVariant());
}

bool WordMedia::showPictureName(QLabel *label, const QString &folder, const QString &name,
                                QString (*lookOf)(const QString &), const QString &emptyLook)
{
    if (!name.isEmpty() && isBareName(name) && !folder.isEmpty()) {
        const QString path = folder + name;
        showPicture(label, path, name, lookOf(path));
        return true;
    }
    showEmpty(label, emptyLook);
    // Must follow showEmpty(), which clears the kept name.
    if (!name.isEmpty())
        label->setProperty(kKept, name);
    return false;
}

bool WordMedia::showAudioName(QLabel *label, const QString &folder, const QString &name, const QString &audioLook,
                              const QString &emptyLook)
{
    if (!name.isEmpty() && isBareName(name) && !folder.isEmpty()) {
        showAudio(label, folder + name, name, audioLook);
        return true;
    }
    showEmpty(label, emptyLook);
    // Set after showEmpty() has cleared it, so nameOf() still returns the unshown name to the
    // writer.
    if (!name.isEmpty())
        label->setProperty(kKept, name);
    return false;
}

bool WordMedia::deleteShown(QLabel *label, const QString &emptyLook)
{
    if (!shows(label))
        return false;
    // Read the path before showEmpty() wipes it from the label.
    const QString path = pathOf(label);
    showEmpty(label, emptyLook);
    removePageFile(path);
    // True says that the label was emptied, whether or not the file could be removed.
    return true;
}

QString WordMedia::nameOf(const QLabel *label)
{
    if (!label)
        return QString();
    const QString name = label->property(kName).toString();
    // The shown file wins; the kept name counts only when no file is shown.
    return name.isEmpty() ? label->property(kKept).toString() : name;
}

QString WordMedia::pathOf(const QLabel *label)
{
    return label ? label->property(kPath).toString() : QString();
}

bool WordMedia::shows(const QLabel *label)
{
    return label && !label->property(kName).toString().isEmpty();
}
