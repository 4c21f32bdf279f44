#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The modal pieces the task dialogs open (a notice box, the picture chooser), replaceable so
// that tests can answer them.
class TaskDialogHooks
{
public:
    using NoticeHook = std::function<void(QWidget *parent, const QString &text)>;
    using OpenFilesHook = std::function<QStringList(QWidget *parent, const QString &caption, const QString &dir,
                                                    const QString &filter)>;

    // The editor's OK-only box with the text, a window of its own over parent. A notice is no
    // answer: the dialog that shows it keeps its own.
    static void notice(QWidget *parent, const QString &text);
    static QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter);

    // An empty hook brings the real box and file dialog back.
    static void setNoticeHook(NoticeHook hook);
    static void setOpenFilesHook(OpenFilesHook hook);
};
