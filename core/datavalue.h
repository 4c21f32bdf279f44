#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// One value of a data literal (a page data file, a navigation file, a server reply): a
// read-only handle into the tree that LiteralParser built. Copies are cheap and the tree
// lives as long as any handle to it. A default DataValue is undefined, and so is anything
// looked up where there is nothing.
//
// Values read as the script engine the files were written for would read them: keys in
// file order (array-index keys first, ascending), a repeated key keeps its first place and
// its last value, numbers print as JavaScript prints them, an array prints as its elements
// joined by ",".
class DataValue
{
public:
    enum Kind : quint8 { Undefined, Null, Bool, Number, String, Array, Object };

    DataValue() = default;

    Kind kind() const;
    bool isUndefined() const { return kind() == Undefined; }
    bool isNull() const { return kind() == Null; }
    bool isBool() const { return kind() == Bool; }
    bool isNumber() const { return kind() == Number; }
    bool isString() const { return kind() == String; }
    bool isArray() const { return kind() == Array; }
    bool isObject() const { return kind() == Object; }

    // JavaScript's string conversion: "undefined", "null", "true", numbers as Number#toString,
    // arrays as their elements joined by "," (undefined and null elements as ""), objects as
    // "[object Object]".
    QString toString() const;
    // The text of a string value without a copy: a view into the tree, valid as long as a
    // handle to the tree lives. Empty for anything but a string.
    QStringView stringView() const;
    double toNumber() const;   // the number of a number value, NaN for anything else
    bool toBool() const;       // the value of a boolean, false for anything else

    // A member of an object; of an array, the element whose index the name spells.
    DataValue property(QStringView name) const;
    // Array elements by index; undefined outside the array or for a non-array.
    DataValue at(int index) const;
    int length() const;        // elements of an array, 0 for anything else
    QStringList keys() const;  // own keys of an object, indices of an array's present elements
    // Of an array or object parsed with its places kept (LiteralParser::parse, keepPlaces):
    // the position of its closing bracket in the text parsed; -1 otherwise.
    int closedAt() const;

    // Number#toString: 300 -> "300", 1.5 -> "1.5", 1e21 -> "1e+21", 1e-7 -> "1e-7".
    static QString numberToString(double value);

    // The storage LiteralParser fills: flat arrays instead of one allocation per value.
    struct Tree
    {
        struct Node
        {
            Kind kind;
            quint32 a;   // String: text reference; Number: index in numbers; Bool: 0/1;
                         // Array: first in elements; Object: first in members
            quint32 b;   // String: length; Array, Object: count
            quint32 c;   // Object: first entry of its lookup order in sorted (large objects)
        };
        struct Member
        {
            quint32 key;        // text reference
            quint32 keyLength;
            quint32 value;      // node
        };

        // Node 0 is undefined, node 1 an array hole (reads as undefined, has no key).
        static constexpr quint32 kUndefinedNode = 0;
        static constexpr quint32 kHoleNode = 1;
        // Text references with this bit set point into pool, others into source.
        static constexpr quint32 kPoolBit = 0x80000000u;
        // Objects with more members than this keep a key-sorted order for look-ups.
        static constexpr quint32 kLinearLookup = 16;

        QString source;                  // the text parsed (strings without escapes point into it)
        QString pool;                    // decoded strings and keys
        std::vector<Node> nodes;
        std::vector<double> numbers;
        std::vector<quint32> elements;
        std::vector<Member> members;
        std::vector<quint32> sorted;     // member indices of large objects, by key
        std::vector<quint32> closers;    // per node, where a container closes (only when asked)

        QStringView text(quint32 ref, quint32 length) const
        {
            return (ref & kPoolBit) ? QStringView(pool).mid(int(ref & ~kPoolBit), int(length))
                                    : QStringView(source).mid(int(ref), int(length));
        }
    };

    DataValue(QSharedPointer<const Tree> tree, quint32 node)
        : m_tree(std::move(tree)), m_node(node)
    {
    }

private:
    const Tree::Node *node() const;

    QSharedPointer<const Tree> m_tree;
    quint32 m_node = 0;
};
