#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Builds the text of a page data file piece by piece, in the order and spacing the page's
// format gives, so that no editor joins strings by hand: every string value goes through the
// one escaper (JsLiteral::quoteValue), so quotes, backslashes, line breaks, U+2028/U+2029 and
// "</script" never break the file; a value without such characters comes out exactly as typed
// between its quotes, so such a file is byte for byte the format's own form. The other quote
// kind stands as it is (page markup "<span class='zc-py'>" between double quotes keeps its
// bytes).
//
//   PageLiteralWriter w("pData");                  // "pData = "
//   w.beginArray(PageLiteralWriter::AfterEach);    // every element followed by ","
//   w.beginObject().member("img", "a.png").key("py").strings({"ba", "ma"}).endObject();
//   w.endArray();
//   w.text();   // pData = [{img:"a.png",py:["ba","ma"]},]
//
// Commas are written by the writer: between the members or elements of a container
// (Between), after each of them (AfterEach: the formats that end every element with ","),
// or only where the editor calls comma() (Manual). Spacing that a format puts after a name
// ("words: [") is the colon argument of key(); the text between variable and literal (" = ",
// "=", " =") is the second argument of the constructor; a tail such as ";" goes to text().
//
// Misuse (a value without a name inside an object, a name inside an array, a container
// closed that is not open or left open, a number that is not finite) makes ok() false and
// says why in error(); CPageEditorBase::writePageData refuses such a writer and keeps the old
// file.
class DataValue;

class PageLiteralWriter
{
public:
    enum Commas { Between, AfterEach, Manual };

    // A bare literal (no variable).
    PageLiteralWriter();
    // "variable" + equals + the literal.
    explicit PageLiteralWriter(const QString &variable, const QString &equals = QStringLiteral(" = "));

    PageLiteralWriter &beginObject(Commas commas = Between);
    PageLiteralWriter &endObject();
    PageLiteralWriter &beginArray(Commas commas = Between);
    PageLiteralWriter &endArray();

    // The name of the next member: bare when it is a plain name (letters, digits, "_", "$",
    // not starting with a digit), otherwise quoted. colon is the text after it.
    PageLiteralWriter &key(const QString &name, const QString &colon = QStringLiteral(":"));
    // A name the format writes between quotes ('answer':).
    PageLiteralWriter &quotedKey(const QString &name, QChar quote = QLatin1Char('"'),
                                 const QString &colon = QStringLiteral(":"));

    PageLiteralWriter &string(const QString &value, QChar quote = QLatin1Char('"'));
    PageLiteralWriter &number(qint64 value);
    PageLiteralWriter &number(int value) { return number(qint64(value)); }
    PageLiteralWriter &number(double value);
    PageLiteralWriter &boolean(bool value);
    // A value as read from a file, containers with their members and elements (strings in
    // double quotes); null, undefined and numbers that are not finite as the reader reads them.
    PageLiteralWriter &value(const DataValue &value);
    // An array of strings.
    PageLiteralWriter &strings(const QStringList &values, QChar quote = QLatin1Char('"'), Commas commas = Between);

    // key(name) then string(value).
    PageLiteralWriter &member(const QString &name, const QString &value, QChar quote = QLatin1Char('"'));
    // A comma where a Manual container's format puts one.
    PageLiteralWriter &comma();
    // Blanks a format puts before a name (" spokeTxt: ["); in a Between container they come
    // after the writer's comma only when the comma is the editor's (Manual).
    PageLiteralWriter &space(int count = 1);

    // The text built so far followed by tail.
    QString text(const QString &tail = QString()) const;
    // Every container closed, nothing misused.
    bool ok() const { return m_error.isEmpty() && m_open.isEmpty() && m_started; }
    QString error() const;

private:
    struct Open
    {
        bool object;
        Commas commas;
        int items = 0;
        bool keyPending = false;
    };

    bool beforeValue();
    void token(const QString &text);
    void value(const DataValue &value, int depth);
    void afterValue();
    void fail(const QString &why);
    static bool plainName(const QString &name);

    QString m_text;
    QList<Open> m_open;
    bool m_started = false;   // a top-level value was written
    QString m_error;
};
