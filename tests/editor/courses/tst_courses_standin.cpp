// The editor home against the local platform stand-in: the demo teacher's 25 courses page
// three to a card page, a search text with SQL wildcards matches literally, an empty course
// name sends nothing, and a new course with a cover lands on the FTP server and in one row.

#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrlQuery>

#include "../standinweb.h"
#include "application.h"
#include "caddkechengdialog.h"
#include "cdatainterface.h"
#include "cdzscourselayoutdialog.h"
#include "cdzswebpagedialog.h"
#include "coursefiledialogs.h"
#include "ctipsdialog.h"
#include "dialogrunner.h"
#include "cplaceholdereditorpage.h"
#include "editorglobals.h"
#include "servicesettings.h"
#include "ui_caddkechengdialog.h"
#include "ui_cdzscourselayoutdialog.h"
#include "ui_cdzswebpagedialog.h"
#include "xmlsettings.h"
#include "picturelabel.h"

using namespace StandinWeb;

namespace {

QStringList cardIds(CDzsCourseLayoutDialog *list)
{
    QStringList ids;
    QLayout *layout = list->form()->verticalLayout_course;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *w = layout->itemAt(i)->widget())
            ids.append(w->objectName().mid(6));
    }
    return ids;
}

QString toastText(CAddKeChengDialog *dialog)
{
    if (!dialog->tipsDialog() || !dialog->tipsDialog()->isVisible())
        return QString();
    const QList<QLabel *> labels = dialog->tipsDialog()->findChildren<QLabel *>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

void press(QWidget *w)
{
    QTest::mousePress(w, Qt::LeftButton);
}

// Runs the step once the dialog runs modally (opening it may wait for the server first).
void whenModal(QDialog *dialog, std::function<void()> step)
{
    auto *timer = new QTimer(dialog);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, dialog, [timer, dialog, step]() {
        if (QApplication::activeModalWidget() != dialog)
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

const int kTeacher = 1001;

// A course row of the demo teacher's on the platform (the newest: the list's first card), with its
// project folder in parent on this computer: its id, 0 where it could not be made.
int insertCourse(const QString &summary, const QString &parent)
{
    static int nextId = 78600;
    const int id = ++nextId;
    struSqlParam p;
    p.iParam1 = id;
    p.strParam1 = QStringLiteral("课程%1").arg(id);
    p.strParam2 = summary;
    p.strParam3 = QStringLiteral("sorla_dafult.png");
    p.strParam4 = p.strParam5 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    p.iParam3 = p.iParam4 = kTeacher;
    p.strParam6 = parent;
    p.iParam5 = p.iParam6 = p.iParam7 = 1;
    p.iParam9 = 1;
    const bool made = CDataInterface::answered(CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTCOURSE, p))
                      && QDir().mkpath(parent + QLatin1Char('/') + p.strParam1);
    return made ? id : 0;
}

// The course taken off the teacher's list.
void retireCourse(int id)
{
    struSqlParam gone;
    gone.iParam2 = 1;
    gone.iParam3 = id;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, gone);
}

// The boxes she is shown, by their texts: a question of a colleague's change, answered with Enter
// (the colleague's version stays), or a notice.
void takeBoxes(QStringList *notices, QStringList *questions)
{
    DialogRunner::setRunner([notices, questions](QDialog *box) {
        const QString text = box->findChild<QLabel *>("label_message")->text();
        (text.contains(QStringLiteral("有人在平台上修改了它")) ? *questions : *notices) << text;
        return 0;
    });
}

QJsonObject platformRow(int id)
{
    return queryRows(QStringLiteral("SELECT name, summary, pic, nianji_id, xueqi_id, kemu_id from js_course_t "
                                    "where project_id = %1").arg(id))
        .at(0).toObject();
}

} // namespace

class TestCoursesStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void demoTeacherPagesThroughTwentyFiveCourses();
    void searchTextWithWildcardsMatchesLiterally();
    void emptyCourseNameSendsNothing();
    void newCourseWithCoverIsStoredAndOpened();
    void longDescriptionStillMakesTheRow_data();
    void longDescriptionStillMakesTheRow();
    void templateRowOfTheChosenGrade();
    void cancelForgetsTheChosenTemplate();
    void editingNeverAppliesATemplate();
    void lineBreaksInTheSummarySaveAgain_data();
    void lineBreaksInTheSummarySaveAgain();
    void longSummaryIsWrittenOrToldTruly_data();
    void longSummaryIsWrittenOrToldTruly();
    void saveAfterOneUnansweredAsksNoFalseQuestion_data();
    void saveAfterOneUnansweredAsksNoFalseQuestion();

private:
    Application *app() { return qobject_cast<Application *>(QCoreApplication::instance()); }

    QTemporaryDir m_workDir;
    CDzsWebPageDialog *m_home = nullptr;
};

void TestCoursesStandin::initTestCase()
{
    ServiceSettings::instance().reload();
    QVERIFY2(!ServiceSettings::instance().apiBase().isEmpty(),
             qPrintable("no platform address in " + ServiceSettings::instance().filePath()));
    QVERIFY(m_workDir.isValid());
    // Covers are cached below the working folder.
    QVERIFY(QDir::setCurrent(m_workDir.path()));
}

void TestCoursesStandin::init()
{
    app()->m_settings->m_userId = QStringLiteral("1001");
    g_courseSearchText.clear();
    m_home = new CDzsWebPageDialog();
    m_home->resize(1400, 900);
    // As the main window does: list, then show.
    m_home->showDianZiShuLayoutSlot();
    m_home->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_home));
}

void TestCoursesStandin::cleanup()
{
    CourseFileDialogs::setOpenFileHook({});
    delete m_home;
    m_home = nullptr;
}

void TestCoursesStandin::demoTeacherPagesThroughTwentyFiveCourses()
{
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    Ui::CDzsCourseLayoutDialog *ui = list->form();

    QCOMPARE(list->m_courseList.size(), 25);
    QCOMPARE(ui->label_sum->text(), QString("25"));
    QCOMPARE(ui->label_page_sum->text(), QString("9"));
    QCOMPARE(ui->label_3->text() + ui->label_sum->text() + ui->label_4->text(), QStringLiteral("共25条记录"));
    QCOMPARE(cardIds(list), (QStringList{"5002", "5003", "5001"}));
    QCOMPARE(list->pageNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QVERIFY(ui->widget_page->isVisible());
    QVERIFY(!ui->label_page_left->isVisible());
    QVERIFY(ui->label_page_right->isVisible());
    QVERIFY(!ui->widget_no_content->isVisible());
    auto *published = list->findChild<QLabel *>("label_1_2_5001");
    QVERIFY(published && published->isVisible());
    QVERIFY(!list->findChild<QLabel *>("label_1_2_5002")->isVisible());

    // The signed-in user is known after the listing.
    QCOMPARE(strCurUserId, QString("1001"));
    QCOMPARE(g_curUser.UserID, 1001);
    QCOMPARE(g_curUser.UserLimit, 5);
    QCOMPARE(g_curUser.UserName, QStringLiteral("王芳"));
    QCOMPARE(g_uploadCount, 1);

    // Page 5, the middle of 1..8, moves the strip to 2..9; page 6, its middle, keeps it.
    press(list->findChild<QLabel *>("label_page_num_5"));
    QCOMPARE(list->m_iCurPage, 5);
    QCOMPARE(list->pageNumbers(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(cardIds(list), (QStringList{"5110", "5111", "5112"}));
    press(list->findChild<QLabel *>("label_page_num_6"));
    QCOMPARE(list->pageNumbers(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(cardIds(list), (QStringList{"5113", "5114", "5115"}));

    press(ui->label_page_last);
    QCOMPARE(list->m_iCurPage, 9);
    QCOMPARE(list->pageNumbers(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(cardIds(list), QStringList{"5122"});
    QVERIFY(!ui->label_page_right->isVisible());
    press(ui->label_page_left);
    QCOMPARE(cardIds(list), (QStringList{"5119", "5120", "5121"}));

    // Covers come from the course file server into the cache and onto the cards.
    list->m_iCurPage = 1;
    list->showCoursePage();
    QTRY_VERIFY_WITH_TIMEOUT(list->m_picFtpToolList.isEmpty(), 20000);
    const QString cached = m_workDir.filePath("work/project_pic/5001/cover5001.png");
    QVERIFY(QFileInfo::exists(cached));
    QCOMPARE(QImage(cached).size(), QSize(106, 136));
    auto *cover = list->findChild<QLabel *>("label_tupian_5001");
    QVERIFY(PictureLabel::styleSheet(cover).contains(cached));
}

void TestCoursesStandin::searchTextWithWildcardsMatchesLiterally()
{
    // Three courses of a user of their own: one holds the text itself, two match only
    // if "%" and "_" acted as wildcards.
    const int user = 1099;
    const QStringList names{QStringLiteral("识字a'%_课"), QStringLiteral("识字a'xy课"), QStringLiteral("识字a'%x课")};
    for (int i = 0; i < names.size(); ++i) {
        struSqlParam p;
        p.iParam1 = 77100 + i;
        p.strParam1 = names.at(i);
        p.strParam4 = p.strParam5 = QStringLiteral("2024-04-0%1 10:00:00").arg(i + 1);
        p.iParam3 = p.iParam4 = user;
        p.iParam5 = p.iParam6 = p.iParam7 = p.iParam8 = p.iParam9 = 1;
        QVERIFY(!CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTCOURSE, p).isEmpty());
    }
    app()->m_settings->m_userId = QString::number(user);

    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    m_home->form()->lineEdit->setText(QStringLiteral("  a'%_ "));
    QTest::mouseClick(m_home->form()->pushButton_search, Qt::LeftButton);
    QCOMPARE(g_courseSearchText, QStringLiteral("a'%_"));
    QCOMPARE(list->m_courseList.size(), 1);
    QCOMPARE(list->m_courseList.first().name, names.first());
    QCOMPARE(cardIds(list), QStringList{"77100"});

    bool found = false;
    for (const QJsonValue &v : requestLog()) {
        const QJsonObject e = v.toObject();
        if (e.value("sql").toString().contains("leader_user_id = 1099") && e.value("sql").toString().contains("like")) {
            QCOMPARE(e.value("result").toString(), QString("ok"));
            found = true;
        }
    }
    QVERIFY(found);

    // A blank search lists all three again.
    m_home->form()->lineEdit->setText(QStringLiteral("   "));
    QTest::mouseClick(m_home->form()->pushButton_search, Qt::LeftButton);
    QCOMPARE(list->m_courseList.size(), 3);

    struSqlParam gone;
    for (int i = 0; i < names.size(); ++i) {
        gone.iParam2 = 1;
        gone.iParam3 = 77100 + i;
        CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, gone);
    }
}

void TestCoursesStandin::emptyCourseNameSendsNothing()
{
    CAddKeChengDialog *dialog = m_home->courseLayoutDialog()->m_addKeChengDialog;
    const QString picDir = QString::fromLocal8Bit(qgetenv("VEMO_STANDIN_DIR")) + "/ftp/work/project_pic";
    const int picFolders = QDir(picDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    int lastSeq = 0;
    QString toast;
    bool stayedOpen = false;
    int newRequests = -1;

    whenModal(dialog, [&]() {
        const QJsonArray before = requestLog();
        lastSeq = before.isEmpty() ? 0 : before.last().toObject().value("seq").toInt();
        dialog->form()->lineEdit_kecheng->setText(QStringLiteral("   "));
        press(dialog->form()->label_queren);
        toast = toastText(dialog);
        stayedOpen = dialog->isVisible();
        // What the confirm would change on the platform; a read of the home page finishing late
        // on a busy machine is no course sent.
        newRequests = 0;
        for (const QJsonValue &v : requestLog()) {
            const QJsonObject e = v.toObject();
            const QString sql = e.value("sql").toString().trimmed();
            const bool read = sql.isEmpty() ? e.value("method").toString() == QLatin1String("GET")
                                            : sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive);
            if (e.value("seq").toInt() > lastSeq && !e.value("path").toString().startsWith("/_") && !read)
                ++newRequests;
        }
        press(dialog->form()->label_quxiao);
    });
    press(m_home->form()->label_add_pc);

    QCOMPARE(toast, QStringLiteral("课程名称为必填项"));
    QVERIFY(stayedOpen);
    QCOMPARE(newRequests, 0);
    QVERIFY(dialog->ftpTools().isEmpty());
    QCOMPARE(QDir(picDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), picFolders);
    QVERIFY(!m_home->isEditorShown());
}

void TestCoursesStandin::newCourseWithCoverIsStoredAndOpened()
{
    QTemporaryDir projects;
    QVERIFY(projects.isValid());
    QImage picture(100, 120, QImage::Format_RGB32);
    picture.fill(QColor("#4FB8E0"));
    const QString coverFile = projects.filePath("我的封面.png");
    QVERIFY(picture.save(coverFile));
    CourseFileDialogs::setOpenFileHook([&](QWidget *, const QString &, const QString &, const QString &) {
        return coverFile;
    });

    const QString name = QStringLiteral("新课程%1").arg(QCoreApplication::applicationPid());
    CAddKeChengDialog *dialog = m_home->courseLayoutDialog()->m_addKeChengDialog;
    whenModal(dialog, [&]() {
        dialog->form()->lineEdit_kecheng->setText(name);
        dialog->form()->lineEdit_lujing->setText(projects.path());
        dialog->form()->textEdit_gaishu->setPlainText(QStringLiteral("测试课程概述"));
        dialog->form()->comboBox_nianji->setCurrentIndex(1);
        press(dialog->form()->label_upload_image);
        press(dialog->form()->label_queren);
    });
    press(m_home->form()->label_add_pc);

    // The course is current and open in the editor page.
    const struProjectCourse course = projectCourse;
    QCOMPARE(course.name, name);
    QVERIFY(course.project_id > 0);
    QCOMPARE(course.pic, QStringLiteral("我的封面.png"));
    QCOMPARE(course.nianji_id, 2);
    QCOMPARE(course.leader_user_id, 1001);
    QCOMPARE(course.ziyuan_leixing, 1);
    QCOMPARE(g_isNewCourse, 1);
    QCOMPARE(iMuBanType, 1);
    QVERIFY(!bOpenOrAdd);
    QCOMPARE(strCurProjectPath, projects.path() + "/" + name);
    QVERIFY(m_home->isEditorShown());
    QVERIFY(!m_home->form()->widget->isVisible());
    auto *placeholder = qobject_cast<CPlaceholderEditorPage *>(m_home->dianZiShuMainDialog());
    QVERIFY(placeholder);
    QVERIFY(placeholder->shownText().contains(name));
    // Never where the course lies on this computer.
    QVERIFY(!placeholder->shownText().contains(QFileInfo(strCurProjectPath).path()));
    QVERIFY(QFileInfo::exists(strCurProjectPath + "/vemoyw/images/我的封面.png"));

    // The cover reaches the course file server; the server holds one row of the course.
    const QString remote = QString::fromLocal8Bit(qgetenv("VEMO_STANDIN_DIR"))
                           + QStringLiteral("/ftp/work/project_pic/%1/我的封面.png").arg(course.project_id);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(remote) && QFileInfo(remote).size() == QFileInfo(coverFile).size(),
                             20000);
    const QJsonArray rows =
        queryRows(QStringLiteral("SELECT name, pic, leader_user_id, nianji_id from js_course_t where project_id = %1")
                      .arg(course.project_id));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).toObject().value("name").toString(), name);
    QCOMPARE(rows.at(0).toObject().value("pic").toString(), QStringLiteral("我的封面.png"));

    // Back on the list the new course leads it.
    QTest::mouseClick(placeholder->findChild<QPushButton *>("pushButton_home"), Qt::LeftButton);
    QVERIFY(!m_home->isEditorShown());
    QCOMPARE(cardIds(m_home->courseLayoutDialog()).value(0), QString::number(course.project_id));
    QCOMPARE(m_home->courseLayoutDialog()->m_courseList.size(), 26);

    struSqlParam gone;
    gone.iParam2 = 1;
    gone.iParam3 = course.project_id;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, gone);
}

// A description pasted far longer than the platform's request takes is cut where it is typed,
// so the new course's row is written, with the description as the dialog shows it; even with
// the longest name and a deep save folder.
void TestCoursesStandin::longDescriptionStillMakesTheRow_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("deepFolder");
    QTest::newRow("Chinese") << QString(20000, QChar(0x8BFE)) << false;
    QTest::newRow("quotes and backslashes") << QString("'\\\"%&+#").repeated(3000) << false;
    QTest::newRow("emoji") << (QString(QChar(0xD83D)) + QChar(0xDE00)).repeated(10000) << false;
    QTest::newRow("Chinese, deep folder") << QString(20000, QChar(0x8BFE)) << true;
}

void TestCoursesStandin::longDescriptionStillMakesTheRow()
{
    QFETCH(QString, pasted);
    QFETCH(bool, deepFolder);
    QTemporaryDir projects;
    QVERIFY(projects.isValid());
    QString folder = projects.path();
    // About 3,800 bytes: components of 80 Chinese characters (240 bytes) each.
    while (deepFolder && folder.toUtf8().size() < 3600)
        folder += "/" + QString(80, QChar(0x6587));
    QVERIFY(QDir().mkpath(folder));
    const QString name = QString::number(QCoreApplication::applicationPid()) + QString(92, QChar(0x8BED));

    QStringList notices;
    DialogRunner::setRunner([&](QDialog *box) {
        if (auto *label = box->findChild<QLabel *>("label_message"))
            notices << label->text();
        return 0;
    });
    CAddKeChengDialog *dialog = m_home->courseLayoutDialog()->m_addKeChengDialog;
    QString shown;
    whenModal(dialog, [&]() {
        dialog->form()->lineEdit_kecheng->setText(name);
        dialog->form()->lineEdit_lujing->setText(folder);
        dialog->form()->textEdit_gaishu->insertPlainText(pasted);
        shown = dialog->form()->textEdit_gaishu->toPlainText();
        press(dialog->form()->label_queren);
    });
    press(m_home->form()->label_add_pc);
    DialogRunner::setRunner({});
    QVERIFY(m_home->isEditorShown());
    QCOMPARE(notices, QStringList());
    QCOMPARE(shown.size(), CAddKeChengDialog::kMaxSummaryLength);
    QVERIFY(pasted.startsWith(shown));

    const QJsonArray rows = queryRows(
        QStringLiteral("SELECT name, summary from js_course_t where project_id = %1").arg(projectCourse.project_id));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).toObject().value("name").toString(), name);
    QCOMPARE(rows.at(0).toObject().value("summary").toString(), shown);

    struSqlParam gone;
    gone.iParam2 = 1;
    gone.iParam3 = projectCourse.project_id;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, gone);
}

void TestCoursesStandin::templateRowOfTheChosenGrade()
{
    CAddKeChengDialog *dialog = m_home->courseLayoutDialog()->m_addKeChengDialog;
    dialog->InitKeChengDialog(-1);
    dialog->show();
    QCOMPARE(dialog->form()->comboBox_nianji->currentText(), QStringLiteral("一年级"));
    QCOMPARE(dialog->form()->comboBox_nianji->count(), 6);
    // The demo template course 5005 belongs to grade 1.
    auto *picture = dialog->findChild<QLabel *>("label_muban_1");
    QVERIFY(picture);
    QCOMPARE(dialog->muBanProjectId(), QString("5005"));

    QSignalSpy preview(dialog, &CAddKeChengDialog::showWebPageViewSignal);
    press(dialog->findChild<QLabel *>("label_yulan_muban_1"));
    QCOMPARE(preview.count(), 1);
    const QUrl url(preview.at(0).at(0).toString());
    QCOMPARE(url.path(), QStringLiteral("/user_course/5005/模板课程：语文通用/vemoyw/index.html"));
    QCOMPARE(httpGet(url).isEmpty(), false);

    press(picture);
    QCOMPARE(iMuBanIndex, 0);
    press(picture);
    QCOMPARE(iMuBanIndex, -1);

    dialog->form()->comboBox_nianji->setCurrentIndex(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog->findChild<QLabel *>("label_muban_1"));
    QVERIFY(dialog->findChild<QLabel *>("label_no_muban"));
    press(dialog->form()->label_quxiao);
    QVERIFY(!dialog->isVisible());
}

void TestCoursesStandin::cancelForgetsTheChosenTemplate()
{
    CAddKeChengDialog *dialog = m_home->courseLayoutDialog()->m_addKeChengDialog;
    for (const char *closer : {"label_quxiao", "label_popup_close"}) {
        dialog->InitKeChengDialog(-1);
        dialog->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        press(dialog->findChild<QLabel *>("label_muban_1"));
        QCOMPARE(iMuBanIndex, 0);
        press(dialog->findChild<QLabel *>(closer));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(iMuBanIndex, -1);
        QCOMPARE(dialog->defaultMuBan(), -1);
    }
}

void TestCoursesStandin::editingNeverAppliesATemplate()
{
    QTemporaryDir projects;
    QVERIFY(projects.isValid());
    const QString name = QStringLiteral("编辑中的课程");
    const QString tree = projects.filePath(name + "/vemoyw/js/json.js");
    QVERIFY(QDir().mkpath(QFileInfo(tree).path()));
    QFile file(tree);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the teacher's own units");
    file.close();
    struProjectCourse course;
    course.project_id = 78411;
    course.name = name;
    course.project_path = projects.path();
    course.nianji_id = course.xueqi_id = course.kemu_id = 1;
    course.pic = QStringLiteral("sorla_dafult.png");
    projectCourse = course;

    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    QSignalSpy fetch(list, &CDzsCourseLayoutDialog::clickAddKeChengSignal);
    CAddKeChengDialog *dialog = list->m_addKeChengDialog;
    list->m_iKeChengOpenMode = 0;
    dialog->InitKeChengDialog(0);
    dialog->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The template row is there in an edit too; a card picked in it changes nothing.
    QLabel *picture = dialog->findChild<QLabel *>("label_muban_1");
    QVERIFY(picture);
    press(picture);
    // The course is no row of the platform's: its settings are not saved, and she is told so.
    QStringList notices;
    DialogRunner::setRunner([&](QDialog *box) {
        notices << box->findChild<QLabel *>("label_message")->text();
        return 0;
    });
    press(dialog->form()->label_queren);
    DialogRunner::setRunner({});
    QCOMPARE(notices, QStringList{QStringLiteral("课程信息未能保存到平台：平台上已经没有这门课程了。")});
    QVERIFY(!dialog->isVisible());
    QCOMPARE(g_isNewCourse, 0);
    QCOMPARE(fetch.count(), 0);
    QCOMPARE(iMuBanIndex, -1);
    QVERIFY(!m_home->isDownloadRunning());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the teacher's own units"));
}

// The summary the course box reads is the one the platform holds: a line break in it (the box's
// own field makes them; the platform's web may store CRLF) is no change of a colleague's, so her
// save is written with no question, and a later one too; a colleague's real change is still asked
// about, naming only what the colleague changed, and a summary she left as it was is written back
// byte for byte.
void TestCoursesStandin::lineBreaksInTheSummarySaveAgain_data()
{
    QTest::addColumn<QString>("stored");      // the platform's summary when she opens the box
    QTest::addColumn<QString>("typed");       // what she leaves in the field (null: as shown)
    QTest::addColumn<QString>("colleague");   // what a colleague saves meanwhile: "", "summary", "grade"
    QTest::addColumn<QString>("after");       // the platform's summary after her saves
    const QString colleagues = QStringLiteral("同事改过\r\n的概述");
    QTest::newRow("she adds a line break") << QStringLiteral("第一行第二行") << QStringLiteral("第一行\n第二行")
                                           << "" << QStringLiteral("第一行\n第二行");
    QTest::newRow("several, at both ends") << QStringLiteral("概述") << QStringLiteral("\n\n第一行\n\n第二行\n")
                                           << "" << QStringLiteral("\n\n第一行\n\n第二行\n");
    QTest::newRow("LF on the platform, kept") << QStringLiteral("第一行\n第二行\n") << QString() << ""
                                              << QStringLiteral("第一行\n第二行\n");
    QTest::newRow("CRLF on the platform, kept") << QStringLiteral("\r\n第一行\r\n\r\n第二行\r\n") << QString() << ""
                                                << QStringLiteral("\r\n第一行\r\n\r\n第二行\r\n");
    QTest::newRow("a colleague's summary, asked") << QStringLiteral("第一行\r\n第二行") << QString() << "summary"
                                                  << colleagues;
    QTest::newRow("a colleague's grade, asked") << QStringLiteral("第一行第二行") << QStringLiteral("第一行\n第二行")
                                                << "grade" << QStringLiteral("第一行\n第二行");
}

void TestCoursesStandin::lineBreaksInTheSummarySaveAgain()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, colleague);
    QFETCH(QString, after);
    QTemporaryDir projects;
    const int id = insertCourse(stored, projects.path());
    QVERIFY(id);
    const auto retire = qScopeGuard([id] { retireCourse(id); });

    QStringList notices;
    QStringList questions;
    takeBoxes(&notices, &questions);
    const auto restore = qScopeGuard([] { DialogRunner::setRunner({}); });
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    CAddKeChengDialog *dialog = list->m_addKeChengDialog;
    list->setCourseLayout();

    // She sets the grade (and the summary where the row says), a colleague saves meanwhile.
    bool closedAtOnce = false;
    whenModal(dialog, [&]() {
        if (!typed.isNull())
            dialog->form()->textEdit_gaishu->setPlainText(typed);
        dialog->form()->comboBox_nianji->setCurrentIndex(1);
        if (colleague == QLatin1String("summary"))
            runSql(QStringLiteral("UPDATE js_course_t SET summary = '同事改过\\r\\n的概述' WHERE project_id = %1").arg(id), "3");
        else if (colleague == QLatin1String("grade"))
            runSql(QStringLiteral("UPDATE js_course_t SET nianji_id = 3 WHERE project_id = %1").arg(id), "3");
        press(dialog->form()->label_queren);
        closedAtOnce = !dialog->isVisible();
        // Kept the colleague's: the box shows it, hers where she changed something.
        if (!closedAtOnce)
            press(dialog->form()->label_queren);
        if (dialog->isVisible())
            press(dialog->form()->label_quxiao);
    });
    press(list->findChild<QLabel *>(QStringLiteral("label_4_3_%1").arg(id)));
    QCOMPARE(closedAtOnce, colleague.isEmpty());
    QJsonObject row = platformRow(id);
    QCOMPARE(row.value("summary").toString(), after);
    QCOMPARE(row.value("nianji_id").toInt(), 2);

    // A later save, from the list as it stands after hers.
    whenModal(dialog, [&]() {
        dialog->form()->comboBox_kemu->setCurrentIndex(1);
        press(dialog->form()->label_queren);
        if (dialog->isVisible())
            press(dialog->form()->label_quxiao);
    });
    press(list->findChild<QLabel *>(QStringLiteral("label_4_3_%1").arg(id)));
    row = platformRow(id);
    QCOMPARE(row.value("summary").toString(), after);
    QCOMPARE(row.value("kemu_id").toInt(), 2);

    // Neither save was told anything; she was asked once where a colleague saved, of that alone.
    QVERIFY2(notices.isEmpty(), qPrintable(notices.join(QStringLiteral(" | "))));
    QVERIFY2(questions.size() == (colleague.isEmpty() ? 0 : 1), qPrintable(questions.join(QStringLiteral(" | "))));
    if (!colleague.isEmpty()) {
        const bool summary = colleague == QLatin1String("summary");
        QVERIFY2(questions.first().contains(QStringLiteral("课程详情")) == summary, qPrintable(questions.first()));
        QVERIFY2(questions.first().contains(QStringLiteral("所属年级")) != summary, qPrintable(questions.first()));
    }
}

// A summary longer than the box lets her type (a colleague's, from the platform's web) travels once
// in the row's request: up to what the request carries it is written; beyond that she is told how
// long it may be before anything is sent, never to check the network, and the box keeps her edit
// for her to shorten it there.
void TestCoursesStandin::longSummaryIsWrittenOrToldTruly_data()
{
    QTest::addColumn<int>("length");   // Chinese characters
    QTest::addColumn<bool>("fits");
    QTest::newRow("4,000 characters") << 4000 << true;
    QTest::newRow("8,000 characters") << 8000 << false;
}

void TestCoursesStandin::longSummaryIsWrittenOrToldTruly()
{
    QFETCH(int, length);
    QFETCH(bool, fits);
    QTemporaryDir projects;
    const int id = insertCourse(QString(), projects.path());
    QVERIFY(id);
    const auto retire = qScopeGuard([id] { retireCourse(id); });
    runSql(QStringLiteral("UPDATE js_course_t SET summary = REPEAT('课', %1) WHERE project_id = %2").arg(length).arg(id),
           "3");

    QStringList notices;
    DialogRunner::setRunner([&](QDialog *box) {
        notices << box->findChild<QLabel *>("label_message")->text();
        return 0;
    });
    const auto restore = qScopeGuard([] { DialogRunner::setRunner({}); });
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    CAddKeChengDialog *dialog = list->m_addKeChengDialog;
    list->setCourseLayout();
    const int before = lastSeq();
    int room = -1;
    int sentWhileTooLong = -1;
    whenModal(dialog, [&]() {
        QPlainTextEdit *summary = dialog->form()->textEdit_gaishu;
        QCOMPARE(summary->toPlainText().size(), length);
        dialog->form()->comboBox_nianji->setCurrentIndex(1);
        press(dialog->form()->label_queren);
        if (dialog->isVisible() && notices.size() == 1) {
            sentWhileTooLong = 0;
            for (const QJsonValue &v : requestLog())
                sentWhileTooLong += v.toObject().value("seq").toInt() > before && v.toObject().value("code").toInt() == 6024;
            // She cuts it to what she was told fits, and confirms again.
            const QRegularExpressionMatch told = QRegularExpression(QStringLiteral("最多收下(\\d+)个字")).match(notices.first());
            room = told.captured(1).toInt();
            QTextCursor cut = summary->textCursor();
            cut.setPosition(room);
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            press(dialog->form()->label_queren);
        }
        if (dialog->isVisible())
            press(dialog->form()->label_quxiao);
    });
    press(list->findChild<QLabel *>(QStringLiteral("label_4_3_%1").arg(id)));

    const QJsonObject row = platformRow(id);
    QCOMPARE(row.value("nianji_id").toInt(), 2);
    if (fits) {
        QVERIFY2(notices.isEmpty(), qPrintable(notices.join(QStringLiteral(" | "))));
        QCOMPARE(row.value("summary").toString(), QString(length, QChar(0x8BFE)));
        return;
    }
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(QStringLiteral("课程详情太长")), qPrintable(notices.first()));
    QVERIFY2(notices.first().contains(QStringLiteral("它有%1个字").arg(length)), qPrintable(notices.first()));
    QCOMPARE(sentWhileTooLong, 0);
    // It travels once: some 7,000 Chinese characters of nine address bytes each fill the request.
    QVERIFY2(room > 6500 && room < length, qPrintable(QString::number(room)));
    QCOMPARE(row.value("summary").toString(), QString(room, QChar(0x8BFE)));
}

// A save of the course's settings that gets no answer may have been written or not. The program
// holds the course as it was read, and her next save starts from the row as the platform holds it
// then: whichever it was, it asks nothing of her own edit and writes hers, the earlier edit kept
// where it was written; a colleague's change meanwhile is still asked about, and only it. Where
// that read gets no answer either, she is told and nothing is written until it does.
void TestCoursesStandin::saveAfterOneUnansweredAsksNoFalseQuestion_data()
{
    QTest::addColumn<QString>("silent");      // what of the first save gets no answer
    QTest::addColumn<bool>("written");        // the first save's row was written all the same
    QTest::addColumn<bool>("colleague");      // a colleague saves the summary before her next save
    QTest::addColumn<bool>("readAnswers");    // the platform answers the read before the next save
    QTest::newRow("the change, not run") << "change" << false << false << true;
    QTest::newRow("the change, run") << "change run" << true << false << true;
    QTest::newRow("the read-back") << "read-back" << true << false << true;
    QTest::newRow("the change, not run; a colleague's summary") << "change" << false << true << true;
    QTest::newRow("the change, run; a colleague's summary") << "change run" << true << true << true;
    QTest::newRow("the change, not run; the next read too") << "change" << false << false << false;
}

void TestCoursesStandin::saveAfterOneUnansweredAsksNoFalseQuestion()
{
    QFETCH(QString, silent);
    QFETCH(bool, written);
    QFETCH(bool, colleague);
    QFETCH(bool, readAnswers);
    QTemporaryDir projects;
    const int id = insertCourse(QStringLiteral("概述"), projects.path());
    QVERIFY(id);
    const auto retire = qScopeGuard([id] { retireCourse(id); });
    // A request unanswered is one whose answer does not come within the time limit.
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "5000");
    ServiceSettings::instance().reload();
    const auto restore = qScopeGuard([] {
        qunsetenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS");
        ServiceSettings::instance().reload();
        DialogRunner::setRunner({});
        for (const char *path : {"/api/Platform/ChangeData", "/api/Platform/QueryList"})
            setFault(path, "none", QString());
    });
    const QString change = QStringLiteral("update js_course_t set `name`");
    const QString row = QStringLiteral("t1.project_id = %1 ").arg(id);

    QStringList notices;
    QStringList questions;
    takeBoxes(&notices, &questions);
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    CAddKeChengDialog *dialog = list->m_addKeChengDialog;
    list->setCourseLayout();

    // She sets the grade; the platform does not answer.
    if (silent == QLatin1String("change"))
        setFault("/api/Platform/ChangeData", "empty", change, 1);
    else if (silent == QLatin1String("change run"))
        setFault("/api/Platform/ChangeData", "slow", change, 1, 60000);
    else
        setFault("/api/Platform/QueryList", "empty", row, 1);
    bool closed = false;
    whenModal(dialog, [&]() {
        dialog->form()->comboBox_nianji->setCurrentIndex(1);
        press(dialog->form()->label_queren);
        closed = !dialog->isVisible();
        if (dialog->isVisible())
            press(dialog->form()->label_quxiao);
    });
    press(list->findChild<QLabel *>(QStringLiteral("label_4_3_%1").arg(id)));
    QVERIFY(closed);
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(QStringLiteral("平台没有回应")), qPrintable(notices.first()));
    QCOMPARE(platformRow(id).value("nianji_id").toInt(), written ? 2 : 1);
    // The course as the program holds it (the list's entry) is the row as it was read.
    QCOMPARE(projectCourse.project_id, id);
    QCOMPARE(projectCourse.nianji_id, 1);

    if (colleague)
        runSql(QStringLiteral("UPDATE js_course_t SET summary = '同事的概述' WHERE project_id = %1").arg(id), "3");
    if (!readAnswers)
        setFault("/api/Platform/QueryList", "empty", row, 1);

    // Her next save, from the list as it stands: she sets the subject, and confirms until the box
    // closes (once more after she is told or keeps the colleague's version).
    notices.clear();
    const int before = lastSeq();
    int changesWhileUnread = -1;
    whenModal(dialog, [&]() {
        dialog->form()->comboBox_kemu->setCurrentIndex(1);
        for (int confirm = 0; confirm < 3 && dialog->isVisible(); ++confirm) {
            press(dialog->form()->label_queren);
            if (confirm == 0 && !readAnswers) {
                changesWhileUnread = 0;
                for (const QJsonValue &v : requestLog())
                    changesWhileUnread += v.toObject().value("seq").toInt() > before
                                          && v.toObject().value("code").toInt() == KEY_SQL_UPDATEPROJECTCOURSE;
            }
        }
        if (dialog->isVisible())
            press(dialog->form()->label_quxiao);
    });
    press(list->findChild<QLabel *>(QStringLiteral("label_4_3_%1").arg(id)));

    const QJsonObject now = platformRow(id);
    QCOMPARE(now.value("kemu_id").toInt(), 2);
    QCOMPARE(now.value("nianji_id").toInt(), written ? 2 : 1);
    QCOMPARE(now.value("summary").toString(), colleague ? QStringLiteral("同事的概述") : QStringLiteral("概述"));
    QCOMPARE(projectCourse.kemu_id, 2);
    QVERIFY2(questions.size() == (colleague ? 1 : 0), qPrintable(questions.join(QStringLiteral(" | "))));
    if (colleague) {
        QVERIFY2(questions.first().contains(QStringLiteral("课程详情")), qPrintable(questions.first()));
        QVERIFY2(!questions.first().contains(QStringLiteral("所属年级")), qPrintable(questions.first()));
    }
    if (readAnswers) {
        QVERIFY2(notices.isEmpty(), qPrintable(notices.join(QStringLiteral(" | "))));
    } else {
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QStringLiteral("平台没有回应")), qPrintable(notices.first()));
        QCOMPARE(changesWhileUnread, 0);
    }
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestCoursesStandin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_courses_standin.moc"
