/*
 * Collects in a first pass the integers a page already uses, then in a second gives each malformed
 * number an unused one. The passes share the set of used values, their maximum, and a table from
 * malformed text to its replacement. Calling take() before every see() is done could hand out a
 * number that the page holds further on.
 */
#include "marknumbers.h"

#include "markupscan.h"

#include <limits>

namespace {

const QString kEditBtn = QStringLiteral("<span class='edit-btn'");
const QString kDataName = QStringLiteral("data-name");

} // namespace

bool MarkNumbers::isOwnForm(const QString &number)
{
    // Ten digits is the length of the greatest int, 2147483647; toInt below then refuses ten-digit
    // values above it, such as 3000000000.
    if (number.isEmpty() || number.size() > 10 || (number.size() > 1 && number.at(0) == QLatin1Char('0')))
        return false;
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    number.toInt(&ok);
    return ok;
}

void MarkNumbers::see(const QString &number)
{
    const QString trimmed = number.trimmed();
    if (!isOwnForm(trimmed))
        return;
    const int value = trimmed.toInt();
    m_used.insert(value);
    m_greatest = qMax(m_greatest, value);
}

void MarkNumbers::seeButtons(const QString &text)
{
    for (int s = text.indexOf(kEditBtn); s >= 0; s = text.indexOf(kEditBtn, s + 1)) {
        int end = -1;
        const QVector<MarkupScan::Attribute> attributes = MarkupScan::tagAttributes(text, s, &end);
        if (end < 0)
            break;
        see(MarkupScan::attributeValue(attributes, kDataName));
    }
}

int MarkNumbers::freshNumber()
{
    // With 2 and 5 seen the next number is 6. Once the greatest int is used, adding 1 would
    // overflow, so the search starts at 1 and passes over used values.
    int number = m_greatest < std::numeric_limits<int>::max() ? m_greatest + 1 : 1;
    while (m_used.contains(number))
        ++number;
    m_used.insert(number);
    m_greatest = qMax(m_greatest, number);
    return number;
}

int MarkNumbers::take(const QString &number)
{
    const QString trimmed = number.trimmed();
    if (isOwnForm(trimmed))
        return trimmed.toInt();
    // No number at all reads as 0, as it always did: such an entry names no mark of its own.
    if (trimmed.isEmpty())
        return 0;
    auto it = m_fresh.find(trimmed);
    if (it == m_fresh.end())
        it = m_fresh.insert(trimmed, freshNumber());
    return it.value();
}

QString MarkNumbers::takeButtons(const QString &text)
{
    QString out;
    int from = 0;
    for (int s = text.indexOf(kEditBtn); s >= 0; s = text.indexOf(kEditBtn, s + 1)) {
        int end = -1;
        const QVector<MarkupScan::Attribute> attributes = MarkupScan::tagAttributes(text, s, &end);
        if (end < 0)
            break;
        for (const MarkupScan::Attribute &attribute : attributes) {
            // The value is tested untrimmed, so " 7 " is rewritten as '7' although take() gives it
            // no fresh number.
            if (attribute.name != kDataName || isOwnForm(attribute.value))
                continue;
            out += text.midRef(from, attribute.start - from);
            out += QStringLiteral("data-name='%1'").arg(take(attribute.value));
            from = attribute.end;
            break;
        }
    }
    if (from == 0)
        return text;
    out += text.midRef(from);
    return out;
}
