#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QTextDocument;
class QTextEdit;

// The pop-ups of the page open in an editor, as the marks in its text fields name them: what a
// copy of a mark takes along and what a paste of it gives the page (PastedPopups). A mark is a
// picture of the program whose anchor names the number of its pop-up; each kind of mark has
// numbers of its own. A family of text pages with pop-ups gives its text fields one book
// (PageTextEdit::setPopupBook); the book reads and changes the page's own lists.
class PopupBook
{
public:
    virtual ~PopupBook();

    // The kind of mark a picture of the program is on this page; "" for any other picture.
    virtual QString kindOf(const QString &picture) const = 0;
    // The text fields of the page whose marks name its pop-ups.
    virtual QList<const QTextEdit *> fields() const = 0;
    // The numbers of the page's pop-ups of a kind.
    virtual QList<int> numbers(const QString &kind) const = 0;
    // The pop-up of a number as the page writes it; empty when the page holds none.
    virtual QVariantMap popup(const QString &kind, int number) const = 0;
    // data becomes the page's pop-up of number, in the place of every entry of that number.
    virtual void setPopup(const QString &kind, int number, const QVariantMap &data) = 0;
    // The folder of the pictures of a kind's pop-ups on the page (ending in "/"; "" when it has
    // none), and the members of a pop-up's data that name a picture file there.
    virtual QString pictureFolder(const QString &kind) const = 0;
    virtual QStringList pictureMembers(const QString &kind) const = 0;

    // Calls each(kind, number) for every mark of the page's kinds in document from from to to.
    void forEachMark(const QTextDocument *document, int from, int to,
                     const std::function<void(const QString &kind, int number)> &each) const;
    // The number of a new pop-up of a kind, which no mark of the page holds: one more than every
    // number of that kind in the page's fields (a mark without a pop-up too, as a page of an
    // older build may hold), in its pop-ups and in taken; 1 on a page without any; where the
    // greatest int is held, the lowest number none holds.
    int nextNumber(const QString &kind, const QSet<int> &taken = QSet<int>()) const;

    // The numbers of a page as one walk of its fields finds them, for a paste of many marks: each
    // new number is as nextNumber() gives it, taken being what was held since the walk.
    class Numbering
    {
    public:
        // Walks book's fields once. The marks in the selection of replacing (a field of the book
        // whose selection a paste takes the place of) are held, but do not stand.
        explicit Numbering(const PopupBook &book, const QTextEdit *replacing = nullptr);

        // Whether a mark of the page outside the selection replaced, or a number held since,
        // has number.
        bool stands(const QString &kind, int number) const;
        // number stands and is held from now on (a mark that keeps its number).
        void hold(const QString &kind, int number);
        // A new number of kind, as nextNumber() gives it; held from now on.
        int next(const QString &kind);

    private:
        struct Numbers
        {
            bool counted = false;   // the page's pop-ups are in held
            QSet<int> standing;
            QSet<int> held;         // standing, the marks replaced and the page's pop-ups
            int greatest = 0;
            int lowestFree = 1;     // no number below it is free
        };
        Numbers &of(const QString &kind);

        const PopupBook &m_book;
        QHash<QString, Numbers> m_kinds;
    };
};
