/*
 * Shows the course projects as cards and carries out what is clicked on them. loadProjects asks
 * the database thread, showAnswer replaces the records, and makeMoreCards turns them into cards in
 * batches as the view nears its end. Presses reach eventFilter, which reads the project id from
 * the object name of the pressed part and then signals, deletes or looks for a local folder. The
 * first m_built records of m_listProjectCourse are those already given cards; whatever adds or
 * removes records must keep that count right.
 */
#include "cyindaoyedialog.h"
#include "ui_cyindaoyedialog.h"

#include "backofficeglobals.h"
#include "cdownloadprojectdialog.h"
#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "directdatabase.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "picturelabel.h"
#include "webshellglobals.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kFontFamily = QStringLiteral("微软雅黑");

// A file name from the database used in a style sheet address only when it is a plain name
// that cannot end or leave the address.
bool plainPictureName(const QString &name)
{
    // A quote, bracket, semicolon or line break could end the url("...") text early, and a slash
    // could lead to another folder: "a.png" passes, "../a.png" does not.
    static const QRegularExpression bad(QStringLiteral("[/\\\\\"'();\\n\\r]"));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(bad);
}

// Keeps a project name to a single path level: "Lesson 1" passes, while "..", "a/b" and an empty
// name do not.
bool plainFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString canonicalOrClean(const QString &path)
{
    // canonicalFilePath resolves links and dots, but is empty for a path that does not exist; the
    // cleaned absolute path then takes its place.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

} // namespace

CYinDaoYeDialog::CYinDaoYeDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CYinDaoYeDialog)
    , m_database(new BackOfficeDatabase(this))
{
    ui->setupUi(this);
    m_font13 = QFont(kFontFamily, 13);
    m_font12 = QFont(kFontFamily, 12);
    m_font = QFont(kFontFamily);
    // Nothing fills the grade, subject and term filters or the choice box: a filter with nothing
    // to choose is not shown.
    for (QWidget *empty : {static_cast<QWidget *>(ui->label_6), ui->widget_7, static_cast<QWidget *>(ui->label_7),
                           ui->widget_8, static_cast<QWidget *>(ui->label_8), ui->widget_9,
                           static_cast<QWidget *>(ui->comboBox)})
        empty->hide();
    m_pCardLayout = new QVBoxLayout(ui->scrollAreaWidgetContents);
    m_pCardLayout->setAlignment(Qt::AlignTop);
    m_notice = new QLabel(ui->scrollAreaWidgetContents);
    m_notice->setObjectName(QStringLiteral("label_cards_notice"));
    m_notice->setFont(m_font12);
    m_notice->setWordWrap(true);
    m_notice->hide();
    // First in the layout, so the notice stays above the cards, which are appended after it.
    m_pCardLayout->addWidget(m_notice);
    connect(m_database, &BackOfficeDatabase::projectsRead, this, &CYinDaoYeDialog::showAnswer);
    const QScrollBar *bar = ui->scrollArea->verticalScrollBar();
    // Scrolling and a change in the height of the content can both bring the end of the list near,
    // so either one asks for more cards.
    connect(bar, &QScrollBar::valueChanged, this, &CYinDaoYeDialog::askForMoreCards);
    connect(bar, &QScrollBar::rangeChanged, this, &CYinDaoYeDialog::askForMoreCards);
}

CYinDaoYeDialog::~CYinDaoYeDialog()
{
    // Made without a parent, so it is deleted here; the pointer is null if the dialog was never
    // made, and deleting null does nothing.
    delete m_pDownloadProjectDialog.data();
    delete ui;
}

int CYinDaoYeDialog::projectIdOf(const QString &objectName)
{
    // The prefixes hold underscores themselves, so the last one counts: "label_pic_42" gives 42,
    // while "label_pic_" and "label_pic_-3" give -1.
    const int underscore = objectName.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return -1;
    bool ok = false;
    const int id = objectName.mid(underscore + 1).toInt(&ok);
    return ok && id >= 0 ? id : -1;
}

QWidget *CYinDaoYeDialog::cardOf(int projectId) const
{
    // Records with the same id each add a card, hence a list for an id. An unknown id gives an
    // empty list, and a destroyed card reads as null.
    for (const QPointer<QFrame> &card : m_cards.value(projectId)) {
        if (card)
            return card;
    }
    return nullptr;
}

QString CYinDaoYeDialog::notice() const
{
    // isHidden looks at the label's own state, not at its parents, so a notice set before the
    // dialog is shown is returned too.
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void CYinDaoYeDialog::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

void CYinDaoYeDialog::addProjectCard(const struProjectCourse &course)
{
    m_listProjectCourse.append(course);
    // Cards are made strictly in list order, so this one is made now only if all earlier records
    // have theirs. With 5 records, all built, the append makes 6 and 5 == 6 - 1 holds; with only 3
    // built, the record waits for makeMoreCards.
    if (m_built == m_listProjectCourse.size() - 1) {
        makeCard(course);
        ++m_built;
    }
}

QFrame *CYinDaoYeDialog::makeCard(const struProjectCourse &course)
{
    // The id ends the name of the card and of its parts: fillCard finds the parts by it, and
    // eventFilter gets the project from it.
    const QString id = QString::number(course.project_id);
    auto *card = new QFrame(ui->scrollAreaWidgetContents);
    card->setObjectName(QStringLiteral("widget_card_") + id);
    // The selector names this one card because QLabel is a QFrame too: a plain QFrame rule would
    // draw the border around the labels inside as well.
    card->setStyleSheet(QStringLiteral("QFrame#widget_card_%1{border:1px solid #dcdcdc;}").arg(id));
    auto *row = new QHBoxLayout(card);
    auto part = [&](const char *prefix, QWidget *widget) {
        widget->setObjectName(QLatin1String(prefix) + id);
        return widget;
    };
    auto *picture = part("label_tupian_", new QLabel(card));
    picture->setFixedSize(106, 136);
    // Covers the outer label and shows the picture. It does not take a mouse press, which goes on
    // to label_tupian_ around it, where the event filter is.
    auto *pic = part("label_pic_", new QLabel(picture));
    pic->setGeometry(0, 0, 106, 136);
    row->addWidget(picture);
    auto *texts = new QVBoxLayout;
    // The name shows once: the clickable name holds the title that fillCard writes, as the
    // clickable picture holds the picture.
    auto *name = part("label_kcname_", new QWidget(card));
    auto *nameLayout = new QHBoxLayout(name);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    auto *title = part("label_biaoti_", new QLabel(name));
    title->setFont(m_font13);
    nameLayout->addWidget(title);
    texts->addWidget(name);
    for (const char *prefix : {"label_zhuangtai_", "label_wancheng_shijian_", "label_gongshi_", "label_jindu_"}) {
        auto *label = part(prefix, new QLabel(card));
        label->setFont(m_font12);
        texts->addWidget(label);
    }
    auto *summaryArea = part("widget_gaishu_", new QWidget(card));
    auto *summaryLayout = new QVBoxLayout(summaryArea);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    auto *summary = part("label_gaishu_", new QLabel(summaryArea));
    summary->setFont(m_font);
    summaryLayout->addWidget(summary);
    texts->addWidget(summaryArea);
    row->addLayout(texts, 1);
    // Whether this button shows is settled once, as the card is made: a receiver connected to
    // clickProjectCourseSignal later changes only the cards made after that.
    auto *settings = static_cast<QLabel *>(part("label_shezhi_", new QLabel(tr("设置"), card)));
    auto *remove = static_cast<QLabel *>(part("label_shanchu_", new QLabel(tr("删除"), card)));
    for (QLabel *button : {settings, remove}) {
        // The buttons of the shell's pages.
        button->setStyleSheet(QStringLiteral("QLabel{border:1px solid #2f6fd6;border-radius:12px;padding:3px 12px;"
                                             "color:#2f6fd6;background:#fff;}QLabel:hover{color:#fff;background:#2f6fd6;}"));
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    // Only what opens the settings of a project can offer them; this shell has none of its own.
    settings->setVisible(isSignalConnected(QMetaMethod::fromSignal(&CYinDaoYeDialog::clickProjectCourseSignal)));
    // The other lines of the card, such as status and progress, do not react to a press.
    for (QWidget *clickable : {name, picture, static_cast<QWidget *>(settings), static_cast<QWidget *>(remove), summaryArea})
        clickable->installEventFilter(this);
    fillCard(card, course);
    m_pCardLayout->addWidget(card);
    m_cards[course.project_id].append(card);
    return card;
}

void CYinDaoYeDialog::loadProjects()
{
    // A second request during a reading changes nothing: readProjects ignores it, and the answer
    // under way serves both.
    if (!m_database->readingProjects())
        showNotice(tr("Reading the course projects…"));
    m_database->readProjects();
}

void CYinDaoYeDialog::showAnswer(const BackOfficeDatabase::Projects &answer)
{
    // A failed reading changes only the notice; records and cards stay usable as they were.
    if (answer.code != SqlSucceed) {
        CMethodJieXi::writeSystemLog(QStringLiteral("back office: course projects not read %1").arg(answer.code));
        // Whole sentences each: the teacher's Chinese puts no blank between them.
        showNotice(m_listProjectCourse.isEmpty()
                       ? tr("The course projects could not be read from the database. Check the network and open "
                            "the back office again later.")
                       : tr("The course projects could not be read from the database. Check the network and open "
                            "the back office again later. The cards below are the ones read before."));
        return;
    }
    removeCards();
    m_listProjectCourse = answer.projects;
    if (answer.more)
        showNotice(tr("Only the %1 newest course projects are shown.").arg(BackOfficeDatabase::mostProjects));
    else if (answer.projects.isEmpty())
        showNotice(tr("There are no course projects yet."));
    else
        showNotice(QString());
    // removeCards has set m_built to 0, so the first batch is made here even while the dialog is
    // hidden.
    makeMoreCards();
}

void CYinDaoYeDialog::removeCards()
{
    for (const QList<QPointer<QFrame>> &cards : qAsConst(m_cards)) {
        for (QFrame *card : cards) {
            if (!card)
                continue;
            m_pCardLayout->removeWidget(card);
            card->hide();
            card->setObjectName(QString());   // no longer found as a project's card
            // Later: a reaction of one of its parts may be under way.
            card->deleteLater();
        }
    }
    // Cards, records and count are cleared together: a leftover m_built would make makeMoreCards
    // skip that many records of the next answer.
    m_cards.clear();
    m_listProjectCourse.clear();
    m_built = 0;
}

void CYinDaoYeDialog::removeCard(int projectId)
{
    // Takes out one card, the first still alive, even if the id has several. For an unknown id the
    // brackets add an empty list, which the isEmpty step below removes again.
    QList<QPointer<QFrame>> &cards = m_cards[projectId];
    QFrame *card = nullptr;
    while (!cards.isEmpty() && !card)
        card = cards.takeFirst();
    // The reference cards is no longer valid after this removal and must not be used below it.
    if (cards.isEmpty())
        m_cards.remove(projectId);
    if (!card)
        return;
    m_pCardLayout->removeWidget(card);
    for (QWidget *child : card->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();
    card->setObjectName(QString());
    card->deleteLater();
    // Its record goes too, so that no card of it is made again.
    for (int i = 0; i < m_built; ++i) {
        // Only the first m_built records have cards, so only they are searched. The count must
        // drop with the record: with 25 of 60 built, 24 of 59 remain, and index 24 now holds the
        // record that was next in turn before.
        if (m_listProjectCourse.at(i).project_id == projectId) {
            m_listProjectCourse.removeAt(i);
            --m_built;
            break;
        }
    }
}

bool CYinDaoYeDialog::wantsMoreCards() const
{
    if (m_built >= m_listProjectCourse.size())
        return false;
    // The first cards come at once; a list not shown makes more once it is shown.
    if (m_built == 0 || !isVisible())
        return m_built == 0;
    // More are wanted when less than one viewport height is left below: with a maximum of 1000 and
    // a viewport of 400, value 700 leaves 300 and asks, value 500 leaves 500 and does not. Cards
    // that do not fill the area leave the maximum at 0, so batches go on until they do or the
    // records run out.
    const QScrollBar *bar = ui->scrollArea->verticalScrollBar();
    return bar->maximum() - bar->value() < ui->scrollArea->viewport()->height();
}

void CYinDaoYeDialog::makeMoreCards()
{
    // Cleared before the early return too; otherwise no later scroll could set the timer again.
    m_moreAsked = false;
    if (!wantsMoreCards())
        return;
    // The last batch may be shorter than cardsAtOnce; qMin keeps the index inside the list.
    const int end = qMin(m_built + cardsAtOnce, m_listProjectCourse.size());
    for (; m_built < end; ++m_built)
        makeCard(m_listProjectCourse.at(m_built));
    // The area takes the new cards in before the next look at its end.
    askForMoreCards();
}

void CYinDaoYeDialog::askForMoreCards()
{
    // The scroll bar can signal many times while cards are laid out; the flag folds these into one
    // pending call.
    if (m_moreAsked || m_built >= m_listProjectCourse.size())
        return;
    m_moreAsked = true;
    // With no delay, the call still waits for the event loop, so no card is built inside a scroll
    // bar's signal. It is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, &CYinDaoYeDialog::makeMoreCards);
}

void CYinDaoYeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A hidden list stops after its first batch, and showing it need not move the scroll bar, so
    // the batches are started again here.
    askForMoreCards();
}

// Writes projectCourse back into the records with its id and refills their cards in place. A
// record still without a card shows the new values once its card is made.
void CYinDaoYeDialog::replaceProjectInfoSlot()
{
    const struProjectCourse course = projectCourse;
    for (struProjectCourse &item : m_listProjectCourse) {
        if (item.project_id == course.project_id)
            item = course;
    }
    for (QFrame *card : m_cards.value(course.project_id)) {
        if (card)
            fillCard(card, course);
    }
}

void CYinDaoYeDialog::fillCard(QWidget *card, const struProjectCourse &course)
{
    const QString id = QString::number(course.project_id);
    // Looking the parts up by name lets the same code fill a new card and refresh an old one; for
    // project 42 the title is "label_biaoti_42". A part not found is skipped.
    auto label = [card, &id](const char *prefix) { return card->findChild<QLabel *>(QLatin1String(prefix) + id); };
    if (QLabel *pic = label("label_pic_")) {
        const QString folder = QDir::currentPath() + QStringLiteral("/work/project_pic");
        // All three values go in by one arg call, so a "%2" within the folder is not taken for a
        // marker. A refused picture name gives border-image:none, which leaves just the border.
        const QString picture = plainPictureName(course.pic)
            ? QStringLiteral("url(\"%1/%2/%3\")").arg(folder, id, course.pic)
            : QStringLiteral("none");
        // Read by the programs' one picture reader, beneath the projects' pictures without a link.
        PictureLabel::setStyleSheet(pic, QStringLiteral("border:1px solid #dcdcdc;border-image:%1;").arg(picture), folder);
    }
    if (QLabel *title = label("label_biaoti_"))
        title->setText(course.name);
    if (QLabel *status = label("label_zhuangtai_")) {
        // A status outside 0 to 3 leaves the label alone: empty on a new card, the earlier text
        // and colour on a refreshed one.
        switch (course.status) {
        case 0: status->setText(tr("未开始")); status->setStyleSheet(QStringLiteral("color:#5D6F8D;")); break;
        case 1: status->setText(tr("进行中")); status->setStyleSheet(QStringLiteral("color:#3394FF;")); break;
        case 2: status->setText(tr("已暂停")); status->setStyleSheet(QStringLiteral("color:#211E36;")); break;
        case 3: status->setText(tr("已完成")); status->setStyleSheet(QStringLiteral("color:#58D521;")); break;
        default: break;
        }
    }
    if (QLabel *summary = label("label_gaishu_"))
        summary->setText(tr("课文概述：%1").arg(course.summary));
    if (QLabel *done = label("label_wancheng_shijian_"))
        done->setText(tr("完成时间：%1").arg(course.complete_time));
    if (QLabel *hours = label("label_gongshi_"))
        hours->setText(tr("预计工时：%1").arg(course.plan_time));
    if (QLabel *progress = label("label_jindu_"))
        progress->setText(tr("完成进度：%1").arg(QStringLiteral("0%")));
}

void CYinDaoYeDialog::makeCurrent(int projectId)
{
    for (const struProjectCourse &course : qAsConst(m_listProjectCourse)) {
        if (course.project_id == projectId) {
            projectCourse = course;
            break;
        }
    }
    // Path and index of the project chosen before must not carry over to this one; a press on the
    // summary sets them again when it finds a local folder.
    strCurProjectPath.clear();
    g_iCurLocalProject = -1;
}

QString CYinDaoYeDialog::deletableProjectFolder(const struProjectCourse &course)
{
    // An empty project path would make the joined path below start at the root, as "/name".
    if (course.project_path.trimmed().isEmpty() || !plainFolderName(course.name))
        return QString();
    // Both paths have their links resolved before they are compared. "/p" and "a" give "/p/a",
    // which lies beneath "/p/"; if "/p/a" is a link to "/q", the result is empty. The added slash
    // keeps "/pa" from counting as beneath "/p".
    const QString base = canonicalOrClean(course.project_path);
    const QString folder = canonicalOrClean(course.project_path + QLatin1Char('/') + course.name);
    if (base.isEmpty() || !folder.startsWith(base + QLatin1Char('/')) || folder.size() <= base.size() + 1)
        return QString();
    return folder;
}

void CYinDaoYeDialog::deleteProjectCourseSlot()
{
    // The work goes on with a copy, as a press on another card may change projectCourse before the
    // database answers.
    projectCourse.status = 4;
    const struProjectCourse course = projectCourse;
    // One deletion at a time for a project. finishDeletion takes the id out on failure as well, so
    // the teacher can try again.
    if (m_deleting.contains(course.project_id))
        return;
    m_deleting.insert(course.project_id);
    m_database->run([course] { return updateCourseInfo(course); }, this,
                    [this, course](int code) { finishDeletion(course, code); });
}

void CYinDaoYeDialog::finishDeletion(const struProjectCourse &course, int code)
{
    m_deleting.remove(course.project_id);
    if (code != SqlSucceed) {
        // The project stays on the platform: its files stay too.
        CMethodJieXi::writeSystemLog(QStringLiteral("deleteProjectCourse: updateCourseInfo %1").arg(code));
        showNotice(tr("The project \"%1\" could not be deleted: the database did not answer. Nothing was "
                      "deleted; try again later.").arg(course.name));
        return;
    }
    // Set from the copied record, because a press on another card may have changed it during the
    // database's work. It is in place before deleteProjectDirSignal goes out.
    strCurProjectPath = course.project_path + QLatin1Char('/') + course.name;
    // Empty when the folder does not pass the checks; nothing is then removed from the disk, but
    // the card and its record still go.
    const QString folder = deletableProjectFolder(course);
    // The chosen projects folder stays, even when this was its only project.
    if (!folder.isEmpty())
        CMethodJieXi::deleteDir(folder, course.project_path);
    else
        qDebug() << "deleteProjectCourse: no local folder of the project to remove";
    removeCard(course.project_id);
    emit deleteProjectDirSignal();
}

void CYinDaoYeDialog::chooseProjectFolder()
{
    // Kept for later runs, and made anew if it has been destroyed in between.
    if (!m_pDownloadProjectDialog)
        m_pDownloadProjectDialog = new CDownloadProjectDialog(nullptr);
    m_pDownloadProjectDialog->InitDialog(QString(), QString(), 0);
    // Only this run's confirm: the close mark or Escape leaves the project without a folder.
    if (DialogRunner::exec(m_pDownloadProjectDialog) != QDialog::Accepted)
        return;
    // makeCurrent cleared strCurProjectPath, so the folder read here was put there since then.
    const QString folder = strCurProjectPath;
    projectCourse.project_path = folder;
    // Only the leader's choice goes to the database. A user id that is not a number converts to 0,
    // so a leader id of 0 must not count as a match.
    if (uLoginInfo.strUserID.toInt() == projectCourse.leader_user_id && projectCourse.leader_user_id != 0) {
        const int id = projectCourse.project_id;
        // Not waited for: the folder is used on this computer whatever the answer, and a failure
        // is only logged.
        m_database->run([folder, id] { return updateCourseProjectPath(folder, id); }, this, [id](int code) {
            if (code != SqlSucceed)
                CMethodJieXi::writeSystemLog(QStringLiteral("chooseProjectFolder: updateCourseProjectPath %1 %2").arg(id).arg(code));
        });
    }
    // From here the path means the project's own folder: "/p" and a project "a" give "/p/a". The
    // list of local projects holds this longer path, while the record and the database hold "/p".
    strCurProjectPath = folder + QLatin1Char('/') + projectCourse.name;
    // Earlier entries go, so the project stands in the list once, at the front. Going backwards,
    // removeAt does not shift the entries still to be checked.
    for (int i = g_listLocalProject.size() - 1; i >= 0; --i) {
        if (g_listLocalProject.at(i).project_id == projectCourse.project_id)
            g_listLocalProject.removeAt(i);
    }
    struProjectPath entry;
    entry.project_id = projectCourse.project_id;
    entry.project_path = strCurProjectPath;
    g_listLocalProject.prepend(entry);
    emit clickAddKeChengSignal();
}

bool CYinDaoYeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches: it returns false on each path, so the pressed part still gets its
    // event.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    qDebug() << "yindaoye：objname" << name;
    const int id = projectIdOf(name);
    if (name.startsWith(QLatin1String("label_kcname_")) || name.startsWith(QLatin1String("label_tupian_"))) {
        qDebug() << "ioIndex:" << id;
        // Passes on the id alone; unlike the other presses, this one leaves projectCourse as it
        // is.
        emit openTermFileInfo(id);
    } else if (name.startsWith(QLatin1String("label_shezhi_"))) {
        makeCurrent(id);
        emit clickProjectCourseSignal();
    } else if (name.startsWith(QLatin1String("label_shanchu_"))) {
        // Must come before the box runs, since deleteProjectCourseSlot takes the project from
        // projectCourse.
        makeCurrent(id);
        g_messageBoxCode = MsgDeleteProjectCourse;
        auto *box = new FrmMessageBoxDialog(nullptr, FrmMessageBoxDialog::WebShellLook);
        box->setMessage(tr("是否删除项目？同时删除本地和服务器的文件,删除后不可恢复"), 0);
        connect(box, &FrmMessageBoxDialog::deleteProjectCourse, this, &CYinDaoYeDialog::deleteProjectCourseSlot);
        DialogRunner::exec(box);
        delete box;
    } else if (name.startsWith(QLatin1String("widget_gaishu_"))) {
        makeCurrent(id);
        for (int i = 0; i < g_listLocalProject.size(); ++i) {
            const struProjectPath &entry = g_listLocalProject.at(i);
            // An empty path needs its own test, because QDir takes it for the current directory,
            // which exists. An entry whose folder is gone is passed over, and without a usable one
            // the teacher is asked for a folder below.
            if (entry.project_id == id && QDir(entry.project_path).exists() && !entry.project_path.isEmpty()) {
                strCurProjectPath = entry.project_path;
                g_iCurLocalProject = i;
                emit clickGaiShuWidgetSignal();
                return false;
            }
        }
        chooseProjectFolder();
    }
    return false;
}
