#pragma once

#include "coursereload.h"

class CDianZiShuMainDialog;

// The open course as the editor window shows it, for the course read again (CourseReload): where
// she is in it, leaving the page on screen, reading the course from its files and going back.
class CourseInWindow : public CourseReload::Window
{
public:
    explicit CourseInWindow(CDianZiShuMainDialog *window);

    bool isShown() const override;
    Place place() const override;
    bool letInputIn() override;
    bool leavePage() override;
    bool readCourse() override;
    void goBack(const Place &place) override;

private:
    CDianZiShuMainDialog *m_window;
};
