/*
 * Reads a JavaScript data literal, optionally behind "var name =" or plain assignments, into the
 * flat arrays of a DataValue tree. Parser::run() takes the text in one pass: parsePrefix(),
 * parseValue(), parseEnd(), all moving the shared position m_pos. Children of open containers wait
 * on the stacks m_values and m_keys until the closing bracket, when closeArray() or closeObject()
 * moves them into the tree as one contiguous range. Texts are kept as offsets, into the source
 * where possible and otherwise into a pool of decoded text. The first failure ends the parse, and
 * run() turns its position into a line and column.
 */
#include "literalparser.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Tree = DataValue::Tree;

// These end a "//" comment. Inside a quoted string only CR and LF are refused; a raw U+2028 or
// U+2029 is taken as an ordinary character there.
bool isLineTerminator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

bool isSpace(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case 0x0B: case 0x0C: case 0xA0: case 0xFEFF:
        return true;
    default:
        // The ASCII spaces are all listed above, so the slower category lookup is left to
        // characters beyond ASCII.
        return c > 0x7F && QChar(c).category() == QChar::Separator_Space;
    }
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Gives -1 for a character that is no hex digit, including the 0 that peek() returns at the end,
// so callers need no range check of their own.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Judges one UTF-16 unit at a time, so a letter stored as a surrogate pair is not accepted in a
// name.
bool isIdentifierStart(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'$' || c == u'_';
    const QChar q(c);
    return q.isLetter() || q.category() == QChar::Number_Letter;
}

bool isIdentifierPart(char16_t c)
{
    if (c < 0x80)
        return isIdentifierStart(c) || isDigit(c);
    // U+200C and U+200D, the zero-width non-joiner and joiner, may stand inside a name but not
    // begin it.
    if (isIdentifierStart(c) || c == 0x200C || c == 0x200D)
        return true;
    switch (QChar(c).category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

// A key that names an array element ("0", "17", at most 4294967294) sorts before the
// others in an object, in numeric order, as in the script engine.
bool isIndexKey(QStringView key)
{
    // Ten digits are enough for the limit and cannot overflow the 64-bit value. "0" passes, while
    // "01" is an ordinary key because its text differs from the number's.
    if (key.isEmpty() || key.size() > 10 || (key.size() > 1 && key.at(0) == QLatin1Char('0')))
        return false;
    quint64 value = 0;
    for (const QChar c : key) {
        if (!isDigit(c.unicode()))
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= 4294967294ull;
}

class Parser
{
public:
    Parser(const QString &text, int maxDepth, bool keepPlaces)
        : m_tree(QSharedPointer<Tree>::create())
        , m_s(reinterpret_cast<const char16_t *>(text.constData()))
        , m_n(text.size())
        , m_maxDepth(maxDepth)
        , m_keepPlaces(keepPlaces)
    {
        // The tree's copy shares the buffer of text and keeps it alive with the tree, so offsets
        // counted in m_s stay valid as offsets into source.
        m_tree->source = text;
        // These two must be added first, as the constants are their node numbers; a hole or an
        // undefined then points at the shared node instead of adding one.
        addNode(DataValue::Undefined);   // kUndefinedNode
        addNode(DataValue::Undefined);   // kHoleNode
    }

    bool run(DataValue &value, QString &error)
    {
        quint32 root = 0;
        // Each step starts where the one before left m_pos, and the && chain stops at the first
        // failure, so m_errorPos and m_error belong to that step.
        if (skipSpace() && parsePrefix() && parseValue(root) && parseEnd()) {
            value = DataValue(m_tree, root);
            return true;
        }
        int line = 1;
        int column = 1;
        for (int i = 0; i < m_errorPos && i < m_n; ++i) {
            if (m_s[i] == u'\n' || (m_s[i] == u'\r' && !(i + 1 < m_n && m_s[i + 1] == u'\n'))) {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = QStringLiteral("not a data literal: line %1, column %2: %3").arg(line).arg(column).arg(m_error);
        value = DataValue();
        return false;
    }

private:
    // ref is an offset into the source, or into the pool when Tree::kPoolBit is set in it.
    struct Key
    {
        quint32 ref;
        quint32 length;
    };
    // The starts are the stack sizes at the opening bracket: what lies above them in m_values and
    // m_keys belongs to this container, and closing it cuts the stacks back to them.
    struct Frame
    {
        bool object;
        size_t valueStart;
        size_t keyStart;
    };

    // Returns false like failAt(), so a parsing step can record its error and leave in one
    // statement.
    bool fail(const QString &message) { return failAt(m_pos, message); }
    bool failAt(int pos, const QString &message)
    {
        m_errorPos = pos;
        m_error = message;
        return false;
    }

    // Past the end it gives 0, which a NUL in the text also gives; where the end itself matters,
    // m_pos is compared with m_n.
    char16_t peek(int ahead = 0) const { return m_pos + ahead < m_n ? m_s[m_pos + ahead] : 0; }

    // Skips white space, line breaks and comments.
    bool skipSpace()
    {
        while (m_pos < m_n) {
            const char16_t c = m_s[m_pos];
            if (isSpace(c) || isLineTerminator(c)) {
                ++m_pos;
            } else if (c == u'/' && peek(1) == u'/') {
                m_pos += 2;
                while (m_pos < m_n && !isLineTerminator(m_s[m_pos]))
                    ++m_pos;
            } else if (c == u'/' && peek(1) == u'*') {
                const int start = m_pos;
                m_pos += 2;
                while (m_pos + 1 < m_n && !(m_s[m_pos] == u'*' && m_s[m_pos + 1] == u'/'))
                    ++m_pos;
                if (m_pos + 1 >= m_n) {
                    m_pos = m_n;
                    return failAt(start, QStringLiteral("comment not closed"));
                }
                m_pos += 2;
            } else {
                break;
            }
        }
        return true;
    }

    // The length of the name starting at a position, 0 if none starts there; m_pos is not moved,
    // so callers can look before they take.
    int identifierLength(int at) const
    {
        if (at >= m_n || !isIdentifierStart(m_s[at]))
            return 0;
        int end = at + 1;
        while (end < m_n && isIdentifierPart(m_s[end]))
            ++end;
        return end - at;
    }

    QStringView word(int at, int length) const
    {
        return QStringView(m_s + at, length);
    }

    // An "=" that assigns (not "==" or "=>").
    bool atAssignment() const
    {
        return peek() == u'=' && peek(1) != u'=' && peek(1) != u'>';
    }

    // "var name =", "let name =", "const name =", then any number of "name =".
    bool parsePrefix()
    {
        int length = identifierLength(m_pos);
        const QStringView first = word(m_pos, length);
        // After one of these words a name and "=" are required; without one, the loop below treats
        // names as optional.
        if (first == QLatin1String("var") || first == QLatin1String("let") || first == QLatin1String("const")) {
            m_pos += length;
            if (!skipSpace())
                return false;
            length = identifierLength(m_pos);
            if (length == 0)
                return fail(QStringLiteral("expected a variable name"));
            m_pos += length;
            if (!skipSpace())
                return false;
            if (!atAssignment())
                return fail(QStringLiteral("expected \"=\""));
            ++m_pos;
            if (!skipSpace())
                return false;
        }
        for (;;) {
            const int start = m_pos;
            length = identifierLength(m_pos);
            if (length == 0)
                return true;
            m_pos += length;
            if (!skipSpace())
                return false;
            if (!atAssignment()) {
                // The name was not assigned to, so it may be the value itself, such as true or
                // null. Going back leaves it to parseValue(): "a = b = true" takes two names and
                // stops before "true".
                m_pos = start;
                return true;
            }
            ++m_pos;
            if (!skipSpace())
                return false;
        }
    }

    bool parseEnd()
    {
        if (!skipSpace())
            return false;
        while (m_pos < m_n && m_s[m_pos] == u';') {
            ++m_pos;
            if (!skipSpace())
                return false;
        }
        return m_pos == m_n || fail(QStringLiteral("text after the value"));
    }

    // What a, b and c hold depends on the kind: text offset and length for a string, a place in
    // numbers for a number, 1 or 0 for a bool, first entry and count for a container, and for an
    // object also its start in sorted.
    quint32 addNode(DataValue::Kind kind, quint32 a = 0, quint32 b = 0, quint32 c = 0)
    {
        // With m_keepPlaces, closers grows by one entry for each node, so the same number finds a
        // node and its closing bracket; 0 stands for nodes that are no container.
        m_tree->nodes.push_back({kind, a, b, c});
        // Containers are made right after their closing bracket was read.
        if (m_keepPlaces)
            m_tree->closers.push_back(kind == DataValue::Array || kind == DataValue::Object ? quint32(m_pos - 1) : 0);
        return quint32(m_tree->nodes.size() - 1);
    }

    quint32 addNumber(double value)
    {
        m_tree->numbers.push_back(value);
        return addNode(DataValue::Number, quint32(m_tree->numbers.size() - 1));
    }

    void appendCodePoint(uint code)
    {
        // A code point beyond 16 bits takes two units: 0x1F600 becomes 0xD83D and 0xDE00. A lone
        // surrogate from an escape is stored as it is.
        if (code > 0xFFFF) {
            m_tree->pool += QChar(QChar::highSurrogate(code));
            m_tree->pool += QChar(QChar::lowSurrogate(code));
        } else {
            m_tree->pool += QChar(char16_t(code));
        }
    }

    // The value loop: containers open and close on an explicit stack, never by recursion.
    bool parseValue(quint32 &root)
    {
        // ArrayElement and ObjectKey also accept the closing bracket, which allows empty
        // containers and a trailing comma. Value does not, so "{a:}" fails.
        enum State { Value, ArrayElement, ObjectKey, AfterValue };
        State state = Value;
        for (;;) {
            if (!skipSpace())
                return false;
            if (m_pos >= m_n)
                return fail(m_frames.empty() && state == Value ? QStringLiteral("no value")
                                                               : QStringLiteral("text ends inside the value"));
            const char16_t c = m_s[m_pos];
            quint32 done = 0;   // a value just completed
            switch (state) {
            case Value:
                if (c == u'{' || c == u'[') {
                    // Checked before the push, so with a limit of 1 "[1]" passes and "[[1]]"
                    // fails.
                    if (int(m_frames.size()) >= m_maxDepth)
                        return fail(QStringLiteral("nested deeper than %1 levels").arg(m_maxDepth));
                    m_frames.push_back({c == u'{', m_values.size(), m_keys.size()});
                    ++m_pos;
                    state = c == u'{' ? ObjectKey : ArrayElement;
                    continue;
                }
                if (!parseScalar(done))
                    return false;
                break;
            case ArrayElement:   // after "[" or ","
                if (c == u']') {
                    ++m_pos;
                    done = closeArray();
                    break;
                }
                if (c == u',') {   // a hole
                    ++m_pos;
                    // Only a comma where an element was due makes a hole: "[1,,2]" has three
                    // elements, "[1,]" has one and "[,]" has one, a hole.
                    m_values.push_back(Tree::kHoleNode);
                    continue;
                }
                // Nothing is consumed; the next round reads the same character as the start of a
                // value.
                state = Value;
                continue;
            case ObjectKey:   // after "{" or ","
                if (c == u'}') {
                    ++m_pos;
                    done = closeObject();
                    break;
                }
                // The key goes on m_keys before its value goes on m_values, so within one object
                // both stacks hold matching entries in the same order.
                if (!parseKey() || !skipSpace())
                    return false;
                if (peek() != u':')
                    return fail(QStringLiteral("expected \":\" after the key"));
                ++m_pos;
                state = Value;
                continue;
            case AfterValue: {
                // There is a frame here, because a value completed with no container open has
                // already ended the loop below.
                const Frame &top = m_frames.back();
                if (c == u',') {
                    ++m_pos;
                    state = top.object ? ObjectKey : ArrayElement;
                    continue;
                }
                if (c == (top.object ? u'}' : u']')) {
                    ++m_pos;
                    // top refers to the frame that the close call pops, so it must not be used
                    // after that call.
                    done = top.object ? closeObject() : closeArray();
                    break;
                }
                return fail(top.object ? QStringLiteral("expected \",\" or \"}\"")
                                       : QStringLiteral("expected \",\" or \"]\""));
            }
            }
            // A closed container has popped its own frame, so an empty stack means the outermost
            // value is complete. Otherwise the value becomes a child of the container still open.
            if (m_frames.empty()) {
                root = done;
                return true;
            }
            m_values.push_back(done);
            state = AfterValue;
        }
    }

    // Inner arrays close first and write their ranges first. For "[1,[2,3]]" the nodes of 2 and 3
    // fill elements 0 and 1, the stack shrinks to 1, the inner array's node is pushed, and the
    // outer array takes elements 2 and 3.
    quint32 closeArray()
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        Tree &t = *m_tree;
        const quint32 first = quint32(t.elements.size());
        t.elements.insert(t.elements.end(), m_values.begin() + qptrdiff(frame.valueStart), m_values.end());
        m_values.resize(frame.valueStart);
        return addNode(DataValue::Array, first, quint32(t.elements.size()) - first);
    }

    // The view points into the source or the pool, so it must not be kept across an append to the
    // pool; closeObject() makes none.
    QStringView keyText(const Key &k) const { return m_tree->text(k.ref, k.length); }

    quint32 closeObject()
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        Tree &t = *m_tree;
        // A closing brace is accepted only before a key or after a value, so there are as many
        // keys as values here.
        const size_t count = m_values.size() - frame.valueStart;
        const quint32 first = quint32(t.members.size());

        // A repeated key keeps its first place and takes its last value.
        if (count <= Tree::kLinearLookup) {
            // The search begins at first, so members of objects closed earlier are left alone.
            // "{a:1,b:2,a:3}" gives a with 3, then b with 2.
            for (size_t i = 0; i < count; ++i) {
                const Key &k = m_keys[frame.keyStart + i];
                const quint32 v = m_values[frame.valueStart + i];
                auto it = std::find_if(t.members.begin() + first, t.members.end(), [&](const Tree::Member &m) {
                    return m.keyLength == k.length && t.text(m.key, m.keyLength) == keyText(k);
                });
                if (it != t.members.end())
                    it->value = v;
                else
                    t.members.push_back({k.ref, k.length, v});
            }
        } else {
            // For larger objects, positions are sorted by key text to bring repeats together
            // without comparing each key with all others. The sort must be stable, so that within
            // a run of equal keys the positions still rise.
            std::vector<quint32> order(count);
            for (size_t i = 0; i < count; ++i)
                order[i] = quint32(i);
            const Key *keys = m_keys.data() + frame.keyStart;
            std::stable_sort(order.begin(), order.end(),
                             [&](quint32 x, quint32 y) { return keyText(keys[x]).compare(keyText(keys[y])) < 0; });
            std::vector<quint32> valueOf(count, Tree::kUndefinedNode);
            std::vector<bool> kept(count, false);
            for (size_t i = 0; i < count;) {
                size_t j = i + 1;
                while (j < count && keyText(keys[order[j]]) == keyText(keys[order[i]]))
                    ++j;
                kept[order[i]] = true;   // the lowest position of the run
                // With keys a, b, a the order is 0, 2, 1. The run of a covers positions 0 and 2,
                // so position 0 is kept and gets the value from position 2.
                valueOf[order[i]] = m_values[frame.valueStart + order[j - 1]];
                i = j;
            }
            // Going by position again, not by sorted order, puts the members back in the order
            // their keys first appeared.
            for (size_t i = 0; i < count; ++i) {
                if (kept[i])
                    t.members.push_back({keys[i].ref, keys[i].length, valueOf[i]});
            }
        }
        // Only now may the stacks be cut, as the code above still reads this object's keys and
        // values from them.
        m_values.resize(frame.valueStart);
        m_keys.resize(frame.keyStart);

        const auto begin = t.members.begin() + first;
        const auto end = t.members.end();
        const auto isIndex = [&t](const Tree::Member &m) { return isIndexKey(t.text(m.key, m.keyLength)); };
        if (std::any_of(begin, end, isIndex)) {
            // The partition is stable, so the other keys stay in order behind the index keys.
            // Index keys have no leading zeros, so shorter means smaller and equal lengths compare
            // as text: "{b:1,10:2,9:3}" ends up as 9, 10, b.
            const auto mid = std::stable_partition(begin, end, isIndex);
            std::sort(begin, mid, [&t](const Tree::Member &x, const Tree::Member &y) {
                return x.keyLength != y.keyLength ? x.keyLength < y.keyLength
                                                  : t.text(x.key, x.keyLength) < t.text(y.key, y.keyLength);
            });
        }

        const quint32 size = quint32(t.members.size()) - first;
        quint32 sortedStart = 0;
        // Member numbers ordered by key text, made only for objects above the linear limit. This
        // must follow the reordering above, since the list stores final places.
        if (size > Tree::kLinearLookup) {
            sortedStart = quint32(t.sorted.size());
            for (quint32 i = first; i < first + size; ++i)
                t.sorted.push_back(i);
            std::sort(t.sorted.begin() + sortedStart, t.sorted.end(), [&t](quint32 x, quint32 y) {
                const Tree::Member &a = t.members[x];
                const Tree::Member &b = t.members[y];
                return t.text(a.key, a.keyLength).compare(t.text(b.key, b.keyLength)) < 0;
            });
        }
        return addNode(DataValue::Object, first, size, sortedStart);
    }

    // A key: a name, a quoted text or a number (named by its text as a number prints).
    bool parseKey()
    {
        // Words such as true or null are plain names here. A backtick string or a signed number is
        // not accepted as a key.
        const char16_t c = m_s[m_pos];
        Key key{0, 0};
        if (c == u'"' || c == u'\'') {
            if (!parseString(key.ref, key.length))
                return false;
        } else if (isDigit(c) || (c == u'.' && isDigit(peek(1)))) {
            double number = 0;
            if (!parseNumber(number))
                return false;
            const QString text = DataValue::numberToString(number);
            // The offset is the pool's size before the append below, which is where the new text
            // will begin.
            key.ref = quint32(m_tree->pool.size()) | Tree::kPoolBit;
            key.length = quint32(text.size());
            m_tree->pool += text;
        } else {
            const int length = identifierLength(m_pos);
            if (length == 0)
                return fail(QStringLiteral("expected a key"));
            // A name holds no escapes, so it can point straight at the source without a copy.
            key.ref = quint32(m_pos);
            key.length = quint32(length);
            m_pos += length;
        }
        m_keys.push_back(key);
        return true;
    }

    bool parseScalar(quint32 &node)
    {
        const char16_t c = m_s[m_pos];
        if (c == u'"' || c == u'\'' || c == u'`') {
            quint32 ref = 0;
            quint32 length = 0;
            if (!parseString(ref, length))
                return false;
            node = addNode(DataValue::String, ref, length);
            return true;
        }
        double sign = 1;
        if (c == u'-' || c == u'+') {
            sign = c == u'-' ? -1 : 1;
            ++m_pos;
            // Space and comments may stand between the sign and its number, as in "- 5".
            if (!skipSpace())
                return false;
        }
        const char16_t d = peek();
        if (isDigit(d) || (d == u'.' && isDigit(peek(1)))) {
            double number = 0;
            if (!parseNumber(number))
                return false;
            // Multiplying by the sign keeps the negative zero of "-0".
            node = addNumber(sign * number);
            return true;
        }
        const int length = identifierLength(m_pos);
        const QStringView name = word(m_pos, length);
        const bool signedValue = c == u'-' || c == u'+';
        if (name == QLatin1String("Infinity")) {
            node = addNumber(sign * std::numeric_limits<double>::infinity());
        } else if (name == QLatin1String("NaN")) {
            // The sign is dropped, since NaN has no meaningful one.
            node = addNumber(std::numeric_limits<double>::quiet_NaN());
        } else if (signedValue) {
            return fail(QStringLiteral("expected a number"));
        } else if (name == QLatin1String("true") || name == QLatin1String("false")) {
            node = addNode(DataValue::Bool, name.size() == 4 ? 1 : 0);
        } else if (name == QLatin1String("null")) {
            node = addNode(DataValue::Null);
        } else if (name == QLatin1String("undefined")) {
            // Uses the shared node made in the constructor, so no new node is added.
            node = Tree::kUndefinedNode;
        } else {
            return fail(QStringLiteral("expected a value"));
        }
        // Moved only once the word is known, so the errors above point at its start.
        m_pos += length;
        return true;
    }

    // Decimal (leading or trailing dot, exponent) or 0x/0o/0b; no legacy octal ("010").
    bool parseNumber(double &value)
    {
        // Errors here point at the number's start, not at the character where reading stopped.
        const int start = m_pos;
        const char16_t prefix = peek(1);
        if (m_s[m_pos] == u'0' && (prefix == u'x' || prefix == u'X' || prefix == u'o' || prefix == u'O'
                                   || prefix == u'b' || prefix == u'B')) {
            const int radix = (prefix == u'x' || prefix == u'X') ? 16 : (prefix == u'o' || prefix == u'O') ? 8 : 2;
            m_pos += 2;
            const int digitsStart = m_pos;
            value = 0;
            while (m_pos < m_n) {
                const int digit = hexValue(m_s[m_pos]);
                // A digit too large for the radix ends the number, and the check at the end then
                // refuses it: "0b12" reads 1, stops at 2 and is malformed. "0x1F" gives 1 * 16 +
                // 15 = 31.
                if (digit < 0 || digit >= radix)
                    break;
                value = value * radix + digit;
                ++m_pos;
            }
            if (m_pos == digitsStart)
                return failAt(start, QStringLiteral("malformed number"));
        } else {
            int digits = 0;
            if (m_s[m_pos] == u'0') {
                ++m_pos;
                ++digits;
                if (isDigit(peek()))
                    return failAt(start, QStringLiteral("number with a leading zero"));
            }
            while (isDigit(peek())) {
                ++m_pos;
                ++digits;
            }
            if (peek() == u'.') {
                ++m_pos;
                while (isDigit(peek())) {
                    ++m_pos;
                    ++digits;
                }
            }
            if (digits == 0)
                return failAt(start, QStringLiteral("malformed number"));
            if (peek() == u'e' || peek() == u'E') {
                ++m_pos;
                if (peek() == u'+' || peek() == u'-')
                    ++m_pos;
                // An exponent needs at least one digit, so "1e" and "1e+" are malformed.
                if (!isDigit(peek()))
                    return failAt(start, QStringLiteral("malformed number"));
                while (isDigit(peek()))
                    ++m_pos;
            }
            value = decimal(start, m_pos);
        }
        // A number may not run straight into a name or another digit, as in "12px".
        if (m_pos < m_n && (isIdentifierStart(m_s[m_pos]) || isDigit(m_s[m_pos])))
            return failAt(start, QStringLiteral("malformed number"));
        return true;
    }

    // The double nearest to the decimal text (checked by parseNumber), locale-independent.
    double decimal(int from, int to) const
    {
        QVarLengthArray<char, 64> ascii;
        ascii.reserve(to - from);
        for (int i = from; i < to; ++i)
            ascii.append(char(m_s[i]));
        double value = 0;
        // On a range error from_chars() leaves value unchanged and does not tell too large from
        // too small, so that case is worked out below.
        const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        if (result.ec != std::errc::result_out_of_range)
            return value;
        // Out of range: too large (Infinity) or too small (0), by where the decimal point falls.
        qint64 exponent = 0;
        // Zeros before the first other digit do not count as integer digits; after the point they
        // are counted apart, because they push the number further down.
        int integerDigits = 0;
        int leadingFractionZeros = 0;
        bool seenNonZero = false;
        bool inFraction = false;
        for (int i = 0; i < ascii.size(); ++i) {
            const char c = ascii[i];
            if (c == '.') {
                inFraction = true;
            } else if (c == 'e' || c == 'E') {
                const bool negative = ascii.value(i + 1) == '-';
                for (int j = i + 1; j < ascii.size(); ++j) {
                    // The cap keeps a very long exponent from overflowing and is still far larger
                    // than a double's range.
                    if (ascii[j] >= '0' && ascii[j] <= '9')
                        exponent = qMin<qint64>(exponent * 10 + (ascii[j] - '0'), 1000000000);
                }
                exponent = negative ? -exponent : exponent;
                break;
            } else if (!seenNonZero && c == '0') {
                if (inFraction)
                    ++leadingFractionZeros;
            } else {
                seenNonZero = true;
                if (!inFraction)
                    ++integerDigits;
            }
        }
        // "1e400" has one integer digit, so 1 + 400 = 401 gives infinity. "0.001e-400" has none
        // and two zeros after the point, so -400 - 2 = -402 gives 0. The sign is applied later by
        // parseScalar().
        const qint64 point = integerDigits > 0 ? integerDigits + exponent : exponent - leadingFractionZeros;
        return point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }

    // A quoted string; on success ref/length point at its text (into the source when it
    // holds no escape, otherwise into the pool).
    bool parseString(quint32 &ref, quint32 &length)
    {
        const char16_t quote = m_s[m_pos];
        const bool backtick = quote == u'`';
        const int open = m_pos;
        const int start = m_pos + 1;
        int i = start;
        // Looks for the closing quote without copying. An escape, a line break or a "$" in a
        // template ends this quick way, because the text may then differ from the source or be
        // refused.
        for (; i < m_n; ++i) {
            const char16_t c = m_s[i];
            if (c == quote) {
                ref = quint32(start);
                length = quint32(i - start);
                m_pos = i + 1;
                return true;
            }
            if (c == u'\\' || c == u'\r' || c == u'\n' || (backtick && c == u'$'))
                break;
        }
        if (i >= m_n)
            return failAt(open, QStringLiteral("string not closed"));

        QString &pool = m_tree->pool;
        const int poolStart = pool.size();
        // The part already scanned is copied to the pool, and reading goes on from the character
        // that stopped the scan. In "ab\tc", "ab" is copied, the escape adds a tab, then c
        // follows.
        pool.append(reinterpret_cast<const QChar *>(m_s + start), i - start);
        m_pos = i;
        while (m_pos < m_n) {
            const char16_t c = m_s[m_pos];
            if (c == quote) {
                ++m_pos;
                ref = quint32(poolStart) | Tree::kPoolBit;
                length = quint32(pool.size() - poolStart);
                return true;
            }
            if (c == u'\\') {
                if (!parseEscape())
                    return false;
            } else if (c == u'\n' || c == u'\r') {
                if (!backtick)
                    return fail(QStringLiteral("line break inside a string"));
                // A template's CR and CR LF read as LF.
                pool += QLatin1Char('\n');
                // CR LF is passed as a pair, so it adds one LF and not two.
                m_pos += (c == u'\r' && peek(1) == u'\n') ? 2 : 1;
            } else if (backtick && c == u'$' && peek(1) == u'{') {
                // Only "${" is refused; a "$" before another character is copied below as plain
                // text.
                return fail(QStringLiteral("substitution in a template string"));
            } else {
                pool += QChar(c);
                ++m_pos;
            }
        }
        return failAt(open, QStringLiteral("string not closed"));
    }

    // Starts at the backslash and appends what the escape stands for to the pool, leaving m_pos
    // behind it. Errors point at the backslash, which at marks.
    bool parseEscape()
    {
        QString &pool = m_tree->pool;
        const int at = m_pos;
        ++m_pos;
        if (m_pos >= m_n)
            return failAt(at, QStringLiteral("string not closed"));
        // m_pos now stands behind the escape's letter, so peek() below sees its first digit.
        const char16_t e = m_s[m_pos++];
        switch (e) {
        case u'n': pool += QLatin1Char('\n'); return true;
        case u't': pool += QLatin1Char('\t'); return true;
        case u'r': pool += QLatin1Char('\r'); return true;
        case u'b': pool += QChar(0x08); return true;
        case u'f': pool += QChar(0x0C); return true;
        case u'v': pool += QChar(0x0B); return true;
        case u'0':
            // "\0" means NUL only if no digit follows; with one it would be an octal escape.
            if (isDigit(peek()))
                return failAt(at, QStringLiteral("octal escape"));
            pool += QChar(0);
            return true;
        case u'x': {
            const int hi = hexValue(peek());
            const int lo = hexValue(peek(1));
            if (hi < 0 || lo < 0)
                return failAt(at, QStringLiteral("malformed \\x escape"));
            m_pos += 2;
            // For "\x41" this is 4 * 16 + 1 = 65, the letter A.
            pool += QChar(char16_t(hi * 16 + lo));
            return true;
        }
        case u'u': {
            uint code = 0;
            if (peek() == u'{') {
                ++m_pos;
                int digits = 0;
                while (hexValue(peek()) >= 0) {
                    code = code * 16 + uint(hexValue(peek()));
                    // Tested after each digit, so code cannot overflow however many digits stand
                    // between the braces; leading zeros are allowed.
                    if (code > 0x10FFFF)
                        return failAt(at, QStringLiteral("code point out of range"));
                    ++m_pos;
                    ++digits;
                }
                if (digits == 0 || peek() != u'}')
                    return failAt(at, QStringLiteral("malformed \\u escape"));
                ++m_pos;
            } else {
                for (int k = 0; k < 4; ++k) {
                    const int digit = hexValue(peek());
                    if (digit < 0)
                        return failAt(at, QStringLiteral("malformed \\u escape"));
                    code = code * 16 + uint(digit);
                    ++m_pos;
                }
            }
            appendCodePoint(code);
            return true;
        }
        case u'\r':   // line continuation
            // An escaped line break adds nothing to the text, and CR LF counts as one break.
            if (peek() == u'\n')
                ++m_pos;
            return true;
        case u'\n':
        case 0x2028:
        case 0x2029:
            return true;
        default:
            // 0 is handled above, so this refuses "\1" to "\9".
            if (isDigit(e))
                return failAt(at, QStringLiteral("octal escape"));
            pool += QChar(e);   // \" \' \\ \` \$ \/ and any other character stand for themselves
            return true;
        }
    }

    // Shared with the DataValue that run() returns, so it outlives the parser.
    QSharedPointer<Tree> m_tree;
    const char16_t *m_s;
    int m_n;
    int m_maxDepth;
    bool m_keepPlaces;
    // The next character to read; the parsing steps move it forward, and parsePrefix() may set it
    // back to the start of a name.
    int m_pos = 0;

    std::vector<Frame> m_frames;
    // Holds node numbers, not values; nested containers share the stack, each from its frame's
    // valueStart up.
    std::vector<quint32> m_values;   // values of the open containers
    std::vector<Key> m_keys;         // keys of the open objects

    int m_errorPos = 0;
    QString m_error;
};

} // namespace

// On success error is left untouched; on failure value is reset to a default DataValue and error
// holds the message with its place. Each call makes its own Parser, whose position and stacks
// serve for one run only.
bool LiteralParser::parse(const QString &text, DataValue &value, QString &error, int maxDepth, bool keepPlaces)
{
    Parser parser(text, maxDepth, keepPlaces);
    return parser.run(value, error);
}
