#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The editor window reads the open course again from its files, where a save of them met
// another program's save (CourseSaver::Hooks::reloadCourse), out of every save of the window:
// asked for in the middle of one (a box of its own may be up, with the page's save still to
// finish and its edit still in the editor), it runs once the window's saves are all done, never
// inside one, so that no edit is saved a second time. What she is putting into the page goes in
// first (a paste she began as the window came back; the reading waits for an input method's
// text she composes), and the page on screen is left (an edit of hers made since is saved as any
// leaving saves it). Then she is back where she was (what Window::goBack does).
class CourseReload : public QObject
{
    Q_OBJECT

public:
    // What the reading asks of the editor window.
    class Window
    {
    public:
        // Where she is in the course: the lesson, column and page shown (0 and "" where none).
        struct Place
        {
            bool aboutUs = false;
            int lesson = 0;
            int column = 0;
            QString pageFolder;   // folder part 1 + part 2 of the page on screen
        };

        virtual ~Window();
        // The window is on screen.
        virtual bool isShown() const = 0;
        virtual Place place() const = 0;
        // Lets what is on its way into the page on screen go in (a paste goes in whole at once,
        // as at any input of hers); false while an input method's text is still composed there
        // (hers to give).
        virtual bool letInputIn() = 0;
        // Leaves the page on screen, saving it as any leaving does; false where she keeps an edit
        // that could not be saved (the course is then not read under it).
        virtual bool leavePage() = 0;
        // Reads the open course from its files and shows it as it opens; false where it could
        // not be read.
        virtual bool readCourse() = 0;
        // Shows place again: the same page, known by its folder (page ids are not in the files),
        // in its column's strip and its editor; where that page is gone, its column's strip with
        // no page open (as a deleted page leaves it); where its column is gone, its lesson as
        // the course tree opens it; where the lesson is gone, the course as it opens.
        virtual void goBack(const Place &place) = 0;
    };

    CourseReload(std::unique_ptr<Window> window, QObject *parent);
    ~CourseReload() override;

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
    void schedule(int ms = 0);
    void run();

    std::unique_ptr<Window> m_window;
    QString m_project;        // the course the reading was asked for
    int m_saves = 0;          // saves of the window running
    bool m_due = false;       // asked for, not run yet
    bool m_scheduled = false;
    bool m_running = false;
};
