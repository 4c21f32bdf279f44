#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class CPageEditorBase;
class QWidget;

// What a teacher types into a page of any kind, for the tests that visit every page kind: the
// folder a page of a key lies in, a page of each kind that has an item where its empty page has
// no field that is written, the kinds whose texts are typed elsewhere, and the text fields of the
// page on screen.
class PageTyping
{
public:
    PageTyping() = delete;

    // The folder a page of the key lies in (the picture pages pick their variable by it).
    static QString pageFolder(const QString &key);
    // Pages of the kinds whose empty page has no field that is written, each with an item.
    static QHash<QString, QByteArray> pagesWithAnItem();
    // Kinds whose texts the teacher does not type into a field of the page itself, with why.
    static QHash<QString, QString> untyped();
    // Kinds written only within the window, with why.
    static QHash<QString, QString> windowOnly();

    // A text the teacher types: a line, a text box or a cell of a table.
    struct TextField
    {
        QWidget *widget = nullptr;
        int row = -1;
        int column = -1;
        QString text() const;
        void setText(const QString &text) const;
    };
    // The page's own form with every item in place (an editor of sub-pages shows its first): its
    // fields the teacher can type into, a field or table cell of an item too.
    static QList<TextField> fields(CPageEditorBase *editor);
    // An editor of sub-pages stores the form into its first one with the strip's texts, as the
    // window does before a save.
    static void store(CPageEditorBase *editor);
    // Types text into the first field of the page on screen whose page, as its save would write it,
    // holds it; false when no field does.
    static bool typeInto(CPageEditorBase *editor, const QString &dataFile, const QString &text);
};
