#pragma once

#include "embeddeddialog.h"

// What the editor home needs of the editor page it stacks beside the course list: the
// editor window derives from this page, and the home creates it through the factory
// set with CDzsWebPageDialog::setEditorPageFactory.
class CDzsEditorPage : public EmbeddedDialog
{
    Q_OBJECT
public:
    explicit CDzsEditorPage(QWidget *parent = nullptr);
    ~CDzsEditorPage() override;

    // The new-character strip, hidden while a course is opened; null when there is none.
    virtual QWidget *shengZiFrame() const;
    // The page operations bar, hidden once a downloaded course is opened; null when there is none.
    virtual QWidget *caoZuoFrame() const;

public slots:
    // Opens the project folder strCurProjectPath; false (after telling the user) when the
    // course cannot be opened.
    virtual bool openCurrentOpenFileInfoSlot() = 0;
    // Makes the project folder of projectCourse from the installed course template and
    // opens it; false when that cannot be done.
    virtual bool createCourseFromTemplate() = 0;
    // Loads the course at strCurProjectPath as bOpenOrAdd says (true: an existing
    // project). Without an editor of its own the page opens the folder.
    virtual void initCurrentCourse();
    // Saves the open course as leaving the editor does, before the program closes; false
    // when that failed (the failure has been told). A page without an editor has nothing.
    virtual bool saveOpenCourse();
    // Leaving the open course (the program closing, another course opened): saves it, and
    // when something could not be written asks whether to stay. False: the teacher stays,
    // the course as it is on screen; nothing may take its place.
    virtual bool leaveCourse();

signals:
    void dzsWebPageHomeSignal();
    void mainWidgetPageHomeSignal();
    void lingquKeChengSignal();
    void tijiaoKeChengSignal();
    void shangChuanKeChengSignal();
    void xiazaiKeChengSignal();
};
