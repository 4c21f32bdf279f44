// The folders that file and folder boxes propose: the user's XDG folder of the kind until the
// user chose one, then the one chosen, as long as it is there; never the program's own folder.
#include "folderchoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestFolderChoice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void proposed_data();
    void proposed();
    void kindsAreKeptApart();

private:
    QTemporaryDir m_home;
    QByteArray m_oldConfig;
    QString m_documents;
    QString m_pictures;
    QString m_videos;
};

void TestFolderChoice::init()
{
    QVERIFY(m_home.isValid());
    m_documents = m_home.filePath(QStringLiteral("文档"));
    m_pictures = m_home.filePath(QStringLiteral("图片"));
    m_videos = m_home.filePath(QStringLiteral("视频"));
    QVERIFY(QDir().mkpath(m_documents));
    QVERIFY(QDir().mkpath(m_pictures));
    QVERIFY(QDir().mkpath(m_videos));
    QVERIFY(QDir().mkpath(m_home.filePath("config")));
    QFile dirs(m_home.filePath("config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write(("XDG_DOCUMENTS_DIR=\"" + m_documents + "\"\nXDG_PICTURES_DIR=\"" + m_pictures + "\"\nXDG_VIDEOS_DIR=\""
                + m_videos + "\"\n")
                   .toUtf8());
    dirs.close();
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    FolderChoice::setStoreFile(m_home.filePath(QStringLiteral("store/course_folder.ini")));
    QFile::remove(FolderChoice::storeFile());
}

void TestFolderChoice::cleanup()
{
    if (m_oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

void TestFolderChoice::proposed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("before");     // "", "folder", "file", "gone", "blank"
    QTest::addColumn<bool>("xdgThere");      // the user's own folder of the kind is there
    QTest::addColumn<QString>("expected");   // "xdg" or "chosen"
    QTest::addColumn<QString>("box");        // where a box opens: "xdg", "chosen" or "home"

    const QList<QPair<int, QByteArray>> kinds{
        {FolderChoice::Projects, "projects"}, {FolderChoice::Pictures, "pictures"}, {FolderChoice::Videos, "videos"}};
    for (const auto &[kind, name] : kinds) {
        QTest::newRow(name + ": nothing chosen") << kind << "" << true << "xdg" << "xdg";
        QTest::newRow(name + ": a folder chosen") << kind << "folder" << true << "chosen" << "chosen";
        QTest::newRow(name + ": a file chosen") << kind << "file" << true << "chosen" << "chosen";
        QTest::newRow(name + ": the chosen folder gone") << kind << "gone" << true << "xdg" << "xdg";
        QTest::newRow(name + ": a blank choice") << kind << "blank" << true << "xdg" << "xdg";
        // A box opened on a folder that is not there shows its name typed as a file name: a box
        // opens in the home folder then (a new thing still goes into the user's folder, made then).
        QTest::newRow(name + ": nothing chosen, no folder of the kind") << kind << "" << false << "xdg" << "home";
        QTest::newRow(name + ": the chosen folder gone, no folder of the kind") << kind << "gone" << false << "xdg" << "home";
        QTest::newRow(name + ": a folder chosen, no folder of the kind") << kind << "folder" << false << "chosen" << "chosen";
    }
}

void TestFolderChoice::proposed()
{
    QFETCH(int, kind);
    QFETCH(QString, before);
    QFETCH(bool, xdgThere);
    QFETCH(QString, expected);
    QFETCH(QString, box);
    const auto k = FolderChoice::Kind(kind);
    const QString chosen = m_home.filePath(QStringLiteral("课件 一"));
    QVERIFY(QDir().mkpath(chosen));
    if (before == "folder" || before == "gone")
        FolderChoice::remember(k, chosen + QStringLiteral("/./"));
    else if (before == "file")
        FolderChoice::rememberFileFolder(k, chosen + QStringLiteral("/a.png"));
    else if (before == "blank")
        FolderChoice::remember(k, QStringLiteral("  "));
    if (before == "gone")
        QVERIFY(QDir(chosen).removeRecursively());

    const QString xdg = k == FolderChoice::Pictures ? m_pictures : k == FolderChoice::Videos ? m_videos : m_documents;
    if (!xdgThere)
        QVERIFY(QDir(xdg).removeRecursively());
    QCOMPARE(FolderChoice::proposed(k), expected == "chosen" ? chosen : xdg);
    QCOMPARE(FolderChoice::boxStart(k), box == "chosen" ? chosen : box == "home" ? QDir::homePath() : xdg);
    QVERIFY(QFileInfo(FolderChoice::boxStart(k)).isDir());
    QVERIFY(FolderChoice::proposed(k) != QDir::currentPath());
    QDir(chosen).removeRecursively();
}

void TestFolderChoice::kindsAreKeptApart()
{
    const QString chosen = m_home.filePath(QStringLiteral("相册"));
    QVERIFY(QDir().mkpath(chosen));
    FolderChoice::remember(FolderChoice::Pictures, chosen);
    QCOMPARE(FolderChoice::proposed(FolderChoice::Pictures), chosen);
    QCOMPARE(FolderChoice::proposed(FolderChoice::Projects), m_documents);
    QCOMPARE(FolderChoice::proposed(FolderChoice::Videos), m_videos);
    // Only the owner may read where the user keeps things.
    QCOMPARE(QFile::permissions(FolderChoice::storeFile()) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
}

QTEST_GUILESS_MAIN(TestFolderChoice)
#include "tst_folderchoice.moc"
