#pragma once

#include <QDialog>

class QStackedLayout;

// The editor's home container as the main window sees it: shown, hidden and placed over the
// page, and asked to refresh its course list. The course list page and the editor window
// it stacks come with course management.
class CDzsWebPageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CDzsWebPageDialog(QWidget *parent = nullptr);

    int refreshCount() const { return m_refreshCount; }

public slots:
    // Refreshes the course list unless the previous call is at most 5 seconds old.
    void showDianZiShuLayoutSlot();

private:
    QStackedLayout *m_stackedLayout = nullptr;
    qint64 m_lastShowTime = 0;
    int m_refreshCount = 0;
};
