/*
 * Shows and edits a table of titled groups whose rows each hold an order, a word and a link.
 * Loading turns the records into widgets through addShiZiFenZu() and addShiZiHang(); from then on
 * the widgets hold the data, and saving walks the layouts to build the records again. ControlRole
 * marks the controls with an action and an id, by which clicks and saving recognise them. Link
 * targets are kept apart, in m_lianJieList under the link label's object name.
 * m_currentRowContainer and m_currentRowLayout are the place for the next row and must be set
 * before addShiZiHang().
 */
#include "cshengzishizibiaodialog.h"
#include "controlrole.h"
#include "ui_cshengzishizibiaodialog.h"

#include "cdakailianjiedialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "pagetextedit.h"
#include "shizibiaofile.h"
#include "tooltextfocus.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpacerItem>

namespace {

// Blue is for the prompt of a row without a link, grey for the name of a linked page.
const QString kLinkOff = QStringLiteral("border:1px solid #d1d1d1;color:#38adff;");
const QString kLinkOn = QStringLiteral("border:1px solid #d1d1d1;color:#646464;");

} // namespace

CShengZiShiZiBiaoDialog::CShengZiShiZiBiaoDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShengZiShiZiBiaoDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiShiZiBiaoDialog"));
    ui->label_add_fenzu->installEventFilter(this);
    m_fenZuLayout = new FlowLayout(ui->widget, 0, 10, 30);
    m_font = QFont(QStringLiteral("微软雅黑"));
}

CShengZiShiZiBiaoDialog::~CShengZiShiZiBiaoDialog()
{
    // eventFilter() creates this dialog without a parent, so no parent frees it.
    delete m_pDaKaiLianJieDialog;
    delete ui;
}

QString CShengZiShiZiBiaoDialog::textToolKey(TextTool tool) const
{
    // Only the tone tool has a key here; for other tools it is empty.
    return tool == ToneTool ? QStringLiteral("shizibiao") : QString();
}

QTextEdit *CShengZiShiZiBiaoDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    // Null until a box has been worked in, and again once its row is deleted or the table is
    // cleared.
    return m_currentTextEdit.data();
}

// ---- groups and rows

void CShengZiShiZiBiaoDialog::clearShengZiShiZiBiaoLayout()
{
    PageLayoutTools::clearLayoutLater(m_fenZuLayout);
    // The pointers into the old widgets are dropped at once. From here addShiZiHang() does nothing
    // until addShiZiFenZu() has set a new place for rows.
    m_currentTextEdit.clear();
    m_currentRowContainer.clear();
    m_currentRowLayout = nullptr;
}

// Builds the group from the top down: title and delete label, then a frame with the rows and the
// label that adds one. Afterwards the new group is the current place for rows. fromFile is only
// passed on to the rows, where it decides about their link entries.
void CShengZiShiZiBiaoDialog::addShiZiFenZu(const struShiZiFenZu &group, bool fromFile)
{
    // Names take a number of their own (a clock would repeat within one second).
    const QString id = QStringLiteral("%1_%2").arg(++m_groupCounter).arg(m_fenZuLayout->count());
    // Read once and then fixed for the group, so a group does not follow a later change of the
    // widget's width.
    const int width = ui->widget->width();
    qDebug() << "widgetWidth:" << width;

    auto *groupWidget = new QWidget(ui->widget);
    groupWidget->setObjectName(QStringLiteral("widget_fenzu_") + id);
    groupWidget->setFixedWidth(width);
    auto *grid = new QGridLayout(groupWidget);
    grid->setObjectName(QStringLiteral("gridLayout_fenzu_") + id);
    grid->setSpacing(6);
    grid->setVerticalSpacing(14);
    grid->setHorizontalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *title = PageLayoutTools::wholeText(new QLineEdit(groupWidget));
    title->setObjectName(QStringLiteral("lineEdit_leixin_") + id);
    ControlRole::set(title, QStringLiteral("groupTitle"), id);
    title->setFixedSize(108, 38);
    title->setAlignment(Qt::AlignCenter);
    title->setContextMenuPolicy(Qt::NoContextMenu);
    title->setPlaceholderText(tr("请输入分组类型"));
    title->setStyleSheet(QStringLiteral("border:1px solid #828282;border-radius:4px;color:#4a4a4a;"));
    m_font.setPointSize(12);
    title->setFont(m_font);
    if (!group.title.isEmpty())
        title->setText(group.title);
    grid->addWidget(title, 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 1);

    auto *deleteGroup = new QLabel(tr("删除分组"), groupWidget);
    deleteGroup->setObjectName(QStringLiteral("label_del_fenzu_") + id);
    ControlRole::set(deleteGroup, QStringLiteral("deleteGroup"), id);
    deleteGroup->setFixedSize(90, 20);
    deleteGroup->setAlignment(Qt::AlignCenter);
    deleteGroup->setCursor(Qt::PointingHandCursor);
    // The object name must be set by now, as it is the selector of both rules; arg() puts it in at
    // both places of %1.
    deleteGroup->setStyleSheet(
        QStringLiteral("#%1{background-image:url(:/shengziciyu/resource/image/shengziciyu/delete_fenzu_n.png);"
                       "background-repeat:no-repeat;background-position:left center;padding-left:16px;color:#38ADFF;}"
                       "#%1:hover{background-image:url(:/shengziciyu/resource/image/shengziciyu/delete_fenzu_s.png);}")
            .arg(deleteGroup->objectName()));
    deleteGroup->installEventFilter(this);
    grid->addWidget(deleteGroup, 0, 2);

    auto *frame = new QFrame(groupWidget);
    frame->setObjectName(QStringLiteral("frame_") + id);
    frame->setMinimumSize(width, 100);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    // The selector keeps the border on the frame itself. A bare rule would pass to the labels and
    // boxes inside it.
    frame->setStyleSheet(QStringLiteral("#%1{border:1px solid #bcbcbc;}").arg(frame->objectName()));
    auto *frameGrid = new QGridLayout(frame);
    frameGrid->setObjectName(QStringLiteral("gridLayout_") + id);
    frameGrid->setSpacing(10);
    frameGrid->setContentsMargins(16, 14, 32, 14);

    auto *rows = new QWidget(frame);
    rows->setObjectName(QStringLiteral("widget_szLayout_") + id);
    ControlRole::set(rows, QStringLiteral("groupRows"), id);
    rows->setMinimumSize(970, 48);
    // Must come before the rows are added: addShiZiHang() takes the container, the layout and the
    // group's id from here.
    m_strLastGroup = id;
    m_currentRowContainer = rows;
    m_currentRowLayout = new FlowLayout(rows, 0, 0, 10);

    // A group without rows still gets an empty one, so there is a place to type straight away.
    if (group.rows.isEmpty()) {
        addShiZiHang(struShiZiHang(), fromFile);
    } else {
        for (const struShiZiHang &row : group.rows)
            addShiZiHang(row, fromFile);
    }

    auto *addRow = new QLabel(tr("+生字"), frame);
    addRow->setObjectName(QStringLiteral("label_add_fenzu_sz_") + id);
    ControlRole::set(addRow, QStringLiteral("addRow"), id);
    addRow->setFixedSize(60, 32);
    addRow->setAlignment(Qt::AlignCenter);
    m_font.setPointSize(10);
    addRow->setFont(m_font);
    addRow->setCursor(Qt::PointingHandCursor);
    addRow->setStyleSheet(QStringLiteral("border:1px solid #dcdcdc;border-radius:4px;color:#828282;"));
    addRow->installEventFilter(this);
    frameGrid->addWidget(rows, 0, 0);
    frameGrid->addWidget(addRow, 1, 0);
    grid->addWidget(frame, 1, 0, 1, 3);
    m_fenZuLayout->addWidget(groupWidget);
    // A child created when its parent is already visible stays hidden until it is shown.
    groupWidget->show();
}

void CShengZiShiZiBiaoDialog::addShiZiHang(const struShiZiHang &row, bool fromFile)
{
    // No group is current, for example after a deletion or before the first group is added: there
    // is nowhere to put a row.
    if (!m_currentRowContainer || !m_currentRowLayout)
        return;
    // The row's group and a number of its own make the names.
    const QString group = ControlRole::row(m_currentRowContainer);
    // The counter runs on across the groups, so the fifth row built, in group "2_1", becomes
    // "2_1_5". Names are not used again after a deletion, which the link list depends on.
    const QString id = QStringLiteral("%1_%2").arg(group).arg(++m_rowCounter);
    auto *rowWidget = new QWidget(m_currentRowContainer);
    rowWidget->setObjectName(QStringLiteral("widget_sz_") + id);
    // The cells are placed by hand and fill this width: order 140, word 640, link 125 and delete
    // 60 make 965. Changing one means moving those to its right.
    rowWidget->setFixedSize(965, 66);

    auto *order = PageLayoutTools::wholeText(new QLineEdit(rowWidget));
    order->setObjectName(QStringLiteral("lineEdit_xuhao_") + id);
    ControlRole::set(order, QStringLiteral("order"), id);
    order->setGeometry(0, 0, 140, 64);
    order->setAlignment(Qt::AlignCenter);
    m_font.setPointSize(11);
    order->setFont(m_font);
    order->setContextMenuPolicy(Qt::NoContextMenu);
    order->setPlaceholderText(tr("序号"));
    order->setStyleSheet(QStringLiteral("border:1px solid #d1d1d1;border-right-width:0px;border-top-left-radius:4px;"
                                        "border-bottom-left-radius:4px;"));
    if (!row.order.isEmpty())
        order->setText(row.order);

    auto *word = new PageTextEdit(rowWidget);
    word->setObjectName(QStringLiteral("textEdit_") + id);
    ControlRole::set(word, QStringLiteral("word"), id);
    word->setGeometry(140, 0, 640, 64);
    m_font.setPointSize(12);
    word->setFont(m_font);
    word->setContextMenuPolicy(Qt::NoContextMenu);
    word->setPlaceholderText(tr("请输入生字"));
    word->setStyleSheet(QStringLiteral("border:1px solid #d1d1d1;border-right-width:0px;"));
    if (!row.word.isEmpty())
        word->setHtml(row.word);
    // Connected after the text is set, so what the box signals while being filled does not make it
    // the current one.
    connect(word, &QTextEdit::selectionChanged, this, &CShengZiShiZiBiaoDialog::editSelectionChanged);
    toolFocus()->addBox(word);

    auto *link = new QLabel(rowWidget);
    link->setObjectName(QStringLiteral("label_lianjie_") + id);
    ControlRole::set(link, QStringLiteral("link"), id);
    link->setGeometry(780, 0, 125, 64);
    link->setAlignment(Qt::AlignCenter);
    m_font.setPointSize(11);
    link->setFont(m_font);
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);

    auto *removeLink = new QLabel(rowWidget);
    removeLink->setObjectName(QStringLiteral("label_del_lianjie_") + id);
    ControlRole::set(removeLink, QStringLiteral("deleteLink"), id);
    // Lies inside the link cell, which spans 780 to 905. It gets its own presses because it was
    // created after the link label and so is stacked above it.
    removeLink->setGeometry(883, 25, 11, 11);
    removeLink->setCursor(Qt::PointingHandCursor);
    removeLink->setStyleSheet(QStringLiteral("#%1{border-image:url(:/shuxie/resource/image/shuxie/close_rssx_n.png);}"
                                             "#%1:hover{border-image:url(:/shuxie/resource/image/shuxie/close_rssx_s.png);}")
                                  .arg(removeLink->objectName()));

    // The address decides whether the row is linked; a name without an address is not shown.
    if (!row.url.isEmpty()) {
        // Plain text keeps a name that looks like markup from being rendered as such.
        link->setTextFormat(Qt::PlainText);
        link->setText(row.name);
        link->setStyleSheet(kLinkOn);
        removeLink->show();
        removeLink->installEventFilter(this);
    } else {
        link->setText(tr("打开链接"));
        link->setStyleSheet(kLinkOff);
        removeLink->hide();
    }
    // Keeps the address read from the file, so that saving an untouched row writes it back as it
    // was. A row added by hand gets its entry only when a page is picked.
    if (fromFile)
        m_lianJieList << struShiZiLianJie{link->objectName(), struKeWenNeiRongInfo(), row.url};

    auto *remove = new QLabel(tr("删除"), rowWidget);
    remove->setObjectName(QStringLiteral("label_delete_sz_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setGeometry(905, 0, 60, 64);
    remove->setAlignment(Qt::AlignCenter);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("#%1{border:1px solid #d1d1d1;border-radius:4px;color:#4a4a4a;}"
                                         "#%1:hover{color:#38adff;}")
                              .arg(remove->objectName()));
    remove->installEventFilter(this);

    m_currentRowLayout->addWidget(rowWidget);
    rowWidget->show();
}

void CShengZiShiZiBiaoDialog::selectFenZuLayout()
{
    // Makes the clicked group the current place for rows. Without a clicked frame, the current
    // place stays as it is.
    if (!m_clickedFrame)
        return;
    // Must match the name addShiZiFenZu() gives the rows' container, prefix and id alike.
    const QString wanted = QStringLiteral("widget_szLayout_") + m_strClickedGroup;
    for (QObject *child : m_clickedFrame->findChildren<QObject *>()) {
        qDebug() << "child:" << child->objectName();
        if (child->objectName() == wanted) {
            if (auto *widget = qobject_cast<QWidget *>(child)) {
                m_currentRowContainer = widget;
                m_currentRowLayout = dynamic_cast<FlowLayout *>(widget->layout());
            }
        }
    }
}

// Deletes whatever m_currentRowContainer points at. The callers set it first, to a single row or
// to a whole group, so here it is a mark for deletion and not a place for rows.
void CShengZiShiZiBiaoDialog::deleteCurrentWidget()
{
    QWidget *marked = m_currentRowContainer.data();
    qDebug() << "delete:" << (marked ? marked->objectName() : QString());
    if (!marked)
        return;
    // The text tools act on this box, so it must not stay current when it goes with its row or
    // group.
    if (m_currentTextEdit && marked->isAncestorOf(m_currentTextEdit.data()))
        m_currentTextEdit.clear();
    // It leaves its layout now, so a save before the event loop runs does not see it.
    if (QWidget *parent = marked->parentWidget()) {
        if (QLayout *layout = parent->layout())
            layout->removeWidget(marked);
    }
    // The press being handled comes from a label inside this widget, so it can't be deleted on the
    // spot. Hiding it takes it off the screen until the event loop frees it.
    marked->hide();
    marked->deleteLater();
    // Entries in m_lianJieList may outlast their row. They are not saved, since
    // collectShiZiBiaoValue() asks only for labels still in the layout.
    m_currentRowContainer.clear();
    m_currentRowLayout = nullptr;
}

// ---- clicks

bool CShengZiShiZiBiaoDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Works on the press and for any mouse button. The label that adds a group comes from the form
    // and is known by its object name; the controls built in code are known by their ControlRole
    // action.
    if (event->type() != QEvent::MouseButtonPress)
        return CPageEditorBase::eventFilter(watched, event);
    const QString name = watched->objectName();
    const QString action = ControlRole::action(watched);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (name == QLatin1String("label_add_fenzu")) {
        addShiZiFenZu(struShiZiFenZu(), false);
    } else if (action == QLatin1String("addRow")) {
        m_strClickedGroup = ControlRole::row(watched);
        // The label's parent is the group's frame, which also holds the rows' container that
        // selectFenZuLayout() looks for.
        m_clickedFrame = qobject_cast<QFrame *>(widget->parentWidget());
        selectFenZuLayout();
        addShiZiHang(struShiZiHang(), false);
    } else if (action == QLatin1String("delete")) {
        // The parent of this label is the row, so only that row is deleted.
        m_currentRowContainer = widget->parentWidget();
        deleteCurrentWidget();
    } else if (action == QLatin1String("deleteGroup")) {
        // Here the parent is the group widget, so title, frame and rows all go together.
        m_currentRowContainer = widget->parentWidget();
        deleteCurrentWidget();
    } else if (action == QLatin1String("link")) {
        // Created at the first click on a link and then reused, so the signals are connected only
        // once.
        if (!m_pDaKaiLianJieDialog) {
            m_pDaKaiLianJieDialog = new CDaKaiLianJieDialog();
            connect(m_pDaKaiLianJieDialog, &CDaKaiLianJieDialog::daKaiLianJieSignal, this,
                    &CShengZiShiZiBiaoDialog::daKaiLianJieSlot);
            connect(m_pDaKaiLianJieDialog, &CDaKaiLianJieDialog::setKeWenLianJieSignal, this,
                    &CShengZiShiZiBiaoDialog::setKeWenLianJieSlot);
        }
        // Noted before the dialog runs, because setKeWenLianJieSlot() uses both to find the row
        // that the picked page belongs to.
        m_clickedLinkLabel = qobject_cast<QLabel *>(widget);
        m_strClickedLinkName = name;
        m_pDaKaiLianJieDialog->clearAllLayout();
        if (DialogRunner::exec(m_pDaKaiLianJieDialog) == 0) {
            m_pDaKaiLianJieDialog->clearKeWenLayout();
            m_pDaKaiLianJieDialog->clearDanYuanLayout();
            m_pDaKaiLianJieDialog->clearLanMuLayout();
            m_pDaKaiLianJieDialog->clearNeiRongLayout();
        }
    } else if (action == QLatin1String("deleteLink")) {
        widget->hide();
        widget->removeEventFilter(this);
        // The link label and its delete label were given the same id, so the id of the one leads
        // to the other in the row.
        QLabel *link = ControlRole::find<QLabel>(widget->parentWidget(), "link", ControlRole::row(widget));
        qDebug() << "m_lianJieList:" << m_lianJieList.size();
        // With the entry gone, linkUrlOf() finds nothing and the row is saved without an address.
        if (link)
            removeLianJie(link->objectName());
        if (QWidget *row = widget->parentWidget()) {
            for (QLabel *label : row->findChildren<QLabel *>()) {
                if (ControlRole::is(label, "link")) {
                    label->setText(tr("打开链接"));
                    label->setStyleSheet(kLinkOff);
                }
            }
        }
    }
    return CPageEditorBase::eventFilter(watched, event);
}

void CShengZiShiZiBiaoDialog::editSelectionChanged()
{
    // The box whose selection changed is the one the teacher works in, also when the focus is
    // elsewhere (a pop-up).
    if (ToolTextFocus::isToolBox(sender()))
        toolFocus()->take(qobject_cast<QTextEdit *>(sender()));
    // Taken from toolFocus() and not from the sender, so this dialog and the tools agree on the
    // box. It can be null; the selected text then keeps its last value.
    m_currentTextEdit = toolFocus()->box();
    if (m_currentTextEdit)
        m_strSelectText = m_currentTextEdit->textCursor().selectedText();
}

// ---- links

void CShengZiShiZiBiaoDialog::refreshDaKaiLianJie()
{
    // Before the first click on a link there is no dialog to fill.
    if (m_pDaKaiLianJieDialog)
        m_pDaKaiLianJieDialog->addDanYuanInfo();
}

void CShengZiShiZiBiaoDialog::daKaiLianJieSlot()
{
    emit danYuanKeWenSignal();
}

void CShengZiShiZiBiaoDialog::showDeleteLianJie()
{
    if (!m_clickedLinkLabel || !m_clickedLinkLabel->parentWidget())
        return;
    // Searches only the clicked label's own row. The filter is installed again because
    // eventFilter() takes it off when a link is removed.
    for (QLabel *label : m_clickedLinkLabel->parentWidget()->findChildren<QLabel *>()) {
        if (ControlRole::is(label, "deleteLink")) {
            label->show();
            label->installEventFilter(this);
        }
    }
}

void CShengZiShiZiBiaoDialog::setKeWenLianJieSlot(struKeWenNeiRongInfo keWenNeiRongInfo)
{
    // Confirming without a page picked changes nothing.
    if (!m_clickedLinkLabel || keWenNeiRongInfo.strObjName.isEmpty())
        return;
    m_clickedLinkLabel->setText(keWenNeiRongInfo.strNeiRongText);
    m_clickedLinkLabel->setStyleSheet(kLinkOn);
    showDeleteLianJie();
    bool found = false;
    for (struShiZiLianJie &entry : m_lianJieList) {
        if (entry.key == m_strClickedLinkName) {
            entry.target = keWenNeiRongInfo;
            // An address from the file takes precedence in linkUrlOf(), so it has to be emptied or
            // the old link would be saved in place of the new one.
            entry.url.clear();
            found = true;
        }
    }
    // Reached for a row added by hand, or one whose link was removed earlier.
    if (!found)
        m_lianJieList << struShiZiLianJie{m_strClickedLinkName, keWenNeiRongInfo, QString()};
}

// Stopping at the first match is enough: label names are unique, and picking another page changes
// the existing entry instead of adding a second. A key that is not there changes nothing.
void CShengZiShiZiBiaoDialog::removeLianJie(const QString &key)
{
    for (int i = 0; i < m_lianJieList.size(); ++i) {
        if (m_lianJieList.at(i).key == key) {
            m_lianJieList.removeAt(i);
            return;
        }
    }
}

QString CShengZiShiZiBiaoDialog::linkUrlOf(const QString &labelName) const
{
    for (const struShiZiLianJie &entry : m_lianJieList) {
        if (entry.key != labelName)
            continue;
        // An address read from the file is returned unchanged; only a page picked in this session
        // has its address built from the target.
        if (!entry.url.isEmpty())
            return entry.url;
        return ShiZiBiaoFile::linkUrl(entry.target, iMuBanType);
    }
    return QString();
}

// ---- load and save

void CShengZiShiZiBiaoDialog::collectShiZiBiaoValue()
{
    // Starts afresh from the widgets. Groups and rows come out in the order of their layouts, so
    // the file keeps the order on the screen.
    m_fenZuList.clear();
    for (int i = 0; i < m_fenZuLayout->count(); ++i) {
        QWidget *groupWidget = m_fenZuLayout->itemAt(i)->widget();
        if (!groupWidget)
            continue;
        struShiZiFenZu group;
        // Searches at every depth, because the title is a direct child of the group while the
        // rows' container is inside the frame.
        for (QObject *child : groupWidget->findChildren<QObject *>()) {
            if (ControlRole::is(child, "groupTitle")) {
                // The casts here and below are unchecked: they rely on each role being set on one
                // kind of widget only, as addShiZiFenZu() and addShiZiHang() do.
                group.title = static_cast<QLineEdit *>(child)->text().trimmed();
            } else if (ControlRole::is(child, "groupRows")) {
                QLayout *rows = static_cast<QWidget *>(child)->layout();
                for (int r = 0; rows && r < rows->count(); ++r) {
                    QWidget *rowWidget = rows->itemAt(r)->widget();
                    if (!rowWidget)
                        continue;
                    struShiZiHang row;
                    // Direct children are enough here, since the cells are placed right on the row
                    // widget.
                    for (QObject *field : rowWidget->children()) {
                        if (ControlRole::is(field, "order")) {
                            row.order = static_cast<QLineEdit *>(field)->text();
                        } else if (ControlRole::is(field, "word")) {
                            row.word = static_cast<QTextEdit *>(field)->toPlainText();
                        } else if (ControlRole::is(field, "link")) {
                            row.url = linkUrlOf(field->objectName());
                            // An unlinked row yields the prompt "打开链接" as its name. Loading
                            // ignores the name where the address is empty, so it does not pass for
                            // a page.
                            row.name = static_cast<QLabel *>(field)->text();
                            qDebug() << "label:::" << row.name;
                        }
                    }
                    group.rows << row;
                }
            }
        }
        m_fenZuList << group;
    }
}

void CShengZiShiZiBiaoDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    // The data file alone says what to load; savePage() leaves the key unused in the same way.
    Q_UNUSED(pageKey);
    importShengZiShiZiBiaoValue(dataFile);
}

void CShengZiShiZiBiaoDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setShengZiShiZiBiaoValue(dataFile);
}

void CShengZiShiZiBiaoDialog::importShengZiShiZiBiaoValue(QString strJsonDir)
{
    m_lianJieList.clear();
    m_fenZuList = ShiZiBiaoFile::read(readPageData(strJsonDir));
    // Must be empty before the loop, because each row built from the file adds its own entry under
    // a new label name.
    m_lianJieList.clear();
    // The groups are added after those already in the layout; taking old ones away is left to
    // clearShengZiShiZiBiaoLayout().
    for (const struShiZiFenZu &group : qAsConst(m_fenZuList))
        addShiZiFenZu(group, true);
}

void CShengZiShiZiBiaoDialog::setShengZiShiZiBiaoValue(QString strJsonDir)
{
    // Has to run first: edits live only in the widgets, and m_fenZuList still holds what was last
    // loaded or collected.
    collectShiZiBiaoValue();
    qDebug() << "strJsonDir:" << strJsonDir;
    writePageData(strJsonDir, ShiZiBiaoFile::writer(m_fenZuList));
}
