#pragma once

#include "cdzseditorpage.h"

class QLabel;

// Stands in the editor home's editor slot while the editor window is not built: it names
// the open course and leads back to the course list.
class CPlaceholderEditorPage : public CDzsEditorPage
{
    Q_OBJECT
public:
    explicit CPlaceholderEditorPage(QWidget *parent = nullptr);

    QString shownText() const;

public slots:
    bool openCurrentOpenFileInfoSlot() override;
    bool createCourseFromTemplate() override;

private:
    void showCurrentCourse();

    QLabel *m_label = nullptr;
};
