// The video page editor and the about-us page on their own: the video page's states and
// alignments, the copy of a local video (whole, readable, its progress in percent, any size,
// a failure told), and the about-us picture's copy, failure and removal from the course.

#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>

#include "caboutusinfodialog.h"
#include "cshipindialog.h"
#include "pageeditorcontract.h"

#include "picturefixture.h"


using namespace PictureFixture;

namespace {

// The video editor, with the percentages its bar was given.
class WatchedVideo : public CShiPinDialog
{
public:
    // In the order given, so videoCopies can check the course of the copy and not just its end.
    QList<int> percents;
    // Records first and then passes the value on. Without the call to the base class the bar would
    // not be updated, and the check that it is gone at the end would say nothing.
    void videoProgress(int percent) override
    {
        percents << percent;
        CShiPinDialog::videoProgress(percent);
    }
};

// Content that can be made again from its size, so the test need not keep it: byte i is i * 7 + 3
// cut to one byte, giving 3, 10, 17 and so on, with 255 at i = 36 and then 6. The values repeat
// after 256 bytes. Size 0 gives an empty array.
QByteArray bytes(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 7 + 3);
    return b;
}

// Tells whether the named child would show if the dialog did, so it also works for editors that
// are never put on screen. The name must exist in the dialog, as the child is used at once.
bool visible(QWidget *dialog, const char *name)
{
    return dialog->findChild<QWidget *>(QLatin1String(name))->isVisibleTo(dialog);
}

} // namespace

// Video tests load a page file into the editor and check its widgets and the saved text; the copy
// tests call copyVideoFile directly with a source outside the course. The about-us tests have no
// page file: the picture's name lives in the global g_aboutUsPicName, and a function set with
// setChooser answers in place of a file dialog.
class TstMediaEditors : public QObject
{
    Q_OBJECT

private:
    Boxes m_boxes;

private slots:
    void initTestCase() { m_boxes.install(); }
    // The messages are counted in some tests and the picture name is a global that others leave
    // set, so both are cleared before each test and each data row.
    void init()
    {
        m_boxes.messages.clear();
        g_aboutUsPicName.clear();
    }
    void cleanupTestCase()
    {
        Boxes::uninstall();
        // The tests set choosers that refer to their own local variables. An empty function takes
        // the last of them out once those variables are gone.
        CAboutUsInfoDialog::setChooser({});
    }

    // ---- video page
    void videoStates_data()
    {
        // In the align column 1 is left and 2 is centre. The mobile row shows that the file does
        // not decide alone: it says left, yet the page is centred and offers no left button.
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("leftShown");
        QTest::addColumn<QString>("name");
        QTest::newRow("pc, left") << 1 << QByteArray("videoData = {align:\"left\",src:\"media/a.mp4\",title:\"T\"}") << 1 << true << "a.mp4";
        // Two defaults in one row: without align the page is left, and a source without the media/
        // prefix is taken as the name itself.
        QTest::newRow("pc, missing align") << 1 << QByteArray("videoData = {src:\"a.mp4\"}") << 1 << true << "a.mp4";
        // The source is the bare folder, which is how a page without a video is stored, so the
        // name must be empty and not "media/".
        QTest::newRow("pc, centre") << 1 << QByteArray("videoData = {align:\"center\",src:\"media/\"}") << 2 << true << "";
        QTest::newRow("mobile, left in the file") << 2 << QByteArray("videoData = {align:\"left\",src:\"\"}") << 2 << false << "";
    }
    void videoStates()
    {
        QFETCH(int, muBanType);
        QFETCH(QByteArray, file);
        QFETCH(int, align);
        QFETCH(bool, leftShown);
        QFETCH(QString, name);
        Course course;
        iMuBanType = muBanType;
        const QString data = course.openPage("video3001", "/video/", "shipin");
        QVERIFY(writeFile(data, file));
        CShiPinDialog video;
        video.load("shipin", data);
        QVERIFY(PageEditorContract::problems(&video).isEmpty());
        QCOMPARE(video.align(), align);
        QCOMPARE(visible(&video, "label_zuoduiqi"), leftShown);
        QCOMPARE(video.videoName(), name);
        // The two widgets exclude each other: a named video shows its own, no video shows the
        // upload one. The name in the page decides, for no video file is created in this test.
        QCOMPARE(visible(&video, "widget_video"), !name.isEmpty());
        QCOMPARE(visible(&video, "widget_upload"), name.isEmpty());
        // The bar is checked where a video is named: a finished video must not show one.
        QVERIFY(!visible(&video, "progressBar_video") || name.isEmpty());
    }
    void videoSavesAndDeletes()
    {
        Course course;
        const QString data = course.openPage("video3001", "/video/", "shipin");
        const QString media = course.columnFolder() + "video3001/video/media/";
        QVERIFY(writeFile(media + "a.mp4", "video"));
        QVERIFY(writeFile(course.columnFolder() + "video3001/x.mp4", "keep"));
        QVERIFY(writeFile(data, "videoData = {}"));
        CShiPinDialog video;
        video.load("shipin", data);
        QVERIFY(video.save("shipin", data));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(data), QByteArray("videoData = {}"));
        // The empty form keeps the folder as the source, so src is "media/" and not an empty
        // string.
        QCOMPARE(video.builtPage().value(data), QByteArray("videoData = {align:\"left\",src:\"media/\",title:\"\"}"));
        QSignalSpy asked(&video, &CShiPinDialog::uploadResourceFileSignal);
        press(video.findChild<QWidget *>("label_video"));
        QCOMPARE(asked.first(), (QVariantList{"shipin", 2, 0}));
        // The editor gets the bare file name, unlike the goals picture, which is handed in with
        // its full path. The media/ prefix is added when the page is written.
        video.importFileSucceed("a.mp4");
        // Blanks around the title are expected to be dropped in the saved page.
        video.findChild<QLineEdit *>("lineEdit_video")->setText("  春晓  ");
        press(video.findChild<QWidget *>("label_juzhongduiqi"));
        QVERIFY(video.save("shipin", data));
        QCOMPARE(readFile(data), QByteArray("videoData = {align:\"center\",src:\"media/a.mp4\",title:\"春晓\"}"));
        // Deleting the video removes its file at once; the next save has no video.
        press(video.findChild<QWidget *>("label_delete"));
        QVERIFY(!QFileInfo::exists(media + "a.mp4"));
        QVERIFY(visible(&video, "widget_upload"));
        QVERIFY(video.save("shipin", data));
        // The delete clears the source alone; alignment and title stay for the next video.
        QCOMPARE(readFile(data), QByteArray("videoData = {align:\"center\",src:\"media/\",title:\"春晓\"}"));
        // A source climbing out of the media folder removes nothing.
        QVERIFY(writeFile(data, "videoData = {src:\"media/../x.mp4\"}"));
        video.load("shipin", data);
        QCOMPARE(video.videoName(), QStringLiteral("../x.mp4"));
        press(video.findChild<QWidget *>("label_delete"));
        QVERIFY(QFileInfo::exists(course.columnFolder() + "video3001/x.mp4"));
    }
    void videoCopies_data()
    {
        QTest::addColumn<int>("size");
        // An empty file, 4,096 bytes, and 12,289 = 3 * 4,096 + 1, which leaves a single byte
        // behind three such blocks. A loop that loses a short last piece or does nothing for an
        // empty file fails here.
        QTest::newRow("0 bytes") << 0;
        QTest::newRow("4,096 bytes") << 4096;
        QTest::newRow("12,289 bytes") << 12289;
    }
    void videoCopies()
    {
        QFETCH(int, size);
        Course course;
        const QString data = course.openPage("video3001", "/video/", "shipin");
        QVERIFY(writeFile(data, "videoData = {}"));
        const QString source = course.dir.path() + "/chosen.mp4";
        QVERIFY(writeFile(source, bytes(size)));
        // The source can be read by its owner alone. A copy that took over these permissions would
        // fail the group and other checks below.
        QFile::setPermissions(source, QFileDevice::ReadOwner);
        const QString target = course.columnFolder() + "video3001/video/media/chosen.mp4";
        // The media folder is made by the test before the copy starts, so this test does not cover
        // a missing target folder.
        QDir().mkpath(QFileInfo(target).path());
        WatchedVideo video;
        video.load("shipin", data);
        QVERIFY(video.copyVideoFile(source, target, "chosen.mp4"));
        QCOMPARE(readFile(target), bytes(size));
        // Readable like every file of the course.
        const QFileDevice::Permissions modes = QFile::permissions(target);
        QVERIFY(modes.testFlag(QFileDevice::ReadOwner) && modes.testFlag(QFileDevice::ReadGroup)
                && modes.testFlag(QFileDevice::ReadOther));
        // Percent, rising, ending with 100 and the bar gone.
        QVERIFY(!video.percents.isEmpty());
        // Holds for the empty file too, where the percentage cannot come from dividing by the
        // size.
        QCOMPARE(video.percents.last(), 100);
        // Strictly rising, so the same percentage must not be reported twice, and nothing but the
        // last value can be 100.
        for (int i = 1; i < video.percents.size(); ++i)
            QVERIFY(video.percents.at(i) > video.percents.at(i - 1));
        QVERIFY(!visible(&video, "progressBar_video"));
        QCOMPARE(video.findChild<QLabel *>("label_video_name")->text(), QStringLiteral("chosen.mp4"));
    }
    void videoCopyFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing") << "missing.mp4";
        QTest::newRow("a folder") << "folder.mp4";
    }
    // Both sources have a name like a video's but cannot be read as a file: one does not exist,
    // the other is a folder made here under that name. The copy must return false for both.
    void videoCopyFails()
    {
        QFETCH(QString, source);
        Course course;
        const QString data = course.openPage("video3001", "/video/", "shipin");
        QVERIFY(writeFile(data, "videoData = {}"));
        QDir().mkpath(course.dir.path() + "/folder.mp4");
        const QString target = course.columnFolder() + "video3001/video/media/chosen.mp4";
        QDir().mkpath(QFileInfo(target).path());
        CShiPinDialog video;
        video.load("shipin", data);
        QVERIFY(!video.copyVideoFile(course.dir.path() + "/" + source, target, "chosen.mp4"));
        QVERIFY(!QFileInfo::exists(target));
        // Hidden files are listed as well, so a half-written copy under another name in the media
        // folder would be found too.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    void videoFailureShown()
    {
        Course course;
        const QString data = course.openPage("video3001", "/video/", "shipin");
        QVERIFY(writeFile(data, "videoData = {src:\"media/a.mp4\"}"));
        CShiPinDialog video;
        video.load("shipin", data);
        // The text passed in is not what the user sees: the label has its own fixed message. The
        // video named in the page gives way to the upload widget as well.
        video.importFileFailed("video copy of x failed");
        QVERIFY(visible(&video, "widget_upload"));
        QVERIFY(visible(&video, "label_error"));
        QCOMPARE(video.findChild<QLabel *>("label_error")->text(), QStringLiteral("视频上传失败"));
        QVERIFY(!visible(&video, "widget_video"));
        // The next video handed in clears it.
        video.importFileSucceed("b.mp4");
        QVERIFY(!visible(&video, "label_error"));
    }

    // ---- about us
    void aboutUsPicture()
    {
        Course course;
        // Several dots and a Chinese character in the name, to show that just the suffix .png
        // reaches the course; the copy gets a name made of digits.
        const QString chosen = course.dir.path() + "/春.天.photo.png";
        QVERIFY(writeFile(chosen, "png"));
        QString answer = chosen;
        // The chooser refers to answer instead of copying it, so the test can change what the next
        // click picks without setting a new one.
        CAboutUsInfoDialog::setChooser([&answer] { return answer; });
        CAboutUsInfoDialog aboutUs;
        aboutUs.showCoursePicture();
        QVERIFY(visible(&aboutUs, "widget"));
        QVERIFY(!visible(&aboutUs, "label_upload_delete"));
        // Cancel changes nothing.
        answer.clear();
        press(aboutUs.findChild<QWidget *>("label_upload"));
        QVERIFY(g_aboutUsPicName.isEmpty());
        // Two pictures one after the other: both copies stay, the second is the course's.
        answer = chosen;
        press(aboutUs.findChild<QWidget *>("label_upload"));
        const QString first = g_aboutUsPicName;
        press(aboutUs.findChild<QWidget *>("label_upload"));
        const QString second = g_aboutUsPicName;
        QVERIFY(first != second);
        // Fourteen digits, then an optional number. The number leaves room for a second copy whose
        // digits would be the same as the first one's, as the two clicks follow at once.
        QVERIFY2(QRegularExpression("^\\d{14}(_\\d+)?\\.png$").match(second).hasMatch(), qPrintable(second));
        const QString images = course.project + "/vemoyw/images/";
        // The first copy is still there after the second was placed, so replacing a picture does
        // not delete the earlier one.
        QCOMPARE(readFile(images + first), QByteArray("png"));
        QCOMPARE(aboutUs.imagePath(), images + second);
        QVERIFY(!visible(&aboutUs, "widget"));
        QVERIFY(visible(&aboutUs, "label_upload_delete"));
        // Removing it deletes its file and clears it from the course.
        press(aboutUs.findChild<QWidget *>("label_upload_delete"));
        QVERIFY(!QFileInfo::exists(images + second));
        QVERIFY(QFileInfo::exists(images + first));
        QVERIFY(g_aboutUsPicName.isEmpty());
        QVERIFY(visible(&aboutUs, "widget"));
        QVERIFY(aboutUs.findChild<QLabel *>("label_upload")->styleSheet().contains("upload_image.png"));
        // Shown again, the page shows the course's picture.
        g_aboutUsPicName = first;
        aboutUs.showCoursePicture();
        QCOMPARE(aboutUs.imagePath(), images + first);
    }
    // The course tree may name, as its about-us picture, a file another entry of the course
    // names too (the background, a column's picture), or one this page did not place: its
    // delete takes the name off the page and leaves the file.
    void aboutUsDeleteLeavesFilesOthersName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("background");   // strBackgroundImg ("" is bg.png)
        QTest::addColumn<QString>("columnPicture");
        // An empty background stands for bg.png, so the comparison has to be made with that
        // default and not with the empty text.
        QTest::newRow("the default background") << "bg.png" << "" << "";
        QTest::newRow("a background of its own") << "sky.png" << "sky.png" << "";
        QTest::newRow("placed, then made the background") << "20260101120000.png" << "20260101120000.png" << "";
        // The column stores its picture without the suffix, while the about-us name has it.
        // Comparing the two texts as they are would miss that both mean 20260101120000_1.png.
        QTest::newRow("a column's picture") << "20260101120000_1.png" << "" << "20260101120000_1";
        // Nothing else in the course names logo.png. What protects it is its name, which does not
        // have the digits this page gives its copies.
        QTest::newRow("not placed by this page") << "logo.png" << "" << "";
    }
    void aboutUsDeleteLeavesFilesOthersName()
    {
        QFETCH(QString, name);
        QFETCH(QString, background);
        QFETCH(QString, columnPicture);
        Course course;
        const QString images = course.project + "/vemoyw/images/";
        QVERIFY(writeFile(images + name, "png"));
        strBackgroundImg = background;
        struKeWenNeiRong lesson;
        struKeWenLanMu column;
        column.strLanMuImg = columnPicture;
        lesson.lanMuList << column;
        // The whole lesson list is replaced by one lesson with one column. It has to be in place
        // before the delete, which is when the other names matter.
        keWenNeiRongList = {lesson};
        g_aboutUsPicName = name;
        CAboutUsInfoDialog aboutUs;
        aboutUs.showCoursePicture();
        QCOMPARE(aboutUs.imagePath(), images + name);
        press(aboutUs.findChild<QWidget *>("label_upload_delete"));
        QCOMPARE(readFile(images + name), QByteArray("png"));
        QVERIFY(g_aboutUsPicName.isEmpty());
        QVERIFY(visible(&aboutUs, "widget"));
        // init clears the picture name and the messages but not these two globals, so the test
        // empties them itself.
        strBackgroundImg.clear();
        keWenNeiRongList.clear();
    }
    void aboutUsCopyFailureIsTold()
    {
        Course course;
        CAboutUsInfoDialog::setChooser([&course] { return course.dir.path() + "/missing.png"; });
        CAboutUsInfoDialog aboutUs;
        // A name is set, but no such file exists. The page therefore shows the upload widget from
        // the start, and the name can still be seen to survive the failed copy.
        g_aboutUsPicName = "kept.png";
        aboutUs.showCoursePicture();
        press(aboutUs.findChild<QWidget *>("label_upload"));
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY(m_boxes.messages.first().contains("missing.png"));
        QCOMPARE(g_aboutUsPicName, QStringLiteral("kept.png"));
        QVERIFY(visible(&aboutUs, "widget"));
        // Nothing may be left in the picture folder after the failure; a folder that was not
        // created gives an empty list too.
        QVERIFY(QDir(course.project + "/vemoyw/images").entryList(QDir::Files).isEmpty());
    }
    void aboutUsNameFromTheCourseFile_data()
    {
        QTest::addColumn<QString>("name");
        // From vemoyw/images two steps up lead to the project folder, where outside.png is written
        // below, so the name points at a file that really exists.
        QTest::newRow("climbing") << "../../outside.png";
        QTest::newRow("absolute") << "";   // the outside file's path
    }
    void aboutUsNameFromTheCourseFile()
    {
        QFETCH(QString, name);
        Course course;
        const QString outside = course.project + "/outside.png";
        QVERIFY(writeFile(outside, "keep"));
        QVERIFY(writeFile(course.dir.path() + "/outside.png", "keep"));
        // The absolute path is known only once the course has been created, so its row holds an
        // empty name that is replaced here.
        g_aboutUsPicName = name.isEmpty() ? outside : name;
        CAboutUsInfoDialog aboutUs;
        aboutUs.showCoursePicture();
        // Not a picture of the course's folder: not shown, nothing to remove.
        QVERIFY(aboutUs.imagePath().isEmpty());
        QVERIFY(visible(&aboutUs, "widget"));
        QVERIFY(QFileInfo::exists(outside));
    }
    void aboutUsWithoutCourse()
    {
        // No course is open, so there is no folder to copy into. The click must give one message
        // and leave the picture name empty. Built from an empty project path, the target would
        // start at the root of the file system, which the last check looks for.
        strCurProjectPath.clear();
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.path() + "/a.png", "png"));
        CAboutUsInfoDialog::setChooser([&dir] { return dir.path() + "/a.png"; });
        CAboutUsInfoDialog aboutUs;
        press(aboutUs.findChild<QWidget *>("label_upload"));
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY(g_aboutUsPicName.isEmpty());
        QVERIFY(!QFileInfo::exists("/vemoyw"));
    }
};

// Builds the second test program with its own main and application object, so its globals are
// separate from those of the goals tests.
QTEST_MAIN(TstMediaEditors)
#include "tst_mediaeditors.moc"
