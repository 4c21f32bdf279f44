#pragma once

#include <QObject>
#include <QString>

class CDianZiShuMainDialog;
class CPageEditorBase;
class CTipsDialog;

// The editor window and what others save of the course's pages (a colleague with the same course
// open through a shared folder, on another computer or under another account):
//  - a page she saves that someone else saved since she opened it keeps both versions
//    (PageConflict): the window makes the copy of the page beside it (PageCopy), shows it in the
//    page strip and saves the course files;
//  - a page opened again that someone else saved since this window showed it is told with a
//    quiet word (a toast);
//  - when the window comes back (it is activated), the page on screen, where she has no edit
//    of her own on it and someone else saved it meanwhile, is read again and told so, keeping
//    her place (her sub-page, the field that has her keyboard, its cursor, found by what they
//    hold); a page she has edits on, input going in (an input method's text, a paste), or whose
//    saved version no longer has her place, stays as it is on screen (her next save asks).
//    The word is a toast that never takes her keyboard nor a click.
class PageOnDisk : public QObject
{
    Q_OBJECT

public:
    explicit PageOnDisk(CDianZiShuMainDialog *host);
    ~PageOnDisk() override;

    // editor has just read its page.
    void pageLoaded(CPageEditorBase *editor);
    // The window was activated: the page on screen is looked at.
    void windowActivated();
    // The quiet word shown last, while it is up ("" when none).
    QString toastText() const;

private:
    CDianZiShuMainDialog *m_host;
    CTipsDialog *m_toast = nullptr;
    bool m_looking = false;
    bool m_putOff = false;   // a look waits for a save's or an opening's file work
};
