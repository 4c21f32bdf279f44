#pragma once

#include <QString>

#include "datavalue.h"

// Parses one data literal and runs nothing: JSON plus what page data files, navigation files
// and server replies hold. That is unquoted, single- and double-quoted keys (and numeric
// ones); strings in single quotes, double quotes or backticks (no substitutions) with
// JavaScript's escapes and line continuations, U+2028/U+2029 inside them; numbers with a
// sign, hex/octal/binary prefixes, exponents, a leading or trailing dot; true, false, null,
// undefined, NaN, Infinity; trailing commas and array holes; // and /* */ comments. The
// literal may follow "var name =", "let name =", "const name =" or one or more "name =" and
// may be followed by semicolons. Anything else (a call, an operator, a getter, a template
// substitution) is not a data literal and fails.
//
// Iterative, with a nesting bound, so a deeply nested text cannot exhaust the stack; time
// and memory grow linearly with the text (keys of objects with many members are sorted).
class LiteralParser
{
public:
    static constexpr int kDefaultMaxDepth = 512;

    // True with the value; false with an undefined value and the reason, with line and
    // column, in error. With keepPlaces, every array and object knows where it closes in text
    // (DataValue::closedAt), for a writer that puts something into a text it did not build.
    static bool parse(const QString &text, DataValue &value, QString &error, int maxDepth = kDefaultMaxDepth,
                      bool keepPlaces = false);
};
