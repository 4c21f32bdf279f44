// The editor home's pieces without a server: names and addresses that may enter paths and
// style sheets, the page strip, card contents, the container's states, the folder chooser
// and the course dialog's checks.

#include <QTextDocument>
#include <QtTest>
#include <QBuffer>
#include <QCryptographicHash>
#include <QScreen>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QScrollBar>

#include "caddkechengdialog.h"
#include "cdownloadprojectdialog.h"
#include "cdzscourselayoutdialog.h"
#include "cmethodjiexi.h"
#include "cdzseditorpage.h"
#include "cdzswebpagedialog.h"
#include "cfabucoursedialog.h"
#include "cnocontentdialog.h"
#include "coursecopyrecord.h"
#include "coursesglobals.h"
#include "courseversioncheck.h"
#include "coursefiledialogs.h"
#include "coursefolderchoice.h"
#include "coursepackageversion.h"
#include "ownworkfiles.h"
#include "packagepublication.h"
#include "platformpackage.h"
#include "coursetestkit.h"
#include "cdatainterface.h"
#include "coursetoast.h"
#include "cplaceholdereditorpage.h"
#include "cuploadprocessdialog.h"
#include "ctipsdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "pixelwork.h"
#include "projectcourserecord.h"
#include "requestdeadline.h"
#include "ui_caddkechengdialog.h"
#include "ui_cfabucoursedialog.h"
#include "ui_cdownloadprojectdialog.h"
#include "ui_cdzscourselayoutdialog.h"
#include "ui_cdzswebpagedialog.h"
#include "zipcompressdirthread.h"
#include "picturelabel.h"
#include "../../classroom/support/craftedpng.h"

#include <sys/stat.h>

Q_DECLARE_METATYPE(CoursePackageVersion)

namespace {

// An editor page that records what the home asks of it.
class FakeEditorPage : public CDzsEditorPage
{
public:
    bool openResult = true;
    bool createResult = true;
    QStringList calls;
    QWidget *frame = new QWidget(this);

    QWidget *shengZiFrame() const override { return frame; }
    bool openCurrentOpenFileInfoSlot() override
    {
        calls << "open:" + strCurProjectPath;
        // The real page repairs the course files and asks the platform here.
        openedUnderDeadline = RequestDeadline::current() != nullptr;
        return openResult;
    }
    bool openedUnderDeadline = false;
    bool createCourseFromTemplate() override
    {
        calls << "create:" + projectCourse.name;
        return createResult;
    }
    void initCurrentCourse() override { calls << QStringLiteral("init:%1:").arg(bOpenOrAdd) + strCurProjectPath; }
};

FakeEditorPage *g_fake = nullptr;

// The platform's row of one course as a colleague's program and hers both reach it: a change of
// the course's settings is run as its statement says (where each "column = value" of its WHERE
// holds for the row), and its answer does not say whether a row matched; the row is read back.
// Where VEMO_SCREENSHOT_DIR is set (a run under a real X server), the screen with the window
// shown, as a teacher sees it.
void shoot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (dir.isEmpty() || !QTest::qWaitForWindowExposed(window))
        return;
    QCoreApplication::processEvents();
    window->screen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct PlatformCourse
{
    struProjectCourse row;
    bool answers = true;

    QString column(const QString &name) const
    {
        const QMap<QString, QString> columns = {
            {"project_id", QString::number(row.project_id)}, {"name", row.name}, {"summary", row.summary},
            {"pic", row.pic}, {"nianji_id", QString::number(row.nianji_id)},
            {"xueqi_id", QString::number(row.xueqi_id)}, {"kemu_id", QString::number(row.kemu_id)}};
        return columns.value(name, QStringLiteral("(no such column)"));
    }
    // A text is compared by the SHA-256 of its UTF-8, as MySQL's SHA2 gives it.
    bool whereHolds(const QString &sql) const
    {
        static const QRegularExpression term(QStringLiteral(
            R"((SHA2\(CONVERT\()?(?:IFNULL\()?`?(\w+)`?(?:, [^)]*\))?(?: USING utf8mb4\), 256\))? = ('(?:[^'\\]|\\.)*'|-?\d+))"));
        static const QRegularExpression escaped(QStringLiteral(R"(\\(.))"));
        QRegularExpressionMatchIterator it = term.globalMatch(sql.mid(sql.indexOf(QLatin1String(" where ")) + 7));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QString value = m.captured(3);
            if (value.startsWith(QLatin1Char('\'')))
                value = value.mid(1, value.size() - 2).replace(escaped, QStringLiteral("\\1"));
            QString held = column(m.captured(2));
            if (!m.captured(1).isEmpty())
                held = QString::fromLatin1(QCryptographicHash::hash(held.toUtf8(), QCryptographicHash::Sha256).toHex());
            if (held != value)
                return false;
        }
        return true;
    }

    static QString list(const QJsonArray &rows)
    {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"Code", 0}, {"Message", "OK"}, {"Count", rows.size()},
                                                           {"Info", rows}})
                                     .toJson(QJsonDocument::Compact));
    }
    static QJsonArray names(const QStringList &names)
    {
        QJsonArray out;
        for (int i = 0; i < names.size(); ++i)
            out.append(QJsonObject{{"id", i + 1}, {"name", names.at(i)}});
        return out;
    }

    QString reply(int code, const struSqlParam &p)
    {
        if (!answers)
            return QString();
        switch (code) {
        case KEY_SQL_QUERYNIANJI: return list(names({QStringLiteral("一年级"), QStringLiteral("二年级")}));
        case KEY_SQL_QUERYXUEQI: return list(names({QStringLiteral("上学期"), QStringLiteral("下学期")}));
        case KEY_SQL_QUERYKEMU: return list(names({QStringLiteral("语文"), QStringLiteral("数学")}));
        case KEY_SQL_UPDATEPROJECTCOURSE:
            if (whereHolds(CDataInterface::buildStatement(code, p).sql)) {
                row.name = p.strParam1;
                row.summary = p.strParam2;
                row.pic = p.strParam3;
                row.nianji_id = p.iParam3;
                row.xueqi_id = p.iParam4;
                row.kemu_id = p.iParam5;
            }
            return list({});
        case KEY_SQL_QUERYCOURSEROW:
            if (p.iParam1 != row.project_id)
                return list({});
            return list({QJsonObject{{"project_id", row.project_id}, {"name", row.name}, {"summary", row.summary},
                                     {"pic", row.pic}, {"nianji_id", row.nianji_id}, {"xueqi_id", row.xueqi_id},
                                     {"kemu_id", row.kemu_id},
                                     {"nianji_name", row.nianji_id == 2 ? QStringLiteral("二年级") : QStringLiteral("一年级")}}});
        }
        return list({});
    }
};

struProjectCourse course(int id, const QString &name = QString())
{
    struProjectCourse c;
    c.project_id = id;
    c.name = name.isEmpty() ? QStringLiteral("课程%1").arg(id) : name;
    c.pic = QStringLiteral("c%1.png").arg(id);
    c.update_time = QStringLiteral("2024-03-01 10:00:00");
    return c;
}

void setCourses(CDzsCourseLayoutDialog &list, int count)
{
    list.m_courseList.clear();
    for (int i = 0; i < count; ++i)
        list.m_courseList.append(course(100 + i));
    list.m_iShengZiCount = count;
    list.m_iPageCount = count / 3 + (count % 3 ? 1 : 0);
    list.m_iCurPage = 1;
}

QStringList cardIds(CDzsCourseLayoutDialog &list)
{
    QStringList ids;
    QLayout *layout = list.form()->verticalLayout_course;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *w = layout->itemAt(i)->widget())
            ids.append(w->objectName().mid(6));
    }
    return ids;
}

// A course folder the home lets the editor open: its course tree and frame files are there.
bool makeCourseFolder(const QString &folder)
{
    return CourseTestKit::writeFile(folder + "/vemoyw/js/json.js", "mlData = {}")
           && CourseTestKit::writeFile(folder + "/vemoyw/frame/js/json.js", "frameHref={}");
}

QString toastText(CAddKeChengDialog &dialog)
{
    if (!dialog.tipsDialog())
        return QString();
    return dialog.tipsDialog()->findChild<QLabel *>()->text();
}

} // namespace

class TestCourses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void courseNamesAreSinglePathComponents_data();
    void courseNamesAreSinglePathComponents();
    void coverNamesInStyleSheetsArePlain_data();
    void coverNamesInStyleSheetsArePlain();
    void styleAddressesAreQuoted();

    void pageStripFollowsCurrentPage();
    void fewCoursesHideThePageBar();
    void cardShowsSummaryAndPublishedMark();
    void editUpdatesOnlyItsOwnCard();
    void cardActionsShowTheirOwnIcons();
    void titleStripIsAPlainBar();
    void longNamesLeaveTheButtonsInView_data();
    void longNamesLeaveTheButtonsInView();

    void refreshWaitsFiveSeconds();
    void searchTakesTrimmedText();
    void pressOnTheHomeItselfDoesNothing();
    void newCourseOpensInTheEditorPage();
    void failedOpeningStaysHome();
    void editorPageLeadsBackHome_data();
    void editorPageLeadsBackHome();
    void escapeHidesNoPartOfTheWindow_data();
    void escapeHidesNoPartOfTheWindow();

    void folderChooserOpenings();
    void courseDialogRefusesBadNames();
    void newCourseRefusesAFolderThatIsThere();
    void twoNewCoursesGetDistinctIds();
    void coverGoesIntoNoOtherCourse();
    void editedCourseShowsItsCover_data();
    void editedCourseShowsItsCover();
    void placeholderCourseFoldersTakeTheirFoldersRights();
    void newCourseFolderProposed_data();
    void newCourseFolderProposed();
    void copyRecordBelongsToTheCopy();
    void copyStandsAgainstThePlatform_data();
    void copyStandsAgainstThePlatform();
    void packageNamesItsPublication_data();
    void packageNamesItsPublication();
    void keptCopiesAreFoundBesideTheCourse();
    void projectDownloadFolderProposed();
    void summaryIsBoundedWhereItIsTyped_data();
    void summaryIsBoundedWhereItIsTyped();
    void summaryTakesThePastedText_data();
    void summaryTakesThePastedText();
    void summaryTakesPastedMarkupAsText();
    void coverPreviewThroughTheOneReader_data();
    void coverPreviewThroughTheOneReader();
    void failedCourseRowsAreReported_data();
    void failedCourseRowsAreReported();
    void courseSettingsAreWrittenOnlyOverWhatWasRead_data();
    void courseSettingsAreWrittenOnlyOverWhatWasRead();
    void pickedCoverOfATakenName_data();
    void pickedCoverOfATakenName();
    void noContentPageShowsOnlyThePicture();

    void editorSignalsReachPublishingAndDownload();
    void folderThereOpensTheCourse_data();
    void folderThereOpensTheCourse();
    void newCourseRowIsWrittenOnce();
    void publishConfirmationAnswers_data();
    void publishConfirmationAnswers();
    void publishClickChecksQuotaAndFolder();
    void editWithoutLocalFolderSaysSo();
    void deleteRemovesOnlyTheCourseFolder_data();
    void deleteRemovesOnlyTheCourseFolder();
    void importRefusesAnotherFolderName_data();
    void importRefusesAnotherFolderName();
    void importOfWhatCannotBePackedDoesNotFinish_data();
    void importOfWhatCannotBePackedDoesNotFinish();

private:
    QTemporaryDir m_store;
};

void TestCourses::initTestCase()
{
    QVERIFY(m_store.isValid());
    CourseFolderChoice::setStoreFile(m_store.filePath("course_folder.ini"));
    CDzsWebPageDialog::setEditorPageFactory([]() {
        g_fake = new FakeEditorPage();
        return g_fake;
    });
}

void TestCourses::init()
{
    QFile::remove(CourseFolderChoice::storeFile());
    projectCourse = struProjectCourse();
    strCurProjectPath.clear();
    g_courseSearchText.clear();
    g_isNewCourse = 0;
    iMuBanIndex = -1;
}

void TestCourses::courseNamesAreSinglePathComponents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("Chinese") << QStringLiteral("一年级语文上册") << true;
    QTest::newRow("quote, percent, brackets") << QStringLiteral("a'%_ (2)") << true;
    QTest::newRow("parent folder") << ".." << false;
    QTest::newRow("this folder") << "." << false;
    QTest::newRow("climbs out") << "../x" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("drive colon") << "C:x" << false;
    QTest::newRow("wildcard") << "a*" << false;
    QTest::newRow("trailing dot") << "abc." << false;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("outer blank") << " a" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCourses::courseNamesAreSinglePathComponents()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ProjectCourseRecord::isSafeCourseName(name), safe);
}

void TestCourses::coverNamesInStyleSheetsArePlain_data()
{
    QTest::addColumn<QString>("pic");
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain") << "cover5001.png" << true;
    QTest::newRow("Chinese") << QStringLiteral("封面.png") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("folder part") << "../../etc/x.png" << false;
    QTest::newRow("ends the address") << "x.png);background:url(/tmp/y.png" << false;
    QTest::newRow("quote") << "x\".png" << false;
    QTest::newRow("brace") << "x}.png" << false;
}

void TestCourses::coverNamesInStyleSheetsArePlain()
{
    QFETCH(QString, pic);
    QFETCH(bool, plain);
    QCOMPARE(ProjectCourseRecord::isPlainFileName(pic), plain);

    CDzsCourseLayoutDialog list;
    struProjectCourse c = course(7);
    c.pic = pic;
    list.addCourseCard(c, 0);
    const QString style = PictureLabel::styleSheet(list.findChild<QLabel *>("label_tupian_7"));
    QCOMPARE(style.contains("/work/project_pic/7/"), plain);
    QCOMPARE(style.contains("sorla_dafult.png"), !plain);
}

void TestCourses::styleAddressesAreQuoted()
{
    QCOMPARE(ProjectCourseRecord::styleUrl("/a b/(1)/c.png"), QString("url(\"/a b/(1)/c.png\")"));
    QCOMPARE(ProjectCourseRecord::styleUrl("/a\"b\\c"), QString("url(\"/a\\\"b\\\\c\")"));
}

void TestCourses::pageStripFollowsCurrentPage()
{
    CDzsCourseLayoutDialog list;
    setCourses(list, 25);
    list.showCoursePage();
    QCOMPARE(list.pageNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(cardIds(list), (QStringList{"100", "101", "102"}));
    QVERIFY(list.findChild<QLabel *>("label_page_num_1")->styleSheet().startsWith("QLabel{background-color: #8BD558;"));
    QVERIFY(list.findChild<QLabel *>("label_page_num_2")->styleSheet().startsWith("QLabel{background-color: rgb(255"));

    list.m_iCurPage = 5;
    list.showCoursePage();
    QCOMPARE(list.pageNumbers(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    list.m_iCurPage = 6;
    list.showCoursePage();
    QCOMPARE(list.pageNumbers(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    list.m_iCurPage = 3;
    list.showCoursePage();
    QCOMPARE(list.pageNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    list.m_iCurPage = 9;
    list.showCoursePage();
    QCOMPARE(list.pageNumbers(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(cardIds(list), QStringList{"124"});
    QCOMPARE(list.form()->widget_page_num->width(), 400);
    QVERIFY(list.form()->label_page_left->isVisibleTo(&list));
    QVERIFY(!list.form()->label_page_right->isVisibleTo(&list));

    // Old labels and cards are gone once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list.findChildren<QFrame *>(QRegularExpression("^frame_\\d+$")).size(), 1);
    QCOMPARE(list.form()->widget_page_num->findChildren<QLabel *>().size(), 8);
}

void TestCourses::fewCoursesHideThePageBar()
{
    CDzsCourseLayoutDialog list;
    setCourses(list, 3);
    list.form()->widget_page->show();
    list.showCoursePage();
    QCOMPARE(list.pageNumbers(), QList<int>{1});
    QVERIFY(list.form()->widget_page->isVisibleTo(&list));
    QVERIFY(!list.form()->label_page_left->isVisibleTo(&list));
    QVERIFY(!list.form()->label_page_right->isVisibleTo(&list));
    QVERIFY(!list.form()->label_page_last->isVisibleTo(&list));

    setCourses(list, 2);
    list.showCoursePage();
    QCOMPARE(cardIds(list), (QStringList{"100", "101"}));
    QVERIFY(!list.form()->widget_page->isVisibleTo(&list));
}

void TestCourses::cardShowsSummaryAndPublishedMark()
{
    CDzsCourseLayoutDialog list;
    struProjectCourse whole = course(1);
    whole.summary = QString(100, QChar(0x6587));
    whole.shangJiaStatus = 1;
    struProjectCourse cut = course(2);
    cut.summary = QString(100, QChar('a')) + "b<i>";
    list.addCourseCard(whole, 0);
    list.addCourseCard(cut, 1);

    QLabel *wholeSummary = list.findChild<QLabel *>("label_three_1");
    QVERIFY(wholeSummary->text().contains(QStringLiteral("课文概述：") + whole.summary + "</p>"));
    QLabel *cutSummary = list.findChild<QLabel *>("label_three_2");
    QVERIFY(cutSummary->text().contains(QString(100, QChar('a')) + "...</p>"));
    QVERIFY(cutSummary->toolTip().contains("b&lt;i&gt;"));
    QVERIFY(list.findChild<QLabel *>("label_1_2_1")->isVisibleTo(&list));
    QVERIFY(!list.findChild<QLabel *>("label_1_2_2")->isVisibleTo(&list));
    QCOMPARE(list.findChild<QLabel *>("label_4_2_2")->text(), QStringLiteral("修改日期：2024-03-01 10:00:00"));
    QCOMPARE(list.findChild<QLabel *>("label_4_3_2")->text(), QStringLiteral("  基础设置"));
}

void TestCourses::editUpdatesOnlyItsOwnCard()
{
    CDzsCourseLayoutDialog list;
    list.m_courseList = {course(12), course(123)};
    list.addCourseCard(list.m_courseList.at(0), 0);
    list.addCourseCard(list.m_courseList.at(1), 1);

    struProjectCourse edited = course(12, QStringLiteral("改过的名字"));
    edited.summary = QStringLiteral("新的概述");
    projectCourse = edited;
    list.replaceProjectInfoSlot();
    QCOMPARE(list.findChild<QLabel *>("label_1_1_12")->text(), QStringLiteral("改过的名字"));
    QCOMPARE(list.findChild<QLabel *>("label_1_1_123")->text(), QStringLiteral("课程123"));
    QCOMPARE(list.findChild<QLabel *>("label_three_12")->text(), QStringLiteral("课文概述：新的概述"));
    QCOMPARE(list.m_courseList.at(0).name, QStringLiteral("改过的名字"));
    QCOMPARE(list.m_courseList.at(1).name, QStringLiteral("课程123"));
}

// A course name of up to 100 characters is cut short on its card, whole in the tool tip, and
// the card's buttons stay in view.
// The title strip of the course boxes is a plain bar (no symbol over the title) on which the
// boxes' white title reads: contrast of at least 3:1 on every pixel.
void TestCourses::titleStripIsAPlainBar()
{
    const QImage strip = PixelWork::converted(
        QImage(QStringLiteral(":/yindaoye/resource/image/yindaoye/tankuang_top.png")), QImage::Format_RGB32);
    QVERIFY(!strip.isNull());
    QVERIFY(strip.width() > strip.height());
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    for (int y = 0; y < strip.height(); ++y) {
        const QRgb first = strip.pixel(0, y);
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb c = strip.pixel(x, y);
            QVERIFY2(qAbs(qRed(c) - qRed(first)) <= 8 && qAbs(qGreen(c) - qGreen(first)) <= 8
                         && qAbs(qBlue(c) - qBlue(first)) <= 8,
                     qPrintable(QStringLiteral("a shape at %1,%2").arg(x).arg(y)));
            const double contrast = 1.05 / (luminance(c) + 0.05);
            QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("contrast %1 at %2,%3").arg(contrast).arg(x).arg(y)));
        }
    }
}

void TestCourses::longNamesLeaveTheButtonsInView_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    QTest::newRow("100 Chinese characters") << QString(100, QChar(0x8BFE)) << true;
    QTest::newRow("100 wide letters") << QString(100, QChar('W')) << true;
    QTest::newRow("100 characters without a blank") << QString("Ab1-语文").repeated(17).left(100) << true;
    QTest::newRow("words with blanks") << QString("一年级 语文 上册 ").repeated(10).left(100) << true;
    QTest::newRow("short name") << QStringLiteral("一年级语文") << false;
    // Tipped as the text it is, not as markup whose picture a tip would read.
    QTest::newRow("name that looks like markup") << QStringLiteral("<img src=\"/dev/zero\">语文") << false;
}

// Each action of a course card shows its own picture, left of its text without covering it.
void TestCourses::cardActionsShowTheirOwnIcons()
{
    CDzsCourseLayoutDialog list;
    list.m_courseList = {course(7)};
    list.addCourseCard(list.m_courseList.at(0), 0);
    const QRegularExpression picture(QStringLiteral("QLabel\\{[^}]*image:url\\(([^)]+)\\)"));
    const QRegularExpression padding(QStringLiteral("padding-left:(\\d+)px"));
    QSet<QString> pictures;
    const char *actions[] = {"label_4_3_7", "label_4_4_7", "label_4_6_7", "label_4_import_7", "label_4_export_7",
                             "label_4_7_7"};
    for (const char *action : actions) {
        auto *label = list.findChild<QLabel *>(action);
        QVERIFY2(label, action);
        const QString style = label->styleSheet();
        const QString name = picture.match(style).captured(1);
        QVERIFY2(!name.isEmpty(), action);
        pictures.insert(name);
        const QPixmap icon(name);
        QVERIFY2(!icon.isNull(), qPrintable(name));
        // The text is centred right of the padding; its first character must start after the icon.
        const int left = 1 + padding.match(style).captured(1).toInt();
        const QString text = label->text();
        const QString trimmed = text.trimmed();
        const QString lead = text.left(text.indexOf(trimmed));
        const int width = label->width() - left - 1;
        const QFontMetrics metrics(label->font());
        const int firstCharacter = left + (width - metrics.horizontalAdvance(text)) / 2 + metrics.horizontalAdvance(lead);
        QVERIFY2(left + icon.width() <= firstCharacter,
                 qPrintable(QStringLiteral("%1: icon %2 px wide ends at %3, text starts at %4")
                                .arg(action).arg(icon.width()).arg(left + icon.width()).arg(firstCharacter)));
    }
    QCOMPARE(pictures.size(), int(std::size(actions)));
}

void TestCourses::longNamesLeaveTheButtonsInView()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    CDzsCourseLayoutDialog list;
    list.resize(1100, 700);
    list.m_courseList = {course(7, name), course(8)};
    list.m_courseList[0].shangJiaStatus = 1;   // its published mark beside the name stays in view too
    list.addCourseCard(list.m_courseList.at(0), 0);
    list.addCourseCard(list.m_courseList.at(1), 1);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();

    QScrollArea *area = list.findChild<QScrollArea *>("scrollArea");
    const QRect view = area->viewport()->rect();
    for (const char *button : {"label_4_3_7", "label_4_4_7", "label_4_6_7", "label_4_import_7", "label_4_export_7",
                               "label_4_7_7", "label_1_2_7"}) {
        auto *label = list.findChild<QLabel *>(button);
        QVERIFY2(label, button);
        const QRect at(label->mapTo(area->viewport(), QPoint(0, 0)), label->size());
        QVERIFY2(view.contains(at), qPrintable(QString("%1 at %2,%3 %4x%5, view %6 wide")
                                                   .arg(button).arg(at.x()).arg(at.y()).arg(at.width())
                                                   .arg(at.height()).arg(view.width())));
    }
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    // What a tip label shows of a tip.
    const auto tipped = [](const QString &tip) {
        QTextDocument shown;
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        return shown.toPlainText();
    };
    auto *label = list.findChild<QLabel *>("label_1_1_7");
    QCOMPARE(tipped(label->toolTip()), name);
    QCOMPARE(label->text() != name, cut);
    if (cut)
        QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());

    // An edit of the course shows its new name the same way.
    struProjectCourse edited = list.m_courseList.at(0);
    edited.name = name + QStringLiteral("（新）");
    projectCourse = edited;
    list.replaceProjectInfoSlot();
    QCOMPARE(tipped(label->toolTip()), edited.name);
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
}

void TestCourses::refreshWaitsFiveSeconds()
{
    CDzsWebPageDialog home;
    home.showDianZiShuLayoutAt(1000);
    QCOMPARE(home.refreshCount(), 1);
    home.showDianZiShuLayoutAt(1003);
    home.showDianZiShuLayoutAt(1006);
    QCOMPARE(home.refreshCount(), 1);
    home.showDianZiShuLayoutAt(1012);
    QCOMPARE(home.refreshCount(), 2);
    // A clock set back makes the difference wrap: the list is refreshed.
    home.showDianZiShuLayoutAt(900);
    QCOMPARE(home.refreshCount(), 3);
}

void TestCourses::searchTakesTrimmedText()
{
    CDzsWebPageDialog home;
    home.courseLayoutDialog()->m_iCurPage = 4;
    home.form()->lineEdit->setText(QStringLiteral("  语文 a  "));
    QCOMPARE(g_courseSearchText, QString());
    QTest::mouseClick(home.form()->pushButton_search, Qt::LeftButton);
    QCOMPARE(g_courseSearchText, QStringLiteral("语文 a"));
    QCOMPARE(home.courseLayoutDialog()->m_iCurPage, 1);
}

void TestCourses::pressOnTheHomeItselfDoesNothing()
{
    CDzsWebPageDialog home;
    home.show();
    QTest::mousePress(&home, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!home.courseLayoutDialog()->m_addKeChengDialog->isVisible());
    QVERIFY(!home.dianZiShuMainDialog());
}

void TestCourses::newCourseOpensInTheEditorPage()
{
    CDzsWebPageDialog home;
    home.show();
    projectCourse = course(321);
    projectCourse.ziyuan_leixing = 2;
    bOpenOrAdd = false;
    g_isNewCourse = 0;
    QFile stale(QDir::current().filePath("321.zip"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    emit home.courseLayoutDialog()->showDzsMainSignal();
    QVERIFY(home.isEditorShown());
    QCOMPARE(g_fake->calls, QStringList{QStringLiteral("create:课程321")});
    QVERIFY(!g_fake->frame->isVisibleTo(g_fake));
    QVERIFY(!home.form()->widget->isVisibleTo(&home));
    QVERIFY(!home.form()->label->isVisibleTo(&home));
    QCOMPARE(iMuBanType, 2);
    QVERIFY(!QFileInfo::exists(stale.fileName()));
}

void TestCourses::failedOpeningStaysHome()
{
    CDzsWebPageDialog home;
    home.show();
    home.createDianZiShuMainDialog();
    g_fake->openResult = false;
    bOpenOrAdd = true;
    strCurProjectPath = "/nowhere/课程";
    QFile stale(QDir::current().filePath("55.zip"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    projectCourse = course(55);

    emit home.courseLayoutDialog()->clickGaiShuWidgetSignal();
    QCOMPARE(g_fake->calls, QStringList{"open:/nowhere/课程"});
    QVERIFY(!home.isEditorShown());
    QVERIFY(home.form()->widget->isVisibleTo(&home));
    // The clean-up of packages is skipped too.
    QVERIFY(QFileInfo::exists(stale.fileName()));
    QFile::remove(stale.fileName());

    g_fake->createResult = false;
    bOpenOrAdd = false;
    emit home.courseLayoutDialog()->showDzsMainSignal();
    QVERIFY(!home.isEditorShown());
}

// Every way back to the course list leaves the editor's own windows behind it: a preview
// the editor opened does not stay over the list and take its clicks.
void TestCourses::editorPageLeadsBackHome_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("返回") << "back";
    QTest::newRow("返回主页") << "main";
    QTest::newRow("published from the editor") << "published";
}

void TestCourses::editorPageLeadsBackHome()
{
    QFETCH(QString, way);
    CDzsWebPageDialog home;
    home.show();
    bOpenOrAdd = true;
    emit home.courseLayoutDialog()->clickGaiShuWidgetSignal();
    QVERIFY(home.isEditorShown());
    // The editor's preview: a window of its own, owned by the editor page, not modal.
    auto *preview = new QDialog(g_fake, Qt::Window);
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QSignalSpy shown(&home, &CDzsWebPageDialog::showZiYuanZhongXinSignal);
    if (way == "back")
        emit g_fake->dzsWebPageHomeSignal();
    else if (way == "main")
        emit g_fake->mainWidgetPageHomeSignal();
    else
        home.refreshHomeAfterPublish();
    QVERIFY(!home.isEditorShown());
    QVERIFY(home.form()->widget->isVisibleTo(&home));
    QVERIFY(!preview->isVisible());
    QCOMPARE(shown.count(), way == "main" ? 1 : 0);
    QSignalSpy forwarded(&home, &CDzsWebPageDialog::lingQuKeChengSignal);
    emit g_fake->lingquKeChengSignal();
    QCOMPARE(forwarded.count(), 1);
}

// The main window holds the home as a part of itself, and the home holds the course list and
// the editor page: Escape, wherever a click left the focus, hides none of them (nothing would
// bring one back), also pressed again.
void TestCourses::escapeHidesNoPartOfTheWindow_data()
{
    QTest::addColumn<bool>("editorShown");
    QTest::newRow("course list") << false;
    QTest::newRow("editor page") << true;
}

void TestCourses::escapeHidesNoPartOfTheWindow()
{
    QFETCH(bool, editorShown);
    QWidget window;
    window.resize(1400, 900);
    auto *home = new CDzsWebPageDialog(&window);
    home->setWindowFlags(home->windowFlags() & ~Qt::Dialog);
    home->setGeometry(window.rect());
    CDzsCourseLayoutDialog *list = home->courseLayoutDialog();
    setCourses(*list, 2);
    list->showCoursePage();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!home->isWindow() && !list->isWindow());
    QWidget *page = list;
    if (editorShown) {
        bOpenOrAdd = true;
        emit list->clickGaiShuWidgetSignal();
        QVERIFY(home->isEditorShown());
        page = home->dianZiShuMainDialog();
    }

    // A click on the empty area below the cards (or on the editor page), then Escape twice
    // where the keys go.
    QWidget *area = editorShown ? page : list->form()->scrollAreaWidgetContents;
    const QPoint below(area->width() / 2, area->height() - 10);
    QWidget *clicked = area->childAt(below) ? area->childAt(below) : area;
    QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->mapFrom(area, below));
    for (int press = 1; press <= 2; ++press) {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focus, Qt::Key_Escape);
        const QString where = QStringLiteral("Escape %1 on %2").arg(press).arg(focus->metaObject()->className());
        QVERIFY2(home->isVisible(), qPrintable(where));
        QVERIFY2(page->isVisible(), qPrintable(where));
        // The header (新建课件, the search) stays with the list.
        QVERIFY2(home->form()->widget->isVisible() == !editorShown, qPrintable(where));
    }
}

void TestCourses::folderChooserOpenings()
{
    CDownloadProjectDialog chooser;
    projectCourse.name = QStringLiteral("语文");
    chooser.InitDialog(QStringLiteral("项目存放路径"), QStringLiteral("推荐路径,如非必要,请勿修改"), 1);
    QCOMPARE(chooser.form()->lineEdit->text(), CourseFolderChoice::proposed());
    QVERIFY(chooser.form()->lineEdit->text() != QDir::currentPath());
    QCOMPARE(chooser.form()->label_title->text(), QStringLiteral("项目存放路径"));

    chooser.show();
    chooser.form()->lineEdit->setText("D:/courses");
    QTest::mousePress(chooser.form()->label_queren, Qt::LeftButton);
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(strCurProjectPath, QStringLiteral("D:/courses/语文"));
    QVERIFY(!chooser.isVisible());

    // The next opening starts without an answer: the confirm above is not this one's.
    chooser.InitDialog(QStringLiteral("选择项目路径"), QStringLiteral("选择导入项目的路径,如H:/一年级上册课件"), 2);
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QCOMPARE(chooser.form()->lineEdit->text(), QString());
    chooser.show();
    QTest::mousePress(chooser.form()->label_queren, Qt::LeftButton);
    QVERIFY(chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QTest::mousePress(chooser.form()->label_popup_close, Qt::LeftButton);
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
}

void TestCourses::courseDialogRefusesBadNames()
{
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(-1);
    dialog.show();
    dialog.form()->lineEdit_kecheng->setText("../../x");
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);
    QVERIFY(toastText(dialog).startsWith(QStringLiteral("课程名称不能包含")));
    QVERIFY(dialog.isVisible());
    QCOMPARE(projectCourse.name, QString());

    dialog.form()->lineEdit_kecheng->setText(QStringLiteral("课程"));
    dialog.form()->lineEdit_lujing->setText("  ");
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);
    QCOMPARE(toastText(dialog), QStringLiteral("课程路径为必填项"));
    QVERIFY(dialog.isVisible());
}

void TestCourses::newCourseRefusesAFolderThatIsThere()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString other = folder.filePath(QStringLiteral("一年级语文/vemoyw/js/json.js"));
    QVERIFY(CourseTestKit::writeFile(other, "another course's units"));
    const auto before = CourseTestKit::snapshot(folder.path());

    CAddKeChengDialog dialog;
    QSignalSpy done(&dialog, &CAddKeChengDialog::addKechengSignal);
    dialog.InitKeChengDialog(-1);
    dialog.show();
    dialog.form()->lineEdit_kecheng->setText(QStringLiteral("一年级语文"));
    dialog.form()->lineEdit_lujing->setText(folder.path() + "/");
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);
    QCOMPARE(toastText(dialog), QStringLiteral("该保存路径下已有同名课件，请更换课程名称或保存路径"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(done.count(), 0);
    QCOMPARE(projectCourse.name, QString());
    QCOMPARE(CourseTestKit::snapshot(folder.path()), before);

    // Another name in the same folder goes through, and so does a folder that holds only the
    // cover of a new course that did not come about.
    dialog.form()->lineEdit_kecheng->setText(QStringLiteral("一年级数学"));
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QCOMPARE(projectCourse.name, QStringLiteral("一年级数学"));
    QCOMPARE(CourseTestKit::readFile(other), QByteArray("another course's units"));
    dialog.InitKeChengDialog(-1);
    dialog.form()->lineEdit_kecheng->setText(QStringLiteral("一年级数学"));
    dialog.form()->lineEdit_lujing->setText(folder.path());
    dialog.confirmKeCheng();
    QCOMPARE(done.count(), 2);
}

void TestCourses::twoNewCoursesGetDistinctIds()
{
    QTemporaryDir folder;
    CAddKeChengDialog dialog;
    QSignalSpy done(&dialog, &CAddKeChengDialog::addKechengSignal);
    QList<int> ids;
    for (int i = 0; i < 2; ++i) {
        dialog.InitKeChengDialog(-1);
        dialog.form()->lineEdit_kecheng->setText(QStringLiteral("同一分钟%1").arg(i));
        dialog.form()->lineEdit_lujing->setText(folder.path());
        dialog.confirmKeCheng();
        ids.append(projectCourse.project_id);
        QCOMPARE(projectCourse.pic, QString("sorla_dafult.png"));
        QVERIFY(QFileInfo::exists(QDir::current().filePath(QStringLiteral("work/project_pic/%1/sorla_dafult.png")
                                                               .arg(projectCourse.project_id))));
        // The default cover is not copied into the project.
        QVERIFY(!QFileInfo::exists(folder.filePath(projectCourse.name + "/vemoyw/images/sorla_dafult.png")));
    }
    QCOMPARE(done.count(), 2);
    QVERIFY(ids.at(0) > 0);
    QVERIFY(ids.at(1) > 0);
    QVERIFY(ids.at(0) != ids.at(1));
    QCOMPARE(g_isNewCourse, 1);
}

// 基础设置 of a course shows its cover, as its card does: the course folder's picture, else the
// one fetched from the platform for the course list (a course made elsewhere and never opened
// here has only that one).
void TestCourses::editedCourseShowsItsCover_data()
{
    QTest::addColumn<bool>("inFolder");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<QString>("shown");   // "folder", "fetched"
    QTest::newRow("in the course folder") << true << false << "folder";
    QTest::newRow("fetched for the course list only") << false << true << "fetched";
    QTest::newRow("both: the course folder's") << true << true << "folder";
}

void TestCourses::editedCourseShowsItsCover()
{
    QFETCH(bool, inFolder);
    QFETCH(bool, fetched);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    struProjectCourse c = course(5001, QStringLiteral("一年级语文上册第一单元"));
    c.pic = QStringLiteral("cover5001.png");
    c.project_path = folder.path();
    c.nianji_id = 1;
    c.xueqi_id = 1;
    c.kemu_id = 1;
    const QString inCourse = ProjectCourseRecord::projectFolder(c) + QStringLiteral("/vemoyw/images/") + c.pic;
    const QString cached = ProjectCourseRecord::coverCachePath(c.project_id, c.pic);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(QFileInfo(inCourse).absolutePath());
    QDir().mkpath(QFileInfo(cached).absolutePath());
    QFile::remove(cached);
    if (inFolder)
        QVERIFY(picture.save(inCourse));
    if (fetched)
        QVERIFY(picture.save(cached));

    projectCourse = c;
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel *cover = dialog.form()->label_upload_image;
    QCOMPARE(PictureLabel::fileName(cover), shown == "folder" ? inCourse : cached);
    QTRY_VERIFY(!PictureLabel::styleSheet(cover).contains(QStringLiteral("sorla_dafult")));
    QCOMPARE(PictureLabel::error(cover), QString());
    if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
        dialog.grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/edited-course-cover.png");
    QFile::remove(cached);
}

// The picked cover goes beneath the course's own folder: where its images folder is a link into
// another course, nothing is written there.
void TestCourses::coverGoesIntoNoOtherCourse()
{
    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("其他课程/vemoyw/images"));
    QVERIFY(CourseTestKit::writeFile(other + "/bg.png", "the other course's"));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("课程/vemoyw"))));
    QVERIFY(QFile::link(other, folder.filePath(QStringLiteral("课程/vemoyw/images"))));
    const auto before = CourseTestKit::snapshot(folder.filePath(QStringLiteral("其他课程")));
    const QString picked = folder.filePath(QStringLiteral("封面.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(picked));

    CourseFileDialogs::setOpenFileHook([&](QWidget *, const QString &, const QString &, const QString &) { return picked; });
    CAddKeChengDialog dialog;
    QSignalSpy done(&dialog, &CAddKeChengDialog::addKechengSignal);
    dialog.InitKeChengDialog(-1);
    dialog.show();
    QTest::mousePress(dialog.form()->label_upload_image, Qt::LeftButton);
    CourseFileDialogs::setOpenFileHook({});
    dialog.form()->lineEdit_kecheng->setText(QStringLiteral("课程"));
    dialog.form()->lineEdit_lujing->setText(folder.path());
    dialog.confirmKeCheng();
    QCOMPARE(done.count(), 1);
    QCOMPARE(CourseTestKit::snapshot(folder.filePath(QStringLiteral("其他课程"))), before);
}

// A new course's folders, made in a folder the teachers share, get the rights that folder grants
// its group and others, whatever the umask.
void TestCourses::placeholderCourseFoldersTakeTheirFoldersRights()
{
    QTemporaryDir folder;
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0775) == 0);
    const struProjectCourse kept = projectCourse;
    const QString keptPath = strCurProjectPath;
    projectCourse = struProjectCourse();
    projectCourse.name = QStringLiteral("新课程");
    projectCourse.project_path = folder.path();
    CPlaceholderEditorPage page;
    const mode_t before = ::umask(077);
    const bool made = page.createCourseFromTemplate();
    ::umask(before);
    projectCourse = kept;
    strCurProjectPath = keptPath;
    QVERIFY(made);
    for (const QString &name : {QStringLiteral("新课程"), QStringLiteral("新课程/vemoyw")}) {
        struct stat st;
        QVERIFY2(::stat(QFile::encodeName(folder.filePath(name)).constData(), &st) == 0, qPrintable(name));
        QCOMPARE(int(st.st_mode & 077), 075);
    }
}

// The new-course dialog proposes the user's documents folder, not the program's own, and then
// the folder the teacher chose last (typed into a confirmed course, or picked with 浏览) while
// that folder is there; the choice outlives the dialog.
// The project download box (课程设计) proposes the documents folder, browses from it, and the
// folder confirmed is proposed next time, by the new-course dialog too; the import box (mode 2)
// remembers nothing.
// The record of what a copy was made from lies in the copy: read whatever way the path to the
// folder is spelt, carried when the folder is renamed (a copy kept aside, put back by hand), never
// left for what comes to the folder's old place. Another course's record, or one that is no
// record (a link, a pipe, a folder, too large, not data, no version), says nothing; it is one
// of the program's own files, which a package leaves out.
void TestCourses::copyRecordBelongsToTheCopy()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("课件/语文"));
    QVERIFY(QDir().mkpath(folder + "/vemoyw"));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("课件")), root.filePath("link")));
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::nullopt);
    QVERIFY(OwnWorkFiles::isOwn(CourseCopyRecord::fileName(), true, {}));

    const CoursePackageVersion v1(QDateTime(QDate(2024, 5, 2), QTime(2, 0, 0), Qt::UTC), 12345);
    const CoursePackageVersion v2(QDateTime(QDate(2024, 5, 3), QTime(2, 0, 0), Qt::UTC), 12345);
    QVERIFY(CourseCopyRecord::remember(folder, 7, v1));
    for (const QString &spelt : {folder, folder + "/", root.filePath(QStringLiteral("课件/./语文")),
                                 root.filePath(QStringLiteral("link/语文"))})
        QCOMPARE(CourseCopyRecord::madeFrom(spelt, 7), std::optional<CoursePackageVersion>(v1));
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 8), std::nullopt);

    // Kept aside, a fresh copy in its place, then put back by hand: each folder holds its own.
    const QString aside = root.filePath(QStringLiteral("课件/语文（本机旧副本 2024-05-03 10-00-00）"));
    QVERIFY(QDir().rename(folder, aside));
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::nullopt);
    QVERIFY(QDir().mkpath(folder + "/vemoyw"));
    QVERIFY(CourseCopyRecord::remember(folder, 7, v2));
    QCOMPARE(CourseCopyRecord::madeFrom(aside, 7), std::optional<CoursePackageVersion>(v1));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().rename(aside, folder));
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::optional<CoursePackageVersion>(v1));

    // Made while nothing was published, and forgotten.
    QVERIFY(CourseCopyRecord::remember(folder, 7, CoursePackageVersion()));
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::optional<CoursePackageVersion>(CoursePackageVersion()));
    CourseCopyRecord::forget(folder);
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::nullopt);

    // What lies at its name and is no record of this copy.
    const QString record = folder + "/" + CourseCopyRecord::fileName();
    QVERIFY(CourseTestKit::writeFile(root.filePath("elsewhere"),
                                     "{project_id: 7, made_from: '" + v1.text().toUtf8() + "'}"));
    QVERIFY(QFile::link(root.filePath("elsewhere"), record));
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::nullopt);
    QVERIFY(QFile::remove(record));
    QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::nullopt);   // never waited on
    QVERIFY(QFile::remove(record));
    for (const QByteArray &bytes : {QByteArray("{project_id: 7, made_from: '") + QByteArray(5000, '1') + "'}",
                                    QByteArray("project_id = 7"), QByteArray("{project_id: 7, made_from: 'gestern'}"),
                                    QByteArray("{project_id: 7}")}) {
        QVERIFY(CourseTestKit::writeFile(record, bytes));
        QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::nullopt);
    }
    // A record over a folder in its way is not written; none is read.
    QVERIFY(QFile::remove(record));
    QVERIFY(QDir().mkpath(record));
    QVERIFY(!CourseCopyRecord::remember(folder, 7, v1));
    QCOMPARE(CourseCopyRecord::madeFrom(folder, 7), std::nullopt);
}

// How a copy stands against what the platform holds: asked unless it was made from just that,
// or nothing is published. Two publications the server placed in one second with one size are
// two versions; a server that does not tell the time names a version by its publication.
void TestCourses::copyStandsAgainstThePlatform_data()
{
    using Answer = PlatformPackage::Answer;
    using Standing = CourseCopyRecord::Standing;
    const QDateTime at(QDate(2024, 5, 2), QTime(2, 0, 0), Qt::UTC);
    const QString a = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString b = QStringLiteral("fedcba9876543210fedcba9876543210");
    const CoursePackageVersion v1(at, 12345);
    const CoursePackageVersion v2(QDateTime(QDate(2024, 5, 2), QTime(2, 0, 1), Qt::UTC), 12345);
    const CoursePackageVersion v3(at, 12346);
    const CoursePackageVersion hers(at, 12345, a);
    const CoursePackageVersion theirs(at, 12345, b);
    const CoursePackageVersion untimed(QDateTime(), 12345, a);
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<CoursePackageVersion>("madeFrom");
    QTest::addColumn<int>("answer");
    QTest::addColumn<CoursePackageVersion>("platform");
    QTest::addColumn<int>("standing");
    QTest::newRow("made from it") << true << v1 << int(Answer::Package) << v1 << int(Standing::Current);
    QTest::newRow("published a second later") << true << v1 << int(Answer::Package) << v2 << int(Standing::PlatformNewer);
    QTest::newRow("another size") << true << v1 << int(Answer::Package) << v3 << int(Standing::PlatformNewer);
    QTest::newRow("made before any publication") << true << CoursePackageVersion() << int(Answer::Package) << v1
                                                 << int(Standing::PlatformNewer);
    QTest::newRow("no record") << false << CoursePackageVersion() << int(Answer::Package) << v1 << int(Standing::Unknown);
    QTest::newRow("server tells no version") << true << v1 << int(Answer::Unnamed) << CoursePackageVersion()
                                             << int(Standing::Unknown);
    QTest::newRow("nothing published") << false << CoursePackageVersion() << int(Answer::NoPackage)
                                       << CoursePackageVersion() << int(Standing::NothingPublished);
    QTest::newRow("no answer") << true << v1 << int(Answer::None) << CoursePackageVersion() << int(Standing::NoAnswer);
    QTest::newRow("its publication") << true << hers << int(Answer::Package) << hers << int(Standing::Current);
    QTest::newRow("another publication, same second, same size")
        << true << hers << int(Answer::Package) << theirs << int(Standing::PlatformNewer);
    QTest::newRow("made from a package without a publication, now one with")
        << true << v1 << int(Answer::Package) << hers << int(Standing::PlatformNewer);
    QTest::newRow("no time told, its publication") << true << untimed << int(Answer::Package) << untimed
                                                    << int(Standing::Current);
    QTest::newRow("no time told, another publication")
        << true << untimed << int(Answer::Package) << CoursePackageVersion(QDateTime(), 12345, b)
        << int(Standing::PlatformNewer);
}

void TestCourses::copyStandsAgainstThePlatform()
{
    QFETCH(bool, recorded);
    QFETCH(CoursePackageVersion, madeFrom);
    QFETCH(int, answer);
    QFETCH(CoursePackageVersion, platform);
    QFETCH(int, standing);
    PlatformPackage::Look look;
    look.answer = PlatformPackage::Answer(answer);
    look.version = platform;
    const std::optional<CoursePackageVersion> made = recorded ? std::optional<CoursePackageVersion>(madeFrom)
                                                              : std::nullopt;
    QCOMPARE(int(CourseCopyRecord::standing(made, look)), standing);
    // The stored form names the same version.
    QCOMPARE(CoursePackageVersion::fromText(madeFrom.text()), madeFrom);
}

// A package published names its publication in its zip comment, read back from its last bytes
// (as a look at the server reads them): a package made by this program carries the id it was
// made with, whole and through its end record alone; one without a comment, with another
// program's comment, cut short or no package at all names none. A server that tells neither the
// time nor the size leaves a package without one unnamed.
void TestCourses::packageNamesItsPublication_data()
{
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<int>("cut");        // bytes cut off the package's end
    QTest::addColumn<bool>("named");
    const QString id = QStringLiteral("00112233445566778899aabbccddeeff");
    QTest::newRow("its publication") << PackagePublication::comment(id) << 0 << true;
    QTest::newRow("no comment") << QByteArray() << 0 << false;
    QTest::newRow("another program's comment") << QByteArray("made by another program") << 0 << false;
    QTest::newRow("an id of another form") << QByteArray("vemo-publication:0011") << 0 << false;
    QTest::newRow("cut short") << PackagePublication::comment(id) << 5 << false;
}

void TestCourses::packageNamesItsPublication()
{
    QFETCH(QByteArray, comment);
    QFETCH(int, cut);
    QFETCH(bool, named);
    QTemporaryDir root;
    QVERIFY(CourseTestKit::writeFile(root.filePath(QStringLiteral("课程/vemoyw/index.html")), "<p>课程</p>"));
    QVERIFY(CourseTestKit::writeFile(root.filePath(QStringLiteral("课程/vemoyw/js/json.js")), "var a = 1;"));
    ZipCompressDirThread packer(root.filePath(QStringLiteral("课程")), root.filePath("p.zip"));
    packer.m_comment = comment;
    packer.start();
    QVERIFY(packer.wait(60000));
    QCOMPARE(packer.m_result, 0);
    // Every reader still reads the package whole.
    QCOMPARE(CourseTestKit::zipEntry(root.filePath("p.zip"), QStringLiteral("课程/vemoyw/js/json.js")),
             QByteArray("var a = 1;"));
    if (cut > 0)
        QVERIFY(QFile::resize(root.filePath("p.zip"), QFileInfo(root.filePath("p.zip")).size() - cut));
    const QString read = PackagePublication::ofFile(root.filePath("p.zip"));
    QCOMPARE(read, named ? comment.mid(comment.indexOf(':') + 1) : QString());
    // The end record alone (a server's short tail) names it as well.
    QFile zip(root.filePath("p.zip"));
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const QByteArray whole = zip.readAll();
    QCOMPARE(PackagePublication::fromTail(whole.right(22 + comment.size() - cut)), read);
    QCOMPARE(PackagePublication::fromTail(QByteArray()), QString());

    const CoursePackageVersion untold(QDateTime(), -1, read);
    QCOMPARE(untold.isNull(), !named);
    QCOMPARE(CoursePackageVersion::fromText(untold.text()), untold);
}

// The copies of a course kept aside are found beside its folder by their names, the newest first
// (a long course name cut in them, "-2" for a second in the same second); a course whose name
// begins another's does not take them, nor does a file or a link.
void TestCourses::keptCopiesAreFoundBesideTheCourse()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDateTime first(QDate(2024, 5, 2), QTime(10, 0));
    const QDateTime second(QDate(2024, 5, 3), QTime(9, 30, 5));
    const QString longest(85, QChar(0x8bfe));
    for (const QString &name : {QStringLiteral("语文"), QStringLiteral("语文上册"), longest}) {
        QVERIFY(QDir().mkpath(root.filePath(name)));
        QVERIFY(QDir().mkpath(root.filePath(CourseVersionCheck::asideName(name, first))));
    }
    const QString asideName = CourseVersionCheck::asideName(QStringLiteral("语文"), second);
    QVERIFY(QDir().mkpath(root.filePath(asideName)));
    QVERIFY(QDir().mkpath(root.filePath(asideName + "-2")));
    QVERIFY(CourseTestKit::writeFile(root.filePath(CourseVersionCheck::asideName(QStringLiteral("语文"),
                                                                                first.addDays(3))),
                                     "a file"));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("语文")),
                        root.filePath(CourseVersionCheck::asideName(QStringLiteral("语文"), first.addDays(4)))));

    const QList<CourseVersionCheck::KeptCopy> kept = CourseVersionCheck::keptCopies(root.filePath(QStringLiteral("语文")));
    QStringList names;
    for (const CourseVersionCheck::KeptCopy &copy : kept)
        names << QFileInfo(copy.path).fileName();
    QCOMPARE(names, (QStringList{asideName, asideName + "-2", CourseVersionCheck::asideName(QStringLiteral("语文"), first)}));
    QCOMPARE(kept.last().when, first);
    QCOMPARE(CourseVersionCheck::keptCopies(root.filePath(QStringLiteral("语文上册"))).size(), 1);
    QVERIFY(CourseVersionCheck::isKeptCopyOf(kept.first().path, QStringLiteral("语文")));
    QVERIFY(!CourseVersionCheck::isKeptCopyOf(kept.first().path, QStringLiteral("语文上册")));
    QVERIFY(!CourseVersionCheck::isKeptCopyOf(root.filePath(QStringLiteral("语文")), QStringLiteral("语文")));

    // A name at the longest a folder takes still leaves room for the words of a copy kept aside.
    const QString aside = CourseVersionCheck::asideName(longest, first);
    QVERIFY2(aside.toUtf8().size() <= 255, qPrintable(aside));
    QVERIFY(aside.endsWith(QStringLiteral("（本机旧副本 2024-05-02 10-00-00）")));
    const QList<CourseVersionCheck::KeptCopy> long_ = CourseVersionCheck::keptCopies(root.filePath(longest));
    QCOMPARE(long_.size(), 1);
    QCOMPARE(QFileInfo(long_.first().path).fileName(), aside);
}

void TestCourses::projectDownloadFolderProposed()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString documents = home.filePath(QStringLiteral("我的文档"));
    const QString chosen = home.filePath(QStringLiteral("课件"));
    const QString imported = home.filePath(QStringLiteral("导入"));
    for (const QString &folder : {documents, chosen, imported})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(CourseTestKit::writeFile(home.filePath("config/user-dirs.dirs"),
                                     ("XDG_DOCUMENTS_DIR=\"" + documents + "\"\n").toUtf8()));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    projectCourse.name = QStringLiteral("语文");

    QString startedAt;
    CourseFileDialogs::setDirectoryHook([&](QWidget *, const QString &, const QString &dir) {
        startedAt = dir;
        return chosen;
    });
    {
        CDownloadProjectDialog chooser;
        chooser.InitDialog(QStringLiteral("项目存放路径"), QStringLiteral("推荐路径,如非必要,请勿修改"), 1);
        QCOMPARE(chooser.form()->lineEdit->text(), documents);
        chooser.show();
        QTest::mousePress(chooser.form()->label, Qt::LeftButton);
        QCOMPARE(startedAt, documents);
        QCOMPARE(chooser.form()->lineEdit->text(), chosen);
        QTest::mousePress(chooser.form()->label_queren, Qt::LeftButton);
        QCOMPARE(strCurProjectPath, chosen + QStringLiteral("/语文"));

        chooser.InitDialog(QStringLiteral("选择项目路径"), QStringLiteral("选择导入项目的路径"), 2);
        chooser.show();
        chooser.form()->lineEdit->setText(imported);
        QTest::mousePress(chooser.form()->label_queren, Qt::LeftButton);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }
    CourseFileDialogs::setDirectoryHook({});
    CDownloadProjectDialog later;
    later.InitDialog(QStringLiteral("项目存放路径"), QStringLiteral("推荐路径,如非必要,请勿修改"), 1);
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(-1);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(later.form()->lineEdit->text(), chosen);
    QCOMPARE(dialog.form()->lineEdit_lujing->text(), chosen);
}

void TestCourses::newCourseFolderProposed_data()
{
    QTest::addColumn<QString>("before");      // "", "typed", "browsed", "typed then gone"
    QTest::addColumn<QString>("proposed");    // "documents" or "chosen"

    QTest::newRow("nothing chosen yet") << "" << "documents";
    QTest::newRow("typed for a course") << "typed" << "chosen";
    QTest::newRow("picked with 浏览") << "browsed" << "chosen";
    QTest::newRow("chosen folder gone") << "typed then gone" << "documents";
}

void TestCourses::newCourseFolderProposed()
{
    QFETCH(QString, before);
    QFETCH(QString, proposed);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString documents = home.filePath(QStringLiteral("我的文档"));
    const QString chosen = home.filePath(QStringLiteral("课件"));
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(QDir().mkpath(chosen));
    QVERIFY(CourseTestKit::writeFile(home.filePath("config/user-dirs.dirs"),
                                     ("XDG_DOCUMENTS_DIR=\"" + documents + "\"\n").toUtf8()));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

    {
        CAddKeChengDialog dialog;
        dialog.InitKeChengDialog(-1);
        if (before.startsWith("typed")) {
            dialog.form()->lineEdit_kecheng->setText(QStringLiteral("一年级语文"));
            dialog.form()->lineEdit_lujing->setText(chosen);
            dialog.confirmKeCheng();
            QCOMPARE(projectCourse.project_path, chosen);
        } else if (before == "browsed") {
            QString startedAt;
            CourseFileDialogs::setDirectoryHook([&](QWidget *, const QString &, const QString &dir) {
                startedAt = dir;
                return chosen;
            });
            dialog.show();
            QTest::mousePress(dialog.form()->label_liulan, Qt::LeftButton);
            CourseFileDialogs::setDirectoryHook({});
            QCOMPARE(startedAt, documents);
            QCOMPARE(dialog.form()->lineEdit_lujing->text(), chosen);
        }
        if (before.endsWith("gone"))
            QVERIFY(QDir(chosen).removeRecursively());
    }
    // A later opening, of another dialog too.
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(-1);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(dialog.form()->lineEdit_lujing->text(), proposed == "chosen" ? chosen : documents);
    QVERIFY(dialog.form()->lineEdit_lujing->text() != QDir::currentPath());
}

void TestCourses::coverPreviewThroughTheOneReader_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("photo") << QSize(640, 480) << true;
    QTest::newRow("A3 sheet scanned at 300 dpi") << QSize(3508, 4961) << true;
    QTest::newRow("beyond the bound") << QSize(20000, 20000) << false;
}

// The picked cover is shown through the programs' one reader (the style sheet engine would read
// it whole on the GUI thread, whatever it holds); a cover beyond the bound is not taken, with a
// word to the teacher.
void TestCourses::coverPreviewThroughTheOneReader()
{
    QFETCH(QSize, size);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("封面.png"));
    if (taken) {
        QImage cover(size, QImage::Format_Indexed8);
        cover.setColorTable({qRgb(220, 0, 0)});
        cover.fill(0);
        QVERIFY(cover.save(file));
    } else {
        QVERIFY(CourseTestKit::writeFile(file, CraftedPng::claiming(size.width(), size.height())));
    }
    QStringList notices;
    DialogRunner::setRunner([&](QDialog *box) {
        if (auto *label = box->findChild<QLabel *>("label_message"))
            notices << label->text();
        return 0;
    });
    CourseFileDialogs::setOpenFileHook([&](QWidget *, const QString &, const QString &, const QString &) { return file; });
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(-1);
    dialog.show();
    QLabel *cover = dialog.form()->label_upload_image;
    QTest::mousePress(cover, Qt::LeftButton);
    CourseFileDialogs::setOpenFileHook({});
    DialogRunner::setRunner({});
    QCOMPARE(PictureLabel::fileName(cover), taken ? file : QString());
    QCOMPARE(notices.size(), taken ? 0 : 1);
    if (!taken) {
        QVERIFY2(notices.first().contains(QStringLiteral("20000")), qPrintable(notices.first()));
        return;
    }
    // Not read by the style sheet engine: the sheet the label wears names no file.
    QVERIFY(!cover->styleSheet().contains(QStringLiteral("封面")));
    auto red = [](const QImage &grab) {
        int count = 0;
        const QImage image = PixelWork::converted(grab, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAbs(image.pixelColor(x, y).red() - 220) < 24 && image.pixelColor(x, y).green() < 24 ? 1 : 0;
        return count;
    };
    // Decoding a scan whole takes seconds on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(red(cover->grab().toImage()) > 100, 120000);
    QCOMPARE(PictureLabel::error(cover), QString());
}

// The description is bounded where it is typed or pasted, so that the course row request
// never grows past what the platform takes; what was there before stays, and no surrogate
// pair is cut in half.
void TestCourses::summaryIsBoundedWhereItIsTyped_data()
{
    const int max = CAddKeChengDialog::kMaxSummaryLength;
    const QString emoji = QString(QChar(0xD83D)) + QChar(0xDE00);
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("at");          // cursor position for the paste, -1 the end
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    QTest::newRow("long paste") << QString() << -1 << QString(20000, QChar(0x8BFE)) << QString(max, QChar(0x8BFE));
    QTest::newRow("paste after text") << QString(1500, 'a') << -1 << QString(1000, 'b')
                                      << QString(1500, 'a') + QString(max - 1500, 'b');
    QTest::newRow("paste into full text") << QString(max, 'a') << 10 << QStringLiteral("xyz") << QString(max, 'a');
    QTest::newRow("quotes and backslashes") << QString() << -1 << QString("'\\\"%").repeated(3000)
                                            << QString("'\\\"%").repeated(3000).left(max);
    QTest::newRow("pairs across the bound") << QString(max - 1, 'a') << -1 << emoji.repeated(3)
                                            << QString(max - 1, 'a');
    QTest::newRow("pair just fits") << QString(max - 2, 'a') << -1 << emoji.repeated(3) << QString(max - 2, 'a') + emoji;
    QTest::newRow("short") << QStringLiteral("概述") << -1 << QStringLiteral("很短") << QStringLiteral("概述很短");
}

void TestCourses::summaryIsBoundedWhereItIsTyped()
{
    QFETCH(QString, before);
    QFETCH(int, at);
    QFETCH(QString, pasted);
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(-1);
    dialog.show();
    QPlainTextEdit *edit = dialog.form()->textEdit_gaishu;
    edit->setPlainText(before);
    QTextCursor cursor = edit->textCursor();
    if (at < 0)
        cursor.movePosition(QTextCursor::End);
    else
        cursor.setPosition(at);
    edit->setTextCursor(cursor);
    edit->insertPlainText(pasted);
    QTEST(edit->toPlainText(), "after");

    // Typed at the bound: refused.
    if (edit->toPlainText().size() == CAddKeChengDialog::kMaxSummaryLength) {
        const QString full = edit->toPlainText();
        QTest::keyClicks(edit, "z");
        QCOMPARE(edit->toPlainText(), full);
    }
    // The course's own description is shown whole when it is edited, and its length is the
    // field's room then: a character taken out leaves the rest, typing fills that place alone.
    projectCourse = course(5, QStringLiteral("课程"));
    projectCourse.summary = QString(5000, 'x');
    dialog.InitKeChengDialog(0);
    QCOMPARE(edit->toPlainText().size(), 5000);
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->toPlainText(), QString(4999, 'x'));
    QTest::keyClicks(edit, "yz");
    QCOMPARE(edit->toPlainText(), QString(4999, 'x') + 'y');
    // A new course's room is the bound again.
    dialog.InitKeChengDialog(-1);
    edit->insertPlainText(QString(3000, 'a'));
    QCOMPARE(edit->toPlainText().size(), CAddKeChengDialog::kMaxSummaryLength);
}

// Markup pasted into the description names no file the field opens: a picture of it leaves
// neither a picture nor its object mark, only the text.
void TestCourses::summaryTakesPastedMarkupAsText()
{
    QTemporaryDir outside;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(outside.filePath(QStringLiteral("secret.png"))));
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(-1);
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("甲<img src=\"%1\">乙").arg(outside.filePath(QStringLiteral("secret.png"))));
    mime->setText(QStringLiteral("甲乙"));
    QApplication::clipboard()->setMimeData(mime);
    auto *edit = dialog.form()->textEdit_gaishu;
    edit->paste();
    QCOMPARE(edit->toPlainText(), QStringLiteral("甲乙"));
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            QVERIFY(!it.fragment().charFormat().isImageFormat());
    }
}

// A course row the platform did not write is reported: the new course's row (6023, sent when
// the new course opens) and an edit's update (6024).
// A copy from a web page may put only HTML on the clipboard: its text is pasted, as text.
void TestCourses::summaryTakesThePastedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("html only") << QString() << QStringLiteral("<p>春天<b>来了</b></p>") << QStringLiteral("春天来了");
    QTest::newRow("text only") << QStringLiteral("小蝌蚪") << QString() << QStringLiteral("小蝌蚪");
    QTest::newRow("text beside html") << QStringLiteral("plain") << QStringLiteral("<i>marked</i>")
                                      << QStringLiteral("plain");
    QTest::newRow("markup stays text") << QString() << QStringLiteral("&lt;b&gt;x<img src=\"/etc/passwd\">")
                                       << QStringLiteral("<b>x");
}

void TestCourses::summaryTakesThePastedText()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(-1);
    QPlainTextEdit *edit = dialog.form()->textEdit_gaishu;
    auto *mime = new QMimeData;
    if (!text.isEmpty())
        mime->setText(text);
    if (!html.isEmpty())
        mime->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(mime);
    edit->paste();
    QTEST(edit->toPlainText(), "pasted");
}

void TestCourses::failedCourseRowsAreReported_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("advice");   // what the box sends her to
    QTest::addColumn<QString>("known");    // what she is told of the row: not written, or not known
    QTest::newRow("written") << "{\"Code\":0,\"Message\":\"OK\",\"Count\":1,\"Info\":[]}" << false << QString()
                             << QString();
    QTest::newRow("no answer") << "" << true << QStringLiteral("请检查网络") << QStringLiteral("可能没有");
    QTest::newRow("refused") << "{\"Code\":1,\"Message\":\"Data too long for column 'summary'\",\"Info\":[]}" << true
                             << QStringLiteral("请告诉学校的平台管理员") << QStringLiteral("未能");
}

void TestCourses::failedCourseRowsAreReported()
{
    QFETCH(QString, reply);
    QFETCH(bool, reported);
    QFETCH(QString, advice);
    QFETCH(QString, known);
    QList<int> codes;
    CDataInterface::setReplySource([&](int code, const struSqlParam &) {
        codes << code;
        if (code == KEY_SQL_QUERYCOURSEROW)   // the edit as written
            return PlatformCourse::list({QJsonObject{{"project_id", 654}, {"name", QStringLiteral("课程654")},
                                                     {"summary", QStringLiteral("新的概述")}, {"pic", "c654.png"}}});
        return code == KEY_SQL_INSERTPROJECTCOURSE || code == KEY_SQL_UPDATEPROJECTCOURSE ? reply : QString();
    });
    QStringList notices;
    DialogRunner::setRunner([&](QDialog *box) {
        if (auto *label = box->findChild<QLabel *>("label_message"))
            notices << label->text();
        return 0;
    });
    QTemporaryDir folder;

    // A new course.
    {
        CDzsWebPageDialog home;
        home.show();
        projectCourse = course(654);
        projectCourse.project_path = folder.path();
        bOpenOrAdd = false;
        g_isNewCourse = 1;
        emit home.courseLayoutDialog()->showDzsMainSignal();
        QVERIFY(home.isEditorShown());
    }
    QVERIFY(codes.contains(KEY_SQL_INSERTPROJECTCOURSE));
    QCOMPARE(notices.size(), reported ? 1 : 0);
    if (reported) {
        QVERIFY2(notices.first().contains(known + QStringLiteral("登记到平台")), qPrintable(notices.first()));
        QVERIFY2(notices.first().contains(advice), qPrintable(notices.first()));
    }

    // An edit of a course.
    notices.clear();
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("课程654"))));
    CAddKeChengDialog dialog;
    projectCourse = course(654);
    projectCourse.project_path = folder.path();
    dialog.InitKeChengDialog(0);
    dialog.form()->textEdit_gaishu->setPlainText(QStringLiteral("新的概述"));
    dialog.confirmKeCheng();
    QVERIFY(codes.contains(KEY_SQL_UPDATEPROJECTCOURSE));
    QCOMPARE(notices.size(), reported ? 1 : 0);
    if (reported) {
        QVERIFY2(notices.first().contains(known + QStringLiteral("保存到平台")), qPrintable(notices.first()));
        QVERIFY2(notices.first().contains(advice), qPrintable(notices.first()));
    }
    CDataInterface::setReplySource({});
    DialogRunner::setRunner({});
}

// Two teachers open the settings of one course; one saves, then the other: the second is
// written only over the row as her box read it. Where it changed since she is asked, and Enter
// keeps the colleague's row, hers staying in the box.
void TestCourses::courseSettingsAreWrittenOnlyOverWhatWasRead_data()
{
    QTest::addColumn<bool>("colleague");   // a colleague saved other settings after she opened the box
    QTest::addColumn<bool>("answers");     // the platform answers
    QTest::addColumn<QString>("press");    // her answer to the question: "enter", "mine"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("told");     // a notice she is given
    QTest::addColumn<QString>("summary");  // the platform's row afterwards
    QTest::addColumn<int>("grade");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged since she opened it") << false << true << "" << false << "" << "她的概述" << 1 << true;
    QTest::newRow("a colleague's save, Enter keeps it")
        << true << true << "enter" << true << "" << "同事的概述" << 2 << false;
    QTest::newRow("a colleague's save, she writes hers over it")
        << true << true << "mine" << true << "" << "她的概述" << 1 << true;
    QTest::newRow("no answer") << false << false << "" << false << "请检查网络" << "旧概述" << 1 << true;
}

void TestCourses::courseSettingsAreWrittenOnlyOverWhatWasRead()
{
    QFETCH(bool, colleague);
    QFETCH(bool, answers);
    QFETCH(QString, press);
    QFETCH(QString, summary);
    QFETCH(int, grade);
    QTemporaryDir folder;
    PlatformCourse platform;
    platform.row = course(655);
    platform.row.summary = QStringLiteral("旧概述");
    platform.row.nianji_id = 1;
    platform.row.nianji_name = QStringLiteral("一年级");
    platform.row.xueqi_id = 1;
    platform.row.kemu_id = 1;
    CDataInterface::setReplySource([&](int code, const struSqlParam &p) { return platform.reply(code, p); });
    QString question;
    QStringList notices;
    DialogRunner::setRunner([&](QDialog *box) {
        const QString text = box->findChild<QLabel *>("label_message")->text();
        if (!text.contains(QStringLiteral("有人在平台上修改了它"))) {
            notices << text;
            return 0;
        }
        question = text;
        box->show();
        shoot(box, QStringLiteral("course-settings-changed-since-opened"));
        if (press == QLatin1String("mine"))
            box->findChild<QPushButton *>("pushButton_ok")->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
        return 0;
    });
    const auto restore = qScopeGuard([] {
        CDataInterface::setReplySource({});
        DialogRunner::setRunner({});
    });

    projectCourse = platform.row;
    projectCourse.project_path = folder.path();
    CAddKeChengDialog dialog;
    QSignalSpy done(&dialog, &CAddKeChengDialog::addKechengSignal);
    dialog.InitKeChengDialog(0);
    dialog.show();
    if (colleague) {
        platform.row.summary = QStringLiteral("同事的概述");
        platform.row.nianji_id = 2;
    }
    platform.answers = answers;
    dialog.form()->textEdit_gaishu->setPlainText(QStringLiteral("她的概述"));
    dialog.confirmKeCheng();

    QTEST(!question.isEmpty(), "asked");
    if (!question.isEmpty()) {
        QVERIFY2(question.contains(QStringLiteral("课程详情：现在是“同事的概述”，您打开时是“旧概述”")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("所属年级：现在是“二年级”，您打开时是“一年级”")), qPrintable(question));
    }
    QFETCH(QString, told);
    QCOMPARE(notices.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(notices.first().contains(told), qPrintable(notices.first()));
    QCOMPARE(platform.row.summary, summary);
    QCOMPARE(platform.row.nianji_id, grade);
    QTEST(done.count() == 1, "closed");
    if (done.count() == 1)
        return;

    // Kept the colleague's: the box shows it where she changed nothing, hers where she did, and
    // a confirm then writes hers over the colleague's version without asking again.
    QCOMPARE(dialog.form()->textEdit_gaishu->toPlainText(), QStringLiteral("她的概述"));
    QCOMPARE(dialog.form()->comboBox_nianji->currentIndex(), 1);
    shoot(&dialog, QStringLiteral("course-settings-kept-theirs"));
    question.clear();
    dialog.confirmKeCheng();
    QCOMPARE(question, QString());
    QCOMPARE(done.count(), 1);
    QCOMPARE(platform.row.summary, QStringLiteral("她的概述"));
    QCOMPARE(platform.row.nianji_id, 2);
}

// A cover picked for a course whose images hold a file of that name: the same picture is the one
// used; another (a colleague's) stays, hers takes a time-stamp name, and the row and the covers
// sent to the server name that. A cached cover of the name that is another picture is replaced.
void TestCourses::pickedCoverOfATakenName_data()
{
    QTest::addColumn<bool>("samePicture");
    QTest::newRow("another picture of that name") << false;
    QTest::newRow("the same picture") << true;
}

void TestCourses::pickedCoverOfATakenName()
{
    QFETCH(bool, samePicture);
    QTemporaryDir folder;
    PlatformCourse platform;
    platform.row = course(656);
    platform.row.pic = QStringLiteral("sorla_dafult.png");
    platform.row.nianji_id = platform.row.xueqi_id = platform.row.kemu_id = 1;
    CDataInterface::setReplySource([&](int code, const struSqlParam &p) { return platform.reply(code, p); });
    const auto restore = qScopeGuard([] { CDataInterface::setReplySource({}); });

    auto picture = [](Qt::GlobalColor color) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    const QByteArray hers = picture(Qt::red);
    const QByteArray theirs = samePicture ? hers : picture(Qt::blue);
    const QString picked = folder.filePath(QStringLiteral("picked/cover.png"));
    QVERIFY(CourseTestKit::writeFile(picked, hers));
    const QString images = folder.filePath(platform.row.name + QStringLiteral("/vemoyw/images/"));
    QVERIFY(CourseTestKit::writeFile(images + "cover.png", theirs));
    const QString cachedThere = ProjectCourseRecord::coverCachePath(platform.row.project_id, QStringLiteral("cover.png"));
    QVERIFY(CourseTestKit::writeFile(cachedThere, picture(Qt::green)));

    projectCourse = platform.row;
    projectCourse.project_path = folder.path();
    CAddKeChengDialog dialog;
    dialog.InitKeChengDialog(0);
    dialog.show();
    CourseFileDialogs::setOpenFileHook([&](QWidget *, const QString &, const QString &, const QString &) { return picked; });
    QTest::mousePress(dialog.form()->label_upload_image, Qt::LeftButton);
    CourseFileDialogs::setOpenFileHook({});
    dialog.confirmKeCheng();

    const QString pic = projectCourse.pic;
    QCOMPARE(platform.row.pic, pic);
    QCOMPARE(pic == QLatin1String("cover.png"), samePicture);
    QVERIFY2(pic.endsWith(QLatin1String(".png")), qPrintable(pic));
    QCOMPARE(CourseTestKit::readFile(images + "cover.png"), theirs);
    QCOMPARE(CourseTestKit::readFile(images + pic), hers);
    QCOMPARE(QDir(images).entryList(QDir::Files).size(), samePicture ? 1 : 2);
    QCOMPARE(CourseTestKit::readFile(ProjectCourseRecord::coverCachePath(platform.row.project_id, pic)), hers);
    QDir(ProjectCourseRecord::coverCacheDir() + QStringLiteral("/656")).removeRecursively();
}

void TestCourses::noContentPageShowsOnlyThePicture()
{
    CNoContentDialog page;
    page.show();
    QVERIFY(!page.findChild<QPushButton *>("pushButton")->isVisible());
    QVERIFY(!page.findChild<QLabel *>("label_2")->isVisible());
    QVERIFY(page.findChild<QLabel *>("label")->isVisible());
}

void TestCourses::editorSignalsReachPublishingAndDownload()
{
    QTemporaryDir tmp;
    CDzsWebPageDialog home;
    home.createDianZiShuMainDialog();
    FakeEditorPage *host = g_fake;
    QVERIFY(host && home.dianZiShuMainDialog() == host);

    // The editor's upload goes through the publishing quota.
    projectCourse = course(61);
    g_uploadCount = 5;
    emit host->shangChuanKeChengSignal();
    QCOMPARE(CourseToast::text(home.tipsDialog()),
             QStringLiteral("  您上传的课件已超过上限，为不影响您的使用，\n  请前往我的创作中进行删减。  "));
    g_uploadCount = 0;

    // The editor's download of a course that is on this computer only opens it.
    projectCourse.project_path = tmp.path();
    QVERIFY(makeCourseFolder(tmp.filePath(projectCourse.name)));
    strCurProjectPath = tmp.filePath(projectCourse.name);
    bOpenOrAdd = false;
    emit host->xiazaiKeChengSignal();
    QCOMPARE(host->calls.last(), "open:" + tmp.filePath(projectCourse.name));
    QVERIFY(host->openedUnderDeadline);
    QVERIFY(home.isEditorShown());
    QVERIFY(!home.isDownloadRunning());
}

// The folder box's 确认 on the folder of a course that is there already (a second run, the
// platform's demo data new): the course opens as from its card, the editor shown; a folder
// that will not open leaves the list, and the page has said why.
void TestCourses::folderThereOpensTheCourse_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("opens") << true;
    QTest::newRow("does not open") << false;
}

void TestCourses::folderThereOpensTheCourse()
{
    QFETCH(bool, opens);
    QTemporaryDir tmp;
    CDzsWebPageDialog home;
    home.show();
    home.createDianZiShuMainDialog();
    g_fake->openResult = opens;
    projectCourse = course(62);
    projectCourse.project_path = tmp.path() + "/";
    const QString folder = tmp.filePath(projectCourse.name);
    QVERIFY(makeCourseFolder(folder));
    strCurProjectPath = folder + "/";
    bOpenOrAdd = false;

    emit home.courseLayoutDialog()->clickAddKeChengSignal();
    QCOMPARE(g_fake->calls, QStringList{"open:" + folder});
    QVERIFY(g_fake->openedUnderDeadline);
    QCOMPARE(home.isEditorShown(), opens);
    QCOMPARE(home.form()->widget->isVisibleTo(&home), !opens);
    QVERIFY(!home.isDownloadRunning());
    QVERIFY(!home.uploadProcessDialog() || !home.uploadProcessDialog()->isVisible());
}

// A new course opened again while it is open (the editor's download of a course that is here)
// is no new course: its row is written once.
void TestCourses::newCourseRowIsWrittenOnce()
{
    QTemporaryDir tmp;
    int inserts = 0;
    CDataInterface::setReplySource([&](int code, const struSqlParam &) {
        if (code == KEY_SQL_INSERTPROJECTCOURSE)
            ++inserts;
        return QStringLiteral("{\"Code\":0,\"Info\":[]}");
    });
    auto restore = qScopeGuard([] { CDataInterface::setReplySource({}); });
    CDzsWebPageDialog home;
    home.show();
    projectCourse = course(63);
    projectCourse.project_path = tmp.path() + "/";
    QVERIFY(makeCourseFolder(tmp.filePath(projectCourse.name)));
    bOpenOrAdd = false;
    g_isNewCourse = 1;
    emit home.courseLayoutDialog()->showDzsMainSignal();
    QVERIFY(home.isEditorShown());
    QCOMPARE(inserts, 1);

    emit g_fake->xiazaiKeChengSignal();
    QCOMPARE(g_fake->calls.last(), "open:" + tmp.filePath(projectCourse.name));
    QCOMPARE(inserts, 1);
}

void TestCourses::publishConfirmationAnswers_data()
{
    QTest::addColumn<QString>("before");   // what answered an earlier confirmation of the list, "" for none
    QTest::addColumn<QString>("press");    // a label of the box, or "Escape"
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirm") << "" << "label_queren" << true;
    QTest::newRow("cancel") << "" << "label_quxiao" << false;
    QTest::newRow("close") << "" << "label_popup_close" << false;
    QTest::newRow("Escape") << "" << "Escape" << false;
    // A yes given to the box before is no answer to this run.
    QTest::newRow("close after a confirm") << "label_queren" << "label_popup_close" << false;
    QTest::newRow("Escape after a confirm") << "label_queren" << "Escape" << false;
    QTest::newRow("confirm after a cancel") << "label_quxiao" << "label_queren" << true;
}

void TestCourses::publishConfirmationAnswers()
{
    QFETCH(QString, before);
    QFETCH(QString, press);
    QFETCH(bool, confirmed);
    CDzsCourseLayoutDialog list;
    list.m_faBuProjectCourseList = {course(1), course(2)};
    QSignalSpy publish(&list, &CDzsCourseLayoutDialog::uploadFaBuCourseDirSignal);
    QString title;
    QString heading;
    auto answer = [&](const QString &what) {
        CourseTestKit::whenModal([](QWidget *w) { return qobject_cast<CFaBuCourseDialog *>(w) != nullptr; },
                                 [&, what](QWidget *w) {
                                     title = w->windowTitle();
                                     heading = static_cast<CFaBuCourseDialog *>(w)->form()->label_title->text();
                                     if (what == QLatin1String("Escape"))
                                         QTest::keyClick(w, Qt::Key_Escape);
                                     else
                                         QTest::mousePress(w->findChild<QLabel *>(what), Qt::LeftButton);
                                 });
        list.faBuProjectCourseSlot();
    };
    if (!before.isEmpty()) {
        answer(before);
        publish.clear();
    }
    answer(press);
    QCOMPARE(title, QStringLiteral("发布课程至平台资源中心"));
    QCOMPARE(heading, QStringLiteral("      发布课程至平台课件中心"));
    QCOMPARE(list.m_faBuCourseDialog->result(), int(confirmed ? QDialog::Accepted : QDialog::Rejected));
    // One publication per chosen course, and none without a confirmation.
    QCOMPARE(publish.count(), confirmed ? 2 : 0);
    QVERIFY(!list.m_faBuCourseDialog->isVisible());
}

void TestCourses::publishClickChecksQuotaAndFolder()
{
    QTemporaryDir tmp;
    CDzsCourseLayoutDialog list;
    struProjectCourse c = course(31, QStringLiteral("上传课"));
    c.project_path = tmp.path();
    list.m_courseList = {c};
    list.addCourseCard(c, 0);
    QSignalSpy publish(&list, &CDzsCourseLayoutDialog::uploadFaBuCourseDirSignal);
    QLabel *upload = list.findChild<QLabel *>("label_4_6_31");

    // Five published courses: an unpublished one is refused.
    g_uploadCount = 5;
    QTest::mousePress(upload, Qt::LeftButton);
    QCOMPARE(CourseToast::text(list.tipsDialog()),
             QStringLiteral("   您上传的课件已超过上限，为不影响您的使用，  \n请前往我的创作中进行删减。  "));
    QVERIFY(!list.m_faBuCourseDialog);

    // A published one may go again, but not without its folder.
    list.m_courseList[0].shangJiaStatus = 1;
    QString message;
    CourseTestKit::whenModal([](QWidget *w) { return qobject_cast<FrmMessageBoxDialog *>(w) != nullptr; },
                             [&](QWidget *w) {
                                 message = w->findChild<QLabel *>("label_message")->text();
                                 w->findChild<QPushButton *>("pushButton_ok")->click();
                             });
    QTest::mousePress(upload, Qt::LeftButton);
    QCOMPARE(message, QStringLiteral("发布的文件夹不存在."));
    QCOMPARE(publish.count(), 0);

    // Four published courses and the folder there: the confirmation, and the card's mark
    // is the one a successful publication shows.
    g_uploadCount = 4;
    list.m_courseList[0].shangJiaStatus = 0;
    QVERIFY(QDir().mkpath(tmp.filePath(c.name)));
    CourseTestKit::whenModal([](QWidget *w) { return qobject_cast<CFaBuCourseDialog *>(w) != nullptr; },
                             [](QWidget *w) {
                                 QTest::mousePress(w->findChild<QLabel *>("label_queren"), Qt::LeftButton);
                             });
    QTest::mousePress(upload, Qt::LeftButton);
    QCOMPARE(publish.count(), 1);
    QCOMPARE(projectCourse.project_id, 31);
    QCOMPARE(strCurProjectPath, tmp.filePath(c.name));
    QCOMPARE(faBuProjectCourseList.size(), 1);
    QVERIFY(list.curSuccessLabel);
    QCOMPARE(list.curSuccessLabel->objectName(), QString("label_1_2_31"));
    g_uploadCount = 0;
}

void TestCourses::editWithoutLocalFolderSaysSo()
{
    CDzsCourseLayoutDialog list;
    struProjectCourse c = course(41);
    c.project_path = QStringLiteral("/nonexistent-vemo-folder");
    list.m_courseList = {c};
    list.addCourseCard(c, 0);
    QTest::mousePress(list.findChild<QLabel *>("label_4_3_41"), Qt::LeftButton);
    QCOMPARE(CourseToast::text(list.tipsDialog()), QStringLiteral("  本地文件不存在，不能修改。"));
}

void TestCourses::deleteRemovesOnlyTheCourseFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("course folder") << QStringLiteral("语文课") << true;
    QTest::newRow("empty name") << QString() << false;
    QTest::newRow("parent name") << ".." << false;
    QTest::newRow("two folders") << "a/b" << false;
}

void TestCourses::deleteRemovesOnlyTheCourseFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir tmp;
    const QString parent = tmp.filePath("courses");
    QVERIFY(CourseTestKit::writeFile(parent + "/语文课/vemoyw/index.html", "page"));
    QVERIFY(CourseTestKit::writeFile(parent + "/a/b/x.txt", "x"));
    QVERIFY(CourseTestKit::writeFile(tmp.filePath("keep.txt"), "keep"));
    const auto before = CourseTestKit::snapshot(tmp.path());

    CDzsCourseLayoutDialog list;
    struProjectCourse c = course(51, name);
    c.name = name;
    c.project_path = parent + "/";
    list.m_courseList = {c};
    list.selectCourseCard("label_4_7_51");
    list.deleteProjectCourseSlot();
    // Whatever the editor holds as its project folder, only the course's own is removed.
    strCurProjectPath = parent;
    list.deleteProjectCourseSlot();

    auto after = before;
    if (removed) {
        for (const QString &key : before.keys()) {
            if (key.startsWith(QStringLiteral("courses/语文课/")))
                after.remove(key);
        }
    }
    QCOMPARE(CourseTestKit::snapshot(tmp.path()), after);
    QVERIFY(QFileInfo(parent).isDir());
}

void TestCourses::importRefusesAnotherFolderName_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("another name") << "H:/x/abd";
    QTest::newRow("other letter case") << "H:/x/ABC";
    QTest::newRow("trailing slash") << "H:/x/abc/";
}

void TestCourses::importRefusesAnotherFolderName()
{
    QFETCH(QString, source);
    CDzsCourseLayoutDialog list;
    projectCourse = course(7, "abc");
    projectCourse.project_path = "H:/courses/";
    QSignalSpy ended(&list, &CDzsCourseLayoutDialog::zipTransferFinished);
    list.importCourse(source, QDir::currentPath() + "/7.zip");
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(!list.isZipTransferRunning());
    QCOMPARE(CourseToast::text(list.tipsDialog()), QStringLiteral("导入错误，导入的文件名和当前的课件不匹配"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// A chosen folder with something packing must leave out: the teacher is told what, by its
// place in the course (the page by its lesson, column and name where the course's files name it),
// never by a path; the course's folder stays as it was and the import does not say it finished.
void TestCourses::importOfWhatCannotBePackedDoesNotFinish_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("place");
    QTest::newRow("link to a file outside") << "file-outside" << "abc/secret.txt" << "课程文件夹里的“secret.txt”";
    QTest::newRow("link to a folder outside") << "folder-outside" << "abc/home" << "课程文件夹里的“home”";
    QTest::newRow("link loop") << "loop" << "abc/pages/again" << "课程文件夹里的“again”";
    QTest::newRow("named pipe") << "fifo" << "abc/pipe" << "课程文件夹里的“pipe”";
    QTest::newRow("a page's picture links outside")
        << "file-outside" << "abc/vemoyw/html/1001/2001/line3001/line/images/pic.png"
        << "课文“古诗二首”栏目“课前预习”的页面“连线”里的“pic.png”";
}

void TestCourses::importOfWhatCannotBePackedDoesNotFinish()
{
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QFETCH(QString, place);
    QTemporaryDir tmp;
    const QString courses = tmp.filePath("courses");
    QVERIFY(CourseTestKit::writeFile(courses + "/abc/index.html", "local copy"));
    const QString chosen = tmp.filePath("usb");
    QVERIFY(CourseTestKit::writeFile(chosen + "/abc/index.html", "imported"));
    QVERIFY(CourseTestKit::writeFile(chosen + "/abc/pages/page.txt", "page"));
    // What the course's own files name: a lesson, its column and a page.
    QVERIFY(CourseTestKit::writeFile(chosen + "/abc/vemoyw/js/json.js",
                                     "mlData = {option:\"abc\",xx_data:[{title:'第一单元',content:['古诗二首/1001']}]}"));
    QVERIFY(CourseTestKit::writeFile(chosen + "/abc/vemoyw/frame/js/json.js",
                                     "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\"]}]}"));
    QVERIFY(CourseTestKit::writeFile(chosen + "/abc/vemoyw/minFrame/js/json.js",
                                     "frameHref={bg:\"bg.png\",href:[{time:\"2001\",item:[{url:\"../html/1001/2001/line3001/"
                                     "line/index.html\",txt:\"连线\"}]}]}"));
    QVERIFY(CourseTestKit::writeFile(chosen + "/abc/vemoyw/html/1001/2001/line3001/line/js/json.js", "lineData = {}"));
    QVERIFY(QDir().mkpath(chosen + "/abc/vemoyw/html/1001/2001/line3001/line/images"));
    QVERIFY(CourseTestKit::writeFile(tmp.filePath("secret.txt"), "secret"));
    const QString at = chosen + "/" + entry;
    if (kind == "file-outside")
        QVERIFY(QFile::link(tmp.filePath("secret.txt"), at));
    else if (kind == "folder-outside")
        QVERIFY(QFile::link(tmp.path(), at));
    else if (kind == "loop")
        QVERIFY(QFile::link("..", at));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(at).constData(), 0644), 0);
    const auto before = CourseTestKit::snapshot(courses);

    CDzsCourseLayoutDialog list;
    projectCourse = course(7, "abc");
    projectCourse.project_path = courses + "/";
    QSignalSpy ended(&list, &CDzsCourseLayoutDialog::zipTransferFinished);
    QString told;
    CourseTestKit::whenModal([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
                             [&told, kind](QWidget *w) {
                                 told = static_cast<QMessageBox *>(w)->text();
                                 const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
                                 if (!shots.isEmpty())
                                     w->grab().save(shots + "/import-cannot-pack-" + kind + ".png");
                                 static_cast<QMessageBox *>(w)->accept();
                             });
    list.importCourse(chosen + "/abc", tmp.filePath("7.zip"));
    QVERIFY(ended.wait(30000));
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY2(told.contains("\n" + place + "（"), qPrintable(told));
    QVERIFY2(!told.contains(tmp.path()) && !told.contains(entry), qPrintable(told));
    // Where it lies is in the day's log, for whoever is to remove it.
    QVERIFY(CourseTestKit::readFile(CMethodJieXi::systemLogFileName(QDate::currentDate())).contains(at.toUtf8()));
    QVERIFY(CourseToast::text(list.tipsDialog()).isEmpty()
            || !CourseToast::text(list.tipsDialog()).contains(QStringLiteral("导入完成")));
    QCOMPARE(CourseTestKit::snapshot(courses), before);
    QVERIFY(!QFileInfo::exists(tmp.filePath("7.zip")));
    QVERIFY(!list.isZipTransferRunning());
}

int main(int argc, char *argv[])
{
    // No platform and no file server: requests fail at once.
    qputenv("VEMO_PLATFORM_API_BASE", "http://127.0.0.1:9");
    qputenv("VEMO_FTP_HOST", "127.0.0.1");
    qputenv("VEMO_FTP_PORT", "9");
    QApplication app(argc, argv);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    TestCourses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_courses.moc"
