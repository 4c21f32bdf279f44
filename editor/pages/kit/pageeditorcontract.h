#pragma once

#include <QStringList>

class CPageEditorBase;

// What an editor forgot of the contract the editor window relies on, for the editor's own
// test: const QStringList p = PageEditorContract::problems(&editor); QVERIFY2(p.isEmpty(), ...).
// Call it once on an editor that has loaded a page of its key (the tools it names act on that
// page, so the check changes the page: it inserts a pop-up mark, imports a text).
//
// It checks that the object name is the class name, that every single-line field holds a
// text of any length the page data holds (PageLayoutTools::wholeText), that every text tool the editor names
// has its key where the window records one, that a text box of the editor which takes the
// focus (or whose selection changes) is the box the tools get, and it runs the routines the
// named tools call (pop-up mark, text import): a routine the editor left to the base's
// default is a problem. Of the media keys it checks that each has its row in the media target
// table and that the object answering it is a MediaAnswer of the class the row names (the
// editor, or its pop-up for the pop-up rows).
class PageEditorContract
{
public:
    PageEditorContract() = delete;

    static QStringList problems(CPageEditorBase *editor);
};
