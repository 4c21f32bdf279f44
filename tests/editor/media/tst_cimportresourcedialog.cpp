// The media library dialog on faked platform answers: its filters and their cascade, the
// search's values and folder, the tiles and what a choice hands over, the background list,
// the local road, and the mends: names from the server, folders from server values, a list
// whose folder cannot be fetched, and a download that ends after a later list is shown.

#include "libraryfixture.h"

#include "cmethodjiexi.h"
#include "craftedpictures.h"
#include "dialogrunner.h"
#include "folderchoice.h"
#include "picturefile.h"
#include "pageeditortable.h"
#include "testftpserver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace LibraryFixture;

namespace {

QByteArray svgNaming(const QString &name)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"64\" height=\"64\"><image xlink:href=\"%1\" width=\"64\" height=\"64\"/></svg>")
        .arg(name)
        .toUtf8();
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendChunk(QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    const QByteArray chunk = type + data;
    QDataStream stream(&png, QIODevice::Append);
    stream << quint32(data.size());
    stream.writeRawData(chunk.constData(), chunk.size());
    stream << crc32(chunk);
}

// A PNG file that claims width x height pixels (grey, one bit each) and holds hardly any: a
// header is all a size check reads.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream(&header, QIODevice::WriteOnly) << width << height << quint8(1) << quint8(0) << quint8(0)
                                               << quint8(0) << quint8(0);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace

class TstCImportResourceDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_working;
    FakeLibrary m_platform;
    QStringList m_notices;
    QScopedPointer<CImportResourceDialog> m_dialog;
    const QString m_list = "1/语文/2024/11/1/天地人/课文朗读/1";

    CImportResourceDialog *dialog() { return m_dialog.data(); }
    QString mirror(const QString &sub) const { return MediaLibraryFolders::mirrorRoot() + sub + "/"; }
    // Opens the dialog for a request as the window does.
    void open(const QString &key, int kind, int iType)
    {
        dialog()->InitDialog(key, kind, iType);
    }
    void setRows(const QStringList &names)
    {
        m_platform.rows = QJsonArray();
        for (int i = 0; i < names.size(); ++i)
            m_platform.rows.append(mediaRow(i + 1, names.at(i)));
    }
    QComboBox *combo(const char *name) { return child<QComboBox>(dialog(), name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QImage outside(8, 8, QImage::Format_RGB32);
        outside.fill(Qt::red);
        QVERIFY(outside.save(m_dir.filePath("outside.png")));
        QImage large(4096, 4096, QImage::Format_Mono);
        large.fill(1);
        QVERIFY(large.save(m_dir.filePath("large.png")));
        QImage photo(3200, 2400, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QVERIFY(photo.save(m_dir.filePath("photo.jpg"), "JPEG"));
        m_working = QDir::currentPath();
        DialogRunner::setRunner([this](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                m_notices << label->text();
            return 0;
        });
        setFtpPort(closedPort());
        FolderChoice::setStoreFile(m_dir.filePath(QStringLiteral("store/course_folder.ini")));
    }
    void cleanupTestCase()
    {
        DialogRunner::setRunner({});
        FakeLibrary::uninstall();
        setFtpPort(0);
        QDir::setCurrent(m_working);
    }
    void init()
    {
        const QString folder = m_dir.path() + "/" + QTest::currentTestFunction() + "_"
                               + QString(QTest::currentDataTag()).replace(' ', '_');
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir::setCurrent(folder));
        m_platform = FakeLibrary();
        m_platform.install();
        setRows({"a.png", "b.png"});
        m_notices.clear();
        projectCourse = struProjectCourse();
        projectCourse.nianji_id = 1;
        projectCourse.xueqi_id = 1;
        iMuBanType = 1;
        CImportResourceDialog::setFileChooser({});
        m_dialog.reset(new CImportResourceDialog());
    }
    void cleanup()
    {
        m_dialog.reset();
        QDir::setCurrent(m_working);
    }

    // The row in the page table makes the dialog the window asks for.
    void registeredInThePageTable()
    {
        QScopedPointer<QDialog> made(PageEditorTable::createDialog("CImportResourceDialog"));
        QVERIFY(qobject_cast<CImportResourceDialog *>(made.data()));
        QVERIFY(dynamic_cast<MediaLibraryDialog *>(made.data()));
        QCOMPARE(made->objectName(), QString("CImportResourceDialog"));
    }

    // The first opening fills the filters (the course's grade and term chosen), runs the cascade
    // to the lessons and modules, and searches with every value in its place.
    void firstOpeningSearches()
    {
        projectCourse.nianji_id = 2;
        projectCourse.xueqi_id = 2;
        open("lianyilian", 1, 0);
        QCOMPARE(combo("comboBox_app_type")->currentText(), QString("同步课件"));
        QCOMPARE(combo("comboBox_nian_ji")->currentText(), QString("二年级"));
        QCOMPARE(combo("comboBox_xueqi")->currentText(), QString("下册"));
        QCOMPARE(combo("comboBox_dan_yuan")->currentText(), QString("1"));
        QCOMPARE(combo("comboBox_kw_name")->currentText(), QString("天地人"));
        QCOMPARE(combo("comboBox_module_name")->currentText(), QString("课文朗读"));
        QCOMPARE(combo("comboBox_media_type")->currentText(), QString("图片"));
        QCOMPARE(combo("comboBox_year")->currentText(), QString("2024"));

        const QList<struSqlParam> searches = m_platform.sent(KEY_SQL_QUERYMEDIARESOURCE);
        QCOMPARE(searches.size(), 1);
        const struSqlParam &p = searches.first();
        QCOMPARE(QList<int>({p.iParam1, p.iParam2, p.iParam3, p.iParam4, p.iParam5, p.iParam6}),
                 QList<int>({1, 2, 2, 1, 1, 2024}));
        QCOMPARE(QStringList({p.strParam1, p.strParam2, p.strParam3, p.strParam4}),
                 QStringList({"语文", "天地人", "课文朗读", ""}));
        // The module list was asked for the lesson the lesson list gave first.
        const QList<struSqlParam> modules = m_platform.sent(KEY_SQL_QUERYMEDIADISTINCT, "module_name");
        QVERIFY(!modules.isEmpty());
        QCOMPARE(modules.last().strParam3, QString("天地人"));
        QCOMPARE(dialog()->listFolder(), QString("/work/project_resource/education_res/1/语文/2024/22/1/天地人/课文朗读/1/"));
    }

    // Filter lists are asked for once in the dialog's life; one whose request failed is asked
    // for again at the next opening.
    void filterListsOncePerLife()
    {
        m_platform.failing = QSet<QString>{"6009/2"};
        open("lianyilian", 1, 0);
        QCOMPARE(combo("comboBox_km_name")->count(), 0);
        // Without a subject the lesson list is not asked for.
        QVERIFY(m_platform.sent(KEY_SQL_QUERYMEDIADISTINCT, "kw_name").isEmpty());
        m_platform.failing.clear();
        m_platform.asked.clear();
        combo("comboBox_app_type")->setCurrentIndex(1);   // the teacher's choice stays
        open("lianyilian", 1, 0);
        QCOMPARE(combo("comboBox_km_name")->count(), 2);
        QCOMPARE(combo("comboBox_app_type")->currentIndex(), 1);
        int typeRequests = 0;
        for (const struSqlParam &p : m_platform.sent(KEY_SQL_QUERYMEDIATYPE)) {
            QCOMPARE(p.iParam1, 2);
            ++typeRequests;
        }
        QCOMPARE(typeRequests, 1);
        QVERIFY(m_platform.sent(KEY_SQL_QUERYMEDIADISTINCT, "dan_yuan").isEmpty());
        QVERIFY(!m_platform.sent(KEY_SQL_QUERYMEDIADISTINCT, "kw_name").isEmpty());
    }

    // A unit that is no number stops the lesson and module lists; the combos keep theirs.
    void unitThatIsNoNumber()
    {
        m_platform.units = QStringList{"1", "第二单元"};
        open("lianyilian", 1, 0);
        QCOMPARE(combo("comboBox_kw_name")->count(), 2);
        m_platform.asked.clear();
        combo("comboBox_dan_yuan")->setCurrentIndex(1);
        QVERIFY(m_platform.sent(KEY_SQL_QUERYMEDIADISTINCT, "kw_name").isEmpty());
        QCOMPARE(combo("comboBox_kw_name")->count(), 2);
        press(child(dialog(), "label_search"));
        QCOMPARE(m_platform.sent(KEY_SQL_QUERYMEDIARESOURCE).last().iParam4, 0);
    }

    // The kind combo is locked to pictures for a picture request, except for the new-character
    // card; decided anew by each request.
    void mediaKindCombo_data()
    {
        QTest::addColumn<QStringList>("requests");   // key|kind, in order
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("picture") << QStringList{"lianyilian|1"} << "图片" << false;
        QTest::newRow("card picture") << QStringList{"shengzi|1"} << "图片" << true;
        QTest::newRow("video") << QStringList{"shipin|2"} << "视频" << true;
        QTest::newRow("card after a picture request") << QStringList{"lianyilian|1", "shengzi|1"} << "图片" << true;
        QTest::newRow("audio after a picture request") << QStringList{"lianyilian|1", "zici1|3"} << "音频" << true;
    }
    void mediaKindCombo()
    {
        QFETCH(QStringList, requests);
        QFETCH(QString, kind);
        QFETCH(bool, enabled);
        QVERIFY(QDir().mkpath(mirror(m_list)));
        for (const QString &r : requests)
            open(r.section('|', 0, 0), r.section('|', 1).toInt(), 0);
        QCOMPARE(combo("comboBox_media_type")->currentText(), kind);
        QCOMPARE(combo("comboBox_media_type")->isEnabled(), enabled);
    }

    // Tiles: seven a row, the name in lines of eight characters, a thumbnail from the mirror;
    // check boxes for several pictures, radio buttons otherwise (one choice).
    void tilesOfAPictureList()
    {
        QStringList names;
        for (int i = 0; i < 7; ++i)
            names << QString("p%1.png").arg(i);
        names << "一二三四五六七八九十abcdefghij.png";
        setRows(names);
        for (const QString &n : names.mid(0, 7))
            QVERIFY(writePicture(mirror(m_list) + n));
        open("lianyilian", 1, 0);
        const QList<QFrame *> list = tiles(dialog());
        QCOMPARE(tileNames(dialog()), names);
        auto *grid = child<QWidget>(dialog(), "widget_resource")->findChild<QGridLayout *>("gridLayout_resource");
        int row, column, rs, cs;
        grid->getItemPosition(grid->indexOf(list.at(6)), &row, &column, &rs, &cs);
        QCOMPARE(QPoint(column, row), QPoint(6, 0));
        grid->getItemPosition(grid->indexOf(list.at(7)), &row, &column, &rs, &cs);
        QCOMPARE(QPoint(column, row), QPoint(0, 1));
        QCOMPARE(choice(list.at(7))->text(), QString("一二三四五六七八\n九十abcdef\nghij.png"));
        QVERIFY(qobject_cast<QRadioButton *>(choice(list.at(0))));
        QTRY_VERIFY(!thumbnail(list.at(0))->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(thumbnail(list.at(7))->pixmap(Qt::ReturnByValue).isNull());   // not in the mirror
        QVERIFY(child(dialog(), "label_no_data")->isHidden());

        // One choice at a time.
        choice(list.at(1))->click();
        choice(list.at(2))->click();
        QVERIFY(!choice(list.at(1))->isChecked());

        open("tupian1", 1, 1);
        QVERIFY(qobject_cast<QCheckBox *>(choice(tiles(dialog()).first())));
    }

    // What "确定" hands over, in grid order.
    void confirmedChoices_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("iType");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("handed");   // name|kind
        QTest::newRow("several pictures") << "tupian1" << 1 << 1 << QList<int>{2, 0} << QStringList{"a.png|1", "c.png|1"};
        QTest::newRow("one picture") << "lianyilian" << 1 << 0 << QList<int>{1} << QStringList{"b.png|1"};
        QTest::newRow("nothing chosen") << "lianyilian" << 1 << 0 << QList<int>{} << QStringList{};
        QTest::newRow("a video") << "shipin" << 2 << 0 << QList<int>{0} << QStringList{"a.png|2"};
        // The list shows radio buttons: the chosen one is handed over, whatever the request's iType.
        QTest::newRow("a video asked with iType 1") << "shipin" << 2 << 1 << QList<int>{1} << QStringList{"b.png|2"};
        QTest::newRow("audio asked with iType 2") << "zici1" << 3 << 2 << QList<int>{2} << QStringList{"c.png|3"};
    }
    void confirmedChoices()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(int, iType);
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, handed);
        setRows({"a.png", "b.png", "c.png"});
        for (const char *n : {"a.png", "b.png", "c.png"})
            QVERIFY(writePicture(mirror(m_list) + n));
        open(key, kind, iType);
        const QString folder = dialog()->listFolder();
        QVERIFY(folder.endsWith(QString("/%1/").arg(kind)));
        const QList<QFrame *> list = tiles(dialog());
        QCOMPARE(list.size(), 3);
        for (int i : ticked)
            choice(list.at(i))->click();
        QSignalSpy finished(dialog(), &QDialog::finished);
        press(child(dialog(), "label_queding"));
        QCOMPARE(finished.size(), 1);
        // Something chosen ends the dialog accepted with it; 确定 on nothing closes it as × does.
        QCOMPARE(finished.first().first().toInt(), int(handed.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        const MediaChoice answer = dialog()->choice();
        QCOMPARE(answer.source, handed.isEmpty() ? MediaChoice::Nothing : MediaChoice::Library);
        QStringList got;
        for (const struChosenResource &r : answer.files) {
            got << r.fileName + "|" + QString::number(r.mediaType);
            QCOMPARE(r.path, folder);
        }
        QCOMPARE(got, handed);
        QVERIFY(tiles(dialog()).isEmpty());
    }

    // Pictures of the library that would reach other files or cost more than a tile may: each
    // tile ends with its thumbnail or a word, and the decoders produce no more than the bound.
    void hostileThumbnails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("word");       // on each tile; empty: the thumbnail shows
        QTest::addColumn<qint64>("maxDecoded");  // pixels decoded for the whole page

        QTest::newRow("svg naming a picture outside") << "svg" << 1 << "无法预览" << qint64(0);
        QTest::newRow("pipe under a picture's name") << "pipe" << 1 << "无法预览" << qint64(0);
        QTest::newRow("huge picture") << "huge" << 1 << "图片太大" << qint64(0);
        QTest::newRow("a page of huge pictures") << "huge" << int(CImportResourceDialog::pageSize) << "图片太大"
                                                 << qint64(0);
        // Its decoder makes the picture of the whole screen.
        QTest::newRow("GIF of a 16000 x 16000 screen holding a 16 x 16 image") << "screen" << 2 << "图片太大" << qint64(0);
        QTest::newRow("large picture") << "large" << 1 << "" << qint64(4096) * 4096;
        // Decoded by its decoder at an eighth each way at most.
        QTest::newRow("photo") << "photo" << 3 << "" << qint64(3) * 400 * 300;
    }
    void hostileThumbnails()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(QString, word);
        QFETCH(qint64, maxDecoded);
        QStringList names;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("p%1.png").arg(i);
            const QString path = mirror(m_list) + name;
            names << name;
            QVERIFY(QDir().mkpath(mirror(m_list)));
            if (kind == "svg") {
                QVERIFY(writeFile(path, svgNaming(m_dir.filePath("outside.png"))));
            } else if (kind == "pipe") {
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                // Turned away by a look that cannot wait before any tile is given it.
                QCOMPARE(PictureFile(path).error(), QStringLiteral("not a regular file"));
            } else if (kind == "huge") {
                QVERIFY(writeFile(path, pngHeader(20000, 20000)));
            } else if (kind == "screen") {
                QVERIFY(writeFile(path, CraftedPictures::gif(QSize(16000, 16000), {QSize(16, 16)})));
            } else {
                QVERIFY(QFile::copy(m_dir.filePath(kind == "large" ? "large.png" : "photo.jpg"), path));
            }
        }
        setRows(names);
        const qint64 before = PictureFile::decodedPixels();
        open("lianyilian", 1, 0);
        const QList<QFrame *> list = tiles(dialog());
        QCOMPARE(list.size(), count);
        // The tiles stand before any picture is decoded: the dialog answers while they come.
        for (QFrame *tile : list)
            QVERIFY(thumbnail(tile)->pixmap(Qt::ReturnByValue).isNull() && thumbnail(tile)->text().isEmpty());
        for (QFrame *tile : list) {
            if (word.isEmpty()) {
                QTRY_VERIFY(!thumbnail(tile)->pixmap(Qt::ReturnByValue).isNull());
                const QSize size = thumbnail(tile)->pixmap(Qt::ReturnByValue).size();
                QVERIFY(size.width() <= 97 && size.height() <= 50);
            } else {
                QTRY_COMPARE(thumbnail(tile)->text(), word);
                QVERIFY(thumbnail(tile)->pixmap(Qt::ReturnByValue).isNull());
            }
        }
        QVERIFY2(PictureFile::decodedPixels() - before <= maxDecoded,
                 qPrintable(QString::number(PictureFile::decodedPixels() - before)));
    }

    // The dialog goes while its thumbnails are decoded: it waits for none, and their decoders end
    // before they make a picture. Each picture: a kilobyte that takes seconds to decode.
    void closingWhileThumbnailsCome()
    {
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            names << QStringLiteral("slow%1.jpg").arg(i);
            QVERIFY(writeFile(mirror(m_list) + names.last(),
                              CraftedPictures::arithmeticJpeg(4000, 4000, 100, "\x7f\x7f\x7f\x7f")));
        }
        setRows(names);
        const qint64 before = PictureFile::decodedPixels();
        open("lianyilian", 1, 0);
        QCOMPARE(tiles(dialog()).size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(PictureFile::decoding() > 0, 60000);
        m_dialog.reset();
        QTRY_COMPARE_WITH_TIMEOUT(PictureFile::decoding(), 0, 60000);
        QCOMPARE(PictureFile::decodedPixels(), before);
    }

    // A single picture whose mirror copy is not a picture: the teacher is told, the dialog stays
    // with its tiles, and closing it now hands over nothing (not the choice of an earlier run).
    void choiceWithoutAGoodCopy()
    {
        QVERIFY(writePicture(mirror(m_list) + "a.png"));
        QVERIFY(writeFile(mirror(m_list) + "b.png", "no picture"));
        // An earlier request's choice.
        open("tupian1", 1, 0);
        choice(tiles(dialog()).at(0))->click();
        press(child(dialog(), "label_queding"));
        QCOMPARE(dialog()->choice().files.size(), 1);

        open("lianyilian", 1, 0);
        QCOMPARE(dialog()->choice().source, MediaChoice::Nothing);
        choice(tiles(dialog()).at(1))->click();
        QSignalSpy closed(dialog(), &QDialog::finished);
        press(child(dialog(), "label_queding"));
        QCOMPARE(m_notices, QStringList{"无法获取资源,请点击右边'重新加载资源'"});
        QCOMPARE(closed.size(), 0);
        QCOMPARE(dialog()->choice().source, MediaChoice::Nothing);
        QCOMPARE(tiles(dialog()).size(), 2);
        press(child(dialog(), "label_popup_close"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toInt(), int(QDialog::Rejected));
        QCOMPARE(dialog()->choice().source, MediaChoice::Nothing);
        QVERIFY(dialog()->choice().files.isEmpty());
    }

    // A picture whose tile says it is too large is not handed over, one or among several: the
    // teacher is told its size and the dialog stays.
    void tooLargeChoiceIsRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("iType");
        QTest::newRow("one picture") << "lianyilian" << 0;
        QTest::newRow("among several pictures") << "tupian1" << 1;
    }
    void tooLargeChoiceIsRefused()
    {
        QFETCH(QString, key);
        QFETCH(int, iType);
        QVERIFY(writePicture(mirror(m_list) + "a.png"));
        QVERIFY(writeFile(mirror(m_list) + "b.png", pngHeader(20000, 20000)));
        open(key, 1, iType);
        const QList<QFrame *> list = tiles(dialog());
        QTRY_COMPARE(thumbnail(list.at(1))->text(), QStringLiteral("图片太大"));
        choice(list.at(0))->click();
        choice(list.at(1))->click();
        QSignalSpy closed(dialog(), &QDialog::finished);
        press(child(dialog(), "label_queding"));
        QCOMPARE(m_notices.size(), 1);
        QVERIFY2(m_notices.first().contains("20000"), qPrintable(m_notices.first()));
        QCOMPARE(closed.size(), 0);
        QCOMPARE(dialog()->choice().source, MediaChoice::Nothing);
        QVERIFY(dialog()->choice().files.isEmpty());
    }

    // The backgrounds of the course variant; "查询" does nothing there until a library request.
    void backgroundList_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("folder");
        QTest::newRow("pc") << 1 << "1/sorla/backgroundImg/1";
        QTest::newRow("mobile") << 2 << "1/ydsorla/backgroundImg/1";
    }
    void backgroundList()
    {
        QFETCH(int, muBanType);
        QFETCH(QString, folder);
        iMuBanType = muBanType;
        m_platform.backgrounds = QJsonArray{QJsonObject{{"ID", 1}, {"type", 1}, {"file_name", "bg1.png"}, {"file_type", "png"}},
                                            QJsonObject{{"ID", 2}, {"type", 1}, {"file_name", "bg2.png"}, {"file_type", "png"}}};
        QVERIFY(writePicture(mirror(folder) + "bg1.png"));
        open("backgroundImg", 1, 0);
        QCOMPARE(m_platform.sent(KEY_SQL_QUERYUPLOADRESOURCE).size(), 1);
        QCOMPARE(m_platform.sent(KEY_SQL_QUERYUPLOADRESOURCE).first().iParam1, 1);
        QVERIFY(m_platform.sent(KEY_SQL_QUERYMEDIARESOURCE).isEmpty());
        QCOMPARE(tileNames(dialog()), (QStringList{"bg1.png", "bg2.png"}));
        QCOMPARE(dialog()->listFolder(), "/work/project_resource/education_res/" + folder + "/");
        QVERIFY(!child(dialog(), "label_search")->styleSheet().contains("hover"));
        press(child(dialog(), "label_search"));
        QVERIFY(m_platform.sent(KEY_SQL_QUERYMEDIARESOURCE).isEmpty());
        QCOMPARE(tiles(dialog()).size(), 2);

        QVERIFY(QDir().mkpath(mirror(m_list)));
        open("lianyilian", 1, 0);
        QVERIFY(child(dialog(), "label_search")->styleSheet().contains("hover"));
        press(child(dialog(), "label_search"));
        QCOMPARE(m_platform.sent(KEY_SQL_QUERYMEDIARESOURCE).size(), 2);
    }

    // The local road: the file dialog of the kind; the files chosen are the dialog's answer, and
    // it closes accepted with them; a cancelled file dialog leaves the dialog open.
    void localFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("iType");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("asked");   // caption|filter|several
        QTest::newRow("one picture") << 1 << 0 << QStringList{"/home/t/图/a.png"} << "选择图片|图片文件(*.jpg *.png *.gif)|0";
        QTest::newRow("several pictures") << 1 << 2 << QStringList{"/p/a.png", "/p/b.gif"} << "选择图片|图片文件(*.jpg *.png *.gif)|1";
        QTest::newRow("a video") << 2 << 1 << QStringList{"/v/课文.mp4"} << "选择视频|视频文件(*.mp4)|0";
        QTest::newRow("audio") << 3 << 0 << QStringList{"/a/读.mp3"} << "选择音频|音频文件(*.mp3)|0";
        QTest::newRow("cancelled") << 1 << 0 << QStringList{} << "选择图片|图片文件(*.jpg *.png *.gif)|0";
    }
    void localFiles()
    {
        QFETCH(int, kind);
        QFETCH(int, iType);
        QFETCH(QStringList, files);
        QFETCH(QString, asked);
        QVERIFY(QDir().mkpath(mirror(m_list)));
        QStringList requests;
        CImportResourceDialog::setFileChooser([&](const QString &caption, const QString &, const QString &filter, bool several) {
            requests << QString("%1|%2|%3").arg(caption, filter).arg(several);
            return files;
        });
        open("zici1", kind, iType);
        QSignalSpy closed(dialog(), &QDialog::finished);
        press(child(dialog(), "label_import_local"));
        QCOMPARE(requests, QStringList{asked});
        const MediaChoice answer = dialog()->choice();
        if (files.isEmpty()) {
            QCOMPARE(answer.source, MediaChoice::Nothing);
            QCOMPARE(closed.size(), 0);
            QCOMPARE(tiles(dialog()).size(), 2);
            return;
        }
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(answer.source, MediaChoice::LocalDisk);
        QCOMPARE(answer.files.size(), files.size());
        for (int i = 0; i < files.size(); ++i) {
            QCOMPARE(answer.files.at(i).fileName, QFileInfo(files.at(i)).fileName());
            QCOMPARE(answer.files.at(i).path, files.at(i));
            QCOMPARE(answer.files.at(i).mediaType, 1);
        }
        QCOMPARE(CMethodJieXi::getLastOpenDir(), files.last().left(files.last().lastIndexOf('/')));
        QVERIFY(tiles(dialog()).isEmpty());
    }

    // 本地资源 proposes the user's pictures folder (XDG) for pictures, then the folder pictures were
    // last picked from, also after the dialog was made anew; videos the same among videos (not
    // where a picture was last picked); never the program's folder. Audio starts where the last
    // file of the session was.
    void localFilesStartWhereTheirKindIs()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString pictures = home.filePath(QStringLiteral("图片"));
        const QString album = home.filePath(QStringLiteral("相册"));
        const QString videos = home.filePath(QStringLiteral("视频"));
        const QString films = home.filePath(QStringLiteral("课堂录像"));
        for (const QString &folder : {pictures, album, videos, films, home.filePath("config")})
            QVERIFY(QDir().mkpath(folder));
        QFile dirs(home.filePath("config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(("XDG_PICTURES_DIR=\"" + pictures + "\"\nXDG_VIDEOS_DIR=\"" + videos + "\"\n").toUtf8());
        dirs.close();
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        QVERIFY(QDir().mkpath(mirror(m_list)));

        QStringList startedAt;
        QStringList files;
        CImportResourceDialog::setFileChooser([&](const QString &, const QString &folder, const QString &, bool) {
            startedAt << folder;
            return files;
        });
        const auto pick = [&](int kind, const QStringList &chosen) {
            files = chosen;
            open("zici1", kind, 0);
            press(child(dialog(), "label_import_local"));
        };
        pick(1, {});
        pick(1, {album + "/a.png"});
        m_dialog.reset(new CImportResourceDialog);
        pick(1, {});
        pick(2, {});
        pick(2, {films + "/课文.mp4"});
        m_dialog.reset(new CImportResourceDialog);
        pick(2, {});
        CMethodJieXi::setLastOpenDir(home.filePath("声音/b.mp3"));
        pick(3, {});
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(startedAt, (QStringList{pictures, pictures, album, videos, videos, films, home.filePath("声音")}));
    }

    // Without a Videos folder, 选择视频 opens in the home folder (a box opened on a folder that is
    // not there opens its parent with the folder's name typed as the file name).
    void videosWithoutTheirFolderStartAtHome()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir().mkpath(home.filePath("config")));
        QFile dirs(home.filePath("config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(("XDG_VIDEOS_DIR=\"" + home.filePath("Videos") + "\"\n").toUtf8());
        dirs.close();
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        const auto restore = qScopeGuard([&oldConfig] {
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        QVERIFY(QDir().mkpath(mirror(m_list)));
        QString startedAt;
        CImportResourceDialog::setFileChooser([&](const QString &, const QString &folder, const QString &, bool) {
            startedAt = folder;
            return QStringList();
        });
        open("shipin", 2, 0);
        press(child(dialog(), "label_import_local"));
        QCOMPARE(startedAt, QDir::homePath());
    }

    // Names from the server: a row becomes a tile only with a bare file name; a list whose
    // folder a server value would lead out of the mirror shows "暂无数据" and makes no folder.
    void serverNames_data()
    {
        QTest::addColumn<QStringList>("modules");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a row climbing out") << QStringList{"课文朗读"} << QStringList{"../../evil.png", "ok.png", "a/b.png", ".."}
                                           << QStringList{"ok.png"};
        QTest::newRow("only bad rows") << QStringList{"课文朗读"} << QStringList{"../../evil.png"} << QStringList{};
        QTest::newRow("module ..") << QStringList{".."} << QStringList{"ok.png"} << QStringList{};
        QTest::newRow("module with a backslash") << QStringList{"a\\..\\.."} << QStringList{"ok.png"} << QStringList{};
    }
    void serverNames()
    {
        QFETCH(QStringList, modules);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, shown);
        m_platform.modules = QStringList(modules);
        setRows(rows);
        QVERIFY(QDir().mkpath(mirror(m_list)));
        QVERIFY(writePicture(mirror(m_list) + "ok.png"));
        const QString parentOfList = MediaLibraryFolders::mirrorRoot() + "1/语文/2024/11/1/天地人/";
        // Where "天地人/../1" would lead.
        const QString beside = MediaLibraryFolders::mirrorRoot() + "1/语文/2024/11/1/1/keep.png";
        QVERIFY(writePicture(beside));
        const QStringList before = QDir(parentOfList).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        open("lianyilian", 1, 0);
        QCOMPARE(tileNames(dialog()), shown);
        QCOMPARE(!child(dialog(), "label_no_data")->isHidden(), shown.isEmpty());
        QVERIFY(!dialog()->isFetching());
        const bool ownModule = modules.first() == "课文朗读";
        if (!ownModule)
            QVERIFY(dialog()->listFolder().isEmpty());
        // "重新加载资源": only the list's own copy goes, and only when it is a folder of the mirror.
        press(child(dialog(), "label_reload_resource"));
        QTRY_VERIFY(!dialog()->isFetching());
        QCOMPARE(QFileInfo::exists(mirror(m_list) + "ok.png"), !ownModule);
        QVERIFY(QFileInfo::exists(beside));
        QCOMPARE(QDir(parentOfList).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // The FTP server is not there: a picture list that is not in the mirror shows "暂无数据",
    // leaves no folder behind, and the dialog goes on working.
    void listThatCannotBeFetched()
    {
        open("lianyilian", 1, 0);
        QVERIFY(dialog()->isFetching());
        QVERIFY(tiles(dialog()).isEmpty());
        QTRY_VERIFY(!dialog()->isFetching());
        QVERIFY(!child(dialog(), "label_no_data")->isHidden());
        QVERIFY(tiles(dialog()).isEmpty());
        QVERIFY(!QFileInfo::exists(mirror(m_list)));
        QVERIFY(QFileInfo(MediaLibraryFolders::mirrorRoot()).isDir());

        // Another list, in the mirror: shown as usual.
        QVERIFY(writePicture(mirror("1/语文/2024/11/1/天地人/生字学习/1") + "a.png"));
        combo("comboBox_module_name")->setCurrentIndex(1);
        press(child(dialog(), "label_search"));
        QCOMPARE(tileNames(dialog()), (QStringList{"a.png", "b.png"}));
        QVERIFY(child(dialog(), "label_no_data")->isHidden());
    }

    // A download still on its way when a later list is shown fills nothing when it ends, and its
    // failure does not say "暂无数据" over the later list.
    void earlierDownloadFillsNoLaterList()
    {
        QVERIFY(writePicture(mirror("1/语文/2024/11/1/天地人/生字学习/1") + "a.png"));
        open("lianyilian", 1, 0);   // 课文朗读: not in the mirror, fetching
        QVERIFY(dialog()->isFetching());
        combo("comboBox_module_name")->setCurrentIndex(1);
        setRows({"a.png"});
        press(child(dialog(), "label_search"));
        QCOMPARE(tileNames(dialog()), QStringList{"a.png"});
        QTRY_VERIFY(!dialog()->isFetching());
        QCoreApplication::processEvents();
        QCOMPARE(tileNames(dialog()), QStringList{"a.png"});
        QVERIFY(child(dialog(), "label_no_data")->isHidden());

        // The same list twice while it is fetched: one set of tiles when it ends.
        combo("comboBox_module_name")->setCurrentIndex(0);
        setRows({"a.png", "b.png"});
        press(child(dialog(), "label_search"));
        press(child(dialog(), "label_search"));
        QTRY_VERIFY(!dialog()->isFetching());
        QVERIFY(tiles(dialog()).size() <= 2);
    }

    // A long list is shown a page at a time; the page bar turns the pages and choices stay
    // while it does. A name list needs no download.
    void longListInPages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("iType");
        QTest::newRow("several pictures") << 1 << 1;
        QTest::newRow("videos") << 2 << 0;
    }
    void longListInPages()
    {
        QFETCH(int, kind);
        QFETCH(int, iType);
        const int pageSize = CImportResourceDialog::pageSize;
        QStringList names;
        for (int i = 0; i < 2 * pageSize + 10; ++i)
            names << QString("n%1.png").arg(i, 3, 10, QChar('0'));
        setRows(names);
        const QString list = QString(m_list).replace(QRegularExpression("/1$"), "/" + QString::number(kind));
        for (const QString &n : names)
            QVERIFY(writePicture(mirror(list) + n));
        open(kind == 1 ? "tupian1" : "shipin", kind, iType);
        auto *bar = child<QWidget>(dialog(), "widget_pages");
        auto *next = child<QLabel>(dialog(), "label_next_page");
        auto *previous = child<QLabel>(dialog(), "label_previous_page");
        QVERIFY(!bar->isHidden());
        QCOMPARE(dialog()->pageCount(), 3);
        QCOMPARE(tileNames(dialog()), names.mid(0, pageSize));
        QCOMPARE(child<QLabel>(dialog(), "label_page")->text(), QString("1/3页"));
        choice(tiles(dialog()).at(2))->click();

        press(next);
        QCOMPARE(dialog()->currentPage(), 1);
        QCOMPARE(tileNames(dialog()), names.mid(pageSize, pageSize));
        press(next);
        QCOMPARE(tileNames(dialog()), names.mid(2 * pageSize));
        QCOMPARE(child<QLabel>(dialog(), "label_page")->text(), QString("3/3页"));
        choice(tiles(dialog()).last())->click();
        press(next);   // no page after the last
        QCOMPARE(dialog()->currentPage(), 2);
        press(previous);
        press(previous);
        QCOMPARE(tileNames(dialog()), names.mid(0, pageSize));
        press(previous);   // none before the first
        QCOMPARE(dialog()->currentPage(), 0);
        // The choice of the first page is still there.
        QCOMPARE(choice(tiles(dialog()).at(2))->isChecked(), iType == 1);

        press(child(dialog(), "label_queding"));
        QStringList got;
        for (const struChosenResource &r : dialog()->choice().files)
            got << r.fileName;
        // Check boxes keep both, in list order; one radio choice for the whole list.
        const QStringList expected = iType == 1 ? QStringList{names.at(2), names.last()} : QStringList{names.last()};
        QCOMPARE(got, expected);

        // A short list: no page bar.
        setRows({"a.png"});
        open(kind == 1 ? "tupian1" : "shipin", kind, iType);
        QVERIFY(bar->isHidden());
    }

    // A media folder of the server far larger than a page, with names in its listing that are
    // not GBK: only the pictures of the page shown are fetched, by name, and every one is shown.
    void largeFolderFetchedByPage()
    {
        TestFtpServer server;
        QVERIFY(server.start(QStringLiteral("stock"), true));   // listings carry names that are not GBK
        setFtpServer(server.port(), server.user(), server.password());
        auto restore = qScopeGuard([] {
            unsetFtpAccount();
            setFtpPort(closedPort());
        });
        const int pageSize = CImportResourceDialog::pageSize;
        const QString folder = server.root() + MediaLibraryFolders::serverRoot() + m_list + "/";
        QStringList names;
        for (int i = 0; i < 400; ++i) {
            const QString name = QString("图%1.png").arg(i, 3, 10, QChar('0'));
            QVERIFY(writePicture(folder + name));
            if (i < 2 * pageSize + 5)
                names << name;
        }
        setRows(names);
        server.clearCommands();
        open("lianyilian", 1, 0);
        QVERIFY(dialog()->isFetching());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isFetching(), 60000);
        QVERIFY(child(dialog(), "label_no_data")->isHidden());
        QCOMPARE(tileNames(dialog()), names.mid(0, pageSize));
        for (QFrame *tile : tiles(dialog()))
            QTRY_VERIFY(!thumbnail(tile)->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(server.count("RETR"), pageSize);
        QCOMPARE(server.count("LIST") + server.count("NLST") + server.count("MLSD"), 0);
        QCOMPARE(QDir(mirror(m_list)).entryList(QDir::Files).size(), pageSize);

        // The next page: its files, and only those.
        press(child(dialog(), "label_next_page"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isFetching() && !tiles(dialog()).isEmpty(), 60000);
        QCOMPARE(tileNames(dialog()), names.mid(pageSize, pageSize));
        QCOMPARE(server.count("RETR"), 2 * pageSize);
        // Back to the first: from the mirror, at once.
        press(child(dialog(), "label_previous_page"));
        QVERIFY(!dialog()->isFetching());
        QCOMPARE(tileNames(dialog()), names.mid(0, pageSize));
        QCOMPARE(server.count("RETR"), 2 * pageSize);
        // Nothing of the fetch is left beside the mirror folder.
        QCOMPARE(QDir(mirror(m_list) + "..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"1"});
    }

    // A name in the server folder that is not GBK fails nothing: the pictures of the list are
    // fetched and shown.
    void folderWithANameNotInGbk()
    {
        TestFtpServer server;
        QVERIFY(server.start(QStringLiteral("stock"), true));   // its listings carry such names
        setFtpServer(server.port(), server.user(), server.password());
        auto restore = qScopeGuard([] {
            unsetFtpAccount();
            setFtpPort(closedPort());
        });
        const QString folder = server.root() + MediaLibraryFolders::serverRoot() + m_list + "/";
        QVERIFY(writePicture(folder + "a.png"));
        QVERIFY(writePicture(folder + "b.png"));
        QVERIFY(writeFile(folder + "? y.png", "the name the broken one reads as"));
        open("lianyilian", 1, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isFetching(), 30000);
        QVERIFY(child(dialog(), "label_no_data")->isHidden());
        QCOMPARE(tileNames(dialog()), (QStringList{"a.png", "b.png"}));
        for (QFrame *tile : tiles(dialog()))
            QTRY_VERIFY(!thumbnail(tile)->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!QFileInfo::exists(mirror(m_list) + "? y.png"));
    }

    // A page whose pictures are partly missing on the server: the others are shown with their
    // thumbnails, the missing ones without; a list shown from the mirror gets the pictures it
    // lacked once they have come.
    void picturesMissingOnTheServer()
    {
        TestFtpServer server;
        QVERIFY(server.start());
        setFtpServer(server.port(), server.user(), server.password());
        auto restore = qScopeGuard([] {
            unsetFtpAccount();
            setFtpPort(closedPort());
        });
        const QString folder = server.root() + MediaLibraryFolders::serverRoot() + m_list + "/";
        QVERIFY(writePicture(folder + "a.png"));
        QVERIFY(writePicture(folder + "c.png"));
        setRows({"a.png", "b.png", "c.png"});
        open("lianyilian", 1, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isFetching(), 30000);
        QCOMPARE(tileNames(dialog()), (QStringList{"a.png", "b.png", "c.png"}));
        QTRY_VERIFY(!thumbnail(tiles(dialog()).at(0))->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(thumbnail(tiles(dialog()).at(1))->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!QFileInfo::exists(mirror(m_list) + "b.png"));

        // b.png is there now: the next showing fetches it behind the tiles.
        QVERIFY(writePicture(folder + "b.png"));
        press(child(dialog(), "label_search"));
        QCOMPARE(tiles(dialog()).size(), 3);
        QVERIFY(dialog()->isFetching());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isFetching(), 30000);
        QTRY_VERIFY(!thumbnail(tiles(dialog()).at(1))->pixmap(Qt::ReturnByValue).isNull());
    }

    // "重新加载资源" fetches the list's folder anew (its mirror copy goes first).
    void reloadFetchesAgain()
    {
        QVERIFY(writePicture(mirror(m_list) + "a.png"));
        open("lianyilian", 1, 0);
        QCOMPARE(tiles(dialog()).size(), 2);
        press(child(dialog(), "label_reload_resource"));
        QVERIFY(!QFileInfo::exists(mirror(m_list) + "a.png"));
        QVERIFY(dialog()->isFetching());
        QTRY_VERIFY(!dialog()->isFetching());
        QVERIFY(!child(dialog(), "label_no_data")->isHidden());   // no server here
    }
};

QTEST_MAIN(TstCImportResourceDialog)
#include "tst_cimportresourcedialog.moc"
