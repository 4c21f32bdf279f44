/*
 * Checks how FlashMovieSource classifies the text that names a movie, and which files and
 * addresses it then lets the movie reach. initTestCase first builds a small tree below m_dir, with
 * a course folder, a file outside it and a link leading there, and the local tests depend on that
 * tree. The table-driven tests pair a text with the expected answer; an empty file name in a table
 * stands for a refusal. The remote tests work on addresses alone and start no server.
 */
#include "flashmoviesource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// What a movie text opens and what the movie may reach from there.
class TestFlashMovieSource : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

    // Creates a one-byte file and the folders above it. It has to return void, because QVERIFY
    // leaves the function with a plain return when it fails.
    void write(const QString &relative)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

private slots:
    void initTestCase()
    {
        write(QStringLiteral("course/start.swf"));
        write(QStringLiteral("course/media/a b.mp3"));
        write(QStringLiteral("secret.txt"));
        // The link lies inside the course folder but its target does not, which lets the "link
        // out" row tell a check of the real path from a check of the spelling.
        QVERIFY(QFile::link(path(QStringLiteral("secret.txt")), path(QStringLiteral("course/link.txt"))));
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("text");
        // The kind travels through the table as an int, so the column does not depend on the enum
        // being a registered meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        const QString movie = path(QStringLiteral("course/start.swf"));
        QTest::newRow("absolute path") << movie << int(FlashMovieSource::LocalFile) << "start.swf";
        QTest::newRow("file address") << QUrl::fromLocalFile(movie).toString() << int(FlashMovieSource::LocalFile) << "start.swf";
        QTest::newRow("http") << "http://127.0.0.1:8080/files/course/c1101a/start.swf?x=1"
                              << int(FlashMovieSource::Remote) << "start.swf";
        QTest::newRow("https") << "https://platform.example/a/b.swf" << int(FlashMovieSource::Remote) << "b.swf";
        // The path ends in a slash, so there is no file name to play and the address counts as no
        // movie, although its scheme is accepted.
        QTest::newRow("http without file") << "http://127.0.0.1/files/" << int(FlashMovieSource::None) << "";
        QTest::newRow("missing file") << path(QStringLiteral("course/none.swf")) << int(FlashMovieSource::None) << "";
        QTest::newRow("folder") << path(QStringLiteral("course")) << int(FlashMovieSource::None) << "";
        QTest::newRow("script") << "javascript:alert(1)" << int(FlashMovieSource::None) << "";
        QTest::newRow("ftp") << "ftp://127.0.0.1/start.swf" << int(FlashMovieSource::None) << "";
        QTest::newRow("data") << "data:application/x-shockwave-flash;base64,RldT" << int(FlashMovieSource::None) << "";
        // A file address with a host names a share on another machine, so it must not be taken for
        // the local path /share/start.swf.
        QTest::newRow("remote file address") << "file://host/share/start.swf" << int(FlashMovieSource::None) << "";
        QTest::newRow("empty") << "" << int(FlashMovieSource::None) << "";
        // A step a server sees after dropping a ";" parameter or decoding once more.
        QTest::newRow("http through ..;") << "http://127.0.0.1:8080/files/..;/api/start.swf"
                                           << int(FlashMovieSource::None) << "";
        QTest::newRow("http through encoded ..;") << "http://127.0.0.1:8080/files/%2e%2E;a=b/api/start.swf"
                                                   << int(FlashMovieSource::None) << "";
        QTest::newRow("http through ..") << "http://127.0.0.1:8080/files/../api/start.swf"
                                          << int(FlashMovieSource::None) << "";
        // A parameter on an ordinary folder name is no step up, so this address stays playable;
        // only the dot segments above are refused.
        QTest::newRow("http with a parameter") << "http://127.0.0.1:8080/files;v=2/c1/start.swf"
                                                << int(FlashMovieSource::Remote) << "start.swf";
    }

    void kinds()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        const FlashMovieSource source = FlashMovieSource::fromText(text);
        QCOMPARE(int(source.kind()), kind);
        QCOMPARE(source.fileName(), fileName);
    }

    void localFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("file");
        QTest::newRow("movie") << "start.swf" << "course/start.swf";
        QTest::newRow("below") << "media/a b.mp3" << "course/media/a b.mp3";
        QTest::newRow("dot steps inside") << "media/../start.swf" << "course/start.swf";
        QTest::newRow("up") << "../secret.txt" << "";
        // Goes down one folder and up two, which ends beside the course folder: course/media,
        // course, then the root of the tree with secret.txt.
        QTest::newRow("up after down") << "media/../../secret.txt" << "";
        QTest::newRow("absolute") << path(QStringLiteral("secret.txt")) << "";
        QTest::newRow("link out") << "link.txt" << "";
        QTest::newRow("folder") << "media" << "";
        QTest::newRow("missing") << "none.swf" << "";
        QTest::newRow("empty") << "" << "";
    }

    void localFolder()
    {
        QFETCH(QString, relative);
        QFETCH(QString, file);
        const FlashMovieSource source = FlashMovieSource::fromText(path(QStringLiteral("course/start.swf")));
        // canonicalFilePath resolves links, so the comparison also holds when the temporary folder
        // itself is reached through one. An empty column becomes an empty string, the answer for a
        // refused or missing file.
        const QString expected = file.isEmpty() ? QString() : QFileInfo(path(file)).canonicalFilePath();
        QCOMPARE(source.localFileFor(relative), expected);
        // A local movie has no remote folder, so even a name that resolves to a local file must
        // not yield an address.
        QVERIFY(!source.remoteUrlFor(relative).isValid());
    }

    void remote_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("course folder") << "http://127.0.0.1:8080/files/course/c1/media/a.mp3" << true;
        QTest::newRow("course folder itself") << "http://127.0.0.1:8080/files/course/c1" << true;
        QTest::newRow("sibling folder") << "http://127.0.0.1:8080/files/course/c2/start.swf" << false;
        // Guards against a plain text comparison: "/files/course/c1x" begins with
        // "/files/course/c1" but is a different folder.
        QTest::newRow("prefix only") << "http://127.0.0.1:8080/files/course/c1x/a.swf" << false;
        QTest::newRow("unclean path") << "http://127.0.0.1:8080/files/course/c1/../c2/a.swf" << false;
        QTest::newRow("below an allowed base") << "http://127.0.0.1:9000/files/x" << true;
        QTest::newRow("the allowed base itself") << "http://127.0.0.1:9000/files" << true;
        QTest::newRow("beside the allowed base: web API") << "http://127.0.0.1:9000/api/Platform/QueryList?Sql=x" << false;
        QTest::newRow("beside the allowed base: home page") << "http://127.0.0.1:9000/home/index.html" << false;
        QTest::newRow("origin root") << "http://127.0.0.1:9000/" << false;
        QTest::newRow("base name as a prefix") << "http://127.0.0.1:9000/filesX/a" << false;
        QTest::newRow("up out of the base") << "http://127.0.0.1:9000/files/../api/x" << false;
        QTest::newRow("up out of the base, encoded") << "http://127.0.0.1:9000/files/%2e%2e/api/x" << false;
        // The base in remote() spells out port 443 while this address leaves it out; the two must
        // compare equal because 443 is the default for https. The base path "/" covers the whole
        // host, so "/any" is below it.
        QTest::newRow("base of a whole origin, default port") << "https://platform.example/any" << true;
        QTest::newRow("other port") << "http://127.0.0.1:9001/files/x" << false;
        QTest::newRow("other host") << "http://example.org/files/course/c1/a.swf" << false;
        // Same host, port and path as the allowed row for /files/x, so the user name and password
        // alone cause the refusal.
        QTest::newRow("user info") << "http://u:p@127.0.0.1:9000/files/x" << false;
        QTest::newRow("up with a parameter") << "http://127.0.0.1:9000/files/..;/api/x" << false;
        // With the parameters dropped this is /files/a/../../api/x: the first step returns to
        // /files, the second leaves it, and the result is /api/x.
        QTest::newRow("up with a named parameter") << "http://127.0.0.1:9000/files/a/..;x=1/..;/api/x" << false;
        QTest::newRow("up encoded, with a parameter") << "http://127.0.0.1:9000/files/%2e%2e;/api/x" << false;
        QTest::newRow("up half encoded, with a parameter") << "http://127.0.0.1:9000/files/.%2E;s=1/api/x" << false;
        // One decoding turns %252e into %2e and a second turns that into a dot, so a server that
        // decodes twice would see a step up.
        QTest::newRow("up encoded twice") << "http://127.0.0.1:9000/files/%252e%252e/api/x" << false;
        QTest::newRow("up encoded twice, with a parameter") << "http://127.0.0.1:9000/files/%252e%252e;/api/x" << false;
        // Here %2f hides the separators: decoded, the path reads /files/a/..;/api/x, so splitting
        // at the visible slashes alone would miss the step.
        QTest::newRow("up through an encoded slash") << "http://127.0.0.1:9000/files/a%2f..;%2fapi/x" << false;
        QTest::newRow("up through a backslash") << "http://127.0.0.1:9000/files/..;%5capi/x" << false;
        QTest::newRow("course folder: up with a parameter") << "http://127.0.0.1:8080/files/course/c1/..;/c2/a.swf" << false;
        QTest::newRow("a parameter alone") << "http://127.0.0.1:9000/files/a;v=1/x" << true;
        // A segment that merely begins with two dots is an ordinary name, so the check must look
        // at whole segments.
        QTest::newRow("a name with dots") << "http://127.0.0.1:9000/files/..a/x" << true;
        QTest::newRow("ftp") << "ftp://127.0.0.1:9000/x" << false;
    }

    void remote()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        const FlashMovieSource source = FlashMovieSource::fromText(QStringLiteral("http://127.0.0.1:8080/files/course/c1/start.swf"));
        // One base is limited to a folder and the other spans an origin, so the table can test
        // both. The movie itself sits on port 8080, which is not listed here: its course folder
        // must be reachable without being named as a base.
        const QList<QUrl> origins{QUrl(QStringLiteral("http://127.0.0.1:9000/files")),
                                  QUrl(QStringLiteral("https://platform.example:443/"))};
        QCOMPARE(source.allowsRemote(QUrl(address), origins), allowed);
    }

    void remoteCourseFolder()
    {
        const FlashMovieSource source = FlashMovieSource::fromText(QStringLiteral("http://127.0.0.1:8080/files/c1/start.swf"));
        // The folder keeps its trailing slash; relative names are resolved against it, and without
        // the slash QUrl would replace "c1" instead of going below it.
        QCOMPARE(source.remoteFolder(), QUrl(QStringLiteral("http://127.0.0.1:8080/files/c1/")));
        QCOMPARE(source.remoteUrlFor(QStringLiteral("media/a b.mp3")),
                 QUrl(QStringLiteral("http://127.0.0.1:8080/files/c1/media/a b.mp3")));
        QVERIFY(!source.remoteUrlFor(QStringLiteral("../c2/start.swf")).isValid());
        QVERIFY(!source.remoteUrlFor(QStringLiteral("..;/c2/start.swf")).isValid());
        // Counting the steps from /files/c1/media: the first reaches c1, the second files, the
        // third the root, so a server dropping parameters would serve /api/x.
        QVERIFY(!source.remoteUrlFor(QStringLiteral("media/..;x/..;/..;/api/x")).isValid());
        QVERIFY(!source.remoteUrlFor(QStringLiteral("%2e%2e;/c2/start.swf")).isValid());
        // The reverse of the check in localFolder: a remote movie gets no local file, even for its
        // own name.
        QVERIFY(source.localFileFor(QStringLiteral("start.swf")).isEmpty());
        // A local movie reaches no remote course folder, only what lies below the allowed bases.
        const FlashMovieSource local = FlashMovieSource::fromText(path(QStringLiteral("course/start.swf")));
        // With no bases given there is nothing left that could allow the address.
        QVERIFY(!local.allowsRemote(QUrl(QStringLiteral("http://127.0.0.1:8080/files/c1/a.swf")), {}));
    }
};

QTEST_GUILESS_MAIN(TestFlashMovieSource)
#include "tst_flashmoviesource.moc"
