#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <utility>

// The pop-ups of one kind in a page's list, as a book (PopupBook) reads and changes them: an
// entry names its number in a member of its own, and the data a book hands on names the entry's
// members, each written once here for both ways. Of several entries of a number, the first or the
// last is the page's one (the one it writes, or the one its pop-up shows).
template<class Entry>
class PopupEntries
{
public:
    enum class Of { First, Last };

    struct Member
    {
        QString name;
        std::function<QVariant(const Entry &)> read;
        std::function<void(Entry &, const QVariant &)> write;
    };
    // The member field of an entry, under name in the data.
    template<class Value>
    static Member member(const char *name, Value Entry::*field)
    {
        return {QString::fromLatin1(name), [field](const Entry &entry) { return QVariant::fromValue(entry.*field); },
                [field](Entry &entry, const QVariant &value) { entry.*field = value.value<Value>(); }};
    }

    PopupEntries(QList<Entry> *list, int Entry::*number, Of of, QVector<Member> members)
        : m_list(list)
        , m_number(number)
        , m_of(of)
        , m_members(std::move(members))
    {
    }

    QList<int> numbers() const
    {
        QList<int> numbers;
        for (const Entry &entry : qAsConst(*m_list))
            numbers << entry.*m_number;
        return numbers;
    }
    // The page's entry of number as data; empty when the page holds none.
    QVariantMap popup(int number) const
    {
        const int at = indexOf(number);
        if (at < 0)
            return QVariantMap();
        QVariantMap data;
        for (const Member &member : m_members)
            data.insert(member.name, member.read(m_list->at(at)));
        return data;
    }
    // data becomes the entry of number, appended in the place of every entry of that number.
    void setPopup(int number, const QVariantMap &data)
    {
        for (int i = m_list->size() - 1; i >= 0; --i) {
            if (m_list->at(i).*m_number == number)
                m_list->removeAt(i);
        }
        Entry entry;
        entry.*m_number = number;
        for (const Member &member : m_members)
            member.write(entry, data.value(member.name));
        m_list->append(entry);
    }

private:
    int indexOf(int number) const
    {
        const int count = m_list->size();
        for (int i = 0; i < count; ++i) {
            const int at = m_of == Of::First ? i : count - 1 - i;
            if (m_list->at(at).*m_number == number)
                return at;
        }
        return -1;
    }

    QList<Entry> *m_list;
    int Entry::*m_number;
    Of m_of;
    QVector<Member> m_members;
};
