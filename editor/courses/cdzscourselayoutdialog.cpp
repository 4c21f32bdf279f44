#include "cdzscourselayoutdialog.h"
#include "controlrole.h"
#include "ui_cdzscourselayoutdialog.h"

#include "caddkechengdialog.h"
#include "cdatainterface.h"
#include "cdownloadprojectdialog.h"
#include "cfabucoursedialog.h"
#include "cmethodjiexi.h"
#include "coursepackagepaths.h"
#include "coursesglobals.h"
#include "coursetoast.h"
#include "ctipsdialog.h"
#include "editorglobals.h"
#include "elidedlabel.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "platformfileapi.h"
#include "projectcourserecord.h"
#include "projectunpacker.h"
#include "qftptool.h"
#include "servicesettings.h"
#include "ui_cdownloadprojectdialog.h"
#include "zipprogressdialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSpacerItem>
#include <QTextDocument>
#include <QtDebug>

namespace {

const char kDefaultCover[] = ":/main/resource/image/main/sorla_dafult.png";

const char kPageNumStyle[] =
    "QLabel{background-color: rgb(255, 255, 255); color: rgb(102, 102, 102); border-radius:4px; border:1px solid "
    "#dfe5e7;}QLabel:hover{background-color: #8BD558;\tcolor: rgb(255, 255, 255); border-radius:4px; border:1px "
    "solid #dfe5e7;}";
const char kPageNumSelectedStyle[] =
    "QLabel{background-color: #8BD558;\tcolor: rgb(255, 255, 255); border-radius:4px; border:1px solid #dfe5e7;}";

// A pill-shaped button label with an icon at its left.
QString buttonStyle(const QString &icon, const QString &hoverIcon, int inset)
{
    return QStringLiteral("QLabel{color:#4F92EB;background-color:#FFFFFF;border:1px solid #4F92EB;"
                          "border-radius:13px;image:url(%1);image-position:left;padding-left:%3px;}"
                          "QLabel:hover{color:#FEFEFF;background-color:#61C3F5;border:1px solid #61C3F5;"
                          "image:url(%2);}")
        .arg(icon, hoverIcon)
        .arg(inset);
}

QString cutSummary(const QString &summary)
{
    if (summary.size() > 100)
        return summary.left(100) + QStringLiteral("...");
    return summary;
}

// Takes every widget out of the layout (spacers stay) and deletes it once control is
// back in the event loop.
void takeWidgets(QLayout *layout)
{
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (!widget)
            continue;
        delete layout->takeAt(i);
        widget->hide();
        widget->deleteLater();
    }
}

// The project folder of a course when it is one folder below a given folder: a name
// that is no single folder name, or no folder to hold it, gives "".
QString localProjectFolder(const struProjectCourse &course)
{
    if (course.project_path.isEmpty() || !ProjectCourseRecord::isSafeCourseName(course.name))
        return QString();
    return ProjectCourseRecord::projectFolder(course);
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

CDzsCourseLayoutDialog::CDzsCourseLayoutDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::CDzsCourseLayoutDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    ui->horizontalLayout->setAlignment(Qt::AlignCenter);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->label_page_left->installEventFilter(this);
    ui->label_page_right->installEventFilter(this);
    ui->label_page_last->installEventFilter(this);
    m_pageNumLayout = new FlowLayout(ui->widget_page_num, 0, 10, 0);
    m_font = CMethodJieXi::getFont(14);
}

CDzsCourseLayoutDialog::~CDzsCourseLayoutDialog()
{
    delete m_faBuCourseDialog;
    delete m_downloadProjectDialog;
    delete m_tipsDialog;
    delete ui;
}

int CDzsCourseLayoutDialog::numberAfterLastUnderscore(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt();
}

void CDzsCourseLayoutDialog::setCourseLayout()
{
    strCurUserId = ProjectCourseRecord::settingsUserId();
    const int userId = ProjectCourseRecord::userIdNumber(strCurUserId);

    struSqlParam param;
    param.iParam1 = 1;
    param.iParam2 = userId;
    // The gateway makes the search text match literally (its % and _ included).
    param.strParam1 = g_courseSearchText;
    QList<struProjectCourse> courses;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTCOURSE, param);
    if (!reply.isEmpty())
        CDataInterface::QueryCourseList(reply, courses);

    m_courseList = courses;
    m_iShengZiCount = courses.size();

    // The user leads every listed course, so the rows carry the user's name too.
    ProjectCourseRecord::refreshSignedInUser(courses.isEmpty() ? QString() : courses.first().leader_userName);

    if (m_iShengZiCount > 0) {
        ui->scrollArea->show();
        ui->widget_page->show();
        ui->widget_no_content->hide();
        ui->label_sum->setText(QString::number(m_iShengZiCount));
        m_iPageCount = m_iShengZiCount / 3 + (m_iShengZiCount % 3 ? 1 : 0);
        ui->label_page_sum->setText(QString::number(m_iPageCount));
        showCoursePage();

        struSqlParam countParam;
        countParam.iParam1 = userId;
        int uploadCount = 0;
        const QString countReply = CDataInterface::executePlatformSql(KEY_SQL_QUERYUPLOADCOUNT, countParam);
        if (!countReply.isEmpty())
            CDataInterface::QueryUploadCount(countReply, uploadCount);
        g_uploadCount = uploadCount;
    } else {
        ui->scrollArea->hide();
        ui->widget_page->hide();
        ui->widget_no_content->show();
    }
}

void CDzsCourseLayoutDialog::clearCourseLayout()
{
    takeWidgets(ui->verticalLayout_course);
}

QList<int> CDzsCourseLayoutDialog::pageNumbers() const
{
    QList<int> numbers;
    for (int i = 0; i < m_pageNumLayout->count(); ++i) {
        if (QWidget *w = m_pageNumLayout->itemAt(i)->widget())
            numbers.append(ControlRole::rowNumber(w));
    }
    return numbers;
}

void CDzsCourseLayoutDialog::showCoursePage()
{
    const int c = m_iCurPage;
    const int pages = m_iPageCount;

    ui->label_page_left->show();
    ui->label_page_right->show();
    ui->label_page_last->setVisible(pages != 1);

    if (c == 1) {
        ui->label_page_left->hide();
        ui->label_page_right->show();
        clearPageNumLabels();
        addPageNumLabels(1, pages > 7 ? 8 : pages);
    } else if (c == pages) {
        ui->label_page_right->hide();
        ui->label_page_left->show();
        clearPageNumLabels();
        addPageNumLabels(qMax(pages - 7, 1), pages);
    } else {
        const QList<int> shown = pageNumbers();
        const int n = shown.size();
        if (n < 8) {
            clearPageNumLabels();
            addPageNumLabels(1, pages);
        } else if (!(c == shown.at(n / 2) && shown.last() == pages)) {
            int first = c - 3;
            int last = c + 4;
            if (c + 4 > pages) {
                first = pages - 7;
                last = pages;
            }
            if (first < 1) {
                first = 1;
                last = 8;
            }
            clearPageNumLabels();
            addPageNumLabels(first, last);
        }
    }

    ui->widget_page->setVisible(m_courseList.size() >= 3);
    if (pages == 1)
        ui->label_page_right->hide();

    clearCourseLayout();

    const int begin = (c - 1) * 3;
    const int end = qMin(c * 3, m_courseList.size());
    for (int i = begin, position = 0; i < end; ++i, ++position) {
        const struProjectCourse &course = m_courseList.at(i);
        bStopUpload = false;
        if (ProjectCourseRecord::isPlainFileName(course.pic)) {
            QImage image;
            if (!image.load(ProjectCourseRecord::coverCachePath(course.project_id, course.pic))) {
                const QString cacheDir = ProjectCourseRecord::coverCacheDir();
                QDir().mkpath(cacheDir);
                downloadProjectPic(cacheDir, course.project_id);
            }
        }
        addCourseCard(course, position);
    }

    for (int i = 0; i < m_pageNumLayout->count(); ++i) {
        QWidget *label = m_pageNumLayout->itemAt(i)->widget();
        if (!label)
            continue;
        const bool current = ControlRole::rowNumber(label) == c;
        label->setStyleSheet(QLatin1String(current ? kPageNumSelectedStyle : kPageNumStyle));
    }
}

QString CDzsCourseLayoutDialog::cachedCoverStyle(const struProjectCourse &course, const QString &prefix) const
{
    // A picture name that is no plain file name is not put into a path or a style sheet.
    const QString path = ProjectCourseRecord::isPlainFileName(course.pic)
                             ? ProjectCourseRecord::coverCachePath(course.project_id, course.pic)
                             : QString::fromLatin1(kDefaultCover);
    return prefix + QStringLiteral("border-image:") + ProjectCourseRecord::styleUrl(path) + QLatin1Char(';');
}

void CDzsCourseLayoutDialog::addCourseCard(struProjectCourse course, int position)
{
    const QString id = QString::number(course.project_id);

    auto *frame = new QFrame(ui->scrollAreaWidgetContents);
    frame->setObjectName(QStringLiteral("frame_%1").arg(id));
    frame->setMaximumHeight(176);
    frame->setStyleSheet(QStringLiteral("#frame_%1{border:1px solid #EAEAEA;border-bottom-width:1px;"
                                        "border-left-width:0px;border-right-width:0px;border-top-width:0px;}")
                             .arg(id));
    auto *grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_%1").arg(id));
    grid->setVerticalSpacing(5);
    grid->setHorizontalSpacing(15);
    grid->setContentsMargins(6, 20, 25, 8);

    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("label_tupian_%1").arg(id));
    ControlRole::set(picture, QStringLiteral("cover"), id);
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    picture->setMinimumSize(106, 136);
    picture->setStyleSheet(cachedCoverStyle(course, QString()));
    grid->addWidget(picture, 0, 1, 4, 1);

    auto *one = new QWidget(frame);
    one->setObjectName(QStringLiteral("widget_one_%1").arg(id));
    auto *oneLayout = new QHBoxLayout(one);
    oneLayout->setObjectName(QStringLiteral("horizontalLayout_one_%1").arg(id));
    oneLayout->setContentsMargins(0, 0, 0, 0);
    oneLayout->setSpacing(10);
    QFont font = m_font;
    font.setPixelSize(16);
    font.setWeight(75);
    // A long name is cut short with "…" (whole in the tool tip), so that it never pushes the
    // card's buttons out of view.
    auto *name = new ElidedLabel(one);
    name->setObjectName(QStringLiteral("label_1_1_%1").arg(id));
    ControlRole::set(name, QStringLiteral("title"), id);
    name->setStyleSheet(QStringLiteral("color:#333333;"));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    name->setFont(font);
    name->setFullText(course.name);
    oneLayout->addWidget(name);
    oneLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *published = new QLabel(one);
    published->setObjectName(QStringLiteral("label_1_2_%1").arg(id));
    ControlRole::set(published, QStringLiteral("published"), id);
    published->setText(tr("已上架"));
    published->setStyleSheet(QStringLiteral("color:#298AE4;"));
    published->setFont(font);
    published->setVisible(course.shangJiaStatus == 1);
    oneLayout->addWidget(published);
    grid->addWidget(one, 0, 2, 1, 2);

    auto *summary = new QLabel(frame);
    summary->setObjectName(QStringLiteral("label_three_%1").arg(id));
    ControlRole::set(summary, QStringLiteral("summary"), id);
    summary->setWordWrap(true);
    summary->setToolTip(Qt::convertFromPlainText(course.summary));
    summary->setTextFormat(Qt::RichText);
    summary->setText(QStringLiteral("<p style='line-height:150%;'>%1</p>")
                         .arg(tr("课文概述：%1").arg(cutSummary(course.summary)).toHtmlEscaped()));
    summary->setMinimumHeight(55);
    summary->setStyleSheet(QStringLiteral("color:#666666;"));
    font = m_font;
    font.setPixelSize(14);
    summary->setFont(font);
    grid->addWidget(summary, 1, 2, 1, 2);

    auto *four = new QWidget(frame);
    four->setObjectName(QStringLiteral("widget_four_%1").arg(id));
    four->setMaximumHeight(100);
    auto *fourLayout = new QHBoxLayout(four);
    fourLayout->setObjectName(QStringLiteral("horizontalLayout_four_%1").arg(id));
    fourLayout->setSpacing(10);
    fourLayout->setContentsMargins(0, 20, 0, 2);
    auto *date = new QLabel(four);
    date->setObjectName(QStringLiteral("label_4_2_%1").arg(id));
    date->setTextFormat(Qt::PlainText);
    date->setText(tr("修改日期：%1").arg(course.update_time));
    date->setStyleSheet(QStringLiteral("color:#999999;"));
    date->setFont(font);
    fourLayout->addWidget(date);
    fourLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    struct Button {
        const char *name;
        const char *action;
        QString text;
        int width;
        QString icon;
        QString hoverIcon;
        int inset;
    };
    const QString yindaoye = QStringLiteral(":/yindaoye/resource/image/yindaoye/");
    const QString mulu = QStringLiteral(":/mulu/resource/image/mulu/");
    const Button buttons[] = {
        {"label_4_3_%1", "settings", tr("  基础设置"), 90, yindaoye + "shezhi_n.png", yindaoye + "shezhi_h.png", 9},
        {"label_4_4_%1", "design", tr("    课程设计"), 90, mulu + "bianji.png", mulu + "bianji_h.png", 9},
        {"label_4_6_%1", "publish", tr("  上传"), 76, yindaoye + "fabu_n.png", yindaoye + "fabu_h.png", 13},
        {"label_4_import_%1", "import", tr("    导入 "), 76, yindaoye + "daoru_n.png", yindaoye + "daoru_h.png", 13},
        {"label_4_export_%1", "export", tr("    导出 "), 76, yindaoye + "daochu_n.png", yindaoye + "daochu_h.png", 13},
        {"label_4_7_%1", "delete", tr("  删除"), 76, yindaoye + "shanchu_n.png", yindaoye + "shanshu_h.png", 13},
    };
    font = m_font;
    font.setPixelSize(13);
    for (const Button &b : buttons) {
        auto *label = new QLabel(four);
        label->setObjectName(QString::fromLatin1(b.name).arg(id));
        ControlRole::set(label, QLatin1String(b.action), id);
        label->setText(b.text);
        label->setFixedSize(b.width, 26);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(buttonStyle(b.icon, b.hoverIcon, b.inset));
        label->installEventFilter(this);
        fourLayout->addWidget(label);
    }
    grid->addWidget(four, 2, 2, 1, 2);

    ui->verticalLayout_course->insertWidget(position, frame);
}

int CDzsCourseLayoutDialog::addPageNumLabels(int first, int last)
{
    int added = 0;
    for (int number = first; number <= last; ++number) {
        auto *label = new QLabel(ui->widget_page_num);
        label->setText(QString::number(number));
        label->setObjectName(QStringLiteral("label_page_num_%1").arg(number));
        ControlRole::set(label, QStringLiteral("pageNumber"), number);
        label->setFixedSize(40, 40);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(CMethodJieXi::getFont(13));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        label->setStyleSheet(QLatin1String(kPageNumStyle));
        m_pageNumLayout->addWidget(label);
        ++added;
    }
    const int width = 50 * added;
    ui->widget_page_num->setFixedWidth(width);
    return width;
}

void CDzsCourseLayoutDialog::clearPageNumLabels()
{
    takeWidgets(m_pageNumLayout);
}

void CDzsCourseLayoutDialog::removeCourseCard()
{
    const QString name = QStringLiteral("frame_%1").arg(projectCourse.project_id);
    for (int i = ui->verticalLayout_course->count() - 1; i >= 0; --i) {
        QWidget *card = ui->verticalLayout_course->itemAt(i)->widget();
        if (card && card->objectName() == name) {
            delete ui->verticalLayout_course->takeAt(i);
            card->hide();
            card->deleteLater();
        }
    }
}

void CDzsCourseLayoutDialog::replaceProjectInfoSlot()
{
    const struProjectCourse c = projectCourse;
    for (struProjectCourse &course : m_courseList) {
        if (course.project_id == c.project_id)
            course = c;
    }

    QFrame *card = ui->scrollAreaWidgetContents->findChild<QFrame *>(QStringLiteral("frame_%1").arg(c.project_id));
    if (!card)
        return;
    const QList<QLabel *> labels = card->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        const QString action = ControlRole::action(label);
        if (action == QLatin1String("cover")) {
            QString path = QString::fromLatin1(kDefaultCover);
            if (ProjectCourseRecord::isPlainFileName(c.pic)) {
                path = ProjectCourseRecord::projectFolder(c) + QStringLiteral("/vemoyw/images/") + c.pic;
                QImage image;
                if (!QFileInfo::exists(path) || !image.load(path))
                    path = ProjectCourseRecord::coverCachePath(c.project_id, c.pic);
            }
            label->setStyleSheet(QStringLiteral("border:1px solid #dcdcdc;border-image:")
                                 + ProjectCourseRecord::styleUrl(path) + QLatin1Char(';'));
        } else if (action == QLatin1String("title")) {
            if (auto *elided = qobject_cast<ElidedLabel *>(label))
                elided->setFullText(c.name);
            else
                label->setText(c.name);
        } else if (action == QLatin1String("summary")) {
            label->setToolTip(Qt::convertFromPlainText(c.summary));
            label->setText(tr("课文概述：%1").arg(cutSummary(c.summary)).toHtmlEscaped());
        }
    }
}

void CDzsCourseLayoutDialog::downloadProjectPic(QString localDir, int projectId)
{
    const QString remoteDir = QStringLiteral("/work/project_pic/%1/").arg(projectId);
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    startPicDownload(account.host, account.port, account.user, account.password, remoteDir, localDir);
}

int CDzsCourseLayoutDialog::startPicDownload(QString host, int port, QString user, QString password,
                                             QString remoteDir, QString localDir)
{
    auto *tool = new QFtpTool(host, quint16(port), user, password);
    m_picFtpToolList.append(tool);
    connect(tool, &QFtpTool::batchFinished, this, [this, tool](bool, QString) {
        m_picFtpToolList.removeAll(tool);
        tool->deleteLater();
        refreshCoursePics();
    });
    const int result = tool->DownloadFiles(remoteDir, localDir, &m_picFolderPairs);
    if (result != 0) {
        // Nothing was started, so no batch will end.
        m_picFtpToolList.removeAll(tool);
        tool->deleteLater();
    }
    return result;
}

void CDzsCourseLayoutDialog::refreshCoursePics()
{
    for (int i = 0; i < ui->verticalLayout_course->count(); ++i) {
        QWidget *card = ui->verticalLayout_course->itemAt(i)->widget();
        if (!card)
            continue;
        const QList<QLabel *> labels = card->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (!ControlRole::is(label, "cover"))
                continue;
            const int projectId = ControlRole::rowNumber(label);
            for (const struProjectCourse &course : qAsConst(m_courseList)) {
                if (course.project_id == projectId) {
                    label->setStyleSheet(cachedCoverStyle(course, QString()));
                    break;
                }
            }
        }
    }
}

int CDzsCourseLayoutDialog::execAddKeChengDialog()
{
    QSet<int> taken;
    for (const struProjectCourse &course : qAsConst(m_courseList))
        taken.insert(course.project_id);
    m_addKeChengDialog->setTakenProjectIds(taken);
    return m_addKeChengDialog->exec();
}

bool CDzsCourseLayoutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // The cards' controls say what they are and whose course they stand for.
    const QString action = ControlRole::action(watched);
    const int row = ControlRole::rowNumber(watched);
    if (action == QLatin1String("settings")) {
        editCourse(row);
        return false;
    }
    if (action == QLatin1String("delete")) {
        deleteCourse(row);
        return false;
    }
    if (action == QLatin1String("design")) {
        openCourse(row);
        return false;
    }
    if (action == QLatin1String("publish")) {
        if (auto *label = qobject_cast<QLabel *>(watched))
            publishCourse(label);
        return false;
    }
    if (action == QLatin1String("import")) {
        importCourseClicked(row);
        return false;
    }
    if (action == QLatin1String("export")) {
        exportCourseClicked(row);
        return false;
    }
    const QString name = watched->objectName();
    if (action == QLatin1String("pageNumber")) {
        if (row != m_iCurPage) {
            m_iCurPage = row;
            showCoursePage();
        }
    } else if (name == QLatin1String("label_page_left")) {
        if (m_iCurPage > 1) {
            --m_iCurPage;
            showCoursePage();
        }
    } else if (name == QLatin1String("label_page_right")) {
        if (m_iCurPage < m_iPageCount) {
            ++m_iCurPage;
            showCoursePage();
        }
    } else if (name == QLatin1String("label_page_last")) {
        m_iCurPage = m_iPageCount;
        showCoursePage();
    }
    return false;
}

void CDzsCourseLayoutDialog::addKeChengSlot()
{
    if (iMuBanIndex >= 0)
        emit clickAddKeChengSignal();
    else if (m_iKeChengOpenMode == -1)
        emit showDzsMainSignal();
    else
        replaceProjectInfoSlot();
}

void CDzsCourseLayoutDialog::onPushButtonSearchClicked()
{
    m_iCurPage = 1;
    clearCourseLayout();
    setCourseLayout();
}

// ---------------------------------------------------------------------------------------
// Card actions

void CDzsCourseLayoutDialog::showTips(const QString &text, int ms)
{
    CourseToast::show(m_tipsDialog, this, text, ms);
}

void CDzsCourseLayoutDialog::selectCourseCard(const QString &objectName)
{
    selectCourseCard(numberAfterLastUnderscore(objectName));
}

void CDzsCourseLayoutDialog::selectCourseCard(int id)
{
    int index = -1;
    for (int i = 0; i < m_courseList.size(); ++i) {
        if (m_courseList.at(i).project_id == id) {
            projectCourse = m_courseList.at(i);
            index = i;
            break;
        }
    }
    const QString folder = localProjectFolder(projectCourse);
    if (isFolder(folder)) {
        strCurProjectPath = folder;
        g_curCourseIndex = index;
    } else {
        strCurProjectPath.clear();
        g_curCourseIndex = -1;
    }
    iMuBanType = projectCourse.ziyuan_leixing;
}

QString CDzsCourseLayoutDialog::storedProjectPath(const struProjectCourse &course) const
{
    struSqlParam param;
    param.iParam1 = ProjectCourseRecord::userIdNumber(strCurUserId);
    param.iParam2 = course.project_id;
    struProjectPath stored;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTPATH, param);
    if (!reply.isEmpty())
        CDataInterface::QueryProjectPathList(reply, stored);
    return stored.project_path;
}

bool CDzsCourseLayoutDialog::runFolderChooser(const QString &hint, int mode)
{
    if (!m_downloadProjectDialog)
        m_downloadProjectDialog = new CDownloadProjectDialog();
    const QString title = mode == 1 ? tr("项目存放路径") : tr("选择项目路径");
    m_downloadProjectDialog->InitDialog(title, hint, mode);
    const int result = m_downloadProjectDialog->exec();
    return result == 0 && g_dialogConfirmed;
}

void CDzsCourseLayoutDialog::editCourse(int projectId)
{
    selectCourseCard(projectId);
    bool found = isFolder(localProjectFolder(projectCourse));
    if (!found) {
        struProjectCourse stored = projectCourse;
        stored.project_path = storedProjectPath(projectCourse);
        found = isFolder(localProjectFolder(stored));
    }
    if (!found) {
        showTips(tr("  本地文件不存在，不能修改。"));
        return;
    }
    if (!m_addKeChengDialog)
        return;
    m_addKeChengDialog->InitKeChengDialog(0);
    m_iKeChengOpenMode = 0;
    execAddKeChengDialog();
}

void CDzsCourseLayoutDialog::deleteCourse(int projectId)
{
    selectCourseCard(projectId);
    g_messageBoxCode = MsgDeleteProjectCourse;
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(tr("删除后的资源无法恢复,\n是否删除该资源?"), 0);
    connect(box, &FrmMessageBoxDialog::deleteProjectCourse, this, &CDzsCourseLayoutDialog::deleteProjectCourseSlot);
    box->exec();
    delete box;
}

void CDzsCourseLayoutDialog::deleteProjectCourseSlot()
{
    const struProjectCourse course = projectCourse;
    const QString path = strCurProjectPath;
    // Only the course's own project folder, one folder below its parent, is removed.
    const QString folder = localProjectFolder(course);
    bool removed = false;
    if (!path.isEmpty() && !folder.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(folder)) {
        const QFileInfo info(folder);
        if (info.isSymLink())
            removed = QFile::remove(folder);
        else if (info.isDir())
            removed = QDir(folder).removeRecursively();
    } else if (!path.isEmpty()) {
        qDebug() << "deleteProjectCourseSlot: not the course's project folder, kept:" << path;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("delete empty name4:%1 %2").arg(path).arg(removed ? 1 : 0));

    struSqlParam param;
    param.iParam1 = 0;
    param.iParam2 = 1;
    param.iParam3 = course.project_id;
    param.strParam1 = course.complete_time;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, param);

    const PlatformFileApi::Reply reply =
        PlatformFileApi::deleteH5File(CoursePackagePaths::serverCourseFolder(course.project_id), 1);
    if (reply.ok)
        qDebug() << "strCode:" << reply.code;

    const bool lastCardOfLastPage =
        m_iCurPage > 1 && m_iCurPage == m_iPageCount && m_courseList.size() - (m_iCurPage - 1) * 3 == 1;
    removeCourseCard();
    if (lastCardOfLastPage)
        --m_iCurPage;
    clearCourseLayout();
    setCourseLayout();
}

void CDzsCourseLayoutDialog::openCourse(int projectId)
{
    curSuccessLabel = nullptr;
    selectCourseCard(projectId);
    bOpenOrAdd = true;
    g_isNewCourse = 0;
    // An opened course is fetched as itself, whatever template an earlier dialog left chosen.
    iMuBanIndex = -1;

    const int id = projectId;
    int index = -1;
    for (int i = 0; i < m_courseList.size() && index < 0; ++i) {
        if (m_courseList.at(i).project_id == id)
            index = i;
    }
    bool canOpen = false;
    if (index >= 0) {
        const struProjectCourse &listed = m_courseList.at(index);
        strCurProjectPath = ProjectCourseRecord::projectFolder(listed);
        g_curCourseIndex = index;
        canOpen = isFolder(localProjectFolder(listed));
        if (!canOpen) {
            const QString stored = storedProjectPath(listed);
            struProjectCourse course = projectCourse;
            course.project_path = stored.isEmpty() ? QString() : ProjectCourseRecord::curProjectPath(stored);
            const QString folder = localProjectFolder(course);
            if (isFolder(folder)) {
                projectCourse = course;
                iMuBanType = course.ziyuan_leixing;
                strCurProjectPath = folder;
                canOpen = true;
            }
        }
    }
    if (canOpen) {
        clearCourseLayout();
        emit clickGaiShuWidgetSignal();
        return;
    }

    // Not on this computer: does the course file server hold its package?
    const PlatformFileApi::Reply reply = PlatformFileApi::deleteH5File(CoursePackagePaths::serverPackage(id), 2);
    const bool present =
        !reply.ok || reply.message == QStringLiteral("存在") || reply.message == QLatin1String("1");
    if (!present) {
        showTips(tr("  服务器和本地文件不存在，无法打开。"));
        return;
    }
    if (!runFolderChooser(tr("推荐路径,如非必要,请勿修改"), 1))
        return;
    struProjectCourse course = projectCourse;
    course.project_path = CoursePackagePaths::parentPart(strCurProjectPath);
    projectCourse = course;
    struSqlParam param;
    param.strParam1 = course.project_path;
    param.iParam1 = course.project_id;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATEPROJECTPATH, param);
    emit clickAddKeChengSignal();
}

void CDzsCourseLayoutDialog::publishCourse(QLabel *label)
{
    selectCourseCard(ControlRole::rowNumber(label));
    if (g_uploadCount >= 5 && projectCourse.shangJiaStatus != 1) {
        showTips(tr("   您上传的课件已超过上限，为不影响您的使用，  \n请前往我的创作中进行删减。  "), 5000);
        return;
    }
    curSuccessLabel = nullptr;
    if (QWidget *row = label->parentWidget()) {
        if (QWidget *card = row->parentWidget()) {
            const QList<QLabel *> labels = card->findChildren<QLabel *>();
            for (QLabel *candidate : labels) {
                if (ControlRole::is(candidate, "published"))
                    curSuccessLabel = candidate;
            }
        }
    }
    if (!m_faBuCourseDialog)
        m_faBuCourseDialog = new CFaBuCourseDialog();
    m_faBuProjectCourseList = {projectCourse};
    faBuProjectCourseList = m_faBuProjectCourseList;
    if (!projectCourse.project_path.isEmpty()) {
        CMethodJieXi::removeFile(ProjectCourseRecord::curProjectPath(projectCourse.project_path)
                                 + QString::number(projectCourse.project_id) + QStringLiteral(".zip"));
    }
    if (!isFolder(localProjectFolder(projectCourse))) {
        FrmMessageBoxDialog box;
        box.setMessage(tr("发布的文件夹不存在."), 1);
        box.exec();
        return;
    }
    faBuProjectCourseSlot();
}

void CDzsCourseLayoutDialog::faBuProjectCourseSlot()
{
    g_dialogConfirmed = false;
    if (!m_faBuCourseDialog)
        m_faBuCourseDialog = new CFaBuCourseDialog();
    m_faBuCourseDialog->prepareDialog();
    const int result = m_faBuCourseDialog->exec();
    if (result != 0 || !g_dialogConfirmed) {
        curSuccessLabel = nullptr;
        return;
    }
    for (int i = 0; i < m_faBuProjectCourseList.size(); ++i)
        emit uploadFaBuCourseDirSignal();
}

void CDzsCourseLayoutDialog::importCourseClicked(int projectId)
{
    selectCourseCard(projectId);
    if (!runFolderChooser(tr("选择导入项目的路径,如H:/一年级上册课件"), 2))
        return;
    const QString source = m_downloadProjectDialog->form()->lineEdit->text().trimmed();
    importCourse(source, QDir::currentPath() + QLatin1Char('/') + QString::number(projectCourse.project_id)
                             + QStringLiteral(".zip"));
}

void CDzsCourseLayoutDialog::exportCourseClicked(int projectId)
{
    selectCourseCard(projectId);
    if (!runFolderChooser(tr("选择导出项目的路径，如"), 2))
        return;
    const QString destination = m_downloadProjectDialog->form()->lineEdit->text().trimmed();
    CMethodJieXi::removeFile(QDir::currentPath() + QLatin1Char('/') + QString::number(projectCourse.project_id)
                             + QStringLiteral(".zip"));
    exportCourse(ProjectCourseRecord::projectFolder(projectCourse), destination);
}

// ---------------------------------------------------------------------------------------
// Zip export and import

void CDzsCourseLayoutDialog::exportCourse(QString sourceDir, QString destDir)
{
    if (m_zipTransferRunning) {
        qDebug() << "exportCourse: an export or import is under way";
        return;
    }
    const struProjectCourse course = projectCourse;
    const QString id = QString::number(course.project_id);
    if (destDir.endsWith(QLatin1Char('/')) && destDir.size() > 1)
        destDir.chop(1);
    if (destDir.isEmpty() || !ProjectCourseRecord::isSafeCourseName(course.name)) {
        showTips(tr("导出失败，请重试"));
        emit zipTransferFinished(false);
        return;
    }
    const QString exported = destDir + QLatin1Char('/') + id + QStringLiteral(".zip");
    CMethodJieXi::removeFile(exported);
    qDebug() << "strCompressDirPathTemp:" << sourceDir << id;
    m_strPackagePath = CoursePackagePaths::parentPart(sourceDir) + id + QStringLiteral(".zip");
    qDebug() << "strCompressDeatZipFilePath:" << m_strPackagePath;
    packCourse(sourceDir, course, exported, &CDzsCourseLayoutDialog::exportCopyStep);
    qDebug() << "compressed1 import:";
}

// Packs the course folder into m_strPackagePath; the next step copies it to copyTarget.
void CDzsCourseLayoutDialog::packCourse(const QString &sourceDir, const struProjectCourse &course,
                                        const QString &copyTarget, void (CDzsCourseLayoutDialog::*nextStep)())
{
    m_zipCourse = course;
    m_strCopyTarget = copyTarget;
    m_strZipTopName = course.name;
    m_zipTransferRunning = true;

    auto *dialog = new ZipProgressDialog();
    g_zipSucceeded = true;
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, this, nextStep);
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, dialog, &QObject::deleteLater);
    dialog->startCompress(sourceDir, m_strPackagePath);
}

void CDzsCourseLayoutDialog::exportCopyStep()
{
    // The zip dialog has told the user about a failed packing.
    if (!g_zipSucceeded) {
        endZipTransfer(false, QString());
        return;
    }
    qDebug() << "import copy path :" << m_strPackagePath << m_strCopyTarget;
    // Exported into the folder that holds the project, the package is already in place.
    const bool copied = QFileInfo(m_strPackagePath) == QFileInfo(m_strCopyTarget)
                        || QFile::copy(m_strPackagePath, m_strCopyTarget);
    qDebug() << "bCopyZip:" << copied;
    if (!copied) {
        endZipTransfer(false, tr("导出失败，请重试"));
        return;
    }
    m_strZipPath = m_strCopyTarget;
    m_strUnzipDir = CoursePackagePaths::withoutLastPart(m_strCopyTarget) + QLatin1Char('/') + m_zipCourse.name;
    qDebug() << "strPath1:" << m_strZipPath;
    qDebug() << "strPath2:" << m_strUnzipDir;
    showTips(tr("  正在准备解压  "));
    if (!ProjectUnpacker::openWithRetries(m_strZipPath)) {
        endZipTransfer(false, tr("课件包无法打开，请重试"));
        return;
    }
    QTimer::singleShot(3000, this, [this]() { startUnpack(&CDzsCourseLayoutDialog::exportDoneStep); });
}

void CDzsCourseLayoutDialog::startUnpack(void (CDzsCourseLayoutDialog::*done)())
{
    if (m_tipsDialog)
        m_tipsDialog->hide();
    auto *unpacker = new ProjectUnpacker(this);
    m_unpacker = unpacker;
    connect(unpacker, &ProjectUnpacker::finished, this, done);
    unpacker->start(m_strZipPath, CoursePackagePaths::withoutLastPart(m_strUnzipDir), m_zipCourse.name,
                    m_strZipTopName);
}

void CDzsCourseLayoutDialog::exportDoneStep()
{
    QString failure;
    if (m_unpacker) {
        failure = m_unpacker->failureText();
        m_unpacker->deleteLater();
        m_unpacker = nullptr;
    }
    if (g_zipSucceeded)
        endZipTransfer(true, tr("  导出成功  "));
    else
        endZipTransfer(false, failure);
}

void CDzsCourseLayoutDialog::importCourse(QString sourceDir, QString copyTarget)
{
    if (m_zipTransferRunning) {
        qDebug() << "importCourse: an export or import is under way";
        return;
    }
    const struProjectCourse course = projectCourse;
    const QString name = CoursePackagePaths::lastPart(sourceDir);
    qDebug() << "strImportName:" << name;
    if (name != course.name) {
        showTips(tr("导入错误，导入的文件名和当前的课件不匹配"));
        emit zipTransferFinished(false);
        return;
    }
    if (localProjectFolder(course).isEmpty()) {
        qDebug() << "importCourse: no project folder for" << course.name << course.project_path;
        showTips(tr("导入失败，请重试"));
        emit zipTransferFinished(false);
        return;
    }
    CMethodJieXi::removeFile(copyTarget);
    const QString id = QString::number(course.project_id);
    // The package is made in a folder of the import's own, beside the chosen one when
    // that can be written, so that nothing the import did not make is removed.
    QTemporaryDir beside(CoursePackagePaths::parentPart(sourceDir) + id + QStringLiteral("-XXXXXX"));
    QTemporaryDir elsewhere(QDir::tempPath() + QStringLiteral("/vemo-import-XXXXXX"));
    QTemporaryDir &packing = beside.isValid() ? beside : elsewhere;
    if (!packing.isValid()) {
        showTips(tr("导入失败，请重试"));
        emit zipTransferFinished(false);
        return;
    }
    packing.setAutoRemove(false);
    m_strImportTempDir = packing.path();
    m_importTempDirOwned = true;
    qDebug() << "strCompressDirPathTemp:" << sourceDir << id;
    m_strPackagePath = m_strImportTempDir + QLatin1Char('/') + id + QStringLiteral(".zip");
    packCourse(sourceDir, course, copyTarget, &CDzsCourseLayoutDialog::importCopyStep);
    qDebug() << "compressed1 import:";
}

void CDzsCourseLayoutDialog::importCopyStep()
{
    if (!g_zipSucceeded) {
        endZipTransfer(false, QString());
        return;
    }
    qDebug() << "import copy path :" << m_strPackagePath << m_strCopyTarget;
    const bool copied = QFile::copy(m_strPackagePath, m_strCopyTarget);
    qDebug() << "bCopyZip:" << copied;
    if (!copied) {
        endZipTransfer(false, tr("导入失败，请重试"));
        return;
    }
    m_strZipPath = m_strCopyTarget;
    m_strUnzipDir = localProjectFolder(m_zipCourse);
    qDebug() << "strPath1:" << m_strZipPath;
    qDebug() << "strPath2:" << m_strUnzipDir;
    showTips(tr("  正在准备解压  "));
    if (!ProjectUnpacker::openWithRetries(m_strZipPath)) {
        endZipTransfer(false, tr("课件包无法打开，请重试"));
        return;
    }
    QTimer::singleShot(3000, this, [this]() {
        removeImportTempDir();
        // The course's folder stays as it is until the package has come out whole.
        startUnpack(&CDzsCourseLayoutDialog::zipExtractDirFinishedSlot);
    });
}

void CDzsCourseLayoutDialog::zipExtractDirFinishedSlot()
{
    QString failure;
    if (m_unpacker) {
        failure = m_unpacker->failureText();
        m_unpacker->deleteLater();
        m_unpacker = nullptr;
    }
    if (!g_zipSucceeded) {
        endZipTransfer(false, failure);
        return;
    }
    // The course now lies in its project folder; that is the folder to record.
    strCurProjectPath = m_strUnzipDir;
    struSqlParam param;
    param.iParam1 = ProjectCourseRecord::userIdNumber(strCurUserId);
    // The imported course, whichever card was picked while it was unpacked.
    param.iParam2 = m_zipCourse.project_id;
    param.strParam1 = CoursePackagePaths::withoutLastPart(strCurProjectPath);
    param.strParam2 = nowText();
    CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTPATH, param);
    endZipTransfer(true, tr("  导入完成，请点击课程设计打开课件  "));
}

void CDzsCourseLayoutDialog::removeImportTempDir()
{
    if (m_importTempDirOwned && !m_strImportTempDir.isEmpty())
        QDir(m_strImportTempDir).removeRecursively();
    m_importTempDirOwned = false;
}

void CDzsCourseLayoutDialog::endZipTransfer(bool ok, const QString &text)
{
    m_zipTransferRunning = false;
    removeImportTempDir();
    if (!text.isEmpty())
        showTips(text);
    emit zipTransferFinished(ok);
}
