#pragma once

#include <QList>
#include <QString>

// One file the teacher chose in the media library dialog (or on the local disk): its file
// name, its folder (the server folder of a library file, ending in "/"; the whole path of a
// local file) and the media kind chosen (1 picture, 2 video, 3 audio).
struct struChosenResource
{
    QString fileName;
    QString path;
    int mediaType = 1;
};

// The result of the media library dialog's last run: the chosen files, in the dialog's grid
// order, and the folder of its local mirror relative to the working folder (ending in "/").
extern QList<struChosenResource> g_chosenResourceList;
extern QString g_resourceDownloadDir;

// What the editor window asks of the media library dialog (CImportResourceDialog, registered
// by its family with a dialog row in PageEditorTable; it derives from QDialog and from this).
// The window makes it once, connects its signal uploadLocalResourceSignal (QString, int, int)
// to its uploadLocalResourceSlot, then for each request: g_dialogConfirmed = false,
// InitDialog(key, kind, iType), exec(). A confirmed library choice leaves the files in
// g_chosenResourceList and g_resourceDownloadDir; a local pick fills g_chosenResourceList
// (fileName, whole path in path) and emits uploadLocalResourceSignal inside exec().
class MediaLibraryDialog
{
public:
    virtual ~MediaLibraryDialog();

    virtual void InitDialog(const QString &strResourceMuBan, int iMediaType, int iType) = 0;
    // After the run: the title bar's drag handle forgets its press.
    virtual void clearDragState();
};
