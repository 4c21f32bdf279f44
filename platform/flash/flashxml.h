#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

// The text form of calls between a movie and its host: "<invoke name=.. returntype="xml">
// <arguments>..</arguments></invoke>" for a call, and one value element ("<string>..</string>",
// "<number>..</number>", "<true/>", "<false/>", "<null/>", "<undefined/>", "<array>",
// "<object>" with "<property id=..>" children) for an argument or an answer.
namespace FlashXml {

// The request text of a call of name with the arguments.
QString invokeRequest(const QString &name, const QJsonArray &arguments);

// Reads a request: the name of its invoke element and its arguments. False when the text is
// not a well-formed request (name and arguments then hold what was read before the fault).
bool parseInvoke(const QString &request, QString *name, QJsonArray *arguments);

// One value as its element. Undefined (QJsonValue::Undefined) becomes "<undefined/>".
QString valueToXml(const QJsonValue &value);

// One value element back to a value; ok is false (and the result undefined) for anything else.
QJsonValue xmlToValue(const QString &xml, bool *ok = nullptr);

} // namespace FlashXml
