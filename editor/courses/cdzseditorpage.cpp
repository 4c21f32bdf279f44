/*
 * Gives the editor page defaults for subclasses to override: both frames are null, loading opens
 * the folder, and leaving succeeds exactly when saving does.
 */
#include "cdzseditorpage.h"

CDzsEditorPage::CDzsEditorPage(QWidget *parent) : EmbeddedDialog(parent)
{
}

CDzsEditorPage::~CDzsEditorPage() = default;

QWidget *CDzsEditorPage::shengZiFrame() const
{
    return nullptr;
}

QWidget *CDzsEditorPage::caoZuoFrame() const
{
    return nullptr;
}

void CDzsEditorPage::initCurrentCourse()
{
    openCurrentOpenFileInfoSlot();
}

bool CDzsEditorPage::saveOpenCourse()
{
    return true;
}

bool CDzsEditorPage::leaveCourse()
{
    return saveOpenCourse();
}
