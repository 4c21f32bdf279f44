#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class CTipsDialog;
class QWidget;

// The quiet word the editor window says while a save or an opening of it waits for its file work
// (on a share that may take seconds, the window answering all along): a toast across the top of
// the window (in the middle of the active one while the window is not shown), which takes neither
// her keyboard nor a click; said once the work has lasted a moment, gone when the save or the
// opening is over.
class WorkingWord : public QObject
{
    Q_OBJECT

public:
    enum class What { Saving, Opening };

    explicit WorkingWord(QWidget *window);
    ~WorkingWord() override;

    // A save or an opening of the window runs while one lives; the outermost gives the word.
    class During
    {
    public:
        During(WorkingWord *word, What what);
        ~During();
        During(const During &) = delete;
        During &operator=(const During &) = delete;

    private:
        QPointer<WorkingWord> m_word;
    };

    // The word said now ("" while none is).
    QString text() const;

private:
    void look();

    QWidget *m_window;
    CTipsDialog *m_toast = nullptr;
    QTimer m_moment;
    int m_running = 0;
    What m_what = What::Saving;
};
