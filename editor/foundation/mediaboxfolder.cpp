/*
 * Chooses between two memories of the last folder: kinds 1 and 2 start where FolderChoice says,
 * any other kind at the last open directory held by CMethodJieXi.
 */
#include "mediaboxfolder.h"

#include "cmethodjiexi.h"
#include "folderchoice.h"

namespace {

// The kinds whose folder outlives the program.
bool kept(int kind, FolderChoice::Kind *folder)
{
    if (kind != 1 && kind != 2)
        return false;
    *folder = kind == 1 ? FolderChoice::Pictures : FolderChoice::Videos;
    return true;
}

} // namespace

QString MediaBoxFolder::start(int kind)
{
    FolderChoice::Kind folder;
    return kept(kind, &folder) ? FolderChoice::boxStart(folder) : CMethodJieXi::getLastOpenDir();
}

void MediaBoxFolder::remember(int kind, const QString &file)
{
    if (file.isEmpty())
        return;
    // Set for every kind, so an audio box also follows a picture or video picked before it.
    CMethodJieXi::setLastOpenDir(file);
    FolderChoice::Kind folder;
    if (kept(kind, &folder))
        FolderChoice::rememberFileFolder(folder, file);
}
