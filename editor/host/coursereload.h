#pragma once

#include <QObject>
#include <QString>

class CDianZiShuMainDialog;

// The editor window reads the open course again from its files, where a save of them met
// another program's save (CourseSaver::Hooks::reloadCourse), out of every save of the window:
// asked for in the middle of one (a box of its own may be up, with the page's save still to
// finish and its edit still in the editor), it runs once the window's saves are all done, never
// inside one, so that no edit is saved a second time. The page on screen is left first (an edit
// of hers made since is saved as any leaving saves it). Then she is back where she was: the same
// page, known by its folder (page ids are not in the files), in its column's strip and its
// editor; where that page is gone, its column's strip with no page open (as a deleted page leaves
// it); where its column is gone, its lesson as the course tree opens it; where the lesson is gone,
// the course as it opens.
class CourseReload : public QObject
{
    Q_OBJECT

public:
    explicit CourseReload(CDianZiShuMainDialog *window);

    // A save of the window runs while one lives.
    class Saving
    {
    public:
        explicit Saving(CourseReload *reload);
        ~Saving();
        Saving(const Saving &) = delete;
        Saving &operator=(const Saving &) = delete;

    private:
        CourseReload *m_reload;
    };

    // Reads the course again, later: once no save of the window runs.
    void request();

private:
    // Where she is in the course: the lesson, column and page shown (0 and "" where none).
    struct Place
    {
        bool aboutUs = false;
        int lesson = 0;
        int column = 0;
        QString pageFolder;   // folder part 1 + part 2 of the page on screen
    };
    Place here() const;
    void goBack(const Place &place);
    void schedule();
    void run();

    CDianZiShuMainDialog *m_window;
    QString m_project;        // the course the reading was asked for
    int m_saves = 0;          // saves of the window running
    bool m_due = false;       // asked for, not run yet
    bool m_scheduled = false;
    bool m_running = false;
};
