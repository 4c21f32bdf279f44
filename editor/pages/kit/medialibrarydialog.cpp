#include "medialibrarydialog.h"

QList<struChosenResource> g_chosenResourceList;
QString g_resourceDownloadDir;

MediaLibraryDialog::~MediaLibraryDialog() = default;

void MediaLibraryDialog::clearDragState()
{
}
