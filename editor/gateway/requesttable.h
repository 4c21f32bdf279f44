#pragma once

#include <QList>
#include <QString>
#include <QVector>

#include "cdatainterface.h"

// The request codes as data: per code the database, the kind of statement, the statement text
// with the source of each placeholder and the fragments appended under their conditions. One
// path builds every statement from these rows; a new code is one more row. A code whose
// statement has variants has a row per variant, chosen by a value. Which parser reads a reply
// is the caller's: each wants its own record type.
class RequestTable
{
public:
    RequestTable() = delete;

    // A field of struSqlParam.
    enum Field : quint8 { None, I1, I2, I3, I4, I5, I6, I7, I8, I9, S1, S2, S3, S4, S5, S6 };

    // How a field's value is written into its placeholder.
    enum class Put : quint8 {
        Number,     // an int field in decimal
        Text,       // a text between the statement's own quotes
        Like,       // a text inside a LIKE pattern between the statement's own quotes
        Integer,    // a text that stands without quotes: a decimal integer, else no statement at all
        TextList,   // texts separated by ",", each its own text between quotes: a','b
        Digest,     // a text's CDataInterface::textDigest between the statement's own quotes
    };

    struct Slot
    {
        Field field = None;
        Put put = Put::Number;
    };

    // When a fragment is appended, tested on one field.
    enum class When : quint8 { Always, Positive, NotPositive, NonZero, NotEmpty };

    // Appended after the statement when its test holds; its one placeholder (if any) takes the
    // slot's value whatever its number.
    struct Fragment
    {
        When when = When::Always;
        Field test = None;
        const char *text = "";
        Slot slot;
    };

    enum class Library : quint8 { Platform = 1, Resource = 2 };
    enum class Kind : quint8 { Insert = 1, Delete = 2, Update = 3, Select = 4 };

    // A variant serves its code only when the field's text (an int in decimal) is `equals`;
    // no field: any request of the code.
    struct Choice
    {
        Field field = None;
        const char *equals = nullptr;
    };

    struct Row
    {
        RequestCode code;
        Library library;
        Kind kind;
        Choice choice;
        QString pattern;               // placeholders %1..%99, filled from `values` in number order
        QVector<Slot> values;
        QVector<Fragment> fragments;   // in order
        CDataInterface::LineBreaks replyBreaks = CDataInterface::LineBreaks::Html;
    };

    static const QVector<Row> &rows();
    // The row that serves a request: the first of its code whose choice holds; null for none.
    static const Row *find(int code, const struSqlParam &param);
    // The codes that have a row, each once, in table order.
    static QList<int> codes();
    // The statement of a request; an empty sql when no row serves it or a value cannot be placed.
    static CDataInterface::Statement statement(int code, const struSqlParam &param);
};
