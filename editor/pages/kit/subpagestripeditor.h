#pragma once

#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

// What the editor window's character strip asks of a page editor whose page holds several
// sub-pages: the new-character cards (one card per character) and the pinyin words (one
// word-and-sentence page each). The window shows one strip label per sub-page and tells the
// editor which one is being edited; the sub-page data stay in the editor. Such an editor
// derives from CPageEditorBase and from this interface, and says which of the two it is.
//
// A sub-page is found by its key: the card's character, or the words page's sub-page id (the
// row the window gave its strip label, see ControlRole). The editor's save writes its sub-pages
// in the order of the strip texts it was handed (CPageEditorBase::setStripTexts), the one
// being edited included.
class SubPageStripEditor
{
public:
    virtual ~SubPageStripEditor();

    // The role of the window's strip labels; their row is the sub-page id.
    static constexpr const char *kStripLabelAction = "character";

    struct SubPage
    {
        QString key;    // the character (cards) or the sub-page id (words)
        QString text;   // what the strip label shows: the character, or the word
    };

    // Cards are keyed by their character (the strip label's text) and opened with their media
    // folders set; word pages by the id their label was given.
    enum StripKind { CharacterCards, WordPages };
    virtual StripKind stripKind() const = 0;

    // The window's strip: the editor builds into it and clears it (given once, at creation).
    virtual void setStripLayout(QWidget *stripWidget, QHBoxLayout *stripLayout) = 0;
    // Empties the strip before a page is read; true when the strip was emptied.
    virtual bool clearStripLayout() = 0;

    // The strip label of the sub-page being edited (null when none) and its strip position.
    virtual QLabel *currentStripLabel() const = 0;
    virtual void setCurrentStripLabel(QLabel *label) = 0;
    virtual int currentStripIndex() const = 0;
    virtual void setCurrentStripIndex(int index) = 0;

    // The sub-pages of the page, in the editor's order.
    virtual QList<SubPage> subPages() const = 0;
    // Drops the first sub-page with the key.
    virtual void removeSubPage(const QString &key) = 0;

    // Stores the form into the sub-page of the key / fills the form from it.
    virtual void storeSubPage(const QString &key) = 0;
    virtual void showSubPage(const QString &key) = 0;
    // Empties the form (a new or another sub-page comes next).
    virtual void clearSubPageForm() = 0;

    // Cards only: one empty row in each of the card's word, memory-aid and usage lists.
    virtual void addEmptyRows();
    // Cards only: set before the form is cleared to switch to or away from a character.
    virtual void setChangeLabel(bool change);
    // Cards only: the reading line edit, where the tone tool inserts.
    virtual QLineEdit *readingLineEdit() const;
    // Cards only: sets the card's picture, video and audio folders for the page being opened
    // (false: the lesson's own folders); called before the page is read.
    virtual void setMediaPath(bool fontSource);
};
