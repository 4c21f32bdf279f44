// Publishing, project download, zip export and import and deleting a course against the
// local platform stand-in: what lands on the FTP server and in the rows, and that refused,
// failed or foreign transfers change nothing they should not.

#include <QtTest>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include "../standinweb.h"
#include "application.h"
#include "cdatainterface.h"
#include "cdianzishumaindialog.h"
#include "cdownloadprojectdialog.h"
#include "cdzscourselayoutdialog.h"
#include "cdzswebpagedialog.h"
#include "cfabucoursedialog.h"
#include "coursecopyrecord.h"
#include "coursepackageversion.h"
#include "courseversioncheck.h"
#include "coursefileset.h"
#include "coursefilesrepair.h"
#include "courseopener.h"
#include "coursedownload.h"
#include "coursepackagepaths.h"
#include "coursepublication.h"
#include "courserow.h"
#include "coursesglobals.h"
#include "coursetestkit.h"
#include "coursetoast.h"
#include "cplaceholdereditorpage.h"
#include "dialogrunner.h"
#include "ctipsdialog.h"
#include "cuploadprocessdialog.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "frmmessageboxdialog.h"
#include "navigationfiles.h"
#include "otheruser.h"
#include "packagepublication.h"
#include "servicesettings.h"
#include "ui_cdownloadprojectdialog.h"
#include "ui_cdzscourselayoutdialog.h"
#include "ui_cdzswebpagedialog.h"
#include "ui_cfabucoursedialog.h"
#include "xmlsettings.h"
#include "zipprogressdialog.h"

#include <utime.h>

#include <cerrno>

#include <iostream>
#include <memory>
#include <string>

using Kit = CourseTestKit;

using namespace StandinWeb;

namespace {

const int kUser = 1077;

// Requests to a web API path after the given sequence number, with their decoded query.
QList<QUrlQuery> requestsTo(const QString &path, int afterSeq)
{
    QList<QUrlQuery> out;
    const QJsonArray log =
        QJsonDocument::fromJson(httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log) {
        const QJsonObject e = v.toObject();
        if (e.value("seq").toInt() > afterSeq && e.value("path").toString() == path)
            out.append(QUrlQuery(e.value("query").toString()));
    }
    return out;
}

QString ftpRoot()
{
    return QString::fromLocal8Bit(qgetenv("VEMO_STANDIN_DIR")) + "/ftp";
}

QString serverZip(int id)
{
    return ftpRoot() + QStringLiteral("/work/user_course/%1/%1.zip").arg(id);
}

// The version of the course's package as the file server holds it.
CoursePackageVersion serverVersion(int id)
{
    const QFileInfo zip(serverZip(id));
    return zip.exists() ? CoursePackageVersion(zip.lastModified(), zip.size(), PackagePublication::ofFile(zip.filePath()))
                        : CoursePackageVersion();
}

// A package written entry by entry made a publication of this program's: its id in its comment.
bool stampPublication(const QString &zip, const QString &id)
{
    QFile f(zip);
    if (!f.open(QIODevice::ReadWrite) || f.size() < 22 || !f.seek(f.size() - 22) || !f.read(4).startsWith("PK\x05\x06")
        || !f.seek(f.size() - 2) || f.read(2) != QByteArray(2, '\0'))
        return false;
    const QByteArray comment = PackagePublication::comment(id);
    const char length[2] = {char(comment.size() & 0xff), char(comment.size() >> 8)};
    return f.seek(f.size() - 2) && f.write(length, 2) == 2 && f.write(comment) == comment.size();
}

// Another publication of the same size: the package with another id where its id stands.
QByteArray anotherPublication(const QByteArray &package)
{
    return package.chopped(32) + PackagePublication::make().toLatin1();
}

// Sets a file's time of last change.
bool setChanged(const QString &path, const QDateTime &when)
{
    const struct utimbuf times{time_t(when.toSecsSinceEpoch()), time_t(when.toSecsSinceEpoch())};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

QString completeTime(int id)
{
    return queryRows(QStringLiteral("SELECT complete_time FROM js_course_t WHERE project_id = %1").arg(id))
        .at(0).toObject().value("complete_time").toString();
}

// The course's 基础设置 confirmed on some computer: the row's request as the course box sends it
// (its completion time emptied).
void editSettings(const struProjectCourse &course)
{
    struProjectCourse edited = course;
    edited.summary = QStringLiteral("改过的概述");
    QCOMPARE(CourseRow::update(course, edited, kUser), CourseRow::Edit::Saved);
}

void press(QWidget *w)
{
    QVERIFY(w);
    QTest::mousePress(w, Qt::LeftButton);
}

// A generated project folder of the given pages: <parent>/<name>.
QString makeCourse(const QString &parent, const QString &name, int pages)
{
    const QString folder = parent + "/" + name;
    QProcess gen;
    gen.start("/usr/bin/python3", {QStringLiteral(VEMO_SOURCE_DIR "/tools/coursegen/make_course.py"), folder,
                                   QString::number(pages)});
    if (!gen.waitForFinished(60000) || gen.exitCode() != 0)
        return QString();
    return folder;
}

// What a save in the child process adds to the end of each navigation file, or takes away
// again: the files on disk are the course's first set or its second.
const QByteArray kSavedAgain = "\n// saved again\n";

QStringList navigationFiles(const QString &project)
{
    return {NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project),
            NavigationFiles::minFrameFilePath(project)};
}

QList<QByteArray> readSet(const QString &project)
{
    QList<QByteArray> set;
    for (const QString &path : navigationFiles(project))
        set << Kit::readFile(path);
    return set;
}

// The child process: saves the course's navigation files as the editor does, each with the
// ending added or taken away, and stops before its change number stopAt until its input
// closes (it says "at N" there, "saved" when the save had fewer changes).
int saveAndStop(const QString &project, int stopAt)
{
    CourseFileSet::setStepHook([stopAt](int step) {
        if (step != stopAt)
            return;
        std::cout << "at " << step << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    });
    QList<CourseFileSet::File> files;
    for (const QString &path : navigationFiles(project)) {
        const QByteArray bytes = Kit::readFile(path);
        files.append({path, bytes.endsWith(kSavedAgain) ? bytes.chopped(kSavedAgain.size()) : bytes + kSavedAgain});
    }
    QString error;
    const bool saved = CourseFileSet::write(project, files, &error);
    std::cout << (saved ? std::string("saved") : ("failed: " + error.toStdString())) << std::endl;
    return saved ? 0 : 1;
}

void saveShot(const QPixmap &pixmap, const QString &name)
{
    const QString dir = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        pixmap.save(dir + "/" + name + ".png");
}

// The whole screen, the pointer marked with a red ring.
void saveScreenShot(const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
        return;
    // For the picture only: the windows shown last are painted on the screen.
    QTest::qWait(300);
    QPixmap shot = screen->grabWindow(0);
    QPainter painter(&shot);
    painter.setPen(QPen(Qt::red, 3));
    painter.drawEllipse(QCursor::pos() - screen->geometry().topLeft(), 9, 9);
    painter.end();
    saveShot(shot, name);
}

// The states a publishing box shows, in order, each once: its message, " full" with a full
// bar, " done" with the finished mark. Read when the box is shown and at each change while it
// is shown.
class BoxStates : public QObject
{
public:
    // withValues: each state also says where the bar stands.
    BoxStates(QStringList *states, QObject *parent, bool withValues = false)
        : QObject(parent)
        , m_states(states)
        , m_withValues(withValues)
    {
        qApp->installEventFilter(this);
        // A box up already (an earlier transfer's) shows what this one sets, too.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<CUploadProcessDialog *>(w))
                follow(box);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<CUploadProcessDialog *>(watched);
        if (box && event->type() == QEvent::Show) {
            follow(box);
            record(box);
        }
        return false;
    }

private:
    void follow(CUploadProcessDialog *box)
    {
        if (m_boxes.contains(box))
            return;
        m_boxes.append(box);
        connect(box, &CUploadProcessDialog::shownStateChanged, this, [this, box] {
            if (box->isVisible())
                record(box);
        });
    }

    void record(CUploadProcessDialog *box)
    {
        const auto *bar = box->findChild<QProgressBar *>("progressBar_copy");
        QString state = box->findChild<QLabel *>("label_msg")->text();
        if (m_withValues)
            state += " " + QString::number(bar->value());
        if (bar->value() == bar->maximum())
            state += " full";
        if (box->findChild<QLabel *>("label")->styleSheet().contains("load_finished"))
            state += " done";
        if (m_states->isEmpty() || m_states->last() != state)
            m_states->append(state);
    }

    QStringList *m_states;
    bool m_withValues;
    QList<QPointer<CUploadProcessDialog>> m_boxes;
};

// How a publication run without the window ends: "published", or the words the teacher is given
// (the platform's version kept, nothing started, or a failure).
void followEnding(CoursePublication *publication, QString *ending)
{
    QObject::connect(publication, &CoursePublication::published, publication, [ending] { *ending = "published"; });
    for (auto told : {&CoursePublication::kept, &CoursePublication::refused, &CoursePublication::failed})
        QObject::connect(publication, told, publication, [ending](const QString &text) { *ending = text; });
}

// Runs a step once, as the first window of type T shows (before it is on screen).
template<typename T>
class OnShow : public QObject
{
public:
    explicit OnShow(std::function<void()> step) : QObject(qApp), m_step(std::move(step)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_step && event->type() == QEvent::Show && qobject_cast<T *>(watched)) {
            const auto step = std::move(m_step);
            m_step = nullptr;
            step();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

class TestCourseTransferStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void publishPutsThePackageOnTheServerAndMarksTheCourse();
    void wrongFtpPasswordPublishesNothing();
    void refusedStatusUpdateIsNoSuccess_data();
    void refusedStatusUpdateIsNoSuccess();
    void failedUnpackLeavesTheCourseUnpublished_data();
    void failedUnpackLeavesTheCourseUnpublished();
    void uploadCutShortKeepsThePublishedCopy_data();
    void uploadCutShortKeepsThePublishedCopy();
    void publishingAfterAKilledSaveSendsOneWholeSet();
    void publishingBoxFollowsEachPublication();
    void openFetchesThePackageIntoTheChosenFolder();
    void folderThereOpensOnASecondRun_data();
    void folderThereOpensOnASecondRun();
    void downloadedPackageThatClimbsOutWritesNothing();
    void downloadThisComputerCannotHold_data();
    void downloadThisComputerCannotHold();
    void templatePackageBecomesTheNewCourse_data();
    void templatePackageBecomesTheNewCourse();
    void templateNotUsedLeavesLaterDownloadsAlone();
    void downloadEndsWithTheCourseItFetched();
    void importOfAnotherCourseIsRefused();
    void exportThenImportGivesTheSameFiles();
    void importRecordsTheCourseItImported();
    void deleteRemovesTheCourseAndOnlyItsFolder();
    void olderCopyIsNamedAtOpening_data();
    void olderCopyIsNamedAtOpening();
    void keptCopyOpensFromTheCard();
    void incompleteCopyFromTheCard_data();
    void incompleteCopyFromTheCard();
    void olderCopyAsksBeforeReplacing_data();
    void olderCopyAsksBeforeReplacing();
    void colleaguePublishesMeanwhile_data();
    void colleaguePublishesMeanwhile();
    void serverWithoutMdtmOrSize_data();
    void serverWithoutMdtmOrSize();
    void silentPlatformPublishesNothingInsideTheBox();

private:
    Application *app() { return qobject_cast<Application *>(QCoreApplication::instance()); }
    void addCourse(int id, const QString &name, const QString &projectPath);
    struProjectCourse listed(int id) const;
    void search(const QString &text);
    QString toast() const { return CourseToast::text(m_home->tipsDialog()); }
    QString listToast() const { return CourseToast::text(m_home->courseLayoutDialog()->tipsDialog()); }
    void chooseFolder(const QString &folder);
    // The box a publication that failed ends with, read and answered as a teacher does, with
    // what the screen showed beside it.
    struct Notice
    {
        QString text;
        bool progressShown = true;
        QString toast;
    };
    // shot: the name of its picture (VEMO_SCREENSHOT_DIR), "" for none.
    void readNotice(Notice *notice, const QString &shot = QString());
    // The states the publishing box shows, each time it changes: its message, "full" for a full
    // bar, "done" for the finished mark.
    void watchPublishingBox(QStringList *states, bool withValues = false);
    // Publishes the course from its card's 上传, answering the confirmation.
    void publishFromCard(int id);
    // A course published on the platform, the teacher's copy of it in parent "mine" (fetched
    // through 课程设计 when fetched, else made here by hand), and when colleague, a colleague's
    // copy fetched into "theirs", given a sentence of its own and published over it.
    struct Copies
    {
        QString mine;
        QString theirs;
        CoursePackageVersion first;      // the publication her copy was fetched as
        CoursePackageVersion platform;   // the publication the platform holds at the end
        QString completeTime;            // the course row's completion time at the end
    };
    Copies copiesOf(int id, const QString &name, bool fetched, bool colleague);

    QPointer<QTimer> m_noticeReader;
    QPointer<QObject> m_boxWatcher;

    QTemporaryDir m_root;
    QList<int> m_courses;
    CDzsWebPageDialog *m_home = nullptr;
};

void TestCourseTransferStandin::initTestCase()
{
    ServiceSettings::instance().reload();
    QVERIFY2(!ServiceSettings::instance().apiBase().isEmpty(),
             qPrintable("no platform address in " + ServiceSettings::instance().filePath()));
    QVERIFY(m_root.isValid());
    QVERIFY(QDir().mkpath(m_root.filePath("cwd")));
    QVERIFY(QDir::setCurrent(m_root.filePath("cwd")));
    // The editor's repair of the course files, as the program installs it with the editor.
    CourseFilesRepair::install(&CourseOpener::repairCourseFiles);
}

void TestCourseTransferStandin::cleanupTestCase()
{
    for (int id : qAsConst(m_courses)) {
        struSqlParam gone;
        gone.iParam2 = 1;
        gone.iParam3 = id;
        CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, gone);
    }
}

void TestCourseTransferStandin::init()
{
    app()->m_settings->m_userId = QString::number(kUser);
    g_courseSearchText.clear();
    iMuBanIndex = -1;
    g_isNewCourse = 0;
    m_home = new CDzsWebPageDialog();
    m_home->resize(1400, 900);
    m_home->showDianZiShuLayoutSlot();
    m_home->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_home));
}

void TestCourseTransferStandin::cleanup()
{
    delete m_noticeReader;
    delete m_boxWatcher;
    delete m_home;
    m_home = nullptr;
    qunsetenv("VEMO_FTP_PASSWORD");
    ServiceSettings::instance().reload();
}

void TestCourseTransferStandin::addCourse(int id, const QString &name, const QString &projectPath)
{
    struSqlParam p;
    p.iParam1 = id;
    p.strParam1 = name;
    p.strParam2 = QStringLiteral("测试课程");
    p.strParam4 = p.strParam5 = QStringLiteral("2024-05-01 10:00:00");
    p.strParam6 = projectPath;
    p.iParam3 = p.iParam4 = kUser;
    p.iParam5 = p.iParam6 = p.iParam7 = p.iParam8 = p.iParam9 = 1;
    QVERIFY(!CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTCOURSE, p).isEmpty());
    m_courses << id;
}

struProjectCourse TestCourseTransferStandin::listed(int id) const
{
    for (const struProjectCourse &c : m_home->courseLayoutDialog()->m_courseList) {
        if (c.project_id == id)
            return c;
    }
    return struProjectCourse();
}

void TestCourseTransferStandin::search(const QString &text)
{
    m_home->form()->lineEdit->setText(text);
    QTest::mouseClick(m_home->form()->pushButton_search, Qt::LeftButton);
}

void TestCourseTransferStandin::chooseFolder(const QString &folder)
{
    Kit::whenModal([](QWidget *w) { return qobject_cast<CDownloadProjectDialog *>(w) != nullptr; },
                   [folder](QWidget *w) {
                       auto *chooser = static_cast<CDownloadProjectDialog *>(w);
                       chooser->form()->lineEdit->setText(folder);
                       QTest::mousePress(chooser->form()->label_queren, Qt::LeftButton);
                   });
}

void TestCourseTransferStandin::readNotice(Notice *notice, const QString &shot)
{
    m_noticeReader = Kit::whenModal([](QWidget *w) { return qobject_cast<FrmMessageBoxDialog *>(w) != nullptr; },
                                    [this, notice, shot](QWidget *w) {
                                        if (!shot.isEmpty())
                                            saveShot(w->grab(), shot);
                                        notice->text = w->findChild<QLabel *>("label_message")->text();
                                        CUploadProcessDialog *box = m_home->uploadProcessDialog();
                                        notice->progressShown = box && box->isVisible();
                                        notice->toast = toast();
                                        w->findChild<QPushButton *>("pushButton_ok")->click();
                                    });
}

void TestCourseTransferStandin::watchPublishingBox(QStringList *states, bool withValues)
{
    // Every state the box shows, from its showing on, each as it is set: a state that lasts
    // a moment is read as well as one that lasts.
    m_boxWatcher = new BoxStates(states, qApp, withValues);
}

void TestCourseTransferStandin::publishFromCard(int id)
{
    Kit::whenModal([](QWidget *w) { return qobject_cast<CFaBuCourseDialog *>(w) != nullptr; },
                   [](QWidget *w) {
                       // Pressed where the pointer is, as a teacher's hand does.
                       QLabel *confirm = static_cast<CFaBuCourseDialog *>(w)->form()->label_queren;
                       QCursor::setPos(confirm->mapToGlobal(confirm->rect().center()));
                       QTest::mousePress(confirm, Qt::LeftButton);
                   });
    press(m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_6_%1").arg(id)));
}

void TestCourseTransferStandin::publishPutsThePackageOnTheServerAndMarksTheCourse()
{
    const QString name = QStringLiteral("发布测试课程");
    const QString project = makeCourse(m_root.filePath("pub"), name, 12);
    QVERIFY(!project.isEmpty());
    addCourse(78301, name, m_root.filePath("pub") + "/");
    search(name);
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    QCOMPARE(list->m_courseList.size(), 1);
    auto *mark = list->findChild<QLabel *>("label_1_2_78301");
    QVERIFY(mark && !mark->isVisible());
    // A package a killed publication left beside the projects.
    QVERIFY(Kit::writeFile(m_root.filePath("pub/workTemp/user_course/78399/78399.zip"), "PK half"));
    const int seq = lastSeq();

    QString question;
    Kit::whenModal([](QWidget *w) { return qobject_cast<CFaBuCourseDialog *>(w) != nullptr; },
                   [&](QWidget *w) {
                       auto *confirm = static_cast<CFaBuCourseDialog *>(w);
                       question = confirm->form()->label->text();
                       saveShot(confirm->grab(), "publish-confirmation");
                       QTest::mousePress(confirm->form()->label_queren, Qt::LeftButton);
                   });
    press(list->findChild<QLabel *>("label_4_6_78301"));
    QCOMPARE(question, QStringLiteral("确认是否上传至云盘，上传后可在其他电脑上登录查看课件"));
    QCOMPARE(faBuProjectCourseList.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(toast(), QStringLiteral("上架成功"), 60000);

    // The package went up under the course name and was unpacked beside itself.
    const QString serverZip = ftpRoot() + "/work/user_course/78301/78301.zip";
    const QStringList entries = Kit::zipEntryNames(serverZip);
    QVERIFY(entries.size() > 12);
    for (const QString &entry : entries)
        QVERIFY2(entry.startsWith(name + "/"), qPrintable(entry));
    QVERIFY(entries.contains(name + "/vemoyw/js/json.js"));
    const auto local = Kit::snapshot(project, Kit::OwnFilesLeftOut);
    QCOMPARE(Kit::snapshot(ftpRoot() + "/work/user_course/78301/" + name), local);
    // The copy is the platform's version now, and says so itself.
    QCOMPARE(CourseCopyRecord::madeFrom(project, 78301), std::optional<CoursePackageVersion>(serverVersion(78301)));
    // Nothing of the upload stays beside the package on the server, nor of any package here.
    QCOMPARE(QDir(ftpRoot() + "/work/user_course/78301").entryList(QDir::Files | QDir::Hidden),
             QStringList{"78301.zip"});
    QCOMPARE(QDir(m_root.filePath("pub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});

    // The old published folder was asked away, then the unpack.
    const QList<QUrlQuery> deletes = requestsTo("/api/Platform/deleteH5File", seq);
    QCOMPARE(deletes.size(), 1);
    QCOMPARE(deletes.first().queryItemValue("FileUrl", QUrl::FullyDecoded), "work/user_course/78301/" + name);
    QCOMPARE(deletes.first().queryItemValue("Type"), QString("1"));
    const QList<QUrlQuery> unzips = requestsTo("/api/Platform/UnZipFn", seq);
    QCOMPARE(unzips.size(), 1);
    QCOMPARE(unzips.first().queryItemValue("fileToUnZip", QUrl::FullyDecoded),
             QString("work/user_course/78301/78301.zip"));
    QCOMPARE(unzips.first().queryItemValue("zipedFolder", QUrl::FullyDecoded), QString("work/user_course/78301/"));
    // Before its folder was taken away the course was marked unpublished: a kill on the way
    // leaves no published course without its folder.
    QStringList steps;
    for (const QJsonValue &v : requestLog()) {
        const QJsonObject e = v.toObject();
        const QString sql = QUrlQuery(e.value("query").toString()).queryItemValue("Sql", QUrl::FullyDecoded);
        if (e.value("seq").toInt() <= seq)
            continue;
        if (sql.contains("js_course_t set `status`") && sql.contains("project_id = 78301"))
            steps << "mark " + sql.section(',', 0, 0).section('=', 1).trimmed();
        else if (e.value("query").toString().contains("78301")
                 && (e.value("path") == "/api/Platform/deleteH5File" || e.value("path") == "/api/Platform/UnZipFn"))
            steps << e.value("path").toString().mid(14);
    }
    QCOMPARE(steps, (QStringList{"mark 0", "deleteH5File", "UnZipFn", "mark 1"}));

    // Marked published on the server and on the refreshed card.
    const QJsonArray rows = queryRows("SELECT status, course_status FROM js_course_t WHERE project_id = 78301");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).toObject().value("status").toInt(), 1);
    QCOMPARE(rows.at(0).toObject().value("course_status").toInt(), 0);
    QCOMPARE(g_uploadCount, 1);
    QVERIFY(!m_home->isPublishPending());
    QTRY_VERIFY(!m_home->uploadProcessDialog()->isVisible());
    mark = list->findChild<QLabel *>("label_1_2_78301");
    QVERIFY(mark && mark->isVisible());
    QCOMPARE(mark->text(), QStringLiteral("已上架"));
    saveShot(m_home->grab(), "course-list-after-publishing");
    if (QScreen *screen = QGuiApplication::primaryScreen())
        saveShot(screen->grabWindow(0), "screen-after-publishing");
}

void TestCourseTransferStandin::wrongFtpPasswordPublishesNothing()
{
    const QString name = QStringLiteral("密码错误课程");
    const QString project = makeCourse(m_root.filePath("wrong"), name, 3);
    QVERIFY(!project.isEmpty());
    addCourse(78302, name, m_root.filePath("wrong") + "/");
    search(name);
    const struProjectCourse course = listed(78302);
    QCOMPARE(course.name, name);

    qputenv("VEMO_FTP_PASSWORD", "not-the-password");
    ServiceSettings::instance().reload();
    const int seq = lastSeq();
    projectCourse = course;
    strCurProjectPath = project;
    Notice notice;
    readNotice(&notice);
    m_home->faBuCourseInfo();
    // The server will not have this account: what it holds is not seen, nothing is sent.
    QTRY_VERIFY_WITH_TIMEOUT(!notice.text.isEmpty(), 60000);
    QVERIFY2(notice.text.contains(QStringLiteral("没有发布，平台上的版本保留不变")), qPrintable(notice.text));
    QVERIFY(!notice.progressShown);

    QVERIFY(!m_home->isPublishPending());
    QVERIFY(m_home->publication()->ftpTools().isEmpty());
    QVERIFY(!m_home->uploadProcessDialog()->isVisible());
    QVERIFY(!QFileInfo::exists(ftpRoot() + "/work/user_course/78302"));
    QVERIFY(!QFileInfo::exists(m_root.filePath("wrong/workTemp")));
    QVERIFY(requestsTo("/api/Platform/UnZipFn", seq).isEmpty());
    QVERIFY(requestsTo("/api/Platform/deleteH5File", seq).isEmpty());
    const QJsonArray rows = queryRows("SELECT status FROM js_course_t WHERE project_id = 78302");
    QCOMPARE(rows.at(0).toObject().value("status").toInt(), 0);
}

// The platform refuses to change the course row: the course is never shown as published
// with a folder that is not whole, and the teacher is told what state it is in.
void TestCourseTransferStandin::refusedStatusUpdateIsNoSuccess_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("refused");     // the state the refused statement sets
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("replaced");  // the published folder was replaced
    QTest::newRow("unpublished mark refused: nothing replaced") << 78316 << 0 << QStringLiteral("上架失败，请重试") << false;
    QTest::newRow("published mark refused: unpublished")
        << 78317 << 1 << QStringLiteral("上架失败：未能将课程标记为已上架，课程现为未上架状态，请重新上架。") << true;
}

void TestCourseTransferStandin::refusedStatusUpdateIsNoSuccess()
{
    QFETCH(int, id);
    QFETCH(int, refused);
    QFETCH(QString, told);
    QFETCH(bool, replaced);
    const QString name = QStringLiteral("标记失败课程%1").arg(id);
    const QString project = makeCourse(m_root.filePath("mark%1").arg(id), name, 3);
    QVERIFY(!project.isEmpty());
    addCourse(id, name, m_root.filePath("mark%1").arg(id) + "/");
    // Published before: its folder is on the server and its row says so.
    const QString published = ftpRoot() + QStringLiteral("/work/user_course/%1/").arg(id) + name;
    QVERIFY(Kit::writeFile(published + "/index.html", "published before"));
    runSql(QStringLiteral("UPDATE js_course_t SET status = 1 WHERE project_id = %1").arg(id), "3");
    search(name);
    const int seq = lastSeq();
    setFault("/api/Platform/ChangeData", "failed",
             QStringLiteral("`status` = %1 ,*where project_id = %2").arg(refused).arg(id), 1);

    projectCourse = listed(id);
    strCurProjectPath = project;
    Notice notice;
    readNotice(&notice);
    m_home->faBuCourseInfo();
    QTRY_COMPARE_WITH_TIMEOUT(notice.text, told, 60000);
    QVERIFY(!notice.progressShown);
    QVERIFY(!m_home->isPublishPending());
    QCOMPARE(queryRows(QStringLiteral("SELECT status FROM js_course_t WHERE project_id = %1").arg(id))
                 .at(0).toObject().value("status").toInt(),
             refused == 0 ? 1 : 0);
    QCOMPARE(requestsTo("/api/Platform/UnZipFn", seq).size(), replaced ? 1 : 0);
    if (replaced) {
        QCOMPARE(Kit::snapshot(published), Kit::snapshot(project, Kit::OwnFilesLeftOut));
        auto *mark = m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_1_2_%1").arg(id));
        QVERIFY(mark && !mark->isVisible());
    } else {
        QCOMPARE(Kit::readFile(published + "/index.html"), QByteArray("published before"));
        QVERIFY(requestsTo("/api/Platform/deleteH5File", seq).isEmpty());
    }
}

// The platform fails to unpack the package: it is asked a second time; when that fails too
// the course is unpublished (it was marked so before its folder went) and the teacher is told
// in a box that waits to be read. Until the platform has answered that the course is in place
// the publishing box shows neither the finished mark nor a full bar.
void TestCourseTransferStandin::failedUnpackLeavesTheCourseUnpublished_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("failures");
    QTest::newRow("first unpack answers failed") << 78318 << "failed" << 1;
    QTest::newRow("both unpacks answer failed") << 78319 << "failed" << 2;
    QTest::newRow("both unpacks answer an error page") << 78320 << "http500" << 2;
}

void TestCourseTransferStandin::failedUnpackLeavesTheCourseUnpublished()
{
    QFETCH(int, id);
    QFETCH(QString, fault);
    QFETCH(int, failures);
    const QString name = QStringLiteral("解压失败课程%1").arg(id);
    const QString project = makeCourse(m_root.filePath("unz%1").arg(id), name, 3);
    QVERIFY(!project.isEmpty());
    addCourse(id, name, m_root.filePath("unz%1").arg(id) + "/");
    const QString published = ftpRoot() + QStringLiteral("/work/user_course/%1/").arg(id) + name;
    QVERIFY(Kit::writeFile(published + "/index.html", "published before"));
    runSql(QStringLiteral("UPDATE js_course_t SET status = 1 WHERE project_id = %1").arg(id), "3");
    search(name);
    auto *mark = m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_1_2_%1").arg(id));
    QVERIFY(mark && mark->isVisible());
    const int seq = lastSeq();
    setFault("/api/Platform/UnZipFn", fault, QStringLiteral("work/user_course/%1/").arg(id), failures);

    projectCourse = listed(id);
    strCurProjectPath = project;
    QStringList states;
    watchPublishingBox(&states);
    Notice notice;
    readNotice(&notice);
    m_home->faBuCourseInfo();
    const bool succeeds = failures < 2;
    if (succeeds) {
        QTRY_COMPARE_WITH_TIMEOUT(toast(), QStringLiteral("上架成功"), 60000);
        QVERIFY(notice.text.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(notice.text,
                                  QStringLiteral("上架失败：平台未能解压课件，课程现为未上架状态，请重新上架。"), 60000);
        // Nothing beside the box says otherwise, and nothing says done.
        QVERIFY(!notice.progressShown);
        QCOMPARE(notice.toast, QString());
    }
    QTRY_VERIFY(!m_home->uploadProcessDialog()->isVisible());
    delete m_boxWatcher;

    // The upload, the platform at work, and only after its answer (when it was yes) done:
    // every state the box showed, in order.
    QStringList expected{QStringLiteral("发布中"), QStringLiteral("正在查看平台上这门课程的版本…"), QStringLiteral("发布中"),
                         QStringLiteral("Uploaded. The platform is putting the course in place, please wait…")};
    if (succeeds)
        expected << QStringLiteral("已完成，请稍候... full done");
    QCOMPARE(states, expected);

    QCOMPARE(requestsTo("/api/Platform/UnZipFn", seq).size(), 2);
    QCOMPARE(requestsTo("/api/Platform/deleteH5File", seq).size(), 2);
    QCOMPARE(queryRows(QStringLiteral("SELECT status FROM js_course_t WHERE project_id = %1").arg(id))
                 .at(0).toObject().value("status").toInt(),
             succeeds ? 1 : 0);
    if (succeeds)
        QCOMPARE(Kit::snapshot(published), Kit::snapshot(project, Kit::OwnFilesLeftOut));
    mark = m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_1_2_%1").arg(id));
    QVERIFY(mark);
    QCOMPARE(mark->isVisible(), succeeds);
    QVERIFY(!QFileInfo::exists(m_root.filePath("unz%1/workTemp").arg(id)));
    saveShot(m_home->grab(), QStringLiteral("course-list-after-unpack-failures-%1").arg(failures));
}

// The file server keeps only half of the package and still answers "226": before any
// platform call the size it holds is compared with the package, and the publication fails
// with the published copy as it was.
void TestCourseTransferStandin::uploadCutShortKeepsThePublishedCopy_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("published");   // a published copy is on the server
    QTest::addColumn<bool>("sizeRefused"); // the server refuses SIZE: its listing tells
    QTest::newRow("re-publication, SIZE answered") << 78321 << true << false;
    QTest::newRow("re-publication, SIZE refused") << 78322 << true << true;
    QTest::newRow("first publication") << 78323 << false << false;
}

void TestCourseTransferStandin::uploadCutShortKeepsThePublishedCopy()
{
    QFETCH(int, id);
    QFETCH(bool, published);
    QFETCH(bool, sizeRefused);
    const QString name = QStringLiteral("截断上传课程%1").arg(id);
    const QString project = makeCourse(m_root.filePath("cut%1").arg(id), name, 4);
    QVERIFY(!project.isEmpty());
    addCourse(id, name, m_root.filePath("cut%1").arg(id) + "/");
    search(name);
    const QString serverCourse = ftpRoot() + QStringLiteral("/work/user_course/%1").arg(id);
    const QString serverZip = serverCourse + QStringLiteral("/%1.zip").arg(id);
    if (published) {
        QVERIFY(Kit::writeFile(serverCourse + "/" + name + "/index.html", "published"));
        QVERIFY(Kit::writeFile(serverCourse + "/" + name + "/vemoyw/js/json.js", "var x = 1;"));
        QVERIFY(Kit::writeFile(serverZip, "the published package"));
        // Her copy was published as it.
        QVERIFY(CourseCopyRecord::remember(project, id, serverVersion(id)));
    }
    const auto before = Kit::snapshot(serverCourse);
    const int status = queryRows(QStringLiteral("SELECT status FROM js_course_t WHERE project_id = %1").arg(id))
                           .at(0).toObject().value("status").toInt();
    // Every file the upload writes in the course's folder, whatever name it travels under.
    const QString folder = QStringLiteral("/ftp/work/user_course/%1/*").arg(id);
    setFault(folder, "cut_upload", "STOR");
    if (sizeRefused)
        setFault(folder, "no_size", "SIZE");
    const int seq = lastSeq();
    CoursePublication publication;
    QString ended;
    followEnding(&publication, &ended);
    publication.start(listed(id), project);
    QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("上架失败，请重试"), 60000);
    setFault(folder, "none", "STOR");
    setFault(folder, "none", "SIZE");

    QVERIFY(!publication.isPending());
    QVERIFY(requestsTo("/api/Platform/deleteH5File", seq).isEmpty());
    QVERIFY(requestsTo("/api/Platform/UnZipFn", seq).isEmpty());
    // The package others fetch and the published folder are as they were; nothing of the
    // upload stays beside them.
    QCOMPARE(Kit::snapshot(serverCourse), before);
    QCOMPARE(queryRows(QStringLiteral("SELECT status FROM js_course_t WHERE project_id = %1").arg(id))
                 .at(0).toObject().value("status").toInt(),
             status);
    // The server did cut it: the check, not luck, stopped the publication.
    bool cut = false;
    for (const QJsonValue &v : requestLog()) {
        const QJsonObject e = v.toObject();
        cut |= e.value("seq").toInt() > seq && e.value("fault").toString() == "cut_upload"
               && e.value("path").toString().startsWith(folder.chopped(1));
    }
    QVERIFY(cut);
}

// A save of the course files killed before each of its changes on disk, then the course
// published from its card, which does not open it: the package on the server holds the three
// navigation files of the old set or of the new one, never a mix or a missing file. While the
// save still stands there (holding the course's lock), publishing and exporting stop with the
// opening's word and send or pack nothing.
void TestCourseTransferStandin::publishingAfterAKilledSaveSendsOneWholeSet()
{
    const int id = 78324;
    const QString name = QStringLiteral("保存中断课程");
    const QString parent = m_root.filePath("killed");
    const QString project = makeCourse(parent, name, 3);
    QVERIFY(!project.isEmpty());
    addCourse(id, name, parent + "/");
    // Published before, so that the teacher's quota does not refuse it.
    runSql(QStringLiteral("UPDATE js_course_t SET status = 1 WHERE project_id = %1").arg(id), "3");
    search(name);
    QList<QByteArray> first = readSet(project);
    QList<QByteArray> second;
    for (const QByteArray &bytes : first) {
        QVERIFY(!bytes.isEmpty());
        second << bytes + kSavedAgain;
    }
    const QString serverCourse = ftpRoot() + QStringLiteral("/work/user_course/%1").arg(id);
    const QString serverZip = serverCourse + QStringLiteral("/%1.zip").arg(id);
    QStringList entries;
    for (const QString &path : navigationFiles(project))
        entries << name + "/" + QDir(project).relativeFilePath(path);
    QCOMPARE(entries.first(), name + "/vemoyw/js/json.js");

    bool keptOld = false;
    bool tookNew = false;
    for (int step = 0;; ++step) {
        QVERIFY2(step < 50, "the save never ended");
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(), {"--save", project, QString::number(step)});
        QVERIFY(saver.waitForStarted());
        while (!saver.canReadLine())
            QVERIFY(saver.waitForReadyRead(60000));
        const QByteArray said = saver.readLine().trimmed();
        if (said == "saved")
            break;
        QVERIFY2(said == "at " + QByteArray::number(step), said.constData());
        const QString where = QStringLiteral("killed before change %1").arg(step);

        if (step == 0) {
            // The save stands there and holds the course: nothing is sent or packed.
            const auto serverBefore = Kit::snapshot(serverCourse);
            const int seq = lastSeq();
            Notice notice;
            readNotice(&notice);
            projectCourse = listed(id);
            publishFromCard(id);
            QTRY_VERIFY_WITH_TIMEOUT(!notice.text.isEmpty(), 60000);
            // The course by its name, never where it lies on this computer.
            QVERIFY2(notice.text.contains("课程“" + name + "”") && !notice.text.contains(project), qPrintable(notice.text));
            QVERIFY(!m_home->isPublishPending());
            QVERIFY(!QFileInfo::exists(parent + "/workTemp"));
            QVERIFY(requestsTo("/api/Platform/UnZipFn", seq).isEmpty());
            QCOMPARE(Kit::snapshot(serverCourse), serverBefore);

            Notice exportNotice;
            readNotice(&exportNotice);
            const QString exportTo = m_root.filePath("killed-export");
            QVERIFY(QDir().mkpath(exportTo));
            CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
            QSignalSpy ended(list, &CDzsCourseLayoutDialog::zipTransferFinished);
            projectCourse = listed(id);
            list->exportCourse(project, exportTo);
            QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
            QCOMPARE(ended.first().first().toBool(), false);
            QCOMPARE(exportNotice.text, notice.text);
            QCOMPARE(QDir(exportTo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
        }
        saver.kill();
        QVERIFY(saver.waitForFinished(60000));

        if (m_home->tipsDialog())
            m_home->tipsDialog()->hide();
        publishFromCard(id);
        QTRY_COMPARE_WITH_TIMEOUT(toast(), QStringLiteral("上架成功"), 60000);
        QList<QByteArray> sent;
        for (const QString &entry : entries)
            sent << Kit::zipEntry(serverZip, entry);
        QVERIFY2(sent == first || sent == second,
                 qPrintable(where + ": the package holds files of two saves or lacks one"));
        (sent == first ? keptOld : tookNew) = true;
        // What went is what the course holds now, whole, and nothing of the save is left in it.
        QCOMPARE(readSet(project), sent);
        QVERIFY2(!QFileInfo::exists(CourseFileSet::commitListPath(project)), qPrintable(where));
        for (const QString &path : navigationFiles(project))
            QVERIFY2(!QFileInfo::exists(CourseFileSet::newFilePath(path)), qPrintable(where));
        // The next save starts from this set and makes the other.
        if (sent == second)
            std::swap(first, second);
    }
    // The kills came before and after the point where a save's new set is whole.
    QVERIFY(keptOld);
    QVERIFY(tookNew);
}

// Two publications of one course in a row, the file server taking each upload slowly: the
// box's bar moves while the package goes up, and the second publication starts from its own
// beginning, never from the first one's end.
void TestCourseTransferStandin::publishingBoxFollowsEachPublication()
{
    const int id = 78325;
    const QString name = QStringLiteral("进度课程");
    const QString project = makeCourse(m_root.filePath("progress"), name, 3);
    QVERIFY(!project.isEmpty());
    // Enough bytes that no socket holds them all: the upload lasts as long as the server reads.
    QByteArray video(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator bytes(id);
    bytes.fillRange(reinterpret_cast<quint32 *>(video.data()), video.size() / 4);
    QVERIFY(Kit::writeFile(project + "/vemoyw/html/video.mp4", video));
    addCourse(id, name, m_root.filePath("progress") + "/");
    search(name);
    const QString folder = QStringLiteral("/ftp/work/user_course/%1/*").arg(id);
    setFault(folder, "slow_upload", "STOR", 0, 40);
    auto restore = qScopeGuard([folder] { setFault(folder, "none", "STOR"); });

    for (int round = 1; round <= 2; ++round) {
        QStringList states;
        watchPublishingBox(&states, true);
        if (m_home->tipsDialog())
            m_home->tipsDialog()->hide();
        publishFromCard(id);
        // Packing: what the box said of the last publication is gone.
        if (CUploadProcessDialog *box = m_home->uploadProcessDialog())
            QVERIFY2(!box->isVisible(), qPrintable(box->findChild<QLabel *>("label_msg")->text()));
        QTRY_COMPARE_WITH_TIMEOUT(toast(), QStringLiteral("上架成功"), 60000);
        delete m_boxWatcher;
        const QString where = QStringLiteral("publication %1: ").arg(round) + states.join(" | ");
        QVERIFY2(!states.isEmpty() && states.first() == QStringLiteral("发布中 0"), qPrintable(where));
        QSet<int> moving;
        int uploaded = -1;
        for (int i = 0; i < states.size(); ++i) {
            const int value = states.at(i).section(' ', 1, 1).toInt();
            if (states.at(i).startsWith(QStringLiteral("发布中")) && value > 0 && value < 90)
                moving.insert(value);
            if (uploaded < 0 && states.at(i).startsWith(QStringLiteral("Uploaded.")))
                uploaded = i;
        }
        // The bar follows the server's reading, not only its first and last piece.
        QVERIFY2(moving.size() >= 3, qPrintable(where));
        QVERIFY2(uploaded > 0, qPrintable(where));
        QVERIFY2(states.last().startsWith(QStringLiteral("已完成")), qPrintable(where));
        for (int i = 0; i < uploaded; ++i)
            QVERIFY2(!states.at(i).startsWith(QStringLiteral("已完成")), qPrintable(where));
    }
}

void TestCourseTransferStandin::openFetchesThePackageIntoTheChosenFolder()
{
    // A course that is on the server only.
    const QString name = QStringLiteral("下载课程");
    const QString source = makeCourse(m_root.filePath("src"), name, 6);
    QVERIFY(!source.isEmpty());
    const auto files = Kit::snapshot(source);
    Kit::Entries entries;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        entries.append({name + "/" + it.key(), it.value()});
    QVERIFY(Kit::writeZip(ftpRoot() + "/work/user_course/78308/78308.zip", entries));
    addCourse(78308, name, m_root.filePath("nowhere") + "/");
    search(name);

    chooseFolder(m_root.filePath("open"));
    QVERIFY(QDir().mkpath(m_root.filePath("open")));
    press(m_home->courseLayoutDialog()->findChild<QLabel *>("label_4_4_78308"));
    QCOMPARE(projectCourse.project_path, m_root.filePath("open") + "/");
    QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown(), 60000);

    QCOMPARE(Kit::snapshot(m_root.filePath("open/") + name, Kit::OwnFilesLeftOut), files);
    // The copy knows which of the platform's publications it is.
    QCOMPARE(CourseCopyRecord::madeFrom(m_root.filePath("open/") + name, 78308),
             std::optional<CoursePackageVersion>(serverVersion(78308)));
    // The course folder is whole: its package is not kept beside it.
    QCOMPARE(QDir(m_root.filePath("open")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
    QCOMPARE(strCurProjectPath, m_root.filePath("open/") + name);
    auto *placeholder = qobject_cast<CPlaceholderEditorPage *>(m_home->dianZiShuMainDialog());
    QVERIFY(placeholder && placeholder->shownText().contains(name));
    QCOMPARE(queryRows("SELECT project_path FROM js_course_t WHERE project_id = 78308")
                 .at(0).toObject().value("project_path").toString(),
             m_root.filePath("open") + "/");
    const QJsonArray paths = queryRows(
        QStringLiteral("SELECT project_path FROM js_project_path WHERE UserID = %1 AND project_id = 78308").arg(kUser));
    QCOMPARE(paths.size(), 1);
    QCOMPARE(paths.at(0).toObject().value("project_path").toString(), m_root.filePath("open"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_home->uploadProcessDialog()->isVisible(), 60000);
}

// A second run: the platform knows the course only at the path of its demo data, the teacher's
// project folder from the first run is still there. 课程设计, then 确认 in the folder box on that
// folder: the course opens from it, nothing is fetched. A slow platform holds the look-ups before
// the box and the opening after it one deadline each, and the teacher is told.
void TestCourseTransferStandin::folderThereOpensOnASecondRun_data()
{
    QTest::addColumn<bool>("slow");
    QTest::newRow("platform answers") << false;
    QTest::newRow("platform slow") << true;
}

void TestCourseTransferStandin::folderThereOpensOnASecondRun()
{
    QFETCH(bool, slow);
    const int id = slow ? 78312 : 78311;
    const QString name = QStringLiteral("再次打开课程%1").arg(id);
    const QString parent = m_root.filePath(QStringLiteral("second-%1").arg(id));
    const QString project = makeCourse(parent, name, 4);
    QVERIFY(!project.isEmpty());
    QVERIFY(Kit::writeFile(project + "/vemoyw/edited.txt", "the first run's edit"));
    const auto files = Kit::snapshot(project);
    QVERIFY(Kit::writeZip(ftpRoot() + QStringLiteral("/work/user_course/%1/%1.zip").arg(id),
                          {{name + "/vemoyw/index.html", "<p>the server's copy</p>"}}));
    addCourse(id, name, m_root.filePath("demo-data-path") + "/");
    search(name);

    QStringList notices;
    DialogRunner::setRunner([&](QDialog *box) {
        if (auto *label = box->findChild<QLabel *>("label_message"))
            notices << label->text();
        return 0;
    });
    auto restore = qScopeGuard([] {
        DialogRunner::setRunner({});
        setFault("/api/Platform/", "none", QString());
        qunsetenv("VEMO_PLATFORM_OPEN_DEADLINE_MS");
        ServiceSettings::instance().reload();
    });
    // Alone, each look-up of a slow platform would take the request's whole time limit.
    const int deadlineMs = 1500;
    qputenv("VEMO_PLATFORM_OPEN_DEADLINE_MS", QByteArray::number(deadlineMs));
    ServiceSettings::instance().reload();
    if (slow)
        setFault("/api/Platform/", "slow", QString(), 0, 2 * CDataInterface::requestTimeoutMs());

    QElapsedTimer toBox;
    qint64 beforeBox = -1;
    Kit::whenModal([](QWidget *w) { return qobject_cast<CDownloadProjectDialog *>(w) != nullptr; },
                   [&](QWidget *w) {
                       beforeBox = toBox.elapsed();
                       auto *chooser = static_cast<CDownloadProjectDialog *>(w);
                       chooser->form()->lineEdit->setText(parent);
                       QTest::mousePress(chooser->form()->label_queren, Qt::LeftButton);
                       toBox.restart();
                   });
    toBox.start();
    press(m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_4_%1").arg(id)));
    const qint64 afterBox = toBox.elapsed();

    QVERIFY(beforeBox >= 0);
    QVERIFY(m_home->isEditorShown());
    QVERIFY(!m_home->isDownloadRunning());
    QVERIFY(!m_home->uploadProcessDialog());
    QCOMPARE(QDir::cleanPath(strCurProjectPath), QDir::cleanPath(project));
    auto *placeholder = qobject_cast<CPlaceholderEditorPage *>(m_home->dianZiShuMainDialog());
    QVERIFY(placeholder && placeholder->shownText().contains(name));
    QCOMPARE(Kit::snapshot(project), files);
    if (!slow) {
        QCOMPARE(notices, QStringList());
        QCOMPARE(queryRows(QStringLiteral("SELECT project_path FROM js_course_t WHERE project_id = %1").arg(id))
                     .at(0).toObject().value("project_path").toString(),
                 parent + "/");
        return;
    }
    // Well under one request's time limit on each side of the box.
    const qint64 bound = deadlineMs + CDataInterface::requestTimeoutMs() / 2;
    QVERIFY2(beforeBox < bound, QByteArray::number(beforeBox));
    QVERIFY2(afterBox < bound, QByteArray::number(afterBox));
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().startsWith(QStringLiteral("平台没有应答")), qPrintable(notices.first()));
}

void TestCourseTransferStandin::downloadedPackageThatClimbsOutWritesNothing()
{
    const QString name = QStringLiteral("越界课程");
    QVERIFY(Kit::writeZip(ftpRoot() + "/work/user_course/78303/78303.zip",
                          {{name + "/vemoyw/index.html", "<p>page</p>"},
                           {"../evil.txt", "evil"},
                           {name + "/../../evil2.txt", "evil"}}));
    const QString parent = m_root.filePath("evil");
    QVERIFY(QDir().mkpath(parent));
    struProjectCourse course;
    course.project_id = 78303;
    course.name = name;
    course.project_path = parent + "/";
    projectCourse = course;
    strCurProjectPath = parent + "/" + name;

    Kit::BoxCloser closer;
    Notice notice;
    readNotice(&notice);
    m_home->InitKeChengFileSlot();
    QVERIFY(m_home->isDownloadRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!m_home->isDownloadRunning(), 60000);

    // One box: the package is at fault, and what to do.
    QCOMPARE(closer.seen, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(notice.text,
                              QStringLiteral("课程没有下载成功。\n课程包不完整或已损坏，没能解压。下载到的课程包和平台上的一样，"
                                             "是平台上的课程包本身坏了，再下载也一样。请告诉学校的平台管理员或负责这门课程的老师，"
                                             "请他们重新发布这门课程。"),
                              60000);
    QVERIFY(!g_zipSucceeded);
    QVERIFY(!QFileInfo::exists(m_root.filePath("evil.txt")));
    QVERIFY(!QFileInfo::exists(m_root.filePath("evil2.txt")));
    // Nothing is left there: no project folder, no unpack folder, no package.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!m_home->isEditorShown());
    QTRY_VERIFY_WITH_TIMEOUT(!m_home->uploadProcessDialog()->isVisible(), 60000);
}

// A fetch into a folder of this computer that cannot take the package: the cause is found there,
// on the spot, and told as this computer's (never as the network's or the platform's); nothing
// is left of the package.
void TestCourseTransferStandin::downloadThisComputerCannotHold_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("folder");   // "shut" to her, or "a file" where the folder belongs
    QTest::addColumn<int>("cause");
    QTest::newRow("folder shut to her") << 78327 << "shut" << EACCES;
    QTest::newRow("a file where the folder belongs") << 78328 << "a file" << ENOTDIR;
}

void TestCourseTransferStandin::downloadThisComputerCannotHold()
{
    QFETCH(int, id);
    QFETCH(QString, folder);
    QFETCH(int, cause);
    const QString name = QStringLiteral("存不下的课程%1").arg(id);
    QVERIFY(Kit::writeZip(ftpRoot() + QStringLiteral("/work/user_course/%1/%1.zip").arg(id),
                          {{name + "/vemoyw/index.html", "<p>page</p>"}}));
    const QString parent = m_root.filePath(QStringLiteral("cannot%1").arg(id));
    if (folder == "shut") {
        // The folders on the way are open to her; the one the package goes into she may only read.
        QVERIFY(QDir().mkpath(parent));
        QVERIFY(QFile::setPermissions(m_root.path(), QFile::permissions(m_root.path()) | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));
    } else {
        QVERIFY(Kit::writeFile(parent, "a file"));
    }
    struProjectCourse course;
    course.project_id = id;
    course.name = name;
    course.project_path = parent + "/";

    CourseDownload download;
    QSignalSpy failed(&download, &CourseDownload::failed);
    QSignalSpy fetched(&download, &CourseDownload::fetched);
    {
        std::unique_ptr<OtherUser> teacher(folder == "shut" ? new OtherUser : nullptr);
        download.start(course, parent + "/" + name);
        QTRY_VERIFY_WITH_TIMEOUT(!download.isRunning(), 60000);
    }
    QCOMPARE(fetched.count(), 0);
    QCOMPARE(failed.count(), 1);
    const QString told = failed.first().first().toString();
    QCOMPARE(told, QStringLiteral("没能把课程包存到这台电脑上。") + FailureAdvice::placingWords(cause));
    // Nothing is there yet to copy elsewhere: another folder is what helps.
    QVERIFY2(told.contains(QStringLiteral("选择")) && !told.contains(QStringLiteral("复制")), qPrintable(told));
    if (folder == "shut")
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    else
        QCOMPARE(Kit::readFile(parent), QByteArray("a file"));
}

// A template's package becomes the new course in the folder it was fetched for, also when
// another course was opened while it was on its way (that course's folder is left as it was).
void TestCourseTransferStandin::templatePackageBecomesTheNewCourse_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("otherOpened");
    QTest::newRow("fetched") << 78304 << false;
    QTest::newRow("another course opened meanwhile") << 78326 << true;
}

void TestCourseTransferStandin::templatePackageBecomesTheNewCourse()
{
    QFETCH(int, id);
    QFETCH(bool, otherOpened);
    // The new-course dialog has made the course folder with its cover already.
    const QString name = QStringLiteral("模板新课程");
    const QString parent = m_root.filePath(QStringLiteral("tpl%1").arg(id));
    const QString folder = parent + "/" + name;
    QVERIFY(Kit::writeFile(folder + "/vemoyw/images/封面.png", "cover"));
    struProjectCourse course;
    course.project_id = id;
    course.name = name;
    course.project_path = parent;
    projectCourse = course;
    strCurProjectPath = folder;
    struProjectCourse muBan;
    muBan.project_id = 5005;
    muBan.name = QStringLiteral("模板课程：语文通用");
    g_muBanCourse = muBan;
    iMuBanIndex = 0;

    m_home->InitKeChengFileSlot();
    const QString other = m_root.filePath(QStringLiteral("tpl%1-other/另一门课").arg(id));
    if (otherOpened) {
        QVERIFY(Kit::writeFile(other + "/vemoyw/js/json.js", "mlData = {}"));
        strCurProjectPath = other;
    }
    const auto otherFiles = Kit::snapshot(other);
    QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown(), 60000);
    QCOMPARE(iMuBanIndex, -1);
    QCOMPARE(strCurProjectPath, folder);
    QCOMPARE(Kit::snapshot(other), otherFiles);
    // The template's overview page, which lists the course from its navigation files.
    QVERIFY(Kit::readFile(folder + "/vemoyw/index.html").contains("<script src=\"frame/js/json.js\"></script>"));
    QVERIFY(Kit::readFile(folder + "/vemoyw/js/json.js").contains("option:\"模板课程：语文通用\""));
    // The template is a course the editor can open: its three navigation files came along.
    for (const char *file : {"/vemoyw/js/json.js", "/vemoyw/frame/js/json.js", "/vemoyw/minFrame/js/json.js"})
        QVERIFY2(!Kit::readFile(folder + file).isEmpty(), file);
    QCOMPARE(Kit::readFile(folder + "/vemoyw/images/封面.png"), QByteArray("cover"));
    // Made while nothing of the new course is published: its first publication asks nothing.
    QCOMPARE(CourseCopyRecord::madeFrom(folder, id), std::optional<CoursePackageVersion>(CoursePackageVersion()));
    // The template's package is gone once it has become the course.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

void TestCourseTransferStandin::templateNotUsedLeavesLaterDownloadsAlone()
{
    // A template whose package is not on the server: the download fails and is over.
    struProjectCourse course;
    course.project_id = 78310;
    course.name = QStringLiteral("模板失败课程");
    course.project_path = m_root.filePath("tplfail");
    projectCourse = course;
    strCurProjectPath = m_root.filePath("tplfail/") + course.name;
    struProjectCourse missing;
    missing.project_id = 78399;
    missing.name = QStringLiteral("不存在的模板");
    g_muBanCourse = missing;
    iMuBanIndex = 0;
    Notice notice;
    readNotice(&notice);
    m_home->InitKeChengFileSlot();
    QTRY_VERIFY_WITH_TIMEOUT(!m_home->isDownloadRunning(), 60000);
    // What was found: the server holds no such package (not a guess at the network or the disk).
    QTRY_COMPARE_WITH_TIMEOUT(notice.text,
                              QStringLiteral("新课程没有建成：课程模板没有下载成功。\n平台上没有这个课程模板的课程包，没有可以下载的。"
                                             "请告诉学校的平台管理员，请他把这个课程模板重新放到平台上；也可以先选别的模板新建课程。"),
                              60000);
    QCOMPARE(iMuBanIndex, -1);
    QVERIFY(!QFileInfo::exists(m_root.filePath("tplfail/78399.zip")));

    // A template left chosen (a course dialog cancelled after a card was picked): a course
    // opened from the server still arrives as itself, not as the template.
    const QString name = QStringLiteral("自己的课程");
    // A course the home opens: its course files are there.
    QVERIFY(Kit::writeZip(ftpRoot() + "/work/user_course/78309/78309.zip",
                          {{name + "/vemoyw/index.html", "own course"},
                           {name + "/vemoyw/js/json.js", "mlData = {}"},
                           {name + "/vemoyw/frame/js/json.js", "frameHref={}"}}));
    addCourse(78309, name, m_root.filePath("nowhere") + "/");
    search(name);
    struProjectCourse muBan;
    muBan.project_id = 5005;
    muBan.name = QStringLiteral("模板课程：语文通用");
    g_muBanCourse = muBan;
    iMuBanIndex = 0;
    QVERIFY(QDir().mkpath(m_root.filePath("open2")));
    chooseFolder(m_root.filePath("open2"));
    press(m_home->courseLayoutDialog()->findChild<QLabel *>("label_4_4_78309"));
    QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown(), 60000);
    QCOMPARE(strCurProjectPath, m_root.filePath("open2/") + name);
    QCOMPARE(Kit::snapshot(strCurProjectPath, Kit::OwnFilesLeftOut),
             (QMap<QString, QByteArray>{{"vemoyw/", ""},
                                        {"vemoyw/index.html", "own course"},
                                        {"vemoyw/js/", ""},
                                        {"vemoyw/js/json.js", "mlData = {}"},
                                        {"vemoyw/frame/", ""},
                                        {"vemoyw/frame/js/", ""},
                                        {"vemoyw/frame/js/json.js", "frameHref={}"}}));
    QCOMPARE(CourseCopyRecord::madeFrom(strCurProjectPath, 78309),
             std::optional<CoursePackageVersion>(serverVersion(78309)));
    QCOMPARE(QDir(m_root.filePath("open2")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

void TestCourseTransferStandin::downloadEndsWithTheCourseItFetched()
{
    const QString name = QStringLiteral("下载中切换课程");
    QVERIFY(Kit::writeZip(ftpRoot() + "/work/user_course/78312/78312.zip",
                          {{name + "/vemoyw/index.html", "fetched"},
                           {name + "/vemoyw/js/json.js", "mlData = {}"},
                           {name + "/vemoyw/frame/js/json.js", "frameHref={}"}}));
    addCourse(78312, name, m_root.filePath("nowhere") + "/");
    search(name);
    const QString parent = m_root.filePath("open3");
    QVERIFY(QDir().mkpath(parent));
    chooseFolder(parent);
    const int seq = lastSeq();
    press(m_home->courseLayoutDialog()->findChild<QLabel *>("label_4_4_78312"));
    QVERIFY(m_home->isDownloadRunning());

    // The progress popup closed, another card is picked while the package is on its way.
    struProjectCourse other;
    other.project_id = 78313;
    other.name = QStringLiteral("另一门课");
    other.project_path = m_root.filePath("elsewhere") + "/";
    projectCourse = other;
    strCurProjectPath = m_root.filePath("elsewhere/") + other.name;

    QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown(), 60000);
    QCOMPARE(strCurProjectPath, parent + "/" + name);
    QCOMPARE(projectCourse.project_id, 78312);
    auto *placeholder = qobject_cast<CPlaceholderEditorPage *>(m_home->dianZiShuMainDialog());
    QVERIFY(placeholder && placeholder->shownText().contains(name));
    bool recorded = false;
    for (const QUrlQuery &q : requestsTo("/api/Platform/ChangeData", seq)) {
        const QString sql = q.queryItemValue("Sql", QUrl::FullyDecoded);
        QVERIFY2(!sql.contains("78313"), qPrintable(sql));
        if (sql.contains("js_project_path") && sql.contains("78312"))
            recorded = sql.contains("'" + parent + "'");
    }
    QVERIFY(recorded);
}

void TestCourseTransferStandin::importOfAnotherCourseIsRefused()
{
    const QString nameA = QStringLiteral("导入课程甲");
    const QString nameB = QStringLiteral("导入课程乙");
    QVERIFY(!makeCourse(m_root.filePath("imp"), nameA, 5).isEmpty());
    QVERIFY(!makeCourse(m_root.filePath("imp"), nameB, 5).isEmpty());
    addCourse(78305, nameA, m_root.filePath("imp") + "/");
    addCourse(78306, nameB, m_root.filePath("imp") + "/");
    search(QStringLiteral("导入课程"));
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    QCOMPARE(list->m_courseList.size(), 2);

    // A's export gives a folder named A.
    QSignalSpy ended(list, &CDzsCourseLayoutDialog::zipTransferFinished);
    chooseFolder(m_root.filePath("out"));
    QVERIFY(QDir().mkpath(m_root.filePath("out")));
    press(list->findChild<QLabel *>("label_4_export_78305"));
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.takeFirst().first().toBool(), true);
    QCOMPARE(listToast(), QStringLiteral("  导出成功  "));

    // Imported into B, it is refused and nothing anywhere changes.
    const auto before = Kit::snapshot(m_root.path());
    const int seq = lastSeq();
    chooseFolder(m_root.filePath("out/") + nameA);
    press(list->findChild<QLabel *>("label_4_import_78306"));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.takeFirst().first().toBool(), false);
    QCOMPARE(listToast(), QStringLiteral("导入错误，导入的文件名和当前的课件不匹配"));
    QVERIFY(!list->isZipTransferRunning());
    QCOMPARE(Kit::snapshot(m_root.path()), before);
    QVERIFY(requestsTo("/api/Platform/ChangeData", seq).isEmpty());
}

void TestCourseTransferStandin::exportThenImportGivesTheSameFiles()
{
    const QString name = QStringLiteral("导入课程甲");
    const QString project = m_root.filePath("imp/") + name;
    search(name);
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    QCOMPARE(list->m_courseList.size(), 1);
    const auto original = Kit::snapshot(project);
    QVERIFY(original.size() > 5);

    QSignalSpy ended(list, &CDzsCourseLayoutDialog::zipTransferFinished);
    const QString out = m_root.filePath("out2");
    QVERIFY(QDir().mkpath(out));
    // A folder of the teacher's beside the export, named like the course id.
    QVERIFY(Kit::writeFile(out + "/78305/mine.txt", "mine"));
    chooseFolder(out);
    press(list->findChild<QLabel *>("label_4_export_78305"));
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.takeFirst().first().toBool(), true);
    QCOMPARE(Kit::snapshot(out + "/" + name), original);
    QVERIFY(QFileInfo::exists(out + "/78305.zip"));

    // The local copy changes; the import brings the exported one back.
    QVERIFY(Kit::writeFile(project + "/vemoyw/js/json.js", "changed"));
    QVERIFY(QFile::remove(project + "/vemoyw/images/bg.png"));
    QVERIFY(Kit::writeFile(project + "/extra.txt", "extra"));
    const int seq = lastSeq();
    chooseFolder(out + "/" + name);
    press(list->findChild<QLabel *>("label_4_import_78305"));
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.takeFirst().first().toBool(), true);
    QCOMPARE(listToast(), QStringLiteral("  导入完成，请点击课程设计打开课件  "));
    QCOMPARE(Kit::snapshot(project), original);
    QCOMPARE(strCurProjectPath, project);

    // The import removed only the packing folder it made.
    QCOMPARE(Kit::readFile(out + "/78305/mine.txt"), QByteArray("mine"));
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"78305", "78305.zip", name}));
    QCOMPARE(QDir(m_root.filePath("imp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"78305.zip", QStringLiteral("导入课程乙"), name}));
    bool recorded = false;
    for (const QUrlQuery &q : requestsTo("/api/Platform/ChangeData", seq)) {
        const QString sql = q.queryItemValue("Sql", QUrl::FullyDecoded);
        if (sql.contains("js_project_path") && sql.contains("78305"))
            recorded = sql.contains("'" + m_root.filePath("imp") + "'");
    }
    QVERIFY(recorded);
}

void TestCourseTransferStandin::importRecordsTheCourseItImported()
{
    const QString name = QStringLiteral("导入中切换课程");
    const QString project = makeCourse(m_root.filePath("imp3"), name, 3);
    const QString source = makeCourse(m_root.filePath("src3"), name, 4);
    QVERIFY(!project.isEmpty() && !source.isEmpty());
    addCourse(78314, name, m_root.filePath("imp3") + "/");
    search(name);
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    QSignalSpy ended(list, &CDzsCourseLayoutDialog::zipTransferFinished);
    const int seq = lastSeq();
    chooseFolder(source);
    press(list->findChild<QLabel *>("label_4_import_78314"));

    // Another card is picked while the package waits to be unpacked.
    struProjectCourse other;
    other.project_id = 78315;
    other.name = QStringLiteral("另一门课");
    other.project_path = m_root.filePath("elsewhere") + "/";
    projectCourse = other;

    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.takeFirst().first().toBool(), true);
    QCOMPARE(Kit::snapshot(project), Kit::snapshot(source));
    bool recorded = false;
    for (const QUrlQuery &q : requestsTo("/api/Platform/ChangeData", seq)) {
        const QString sql = q.queryItemValue("Sql", QUrl::FullyDecoded);
        QVERIFY2(!sql.contains("78315"), qPrintable(sql));
        if (sql.contains("js_project_path") && sql.contains("78314"))
            recorded = sql.contains("'" + m_root.filePath("imp3") + "'");
    }
    QVERIFY(recorded);
}

void TestCourseTransferStandin::deleteRemovesTheCourseAndOnlyItsFolder()
{
    const QString name = QStringLiteral("删除课程");
    const QString parent = m_root.filePath("del");
    QVERIFY(Kit::writeFile(parent + "/" + name + "/vemoyw/index.html", "page"));
    QVERIFY(Kit::writeFile(parent + "/其他/keep.txt", "keep"));
    QVERIFY(Kit::writeFile(ftpRoot() + "/work/user_course/78307/78307.zip", "PK"));
    addCourse(78307, name, parent + "/");
    search(name);
    CDzsCourseLayoutDialog *list = m_home->courseLayoutDialog();
    QCOMPARE(list->m_courseList.size(), 1);

    QString question;
    Kit::whenModal([](QWidget *w) { return qobject_cast<FrmMessageBoxDialog *>(w) != nullptr; },
                   [&](QWidget *w) {
                       auto *box = static_cast<FrmMessageBoxDialog *>(w);
                       question = box->findChild<QLabel *>("label_message")->text();
                       box->findChild<QPushButton *>("pushButton_ok")->click();
                   });
    press(list->findChild<QLabel *>("label_4_7_78307"));
    QCOMPARE(question, QStringLiteral("删除后的资源无法恢复,\n是否删除该资源?"));
    QVERIFY(!QFileInfo::exists(parent + "/" + name));
    QCOMPARE(Kit::readFile(parent + "/其他/keep.txt"), QByteArray("keep"));
    QVERIFY(!QFileInfo::exists(ftpRoot() + "/work/user_course/78307"));
    QCOMPARE(queryRows("SELECT course_status FROM js_course_t WHERE project_id = 78307")
                 .at(0).toObject().value("course_status").toInt(),
             1);
    QVERIFY(list->m_courseList.isEmpty());
    QVERIFY(list->form()->widget_no_content->isVisible());
}

TestCourseTransferStandin::Copies TestCourseTransferStandin::copiesOf(int id, const QString &name, bool fetched,
                                                                     bool colleague)
{
    Copies copies;
    const QString dir = m_root.filePath(QStringLiteral("copies%1").arg(id));
    const QString source = makeCourse(dir + "/source", name, 3);
    if (source.isEmpty())
        return copies;
    const auto files = Kit::snapshot(source);
    Kit::Entries entries;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        entries.append({name + "/" + it.key(), it.value()});
    const QString zip = ftpRoot() + QStringLiteral("/work/user_course/%1/%1.zip").arg(id);
    if (!Kit::writeZip(zip, entries) || !stampPublication(zip, PackagePublication::make()))
        return copies;
    // Published on 2 May at ten.
    const QDateTime first(QDate(2024, 5, 2), QTime(10, 0));
    const struct utimbuf times{time_t(first.toSecsSinceEpoch()), time_t(first.toSecsSinceEpoch())};
    if (::utime(QFile::encodeName(zip).constData(), &times) != 0)
        return copies;
    addCourse(id, name, fetched ? dir + "/nowhere/" : dir + "/mine/");
    runSql(QStringLiteral("UPDATE js_course_t SET status = 1, complete_time = '2024-05-02 10:00:00' WHERE "
                          "project_id = %1")
               .arg(id),
           "3");
    search(name);
    copies.mine = dir + "/mine/" + name;
    copies.first = copies.platform = serverVersion(id);
    copies.completeTime = completeTime(id);
    if (fetched) {
        QDir().mkpath(dir + "/mine");
        chooseFolder(dir + "/mine");
        press(m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_4_%1").arg(id)));
        if (!QTest::qWaitFor([this] { return m_home->isEditorShown(); }, 60000))
            return Copies();
        m_home->showDzsWebPageHomeSlot();
    } else if (makeCourse(dir + "/mine", name, 3).isEmpty()) {
        return Copies();
    }
    if (!colleague)
        return copies;

    // The colleague's computer: the course fetched, a sentence added, published.
    copies.theirs = dir + "/theirs/" + name;
    projectCourse = listed(id);
    projectCourse.project_path = dir + "/theirs/";
    strCurProjectPath = copies.theirs;
    QDir().mkpath(dir + "/theirs");
    m_home->InitKeChengFileSlot();
    if (!QTest::qWaitFor([this] { return m_home->isEditorShown() && !m_home->isDownloadRunning(); }, 60000))
        return Copies();
    m_home->showDzsWebPageHomeSlot();
    Kit::writeFile(copies.theirs + "/vemoyw/html/colleague.txt", "同事加的一句话");
    projectCourse = listed(id);
    strCurProjectPath = copies.theirs;
    if (m_home->tipsDialog())
        m_home->tipsDialog()->hide();
    m_home->faBuCourseInfo();
    if (!QTest::qWaitFor([this] { return toast() == QStringLiteral("上架成功"); }, 60000))
        return Copies();
    copies.platform = serverVersion(id);
    copies.completeTime = completeTime(id);
    return copies;
}

// A colleague fetched the course, added a sentence and published it; the teacher's copy is the
// one she fetched before (also when the colleague then confirmed the course's 基础设置, which
// empties the row's completion time: the version is the package's). 课程设计 opens her folder
// only after saying so: she may fetch the platform's version (her copy then lies beside it under
// a name that says what it is, byte for byte, with its own record) or open her own (the default),
// and nothing is fetched. A fetch that does not come, or comes cut in half, puts hers back and
// says so in a box: what happened, that her copy is as it was, and what to do.
void TestCourseTransferStandin::olderCopyIsNamedAtOpening_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("edited");       // the colleague confirmed 基础设置 after publishing
    QTest::addColumn<bool>("fetch");
    QTest::addColumn<QString>("package");   // the platform's package at the fetch: "whole", "gone" or "half"
    QTest::addColumn<QString>("told");      // the box after the fetch
    const QString kept = QStringLiteral("课程没有下载成功。你本机的这份课程保留不变。\n");
    QTest::newRow("fetches the platform's version") << 78330 << false << true << "whole" << QString();
    QTest::newRow("Enter opens her own") << 78331 << false << false << "whole" << QString();
    QTest::newRow("a fetch that fails puts hers back")
        << 78336 << false << true << "gone"
        << kept + "平台上没有这门课程的课程包，没有可以下载的。请告诉学校的平台管理员或负责这门课程的老师，请他们把这门课程"
                  "重新发布到平台上。";
    QTest::newRow("a fetch cut in half puts hers back")
        << 78337 << false << true << "half"
        << kept + "课程包不完整或已损坏，没能解压。下载到的课程包和平台上的一样，是平台上的课程包本身坏了，再下载也一样。"
                  "请告诉学校的平台管理员或负责这门课程的老师，请他们重新发布这门课程。";
    QTest::newRow("基础设置 edited, fetches") << 78351 << true << true << "whole" << QString();
}

void TestCourseTransferStandin::olderCopyIsNamedAtOpening()
{
    QFETCH(int, id);
    QFETCH(bool, edited);
    QFETCH(bool, fetch);
    QFETCH(QString, package);
    QFETCH(QString, told);
    const bool comes = package == "whole";
    const QString name = QStringLiteral("同事发布课程%1").arg(id);
    const Copies copies = copiesOf(id, name, true, true);
    QVERIFY(!copies.theirs.isEmpty());
    QCOMPARE(CourseCopyRecord::madeFrom(copies.theirs, id), std::optional<CoursePackageVersion>(copies.platform));
    QCOMPARE(CourseCopyRecord::madeFrom(copies.mine, id), std::optional<CoursePackageVersion>(copies.first));
    QVERIFY(copies.platform != copies.first);
    if (edited) {
        editSettings(listed(id));
        QCOMPARE(completeTime(id), QString());
    }
    const auto mine = Kit::snapshot(copies.mine);
    const QString published = ftpRoot() + QStringLiteral("/work/user_course/%1/").arg(id) + name;
    QCOMPARE(Kit::readFile(published + "/vemoyw/html/colleague.txt"), QByteArray("同事加的一句话"));
    search(name);

    QString asked;
    QString after;
    const auto isBox = [](QWidget *w) { return qobject_cast<FrmMessageBoxDialog *>(w) != nullptr; };
    QPointer<QTimer> answering = Kit::whenModal(isBox, [&](QWidget *w) {
        asked = w->findChild<QLabel *>("label_message")->text();
        saveShot(w->grab(), "newer-version-on-the-platform");
        // The package goes, or is cut, between the look at it and its fetch.
        const QString zip = ftpRoot() + QStringLiteral("/work/user_course/%1/%1.zip").arg(id);
        if (package == "gone")
            QFile::remove(zip);
        if (package == "half")
            QFile::resize(zip, QFileInfo(zip).size() / 2);
        if (fetch)
            w->findChild<QPushButton *>("pushButton_ok")->click();
        else
            QTest::keyClick(w, Qt::Key_Return);
    });
    // The box after the offer: a package found gone is told before the press returns.
    QPointer<QTimer> reading = Kit::whenModal(
        [&](QWidget *w) {
            return isBox(w) && !asked.isEmpty() && w->findChild<QLabel *>("label_message")->text() != asked;
        },
        [&](QWidget *w) {
            after = w->findChild<QLabel *>("label_message")->text();
            saveShot(w->grab(), QStringLiteral("fetch-failed-%1").arg(package));
            w->findChild<QPushButton *>("pushButton_ok")->click();
        });
    press(m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_4_%1").arg(id)));
    delete answering;
    QVERIFY2(asked.contains(copies.platform.shownTime()) && asked.contains(QStringLiteral("2024-05-02 10:00:00")),
             qPrintable(asked));
    if (comes) {
        QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown() && !m_home->isDownloadRunning(), 60000);
        QCOMPARE(strCurProjectPath, copies.mine);
        QCOMPARE(after, QString());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(after, told, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_home->isDownloadRunning(), 60000);
        QVERIFY(!m_home->isEditorShown());
        // One box, in the teacher's words: no English, no path.
        QVERIFY2(!after.contains(QRegularExpression("[A-Za-z]{3,}")) && !after.contains(m_root.path()), qPrintable(after));
    }
    delete reading;

    const QString parent = CoursePackagePaths::withoutLastPart(copies.mine);
    const QStringList there = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!fetch || !comes) {
        // Her copy is where it was, as it was.
        QCOMPARE(there, QStringList{name});
        QCOMPARE(Kit::snapshot(copies.mine), mine);
        QCOMPARE(CourseCopyRecord::madeFrom(copies.mine, id), std::optional<CoursePackageVersion>(copies.first));
        return;
    }
    // The platform's version, the colleague's sentence with it, in her folder; hers beside it.
    QCOMPARE(Kit::snapshot(copies.mine, Kit::OwnFilesLeftOut), Kit::snapshot(published));
    QCOMPARE(there.size(), 2);
    const QString aside = there.at(0) == name ? there.at(1) : there.at(0);
    QVERIFY2(aside.startsWith(name + QStringLiteral("（本机旧副本 ")), qPrintable(aside));
    QVERIFY2(asked.contains(aside), qPrintable(asked));
    QCOMPARE(Kit::snapshot(parent + "/" + aside), mine);
    QCOMPARE(CourseCopyRecord::madeFrom(copies.mine, id), std::optional<CoursePackageVersion>(copies.platform));
    QCOMPARE(CourseCopyRecord::madeFrom(parent + "/" + aside, id), std::optional<CoursePackageVersion>(copies.first));
}

// Her copy kept aside for the platform's version is found on the course's card and opens there
// as the course, in the editor, from its own folder; it is not published from there.
void TestCourseTransferStandin::keptCopyOpensFromTheCard()
{
    const int id = 78352;
    const QString name = QStringLiteral("旧副本课程%1").arg(id);
    const Copies copies = copiesOf(id, name, true, true);
    QVERIFY(!copies.theirs.isEmpty());
    search(name);
    QVERIFY(!m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_kept_%1").arg(id)));
    QPointer<QTimer> answering =
        Kit::whenModal([](QWidget *w) { return qobject_cast<FrmMessageBoxDialog *>(w) != nullptr; },
                       [&](QWidget *w) { w->findChild<QPushButton *>("pushButton_ok")->click(); });
    press(m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_4_%1").arg(id)));
    delete answering;
    QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown() && !m_home->isDownloadRunning(), 60000);
    QTRY_VERIFY(!m_home->uploadProcessDialog()->isVisible());
    const QList<CourseVersionCheck::KeptCopy> kept = CourseVersionCheck::keptCopies(copies.mine);
    QCOMPARE(kept.size(), 1);

    m_home->showDzsWebPageHomeSlot();
    search(name);
    auto *label = m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_kept_%1").arg(id));
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("本机旧副本"));
    QVERIFY(label->toolTip().contains(name + QStringLiteral("（本机旧副本")));
    saveShot(m_home->grab(), "course-card-with-a-kept-copy");
    press(label);
    QTRY_VERIFY(m_home->isEditorShown());
    QCOMPARE(strCurProjectPath, kept.first().path);
    QCOMPARE(projectCourse.project_id, id);
    QVERIFY2(toast().contains(QFileInfo(kept.first().path).fileName()), qPrintable(toast()));
    saveScreenShot("kept-copy-opened");
    QVERIFY(qobject_cast<CPlaceholderEditorPage *>(m_home->dianZiShuMainDialog())
                ->shownText()
                .contains(name));

    // The editor's 上传 of it: told where her edits are and how they get into the course; nothing
    // sent.
    const auto server = Kit::snapshot(ftpRoot() + QStringLiteral("/work/user_course/%1").arg(id));
    Notice notice;
    readNotice(&notice, "kept-copy-not-published");
    m_home->faBuCourseInfo();
    QTRY_VERIFY(!notice.text.isEmpty());
    QCOMPARE(notice.text, CourseVersionCheck::keptCopyText(kept.first().path));
    QVERIFY2(notice.text.contains(QFileInfo(kept.first().path).fileName())
                 && notice.text.contains(QStringLiteral("修改只保存在这份旧副本里"))
                 && notice.text.contains(QStringLiteral("课程设计")),
             qPrintable(notice.text));
    QCOMPARE(Kit::snapshot(ftpRoot() + QStringLiteral("/work/user_course/%1").arg(id)), server);
    QVERIFY(!m_home->isPublishPending());
}

// Her copy lacks a course file the opening reads (the frame file gone, or a folder in its place),
// or is shut to her: the editor does not open it. 课程设计 on its card says what was found and
// offers what works: the course fetched anew from the platform, her copy kept aside (and opened
// again from the card's 本机旧副本), which she may decline; where the platform holds no package she
// reads that and what to do instead; a copy shut to her is said to be shut. A refused opening
// leaves her at the course list, its cards there.
void TestCourseTransferStandin::incompleteCopyFromTheCard_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("broken");   // "frame gone", "frame a folder" or "folder shut"
    QTest::addColumn<bool>("package");     // the platform holds the course's package
    QTest::addColumn<bool>("fetch");       // her answer to the offer
    QTest::addColumn<QString>("told");     // what the first box says
    const QString offer = QStringLiteral("课程“%1”在这台电脑上的这一份不完整：课程的栏目列表不在了或已损坏，打不开。\n\n要从平台重新"
                                         "下载这门课程吗？本机这份不会删除，会改名为“%1（本机旧副本 ");
    QTest::newRow("frame file gone, fetched anew") << 78381 << "frame gone" << true << true << offer;
    QTest::newRow("frame file a folder, fetched anew") << 78382 << "frame a folder" << true << true << offer;
    QTest::newRow("frame file gone, not now") << 78383 << "frame gone" << true << false << offer;
    QTest::newRow("frame file gone, no package on the platform")
        << 78384 << "frame gone" << false << false
        << QStringLiteral("课程“%1”在这台电脑上的这一份不完整：课程的栏目列表不在了或已损坏，打不开。平台上没有这门课程的课程包，"
                          "不能从平台重新下载。请把一份完整的课程文件夹（备份或U盘里的，或者同事那里的）复制过来，替换这一份。");
    QTest::newRow("course folder shut to her")
        << 78385 << "folder shut" << true << false << QStringLiteral("课程“%1”打不开：你没有读取课程文件夹的权限");
}

void TestCourseTransferStandin::incompleteCopyFromTheCard()
{
    QFETCH(int, id);
    QFETCH(QString, broken);
    QFETCH(bool, package);
    QFETCH(bool, fetch);
    QFETCH(QString, told);
    const QString name = QStringLiteral("残缺课程%1").arg(id);
    const Copies copies = copiesOf(id, name, true, false);
    QVERIFY(!copies.mine.isEmpty());
    const QString frame = NavigationFiles::frameFilePath(copies.mine);
    if (broken != "folder shut") {
        QVERIFY(QFile::remove(frame));
        if (broken == "frame a folder")
            QVERIFY(QDir().mkpath(frame));
    }
    const auto before = Kit::snapshot(copies.mine);
    if (!package)
        QVERIFY(QFile::remove(ftpRoot() + QStringLiteral("/work/user_course/%1/%1.zip").arg(id)));
    if (broken == "folder shut") {
        // The folders on the way are open to her, the course's own is not.
        QVERIFY(QFile::setPermissions(m_root.path(), QFile::permissions(m_root.path()) | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(copies.mine, {}));
    }
    const QFile::Permissions folderModes = QFile::permissions(QFileInfo(copies.mine).path());
    auto reopen = qScopeGuard([&] { QFile::setPermissions(copies.mine, folderModes); });

    // The editor itself, as the program has it.
    delete m_home;
    CDzsWebPageDialog::setEditorPageFactory([] { return new CDianZiShuMainDialog(); });
    auto factory = qScopeGuard([] { CDzsWebPageDialog::setEditorPageFactory({}); });
    m_home = new CDzsWebPageDialog();
    m_home->resize(1400, 900);
    m_home->showDianZiShuLayoutSlot();
    m_home->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_home));
    search(name);

    QStringList boxes;
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<FrmMessageBoxDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QString text = box->findChild<QLabel *>("label_message")->text();
        if (!boxes.isEmpty() && boxes.last() == text)
            return;
        boxes << text;
        saveShot(box->grab(), QStringLiteral("incomplete-copy-%1-%2").arg(id).arg(boxes.size()));
        auto *cancel = box->findChild<QPushButton *>("pushButton_cancel");
        if (!fetch && cancel && cancel->isVisible())
            cancel->click();
        else
            box->findChild<QPushButton *>("pushButton_ok")->click();
    });
    answering.start(20);
    {
        std::unique_ptr<OtherUser> teacher(broken == "folder shut" ? new OtherUser : nullptr);
        press(m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_4_%1").arg(id)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 20000);
    QVERIFY2(boxes.first().startsWith(told.arg(name)), qPrintable(boxes.first()));
    QVERIFY2(!boxes.first().contains(m_root.path()), qPrintable(boxes.first()));

    const QList<CourseVersionCheck::KeptCopy> kept = CourseVersionCheck::keptCopies(copies.mine);
    if (fetch) {
        // Fetched anew into her folder, whole; hers beside it as it was, named in the offer.
        QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown() && !m_home->isDownloadRunning(), 60000);
        QCOMPARE(strCurProjectPath, copies.mine);
        // The editor has read it (and backed its course files up), as it reads every course.
        const QString source = m_root.filePath(QStringLiteral("copies%1/source/").arg(id)) + name;
        QCOMPARE(readSet(copies.mine), readSet(source));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(Kit::snapshot(kept.first().path), before);
        QVERIFY2(boxes.first().contains(QFileInfo(kept.first().path).fileName()), qPrintable(boxes.first()));
        QCOMPARE(boxes.size(), 1);
        return;
    }
    // Nothing fetched, nothing moved: she is at the list, the course's card there.
    QCOMPARE(boxes.size(), 1);
    QVERIFY(!m_home->isEditorShown());
    QVERIFY(!m_home->isDownloadRunning());
    auto *card = m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_4_%1").arg(id));
    QVERIFY(card && card->isVisible());
    saveShot(m_home->grab(), QStringLiteral("incomplete-copy-list-%1").arg(id));
    QVERIFY(kept.isEmpty());
    reopen.dismiss();
    QVERIFY(QFile::setPermissions(copies.mine, folderModes));
    QCOMPARE(Kit::snapshot(copies.mine), before);
}

// Publishing a copy over the platform's version: the teacher is asked first when the platform
// holds a publication her copy was not made from (a colleague's, also after the colleague's
// 基础设置 emptied the row's completion time; or her copy kept aside and put back by hand in its
// folder's place), or one it may not hold (a copy made before versions were recorded); Enter
// keeps the platform's version, untouched, and she is told so. The button that replaces never
// comes up under the pointer that pressed 确认: a double click keeps the platform's version.
// A copy made from the platform's version publishes without a question.
void TestCourseTransferStandin::olderCopyAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("fetched");     // her copy was fetched (its publication is known)
    QTest::addColumn<bool>("colleague");   // a colleague published after
    QTest::addColumn<QString>("then");     // what happened then: "", "edited" (基础设置), "putBack",
                                           // "sameSecond" (another publication of her copy's size and second)
    QTest::addColumn<QString>("answer");   // "" when no question is to come; "enter", "replace", "double"
    QTest::addColumn<QString>("said");     // in the question
    QTest::newRow("older copy, Enter") << 78332 << true << true << "" << "enter" << QStringLiteral("比本机这份新");
    QTest::newRow("older copy, replace") << 78333 << true << true << "" << "replace" << QStringLiteral("比本机这份新");
    QTest::newRow("older copy, double click") << 78353 << true << true << "" << "double"
                                              << QStringLiteral("比本机这份新");
    QTest::newRow("older copy, 基础设置 edited") << 78354 << true << true << "edited" << "enter"
                                                 << QStringLiteral("比本机这份新");
    QTest::newRow("copy kept aside, put back") << 78355 << true << true << "putBack" << "enter"
                                               << QStringLiteral("比本机这份新");
    QTest::newRow("another publication in her copy's second, of its size")
        << 78358 << true << false << "sameSecond" << "enter" << QStringLiteral("比本机这份新");
    QTest::newRow("copy of unknown origin, Enter") << 78334 << false << false << "" << "enter"
                                                   << QStringLiteral("无法确定它是否包含平台上的版本");
    QTest::newRow("copy of the platform's version") << 78335 << true << false << "" << "" << QString();
    QTest::newRow("copy of the platform's version, 基础设置 edited") << 78356 << true << false << "edited" << ""
                                                                     << QString();
}

void TestCourseTransferStandin::olderCopyAsksBeforeReplacing()
{
    QFETCH(int, id);
    QFETCH(bool, fetched);
    QFETCH(bool, colleague);
    QFETCH(QString, then);
    QFETCH(QString, answer);
    QFETCH(QString, said);
    const QString name = QStringLiteral("覆盖发布课程%1").arg(id);
    const Copies copies = copiesOf(id, name, fetched, colleague);
    QVERIFY(!copies.mine.isEmpty());
    if (then == "edited") {
        editSettings(listed(id));
        QCOMPARE(completeTime(id), QString());
    } else if (then == "putBack") {
        // She fetched the platform's version, her copy kept aside; later she put hers back in
        // the course's folder by hand, the fetched one moved away.
        search(name);
        QPointer<QTimer> fetching =
            Kit::whenModal([](QWidget *w) { return qobject_cast<FrmMessageBoxDialog *>(w) != nullptr; },
                           [](QWidget *w) { w->findChild<QPushButton *>("pushButton_ok")->click(); });
        press(m_home->courseLayoutDialog()->findChild<QLabel *>(QStringLiteral("label_4_4_%1").arg(id)));
        delete fetching;
        QTRY_VERIFY_WITH_TIMEOUT(m_home->isEditorShown() && !m_home->isDownloadRunning(), 60000);
        m_home->showDzsWebPageHomeSlot();
        const QList<CourseVersionCheck::KeptCopy> kept = CourseVersionCheck::keptCopies(copies.mine);
        QCOMPARE(kept.size(), 1);
        QVERIFY(QDir().rename(copies.mine, copies.mine + "-fetched"));
        QVERIFY(QDir().rename(kept.first().path, copies.mine));
    } else if (then == "sameSecond") {
        const QString zip = serverZip(id);
        const QDateTime placed = QFileInfo(zip).lastModified();
        QVERIFY(Kit::writeFile(zip, anotherPublication(Kit::readFile(zip))));
        QVERIFY(setChanged(zip, placed));
        QCOMPARE(serverVersion(id).placed(), copies.first.placed());
        QCOMPARE(serverVersion(id).size(), copies.first.size());
    }
    const QString completed = completeTime(id);
    search(name);
    const QString serverCourse = ftpRoot() + QStringLiteral("/work/user_course/%1").arg(id);
    const auto serverBefore = Kit::snapshot(serverCourse);
    const int seq = lastSeq();

    QString asked;
    bool underPointer = false;
    const auto isBox = [](QWidget *w) {
        auto *box = qobject_cast<FrmMessageBoxDialog *>(w);
        return box && box->findChild<QLabel *>("label_message")->text().contains(QStringLiteral("平台上"));
    };
    QPointer<QTimer> answering = Kit::whenModal(isBox, [&](QWidget *w) {
        asked = w->findChild<QLabel *>("label_message")->text();
        auto *replace = w->findChild<QPushButton *>("pushButton_ok");
        saveShot(w->grab(), "publishing-over-a-newer-version");
        if (answer == "double")
            saveScreenShot("question-over-the-upload-box-the-pointer-ringed");
        const QRect replaceOnScreen(replace->mapToGlobal(QPoint(0, 0)), replace->size());
        underPointer = replaceOnScreen.contains(QCursor::pos());
        qDebug() << "the pointer at" << QCursor::pos() << "the replacing button at" << replaceOnScreen << "under it:"
                 << QApplication::widgetAt(QCursor::pos());
        if (answer == "replace") {
            replace->click();
        } else if (answer == "double") {
            // The second click of the double click, where the pointer is.
            QWidget *under = QApplication::widgetAt(QCursor::pos());
            if (under)
                QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(QCursor::pos()));
            if (w->isVisible())
                QTest::keyClick(w, Qt::Key_Return);
        } else {
            QTest::keyClick(w, Qt::Key_Return);
        }
    });
    if (m_home->tipsDialog())
        m_home->tipsDialog()->hide();
    if (answer == "double") {
        // From the editor: its 主页 asks "是否要上传课件？", and its 确定, pressed where the pointer
        // is, publishes (the box is of the question's kind and place).
        projectCourse = listed(id);
        strCurProjectPath = copies.mine;
        g_messageBoxCode = MsgUploadPorjectCourse;
        FrmMessageBoxDialog upload;
        upload.setMessage(QStringLiteral("是否要上传课件？"), 0);
        connect(&upload, &FrmMessageBoxDialog::uploadPorjectCourse, m_home, &CDzsWebPageDialog::faBuCourseInfo);
        Kit::whenModal([&upload](QWidget *w) { return w == &upload; },
                       [](QWidget *w) {
                           auto *ok = w->findChild<QPushButton *>("pushButton_ok");
                           QCursor::setPos(ok->mapToGlobal(ok->rect().center()));
                           QTest::mouseClick(ok, Qt::LeftButton);
                       });
        upload.exec();
    } else {
        publishFromCard(id);
    }
    // The question comes, when it comes, before the packing.
    delete answering;
    QVERIFY(!underPointer);
    const bool replaces = answer.isEmpty() || answer == "replace";
    if (replaces)
        QTRY_COMPARE_WITH_TIMEOUT(toast(), QStringLiteral("上架成功"), 60000);
    QCOMPARE(asked.isEmpty(), answer.isEmpty());
    if (!answer.isEmpty())
        QVERIFY2(asked.contains(said) && asked.contains(copies.platform.shownTime()), qPrintable(asked));
    if (!replaces) {
        // Nothing was packed, sent or asked of the platform; its version stays whole.
        QCOMPARE(toast(), QStringLiteral("没有发布，平台上的版本保留不变。"));
        saveScreenShot("kept-the-platforms-version");
        QVERIFY(!m_home->isPublishPending());
        QCOMPARE(Kit::snapshot(serverCourse), serverBefore);
        QVERIFY(requestsTo("/api/Platform/UnZipFn", seq).isEmpty());
        QVERIFY(requestsTo("/api/Platform/deleteH5File", seq).isEmpty());
        QCOMPARE(completeTime(id), completed);
        return;
    }
    QCOMPARE(Kit::snapshot(serverCourse + "/" + name), Kit::snapshot(copies.mine, Kit::OwnFilesLeftOut));
    QVERIFY(completeTime(id) != completed);
    QVERIFY(serverVersion(id) != copies.platform);
    // Her copy is the platform's version now: the next publication asks nothing.
    QCOMPARE(CourseCopyRecord::madeFrom(copies.mine, id), std::optional<CoursePackageVersion>(serverVersion(id)));
}

// A colleague's publication that lands while hers is packed or sent is not replaced: right
// before her package would take the platform's name the server is asked again, and she is asked
// as at 发布, the question saying that it came meanwhile. Enter keeps the colleague's, whole, with
// nothing of hers left beside it, and says so; replacing sends hers again. So also where the
// colleague's package is of her package's size and second (another publication), and on a server
// that tells neither MDTM nor SIZE. A package never carries the copy's record.
void TestCourseTransferStandin::colleaguePublishesMeanwhile_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("when");     // "packing" or "uploading": when the colleague's lands
    QTest::addColumn<QString>("theirs");   // "other" (another course text) or "sameSecond" (her package's size and second)
    QTest::addColumn<QString>("server");   // "" or the fault that takes MDTM and SIZE away
    QTest::addColumn<QString>("answer");   // "enter" or "replace"
    QTest::newRow("while packed, Enter") << 78360 << "packing" << "other" << "" << "enter";
    QTest::newRow("while sent, Enter") << 78361 << "uploading" << "other" << "" << "enter";
    QTest::newRow("while sent, replace") << 78362 << "uploading" << "other" << "" << "replace";
    QTest::newRow("same second and size, while packed, Enter") << 78363 << "packing" << "sameSecond" << "" << "enter";
    QTest::newRow("no MDTM nor SIZE (500), while sent, Enter") << 78364 << "uploading" << "other" << "no_mdtm_size"
                                                               << "enter";
    QTest::newRow("no MDTM nor SIZE (502), same second and size, while packed, replace")
        << 78365 << "packing" << "sameSecond" << "mdtm_size_502" << "replace";
}

void TestCourseTransferStandin::colleaguePublishesMeanwhile()
{
    QFETCH(int, id);
    QFETCH(QString, when);
    QFETCH(QString, theirs);
    QFETCH(QString, server);
    QFETCH(QString, answer);
    const QString name = QStringLiteral("同时发布课程%1").arg(id);
    const QString parent = m_root.filePath(QStringLiteral("meanwhile%1").arg(id));
    const QString project = makeCourse(parent, name, 6);
    QVERIFY(!project.isEmpty());
    addCourse(id, name, parent + "/");
    search(name);
    const QString serverCourse = ftpRoot() + QStringLiteral("/work/user_course/%1").arg(id);
    const QString zip = serverZip(id);
    const QString folder = QStringLiteral("/ftp/work/user_course/%1/*").arg(id);
    auto faultsOff = qScopeGuard([folder] {
        for (const char *match : {"SIZE", "MDTM", "STOR"})
            setFault(folder, "none", match);
    });
    if (!server.isEmpty()) {
        setFault(folder, server, "SIZE");
        setFault(folder, server, "MDTM");
    }
    // A question where none belongs is answered as Enter answers it, and counts against the run.
    QStringList unasked;
    const auto isQuestion = [](QWidget *w) {
        auto *box = qobject_cast<FrmMessageBoxDialog *>(w);
        return box && box->findChild<QLabel *>("label_message")->text().contains(QStringLiteral("平台上"));
    };
    QPointer<QTimer> stray = Kit::whenModal(isQuestion, [&](QWidget *w) {
        unasked << w->findChild<QLabel *>("label_message")->text();
        QTest::keyClick(w, Qt::Key_Return);
    });
    QPointer<OnShow<ZipProgressDialog>> whilePacked;
    QPointer<QTimer> answering;
    // Whatever way the case ends, nothing of it answers or acts in the next.
    auto watchersOff = qScopeGuard([&] {
        delete stray;
        delete whilePacked;
        delete answering;
    });

    // Her publication: her copy is the platform's version.
    CoursePublication publication;
    QString ended;
    followEnding(&publication, &ended);
    publication.start(listed(id), project);
    QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("published"), 60000);
    delete stray;
    QCOMPARE(unasked, QStringList());
    const std::optional<CoursePackageVersion> first = CourseCopyRecord::madeFrom(project, id);
    QVERIFY(first.has_value());

    // Then she adds a sentence and publishes again; the colleague's lands on the way.
    QVERIFY(Kit::writeFile(project + "/vemoyw/html/mine.txt", "她加的一句话"));
    QByteArray colleague;
    if (theirs == "other") {
        const QString made = parent + "/theirs.zip";
        QVERIFY(Kit::writeZip(made, {{name + "/vemoyw/html/colleague.txt", QByteArray("同事加的一句话")}}));
        QVERIFY(stampPublication(made, PackagePublication::make()));
        colleague = Kit::readFile(made);
    } else {
        colleague = anotherPublication(Kit::readFile(zip));
    }
    const QDateTime placed = QFileInfo(zip).lastModified();
    const auto land = [&] {
        QVERIFY(Kit::writeFile(zip, colleague));
        if (theirs == "sameSecond")
            QVERIFY(setChanged(zip, placed));
    };
    if (when == "packing")
        whilePacked = new OnShow<ZipProgressDialog>(land);
    else
        setFault(folder, "slow_upload", "STOR", 0, 1000);   // a second before each piece is taken

    QString asked;
    answering = Kit::whenModal(isQuestion, [&](QWidget *w) {
        asked = w->findChild<QLabel *>("label_message")->text();
        saveShot(w->grab(), "published-meanwhile");
        if (answer == "replace")
            w->findChild<QPushButton *>("pushButton_ok")->click();
        else
            QTest::keyClick(w, Qt::Key_Return);
    });
    const int seq = lastSeq();
    search(name);
    ended.clear();
    publication.start(listed(id), project);
    if (when == "uploading") {
        // Her upload under its own name has begun: the colleague's lands now.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(serverCourse).entryList({"*.part"}, QDir::Files).isEmpty(), 60000);
        land();
        setFault(folder, "none", "STOR");
    }
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 60000);
    QVERIFY2(asked.contains(QStringLiteral("就在这次打包、上传的时候")) && asked.contains(QStringLiteral("比本机这份新")),
             qPrintable(asked));
    if (answer == "enter") {
        QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("没有发布，平台上的版本保留不变。"), 60000);
        QVERIFY(!publication.isPending());
        // The colleague's, whole, alone in its folder; nothing asked of the platform; her copy
        // still says what it was made from.
        QCOMPARE(Kit::readFile(zip), colleague);
        QCOMPARE(QDir(serverCourse).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("%1.zip").arg(id)});
        QVERIFY(requestsTo("/api/Platform/UnZipFn", seq).isEmpty());
        QCOMPARE(CourseCopyRecord::madeFrom(project, id), first);
        QVERIFY(!QFileInfo::exists(parent + "/workTemp"));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("published"), 60000);
    // Hers, as she chose, under a publication of its own; her copy is that version now.
    const QString published = PackagePublication::ofFile(zip);
    QVERIFY(!first->publication().isEmpty() && !published.isEmpty() && published != first->publication()
            && published != PackagePublication::fromTail(colleague.right(PackagePublication::kTailBytes)));
    QCOMPARE(Kit::snapshot(serverCourse + "/" + name), Kit::snapshot(project, Kit::OwnFilesLeftOut));
    QCOMPARE(CourseCopyRecord::madeFrom(project, id).value_or(CoursePackageVersion()).publication(), published);
    // Her copy's record stays out of the package it went up in.
    QVERIFY(QFileInfo::exists(project + "/" + CourseCopyRecord::fileName()));
    const QStringList entries = Kit::zipEntryNames(zip);
    QVERIFY(entries.contains(name + "/vemoyw/html/mine.txt"));
    QVERIFY(!entries.contains(name + "/" + CourseCopyRecord::fileName()));
}

// A course file server that knows neither MDTM nor SIZE (500 or 502 answers) is never read as
// holding no package: a course never published there publishes without a word (not called
// published already), her own publication is hers the next time (named by its publication), and
// a colleague's newer one is named as newer and kept by Enter.
void TestCourseTransferStandin::serverWithoutMdtmOrSize_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("before");   // "never" published, "hers" (her copy's), "colleague" (a newer one)
    QTest::newRow("never published (500)") << 78370 << "no_mdtm_size" << "never";
    QTest::newRow("never published (502)") << 78371 << "mdtm_size_502" << "never";
    QTest::newRow("her own publication (500)") << 78372 << "no_mdtm_size" << "hers";
    QTest::newRow("her own publication (502)") << 78373 << "mdtm_size_502" << "hers";
    QTest::newRow("a colleague's newer one (500)") << 78374 << "no_mdtm_size" << "colleague";
}

void TestCourseTransferStandin::serverWithoutMdtmOrSize()
{
    QFETCH(int, id);
    QFETCH(QString, server);
    QFETCH(QString, before);
    const QString name = QStringLiteral("无时间课程%1").arg(id);
    const QString parent = m_root.filePath(QStringLiteral("nomdtm%1").arg(id));
    const QString project = makeCourse(parent, name, 3);
    QVERIFY(!project.isEmpty());
    addCourse(id, name, parent + "/");
    search(name);
    const QString zip = serverZip(id);
    const QString folder = QStringLiteral("/ftp/work/user_course/%1/*").arg(id);
    auto faultsOff = qScopeGuard([folder] {
        for (const char *match : {"SIZE", "MDTM"})
            setFault(folder, "none", match);
    });
    setFault(folder, server, "SIZE");
    setFault(folder, server, "MDTM");
    QStringList asked;
    QPointer<QTimer> answering = Kit::whenModal(
        [](QWidget *w) {
            auto *box = qobject_cast<FrmMessageBoxDialog *>(w);
            return box && box->findChild<QLabel *>("label_message")->text().contains(QStringLiteral("平台上"));
        },
        [&](QWidget *w) {
            asked << w->findChild<QLabel *>("label_message")->text();
            saveShot(w->grab(), "no-mdtm-question");
            QTest::keyClick(w, Qt::Key_Return);
        });
    auto stopAnswering = qScopeGuard([&answering] { delete answering; });
    CoursePublication publication;
    QString ended;
    followEnding(&publication, &ended);
    if (before != "never") {
        publication.start(listed(id), project);
        QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("published"), 60000);
        QCOMPARE(asked, QStringList());
        QVERIFY(Kit::writeFile(project + "/vemoyw/html/mine.txt", "她加的一句话"));
        search(name);
    }
    QByteArray colleague;
    if (before == "colleague") {
        const QString made = parent + "/theirs.zip";
        QVERIFY(Kit::writeZip(made, {{name + "/vemoyw/html/colleague.txt", QByteArray("同事加的一句话")}}));
        QVERIFY(stampPublication(made, PackagePublication::make()));
        colleague = Kit::readFile(made);
        QVERIFY(Kit::writeFile(zip, colleague));
    }
    const int seq = lastSeq();
    ended.clear();
    publication.start(listed(id), project);
    if (before == "colleague") {
        QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("没有发布，平台上的版本保留不变。"), 60000);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("比本机这份新")), qPrintable(asked.first()));
        QCOMPARE(Kit::readFile(zip), colleague);
        QVERIFY(requestsTo("/api/Platform/UnZipFn", seq).isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("published"), 60000);
    QCOMPARE(asked, QStringList());
    QCOMPARE(CourseCopyRecord::madeFrom(project, id).value_or(CoursePackageVersion()).publication(),
             PackagePublication::ofFile(zip));
    QCOMPARE(Kit::snapshot(ftpRoot() + QStringLiteral("/work/user_course/%1/").arg(id) + name),
             Kit::snapshot(project, Kit::OwnFilesLeftOut));
    if (before == "hers") {
        // Published a second time: her copy's record was there to pack, and stayed out.
        QVERIFY(QFileInfo::exists(project + "/" + CourseCopyRecord::fileName()));
        QVERIFY(!Kit::zipEntryNames(zip).contains(name + "/" + CourseCopyRecord::fileName()));
    }
}

// With the platform silent (a file server and a web API that take connections and never answer),
// a publication shows its box while it looks at the platform's version, then says that nothing
// was published, within the request time limit: nothing is packed or sent.
void TestCourseTransferStandin::silentPlatformPublishesNothingInsideTheBox()
{
    const int id = 78357;
    const QString name = QStringLiteral("平台无应答课程");
    const QString project = makeCourse(m_root.filePath("silent"), name, 3);
    QVERIFY(!project.isEmpty());
    addCourse(id, name, m_root.filePath("silent") + "/");
    search(name);
    const struProjectCourse course = listed(id);
    QCOMPARE(course.name, name);

    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    qputenv("VEMO_FTP_HOST", "127.0.0.1");
    qputenv("VEMO_FTP_PORT", QByteArray::number(silent.serverPort()));
    qputenv("VEMO_PLATFORM_API_BASE", "http://127.0.0.1:" + QByteArray::number(silent.serverPort()));
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "3000");
    ServiceSettings::instance().reload();
    auto restore = qScopeGuard([] {
        for (const char *name : {"VEMO_FTP_HOST", "VEMO_FTP_PORT", "VEMO_PLATFORM_API_BASE",
                                 "VEMO_PLATFORM_REQUEST_TIMEOUT_MS"})
            qunsetenv(name);
        ServiceSettings::instance().reload();
    });

    QStringList states;
    watchPublishingBox(&states);
    projectCourse = course;
    strCurProjectPath = project;
    g_uploadCount = 0;   // the courses earlier cases published are no bar to this one
    QPointer<QTimer> looking = Kit::whenModal(
        [](QWidget *w) { return qobject_cast<CUploadProcessDialog *>(w) != nullptr; },
        [](QWidget *w) { saveShot(w->grab(), "publishing-box-looking-at-the-version"); });
    Notice notice;
    readNotice(&notice, "silent-platform-nothing-published");
    QElapsedTimer clock;
    clock.start();
    m_home->faBuCourseInfo();
    QTRY_VERIFY_WITH_TIMEOUT(!notice.text.isEmpty(), 60000);
    qDebug() << "silent platform: told after" << clock.elapsed() << "ms";
    QVERIFY2(states.contains(QStringLiteral("正在查看平台上这门课程的版本…")), qPrintable(states.join(" | ")));
    QVERIFY2(notice.text.contains(QStringLiteral("没有发布，平台上的版本保留不变")), qPrintable(notice.text));
    QVERIFY(!notice.progressShown);
    QVERIFY(!m_home->isPublishPending());
    QVERIFY(!QFileInfo::exists(m_root.filePath("silent/workTemp")));
    delete looking;
}

int main(int argc, char *argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--save") {
        QCoreApplication app(argc, argv);
        return saveAndStop(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    Application app(argc, argv);
    TestCourseTransferStandin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursetransfer_standin.moc"
