// The direct database layer against the stand-in's MariaDB: result codes on an empty table, on
// rows, and with the server gone and back. The layer reaches the server through a small TCP
// relay of the test, which stands for the server being stopped and started again.
#include "directdatabase.h"
#include "servicesettings.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// Relays connections to the database server; stop() drops every connection and stops
// listening, start() listens again on the same port. Lives on a thread of its own, since the
// layer blocks the test's thread while it talks to the server.
class Relay : public QObject
{
    Q_OBJECT
public:
    // Only stores the target. The listening socket is made in start(), which runs on the relay's
    // own thread.
    Relay(const QString &host, quint16 port) : m_host(host), m_port(port) {}
    // Stays 0 until start() has succeeded. The test reads it from its own thread, after the
    // blocking call to start() has returned.
    quint16 port() const { return m_listenPort; }

public slots:
    // The first call listens on port 0, which lets the system choose a free port, and remembers
    // the choice. If that is 41000, a start() after stop() asks for 41000 again, so the settings
    // of the layer stay valid across the break.
    bool start()
    {
        if (!m_server) {
            m_server = new QTcpServer(this);
            connect(m_server, &QTcpServer::newConnection, this, &Relay::accept);
        }
        // The assignment on the right runs only if listening worked. The port is then not 0, so
        // the whole expression is true.
        return m_server->listen(QHostAddress::LocalHost, m_listenPort) && (m_listenPort = m_server->serverPort());
    }
    // Connections stay open but nothing passes any more, as with a server that hangs.
    void freeze(bool frozen) { m_frozen = frozen; }
    // Closing the server only ends listening; the relayed connections have to be aborted one by
    // one. Both ends of each pair are children of the relay, which is how findChildren() finds
    // them. They are deleted later by the event loop, so the pointers in the list stay valid
    // during the loop.
    void stop()
    {
        m_server->close();
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
    }

private:
    // Pairs each accepted client with a new socket to the database server and copies bytes both
    // ways until one side closes.
    void accept()
    {
        // One newConnection signal can stand for several waiting clients, so the queue is emptied.
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            // A pending socket belongs to the listening server. Taking it over puts it with its
            // partner under the relay, where stop() looks for both.
            client->setParent(this);
            auto *server = new QTcpSocket(this);
            // The partner socket is the context object, so the copying ends when either socket is
            // destroyed and the lambda never writes to a deleted one.
            connect(client, &QTcpSocket::readyRead, server, [this, client, server] {
                // The data is read even while frozen, and then dropped. Bytes sent during a freeze
                // are lost for good and do not arrive once it ends.
                const QByteArray data = client->readAll();
                if (!m_frozen)
                    server->write(data);
            });
            connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
                const QByteArray data = server->readAll();
                if (!m_frozen)
                    client->write(data);
            });
            // When one side closes, the other is closed too, so the layer sees a lost server as a
            // lost connection. Each socket then deletes itself through its own disconnected
            // signal.
            connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
            connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            connect(server, &QTcpSocket::disconnected, server, &QObject::deleteLater);
            // Connecting comes last, when all handlers are in place. In the MySQL protocol the
            // server speaks first, so the client has nothing to send before this connection is up.
            server->connectToHost(m_host, m_port);
        }
    }

    QString m_host;
    quint16 m_port;
    quint16 m_listenPort = 0;
    QTcpServer *m_server = nullptr;
    // Read and written on the relay's thread alone, since the test changes it through queued calls
    // to freeze(). It therefore needs no lock.
    bool m_frozen = false;
};

// The tests use two routes to the same database: the layer goes through the relay, while m_direct
// prepares rows and reads back results without it. Stopping or freezing the relay therefore hits
// the layer alone. Settings, g_database and table contents are shared by all tests, so a test that
// changes them puts them back before its checks wherever a failure would spoil the next one.
class TestDirectDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void emptyTable();
    void rows();
    void twoMatchingRowsLeaveTheLast();
    void boundValuesAreData();
    void fourByteCharacters();
    void courseUpdates();
    void inserts();
    void statementRefused();
    void serverGoneAndBack();
    void accountRefused();
    void serverHangs();
    void noAccountNoConnection_data();
    void noAccountNoConnection();
    void likeWildcardsAreLetters_data();
    void likeWildcardsAreLetters();

private:
    bool run(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    void setRelayPort();

    QThread m_thread;
    // Has no parent, because an object with a parent cannot be moved to another thread.
    Relay *m_relay = nullptr;
    // Read before the environment points to the relay, so it keeps the address of the real server.
    ServiceAccount m_account;
    QSqlDatabase m_direct;   // the test's own connection, straight to the server
};

// Runs one statement on the direct connection. The values are bound to the question marks in
// order, and a failure is logged here because callers see just true or false.
bool TestDirectDatabase::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_direct);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    const bool ok = query.exec();
    if (!ok)
        qWarning() << query.lastError().text();
    return ok;
}

// Returns the first column of the first row. A failed query and an empty result both give an
// invalid QVariant, which then reads as 0 or as an empty text.
QVariant TestDirectDatabase::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_direct);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

void TestDirectDatabase::setRelayPort()
{
    // The numeric address matters: for the name localhost the MySQL client library on Unix uses a
    // local socket file and ignores the port, which would bypass the relay.
    qputenv("VEMO_MYSQL_HOST", "127.0.0.1");
    qputenv("VEMO_MYSQL_PORT", QByteArray::number(m_relay->port()));
    // The variables are set first and the settings reloaded after, so that the layer's next
    // connection goes to the relay.
    ServiceSettings::instance().reload();
}

void TestDirectDatabase::initTestCase()
{
    ServiceSettings::instance().reload();
    m_account = ServiceSettings::instance().webShellDb();
    QVERIFY(!m_account.host.isEmpty());
    // Some tests empty or rename tables, so the whole run stops here if the account points to
    // another database.
    QCOMPARE(m_account.database, QStringLiteral("resource_auto"));
    // A connection name of its own keeps this connection apart from the one the layer registers.
    m_direct = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("test-direct"));
    m_direct.setHostName(m_account.host);
    m_direct.setPort(m_account.port);
    m_direct.setDatabaseName(m_account.database);
    m_direct.setUserName(m_account.user);
    m_direct.setPassword(m_account.password);
    QVERIFY2(m_direct.open(), qPrintable(m_direct.lastError().text()));
    // Without this, the four-byte characters read back in fourByteCharacters() could be lost on
    // the direct connection.
    QVERIFY(run(QStringLiteral("SET NAMES utf8mb4")));

    m_relay = new Relay(m_account.host, m_account.port);
    m_relay->moveToThread(&m_thread);
    m_thread.start();
    bool listening = false;
    // The blocking call waits until the relay's thread has run start(). It needs that thread's
    // event loop to be running, and it would deadlock if the relay still lived on the calling
    // thread.
    QMetaObject::invokeMethod(m_relay, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, listening));
    QVERIFY(listening);
    // Comes after the check, because the port is 0 until the relay listens.
    setRelayPort();
}

void TestDirectDatabase::cleanupTestCase()
{
    // The tests mark their rows with this text, so the deletes leave the rest of the tables alone.
    // A new test that inserts rows should use the same mark.
    run(QStringLiteral("DELETE FROM muban_xuanze WHERE muban_tupian = 'tst_directdatabase'"));
    run(QStringLiteral("DELETE FROM task_stage_t WHERE stage_name LIKE 'tst_directdatabase%'"));
    run(QStringLiteral("DELETE FROM module_t WHERE remarks = 'tst_directdatabase'"));
    run(QStringLiteral("DELETE FROM page_t WHERE remarks = 'tst_directdatabase'"));
    run(QStringLiteral("DELETE FROM task_detail_t WHERE remarks = 'tst_directdatabase'"));
    // The relay is deleted on its own thread, so the request is posted before the thread is told
    // to quit. Waiting is needed because destroying a QThread that still runs ends the program.
    m_relay->deleteLater();
    m_thread.quit();
    m_thread.wait();
    qunsetenv("VEMO_MYSQL_HOST");
    qunsetenv("VEMO_MYSQL_PORT");
    qunsetenv("VEMO_MYSQL_PASSWORD");
}

// The queries that say so answer 1107 on no rows and leave the caller's output as it was.
void TestDirectDatabase::emptyTable()
{
    // The rows are kept in memory while the table is empty and are written back below.
    QList<QPair<int, QString>> saved;
    QSqlQuery all(m_direct);
    QVERIFY(all.exec(QStringLiteral("SELECT id, name FROM nianji_info")));
    while (all.next())
        saved.append({all.value(0).toInt(), all.value(1).toString()});
    QVERIFY(!saved.isEmpty());
    QVERIFY(run(QStringLiteral("DELETE FROM nianji_info")));

    // One entry is put in beforehand, so that a list cleared or replaced by the query would be
    // noticed.
    QList<struIdName> list{{99, QStringLiteral("before")}};
    const int code = selectNianJiInfo(list);

    // The rows go back before the result is compared. A failed check returns at once and would
    // leave the table empty for rows() and the tests after it.
    for (const auto &row : saved)
        QVERIFY(run(QStringLiteral("INSERT INTO nianji_info (id, name) VALUES (?, ?)"), {row.first, row.second}));
    QCOMPARE(code, int(SqlNoRows));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().name, QStringLiteral("before"));

    struMuBanInfo record;
    record.muban_dir = QStringLiteral("untouched");
    QCOMPARE(selectMuBanByTuPian(QStringLiteral("no such picture"), record), int(SqlNoRows));
    QCOMPARE(record.muban_dir, QStringLiteral("untouched"));
    QList<struIdName> none;
    QCOMPARE(selectKaoDianInfo(3, 999, none), int(SqlNoRows));
    // Queries without 1107 succeed with nothing.
    QList<struShengCi> words;
    QCOMPARE(selectShengCiZaoJu(QString(), words), int(SqlSucceed));   // an empty word finds nothing
    QVERIFY(words.isEmpty());
}

void TestDirectDatabase::rows()
{
    QList<struIdName> grades;
    QCOMPARE(selectNianJiInfo(grades), int(SqlSucceed));
    QCOMPARE(grades.size(), 3);
    QCOMPARE(grades.first().name, QStringLiteral("一年级"));

    // One entry is already there and the query adds two, hence 3 in all. The first row from the
    // database is at index 1.
    QList<struIdName> lessons{{0, QStringLiteral("kept")}};
    QCOMPARE(selectKeWenInfo(1, lessons), int(SqlSucceed));
    QCOMPARE(lessons.size(), 3);   // appended after what the caller had
    QCOMPARE(lessons.at(1).id, 101);
    QCOMPARE(lessons.at(2).name, QStringLiteral("小小的船"));

    QList<struIdName> points;
    QCOMPARE(selectKaoDianInfo(1, 101, points), int(SqlSucceed));
    QCOMPARE(points.size(), 2);
    QCOMPARE(points.last().name, QStringLiteral("正确朗读"));

    QList<struYinBiaoInfo> symbols;
    // An empty filter means all symbols, here 8 finals with 4 tones each, so 32 rows. The filter
    // "o" leaves the 4 forms of one final.
    QCOMPARE(selectYinBiaoInfo(QString(), symbols), int(SqlSucceed));
    QCOMPARE(symbols.size(), 32);   // one row per toned form of eight finals
    // The queries append, so without clearing the next count would be 36 and not 4.
    symbols.clear();
    QCOMPARE(selectYinBiaoInfo(QStringLiteral("o"), symbols), int(SqlSucceed));
    QCOMPARE(symbols.size(), 4);
    QCOMPARE(symbols.first().shengdiao, QStringLiteral("ō"));

    QList<struShengCi> words;
    QCOMPARE(selectShengCiZaoJu(QStringLiteral("天"), words), int(SqlSucceed));
    QCOMPARE(words.size(), 3);

    QStringList titles;
    // The first argument narrows the search and an empty one leaves it open: both lessons are
    // found here, and "2" below leaves one of them. The number selects the table, 2 for lesson
    // names and 1 for the titles of the additional material.
    QCOMPARE(selectKeWenTitleList(QString(), QStringLiteral("小"), 2, titles), int(SqlSucceed));
    QCOMPARE(titles, (QStringList{QStringLiteral("小小的船"), QStringLiteral("小蝌蚪找妈妈")}));
    titles.clear();
    QCOMPARE(selectKeWenTitleList(QStringLiteral("2"), QStringLiteral("小"), 2, titles), int(SqlSucceed));
    QCOMPARE(titles, QStringList{QStringLiteral("小蝌蚪找妈妈")});
    titles.clear();
    QCOMPARE(selectKeWenTitleList(QStringLiteral("1"), QString(), 1, titles), int(SqlSucceed));
    QCOMPARE(titles, QStringList{QStringLiteral("作者介绍")});

    QList<struShengZiInfo> characters;
    // The text is a list separated by commas, and each character in it is looked up on its own.
    QCOMPARE(selectShengZiInfo(QStringLiteral("天,地"), characters), int(SqlSucceed));
    QCOMPARE(characters.size(), 2);
    QCOMPARE(characters.first().zuci, QStringLiteral("天空,天地,今天"));
    QCOMPARE(characters.last().bushou, QStringLiteral("土"));
}

void TestDirectDatabase::twoMatchingRowsLeaveTheLast()
{
    // Both rows carry the same picture name and differ in the folder, so the folder tells which
    // row ended up in the record.
    for (const char *dir : {"first", "second"})
        QVERIFY(run(QStringLiteral("INSERT INTO muban_xuanze (muban_leixing_id, muban_leixing, muban_tupian, muban_dir) "
                                   "VALUES (9, '测试', 'tst_directdatabase', ?)"),
                    {QString::fromLatin1(dir)}));
    struMuBanInfo record;
    QCOMPARE(selectMuBanByTuPian(QStringLiteral("tst_directdatabase"), record), int(SqlSucceed));
    QCOMPARE(record.muban_dir, QStringLiteral("second"));
    QCOMPARE(record.muban_leixing, QStringLiteral("测试"));
    QCOMPARE(record.muban_leixing_id, 9);
}

void TestDirectDatabase::boundValuesAreData()
{
    QList<struYinBiaoInfo> symbols;
    // Pasted into the statement, the quote would end the text and the OR would match all 32
    // symbols. As a bound value it is compared as a whole and matches none.
    QCOMPARE(selectYinBiaoInfo(QStringLiteral("x' OR '1'='1"), symbols), int(SqlSucceed));
    QVERIFY(symbols.isEmpty());
    QList<struShengZiInfo> characters;
    // The same for the list query, where the text holds no comma and so counts as a single
    // character to look up. This query reports no match as SqlNoRows, not as success.
    QCOMPARE(selectShengZiInfo(QStringLiteral("') OR 1=1 -- "), characters), int(SqlNoRows));
}

void TestDirectDatabase::fourByteCharacters()
{
    int id = 0;
    // The last two characters take four bytes each in UTF-8, which MySQL's three-byte utf8 cannot
    // hold. The name starts with the test's mark so that cleanupTestCase() finds it.
    const QString name = QStringLiteral("tst_directdatabase 阶段😀𠀋");
    struTaskStageRecord stage{name, QStringLiteral("2024-03-01 08:00:00")};
    QCOMPARE(insertTaskStage(stage, &id), int(SqlSucceed));
    QVERIFY(id > 0);
    // Read back over the direct connection, so the check does not depend on how the layer decodes
    // text.
    QCOMPARE(scalar(QStringLiteral("SELECT stage_name FROM task_stage_t WHERE ID = ?"), {id}).toString(), name);
}

void TestDirectDatabase::courseUpdates()
{
    // The old path is kept so that the row can be put back further down.
    const QVariant oldPath = scalar(QStringLiteral("SELECT project_path FROM course_t WHERE project_id = 5002"));
    // The apostrophe would end a quoted text in SQL, so this also checks that the path is bound as
    // a value.
    QCOMPARE(updateCourseProjectPath(QStringLiteral("/home/teacher/课程's"), 5002), int(SqlSucceed));
    QCOMPARE(scalar(QStringLiteral("SELECT project_path FROM course_t WHERE project_id = 5002")).toString(),
             QStringLiteral("/home/teacher/课程's"));
    QCOMPARE(updateCourseProjectPath(QStringLiteral("/x"), 987654), int(SqlSucceed));   // no row: no error
    QVERIFY(run(QStringLiteral("UPDATE course_t SET project_path = ? WHERE project_id = 5002"), {oldPath}));

    struProjectCourse course;
    course.project_id = 5002;
    course.name = QStringLiteral("二年级语文上册《小蝌蚪找妈妈》");
    course.summary = QStringLiteral("改过的概述");
    course.plan_time = 12;
    course.status = 4;
    course.leader_user_id = 1001;
    course.created_user_id = 1001;
    QCOMPARE(updateCourseInfo(course), int(SqlSucceed));
    // Joining the columns checks three of them with one query. CONCAT gives NULL as soon as one
    // part is NULL, which would read as an empty text and fail the comparison.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(summary, '|', plan_time, '|', status) FROM course_t WHERE project_id = 5002"))
                 .toString(),
             QStringLiteral("改过的概述|12|4"));
    // Puts back the columns that were changed above, so that a later run finds the course as
    // before.
    QVERIFY(run(QStringLiteral("UPDATE course_t SET summary = '课文朗读与生字学习。', plan_time = 8, status = 1 "
                               "WHERE project_id = 5002")));
}

void TestDirectDatabase::inserts()
{
    // The fields are filled by position, so reordering the members of the record would silently
    // change what is stored here.
    struModuleRecord unit{5001, 77, QStringLiteral("第一单元"), QStringLiteral("tst_directdatabase"),
                          QStringLiteral("2024-03-01 08:00:00")};
    QCOMPARE(insertModuleInfo(1001, unit), int(SqlSucceed));
    // The record as filled here holds no status, so the 1 at the end is set by the insert itself.
    // The 1001 is the user passed as the first argument.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(name, '|', create_user_id, '|', status) FROM module_t "
                                   "WHERE remarks = 'tst_directdatabase'")).toString(),
             QStringLiteral("第一单元|1001|1"));
    // The row is found through 77, the second value of the record above, and gets a new name and
    // status 2.
    QCOMPARE(updateModuleInfo(QStringLiteral("改名"), 2, 77), int(SqlSucceed));
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(name, '|', status) FROM module_t WHERE remarks = 'tst_directdatabase'"))
                 .toString(),
             QStringLiteral("改名|2"));

    struPageRecord page{77, 5, QStringLiteral("课文朗读"), 1, QStringLiteral("tst_directdatabase"),
                        QStringLiteral("2024-03-01 08:00:00"), 2};
    QCOMPARE(insertPageInfo(1001, page), int(SqlSucceed));
    // The last value of the record, 2, must end up in stage_id.
    QCOMPARE(scalar(QStringLiteral("SELECT stage_id FROM page_t WHERE remarks = 'tst_directdatabase'")).toInt(), 2);

    struTaskDetail detail;
    detail.module_id = 5;
    detail.user_id = 1001;
    detail.remarks = QStringLiteral("tst_directdatabase");
    detail.pic_name = QStringLiteral("a.png");
    detail.detail_type = 2;
    QCOMPARE(insertTaskDetail(detail), int(SqlSucceed));
    QCOMPARE(scalar(QStringLiteral("SELECT pic_name FROM task_detail_t WHERE remarks = 'tst_directdatabase'")).toString(),
             QStringLiteral("a.png"));
}

// A statement the server refuses at execution gives 1000, one it cannot prepare 1001; both are
// logged and nothing is thrown.
void TestDirectDatabase::statementRefused()
{
    // The trigger lets the statement be prepared and refuses it when it runs, and then just for
    // rows with this remark. That separates the execution error from the preparation error tested
    // below.
    QVERIFY(run(QStringLiteral("CREATE TRIGGER tst_refuse BEFORE INSERT ON task_detail_t FOR EACH ROW "
                               "BEGIN IF NEW.remarks = 'tst_refuse' THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; END")));
    struTaskDetail detail;
    detail.remarks = QStringLiteral("tst_refuse");
    // The code is kept and the trigger dropped before anything is compared, so a failed check does
    // not leave the trigger in the database.
    const int refused = insertTaskDetail(detail);
    QVERIFY(run(QStringLiteral("DROP TRIGGER tst_refuse")));
    QCOMPARE(refused, int(SqlExecFailed));

    // With the table renamed the statement names something that does not exist, so it fails while
    // being prepared. The name is restored before the code is checked.
    QVERIFY(run(QStringLiteral("RENAME TABLE yinbiao_info TO yinbiao_info_away")));
    QList<struYinBiaoInfo> symbols;
    const int unprepared = selectYinBiaoInfo(QString(), symbols);
    QVERIFY(run(QStringLiteral("RENAME TABLE yinbiao_info_away TO yinbiao_info")));
    QCOMPARE(unprepared, int(SqlPrepareFailed));
    QVERIFY(symbols.isEmpty());

    // An empty text is stored as text, not refused as a missing value.
    struModuleRecord unit;
    // The mark is the only text set; the others stay null strings, which Qt would bind as SQL
    // NULL. The insert adds a second row with this remark to module_t, so this test has to run
    // after inserts(), whose queries expect one.
    unit.remarks = QStringLiteral("tst_directdatabase");
    QCOMPARE(insertModuleInfo(1001, unit), int(SqlSucceed));
}

void TestDirectDatabase::serverGoneAndBack()
{
    QList<struIdName> grades;
    QCOMPARE(selectNianJiInfo(grades), int(SqlSucceed));
    // The layer keeps its connection open between calls. The next step needs that, as it breaks a
    // connection already in use.
    QVERIFY(g_database.isOpen());

    // The call returns after all connections are dropped, so the next query is sure to meet a dead
    // one.
    QMetaObject::invokeMethod(m_relay, "stop", Qt::BlockingQueuedConnection);
    grades.clear();
    QCOMPARE(selectNianJiInfo(grades), int(SqlOpenFailed));   // the check fails, the reopen fails
    QVERIFY(grades.isEmpty());
    QCOMPARE(selectNianJiInfo(grades), int(SqlOpenFailed));   // registered anew, still nobody there

    bool listening = false;
    // The relay takes the same port again, so the layer must recover by itself, without new
    // settings.
    QMetaObject::invokeMethod(m_relay, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, listening));
    QVERIFY(listening);
    QCOMPARE(selectNianJiInfo(grades), int(SqlSucceed));
    QCOMPARE(grades.size(), 3);
}

void TestDirectDatabase::accountRefused()
{
    qputenv("VEMO_MYSQL_PASSWORD", "not the password");
    // The changed password reaches the layer through the reload, but a connection that is already
    // open would go on working. That is why it is closed next.
    ServiceSettings::instance().reload();
    g_database.close();   // the next call registers the connection with the settings as they are
    QList<struIdName> grades;
    QCOMPARE(selectNianJiInfo(grades), int(SqlOpenFailed));
    // An update reports the refused account with the same code as a query.
    QCOMPARE(updateCourseProjectPath(QStringLiteral("/x"), 5002), int(SqlOpenFailed));
    qunsetenv("VEMO_MYSQL_PASSWORD");
    ServiceSettings::instance().reload();
    // No close is needed this time: the refused attempt left no open connection, so this call
    // registers again with the restored password.
    QCOMPARE(selectNianJiInfo(grades), int(SqlSucceed));
}

// The server stops answering an open connection: the operation fails at the read deadline
// instead of holding the shell, and works again once the server answers.
void TestDirectDatabase::serverHangs()
{
    QList<struIdName> grades;
    QCOMPARE(selectNianJiInfo(grades), int(SqlSucceed));
    QMetaObject::invokeMethod(m_relay, "freeze", Qt::BlockingQueuedConnection, Q_ARG(bool, true));
    grades.clear();
    // Blocks until the read deadline has passed. New connections are still accepted while the
    // relay is frozen, but the server's greeting does not get through, so reopening fails as well
    // and the code is SqlOpenFailed.
    const int code = selectNianJiInfo(grades);
    // The freeze ends before the checks. A failed check would otherwise leave the relay silent for
    // the tests that follow.
    QMetaObject::invokeMethod(m_relay, "freeze", Qt::BlockingQueuedConnection, Q_ARG(bool, false));
    QCOMPARE(code, int(SqlOpenFailed));
    QVERIFY(grades.isEmpty());
    QCOMPARE(selectNianJiInfo(grades), int(SqlSucceed));
}

void TestDirectDatabase::noAccountNoConnection_data()
{
    QTest::addColumn<bool>("emptyFile");   // a settings file without the group, else the user left empty
    QTest::newRow("no user in the settings") << false;
    QTest::newRow("no [mysql] group at all") << true;
}

// Without an account in the settings the layer answers 1100 and tries no connection: there is
// no account of its own to try.
void TestDirectDatabase::noAccountNoConnection()
{
    QFETCH(bool, emptyFile);
    // Listens but never accepts; its only job is to show whether somebody tried to connect.
    QTcpServer server;   // where a connection would go
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    // Kept so that the run's own settings file can be put back afterwards.
    const QByteArray previousIni = qgetenv("VEMO_SERVICES_INI");
    if (emptyFile) {
        QFile ini(dir.filePath(QStringLiteral("services.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The file is readable and has content, but no group for the database.
        ini.write("[platform]\n");
        ini.close();
        qputenv("VEMO_SERVICES_INI", QFile::encodeName(ini.fileName()));
    } else {
        // Set to empty and not unset, because without the variable the user from the settings file
        // would apply, as it does in the other tests.
        qputenv("VEMO_MYSQL_USER", "");
    }
    // The host is still the local one from setRelayPort(), so a connection attempt would end at
    // the server above.
    qputenv("VEMO_MYSQL_PORT", QByteArray::number(server.serverPort()));
    ServiceSettings::instance().reload();
    // An open connection would be used again and the missing account would never be noticed.
    g_database.close();
    QList<struIdName> grades;
    const int code = selectNianJiInfo(grades);
    QStringList words;
    const int search = selectKeWenTitleList(QString(), QStringLiteral("小"), 2, words);
    // With a wait of 0 this just looks at what has already arrived. The system completes
    // connections to a listening port by itself, so an attempt made during the two calls would be
    // waiting here.
    const bool tried = server.waitForNewConnection(0);

    // The environment is restored before the checks, and setRelayPort() comes last because it
    // reloads the settings from these variables.
    qputenv("VEMO_SERVICES_INI", previousIni);
    qunsetenv("VEMO_MYSQL_USER");
    setRelayPort();
    QCOMPARE(code, int(SqlOpenFailed));
    QCOMPARE(search, int(SqlOpenFailed));
    QVERIFY(!tried);
    QVERIFY(grades.isEmpty() && words.isEmpty());
    QCOMPARE(selectNianJiInfo(grades), int(SqlSucceed));   // with the account again
}

void TestDirectDatabase::likeWildcardsAreLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("percent") << "%";
    QTest::newRow("underscore") << "_";
    QTest::newRow("both") << "%_";
    // With "!" as the escape letter, a typed "%_" has to become "!%!_" in the pattern. A typed "!"
    // needs the same treatment, or it would change the meaning of the character after it.
    QTest::newRow("the escape letter itself") << "!";
}

// A typed "%" or "_" finds the rows that hold it, not every row.
void TestDirectDatabase::likeWildcardsAreLetters()
{
    QFETCH(QString, typed);
    QList<struShengCi> words;
    QCOMPARE(selectShengCiZaoJu(typed, words), int(SqlSucceed));
    // INSTR knows no wildcards, so it counts the rows that really contain the typed text. The
    // comparison holds for whatever rows the table has.
    QCOMPARE(words.size(), scalar(QStringLiteral("SELECT COUNT(*) FROM shengci_sum WHERE INSTR(shengci, ?) > 0"), {typed}).toInt());
    QStringList lessons;
    QCOMPARE(selectKeWenTitleList(QString(), typed, 2, lessons), int(SqlSucceed));
    // Kind 2 searches the lesson names in kw_txt. Kind 1, below, searches the titles in kw_ziliao,
    // so both patterns are covered.
    QCOMPARE(lessons.size(), scalar(QStringLiteral("SELECT COUNT(*) FROM kw_txt WHERE INSTR(kw_name, ?) > 0"), {typed}).toInt());
    QStringList titles;
    QCOMPARE(selectKeWenTitleList(QString(), typed, 1, titles), int(SqlSucceed));
    QCOMPARE(titles.size(), scalar(QStringLiteral("SELECT COUNT(*) FROM kw_ziliao WHERE INSTR(title, ?) > 0"), {typed}).toInt());
    // Before the fix a "%" found every row: the tables are not empty.
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM kw_txt")).toInt() > 0);
}

// The guiless form creates a QCoreApplication, enough for the event loop, sockets and the SQL
// driver, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDirectDatabase)
#include "tst_directdatabase.moc"
