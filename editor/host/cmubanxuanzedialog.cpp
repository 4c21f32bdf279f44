/*
 * Loads the platform's template rows once and builds one tile for each, then shows or hides tiles
 * instead of rebuilding them. A tile's frame carries its row index into m_muBanLeiXingList, while
 * its labels carry the template key, and eventFilter sends a press on by the role set through
 * ControlRole. Selection lives in two places that must change together: m_selectedTiles holds the
 * order, and the red border in a picture's style sheet is what toggleTile reads. Confirming runs
 * makePages, puts the pages into a copy of the course, stores that copy and then emits the
 * signals. Each way out ends in reject(), which clears both halves of the selection.
 */
#include "cmubanxuanzedialog.h"
#include "controlrole.h"
#include "popuplook.h"
#include "ui_cmubanxuanzedialog.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "coursetreefolders.h"
#include "coursenames.h"
#include "courserowrequests.h"
#include "cyulanpicturedialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "taskassignment.h"
#include "templatepagemaker.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>

// The threshold is info, so the qCDebug lines here stay silent until a logging rule turns the
// category on.
Q_LOGGING_CATEGORY(lcChooser, "vemo.editor.chooser", QtInfoMsg)

namespace {

const char kTupianPrefix[] = "label_tupian_";
const char kYulanPrefix[] = "label_yulan_";
const char kWenziPrefix[] = "label_wenzi_";

QString selectedTabStyle()
{
    return QStringLiteral("background-color:#8BD558;border:1px solid #8BD558;color:#ffffff;border-radius:6px;");
}

QString plainTabStyle()
{
    return QStringLiteral("color:#4a4a4a;");
}

// The global iMuBanType is read at each call: 1 takes the first resource folder, any other value
// the second. Tiles keep the path they were built with, while a preview works it out at the time
// of the press.
QString picturePath(const QString &key)
{
    return iMuBanType == 1 ? QStringLiteral(":/mubanpic/resource/image/mubanpic/%1.png").arg(key)
                           : QStringLiteral(":/ydMubanpic/resource/image/yidong/mubanpic/%1.png").arg(key);
}

// The picture part of a tile picture's style sheet: up to and including the first ");".
QString imagePart(const QString &styleSheet)
{
    // Cutting here drops the border added by an earlier press, so borders do not pile up. From
    // "border:0px;image: url(:/a.png);" followed by a red border line, only the part up to "png);"
    // is left. Without ");" the whole text comes back.
    const int end = styleSheet.indexOf(QLatin1String(");"));
    return end < 0 ? styleSheet : styleSheet.left(end + 2);
}

} // namespace

CMuBanXuanZeDialog::CMuBanXuanZeDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CMuBanXuanZeDialog)
{
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);

    m_pFlowLayout = new FlowLayout(ui->scrollAreaWidgetContents, 0, 0, 0);
    ui->label_popup_close->installEventFilter(this);
    // The form's type tabs end in their template type.
    for (QLabel *tab : ui->widget_3->findChildren<QLabel *>()) {
        if (tab->objectName().contains(QLatin1String("label_muban_"))) {
            // Only the last character is taken, so a tab's type must be a single digit:
            // "label_muban_quanbu_0" gives "0", which pressTab later reads back as the number 0.
            ControlRole::set(tab, QStringLiteral("typeTab"), tab->objectName().right(1));
            tab->installEventFilter(this);
        }
    }
    // Type 0 stands for all types, both in the query and in the filter.
    m_iMuBanLeiXing = 0;
    connect(ui->pushButton_queding, &QPushButton::clicked, this, &CMuBanXuanZeDialog::onPushButtonQueDingSlot);
    connect(ui->pushButton_quxiao, &QPushButton::clicked, this, &CMuBanXuanZeDialog::onPushButtonQuXiaoSlot);
    // Comes last because it adds tiles to m_pFlowLayout and styles the tabs by the role given
    // above; both must exist by now.
    initMuBanLayout();
}

CMuBanXuanZeDialog::~CMuBanXuanZeDialog()
{
    // The preview dialog is created without a parent, so nothing else deletes it. It is still null
    // when no preview was opened, which delete accepts.
    delete m_pYuLanDialog;
    delete ui;
}

// Adds tiles without removing earlier ones, so it must run only while the grid is empty. The
// constructor calls it once and reloadIfEmpty only when no rows came, which also means no tiles
// were built.
void CMuBanXuanZeDialog::initMuBanLayout()
{
    resetLeiXingLabels();
    setLineEditStatus();

    m_muBanLeiXingList.clear();
    struSqlParam param;
    param.iParam1 = m_iMuBanLeiXing;
    param.iParam2 = 0;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYMUBAN, param);
    // An empty reply leaves the list empty, and that is what reloadIfEmpty takes as the sign to
    // ask again.
    if (!reply.isEmpty())
        CDataInterface::QueryMuBanList(reply, m_muBanLeiXingList);
    qCDebug(lcChooser) << "templates:" << m_muBanLeiXingList.size();
    for (int i = 0; i < m_muBanLeiXingList.size(); ++i)
        addMuBanWidget(m_muBanLeiXingList.at(i), i);
    // Tiles were built for all rows received, whatever their variant or type; this hides those
    // that do not belong to the present view.
    filterMuBanWidgets();
}

void CMuBanXuanZeDialog::reloadIfEmpty()
{
    if (!m_muBanLeiXingList.isEmpty())
        return;
    // Put aside because initMuBanLayout uses m_iMuBanLeiXing as the query's parameter. Querying
    // with type 3, say, would leave the other tabs without tiles for good, as a filled list is not
    // loaded again.
    const int tab = m_iMuBanLeiXing;
    // The grid is asked for every type; the chosen tab filters afterwards.
    m_iMuBanLeiXing = 0;
    initMuBanLayout();
    m_iMuBanLeiXing = tab;
    filterMuBanWidgets();
}

void CMuBanXuanZeDialog::addMuBanWidget(const struMuBanInfo &info, int row)
{
    const QString key = info.muban_tupian;
    // Unique per tile: two rows of one key may stand side by side in the grid.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyddHHmmss")) + QString::number(row);

    auto *frame = new QWidget();
    frame->setObjectName(QStringLiteral("%1_widget_%2_%3").arg(info.muban_leixing_id).arg(key).arg(info.muban_type));
    // Its row of the template list says its type and course variant.
    ControlRole::set(frame, QStringLiteral("templateTile"), row);
    // The inner widget sits 10 pixels in on each side: 10 + 221 + 10 = 241 wide and 10 + 211 + 10
    // = 231 high. That margin is the gap between neighbouring tiles, as the flow layout is given
    // zeros.
    frame->setFixedSize(241, 231);
    auto *inner = new QWidget(frame);
    inner->setObjectName(QStringLiteral("widget_tile"));
    inner->setGeometry(10, 10, 221, 211);
    // The QWidget selector also matches the labels inside, since QLabel is a QWidget. That is why
    // the picture and the caption set "border:0px" themselves; without it each would get a grey
    // frame of its own.
    inner->setStyleSheet(QStringLiteral("QWidget{border:1px solid #bcbcbc;border-radius:4px;}"));

    auto *preview = new QLabel(inner);
    preview->setObjectName(QLatin1String(kYulanPrefix) + key + QLatin1Char('_') + stamp);
    preview->setGeometry(140, 10, 70, 26);
    preview->setCursor(Qt::PointingHandCursor);
    preview->setStyleSheet(QStringLiteral(
        "QLabel{border:1px solid #bcbcbc;border-radius:6px;border-image: url(:/mubanpic/resource/image/mubanpic/yulan_normal.png);}"
        "QLabel:hover{border:1px solid #bcbcbc;border-radius:6px;border-image: url(:/mubanpic/resource/image/mubanpic/yulan_hover.png);}"));
    ControlRole::set(preview, QStringLiteral("preview"), key);
    preview->installEventFilter(this);

    auto *picture = new QLabel(inner);
    picture->setObjectName(QLatin1String(kTupianPrefix) + key + QLatin1Char('_') + stamp);
    picture->setGeometry(1, 40, 218, 148);
    picture->setCursor(Qt::PointingHandCursor);
    // The url has to close with the first ");" of this text, because imagePart keeps everything up
    // to there and replaces what follows.
    picture->setStyleSheet(QStringLiteral("border:0px;image: url(%1);").arg(picturePath(key)));
    // The key stored here is what makePages hands to the page maker and what setMuBanNameFromTile
    // uses to find the caption beside the picture.
    ControlRole::set(picture, QStringLiteral("tile"), key);
    picture->installEventFilter(this);

    auto *caption = new QLabel(inner);
    caption->setObjectName(QLatin1String(kWenziPrefix) + key + QLatin1Char('_') + stamp);
    caption->setGeometry(1, 190, 218, 20);
    caption->setFont(m_font);
    ControlRole::set(caption, QStringLiteral("caption"), key);
    caption->setText(info.muban_mingcheng);
    caption->setStyleSheet(QStringLiteral("border:0px;"));
    caption->setAlignment(Qt::AlignCenter);

    m_pFlowLayout->addWidget(frame);
}

void CMuBanXuanZeDialog::resetLeiXingLabels()
{
    for (QLabel *tab : ui->widget_3->findChildren<QLabel *>()) {
        if (!ControlRole::is(tab, "typeTab"))
            continue;
        // The tab for all types is recognised by its pointer and gets the highlight; the other
        // type tabs go back to plain.
        tab->setStyleSheet(tab == ui->label_muban_quanbu_0 ? selectedTabStyle() : plainTabStyle());
    }
}

void CMuBanXuanZeDialog::filterMuBanWidgets()
{
    for (int i = 0; i < m_pFlowLayout->count(); ++i) {
        QWidget *frame = m_pFlowLayout->itemAt(i)->widget();
        if (!ControlRole::is(frame, "templateTile"))
            continue;
        const int row = ControlRole::rowNumber(frame);
        // Guards the at() below, which requires a valid index. A tile whose row is out of range
        // keeps the visibility it had.
        if (row < 0 || row >= m_muBanLeiXingList.size())
            continue;
        const struMuBanInfo &info = m_muBanLeiXingList.at(row);
        // Both tests must pass. With iMuBanType 1 and tab 3, a row of variant 1 and type 3 shows,
        // while variant 2 of the same type stays hidden; tab 0 drops the second test. Hiding does
        // not deselect, so one confirmation can take tiles chosen under several tabs.
        frame->setVisible(info.muban_type == iMuBanType
                          && (m_iMuBanLeiXing == 0 || info.muban_leixing_id == m_iMuBanLeiXing));
    }
}

void CMuBanXuanZeDialog::setLineEditStatus()
{
    ui->lineEdit->clear();
    ui->lineEdit->setVisible(bNewLanMu);
    ui->label->setVisible(bNewLanMu);
    // The row goes with them, so that no empty band is left.
    ui->widget_2->setVisible(bNewLanMu);
    m_typed.open(this);
}

// Undoes only the visible side of a selection, the name and the red borders; reject() empties
// m_selectedTiles before calling it. The chosen type tab is kept.
void CMuBanXuanZeDialog::resetMuBanSelection()
{
    ui->lineEdit->clear();
    for (QLabel *picture : ui->scrollAreaWidgetContents->findChildren<QLabel *>()) {
        if (!ControlRole::is(picture, "tile"))
            continue;
        const QString style = picture->styleSheet();
        // The red colour code is the mark of a selected picture, the same text that toggleTile
        // writes and looks for. Changing the colour means changing it in all of these places.
        if (style.contains(QLatin1String("#ff0000")))
            picture->setStyleSheet(imagePart(style) + QStringLiteral("\nborder:none;"));
    }
    filterMuBanWidgets();
}

void CMuBanXuanZeDialog::setMuBanNameFromTile(const QLabel *picture)
{
    // The caption of the same tile: two tiles of one key stand side by side.
    if (auto *caption = ControlRole::find<QLabel>(picture->parentWidget(), "caption", ControlRole::row(picture)))
        ui->lineEdit->setText(caption->text());
}

QStringList CMuBanXuanZeDialog::selectedPictures() const
{
    QStringList names;
    for (const QPointer<QLabel> &picture : m_selectedTiles) {
        // A QPointer turns null when its label is deleted, so a vanished tile drops out instead of
        // leaving a dangling pointer.
        if (picture)
            names << picture->objectName();
    }
    return names;
}

bool CMuBanXuanZeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Other events go straight to the base class. A handled press is passed on as well, so the
    // label still receives it.
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    // A tile's labels carry the template key, which comes from the platform.
    const QString action = ControlRole::action(watched);
    if (watched == ui->label_popup_close) {
        reject();
    } else if (action == QLatin1String("preview")) {
        showPreview(ControlRole::row(watched));
    } else if (action == QLatin1String("typeTab")) {
        pressTab(qobject_cast<QLabel *>(watched));
    } else if (action == QLatin1String("tile")) {
        toggleTile(qobject_cast<QLabel *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void CMuBanXuanZeDialog::showPreview(const QString &key)
{
    // Created at the first preview and reused afterwards; each showing only changes the picture.
    if (!m_pYuLanDialog)
        m_pYuLanDialog = new CYuLanPictureDialog();
    m_pYuLanDialog->setPicture(picturePath(key));
    DialogRunner::exec(m_pYuLanDialog);
}

void CMuBanXuanZeDialog::pressTab(QLabel *tab)
{
    if (!tab)
        return;
    // Has to be set before filtering, which reads it. The number is the digit stored by the
    // constructor.
    m_iMuBanLeiXing = ControlRole::rowNumber(tab);
    filterMuBanWidgets();
    for (QLabel *label : ui->widget_3->findChildren<QLabel *>()) {
        if (ControlRole::is(label, "typeTab"))
            label->setStyleSheet(label == tab ? selectedTabStyle() : plainTabStyle());
    }
}

// Turns a tile on or off by its own style sheet. The first press appends a red border after the
// image part, the second replaces it with "border:none;", and the later border declaration
// overrides the "border:0px" at the front.
void CMuBanXuanZeDialog::toggleTile(QLabel *picture)
{
    if (!picture)
        return;
    const QString style = picture->styleSheet();
    if (!style.contains(QLatin1String("#ff0000"))) {
        picture->setStyleSheet(imagePart(style) + QStringLiteral("\nborder:1px solid #ff0000;"));
        // Only an empty field is filled, so the first tile chosen suggests the column's name, and
        // further tiles or a name typed by hand leave it alone.
        if (ui->lineEdit->text().trimmed().isEmpty())
            setMuBanNameFromTile(picture);
        // Appending keeps the order of pressing, which becomes the order of the pages. A tile
        // switched off and on again moves to the end.
        m_selectedTiles.append(picture);
    } else {
        picture->setStyleSheet(imagePart(style) + QStringLiteral("\nborder:none;"));
        m_selectedTiles.removeAll(picture);
    }
}

void CMuBanXuanZeDialog::onPushButtonQuXiaoSlot()
{
    reject();
}

// Confirming ends here too, so the dialog's result is Rejected even after pages were made. Success
// is told by the signals and by madePages(), which this leaves untouched.
void CMuBanXuanZeDialog::reject()
{
    // However the chooser closes, the next showing starts without a selection.
    m_selectedTiles.clear();
    resetMuBanSelection();
    QDialog::reject();
}

// Makes one page for each selected tile, in order of selection. taken grows with each id, so two
// pages of one run cannot share one; a template that fails adds its message and the loop goes on
// with the next.
QList<struKeWenNeiRongInfo> CMuBanXuanZeDialog::makePages(int lessonId, int columnId, QSet<int> &taken,
                                                          QStringList &problems, QString &lastKey)
{
    QList<struKeWenNeiRongInfo> pages;
    for (const QPointer<QLabel> &picture : qAsConst(m_selectedTiles)) {
        if (!picture)
            continue;
        const QString key = ControlRole::row(picture);
        const int id = CourseIdSource::nextId(taken);
        taken.insert(id);
        struKeWenNeiRongInfo page;
        QString problem;
        if (!TemplatePageMaker::makePage(key, id, page, problem)) {
            problems.append(problem);
            continue;
        }
        // The page's folder is made here first: another program's page of the same second takes
        // another id.
        const QString word = page.strHtmlDir.chopped(QString::number(id).size());
        const int claimed = CourseTreeFolders::newPageId(strCurProjectPath, lessonId, columnId, word, taken, id);
        taken.insert(claimed);
        // Id, folder name and object name all contain the number and must agree. If 58 was claimed
        // instead of 57, "page57" becomes "page58" and the object name ends in 58 as well.
        if (claimed != id) {
            page.iNeiRongId = claimed;
            page.strHtmlDir = word + QString::number(claimed);
            page.strObjName = QStringLiteral("label_tupian_") + key + QLatin1Char('_') + QString::number(claimed);
        }
        page.iKeWenId = lessonId;
        page.iLanMuId = columnId;
        pages.append(page);
        // Set only for pages that were made, so a failed template at the end of the selection does
        // not become the new column's picture.
        lastKey = key;
    }
    return pages;
}

void CMuBanXuanZeDialog::onPushButtonQueDingSlot()
{
    if (selectedPictures().isEmpty()) {
        reject();
        return;
    }
    const bool newColumn = bNewLanMu;
    const int lessonId = iCurKeWenId;

    QString name;
    if (newColumn) {
        // A name of nothing but spaces counts as empty and gets the default, which skips the name
        // check.
        name = ui->lineEdit->text().trimmed();
        if (name.isEmpty()) {
            name = tr("新建栏目");
        } else {
            // The chooser stays open with its selection, so that the name can be mended.
            const QString problem = CourseNames::problem(name);
            if (!problem.isEmpty()) {
                DialogRunner::showNotice(problem);
                return;
            }
        }
    }

    // Works on a copy: the shared list stays as it is until setKeWenNeiRongList, so the early
    // returns below leave the course unchanged.
    QList<struKeWenNeiRong> course = keWenNeiRongList;
    int lessonIndex = -1;
    int columnIndex = -1;
    for (int i = 0; lessonId > 0 && i < course.size() && lessonIndex < 0; ++i) {
        if (course.at(i).iKeWenId == lessonId)
            lessonIndex = i;
    }
    if (lessonIndex >= 0 && !newColumn) {
        const QList<struKeWenLanMu> &columns = course.at(lessonIndex).lanMuList;
        for (int j = 0; iCurLanMuId > 0 && j < columns.size() && columnIndex < 0; ++j) {
            if (columns.at(j).iLanMuId == iCurLanMuId)
                columnIndex = j;
        }
    }
    // A new column needs only its lesson, while added pages need the lesson and the column in it.
    // An id of 0 or less matches nothing, because the loops above do not start.
    if (lessonIndex < 0 || (!newColumn && columnIndex < 0)) {
        qCDebug(lcChooser) << "no lesson or column for the pages:" << lessonId << iCurLanMuId;
        DialogRunner::showNotice(newColumn ? tr("请先选择课文") : tr("请先选择栏目"));
        reject();
        return;
    }

    QSet<int> taken = CourseIdSource::idsOf(course);
    const int columnId = newColumn ? CourseTreeFolders::newColumnId(strCurProjectPath, lessonId, taken) : iCurLanMuId;
    // Must come before makePages, so that no page is given the column's own id.
    taken.insert(columnId);
    QStringList problems;
    QString lastKey;
    m_keWenNeiRongList = makePages(lessonId, columnId, taken, problems, lastKey);
    if (!problems.isEmpty())
        DialogRunner::showNotice(problems.join(QLatin1Char('\n')));
    // Nothing made: nothing to tell the editor window.
    if (m_keWenNeiRongList.isEmpty()) {
        // newColumnId claimed an id for a column that will not come about, so the claim is given
        // back before closing.
        if (newColumn)
            CourseTreeFolders::letGoOfNewColumn(strCurProjectPath, lessonId, columnId);
        reject();
        return;
    }
    g_muBanNeiRongInfoList = m_keWenNeiRongList;

    if (newColumn) {
        struKeWenLanMu column;
        column.strLanMuStamp = QString::number(columnId);
        column.iKeWenId = lessonId;
        column.iLanMuId = columnId;
        column.strLanMuText = name;
        column.strLanMuObjName = QStringLiteral("label_lanmu_%1_%2").arg(lessonId).arg(column.strLanMuStamp);
        column.neiRongList = m_keWenNeiRongList;
        column.bFromMuBan = true;
        column.strLanMuImg = lastKey;
        column.iStatus = 0;
        course[lessonIndex].lanMuList.append(column);
        // The column enters the model with status 0 first; the task's fields and status 2 follow
        // once it is assigned and registered.
        setKeWenNeiRongList(course);

        column.strCreateTime = CourseRowRequests::now();
        column.iStageId = 1;
        TaskAssignment::assignColumn(column, 1, g_curUser.UserID, true);
        column.iStatus = 2;
        CourseRowRequests::insertColumn(column);
        CourseRowRequests::insertCreationNote(column.iLanMuId, column.strCreateTime);

        // The model keeps the column as registered.
        QList<struKeWenNeiRong> registered = keWenNeiRongList;
        for (struKeWenNeiRong &keWen : registered) {
            for (struKeWenLanMu &lanMu : keWen.lanMuList) {
                if (lanMu.iLanMuId == columnId && keWen.iKeWenId == lessonId)
                    lanMu = column;
            }
        }
        setKeWenNeiRongList(registered);
        qCDebug(lcChooser) << "new column:" << column.iLanMuId << column.strLanMuText << column.neiRongList.size();
        emit setLanMuLabelInfo(column, true);
    } else {
        course[lessonIndex].lanMuList[columnIndex].neiRongList.append(m_keWenNeiRongList);
        // The model holds the new pages before either signal goes out, so a slot that reads the
        // course finds them there.
        setKeWenNeiRongList(course);
        emit downloadHtmlListSignal();
        emit setNeiRongLabelInfoSignal();
    }
    reject();
}
