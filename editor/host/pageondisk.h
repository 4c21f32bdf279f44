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
//    The reading waits while a click of hers is going in (a button held); a click or key she made
//    before it, and that comes after it (held back by a window manager, or not read yet), acts
//    on the page as she saw it: the reading is taken back first, and done again once that input
//    went in, where she then has no edit. The word is a toast that never takes her keyboard nor
//    a click.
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

protected:
    // Input made before the page was read again, and a button let go that a reading waits for.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page stays as she had it: text says why (%1 who saved it).
    void tellKept(CPageEditorBase *editor, const QString &text);

    CDianZiShuMainDialog *m_host;
    CTipsDialog *m_toast = nullptr;
    bool m_looking = false;
    bool m_afterRelease = false;   // a reading waits until her click went in
    bool m_watching = false;       // the page was read again at m_readAt (the input clock)
    ulong m_readAt = 0;
    bool m_putOff = false;   // a look waits for a save's or an opening's file work
};
