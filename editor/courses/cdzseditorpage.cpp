#include "cdzseditorpage.h"

CDzsEditorPage::CDzsEditorPage(QWidget *parent) : QDialog(parent)
{
}

CDzsEditorPage::~CDzsEditorPage() = default;

QWidget *CDzsEditorPage::shengZiFrame() const
{
    return nullptr;
}
