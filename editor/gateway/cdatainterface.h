#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

#include "gatewayrecords.h"
#include "requestcode.h"
#include "strusqlparam.h"

// The editor's only road to the platform's data: builds the SQL statement of a request
// code, sends it to the platform SQL API and waits for the reply; the parsers turn the
// reply rows into records. Static functions only, GUI thread only, nothing cached.
class CDataInterface
{
public:
    CDataInterface() = delete;

    // How a reply's values hand over their line breaks: each as "<br>" (the page texts show them
    // as such), or as the platform holds them (texts that go back into a statement's comparison).
    enum class LineBreaks { Html, AsStored };

    // What one request sends: the statement, the database ("1" platform, "2" resource
    // library) and the kind ("1" insert, "2" delete, "3" update, "4" select); and how its reply
    // is read.
    struct Statement
    {
        QString sql;
        QString library = QStringLiteral("1");
        QString type = QStringLiteral("4");
        LineBreaks replyBreaks = LineBreaks::Html;
    };

    // Returns the reply object's JSON text, or "" when the request failed (network error,
    // HTTP error, no answer within the time limit, a reply not in the server's form, or a
    // code / value that builds no statement). Waits with user input held back, and under a
    // RequestDeadline (requestdeadline.h) no longer than it allows.
    static QString executePlatformSql(const int &code, const struSqlParam &param);
    // Several requests sent together (over parallel connections) and waited for as one, so a
    // slow platform costs about one answer's time, not one per request. The replies in request
    // order, each as executePlatformSql gives it; the time limit holds for all of them.
    struct Request
    {
        int code = 0;
        struSqlParam param;
    };
    static QStringList executePlatformSqlAll(const QList<Request> &requests);

    // Test seam: while set, executePlatformSql hands every request to this function and
    // returns its answer instead of asking the platform. An empty function clears it.
    using ReplySource = std::function<QString(int code, const struSqlParam &param)>;
    static void setReplySource(const ReplySource &source);

    // The statement of a code as its row of the request table (requesttable.h) describes it;
    // an empty sql when no row serves the request or a value cannot be placed safely.
    static Statement buildStatement(int code, const struSqlParam &param);
    // Read or write address on the API base with every query value percent-encoded.
    static QUrl requestUrl(const Statement &statement, const QString &apiBase);
    // The longest address a request is sent with: the whole statement travels in it, and the
    // platform's web server takes a request line of at most 64 KiB (a longer one is answered with
    // an error, never run). A request beyond it is not sent: it has no answer.
    static constexpr int kMaxUrlBytes = 65000;
    // Whether the request's address keeps within kMaxUrlBytes.
    static bool fits(int code, const struSqlParam &param);
    // How many characters (UTF-16 units, never half a pair) of the text field the request can
    // carry, its other fields as they are: the whole text where the request fits, 0 where even
    // an empty one would not.
    static int roomFor(int code, const struSqlParam &param, QString struSqlParam::*field);
    // Server body (a JSON string wrapping the reply object) to the reply object's text, line
    // breaks inside values as breaks says (a break as the platform holds it is its JSON escape);
    // "" when the body is not in that form or the reply holds no "Info" array of rows. A "Code"
    // other than 0 does not decide (the rows do); codeNote, when given, receives
    // "Code <code>[: <Message>]" for it, else "".
    static QString unwrapReply(const QByteArray &body, QString *codeNote = nullptr,
                               LineBreaks breaks = LineBreaks::Html);
    // The SHA-256 of a text's UTF-8 in lower-case hex, as MySQL's SHA2(text, 256) gives it for
    // the text in utf8mb4: a statement compares a long text by it, so the text is not sent twice.
    static QString textDigest(const QString &text);
    // Text for a slot between the statement's own single quotes (MySQL literal escaping).
    static QString escapeSqlText(const QString &text);
    // Text for a slot inside a LIKE pattern between single quotes: "%", "_" and backslash match
    // only themselves (backslash, MySQL's default LIKE escape), then literal escaping.
    static QString escapeLikeText(const QString &text);
    // How long a request may take: setting platform/request_timeout_ms, 15 s by default.
    static int requestTimeoutMs();
    // Whether a reply of executePlatformSql says what the platform holds or did: there is one
    // ("" is no answer, or one that cannot be read) and its "Code", when it has one, is 0. A
    // request without such an answer is unknown, never "no rows" and never done.
    static bool answered(const QString &reply);
    // For the log, why a change was not answered: "no answer", or the platform's code and message.
    static QString refusalNote(const QString &reply);

    // Reply parsers. List outputs are appended to; single outputs take the last row and
    // stay as they were when there is none.
    static void QueryUserList(const QString &reply, QList<struUserInfo> &out);
    static void QueryProjectUserList(const QString &reply, QList<struUserInfo> &out);
    static void QueryIdNameList(const QString &reply, QList<struIdName> &out);
    static void QueryShengCiList(const QString &reply, QList<struShengCi> &out);
    static void QueryFaBuCourseList(const QString &reply, struFaBuCourse &out);
    static void QueryImportDataList(const QString &reply, const int &kind, QStringList &out);
    static void QueryKeWenTxtList(const QString &reply, QList<struKeWenZiLiao> &out);
    static void QueryKeWenZiLiaoList(const QString &reply, QList<struKeWenZiLiao> &out);
    static void QueryMediaResourceList(const QString &reply, QList<struMediaResource> &out);
    static void QueryUploadResourceList(const QString &reply, QList<struMediaResource> &out);
    static void QueryMediaTypeList(const QString &reply, QList<struMediaType> &out);
    static void QueryMuBanList(const QString &reply, QList<struMuBanInfo> &out);
    static void QueryMuBanByPicList(const QString &reply, struMuBanInfo &out);
    static void QueryPageList(const QString &reply, QList<struKeWenLanMu> &out);
    static void QueryBuShouList(const QString &reply, QList<struBuShouInfo> &out);
    static void QueryShengZiList(const QString &reply, QList<struShengZiInfo> &out);
    static void QueryPinYinZiMuList(const QString &reply, QList<struPinYinZiMu> &out);
    static void QueryCourseList(const QString &reply, QList<struProjectCourse> &out);
    static void QueryIdList(const QString &reply, QStringList &out);
    static void QueryTaskDetailList(const QString &reply, QList<struTaskDetail> &out);
    static void QueryTaskStageList(const QString &reply, QList<struTaskStage> &out);
    static void QueryTaskUserList(const QString &reply, struTaskUser &out);
    static void QueryUserLimit(const QString &reply, int &out);
    static void QueryProjectPathList(const QString &reply, struProjectPath &out);
    static void QueryUploadCount(const QString &reply, int &out);
    static void QueryYinBiaoList(const QString &reply, QList<struYinBiaoInfo> &out);
};
