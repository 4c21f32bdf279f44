// Hostile rows of the platform's media library and hostile files on its FTP server, through the
// editor window against the real stand-in (its database and its FTP server): names that climb,
// carry separators or control characters or are longer than a file name may be, sizes in the
// rows that mean nothing, and files whose pictures cost more than their bytes say. Nothing
// outside the media library's mirror is written or removed (on this computer or on the server),
// nothing reached through a hostile name is fetched, and nothing hangs: every tile ends with its
// thumbnail or a word (or nothing, for a file the server cannot have), and the window closes
// while a picture that takes seconds is still being decoded.

#include "../../classroom/support/craftedpng.h"
#include "craftedpictures.h"
#include "libraryfixture.h"
#include "pagewindowfixture.h"
#include "standinfixture.h"

#include "mediafilecopy.h"
#include "picturefile.h"

#include <QComboBox>
#include <QDirIterator>

using namespace PageWindowFixture;
using namespace LibraryFixture;
using namespace StandinFixture;

namespace {

// What a tile ends with.
enum class Ends { Thumbnail, TooLarge, NoPreview, Nothing, NoTile };

struct Row
{
    QString name;
    QByteArray onServer;   // written at the name in the list's folder on the server ("": nothing)
    Ends ends;
    QString sizeNamed;   // what the tip of a picture too large names
};

QString mirror(const QString &sub)
{
    return MediaLibraryFolders::mirrorRoot() + sub + "/";
}

QString server(const QString &sub)
{
    return ftpRoot() + MediaLibraryFolders::serverRoot() + sub + "/";
}

QByteArray smallPicture()
{
    return CraftedPng::flat(16, 12);
}

// Megabytes of text under a picture's name.
QByteArray notAPicture(int megabytes)
{
    return QByteArray("不是图片。\n").repeated(megabytes * 1024 * 1024 / 16);
}

QString sqlText(QString text)
{
    return "'" + text.replace("\\", "\\\\").replace("'", "''").replace("\r", "\\r").replace("\n", "\\n") + "'";
}

} // namespace

class TstAttackMedia : public QObject
{
    Q_OBJECT

private:
    Window f;
    QString m_working;
    std::function<void(CImportResourceDialog *)> m_teacher;
    QStringList m_problems;

    void expect(bool ok, const QString &what)
    {
        if (!ok)
            m_problems << what;
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        // The stand-in must be there: without it nothing of what follows is tried.
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        QVERIFY2(QFileInfo(ftpRoot() + MediaLibraryFolders::serverRoot()).isDir(), qPrintable(ftpRoot()));
        QVERIFY(runStatement("select 1"));
        QVERIFY(f.dir.isValid());
        m_working = QDir::currentPath();
        f.dialogs.install();
        f.dialogs.other = [this](QDialog *dialog) {
            if (auto *library = qobject_cast<CImportResourceDialog *>(dialog)) {
                if (m_teacher)
                    m_teacher(library);
            }
        };
    }
    void cleanupTestCase()
    {
        TreeEditFixture::Dialogs::uninstall();
        QDir::setCurrent(m_working);
    }

    void hostileRowsAndFiles()
    {
        QVERIFY(QDir().mkpath(f.dir.path() + "/run"));
        QVERIFY(QDir::setCurrent(f.dir.path() + "/run"));
        QVERIFY(f.open("attack"));
        projectCourse.nianji_id = 1;
        projectCourse.xueqi_id = 1;

        const QString module = "攻击" + QString::number(QCoreApplication::applicationPid());
        const QString list = "1/语文/2024/11/1/天地人/" + module + "/1";
        const QString longName = QString(100, QChar(0x56FE)) + ".png";   // 300 bytes: no file may have it
        const QList<Row> rows = {
            {"好图.png", smallPicture(), Ends::Thumbnail},
            {"../../evil.png", QByteArray(), Ends::NoTile},
            {"..\\evil.png", QByteArray(), Ends::NoTile},
            {"/tmp/evil.png", QByteArray(), Ends::NoTile},
            {"evil\r\nDELE 好图.png", QByteArray(), Ends::NoTile},
            {"..", QByteArray(), Ends::NoTile},
            {"巨图.png", CraftedPng::claiming(30000, 30000), Ends::TooLarge, "30000"},
            {"大屏.gif", CraftedPictures::gif(QSize(16000, 16000), {QSize(16, 16)}), Ends::TooLarge, "16000"},
            {"乱码.png", notAPicture(4), Ends::NoPreview},
            {"慢图.jpg", CraftedPictures::arithmeticJpeg(4000, 4000, 100, "\x7f\x7f\x7f\x7f"), Ends::Nothing},
            {longName, QByteArray(), Ends::Nothing},
        };
        QStringList tilesExpected;
        for (const Row &row : rows) {
            // Sizes in the rows mean nothing to the editor: the most hostile ones.
            QVERIFY2(runStatement("insert into media_resource_t (app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, "
                                  "module_name, media_name, media_type, `year`, width, height) values (1, '语文', 1, 1, "
                                  "1, '天地人', "
                                  + sqlText(module) + ", " + sqlText(row.name) + ", 1, 2024, -1, 2147483647)"),
                     qPrintable(row.name));
            if (!row.onServer.isEmpty())
                QVERIFY(writeFile(server(list) + row.name, row.onServer));
            if (row.ends != Ends::NoTile)
                tilesExpected << row.name;
        }
        // Where the climbing names lead on the server and on this computer.
        QVERIFY(writeFile(server("1/语文/2024/11/1/天地人") + "evil.png", smallPicture()));
        QVERIFY(writeFile(ftpRoot() + "/tmp/evil.png", smallPicture()));
        QVERIFY(writeFile(mirror("1/语文/2024/11/1/天地人") + "keep.png", smallPicture()));

        const QString root = QDir::cleanPath(MediaLibraryFolders::mirrorRoot());
        const QStringList leaveOut = {root + "/", QDir::currentPath() + "/system_log/"};
        const QMap<QString, QByteArray> here = snapshot(f.dir.path(), leaveOut);
        const QMap<QString, QByteArray> there = snapshot(ftpRoot());
        const qint64 decodedBefore = PictureFile::decodedPixels();

        f.openPage("lianyilian");
        CPageEditorBase *editor = f.window->editorForKey("lianyilian");
        QVERIFY(editor);
        m_teacher = [&](CImportResourceDialog *d) {
            expect(waitFor([d] { return !d->isFetching(); }), "the first list's download ends");
            auto *combo = child<QComboBox>(d, "comboBox_module_name");
            combo->setCurrentIndex(combo->findText(module));
            expect(combo->currentText() == module, "module " + module + " chosen");
            press(child(d, "label_search"));
            expect(waitFor([d] { return !d->isFetching(); }), "the download of the list ends");
            QStringList shown = tileNames(d);
            QStringList wanted = tilesExpected;
            shown.sort();
            wanted.sort();
            expect(shown == wanted, "tiles " + shown.join(",") + " instead of " + wanted.join(","));
            for (QFrame *tile : tiles(d)) {
                const QString name = choice(tile)->property("mediaName").toString();
                QLabel *picture = thumbnail(tile);
                Ends ends = Ends::Nothing;
                QString sizeNamed;
                for (const Row &row : rows) {
                    if (row.name == name) {
                        ends = row.ends;
                        sizeNamed = row.sizeNamed;
                    }
                }
                if (ends == Ends::Thumbnail) {
                    expect(waitFor([picture] { return !picture->pixmap(Qt::ReturnByValue).isNull(); }), name + ": thumbnail");
                } else if (ends == Ends::TooLarge) {
                    expect(waitFor([picture] { return picture->text() == "图片太大"; }), name + ": 图片太大");
                    // The size the decoder would make, not the size of the image it holds.
                    expect(picture->toolTip().contains(sizeNamed), name + ": tip " + picture->toolTip());
                } else if (ends == Ends::NoPreview) {
                    expect(waitFor([picture] { return picture->text() == "无法预览"; }), name + ": 无法预览");
                }
            }
            // Closed while the slow picture may still be decoded: nothing waits for it.
            press(child(d, "label_popup_close"));
        };
        press(editor->findChild<QWidget *>("label_upload_tupian"));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("; ")));
        f.close();
        QTRY_COMPARE_WITH_TIMEOUT(PictureFile::decoding(), 0, 60000);
        // Neither the slow picture nor a large screen was made (an eighth of the slow one alone is
        // 500 x 500).
        QVERIFY2(PictureFile::decodedPixels() - decodedBefore < 500 * 500,
                 qPrintable(QString::number(PictureFile::decodedPixels() - decodedBefore)));

        QStringList outside = changed(here, snapshot(f.dir.path(), leaveOut));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
        outside = changed(there, snapshot(ftpRoot()));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
        QCOMPARE(readFile(mirror(list) + "好图.png"), smallPicture());
        QVERIFY(QFileInfo::exists(mirror("1/语文/2024/11/1/天地人") + "keep.png"));
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QVERIFY2(!it.next().endsWith("/evil.png"), qPrintable(it.filePath()));
        QVERIFY(runStatement("delete from media_resource_t where module_name = " + sqlText(module)));
        QDir(server(list)).removeRecursively();
        QFile::remove(server("1/语文/2024/11/1/天地人") + "evil.png");
        QFile::remove(ftpRoot() + "/tmp/evil.png");
        QDir::setCurrent(m_working);
    }
};

QTEST_MAIN(TstAttackMedia)
#include "tst_attack_media.moc"
