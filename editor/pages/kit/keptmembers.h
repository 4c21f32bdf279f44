#pragma once

#include "datavalue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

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
// followed through the teacher's changes, never by a guess:
//  - an item the page still has unchanged stays the same item: in its place among the other
//    unchanged ones, or moved when it is the only one of its value that moved;
//  - a changed item between two unchanged neighbours is the item that was there when as many
//    are there as before (an edit in place: a replacement at the same place looks the same);
//    where their number changed, a changed item is the one it still shares a member's value
//    with, when that one is the only such on both sides;
//  - an item gone while nothing new came took its members with it.
// Where the page cannot tell (equal items of which some went, or an item gone while another
// came that it may have become), the members go into no item: into() names them in setAside
// ("words[2].note"), for the teacher to hear; they stay kept, and follow again when a later
// text tells where they belong.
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
    // when it is no literal or nothing is kept. setAside, when given, receives the kept members
    // that went into no item because the page cannot tell which item they belong to.
    QByteArray into(const QByteArray &rendered, QStringList *setAside = nullptr) const;

private:
    using Members = QList<QPair<QString, DataValue>>;
    struct Insertion
    {
        int at;
        QString text;
    };
    // For each item of a written list, the page's item it is (-1: none), and the page's items
    // whose kept members go into none because that cannot be told.
    struct Following
    {
        QVector<int> of;
        QVector<int> aside;
    };

    void walk(const DataValue &file, const DataValue &page, const QString &place, const QString &name,
              QStringList &above, int depth);
    void drop(const DataValue &file, const DataValue &page, const QString &name, int depth);
    void walkInto(const DataValue &written, const DataValue &page, const QString &place, const QString &text,
                  QList<Insertion> &insertions, QStringList &aside, int depth) const;
    class Follower;
    Following follow(const DataValue &written, const DataValue &page, const QString &place) const;
    // Whether the page's objects at two places keep the same members beneath them.
    bool sameKept(const QString &a, const QString &b) const;
    // The kept members at and beneath a place, by their names in the file.
    QStringList keptNamesBeneath(const QString &place) const;

    DataValue m_page;                  // the page as built right after loading
    QHash<QString, Members> m_kept;    // by the place of the page's object that holds them
    QHash<QString, QString> m_nameAt;  // the file's name of each object that keeps members
    QSet<QString> m_above;             // places on the way to a kept member
    QStringList m_keptNames;
    QStringList m_droppedNames;
};
