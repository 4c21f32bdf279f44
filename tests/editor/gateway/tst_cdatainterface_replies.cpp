// The gateway against a tiny in-test HTTP server with canned replies (reply form, faults,
// time limit), and the reply parsers on reply texts.

#include <QtTest>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

#include "cdatainterface.h"
#include "columnstatuslookup.h"
#include "dialogrunner.h"
#include "endingwait.h"
#include "requestdeadline.h"
#include "servicesettings.h"
#include "unendedanswer.h"

namespace {

// Answers every request with the canned status and body; "stall" keeps the connection
// open without a word. Records what it was asked.
class CannedServer : public QObject
{
public:
    enum Mode { Answer, Stall };

    CannedServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Ownership moves from the QTcpServer to this object. Sockets are not deleted
                // before it goes, so an address used as a key in m_buffers cannot come back as a
                // different socket.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
            }
        });
        // Port 0 lets the system pick a free port, which base() then reads back; several servers
        // can exist without clashing.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // Mode, status and body are read when a request arrives, not when the server is made, so a
    // test may switch from Stall to Answer between two requests.
    Mode mode = Answer;
    int status = 200;
    QByteArray body;

    QByteArray requestTarget;      // path and query as sent
    QByteArray contentType;
    // Goes up once per complete header block, in Stall mode as well, so a test can tell a request
    // that got no answer from one that was not sent.
    int requests = 0;

    // The query values as a server decodes them.
    QMap<QString, QString> query() const
    {
        QMap<QString, QString> items;
        // The target is split at "&" and "=" before the values are decoded, so encoded delimiters
        // stay inside their value: "Sql=a%26b%3D1&Library=1" gives Sql "a&b=1" and Library "1".
        // Only %XX is decoded; a "+" stays a "+", so a space sent as "+" would show up as a
        // difference.
        const QByteArray q = requestTarget.mid(requestTarget.indexOf('?') + 1);
        for (const QByteArray &pair : q.split('&')) {
            const int eq = pair.indexOf('=');
            items.insert(QString::fromUtf8(pair.left(eq)),
                         QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1))));
        }
        return items;
    }
    QString path() const { return QString::fromUtf8(requestTarget.left(requestTarget.indexOf('?'))); }

private:
    void onRead(QTcpSocket *socket)
    {
        // One request may arrive in several reads, so the bytes are kept per socket until the
        // blank line that ends the headers is there.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at LF leaves a CR at the end of each line. It does no harm to the request
        // line, whose second word is taken, and trimmed() drops it from the content type. For "GET
        // /a?b=1 HTTP/1.1" the target is "/a?b=1".
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        requestTarget = lines.value(0).split(' ').value(1);
        for (const QByteArray &line : lines) {
            // The name is compared in lower case because HTTP header names ignore case; the value
            // is cut from the untouched line, 13 being the length of "content-type:".
            if (line.toLower().startsWith("content-type:"))
                contentType = line.mid(13).trimmed();
        }
        ++requests;
        buffer.clear();
        if (mode == Stall)
            return;
        // Content-Length counts bytes, and body is already UTF-8, so Chinese text needs no extra
        // care. With "Connection: close" the client must open a new connection for its next
        // request.
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
                         + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        socket->write(out);
        // disconnectFromHost() closes only after the pending bytes are written, so the reply is
        // not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// The server's reply form: the reply object's JSON text inside a JSON string literal.
QByteArray wrap(const QByteArray &replyObject)
{
    // Only quotes and backslashes are escaped: {"v":"a"} becomes "{\"v\":\"a\"}", and an escape
    // such as \n inside the object becomes \\n. Every other byte passes as it is, which is how
    // lineBreaksByRequest() gets a raw line break into a reply.
    QByteArray out = "\"";
    for (char c : replyObject) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Gives the inner reply object, the form the parsers take. It has to go through wrap() before a
// server can send it.
QString rows(const QString &infoArray)
{
    return QStringLiteral("{\"Code\":0,\"Info\":%1}").arg(infoArray);
}

} // namespace

// Tests that send follow one pattern: start a local server, point VEMO_PLATFORM_API_BASE at it,
// reload the settings, call the gateway, then check the returned text and what the server
// recorded. Parser tests skip the server and hand reply texts straight to the Query functions.
// Environment and settings belong to the whole process, so a limit set by one test would reach the
// next without init().
class TestCDataInterfaceReplies : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void unwrapReply_data();
    void unwrapReply();
    void separatorsInValuesKeepEveryRow_data();
    void separatorsInValuesKeepEveryRow();
    void largeReplyReadsEveryRow();
    void lineBreaksByRequest_data();
    void lineBreaksByRequest();
    void requestReachesServerAsBuilt_data();
    void requestReachesServerAsBuilt();
    void quoteInValueKeepsEveryRow();
    void failuresGiveEmptyText_data();
    void failuresGiveEmptyText();
    void stalledServerEndsWithinTimeLimit();
    void aWaitTheEndingLeftHasNoAnswer();
    void deadlineBoundsEveryRequest();
    void onlyTheWaitsForThePlatformCount_data();
    void onlyTheWaitsForThePlatformCount();
    void requestLimitUnderADeadline_data();
    void requestLimitUnderADeadline();
    void silentPlatformLeavesStatusesUnread();
    void timeLimitSetting_data();
    void timeLimitSetting();

    void listParsersAppendAndKeepOnFailure();
    void numberAndTextConversion_data();
    void numberAndTextConversion();
    void singleRecordParsersTakeLastRow();
    void idNameListReadsLessonRows();
    void importDataListByKind();
    void contentNewlinesBecomeBreaks();
    void pageListFillsColumnFields();
    void courseListFillsEveryField();
    void remainingParsersMapTheirKeys();
};

void TestCDataInterfaceReplies::init()
{
    // Some tests set limits of 400 ms or 60 s; the variable is removed and the settings read again
    // so that each test and data row starts from the default. The base address is not reset, so
    // every test that sends has to set its own.
    qunsetenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS");
    ServiceSettings::instance().reload();
}

void TestCDataInterfaceReplies::unwrapReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");      // "" = failure
    QTest::addColumn<QStringList>("values");  // Info[i].v as the parsers see them
    QTest::addColumn<QString>("codeNote");

    const QByteArray plain = wrap(R"({"Code":0,"Info":[{"v":"x"}]})");
    QTest::newRow("plain") << plain << QString(R"({"Code":0,"Info":[{"v":"x"}]})") << QStringList{"x"} << QString();
    QTest::newRow("quote inside a value") << wrap(R"({"Info":[{"v":"say \"hi\""}]})")
                                          << QString(R"({"Info":[{"v":"say \"hi\""}]})")
                                          << QStringList{"say \"hi\""} << QString();
    // The value holds the two-character JSON escape for a newline, and unwrapReply() without
    // further arguments puts "<br>" in its place.
    QTest::newRow("newline inside a value") << wrap(R"({"Info":[{"v":"l1\nl2"}]})")
                                            << QString(R"({"Info":[{"v":"l1<br>l2"}]})") << QStringList{"l1<br>l2"}
                                            << QString();
    // In C:\\dir\\new the last backslash and the "n" look like a newline escape, yet the backslash
    // belongs to the pair before it. Replacing text without regard to pairs would give
    // C:\\dir\<br>ew.
    QTest::newRow("backslash kept") << wrap(R"({"Info":[{"v":"C:\\dir\\new"}]})")
                                    << QString(R"({"Info":[{"v":"C:\\dir\\new"}]})")
                                    << QStringList{"C:\\dir\\new"} << QString();
    // The escape stays in the returned text as it came; it turns into the character only when a
    // parser reads the value.
    QTest::newRow("unicode escape") << wrap(R"({"Info":[{"v":"\u6c49"}]})")
                                    << QString(R"({"Info":[{"v":"\u6c49"}]})") << QStringList{QStringLiteral("汉")}
                                    << QString();
    QTest::newRow("plain UTF-8") << wrap(QStringLiteral(R"({"Info":[{"v":"汉字"}]})").toUtf8())
                                 << QStringLiteral(R"({"Info":[{"v":"汉字"}]})") << QStringList{QStringLiteral("汉字")}
                                 << QString();
    // A "Code" given as the text "0" counts as 0 and leaves no note.
    QTest::newRow("Code as text") << wrap(R"({"Code":"0","Info":[{"v":"x"}]})")
                                  << QString(R"({"Code":"0","Info":[{"v":"x"}]})") << QStringList{"x"} << QString();

    // The rows decide, as the parsers read them; a "Code" other than 0 is only noted.
    QTest::newRow("rejected statement: no rows") << wrap(R"({"Code":1,"Message":"syntax","Info":[]})")
                                                 << QString(R"({"Code":1,"Message":"syntax","Info":[]})")
                                                 << QStringList() << QString("Code 1: syntax");
    // The note holds the number alone when the reply has no "Message", and "Code 1: syntax" when
    // it has one, as in the row above.
    QTest::newRow("other Code with rows") << wrap(R"({"Code":200,"Info":[{"v":"a"},{"v":"b"}]})")
                                          << QString(R"({"Code":200,"Info":[{"v":"a"},{"v":"b"}]})")
                                          << QStringList{"a", "b"} << QString("Code 200");
    // A good "Code" does not make up for a missing Info array: without the array the reply counts
    // as failed. The next rows show the same for an object, null and a bare array.
    QTest::newRow("Code 0 without Info") << wrap(R"({"Code":0,"Message":"OK"})") << QString() << QStringList()
                                         << QString();
    QTest::newRow("Info not an array") << wrap(R"({"Code":0,"Info":{"0":{"v":"x"}}})") << QString() << QStringList()
                                       << QString();
    QTest::newRow("Info is null") << wrap(R"({"Code":0,"Info":null})") << QString() << QStringList() << QString();
    QTest::newRow("array, not an object") << wrap(R"([{"v":"x"}])") << QString() << QStringList() << QString();

    QTest::newRow("empty body") << QByteArray() << QString() << QStringList() << QString();
    // A lone quote is both the first and the last character of the body, so checking the two ends
    // is not enough without checking the length.
    QTest::newRow("one quote") << QByteArray("\"") << QString() << QStringList() << QString();
    QTest::newRow("two quotes") << QByteArray("\"\"") << QString() << QStringList() << QString();
    // Valid JSON, but not inside a string literal, so it is refused rather than read directly.
    QTest::newRow("object not wrapped") << QByteArray(R"({"Info":[]})") << QString() << QStringList() << QString();
    QTest::newRow("string that is no object") << QByteArray("\"error\"") << QString() << QStringList() << QString();
    QTest::newRow("broken string") << QByteArray("\"{\\\"Info\\\":[") << QString() << QStringList() << QString();
    // The reply must be read as data. Evaluated as script, this text would loop forever; as JSON
    // it is simply invalid and gives the empty result.
    QTest::newRow("script inside") << wrap(R"({"Info":(function(){for(;;){}})()})") << QString() << QStringList()
                                   << QString();
}

void TestCDataInterfaceReplies::unwrapReply()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    QFETCH(QStringList, values);
    QFETCH(QString, codeNote);
    // Filled beforehand to prove that unwrapReply() clears the note when there is nothing to
    // report; otherwise a caller's old text would pass for a new one.
    QString note = QStringLiteral("left over");
    const QString text = CDataInterface::unwrapReply(body, &note);
    QCOMPARE(text, result);
    // On a failed reply only the empty text is fixed here; what the note then holds is left open.
    if (!result.isEmpty()) {
        QCOMPARE(note, codeNote);
        QStringList got;
        // Kind 1 of this parser reads the key "title", so "v" is renamed to reuse it as a plain
        // value reader. The QString(text) copy is needed because replace() changes the string it
        // is called on.
        CDataInterface::QueryImportDataList(QString(text).replace("\"v\"", "\"title\""), 1, got);
        QCOMPARE(got, values);
    }
    // The note is optional, and leaving it out must not change the text.
    QCOMPARE(CDataInterface::unwrapReply(body), result);
}

// A line or paragraph separator inside one value must not cost the reply its rows.
void TestCDataInterfaceReplies::separatorsInValuesKeepEveryRow_data()
{
    QTest::addColumn<QString>("value");
    // U+2028 and U+2029 may stand raw in a JSON string, while JavaScript before ES2019 took them
    // for line ends inside a string literal. A reply holding one is therefore valid and has to be
    // read.
    QTest::newRow("line separator") << QString(QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"));
    QTest::newRow("paragraph separator") << QString(QStringLiteral("a") + QChar(0x2029) + QStringLiteral("b"));
    QTest::newRow("both, with Chinese") << QString(QStringLiteral("第一行") + QChar(0x2028) + QStringLiteral("第二行")
                                                   + QChar(0x2029));
}

void TestCDataInterfaceReplies::separatorsInValuesKeepEveryRow()
{
    QFETCH(QString, value);
    QJsonArray info;
    // The middle one of three rows carries the separator, so rows lost before it and rows lost
    // after it would both be noticed.
    for (int i = 0; i < 3; ++i)
        info.append(QJsonObject{{"id", i}, {"shengci", i == 1 ? value : QStringLiteral("词%1").arg(i)}, {"zaoju", "z"}});
    // toJson() writes the separators as raw UTF-8 instead of escaping them. The test needs them
    // raw, hence the check on the bytes that follows.
    const QByteArray inner = QJsonDocument(QJsonObject{{"Code", 0}, {"Info", info}}).toJson(QJsonDocument::Compact);
    QVERIFY(inner.contains("\xe2\x80\xa8") || inner.contains("\xe2\x80\xa9"));   // raw in the reply
    const QString text = CDataInterface::unwrapReply(wrap(inner));
    QVERIFY(!text.isEmpty());
    QList<struShengCi> words;
    CDataInterface::QueryShengCiList(text, words);
    QCOMPARE(words.size(), 3);
    // The separator itself must survive, not just the row: it is neither dropped nor turned into
    // "<br>".
    QCOMPARE(words.at(1).shengci, value);
    QCOMPARE(words.at(2).shengci, QStringLiteral("词2"));
}

// A value's line breaks come as the platform holds them in a course row (its texts go back into
// a statement's comparison), as "<br>" in a page text; escaped or raw in the reply alike.
void TestCDataInterfaceReplies::lineBreaksByRequest_data()
{
    QTest::addColumn<QByteArray>("value");   // as the reply object's JSON text holds it
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("html");
    QTest::newRow("escaped LF") << QByteArray(R"(l1\nl2)") << "l1\nl2" << "l1<br>l2";
    // Only the LF becomes "<br>". The CR before it stays in both forms, so a course text compared
    // with the platform's own copy still matches byte for byte.
    QTest::newRow("escaped CRLF") << QByteArray(R"(l1\r\nl2)") << "l1\r\nl2" << "l1\r<br>l2";
    // JSON forbids a raw line break inside a string, but the gateway accepts it and gives the same
    // result as for the escaped one.
    QTest::newRow("raw LF") << QByteArray("l1\nl2") << "l1\nl2" << "l1<br>l2";
    QTest::newRow("raw CRLF") << QByteArray("l1\r\nl2") << "l1\r\nl2" << "l1\r<br>l2";
    // A doubled backslash followed by "n" is a path, not a line break, so both columns expect
    // C:\new.
    QTest::newRow("a backslash before n") << QByteArray(R"(C:\\new)") << "C:\\new" << "C:\\new";
}

void TestCDataInterfaceReplies::lineBreaksByRequest()
{
    QFETCH(QByteArray, value);
    CannedServer server;
    // One body serves both requests: the same value stands in "summary", read by the course
    // parser, and in "Content", read by the text parser. A difference between the results can thus
    // come only from the statement asked for and its parser.
    server.body = wrap(R"({"Code":0,"Info":[{"project_id":1,"summary":")" + value + R"(","Content":")" + value + R"("}]})");
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    ServiceSettings::instance().reload();

    struSqlParam p;
    p.iParam1 = 1;
    QList<struProjectCourse> courses;
    CDataInterface::QueryCourseList(CDataInterface::executePlatformSql(KEY_SQL_QUERYCOURSEROW, p), courses);
    QCOMPARE(courses.size(), 1);
    // QTEST compares with the data column of that name, here the text with its line breaks
    // untouched.
    QTEST(courses.first().summary, "stored");
    p.strParam2 = QStringLiteral("课文");
    QList<struKeWenZiLiao> texts;
    CDataInterface::QueryKeWenTxtList(CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWENTXT, p), texts);
    QCOMPARE(texts.size(), 1);
    // The same bytes asked for through the page text statement arrive with "<br>".
    QTEST(texts.first().Content, "html");
}

// A reply of 600,000 rows is read whole.
void TestCDataInterfaceReplies::largeReplyReadsEveryRow()
{
    const int count = 600000;
    QByteArray inner = "{\"Code\":0,\"Info\":[";
    // Room for 48 bytes a row saves regrowing the buffer. The longest row, the one with id 599999,
    // takes 36 bytes including its comma.
    inner.reserve(count * 48);
    for (int i = 0; i < count; ++i) {
        if (i)
            inner += ',';
        inner += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"" + QStringLiteral("年级%1").arg(i).toUtf8() + "\"}";
    }
    inner += "]}";
    const QString text = CDataInterface::unwrapReply(wrap(inner));
    QVERIFY(!text.isEmpty());
    QList<struIdName> list;
    CDataInterface::QueryIdNameList(text, list);
    QCOMPARE(list.size(), count);
    // The count alone could hide a damaged tail, so the last row is checked too: id 599999.
    QCOMPARE(list.last().id, count - 1);
    QCOMPARE(list.last().name, QStringLiteral("年级%1").arg(count - 1));
}

void TestCDataInterfaceReplies::requestReachesServerAsBuilt_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    // "%20" is the encoded form of a space. Where a LIKE pattern puts "%" in front of the word,
    // "%2021" would be decoded as a space and "21" unless the "%" itself is sent as %25.
    QTest::newRow("read, search word 2021") << 6022 << "2021" << "/api/Platform/QueryList" << QString();
    // Each character here changes the request if it goes out unencoded: "%41" would be read as
    // "A", "&" would end the value, "#" would cut off the rest of the address. "ab" after a
    // pattern's "%" would count as a hex byte.
    QTest::newRow("read, hex digits and delimiters") << 6022 << "ab%41+&#=?" << "/api/Platform/QueryList" << QString();
    QTest::newRow("read, Chinese and a space") << 6022 << QStringLiteral("语文 课") << "/api/Platform/QueryList"
                                               << QString();
    // Changes go to another path than reads and carry a Type, "1" for this insert and "3" for the
    // update below. The plus sign between spaces shows whether spaces were sent as "+", since the
    // server does not turn them back.
    QTest::newRow("insert") << 6045 << "stage + 1" << "/api/Platform/ChangeData" << "1";
    QTest::newRow("update") << 6052 << "2026-01-01 00:00:00" << "/api/Platform/ChangeData" << "3";
}

void TestCDataInterfaceReplies::requestReachesServerAsBuilt()
{
    QFETCH(int, code);
    QFETCH(QString, word);
    QFETCH(QString, path);
    QFETCH(QString, type);

    CannedServer server;
    server.body = wrap(R"({"Code":0,"Info":[]})");
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    ServiceSettings::instance().reload();

    // The same parameters are filled for every code, though the statements differ in what they
    // use; the expected text is built from this same struct.
    struSqlParam p;
    p.iParam1 = 1;
    p.iParam2 = 5;
    p.strParam1 = word;
    const QString reply = CDataInterface::executePlatformSql(code, p);
    QCOMPARE(reply, QString(R"({"Code":0,"Info":[]})"));
    // One call means one request, with nothing sent beforehand and nothing repeated.
    QCOMPARE(server.requests, 1);
    QCOMPARE(server.path(), path);
    QCOMPARE(server.contentType, QByteArray("application/json"));
    const auto q = server.query();
    // Compares the text after the server has decoded it with the statement as built, so any loss
    // or double encoding on the way fails here whatever the exact encoding is.
    QCOMPARE(q.value("Sql"), CDataInterface::buildStatement(code, p).sql);
    // Search words stand in a LIKE pattern, where "%" is escaped.
    QVERIFY(q.value("Sql").contains(code == 6022 ? CDataInterface::escapeLikeText(word) : word));
    QCOMPARE(q.value("Library"), QString("1"));
    // Reads must leave Type out altogether; an empty Type would fail too.
    QCOMPARE(q.contains("Type"), !type.isEmpty());
    if (!type.isEmpty())
        QCOMPARE(q.value("Type"), type);
}

void TestCDataInterfaceReplies::quoteInValueKeepsEveryRow()
{
    CannedServer server;
    // The quote and the backslash are escaped twice, by toJson() for the inner object and by
    // wrap() for the outer string, and must come out of both layers unchanged.
    const QJsonObject a{{"id", 1}, {"shengzi", QStringLiteral("山")}, {"jieshi", "say \"hi\" \\ it's"}};
    const QJsonObject b{{"id", 2}, {"shengzi", QStringLiteral("水")}, {"jieshi", "two\nlines"}};
    QJsonObject reply{{"Code", 0}, {"Info", QJsonArray{a, b}}};
    server.body = wrap(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    ServiceSettings::instance().reload();

    struSqlParam p;
    p.strParam1 = QStringLiteral("山,水,");
    const QString text = CDataInterface::executePlatformSql(6000, p);
    QVERIFY(!text.isEmpty());
    QList<struShengZiInfo> list;
    CDataInterface::QueryShengZiList(text, list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).jieshi, QString("say \"hi\" \\ it's"));
    // The newline written by toJson() as an escape has become "<br>", as in any reply to a request
    // outside the course rows tested above.
    QCOMPARE(list.at(1).jieshi, QString("two<br>lines"));
    QCOMPARE(list.at(1).shengzi, QStringLiteral("水"));
}

void TestCDataInterfaceReplies::failuresGiveEmptyText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The body is a perfectly good reply with a row, so only the HTTP status can make this case
    // fail. Its rows must not be used.
    QTest::newRow("HTTP 500") << 500 << wrap(R"({"Code":0,"Info":[{"UserLimit":3}]})");
    QTest::newRow("HTTP 404") << 404 << QByteArray("not found");
    QTest::newRow("empty body") << 200 << QByteArray();
    QTest::newRow("two quotes") << 200 << QByteArray("\"\"");
    // Status 200 alone is not enough either: the body still has to be a wrapped reply object.
    QTest::newRow("an HTML error page") << 200 << QByteArray("<html><body>error</body></html>");
}

void TestCDataInterfaceReplies::failuresGiveEmptyText()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    CannedServer server;
    server.status = status;
    server.body = body;
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    ServiceSettings::instance().reload();

    struSqlParam p;
    p.iParam1 = 12;
    const QString text = CDataInterface::executePlatformSql(6029, p);
    // A failed request is not sent again; the caller gets the empty text after the first attempt.
    QCOMPARE(server.requests, 1);
    QVERIFY(text.isEmpty());
}

void TestCDataInterfaceReplies::stalledServerEndsWithinTimeLimit()
{
    CannedServer server;
    server.mode = CannedServer::Stall;
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "400");
    ServiceSettings::instance().reload();

    // A timer keeps firing during the wait: the wait holds back input, not other events.
    int ticks = 0;
    // Its timeouts are delivered only if the gateway runs an event loop while it waits. A wait
    // that blocked the thread would leave ticks at 0.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);

    QElapsedTimer clock;
    clock.start();
    const QString text = CDataInterface::executePlatformSql(6044, struSqlParam());
    const qint64 elapsed = clock.elapsed();
    QVERIFY(text.isEmpty());
    QCOMPARE(server.requests, 1);
    // The lower bound leaves 50 ms below the 400 ms limit for timer inaccuracy. The upper one lies
    // far below the default of 15000 ms, so passing shows that the limit set here was the one in
    // force.
    QVERIFY2(elapsed >= 350 && elapsed < 3000, QByteArray::number(elapsed));
    // In 400 ms a 50 ms timer can fire about eight times; asking for three leaves room on a busy
    // machine.
    QVERIFY(ticks >= 3);
}

// The program's ending leaves a request's wait: it reads no answer, though the platform sent the
// whole of one and only never ended it.
void TestCDataInterfaceReplies::aWaitTheEndingLeftHasNoAnswer()
{
    UnendedPlatform server(wrap(rows(QStringLiteral("[{\"id\":\"1\",\"name\":\"一年级\"}]")).toUtf8()));
    qputenv("VEMO_PLATFORM_API_BASE", server.base());
    // A limit of 60 s keeps the ordinary time-out out of the test, so the wait ends because of the
    // ending.
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "60000");
    ServiceSettings::instance().reload();

    bool ended = false;
    // Has to exist before the call, which blocks until its wait is left. The callback stores what
    // setEnding() returned, so ended stays false if it did not run.
    AnswerArrives arrives([&ended] { ended = EndingWait::setEnding(true); });
    const QString text = CDataInterface::executePlatformSql(6017, struSqlParam());
    // The ending state is shared by the process and is set back before the checks, because a
    // failing check returns at once and would leave the ending on for the tests after it.
    EndingWait::setEnding(false);
    QVERIFY(ended);
    QCOMPARE(text, QString());
    QCOMPARE(server.requests, 1);
}

// Under one deadline a silent server costs the deadline once: the request waiting when it
// passes ends, the requests after it are not sent, and the deadline knows it was missed. An
// inner deadline ends no later than the outer one and hands its miss on.
void TestCDataInterfaceReplies::deadlineBoundsEveryRequest()
{
    CannedServer server;
    server.mode = CannedServer::Stall;
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    // The request's own limit is 200 times the deadline below, so an early end can only come from
    // the deadline.
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "60000");
    ServiceSettings::instance().reload();

    QVERIFY(!RequestDeadline::current());
    {
        // A deadline makes itself the current one when built and gives the place back when
        // destroyed, which ties it to a scope; the gateway finds it through current() without
        // being handed it.
        RequestDeadline outer(300);
        QCOMPARE(RequestDeadline::current(), &outer);
        QVERIFY(!outer.missed());
        QVERIFY(CDataInterface::executePlatformSql(6044, struSqlParam()).isEmpty());
        QCOMPARE(server.requests, 1);
        QVERIFY(outer.missed());
        QCOMPARE(outer.remainingMs(), 0);
        {
            // Asks for 60 s inside a deadline with nothing left and gets 0: nesting can shorten
            // the time but not extend it.
            RequestDeadline inner(60000);
            QCOMPARE(inner.remainingMs(), 0);
            // Work begun after the miss is told so before it asks anything.
            QVERIFY(inner.missed());
            // Each request still gets its entry in the result, in this case an empty text, so
            // callers can match answers to requests by position even though nothing was sent.
            QCOMPARE(CDataInterface::executePlatformSqlAll({{6044, struSqlParam()}, {6039, struSqlParam()}}),
                     (QStringList{QString(), QString()}));
            QVERIFY(inner.missed());
        }
        QCOMPARE(RequestDeadline::current(), &outer);
        // Still 1 from the request before: the server saw neither of the two in the inner scope.
        QCOMPARE(server.requests, 1);
    }
    QVERIFY(!RequestDeadline::current());

    // An answer in time misses nothing.
    server.mode = CannedServer::Answer;
    server.body = wrap(rows("[]").toUtf8());
    // Built once the server answers again, and with no deadline around it, so the earlier miss
    // does not reach it.
    RequestDeadline inTime(60000);
    QVERIFY(!CDataInterface::executePlatformSql(6044, struSqlParam()).isEmpty());
    QVERIFY(!inTime.missed());
    QVERIFY(inTime.remainingMs() > 0);
}

// Only the time requests wait for the platform counts: what the work does before it asks (a box
// she reads, here a menu; its own work, such as a wait for a colleague's save) takes nothing of
// the deadline, however long, and the request after it is sent and answered. A request's wait
// counts for every deadline around it.
void TestCDataInterfaceReplies::onlyTheWaitsForThePlatformCount_data()
{
    QTest::addColumn<bool>("inABox");
    QTest::newRow("a box she reads") << true;
    QTest::newRow("the work's own time") << false;
}

void TestCDataInterfaceReplies::onlyTheWaitsForThePlatformCount()
{
    QFETCH(bool, inABox);
    CannedServer server;
    server.body = wrap(rows("[]").toUtf8());
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "60000");
    ServiceSettings::instance().reload();

    const int workMs = 300;
    // The work that follows lasts 600 ms, twice the deadline. If plain elapsed time counted,
    // nothing would be left and the request below would not be sent.
    RequestDeadline work(workMs);
    if (inABox) {
        // In place of a real menu, the runner spins the event loop for 600 ms, like someone who
        // takes time to choose.
        DialogRunner::setMenuRunner([&](QMenu *, const QPoint &) { QTest::qWait(2 * workMs); });
        DialogRunner::execMenu(nullptr, QPoint());
        // The runner outlives the test and its lambda captures local variables by reference, so it
        // is taken out again straight away.
        DialogRunner::setMenuRunner({});
    } else {
        QTest::qWait(2 * workMs);
    }
    // Exactly equal, with no tolerance: outside a request the clock does not run at all.
    QCOMPARE(work.remainingMs(), workMs);
    QVERIFY(!CDataInterface::executePlatformSql(6044, struSqlParam()).isEmpty());
    QCOMPARE(server.requests, 1);
    QVERIFY(!work.missed());

    // A stalled request under an inner deadline takes its time from the outer one too.
    server.mode = CannedServer::Stall;
    RequestDeadline outer(60000);
    {
        RequestDeadline inner(workMs);
        QVERIFY(CDataInterface::executePlatformSql(6044, struSqlParam()).isEmpty());
        QVERIFY(inner.missed());
        QVERIFY2(outer.remainingMs() <= 60000 - workMs + 50, QByteArray::number(outer.remainingMs()));
    }
    // The inner deadline is gone by now, but its miss stays with the one around it.
    QVERIFY(outer.missed());
}

// What every road to the platform (this gateway, the file API) asks before it sends: its own
// limit, cut to what is left of the deadline, or nothing once that has passed.
void TestCDataInterfaceReplies::requestLimitUnderADeadline_data()
{
    QTest::addColumn<int>("deadlineMs");   // -1: no deadline
    QTest::addColumn<int>("ownMs");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("missed");
    // With -1 no deadline object exists, and the request's own limit comes back unchanged.
    QTest::newRow("no deadline") << -1 << 15000 << 15000 << 15000 << false;
    // The own limit of 15000 is smaller than the 60000 left, so the smaller one is returned whole.
    QTest::newRow("deadline shorter") << 60000 << 15000 << 15000 << 15000 << false;
    // Only 4000 is left of the deadline, less than the 15000 of the request, so the result is cut
    // to at most 4000. The range begins at 1 because 0 would mean that nothing may be sent.
    QTest::newRow("deadline longer") << 4000 << 15000 << 1 << 4000 << false;
    // A limit of 0 tells the caller not to send, and the deadline already counts as missed before
    // any request was tried.
    QTest::newRow("deadline passed") << 0 << 15000 << 0 << 0 << true;
}

void TestCDataInterfaceReplies::requestLimitUnderADeadline()
{
    QFETCH(int, deadlineMs);
    QFETCH(int, ownMs);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(bool, missed);
    // An optional lets one test body cover both cases: the object is built in place only for rows
    // that want a deadline, and stays in force until the test returns.
    std::optional<RequestDeadline> deadline;
    if (deadlineMs >= 0)
        deadline.emplace(deadlineMs);
    const int limit = RequestDeadline::requestLimitMs(ownMs);
    QVERIFY2(limit >= lowest && limit <= highest, QByteArray::number(limit));
    if (deadline)
        QCOMPARE(deadline->missed(), missed);
    // A request that then found no answer misses the deadline it was sent under.
    RequestDeadline::noteUnanswered();
    // In the row without a deadline the call above had nothing to mark and must simply return. In
    // the others the miss is recorded even if plenty of time was left, since an unanswered request
    // is what counts.
    if (deadline)
        QVERIFY(deadline->missed());
}

// A silent platform at an opening leaves the columns' statuses unread, not free, and costs the
// deadline once; asked again later, the platform's answer counts.
void TestCDataInterfaceReplies::silentPlatformLeavesStatusesUnread()
{
    CannedServer server;
    server.mode = CannedServer::Stall;
    qputenv("VEMO_PLATFORM_API_BASE", server.base().toUtf8());
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "60000");
    ServiceSettings::instance().reload();
    QList<int> ids;
    // One id more than fits into a request, so the lookup needs two of them and the shared
    // deadline is tested across both.
    for (int i = 0; i < ColumnStatusLookup::kIdsPerRequest + 1; ++i)
        ids << 5000 + i;

    QElapsedTimer clock;
    clock.start();
    QHash<int, int> statuses;
    {
        // Limited to the scope of the first lookup, so the later one runs without a deadline and
        // is not refused because of this miss.
        RequestDeadline opening(300);
        statuses = ColumnStatusLookup::fromPlatform(ids);
        QVERIFY(opening.missed());
    }
    // Waiting for the request limit of 60 s even once would go far over this bound.
    QVERIFY2(clock.elapsed() < 10000, QByteArray::number(clock.elapsed()));
    // Each id gets an entry marked kUnknown. Leaving them out would look like the answered case
    // below, where a missing entry means the platform returned no row for that column.
    QCOMPARE(statuses.size(), ids.size());
    for (const int id : qAsConst(ids))
        QCOMPARE(statuses.value(id), ColumnStatusLookup::kUnknown);

    server.mode = CannedServer::Answer;
    server.body = wrap(rows(QStringLiteral("[{\"course_id\":1,\"module_id\":5000,\"name\":\"x\",\"status\":2,"
                                           "\"stage_id\":1}]"))
                            .toUtf8());
    statuses = ColumnStatusLookup::fromPlatform({5000, 5001});
    // The platform returned a row for 5000 only, so 5001 has no entry at all instead of kUnknown:
    // the question was answered.
    QCOMPARE(statuses, (QHash<int, int>{{5000, 2}}));
}

void TestCDataInterfaceReplies::timeLimitSetting_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<int>("ms");
    QTest::newRow("unset") << QByteArray() << 15000;
    QTest::newRow("set") << QByteArray("2500") << 2500;
    // Text that is no number and a negative number both fall back to the default of 15000 instead
    // of giving a limit of zero or none.
    QTest::newRow("no number") << QByteArray("soon") << 15000;
    QTest::newRow("negative") << QByteArray("-5") << 15000;
}

void TestCDataInterfaceReplies::timeLimitSetting()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, ms);
    // A default-made QByteArray is null, which stands for "unset": init() has already removed the
    // variable, and it is left that way. Setting it to an empty value would be a different case.
    if (!setting.isNull())
        qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", setting);
    ServiceSettings::instance().reload();
    QCOMPARE(CDataInterface::requestTimeoutMs(), ms);
}

void TestCDataInterfaceReplies::listParsersAppendAndKeepOnFailure()
{
    // A user is in the list beforehand, to show that parsers append and do not clear what the
    // caller collected.
    QList<struUserInfo> users{{7, "kept", 1}};
    // The second row gives its id as text and has no UserLimit: the text is converted to 4 and the
    // missing number becomes 0.
    CDataInterface::QueryUserList(rows(R"([{"UserID":3,"UserName":"a","UserLimit":2},{"UserID":"4","UserName":"b"}])"),
                                  users);
    QCOMPARE(users.size(), 3);
    QCOMPARE(users.at(0).UserName, QString("kept"));
    QCOMPARE(users.at(1).UserID, 3);
    QCOMPARE(users.at(1).UserLimit, 2);
    QCOMPARE(users.at(2).UserID, 4);
    QCOMPARE(users.at(2).UserLimit, 0);   // missing key

    // No rows, no array, not even a reply: the list stays as it was.
    for (const QString &reply : {rows("[]"), QString(R"({"Info":{"0":1}})"), QString(), QString("{\"Info\":["),
                                 QString("while(true){}")}) {
        // The last reply would never return if it were run as script; read as JSON it fails like
        // the others and leaves three users.
        CDataInterface::QueryUserList(reply, users);
        QCOMPARE(users.size(), 3);
    }
}

void TestCDataInterfaceReplies::numberAndTextConversion_data()
{
    QTest::addColumn<QString>("value");   // JSON value of the key
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << "12" << 12 << "12";
    QTest::newRow("negative") << "-4" << -4 << "-4";
    QTest::newRow("integer as text") << "\"15\"" << 15 << "15";
    // A fraction is not cut to 1 but counts as no number and gives 0, while the text keeps "1.5".
    QTest::newRow("fraction") << "1.5" << 0 << "1.5";
    // Above 2147483647, the largest int, so the number is 0 rather than a wrapped value; the text
    // still has every digit.
    QTest::newRow("too large") << "3000000000" << 0 << "3000000000";
    QTest::newRow("no number") << "\"abc\"" << 0 << "abc";
    QTest::newRow("empty") << "\"\"" << 0 << "";
    // JSON null must give an empty text, not the word "null".
    QTest::newRow("null") << "null" << 0 << "";
}

void TestCDataInterfaceReplies::numberAndTextConversion()
{
    QFETCH(QString, value);
    QFETCH(int, number);
    QFETCH(QString, text);
    QList<struIdName> list;
    // arg() fills both places marked %1, so one JSON value is read once as a number and once as
    // text.
    CDataInterface::QueryIdNameList(rows(QStringLiteral("[{\"id\":%1,\"name\":%1}]").arg(value)), list);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).id, number);
    QCOMPARE(list.at(0).name, text);
}

void TestCDataInterfaceReplies::singleRecordParsersTakeLastRow()
{
    // Two rows with different numbers, mostly 10 apart, show which one was used: a user_id of 11
    // can only be from the second. One reply feeds five parsers, each of which picks its own keys
    // and ignores the rest.
    const QString two = rows(R"([{"user_id":1,"module_id":2,"create_user_id":3,"UserLimit":5,"uploadCount":6,
        "ID":7,"UserID":8,"project_id":9,"project_path":"/a","id":10,"status":1,"xuebi":2,"result":"r1"},
        {"user_id":11,"module_id":12,"create_user_id":13,"UserLimit":15,"uploadCount":16,
        "ID":17,"UserID":18,"project_id":19,"project_path":"/b","id":20,"status":2,"xuebi":3,"result":"r2",
        "create_time":"c","update_time":"u"}])");

    struTaskUser user;
    CDataInterface::QueryTaskUserList(two, user);
    QCOMPARE(user.user_id, 11);
    QCOMPARE(user.module_id, 12);
    QCOMPARE(user.create_user_id, 13);
    // Starts at -1, which neither row contains, so an output that was not written would be
    // noticed.
    int limit = -1;
    CDataInterface::QueryUserLimit(two, limit);
    QCOMPARE(limit, 15);
    int count = -1;
    CDataInterface::QueryUploadCount(two, count);
    QCOMPARE(count, 16);
    struProjectPath path;
    CDataInterface::QueryProjectPathList(two, path);
    // Key names are case-sensitive: this parser reads "ID", 17, while the one for struFaBuCourse
    // reads "id", 20, from the same row.
    QCOMPARE(path.ID, 17);
    QCOMPARE(path.UserID, 18);
    QCOMPARE(path.project_id, 19);
    QCOMPARE(path.project_path, QString("/b"));
    struFaBuCourse fabu;
    CDataInterface::QueryFaBuCourseList(two, fabu);
    QCOMPARE(fabu.id, 20);
    QCOMPARE(fabu.project_id, 19);
    QCOMPARE(fabu.status, 2);
    QCOMPARE(fabu.xuebi, 3);
    QCOMPARE(fabu.result, QString("r2"));
    QCOMPARE(fabu.update_time, QString("u"));

    // No row: single outputs keep what the caller had.
    struTaskUser keptUser{4, 5, 6};
    CDataInterface::QueryTaskUserList(rows("[]"), keptUser);
    QCOMPARE(keptUser.user_id, 4);
    int keptCount = 9;
    CDataInterface::QueryUploadCount(QString(), keptCount);
    QCOMPARE(keptCount, 9);

    // The template by picture leaves muban_type as the caller had it, rows or not.
    struMuBanInfo muBan;
    // Both rows below say 9, so a 3 afterwards proves that the key is not read here.
    // QueryMuBanList(), by contrast, does fill muban_type.
    muBan.muban_type = 3;
    muBan.muban_dir = "old";
    CDataInterface::QueryMuBanByPicList(rows("[]"), muBan);
    QCOMPARE(muBan.muban_dir, QString("old"));
    CDataInterface::QueryMuBanByPicList(rows(R"([{"id":1,"muban_type":9,"muban_leixing_id":2,"muban_dir":"d1"},
        {"id":4,"muban_type":9,"muban_leixing_id":5,"muban_leixing":"lx","muban_mingcheng":"mc","muban_tupian":"tp",
         "muban_url_1":"u1","muban_url_2":"u2","muban_url_3":"u3","muban_dir":"d2"}])"),
                                        muBan);
    QCOMPARE(muBan.muban_type, 3);
    QCOMPARE(muBan.id, 4);
    QCOMPARE(muBan.muban_leixing_id, 5);
    QCOMPARE(muBan.muban_dir, QString("d2"));
    QCOMPARE(muBan.muban_url_3, QString("u3"));
}

void TestCDataInterfaceReplies::idNameListReadsLessonRows()
{
    QList<struIdName> list;
    CDataInterface::QueryIdNameList(rows(R"([{"id":1,"name":"g1"}])"), list);
    // Rows in the lesson form have no "id" or "name"; the lesson's kewen_id and kewenName are
    // used, not those of the grade. Both rows share grade 3 and still give two entries, 31 and 32,
    // added after the one already there.
    CDataInterface::QueryIdNameList(
        rows(R"([{"grade_id":3,"gradeName":"g3","kewen_id":31,"kewenName":"k31"},
                 {"grade_id":3,"gradeName":"g3","kewen_id":32,"kewenName":"k32"}])"),
        list);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).id, 1);
    QCOMPARE(list.at(0).name, QString("g1"));
    QCOMPARE(list.at(1).id, 31);
    QCOMPARE(list.at(1).name, QString("k31"));
    QCOMPARE(list.at(2).id, 32);
}

void TestCDataInterfaceReplies::importDataListByKind()
{
    const QString reply = rows(R"([{"title":"t1","kw_name":"k1"},{"title":"t2","kw_name":"k2"}])");
    QStringList titles;
    CDataInterface::QueryImportDataList(reply, 1, titles);
    QCOMPARE(titles, (QStringList{"t1", "t2"}));
    QStringList names{"before"};
    // The kind picks the key: 1 reads "title", 2 reads "kw_name". The new names go after the entry
    // the list already had.
    CDataInterface::QueryImportDataList(reply, 2, names);
    QCOMPARE(names, (QStringList{"before", "k1", "k2"}));

    QStringList ids;
    // Ids are collected as text, so the number 2019 becomes "2019" and an id that is no number is
    // kept.
    CDataInterface::QueryIdList(rows(R"([{"id":2019},{"id":"kw"}])"), ids);
    QCOMPARE(ids, (QStringList{"2019", "kw"}));
}

void TestCDataInterfaceReplies::contentNewlinesBecomeBreaks()
{
    // One newline came through the gateway already as "<br>", one arrives raw in the text.
    const QString reply = QStringLiteral(
        "{\"Info\":[{\"id\":5,\"grade\":\"g\",\"kw_name\":\"k\",\"title\":\"t\",\"Content\":\"a<br>b\\nc\"}]}");
    QList<struKeWenZiLiao> txt;
    CDataInterface::QueryKeWenTxtList(reply, txt);
    QCOMPARE(txt.size(), 1);
    // The "<br>" already there is left alone and the newline turns into another, so a text that
    // has been through the gateway is not converted twice.
    QCOMPARE(txt.at(0).Content, QString("a<br>b<br>c"));
    // The row has a title, yet this parser leaves it empty; QueryKeWenZiLiaoList() fills it from
    // the same reply.
    QCOMPARE(txt.at(0).title, QString());
    QCOMPARE(txt.at(0).kw_name, QString("k"));
    QList<struKeWenZiLiao> ziliao;
    CDataInterface::QueryKeWenZiLiaoList(reply, ziliao);
    QCOMPARE(ziliao.at(0).title, QString("t"));
    QCOMPARE(ziliao.at(0).Content, QString("a<br>b<br>c"));
    QCOMPARE(ziliao.at(0).id, 5);
}

void TestCDataInterfaceReplies::pageListFillsColumnFields()
{
    QList<struKeWenLanMu> list;
    // The field names differ from the keys: course_id goes to iKeWenId, module_id to iLanMuId and
    // name to strLanMuText. Ids one apart, 2301 and 2302, would reveal a swap of the two.
    CDataInterface::QueryPageList(
        rows(R"([{"course_id":2301,"module_id":2302,"name":"col","status":2,"stage_id":4}])"), list);
    QCOMPARE(list.size(), 1);
    const struKeWenLanMu &c = list.at(0);
    QCOMPARE(c.iKeWenId, 2301);
    QCOMPARE(c.iLanMuId, 2302);
    QCOMPARE(c.strLanMuText, QString("col"));
    QCOMPARE(c.iStatus, 2);
    QCOMPARE(c.iStageId, 4);
    // No key in the row supplies this field, so it must be 0 and not an uninitialised number.
    QCOMPARE(c.iTaskUserId, 0);
}

void TestCDataInterfaceReplies::courseListFillsEveryField()
{
    // The id keys from project_id to chubanshe_id carry the distinct numbers 2 to 8, so two
    // mappings swapped among them would fail.
    const QString reply = rows(QStringLiteral(
        R"([{"ID":1,"project_id":2,"name":"n","leader_userName":"L","summary":"s","status":1,"pic":"p",
            "create_time":"c","update_time":"u","created_user_id":3,"leader_user_id":4,"project_path":"/pp",
            "nianji_id":5,"xueqi_id":6,"kemu_id":7,"chubanshe_id":8,"nianji_name":"nj","xueqi_name":"xq",
            "kemu_name":"km","chubanshe_name":"cbs","ziyuan_leixing":2,"complete_time":"ct",
            "shangJiaStatus":1,"course_status":0}])"));
    QList<struProjectCourse> list;
    CDataInterface::QueryCourseList(reply, list);
    // Checked before at(0), which needs a row to exist: a parser that found nothing then fails
    // here instead of stopping the whole program on an assertion.
    QCOMPARE(list.size(), 1);
    const struProjectCourse &c = list.at(0);
    QCOMPARE(c.ID, 1);
    QCOMPARE(c.project_id, 2);
    QCOMPARE(c.name, QString("n"));
    QCOMPARE(c.leader_userName, QString("L"));
    QCOMPARE(c.summary, QString("s"));
    QCOMPARE(c.shangJiaStatus, 1);
    QCOMPARE(c.pic, QString("p"));
    QCOMPARE(c.create_time, QString("c"));
    QCOMPARE(c.update_time, QString("u"));
    QCOMPARE(c.created_user_id, 3);
    QCOMPARE(c.leader_user_id, 4);
    QCOMPARE(c.project_path, QString("/pp"));
    QCOMPARE(c.nianji_id, 5);
    QCOMPARE(c.xueqi_id, 6);
    QCOMPARE(c.kemu_id, 7);
    QCOMPARE(c.chubanshe_id, 8);
    QCOMPARE(c.nianji_name, QString("nj"));
    QCOMPARE(c.xueqi_name, QString("xq"));
    QCOMPARE(c.kemu_name, QString("km"));
    QCOMPARE(c.chubanshe_name, QString("cbs"));
    QCOMPARE(c.ziyuan_leixing, 2);
    QCOMPARE(c.complete_time, QString("ct"));
    QCOMPARE(c.course_status, 0);
}

void TestCDataInterfaceReplies::remainingParsersMapTheirKeys()
{
    QList<struUserInfo> members;
    // Project members arrive under user_id, userName and userLimit, unlike the UserID, UserName
    // and UserLimit of the user list, but end up in the same struct.
    CDataInterface::QueryProjectUserList(rows(R"([{"project_id":4,"user_id":12,"userName":"u","userLimit":2}])"),
                                         members);
    QCOMPARE(members.size(), 1);
    QCOMPARE(members.at(0).UserID, 12);
    QCOMPARE(members.at(0).UserName, QString("u"));
    QCOMPARE(members.at(0).UserLimit, 2);

    QList<struShengCi> words;
    CDataInterface::QueryShengCiList(rows(R"([{"shengci":"w","zaoju":"z"}])"), words);
    QCOMPARE(words.at(0).shengci, QString("w"));
    QCOMPARE(words.at(0).zaoju, QString("z"));

    QList<struMediaResource> media;
    CDataInterface::QueryMediaResourceList(
        rows(R"([{"ID":1,"app_type":2,"km_name":"km","nian_ji":3,"xue_qi":4,"dan_yuan":5,"kw_name":"kw",
                  "module_name":"m","media_type":6,"year":2021,"media_name":"mn","width":7,"height":8,
                  "file_type":"mp4"}])"),
        media);
    QCOMPARE(media.size(), 1);
    const struMediaResource &m = media.at(0);
    QCOMPARE(m.ID, 1);
    QCOMPARE(m.app_type, 2);
    QCOMPARE(m.km_name, QString("km"));
    QCOMPARE(m.nian_ji, 3);
    QCOMPARE(m.xue_qi, 4);
    QCOMPARE(m.dan_yuan, 5);
    QCOMPARE(m.kw_name, QString("kw"));
    QCOMPARE(m.module_name, QString("m"));
    QCOMPARE(m.media_type, 6);
    QCOMPARE(m.year, 2021);
    QCOMPARE(m.media_name, QString("mn"));
    QCOMPARE(m.width, 7);
    QCOMPARE(m.height, 8);
    QCOMPARE(m.file_type, QString("mp4"));

    // Uses the list that already holds a media row, to show that both parsers append to one list.
    // Their keys differ: "type" goes to app_type and "file_name" to media_name.
    CDataInterface::QueryUploadResourceList(rows(R"([{"ID":9,"type":3,"file_name":"bg.png","file_type":"png"}])"),
                                            media);
    QCOMPARE(media.size(), 2);
    QCOMPARE(media.at(1).ID, 9);
    QCOMPARE(media.at(1).app_type, 3);
    QCOMPARE(media.at(1).media_name, QString("bg.png"));
    QCOMPARE(media.at(1).file_type, QString("png"));
    // Upload rows have no such key, and the new entry must not take over "km" from the row before
    // it.
    QCOMPARE(media.at(1).km_name, QString());

    QList<struMediaType> types;
    CDataInterface::QueryMediaTypeList(rows(R"([{"id":1,"name":"n","resource_id":2,"type_id":3}])"), types);
    QCOMPARE(types.at(0).id, 1);
    QCOMPARE(types.at(0).name, QString("n"));
    QCOMPARE(types.at(0).resource_id, 2);

    QList<struMuBanInfo> muBan;
    CDataInterface::QueryMuBanList(
        rows(R"([{"id":1,"muban_type":2,"muban_leixing_id":3,"muban_leixing":"lx","muban_mingcheng":"mc",
                  "muban_tupian":"tp","muban_url_1":"u1","muban_url_2":"u2","muban_url_3":"u3","muban_dir":"d"}])"),
        muBan);
    QCOMPARE(muBan.at(0).muban_type, 2);
    QCOMPARE(muBan.at(0).muban_leixing_id, 3);
    QCOMPARE(muBan.at(0).muban_leixing, QString("lx"));
    QCOMPARE(muBan.at(0).muban_mingcheng, QString("mc"));
    QCOMPARE(muBan.at(0).muban_tupian, QString("tp"));
    QCOMPARE(muBan.at(0).muban_url_1, QString("u1"));
    QCOMPARE(muBan.at(0).muban_dir, QString("d"));

    QList<struBuShouInfo> radicals;
    CDataInterface::QueryBuShouList(rows(R"([{"id":1,"bushou":"b","name":"n","bihuashu":3}])"), radicals);
    QCOMPARE(radicals.at(0).bushou, QString("b"));
    QCOMPARE(radicals.at(0).name, QString("n"));
    QCOMPARE(radicals.at(0).bihuashu, 3);

    QList<struShengZiInfo> chars;
    CDataInterface::QueryShengZiList(
        rows(R"([{"id":1,"shengzi":"s","duyin":"d","jieshi":"j","jinyizi":"jy","fanyizi":"fy","bianyongzi":"by",
                  "tongyinzi":"ty","bihua":"bh","bushou":"bs","jiegou":"jg","jifa":"jf","shuxietishi":"sx",
                  "zuci":"zc","zaoju":"zj"}])"),
        chars);
    const struShengZiInfo &z = chars.at(0);
    QCOMPARE(z.id, 1);
    // Fourteen text fields are compared in one go; each has its own short value, so a swapped pair
    // shows up as a difference at its position. The order has to match the expected list below.
    const QStringList got{z.shengzi, z.duyin, z.jieshi, z.jinyizi, z.fanyizi, z.bianyongzi, z.tongyinzi,
                          z.bihua, z.bushou, z.jiegou, z.jifa, z.shuxietishi, z.zuci, z.zaoju};
    QCOMPARE(got, (QStringList{"s", "d", "j", "jy", "fy", "by", "ty", "bh", "bs", "jg", "jf", "sx", "zc", "zj"}));

    QList<struPinYinZiMu> letters;
    CDataInterface::QueryPinYinZiMuList(rows(R"([{"id":1,"type":2,"zimu":"zh"}])"), letters);
    QCOMPARE(letters.at(0).type, 2);
    QCOMPARE(letters.at(0).zimu, QString("zh"));

    QList<struTaskDetail> details;
    // A row names two people, so user_id and UserName must stay apart from to_user_id and
    // toUserName.
    CDataInterface::QueryTaskDetailList(
        rows(R"([{"module_id":1,"user_id":2,"detail_type":3,"to_user_id":4,"remarks":"r","status":5,
                  "pic_name":"p","create_time":"c","UserName":"a","toUserName":"b","ID":6}])"),
        details);
    const struTaskDetail &d = details.at(0);
    QCOMPARE(d.module_id, 1);
    QCOMPARE(d.user_id, 2);
    QCOMPARE(d.detail_type, 3);
    QCOMPARE(d.to_user_id, 4);
    QCOMPARE(d.remarks, QString("r"));
    QCOMPARE(d.status, 5);
    QCOMPARE(d.pic_name, QString("p"));
    QCOMPARE(d.create_time, QString("c"));
    QCOMPARE(d.UserName, QString("a"));
    QCOMPARE(d.toUserName, QString("b"));
    QCOMPARE(d.ID, 6);

    QList<struTaskStage> stages;
    CDataInterface::QueryTaskStageList(rows(R"([{"ID":3,"stage_name":"st"}])"), stages);
    QCOMPARE(stages.at(0).ID, 3);
    QCOMPARE(stages.at(0).stage_name, QString("st"));

    QList<struYinBiaoInfo> symbols;
    CDataInterface::QueryYinBiaoList(rows(R"([{"id":1,"yinbiao":"a","shengdiao":"1"}])"), symbols);
    QCOMPARE(symbols.at(0).yinbiao, QString("a"));
    // The tone stays text even where it looks like a number.
    QCOMPARE(symbols.at(0).shengdiao, QString("1"));
}

QTEST_GUILESS_MAIN(TestCDataInterfaceReplies)
#include "tst_cdatainterface_replies.moc"
