/*
 * Loads the signed-in user's courses from the platform and shows them as cards, three to a page.
 * setCourseLayout fills m_courseList and m_iPageCount; showCoursePage turns them and the 1-based
 * m_iCurPage into cards and page numbers, so list, count and page must be set before it runs.
 * Cards' controls and page numbers carry a role and a number through ControlRole, from which
 * eventFilter picks the action for a click. Covers missing from the cache are fetched while the
 * cards already stand, and refreshCoursePics styles them again when a batch ends.
 */
#include "cdzscourselayoutdialog.h"
#include "controlrole.h"
#include "ui_cdzscourselayoutdialog.h"

#include "caddkechengdialog.h"
#include "cdatainterface.h"
#include "cdownloadprojectdialog.h"
#include "cfabucoursedialog.h"
#include "cmethodjiexi.h"
#include "courselocalfolder.h"
#include "coursesglobals.h"
#include "courseversioncheck.h"
#include "ctipsdialog.h"
#include "editorglobals.h"
#include "elidedlabel.h"
#include "flowlayout.h"
#include "projectcourserecord.h"
#include "qftptool.h"
#include "servicesettings.h"
#include "picturelabel.h"

#include <QDir>
#include <QFile>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTextDocument>
#include <QtDebug>

namespace {

// Stands in where a course's picture name is no plain file name, and in replaceProjectInfoSlot
// where no cover file is found.
const char kDefaultCover[] = ":/main/resource/image/main/sorla_dafult.png";

const char kPageNumStyle[] =
    "QLabel{background-color: rgb(255, 255, 255); color: rgb(102, 102, 102); border-radius:4px; border:1px solid "
    "#dfe5e7;}QLabel:hover{background-color: #8BD558;\tcolor: rgb(255, 255, 255); border-radius:4px; border:1px "
    "solid #dfe5e7;}";
// Has the hover colours of the style above and no hover rule of its own, so the current page's
// number does not change under the pointer.
const char kPageNumSelectedStyle[] =
    "QLabel{background-color: #8BD558;\tcolor: rgb(255, 255, 255); border-radius:4px; border:1px solid #dfe5e7;}";

// A pill-shaped button label with an icon at its left.
QString buttonStyle(const QString &icon, const QString &hoverIcon, int inset)
{
    // Both icon paths go in with one arg call, so a percent sign in the first is not taken for the
    // place of the second; the inset then fills %3, 9 giving padding-left:9px.
    return QStringLiteral("QLabel{color:#4F92EB;background-color:#FFFFFF;border:1px solid #4F92EB;"
                          "border-radius:13px;image:url(%1);image-position:left;padding-left:%3px;}"
                          "QLabel:hover{color:#FEFEFF;background-color:#61C3F5;border:1px solid #61C3F5;"
                          "image:url(%2);}")
        .arg(icon, hoverIcon)
        .arg(inset);
}

// Counts QChars, not bytes: a summary of 100 comes back whole, one of 101 as its first 100 and
// three dots, 103 in all.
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
    // Runs from the end because takeAt moves the later items down by one; counting upwards would
    // skip the item after each one taken.
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (!widget)
            continue;
        // Deleting the layout item frees the item alone; the widget still belongs to its parent
        // and is dealt with below.
        delete layout->takeAt(i);
        // Hidden at once, since the deletion comes later and the old widget would otherwise stay
        // visible among the new ones.
        widget->hide();
        // The widget may be the very label whose click is being handled, such as a pressed page
        // number, so it has to outlive the current call.
        widget->deleteLater();
    }
}

} // namespace

CDzsCourseLayoutDialog::CDzsCourseLayoutDialog(QWidget *parent)
    : EmbeddedDialog(parent), ui(new Ui::CDzsCourseLayoutDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    ui->horizontalLayout->setAlignment(Qt::AlignCenter);
    // On Windows a translucent top-level window has to be frameless as well, so this flag and the
    // attribute below belong together.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // These three labels come from the form and live as long as the page, so one installation is
    // enough; page numbers and card buttons get the filter each time they are made.
    ui->label_page_left->installEventFilter(this);
    ui->label_page_right->installEventFilter(this);
    ui->label_page_last->installEventFilter(this);
    m_pageNumLayout = new FlowLayout(ui->widget_page_num, 0, 10, 0);
    m_font = CMethodJieXi::getFont(14);
}

// The publish and folder dialogs are created without a parent, so nothing else would delete them.
// They are null until first used, and deleting null does nothing. m_addKeChengDialog is not
// deleted here.
CDzsCourseLayoutDialog::~CDzsCourseLayoutDialog()
{
    delete m_faBuCourseDialog;
    delete m_downloadProjectDialog;
    delete m_tipsDialog;
    delete ui;
}

// "frame_42" gives 42 and "label_4_3_17" gives 17. Without an underscore lastIndexOf returns -1,
// the cut starts at 0 and the whole name is read as a number; text that is no number gives 0.
int CDzsCourseLayoutDialog::numberAfterLastUnderscore(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt();
}

// Reads the list anew and shows page m_iCurPage of it. The page number is not adjusted here, so a
// caller whose list may have become shorter sets it first, as the search and the deletion do.
void CDzsCourseLayoutDialog::setCourseLayout()
{
    strCurUserId = ProjectCourseRecord::settingsUserId();
    const int userId = ProjectCourseRecord::userIdNumber(strCurUserId);

    struSqlParam param;
    param.iParam1 = 1;
    param.iParam2 = userId;
    // The gateway makes the search text match literally (its % and _ included).
    param.strParam1 = g_courseSearchText;
    // An empty reply leaves this list empty, and the page then looks the same as for a user who
    // leads no course.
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
        // Rounds up: 7 courses give 2 + 1 = 3 pages, 6 give 2 + 0 = 2. showCoursePage below relies
        // on this count.
        m_iPageCount = m_iShengZiCount / 3 + (m_iShengZiCount % 3 ? 1 : 0);
        ui->label_page_sum->setText(QString::number(m_iPageCount));
        showCoursePage();

        struSqlParam countParam;
        countParam.iParam1 = userId;
        // Starts at 0, so an empty reply stores 0. publishCourse holds the stored number against
        // its limit of 5.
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

// Spacer items stay in the layout, so cards inserted later by position still come before a spacer
// at its end.
void CDzsCourseLayoutDialog::clearCourseLayout()
{
    takeWidgets(ui->verticalLayout_course);
}

// The strip itself is the record of what it shows; no list is kept beside it. Labels waiting for
// deletion have already left the layout and are not counted.
QList<int> CDzsCourseLayoutDialog::pageNumbers() const
{
    QList<int> numbers;
    for (int i = 0; i < m_pageNumLayout->count(); ++i) {
        if (QWidget *w = m_pageNumLayout->itemAt(i)->widget())
            numbers.append(ControlRole::rowNumber(w));
    }
    return numbers;
}

// Keeps at most eight numbers in the strip and rebuilds the cards on each call. Expects m_iCurPage
// between 1 and m_iPageCount. The first and last page have fixed strips; for a page between them
// the strip left by the previous call decides whether it is rebuilt.
void CDzsCourseLayoutDialog::showCoursePage()
{
    const int c = m_iCurPage;
    const int pages = m_iPageCount;

    ui->label_page_left->show();
    ui->label_page_right->show();
    ui->label_page_last->setVisible(pages != 1);

    // Tested before the last page, so a list of one page takes this branch; its right arrow, shown
    // here, is hidden again further down.
    if (c == 1) {
        ui->label_page_left->hide();
        ui->label_page_right->show();
        clearPageNumLabels();
        // With 10 pages the strip is 1 to 8, with 5 pages 1 to 5.
        addPageNumLabels(1, pages > 7 ? 8 : pages);
    } else if (c == pages) {
        ui->label_page_right->hide();
        ui->label_page_left->show();
        clearPageNumLabels();
        // With 10 pages the strip is 3 to 10; with 4 pages qMax stops at 1 and it is 1 to 4.
        addPageNumLabels(qMax(pages - 7, 1), pages);
    } else {
        const QList<int> shown = pageNumbers();
        const int n = shown.size();
        if (n < 8) {
            clearPageNumLabels();
            addPageNumLabels(1, pages);
        } else if (!(c == shown.at(n / 2) && shown.last() == pages)) {
            // The window puts three numbers before the current page and four after it: page 5 of
            // 10 gives 2 to 9. The condition above spares a rebuild that would change nothing:
            // with 3 to 10 shown, page 7 is at index 4 and the last number is the last page, so
            // the same eight would come out.
            int first = c - 3;
            int last = c + 4;
            if (c + 4 > pages) {
                // Page 8 of 10 would reach to 12, so the window is pushed back to 3 to 10 and
                // stays eight wide.
                first = pages - 7;
                last = pages;
            }
            if (first < 1) {
                // Page 2 of 10 starts out as -1 to 6 and becomes 1 to 8.
                first = 1;
                last = 8;
            }
            clearPageNumLabels();
            addPageNumLabels(first, last);
        }
    }

    // Looks at the whole list, not at this page: a last page with one card keeps its strip. Three
    // courses fill a single page and show the strip with just the number 1.
    ui->widget_page->setVisible(m_courseList.size() >= 3);
    if (pages == 1)
        ui->label_page_right->hide();

    // The old cards must go before the new ones come in, because the positions below count from
    // the top of the layout.
    clearCourseLayout();

    // For page 2 of 5 courses begin is 3 and end is min(6, 5) = 5, so rows 3 and 4 become cards at
    // positions 0 and 1.
    const int begin = (c - 1) * 3;
    const int end = qMin(c * 3, m_courseList.size());
    for (int i = begin, position = 0; i < end; ++i, ++position) {
        const struProjectCourse &course = m_courseList.at(i);
        if (ProjectCourseRecord::isPlainFileName(course.pic)) {
            // Fetched when it is not there; its card reads it, once, off the GUI thread.
            if (!ProjectCourseRecord::coverIsThere(ProjectCourseRecord::coverCachePath(course.project_id, course.pic))) {
                const QString cacheDir = ProjectCourseRecord::coverCacheDir();
                QDir().mkpath(cacheDir);
                downloadProjectPic(cacheDir, course.project_id);
            }
        }
        // Does not wait for a cover that is being fetched; the card is styled again when its batch
        // ends.
        addCourseCard(course, position);
    }

    // Goes over all labels, not just new ones: the strip may have been kept from the previous
    // page, whose number must lose its highlight.
    for (int i = 0; i < m_pageNumLayout->count(); ++i) {
        QWidget *label = m_pageNumLayout->itemAt(i)->widget();
        if (!label)
            continue;
        const bool current = ControlRole::rowNumber(label) == c;
        label->setStyleSheet(QLatin1String(current ? kPageNumSelectedStyle : kPageNumStyle));
    }
}

// Does not check that the file exists. While a download runs, the style names the place the
// picture will have, which is why refreshCoursePics has to set the style once more afterwards.
QString CDzsCourseLayoutDialog::cachedCoverStyle(const struProjectCourse &course, const QString &prefix) const
{
    // A picture name that is no plain file name is not put into a path or a style sheet.
    const QString path = ProjectCourseRecord::isPlainFileName(course.pic)
                             ? ProjectCourseRecord::coverCachePath(course.project_id, course.pic)
                             : QString::fromLatin1(kDefaultCover);
    return prefix + QStringLiteral("border-image:") + ProjectCourseRecord::styleUrl(path) + QLatin1Char(';');
}

// Builds one card, with the cover in column 1 and title, summary and buttons in the rows beside
// it. The project id goes into the object names and roles; removeCourseCard and
// replaceProjectInfoSlot find the card as "frame_" and the id, so that name must not change on its
// own.
void CDzsCourseLayoutDialog::addCourseCard(struProjectCourse course, int position)
{
    const QString id = QString::number(course.project_id);

    auto *frame = new QFrame(ui->scrollAreaWidgetContents);
    frame->setObjectName(QStringLiteral("frame_%1").arg(id));
    frame->setMaximumHeight(176);
    // The selector names this one frame, so the bottom line is not drawn around the labels inside
    // it, which are QFrames too.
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
    PictureLabel::setStyleSheet(picture, cachedCoverStyle(course, QString()));
    grid->addWidget(picture, 0, 1, 4, 1);

    auto *one = new QWidget(frame);
    one->setObjectName(QStringLiteral("widget_one_%1").arg(id));
    auto *oneLayout = new QHBoxLayout(one);
    oneLayout->setObjectName(QStringLiteral("horizontalLayout_one_%1").arg(id));
    oneLayout->setContentsMargins(0, 0, 0, 0);
    oneLayout->setSpacing(10);
    // One local font is changed step by step, 16 pixels bold here, then 14, then 13 for the
    // buttons; m_font itself stays as it is.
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
    // The label is made for an unpublished course too, only hidden, so that publishCourse has
    // something to keep in curSuccessLabel.
    published->setVisible(course.shangJiaStatus == 1);
    oneLayout->addWidget(published);
    grid->addWidget(one, 0, 2, 1, 2);

    auto *summary = new QLabel(frame);
    summary->setObjectName(QStringLiteral("label_three_%1").arg(id));
    ControlRole::set(summary, QStringLiteral("summary"), id);
    summary->setWordWrap(true);
    // A tool tip guesses whether its text is rich text, so the summary is converted first and
    // markup typed into it shows as plain characters. The tip holds the whole summary, the label
    // only the cut one.
    summary->setToolTip(Qt::convertFromPlainText(course.summary));
    summary->setTextFormat(Qt::RichText);
    // Cut first and escaped afterwards: the other way round the cut could fall inside an entity
    // such as &amp; and leave half of it on the card.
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
    // Her copies kept aside for a fetch of the platform's version are found and opened here.
    const int kept = CourseVersionCheck::keptCopies(CourseLocalFolder::localProjectFolder(course)).size();
    if (kept > 0) {
        // Made only when a copy exists. A single copy has no number in its text, while three
        // copies show the count; either way the click ends in openKeptCopy.
        auto *keptCopy = new QLabel(four);
        keptCopy->setObjectName(QStringLiteral("label_4_kept_%1").arg(id));
        ControlRole::set(keptCopy, QStringLiteral("keptCopy"), id);
        keptCopy->setTextFormat(Qt::PlainText);
        keptCopy->setText(kept == 1 ? tr("本机旧副本") : tr("本机旧副本（%1 份）").arg(kept));
        keptCopy->setToolTip(tr("取回平台上的版本时，本机原来的那份改了名留在课程文件夹旁边（“%1（本机旧副本 …）”）。"
                                "点这里打开它查看。")
                                 .arg(course.name));
        keptCopy->setStyleSheet(QStringLiteral("color:#4F92EB;text-decoration:underline;"));
        keptCopy->setFont(font);
        keptCopy->setCursor(Qt::PointingHandCursor);
        keptCopy->installEventFilter(this);
        fourLayout->addWidget(keptCopy);
    }
    fourLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // name is an object name pattern whose %1 becomes the project id; action is the role that
    // eventFilter compares, so a word changed in the table must be changed there as well.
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

    // position counts from 0 on the page and keeps the cards in list order.
    ui->verticalLayout_course->insertWidget(position, frame);
}

// Adds to the labels already there, so callers clear the strip first. Both ends are included; with
// first above last nothing is added and the width becomes 0.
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
    // Each label takes its fixed 40 and the 10 of spacing given to the layout in the constructor,
    // so eight labels need 400.
    const int width = 50 * added;
    ui->widget_page_num->setFixedWidth(width);
    return width;
}

void CDzsCourseLayoutDialog::clearPageNumLabels()
{
    takeWidgets(m_pageNumLayout);
}

// Takes the course from the shared projectCourse, so that must still be the removed one. Only the
// card goes; m_courseList keeps its row until the list is loaded again.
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

// Brings an edited course, held in projectCourse, into the list and onto its card without asking
// the platform. The list row is changed even when the card is on another page, so paging there
// later shows the new values.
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
            QString path = ProjectCourseRecord::coverFile(c);
            if (path.isEmpty())
                path = QString::fromLatin1(kDefaultCover);
            PictureLabel::setStyleSheet(label, QStringLiteral("border:1px solid #dcdcdc;border-image:")
                                 + ProjectCourseRecord::styleUrl(path) + QLatin1Char(';'));
        } else if (action == QLatin1String("title")) {
            // setFullText lets the label shorten a long name again and keep the whole one; a plain
            // setText is used only for a label of another type.
            if (auto *elided = qobject_cast<ElidedLabel *>(label))
                elided->setFullText(c.name);
            else
                label->setText(c.name);
        } else if (action == QLatin1String("summary")) {
            label->setToolTip(Qt::convertFromPlainText(c.summary));
            // The label was set to rich text when the card was built, so the summary has to be
            // escaped here too.
            label->setText(tr("课文概述：%1").arg(cutSummary(c.summary)).toHtmlEscaped());
        }
    }
}

// Asks for a project's picture folder, /work/project_pic/42/ for project 42; the name of the cover
// is not passed on.
void CDzsCourseLayoutDialog::downloadProjectPic(QString localDir, int projectId)
{
    const QString remoteDir = QStringLiteral("/work/project_pic/%1/").arg(projectId);
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    startPicDownload(account.host, account.port, account.user, account.password, remoteDir, localDir);
}

// Returns the result of DownloadFiles, 0 meaning that a batch was started. Each call has its own
// QFtpTool, held in m_picFtpToolList until its batch ends.
int CDzsCourseLayoutDialog::startPicDownload(QString host, int port, QString user, QString password,
                                             QString remoteDir, QString localDir)
{
    auto *tool = new QFtpTool(host, quint16(port), user, password);
    m_picFtpToolList.append(tool);
    // Connected before the download starts, so that its end cannot be missed. The outcome is not
    // looked at: the covers are styled again after a failed batch too.
    connect(tool, &QFtpTool::batchFinished, this, [this, tool](bool, QString) {
        m_picFtpToolList.removeAll(tool);
        // This runs inside a signal of the tool itself, so it must not be deleted on the spot.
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

// Works on the cards that stand now, not on those that asked for the pictures, because the user
// may have turned the page meanwhile. Cards and courses are matched by project id.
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
                    PictureLabel::setStyleSheet(label, cachedCoverStyle(course, QString()));
                    break;
                }
            }
        }
    }
}

// m_addKeChengDialog must be set before the call; editCourse checks this. The ids in use are
// collected anew each time, since the list may have been reloaded since the last opening.
int CDzsCourseLayoutDialog::execAddKeChengDialog()
{
    QSet<int> taken;
    for (const struProjectCourse &course : qAsConst(m_courseList))
        taken.insert(course.project_id);
    m_addKeChengDialog->setTakenProjectIds(taken);
    return m_addKeChengDialog->exec();
}

// Acts on the press of a mouse button and returns false on each path, so the label still receives
// the event. A card action returns right after it has run; what is left are the page numbers,
// known by role, and the three form labels, known by object name.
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
    if (action == QLatin1String("keptCopy")) {
        openKeptCopy(row);
        return false;
    }
    const QString name = watched->objectName();
    if (action == QLatin1String("pageNumber")) {
        // A press on the current number is ignored, which saves rebuilding the same cards.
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

// The order of the tests matters: a chosen template, iMuBanIndex of 0 or more, wins over the open
// mode. After editCourse has set the mode to 0, and with no template chosen, only the edited card
// is refreshed.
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
    // A search can shorten the list, so a later page might no longer exist. g_courseSearchText
    // must hold the text already, as setCourseLayout reads it from there.
    m_iCurPage = 1;
    clearCourseLayout();
    setCourseLayout();
}
