/*
 * Sends coded SQL requests to the platform's web service and turns its answers into structs and
 * lists. A code and its parameters become a Statement, the statement becomes a GET address, and a
 * batch of such requests is awaited together in a local event loop. unwrapReply then peels the
 * answer down to JSON text whose "Info" array holds the rows. The Query... parsers take that text
 * in a separate step, so a caller first executes and then parses. Failure travels as an empty
 * string, which the parsers treat as a reply without rows. A reply source set beforehand takes the
 * place of the network for the whole program.
 */
#include "cdatainterface.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QVector>
#include <QtDebug>

#include <functional>
#include <optional>

#include "endingwait.h"
#include "requestdeadline.h"
#include "requesttable.h"
#include "scriptdatareader.h"
#include "servicesettings.h"

namespace {

// In milliseconds; requestTimeoutMs hands it over as the fallback for the setting.
const int kDefaultTimeoutMs = 15000;

// Replies are read whole; the bound only keeps a runaway answer from exhausting memory.
const qint64 kReplyMaxChars = qint64(512) * 1024 * 1024;

// The reply object as the parsers read it; undefined when the text is no data literal.
DataValue replyObject(const QString &reply)
{
    // The result of loadText is not looked at here: callers test the shape of what they get, so an
    // unreadable reply shows up as one whose "Info" is no array.
    ScriptDataReader reader;
    reader.setMaxBytes(kReplyMaxChars);
    reader.loadText(reply);
    return reader.value();
}

// The rows: the reply's "Info", which a reply of the server's form holds as an array.
DataValue replyRows(const DataValue &reply)
{
    return reply.property(QStringLiteral("Info"));
}

DataValue replyRows(const QString &reply)
{
    return replyRows(replyObject(reply));
}

// Measures the address after percent-encoding, as it goes over the wire, not the typed text: a
// common Chinese character takes three UTF-8 bytes and so nine bytes here. The limit itself is
// still allowed.
bool withinBound(const QUrl &address)
{
    return address.toEncoded().size() <= CDataInterface::kMaxUrlBytes;
}

} // namespace

// Escapes for the inside of a quoted MySQL literal; the surrounding quotes are not added. Each
// character is looked at once, so a backslash written here is not escaped again: it's becomes
// it\'s, and a\b becomes a\\b. This relies on MySQL's default mode, where the backslash is an
// escape.
QString CDataInterface::escapeSqlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x0000: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case 0x001A: out += QLatin1String("\\Z"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        default: out += c; break;
        }
    }
    return out;
}

// The result is already a finished literal body and must not go through escapeSqlText again. For
// 50% the pattern is 50\% and the returned text 50\\%; MySQL's literal reader turns that back into
// 50\%, and LIKE then matches a real percent sign. Wildcards that should work as such have to be
// added around the result by the caller.
QString CDataInterface::escapeLikeText(const QString &text)
{
    // Backslash is MySQL's default LIKE escape: "%", "_" and the backslash itself are
    // escaped for the pattern first, then the pattern is escaped as any literal.
    QString pattern;
    pattern.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return escapeSqlText(pattern);
}

// A statement with empty sql means there is nothing to send for this code or its values;
// executePlatformSqlAll skips such a request and answers it with an empty string.
CDataInterface::Statement CDataInterface::buildStatement(int code, const struSqlParam &p)
{
    return RequestTable::statement(code, p);
}

// Type "4" is the read: it goes to QueryList and carries no Type. Any other type goes to
// ChangeData and names itself there. Changes travel in the query string too, which is why the
// address length limits how much text one request can store.
QUrl CDataInterface::requestUrl(const Statement &statement, const QString &apiBase)
{
    const bool read = statement.type == QLatin1String("4");
    QUrl url(apiBase + (read ? QStringLiteral("/api/Platform/QueryList") : QStringLiteral("/api/Platform/ChangeData")));
    // Every value goes in fully percent-encoded, so "%", "+", "&", "#" and the like reach
    // the server as typed and cannot end a value early.
    auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QUrlQuery query;
    // QUrlQuery keeps existing percent sequences as they are, so the values are not encoded twice:
    // 50%+ is sent as 50%25%2B.
    query.addQueryItem(QStringLiteral("Sql"), encoded(statement.sql));
    query.addQueryItem(QStringLiteral("Library"), encoded(statement.library));
    if (!read)
        query.addQueryItem(QStringLiteral("Type"), encoded(statement.type));
    url.setQuery(query);
    return url;
}

// Builds the same address that executePlatformSqlAll would send, the configured base included, so
// both reach the same verdict. It looks at the length only: a code without a statement can fit and
// still not be sent.
bool CDataInterface::fits(int code, const struSqlParam &param)
{
    return withinBound(requestUrl(buildStatement(code, param), ServiceSettings::instance().apiBase()));
}

// Returns how many leading UTF-16 units of the chosen field can stay while the request still fits,
// the other fields being kept as given. Only a copy is altered, so the caller's param stays as it
// was. 0 can also mean that the request is too long even with the field empty.
int CDataInterface::roomFor(int code, const struSqlParam &param, QString struSqlParam::*field)
{
    const QString text = param.*field;
    struSqlParam trial = param;
    // A longer beginning never makes a shorter address: the longest that fits is found by halves.
    auto fitsWith = [&](int length) {
        trial.*field = text.left(length);
        return fits(code, trial);
    };
    // Trying the whole text first answers the usual case with one address and establishes what the
    // search relies on: the upper end does not fit.
    if (fitsWith(text.size()))
        return text.size();
    int low = 0;   // fits, or nothing does
    int high = text.size();   // does not fit
    // The true limit stays between low and high. With 10 characters of which 7 fit, the middles
    // are 5 (fits), 7 (fits) and 8 (does not), leaving low 7 and high 8, so 7 is returned.
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fitsWith(middle) ? low : high) = middle;
    }
    // A character outside the basic plane takes two units. A cut between them would leave half a
    // character, which has no valid UTF-8 form, so the first half is given up as well; the shorter
    // text still fits.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return low;
}

// Gives 64 lowercase hex digits. The digest is over the UTF-8 bytes, so anything compared with it
// must hash that encoding too.
QString CDataInterface::textDigest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Takes two layers apart: the body is a JSON string whose content is itself the JSON reply.
// Returns that inner text with its line breaks adjusted, or an empty string when either layer has
// the wrong form. codeNote may be null; otherwise it is emptied first, so a note from an earlier
// call cannot linger.
QString CDataInterface::unwrapReply(const QByteArray &body, QString *codeNote, LineBreaks breaks)
{
    if (codeNote)
        codeNote->clear();
    // The body is one JSON string literal; wrapping it in an array lets the JSON reader
    // take it apart exactly, quotes and backslashes inside values included.
    QJsonParseError error;
    // Qt 5's reader accepts only an array or object at the top level, hence the brackets. The size
    // check also turns away an empty body, which gives an array of 0, and a body such as "a","b",
    // which gives 2.
    const QJsonDocument outer = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || outer.array().size() != 1 || !outer.array().at(0).isString())
        return QString();
    // This undoes the outer escaping only: an inner newline escape is still the two characters
    // backslash and n at this point.
    const QString inner = outer.array().at(0).toString();

    // Newlines inside values become "<br>" (the page texts show them as such), or their
    // escapes where the values are wanted as stored; a raw carriage return its escape; every
    // other escape stays, so the text is still valid JSON.
    const bool html = breaks == LineBreaks::Html;
    QString text;
    text.reserve(inner.size());
    // Line breaks between the tokens of the reply are mere layout and stay; only those within
    // quotes are part of a value and get changed.
    bool inString = false;
    for (int i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        if (!inString) {
            if (c == QLatin1Char('"'))
                inString = true;
            text += c;
            continue;
        }
        // An escape is consumed as a pair. So an escaped quote does not end the string, and in
        // C:\\new the two backslashes are copied together, leaving the n an ordinary letter
        // instead of the end of a newline escape. A lone backslash at the very end of the text is
        // copied like any character.
        if (c == QLatin1Char('\\') && i + 1 < inner.size()) {
            if (html && inner.at(i + 1) == QLatin1Char('n'))
                text += QLatin1String("<br>");
            else
                text += inner.midRef(i, 2);
            ++i;
            continue;
        }
        // JSON does not allow a raw line break inside a string, so it cannot stay even where the
        // values are wanted as stored.
        if (c == QLatin1Char('\n')) {
            text += html ? QLatin1String("<br>") : QLatin1String("\\n");
            continue;
        }
        if (c == QLatin1Char('\r')) {   // raw, it would cost the reply its rows
            text += QLatin1String("\\r");
            continue;
        }
        if (c == QLatin1Char('"'))
            inString = false;
        text += c;
    }

    // Decided as the parsers read it: a reply is one whose "Info" is an array of rows. What
    // a "Code" other than 0 means is not known, so it does not decide; it goes to the log.
    const DataValue reply = replyObject(text);
    // An empty "Info" array passes, so a query that found nothing returns a non-empty text and can
    // be told from a request that failed.
    if (!replyRows(reply).isArray())
        return QString();
    if (codeNote) {
        // The note stays empty for a missing Code and for 0. Otherwise it reads like "Code 5: some
        // message", or just "Code 5" when there is no Message.
        const QString code = ScriptDataReader::str(reply, QStringLiteral("Code"));
        if (!code.isEmpty() && code != QLatin1String("0")) {
            *codeNote = QStringLiteral("Code %1").arg(code);
            const QString message = ScriptDataReader::str(reply, QStringLiteral("Message"));
            if (!message.isEmpty())
                *codeNote += QStringLiteral(": ") + message;
        }
    }
    return text;
}

// Unlike unwrapReply, this lets the Code decide and does not ask for "Info". The default 0 makes a
// readable reply without a Code count as answered.
bool CDataInterface::answered(const QString &reply)
{
    ScriptDataReader reader;
    return !reply.isEmpty() && reader.loadText(reply)
           && ScriptDataReader::toInt(reader.value(), QStringLiteral("Code"), 0) == 0;
}

// Meant for a reply that answered() turned down. Empty and unreadable text give the same note; the
// Code is not checked again, so a successful reply would be described in the same form as a
// refusal.
QString CDataInterface::refusalNote(const QString &reply)
{
    ScriptDataReader reader;
    if (reply.isEmpty() || !reader.loadText(reply))
        return QStringLiteral("no answer");
    // Both texts go in through one arg call, so a "%1" or "%2" occurring in the server's message
    // is not taken for a placeholder.
    return QStringLiteral("Code %1: %2")
        .arg(ScriptDataReader::str(reader.value(), QStringLiteral("Code")),
             ScriptDataReader::str(reader.value(), QStringLiteral("Message")));
}

// Read from the settings at each call. It is the limit for a whole batch, not per request, and
// RequestDeadline::requestLimitMs gets it to work out the time actually granted.
int CDataInterface::requestTimeoutMs()
{
    return ServiceSettings::instance().positiveInt(QStringLiteral("platform"), QStringLiteral("request_timeout_ms"),
                                                   kDefaultTimeoutMs);
}

namespace {
// A function-local static is built at first use, so it does not depend on the order in which other
// globals are set up. It starts empty, which means the network is used.
CDataInterface::ReplySource &replySource()
{
    static CDataInterface::ReplySource source;
    return source;
}
} // namespace

// The source stays in force for all later requests until it is replaced; setting an empty one
// brings the network back.
void CDataInterface::setReplySource(const ReplySource &source)
{
    replySource() = source;
}

// A batch of one, so the same limits and logging apply. It blocks until the answer is there or the
// wait ends.
QString CDataInterface::executePlatformSql(const int &code, const struSqlParam &param)
{
    return executePlatformSqlAll({Request{code, param}}).value(0);
}

namespace {

// The reply text of a finished request, as executePlatformSql gives it.
QString replyText(int code, QNetworkReply *reply, bool timedOut, bool left, CDataInterface::LineBreaks breaks)
{
    // Tested first, because a request cut off by the program's end also carries an error and would
    // otherwise be logged as a failure of the platform. A reply that had finished without error is
    // still read, even when the program is ending.
    if (left && reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "CDataInterface: request" << code << "not answered: the program ends";
        return QString();
    }
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "CDataInterface: request" << code << "failed:"
                           << (timedOut ? QStringLiteral("no answer within the time limit") : reply->errorString());
        return QString();
    }
    // From here the transfer itself succeeded; an empty result now means that the body was empty
    // or not in the expected form, and only the latter is logged.
    const QByteArray body = reply->readAll();
    qDebug() << "test:" << code;
    QString codeNote;
    const QString result = CDataInterface::unwrapReply(body, &codeNote, breaks);
    if (result.isEmpty() && !body.isEmpty())
        qDebug() << "CDataInterface: reply of request" << code << "is not in the server's form";
    if (!codeNote.isEmpty())
        qDebug().noquote() << "CDataInterface: reply of request" << code << "carries" << codeNote;
    return result;
}

} // namespace

// Gives exactly one text per request, in the order of the requests; one not sent, failed or
// unreadable has an empty string in its place. The requests run side by side and share one time
// limit. The wait runs a nested event loop, so timers and other network events may be handled
// before this returns.
QStringList CDataInterface::executePlatformSqlAll(const QList<Request> &requests)
{
    QStringList results;
    for (const Request &r : requests)
        qDebug() << "iType:" << r.code;
    // The source's texts are handed on as they are, without unwrapping, length check or time
    // limit, so they must already have the form the parsers read.
    if (replySource()) {
        for (const Request &r : requests)
            results << replySource()(r.code, r.param);
        return results;
    }
    // Under a deadline (one opening of a course) the requests wait only for what is left of
    // it, and once it has passed they are not sent at all.
    const int limitMs = RequestDeadline::requestLimitMs(requestTimeoutMs());
    // The list is filled with empty strings rather than left short, as callers match answers to
    // requests by position.
    if (limitMs <= 0) {
        qDebug() << "CDataInterface: the platform's time is up, requests not sent:" << requests.size();
        for (int i = 0; i < requests.size(); ++i)
            results << QString();
        return results;
    }
    // The deadline's clock runs from the sending to the end of the wait.
    std::optional<RequestDeadline::Waiting> waiting;
    // Held in an optional so that it can end right after the wait, before the replies are read,
    // and not only when the function returns.
    waiting.emplace();
    // The manager owns the replies, so their pointers hold until this function returns. The loop
    // is declared later and destroyed earlier, which removes the connections to it before the
    // manager deletes the replies.
    QNetworkAccessManager manager;
    // Indexed like the requests; a null entry stands for one that was not sent.
    QVector<QNetworkReply *> replies(requests.size(), nullptr);
    QVector<LineBreaks> breaks(requests.size(), LineBreaks::Html);
    int pending = 0;
    QEventLoop loop;
    for (int i = 0; i < requests.size(); ++i) {
        const Request &r = requests.at(i);
        const Statement statement = buildStatement(r.code, r.param);
        if (statement.sql.isEmpty()) {
            // An unknown code or a value that cannot be placed: nothing worth sending.
            qDebug() << "CDataInterface: no statement for request" << r.code;
            continue;
        }
        const QUrl url = requestUrl(statement, ServiceSettings::instance().apiBase());
        if (!withinBound(url)) {
            // The server would refuse it unrun.
            qDebug() << "CDataInterface: request" << r.code << "not sent: its address is longer than the server takes";
            continue;
        }
        // Kept per request, because the statement is gone by the time the replies are unwrapped.
        breaks[i] = statement.replyBreaks;
        qDebug().noquote() << "str_msg:" << url.toString(QUrl::RemoveQuery) << "Sql=" + statement.sql
                           << "Library=" + statement.library << "Type=" + statement.type << r.code;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = manager.get(request);
        replies[i] = reply;
        ++pending;
        // A reply signals finished on success, error and abort alike, so the count reaches 0
        // whatever happens, and the last one ends the loop. The signal comes from the event loop,
        // not from within get(), so the count is complete before the first is taken off.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&pending, &loop]() {
            if (--pending == 0)
                loop.quit();
        });
    }

    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    // The timer does not end the loop itself. Aborting makes each open reply signal finished, and
    // the last of those quits the loop; replies that came in time keep their answers.
    QObject::connect(&limit, &QTimer::timeout, &loop, [&replies]() {
        for (QNetworkReply *reply : qAsConst(replies)) {
            if (reply && !reply->isFinished())
                reply->abort();
        }
    });
    // The test for pending requests below matters: if none was sent, no reply could ever quit the
    // loop, and the timer would find nothing to abort, so the wait would not end by itself.
    limit.start(limitMs);
    // Left by the program's ending: no failure of the platform's.
    const bool left = pending > 0 && !EndingWait::run(loop, QEventLoop::ExcludeUserInputEvents);
    // A single-shot timer is inactive once it has fired. This has to be read before stop(), which
    // would make it inactive in any case.
    const bool timedOut = !limit.isActive();
    limit.stop();
    // A reply not finished has no answer, whatever left the wait (its time, the program's
    // ending): what came of it so far is never read as one.
    bool unfinished = false;
    // Aborting gives these replies an error, which is what makes replyText return an empty string
    // for them. Their finished signals still count down here, but quitting a loop that no longer
    // runs has no effect.
    for (QNetworkReply *reply : qAsConst(replies)) {
        if (reply && !reply->isFinished()) {
            unfinished = true;
            reply->abort();
        }
    }
    waiting.reset();
    // Both tests are needed: after a timeout the timer has already aborted the replies, so none is
    // left unfinished. It is noted once per batch, however many answers are missing; a reply that
    // merely failed with a network error does not count.
    if (timedOut || unfinished)
        RequestDeadline::noteUnanswered();

    for (int i = 0; i < requests.size(); ++i)
        results << (replies.at(i) ? replyText(requests.at(i).code, replies.at(i), timedOut, left, breaks.at(i)) : QString());
    return results;
}

// ---------------------------------------------------------------------------------------
// Reply parsers

namespace {

using Row = DataValue;

// Walks the rows of the reply's "Info" array in order; false when there is no array.
bool forEachRow(const QString &reply, const std::function<void(const Row &)> &visit)
{
    // Rows are visited before this returns, so the parsers' lambdas may capture their locals by
    // reference. An empty array visits nothing and still gives true.
    const DataValue info = replyRows(reply);
    if (!info.isArray())
        return false;
    const int count = ScriptDataReader::length(info);
    for (int i = 0; i < count; ++i)
        visit(ScriptDataReader::at(info, i));
    return true;
}

QString text(const Row &row, const char *key)
{
    return ScriptDataReader::str(row, QLatin1String(key));
}

// The value's text as a base-10 int; 0 for a missing key, a fraction or an out-of-range number.
int number(const Row &row, const char *key)
{
    // The fallback makes a missing value look like a real 0: "12" gives 12, while "3.5" and "abc"
    // both give 0.
    bool ok = false;
    const int value = text(row, key).toInt(&ok, 10);
    return ok ? value : 0;
}

// Catches the newlines that are still in a value after parsing, as when the statement asked for
// its breaks as stored. Where unwrapReply already wrote "<br>", nothing is left to replace.
QString withBreaks(QString content)
{
    return content.replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace

// Like the other list parsers here, it appends without clearing, so a list used twice holds both
// results. A reply without rows leaves it as it was, and the caller cannot tell from the list
// whether the request failed or found nothing.
void CDataInterface::QueryUserList(const QString &reply, QList<struUserInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struUserInfo r;
        r.UserID = number(row, "UserID");
        r.UserName = text(row, "UserName");
        r.UserLimit = number(row, "UserLimit");
        out.append(r);
    });
}

// Fills the same struct as QueryUserList from differently spelled columns: user_id, userName and
// userLimit.
void CDataInterface::QueryProjectUserList(const QString &reply, QList<struUserInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struUserInfo r;
        r.UserID = number(row, "user_id");
        r.UserName = text(row, "userName");
        r.UserLimit = number(row, "userLimit");
        out.append(r);
    });
}

void CDataInterface::QueryIdNameList(const QString &reply, QList<struIdName> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struIdName r;
        // The lesson rows of a grade carry the lesson beside the grade's own id and name.
        if (!ScriptDataReader::prop(row, QStringLiteral("kewen_id")).isUndefined()) {
            // The presence of the column decides, row by row, not its value: a row with id 3 and
            // kewen_id 41 is taken as lesson 41.
            r.id = number(row, "kewen_id");
            r.name = text(row, "kewenName");
        } else {
            r.id = number(row, "id");
            r.name = text(row, "name");
        }
        out.append(r);
    });
}

void CDataInterface::QueryShengCiList(const QString &reply, QList<struShengCi> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struShengCi r;
        r.shengci = text(row, "shengci");
        r.zaoju = text(row, "zaoju");
        out.append(r);
    });
}

// Holds a single record: each row replaces the one before, so the last row wins, and without rows
// out keeps what the caller put in.
void CDataInterface::QueryFaBuCourseList(const QString &reply, struFaBuCourse &out)
{
    forEachRow(reply, [&](const Row &row) {
        struFaBuCourse r;
        r.id = number(row, "id");
        r.project_id = number(row, "project_id");
        r.status = number(row, "status");
        r.xuebi = number(row, "xuebi");
        r.result = text(row, "result");
        r.create_time = text(row, "create_time");
        r.update_time = text(row, "update_time");
        out = r;
    });
}

// Kind 1 reads the title, any other kind the kw_name. A row lacking that column still adds an
// empty string, so the entries stay in step with the rows.
void CDataInterface::QueryImportDataList(const QString &reply, const int &kind, QStringList &out)
{
    const char *key = kind == 1 ? "title" : "kw_name";
    const bool isArray = forEachRow(reply, [&](const Row &row) { out.append(text(row, key)); });
    qDebug() << "QueryImportDataList:" << isArray;
}

// Uses the struct of QueryKeWenZiLiaoList but does not read a title, so that field keeps its
// initial value.
void CDataInterface::QueryKeWenTxtList(const QString &reply, QList<struKeWenZiLiao> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struKeWenZiLiao r;
        r.id = number(row, "id");
        r.grade = text(row, "grade");
        r.kw_name = text(row, "kw_name");
        r.Content = withBreaks(text(row, "Content"));
        out.append(r);
    });
}

void CDataInterface::QueryKeWenZiLiaoList(const QString &reply, QList<struKeWenZiLiao> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struKeWenZiLiao r;
        r.id = number(row, "id");
        r.grade = text(row, "grade");
        r.kw_name = text(row, "kw_name");
        r.title = text(row, "title");
        r.Content = withBreaks(text(row, "Content"));
        out.append(r);
    });
}

void CDataInterface::QueryMediaResourceList(const QString &reply, QList<struMediaResource> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMediaResource r;
        r.ID = number(row, "ID");
        r.app_type = number(row, "app_type");
        r.km_name = text(row, "km_name");
        r.nian_ji = number(row, "nian_ji");
        r.xue_qi = number(row, "xue_qi");
        r.dan_yuan = number(row, "dan_yuan");
        r.kw_name = text(row, "kw_name");
        r.module_name = text(row, "module_name");
        r.media_type = number(row, "media_type");
        r.year = number(row, "year");
        r.media_name = text(row, "media_name");
        r.width = number(row, "width");
        r.height = number(row, "height");
        r.file_type = text(row, "file_type");
        out.append(r);
    });
}

// Puts uploads into the media struct under other columns: type goes to app_type and file_name to
// media_name. Fields not set here, such as width and height, keep the struct's initial values.
void CDataInterface::QueryUploadResourceList(const QString &reply, QList<struMediaResource> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMediaResource r;
        r.ID = number(row, "ID");
        r.app_type = number(row, "type");
        r.media_name = text(row, "file_name");
        r.file_type = text(row, "file_type");
        out.append(r);
    });
}

void CDataInterface::QueryMediaTypeList(const QString &reply, QList<struMediaType> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMediaType r;
        r.id = number(row, "id");
        r.name = text(row, "name");
        r.resource_id = number(row, "resource_id");
        out.append(r);
    });
}

void CDataInterface::QueryMuBanList(const QString &reply, QList<struMuBanInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMuBanInfo r;
        r.id = number(row, "id");
        r.muban_type = number(row, "muban_type");
        r.muban_leixing_id = number(row, "muban_leixing_id");
        r.muban_leixing = text(row, "muban_leixing");
        r.muban_mingcheng = text(row, "muban_mingcheng");
        r.muban_tupian = text(row, "muban_tupian");
        r.muban_url_1 = text(row, "muban_url_1");
        r.muban_url_2 = text(row, "muban_url_2");
        r.muban_url_3 = text(row, "muban_url_3");
        r.muban_dir = text(row, "muban_dir");
        out.append(r);
    });
}

void CDataInterface::QueryMuBanByPicList(const QString &reply, struMuBanInfo &out)
{
    forEachRow(reply, [&](const Row &row) {
        // 6003 does not select muban_type: the caller's value stays.
        struMuBanInfo r;
        // Because out is replaced as a whole, the value must be carried over each time; with
        // several rows it passes from one to the next, and the last row supplies the rest.
        r.muban_type = out.muban_type;
        r.id = number(row, "id");
        r.muban_leixing_id = number(row, "muban_leixing_id");
        r.muban_leixing = text(row, "muban_leixing");
        r.muban_mingcheng = text(row, "muban_mingcheng");
        r.muban_tupian = text(row, "muban_tupian");
        r.muban_url_1 = text(row, "muban_url_1");
        r.muban_url_2 = text(row, "muban_url_2");
        r.muban_url_3 = text(row, "muban_url_3");
        r.muban_dir = text(row, "muban_dir");
        out = r;
    });
}

// The column names differ from the field names, so a change to the query's aliases has to be
// matched here; a column not found reads as 0 or empty without any report.
void CDataInterface::QueryPageList(const QString &reply, QList<struKeWenLanMu> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struKeWenLanMu r;
        r.iKeWenId = number(row, "course_id");      // the tree item above the column
        r.iLanMuId = number(row, "module_id");
        r.strLanMuText = text(row, "name");
        r.iStatus = number(row, "status");
        r.iStageId = number(row, "stage_id");
        out.append(r);
    });
}

void CDataInterface::QueryBuShouList(const QString &reply, QList<struBuShouInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struBuShouInfo r;
        r.id = number(row, "id");
        r.bushou = text(row, "bushou");
        r.name = text(row, "name");
        r.bihuashu = number(row, "bihuashu");
        out.append(r);
    });
}

void CDataInterface::QueryShengZiList(const QString &reply, QList<struShengZiInfo> &out)
{
    // The whole reply is logged before parsing, so one that yields no rows can still be seen in
    // the log.
    qDebug().noquote() << "strTemp:" << reply;
    forEachRow(reply, [&](const Row &row) {
        struShengZiInfo r;
        r.id = number(row, "id");
        r.shengzi = text(row, "shengzi");
        r.duyin = text(row, "duyin");
        r.jieshi = text(row, "jieshi");
        r.jinyizi = text(row, "jinyizi");
        r.fanyizi = text(row, "fanyizi");
        r.bianyongzi = text(row, "bianyongzi");
        r.tongyinzi = text(row, "tongyinzi");
        r.bihua = text(row, "bihua");
        r.bushou = text(row, "bushou");
        r.jiegou = text(row, "jiegou");
        r.jifa = text(row, "jifa");
        r.shuxietishi = text(row, "shuxietishi");
        r.zuci = text(row, "zuci");
        r.zaoju = text(row, "zaoju");
        out.append(r);
    });
}

void CDataInterface::QueryPinYinZiMuList(const QString &reply, QList<struPinYinZiMu> &out)
{
    qDebug().noquote() << "strTemp:" << reply;
    forEachRow(reply, [&](const Row &row) {
        struPinYinZiMu r;
        r.id = number(row, "id");
        r.type = number(row, "type");
        r.zimu = text(row, "zimu");
        out.append(r);
    });
}

// Times are kept as the server's text and not parsed. Ids that are missing read as 0, the same as
// a stored 0.
void CDataInterface::QueryCourseList(const QString &reply, QList<struProjectCourse> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struProjectCourse r;
        r.ID = number(row, "ID");
        r.project_id = number(row, "project_id");
        r.name = text(row, "name");
        r.leader_userName = text(row, "leader_userName");
        r.summary = text(row, "summary");
        r.shangJiaStatus = number(row, "shangJiaStatus");
        r.pic = text(row, "pic");
        r.create_time = text(row, "create_time");
        r.update_time = text(row, "update_time");
        r.created_user_id = number(row, "created_user_id");
        r.leader_user_id = number(row, "leader_user_id");
        r.project_path = text(row, "project_path");
        r.nianji_id = number(row, "nianji_id");
        r.xueqi_id = number(row, "xueqi_id");
        r.kemu_id = number(row, "kemu_id");
        r.chubanshe_id = number(row, "chubanshe_id");
        r.nianji_name = text(row, "nianji_name");
        r.xueqi_name = text(row, "xueqi_name");
        r.kemu_name = text(row, "kemu_name");
        r.chubanshe_name = text(row, "chubanshe_name");
        r.ziyuan_leixing = number(row, "ziyuan_leixing");
        r.complete_time = text(row, "complete_time");
        r.course_status = number(row, "course_status");
        out.append(r);
    });
}

// The ids stay text, so they escape number()'s fallback to 0; a row without an id adds an empty
// string.
void CDataInterface::QueryIdList(const QString &reply, QStringList &out)
{
    forEachRow(reply, [&](const Row &row) { out.append(text(row, "id")); });
}

void CDataInterface::QueryTaskDetailList(const QString &reply, QList<struTaskDetail> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struTaskDetail r;
        r.module_id = number(row, "module_id");
        r.user_id = number(row, "user_id");
        r.detail_type = number(row, "detail_type");
        r.to_user_id = number(row, "to_user_id");
        r.remarks = text(row, "remarks");
        r.status = number(row, "status");
        r.pic_name = text(row, "pic_name");
        r.create_time = text(row, "create_time");
        r.UserName = text(row, "UserName");
        r.toUserName = text(row, "toUserName");
        r.ID = number(row, "ID");
        out.append(r);
    });
}

void CDataInterface::QueryTaskStageList(const QString &reply, QList<struTaskStage> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struTaskStage r;
        r.ID = number(row, "ID");
        r.stage_name = text(row, "stage_name");
        out.append(r);
    });
}

// Keeps only the last row, as a single record; no rows leave out untouched.
void CDataInterface::QueryTaskUserList(const QString &reply, struTaskUser &out)
{
    forEachRow(reply, [&](const Row &row) {
        struTaskUser r;
        r.user_id = number(row, "user_id");
        r.module_id = number(row, "module_id");
        r.create_user_id = number(row, "create_user_id");
        out = r;
    });
}

// Written only when a row exists, so a value preset by the caller shows whether one came. With
// rows of 2 and 5 the result is 5; an unreadable number gives 0.
void CDataInterface::QueryUserLimit(const QString &reply, int &out)
{
    forEachRow(reply, [&](const Row &row) { out = number(row, "UserLimit"); });
}

// Also one record with the last row winning; clear or preset out before the call if an old path
// must not survive an empty reply.
void CDataInterface::QueryProjectPathList(const QString &reply, struProjectPath &out)
{
    forEachRow(reply, [&](const Row &row) {
        struProjectPath r;
        r.ID = number(row, "ID");
        r.project_id = number(row, "project_id");
        r.UserID = number(row, "UserID");
        r.project_path = text(row, "project_path");
        out = r;
    });
}

// As with QueryUserLimit, a failed request leaves the caller's number standing, which is not the
// same as a count of 0.
void CDataInterface::QueryUploadCount(const QString &reply, int &out)
{
    forEachRow(reply, [&](const Row &row) { out = number(row, "uploadCount"); });
}

void CDataInterface::QueryYinBiaoList(const QString &reply, QList<struYinBiaoInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struYinBiaoInfo r;
        r.id = number(row, "id");
        r.yinbiao = text(row, "yinbiao");
        r.shengdiao = text(row, "shengdiao");
        out.append(r);
    });
}
