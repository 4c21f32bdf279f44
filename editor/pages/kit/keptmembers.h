#pragma once

#include "datavalue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// The members of a page's data file that its editor does not write, at any depth (a note in
// the page's object, in one of its words, in its pop-up), put back as they were into every
// text the editor writes of the page.
//
// take() compares the file's value with the page as the editor built it right after loading:
// each object of the file that the page's form has (found by member names and, in lists, by
// the item the page made of it) keeps the members the form lacks. Where the form has no object
// for one of the file's objects (a list of texts where the file has items), its members that
// hold something cannot be kept: dropped() names them, for the teacher to hear before the
// first edit. Items of the file the page leaves out are the editor's to drop.
//
// into() puts the kept members into a text the editor built later, before the closing brace of
// the object that stands for the file's one, in the comma style of the page's form. Items are
// followed through the teacher's changes: an item the page still has unchanged (wherever it
// moved to), otherwise an item at the same place among the changed ones of a list that kept its
// length; the members of an item the teacher removed go with it.
class KeptMembers
{
public:
    void clear();
    // The file's value and the page built from it, in the editor's form.
    void take(const DataValue &file, const QByteArray &rendered);
    bool isEmpty() const { return m_kept.isEmpty(); }
    // The members kept ("note", "words[2].note") and the parts of the file that the page's form
    // cannot hold, by their place in the file.
    QStringList kept() const { return m_keptNames; }
    QStringList dropped() const { return m_droppedNames; }
    // rendered (a statement assigning one literal) with the kept members it lacks; as it is
    // when it is no literal or nothing is kept.
    QByteArray into(const QByteArray &rendered) const;

private:
    using Members = QList<QPair<QString, DataValue>>;
    struct Insertion
    {
        int at;
        QString text;
    };

    void walk(const DataValue &file, const DataValue &page, const QString &place, const QString &name,
              QStringList &above, int depth);
    void drop(const DataValue &file, const DataValue &page, const QString &name, int depth);
    void walkInto(const DataValue &written, const DataValue &page, const QString &place, const QString &text,
                  QList<Insertion> &insertions, int depth) const;

    DataValue m_page;                  // the page as built right after loading
    QHash<QString, Members> m_kept;    // by the place of the page's object that holds them
    QSet<QString> m_above;             // places on the way to a kept member
    QStringList m_keptNames;
    QStringList m_droppedNames;
};
