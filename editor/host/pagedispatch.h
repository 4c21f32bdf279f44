#pragma once

#include <QHash>
#include <QString>

class CDianZiShuMainDialog;
class CPageEditorBase;

// Opens a page of the selected column in its editor: saves the page being left, finds the
// editor of the page key in the page editor table (made once, stacked in the page area and
// wired to the window), loads the page's data file and switches the text tools. Load and save
// of a page go by the same page key.
class PageDispatch
{
public:
    explicit PageDispatch(CDianZiShuMainDialog *host);

    void showPageEditor(const QString &strObjName);

    // The editor the window made for a page key's class; null when none was made yet.
    CPageEditorBase *editorForKey(const QString &pageKey) const;

private:
    CPageEditorBase *obtainEditor(const QString &editorClass);
    void wire(CPageEditorBase *editor);

    CDianZiShuMainDialog *m_host;
    QHash<QString, CPageEditorBase *> m_editors;   // by editor class name
};
