#include "datavalue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const QString kObjectText = QStringLiteral("[object Object]");

// The element index a key spells ("0", "17"; not "01", "-1" or "1.0"), or -1.
qint64 indexOf(QStringView name)
{
    if (name.isEmpty() || name.size() > 10 || (name.size() > 1 && name.at(0) == QLatin1Char('0')))
        return -1;
    qint64 value = 0;
    for (const QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

const DataValue::Tree::Node *DataValue::node() const
{
    return m_tree ? &m_tree->nodes[m_node] : nullptr;
}

DataValue::Kind DataValue::kind() const
{
    const Tree::Node *n = node();
    return n ? n->kind : Undefined;
}

QStringView DataValue::stringView() const
{
    const Tree::Node *n = node();
    return n && n->kind == String ? m_tree->text(n->a, n->b) : QStringView();
}

double DataValue::toNumber() const
{
    const Tree::Node *n = node();
    return n && n->kind == Number ? m_tree->numbers[n->a] : std::numeric_limits<double>::quiet_NaN();
}

bool DataValue::toBool() const
{
    const Tree::Node *n = node();
    return n && n->kind == Bool && n->a != 0;
}

int DataValue::closedAt() const
{
    const Tree::Node *n = node();
    if (!n || (n->kind != Array && n->kind != Object) || m_node >= m_tree->closers.size())
        return -1;
    return int(m_tree->closers[m_node]);
}

int DataValue::length() const
{
    const Tree::Node *n = node();
    return n && n->kind == Array ? int(n->b) : 0;
}

DataValue DataValue::at(int index) const
{
    const Tree::Node *n = node();
    if (!n || n->kind != Array || index < 0 || quint32(index) >= n->b)
        return DataValue();
    return DataValue(m_tree, m_tree->elements[n->a + quint32(index)]);
}

DataValue DataValue::property(QStringView name) const
{
    const Tree::Node *n = node();
    if (!n)
        return DataValue();
    if (n->kind == Array) {
        const qint64 index = indexOf(name);
        return index >= 0 && index < qint64(n->b) ? DataValue(m_tree, m_tree->elements[n->a + quint32(index)])
                                                   : DataValue();
    }
    if (n->kind != Object)
        return DataValue();
    const Tree &t = *m_tree;
    if (n->b <= Tree::kLinearLookup) {
        for (quint32 i = n->a; i < n->a + n->b; ++i) {
            const Tree::Member &m = t.members[i];
            if (m.keyLength == quint32(name.size()) && t.text(m.key, m.keyLength) == name)
                return DataValue(m_tree, m.value);
        }
        return DataValue();
    }
    // Large objects: binary search over the members sorted by key.
    const auto first = t.sorted.begin() + n->c;
    const auto last = first + n->b;
    const auto it = std::lower_bound(first, last, name, [&t](quint32 member, QStringView key) {
        const Tree::Member &m = t.members[member];
        return t.text(m.key, m.keyLength).compare(key) < 0;
    });
    if (it != last) {
        const Tree::Member &m = t.members[*it];
        if (t.text(m.key, m.keyLength) == name)
            return DataValue(m_tree, m.value);
    }
    return DataValue();
}

QStringList DataValue::keys() const
{
    QStringList names;
    const Tree::Node *n = node();
    if (!n)
        return names;
    if (n->kind == Array) {
        for (quint32 i = 0; i < n->b; ++i) {
            if (m_tree->elements[n->a + i] != Tree::kHoleNode)
                names.append(QString::number(i));
        }
    } else if (n->kind == Object) {
        names.reserve(int(n->b));
        for (quint32 i = n->a; i < n->a + n->b; ++i) {
            const Tree::Member &m = m_tree->members[i];
            names.append(m_tree->text(m.key, m.keyLength).toString());
        }
    }
    return names;
}

QString DataValue::toString() const
{
    const Tree::Node *n = node();
    if (!n)
        return QStringLiteral("undefined");
    const Tree &t = *m_tree;
    switch (n->kind) {
    case Undefined: return QStringLiteral("undefined");
    case Null: return QStringLiteral("null");
    case Bool: return n->a ? QStringLiteral("true") : QStringLiteral("false");
    case Number: return numberToString(t.numbers[n->a]);
    case String: return t.text(n->a, n->b).toString();
    case Object: return kObjectText;
    case Array: break;
    }

    // Nested arrays join without recursion: a stack of (array node, next element).
    QString out;
    std::vector<std::pair<quint32, quint32>> stack{{m_node, 0}};
    while (!stack.empty()) {
        auto &top = stack.back();
        const Tree::Node &array = t.nodes[top.first];
        if (top.second >= array.b) {
            stack.pop_back();
            continue;
        }
        if (top.second > 0)
            out += QLatin1Char(',');
        const Tree::Node &e = t.nodes[t.elements[array.a + top.second]];
        ++top.second;
        switch (e.kind) {
        case Undefined:
        case Null: break;
        case Bool: out += e.a ? QLatin1String("true") : QLatin1String("false"); break;
        case Number: out += numberToString(t.numbers[e.a]); break;
        case String: out += t.text(e.a, e.b); break;
        case Object: out += kObjectText; break;
        case Array: {
            const quint32 inner = t.elements[array.a + top.second - 1];
            stack.emplace_back(inner, 0);   // top is not used after this
            break;
        }
        }
    }
    return out;
}

QString DataValue::numberToString(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");   // -0 too

    // The shortest digits that read back as the same double, as "d.ddde+x".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const char *end = result.ptr;
    const char *e = static_cast<const char *>(std::memchr(buffer, 'e', size_t(end - buffer)));
    QByteArray digits;
    for (const char *p = buffer; p < e; ++p) {
        if (*p != '.')
            digits += *p;
    }
    const int k = digits.size();
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    const int n = exponent + 1;   // the decimal point stands after n digits

    QByteArray out;
    if (value < 0)
        out += '-';
    if (k <= n && n <= 21) {
        out += digits;
        out += QByteArray(n - k, '0');
    } else if (0 < n && n <= 21) {
        out += digits.left(n);
        out += '.';
        out += digits.mid(n);
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out += QByteArray(-n, '0');
        out += digits;
    } else {
        out += digits.at(0);
        if (k > 1) {
            out += '.';
            out += digits.mid(1);
        }
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        out += QByteArray::number(std::abs(n - 1));
    }
    return QString::fromLatin1(out);
}
