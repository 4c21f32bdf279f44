#pragma once

#include <QList>
#include <QString>

// One file the teacher chose in the media library dialog (or on the local disk): its file
// name, its folder (the server folder of a library file, ending in "/", which is also the
// folder of its local mirror below the working folder; the whole path of a local file) and
// the media kind chosen (1 picture, 2 video, 3 audio).
struct struChosenResource
{
    QString fileName;
    QString path;
    int mediaType = 1;
};

// What the teacher chose in one run of the media library dialog.
struct MediaChoice
{
    enum Source { Nothing, Library, LocalDisk };
    Source source = Nothing;
    // In the dialog's grid order, or as picked on the local disk.
    QList<struChosenResource> files;
};

// What the editor window asks of the media library dialog (CImportResourceDialog, registered
// by its family with a dialog row in PageEditorTable; it derives from QDialog and from this).
// The window makes it once, then for each request: InitDialog(key, kind, iType), exec(). The
// dialog ends accepted when the teacher chose files, and choice() holds them; closed, or
// after a refusal, it ends rejected with no choice. The answer is the dialog's own: a notice
// shown during the run, or an earlier request's choice, never becomes this request's answer.
class MediaLibraryDialog
{
public:
    virtual ~MediaLibraryDialog();

    // A new request: nothing is chosen yet.
    virtual void InitDialog(const QString &strResourceMuBan, int iMediaType, int iType) = 0;
    // The files chosen in the run since InitDialog.
    virtual MediaChoice choice() const = 0;
    // After the run: the title bar's drag handle forgets its press.
    virtual void clearDragState();
};
