/*
 * Asks for picture files starting in the folder kept under FolderChoice::Pictures, then hands the
 * file picked back to FolderChoice so that the next box can start from there.
 */
#include "picturebox.h"

#include "folderchoice.h"

#include <QFileDialog>

QString PictureBox::getOpenFileName(QWidget *parent, const QString &caption, const Opener &opener,
                                   const QString &kinds)
{
    const QString folder = FolderChoice::boxStart(FolderChoice::Pictures);
    const QString filter = kinds.isEmpty() ? FolderChoice::pictureFilter() : kinds;
    const QString file = opener ? opener(parent, caption, folder, filter)
                                : QFileDialog::getOpenFileName(parent, caption, folder, filter);
    // A cancelled box gives an empty name, which is passed on here and returned unchanged.
    FolderChoice::rememberFileFolder(FolderChoice::Pictures, file);
    return file;
}

QStringList PictureBox::getOpenFileNames(QWidget *parent, const QString &caption)
{
    const QStringList files = QFileDialog::getOpenFileNames(parent, caption, FolderChoice::boxStart(FolderChoice::Pictures),
                                                            FolderChoice::pictureFilter());
    // After a cancelled box the list is empty, and first() must not be called on it.
    if (!files.isEmpty())
        FolderChoice::rememberFileFolder(FolderChoice::Pictures, files.first());
    return files;
}
