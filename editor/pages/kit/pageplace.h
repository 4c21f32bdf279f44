#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Where the teacher is in a page: the widget of the page that has her keyboard, and in a text
// field its cursor and selection. A page read again under her (someone else saved it: its fields
// filled anew, its rows made again, rows added or removed) gives her place back, so that the keys
// she types next land where she aimed, or tells that it is not there.
//
// A widget is found again by its way down from the page. At each level it is one of the siblings
// of its class the page shows (rows set aside do not count), and it is known by what the page's
// data put into it: the texts of its fields as they were read before. Among the siblings shown
// now it is the one with the same texts, where the siblings before and after it leave no other
// choice; where its texts changed, the one in its place between siblings that did not (a row she
// is in that the other changed), where as many rows stand there as before. A row whose texts
// show twice and moved among its twins, or that went, is not found: never another row.
//
// Her cursor is found by the text around it: where the text of her field is as it was, the same
// count of characters; else the one place where the characters before and after it stand side by
// side as they did. Where the text around it changed or shows twice, it is not found.
class PagePlace
{
public:
    // Her place in page; empty when the keyboard is elsewhere (the tree, another window).
    static PagePlace of(const QWidget *page);

    bool isEmpty() const { return m_way.isEmpty(); }
    // How her place is looked for: only where it is found as said above, or, where the page shows
    // other texts now because she chose so (her save kept a colleague's version on the page), as
    // near as the page allows: of her row shown twice the one nearest her place, a row not found
    // the one at her row's index (or the last), her cursor as nearestIn() finds it, without her
    // selection.
    enum class Fit { Found, Nearest };
    // The widget at that place in page now; null when page has none there.
    QWidget *find(const QWidget *page, Fit fit = Fit::Found) const;
    // Gives the keyboard back to the widget at that place, with the cursor and selection it had,
    // found by the text around them; false, and nothing changed, when page has no such widget or
    // the text around her cursor is not there.
    bool restore(const QWidget *page, Fit fit = Fit::Found) const;

    // The place in text now of a cursor at position in was (the same text as it was, or the one
    // place where the characters around it stand as they did); -1 when it is not found.
    static int cursorIn(const QString &was, int position, const QString &text);
    // cursorIn, else the place nearest it: after the characters that stood before it, else before
    // those that stood after it, else as many characters in (the end where it was at the end).
    static int nearestIn(const QString &was, int position, const QString &text);
    // Where the sibling at index in was (each sibling's texts) is among now; -1 when not found.
    static int siblingIn(const QStringList &was, int index, const QStringList &now, Fit fit = Fit::Found);

private:
    struct Step
    {
        QByteArray className;
        int index = -1;         // among the shown siblings of that class
        QStringList siblings;   // their texts, then
    };
    QList<Step> m_way;
    QString m_text;   // the text of her field, then
    int m_anchor = -1;
    int m_position = -1;
};
