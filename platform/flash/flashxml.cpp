/*
 * Turns QJsonValue trees into the element text that a movie and its host exchange, and back.
 * Writing is one recursive pass appending to a single string, so nesting in the value becomes
 * nesting in the text. Reading is a recursive descent over one QXmlStreamReader: a value is read
 * from its start element and, on success, the reader is left on the matching end element, which
 * the loops over sibling elements depend on. A failed read leaves the reader wherever it stopped,
 * so callers give up at once. The two public readers also check that nothing follows the root
 * element.
 */
#include "flashxml.h"

#include <QJsonObject>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

// Works in one pass over the characters, so the ampersand of an inserted entity is not escaped a
// second time. Double quotes are replaced only for attribute values, which are written between
// double quotes.
QString escaped(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (attribute && c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

void writeValue(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        out += QLatin1String("<string>") + escaped(value.toString(), false) + QLatin1String("</string>");
        break;
    case QJsonValue::Double:
        // The shortest digits that read back to the same double: 0.1 goes out as 0.1, and nothing
        // is lost on the way back through readValue.
        out += QLatin1String("<number>") + QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
               + QLatin1String("</number>");
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? QLatin1String("<true/>") : QLatin1String("<false/>");
        break;
    case QJsonValue::Null:
        out += QLatin1String("<null/>");
        break;
    case QJsonValue::Array: {
        out += QLatin1String("<array>");
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i) {
            // The id is the zero-based position, so an array of 7 and 8 gets the ids 0 and 1;
            // readValue places the items by it.
            out += QStringLiteral("<property id=\"%1\">").arg(i);
            writeValue(out, array.at(i));
            out += QLatin1String("</property>");
        }
        out += QLatin1String("</array>");
        break;
    }
    case QJsonValue::Object: {
        out += QLatin1String("<object>");
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            out += QLatin1String("<property id=\"") + escaped(it.key(), true) + QLatin1String("\">");
            writeValue(out, it.value());
            out += QLatin1String("</property>");
        }
        out += QLatin1String("</object>");
        break;
    }
    case QJsonValue::Undefined:
        out += QLatin1String("<undefined/>");
        break;
    }
}

// Reads the value element the reader stands on (its start element) up to its end element.
bool readValue(QXmlStreamReader &r, QJsonValue *out)
{
    // A view into the reader's own data, good only until the reader moves on. That is why the name
    // is copied before the element is skipped, and isArray is settled before the loop.
    const QStringRef tag = r.name();
    if (tag == QLatin1String("string")) {
        *out = r.readElementText();
        return !r.hasError();
    }
    if (tag == QLatin1String("number")) {
        bool ok = false;
        // Empty or non-numeric text leaves ok false and fails the read. out has been set by then,
        // so callers must look at it only on success.
        const double d = r.readElementText().trimmed().toDouble(&ok);
        *out = d;
        return ok && !r.hasError();
    }
    if (tag == QLatin1String("true") || tag == QLatin1String("false") || tag == QLatin1String("null")
        || tag == QLatin1String("undefined")) {
        const QString name = tag.toString();
        r.skipCurrentElement();
        if (name == QLatin1String("true"))
            *out = true;
        else if (name == QLatin1String("false"))
            *out = false;
        else if (name == QLatin1String("null"))
            *out = QJsonValue(QJsonValue::Null);
        else
            *out = QJsonValue(QJsonValue::Undefined);
        return !r.hasError();
    }
    const bool isArray = tag == QLatin1String("array");
    if (!isArray && tag != QLatin1String("object"))
        return false;
    QJsonArray array;
    QJsonObject object;
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("property"))
            return false;
        const QString id = r.attributes().value(QStringLiteral("id")).toString();
        QJsonValue item;
        bool haveItem = false;
        // Runs until the property's end element, so that the outer loop goes on with the next
        // sibling. A second value in the same property fails, and so does a property with none.
        while (r.readNextStartElement()) {
            if (haveItem || !readValue(r, &item))
                return false;
            haveItem = true;
        }
        // readNextStartElement returns false both at an end element and on a parse error; only
        // hasError tells them apart.
        if (r.hasError() || !haveItem)
            return false;
        if (isArray) {
            bool ok = false;
            const int index = id.toInt(&ok);
            // The limit bounds the filling below: one property with a huge id would otherwise grow
            // the array to that size. A missing id fails toInt and is refused too.
            if (!ok || index < 0 || index > 100000)
                return false;
            // Ids may come in any order and with gaps. An id of 2 on an empty array appends three
            // fillers, then the item replaces the last; a repeated id overwrites the earlier item.
            while (array.size() <= index)
                array.append(QJsonValue(QJsonValue::Undefined));
            array[index] = item;
        } else {
            // A repeated id replaces the earlier item, and an undefined item removes the key, as
            // QJsonObject::insert does.
            object.insert(id, item);
        }
    }
    if (r.hasError())
        return false;
    *out = isArray ? QJsonValue(array) : QJsonValue(object);
    return true;
}

} // namespace

QString FlashXml::invokeRequest(const QString &name, const QJsonArray &arguments)
{
    QString text = QLatin1String("<invoke name=\"") + escaped(name, true)
                   + QLatin1String("\" returntype=\"xml\"><arguments>");
    // Arguments carry no ids, so their order alone tells the receiver which is which.
    for (const QJsonValue &argument : arguments)
        writeValue(text, argument);
    return text + QLatin1String("</arguments></invoke>");
}

bool FlashXml::parseInvoke(const QString &request, QString *name, QJsonArray *arguments)
{
    name->clear();
    *arguments = QJsonArray();
    QXmlStreamReader r(request);
    if (!r.readNextStartElement() || r.name() != QLatin1String("invoke"))
        return false;
    *name = r.attributes().value(QStringLiteral("name")).toString();
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("arguments")) {
            r.skipCurrentElement();
            continue;
        }
        while (r.readNextStartElement()) {
            QJsonValue value;
            if (!readValue(r, &value))
                return false;
            arguments->append(value);
        }
    }
    if (r.hasError())
        return false;
    // The loop ended on the root's end element; the next token has to be the end of the document.
    // A second root element or a trailing comment makes the request fail.
    r.readNext();
    return r.atEnd() && !r.hasError();
}

QString FlashXml::valueToXml(const QJsonValue &value)
{
    QString text;
    writeValue(text, value);
    return text;
}

QJsonValue FlashXml::xmlToValue(const QString &xml, bool *ok)
{
    QXmlStreamReader r(xml);
    QJsonValue value;
    bool good = r.readNextStartElement() && readValue(r, &value);
    if (good) {
        r.readNext();
        good = r.atEnd() && !r.hasError();
    }
    // An undefined element read correctly and a failed read both give Undefined; only ok tells
    // them apart.
    if (ok)
        *ok = good;
    return good ? value : QJsonValue(QJsonValue::Undefined);
}
