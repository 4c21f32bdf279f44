#include "cdzseditorpage.h"

CDzsEditorPage::CDzsEditorPage(QWidget *parent) : QDialog(parent)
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

void CDzsEditorPage::reject()
{
    if (isWindow())
        QDialog::reject();
}
