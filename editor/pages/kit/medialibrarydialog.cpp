/*
 * Empty defaults: a dialog without drag state need not override clearDragState().
 */
#include "medialibrarydialog.h"

MediaLibraryDialog::~MediaLibraryDialog() = default;

void MediaLibraryDialog::clearDragState()
{
}
