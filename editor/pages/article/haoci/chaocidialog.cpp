/*
 * Edits a page of word cards in a flow layout, where a card's identity ties its labels, its word
 * and its analysis together. Loading reads the page file, replaces g_haoCiJieXiList and builds the
 * cards; presses on the cards' labels arrive in eventFilter, which deletes or drags a card or
 * opens the analysis pop-up. The pop-up works on the same global list, so a save takes the words
 * from the grid and the analyses from that list. The list must be in place before cards are added,
 * because new identities are checked against it.
 */
#include "chaocidialog.h"
#include "ui_chaocidialog.h"

#include "articleresources.h"
#include "chaocijiexidialog.h"
#include "cmethodjiexi.h"
#include "controlrole.h"
#include "dialogrunner.h"
#include "flowlayout.h"
#include "haocipagefile.h"
#include "pagelayouttools.h"
#include "pagetextedit.h"
#include "tooltextfocus.h"

#include <QDebug>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QTextEdit>

CHaoCiDialog::CHaoCiDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CHaoCiDialog)
    , m_font(QStringLiteral("微软雅黑"), 13)
{
    initArticleResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CHaoCiDialog"));
    ui->label_add_shengzi->installEventFilter(this);
    m_flowLayout = new FlowLayout(ui->widget_haoci, 0, 15, 10);
    // It has no parent to free it, so the destructor deletes it. The one pop-up serves the whole
    // grid: InitDialog points it at a card's identity before it is run.
    m_haoCiJieXiDialog = new CHaoCiJieXiDialog();
}

CHaoCiDialog::~CHaoCiDialog()
{
    delete m_haoCiJieXiDialog;
    delete ui;
}

CPageEditorBase::TextTools CHaoCiDialog::textTools() const
{
    return PinYinTool | ToneTool;
}

QString CHaoCiDialog::textToolKey(TextTool tool) const
{
    return tool == ToneTool ? QStringLiteral("nice") : QString();
}

QTextEdit *CHaoCiDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    return currentTextEdit();
}

QTextEdit *CHaoCiDialog::currentTextEdit() const
{
    // Null until a selection has changed, after clearFlowLayout, and once the box is destroyed, as
    // QPointer then clears itself.
    return m_currentTextEdit.data();
}

QList<MediaTarget> CHaoCiDialog::mediaTargets() const
{
    return {{QStringLiteral("nice"), m_haoCiJieXiDialog}};
}

void CHaoCiDialog::resetPage()
{
    clearFlowLayout();
}

void CHaoCiDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importHaoCiValue(dataFile);
}

void CHaoCiDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setHaoCiValue(dataFile);
}

void CHaoCiDialog::clearFlowLayout()
{
    // The cleared cards may outlive this call, so the pointers to the current box and the dragged
    // card are dropped by hand instead of waiting for QPointer to clear them.
    m_currentTextEdit.clear();
    m_dragWidget.clear();
    m_bDragging = false;
    PageLayoutTools::clearLayoutLater(m_flowLayout);
}

QStringList CHaoCiDialog::identities() const
{
    QStringList list;
    for (int i = 0; i < m_flowLayout->count(); ++i) {
        if (QWidget *card = m_flowLayout->itemAt(i)->widget())
            list << ControlRole::row(card);
    }
    return list;
}

QStringList CHaoCiDialog::words() const
{
    QStringList list;
    for (int i = 0; i < m_flowLayout->count(); ++i) {
        QWidget *card = m_flowLayout->itemAt(i)->widget();
        // identities() gives one entry per card, this loop one per text box. getWordJsonList pairs
        // the two by index, so a card must hold exactly one QTextEdit.
        for (QTextEdit *box : card ? card->findChildren<QTextEdit *>() : QList<QTextEdit *>())
            list << box->toPlainText();
    }
    return list;
}

QString CHaoCiDialog::newIdentity(const QSet<QString> &alsoTaken) const
{
    // The card count and a number of this editor's own (never the clock): an identity no card
    // and no analysis of the page carries, so a new card never inherits a deleted card's analysis.
    QSet<QString> taken = alsoTaken;
    for (const QString &identity : identities())
        taken.insert(identity);
    for (const struTanKuangInfo &analysis : g_haoCiJieXiList)
        taken.insert(analysis.nIndex);
    auto *self = const_cast<CHaoCiDialog *>(this);
    QString identity;
    do {
        // The second number is padded to six digits: with three cards and the counter at 0, the
        // first try is "3_000001". The counter rises on each try, so a taken identity is followed
        // by a different one, and digits joined by "_" satisfy HaoCiPageFile::isOwnIdentity.
        identity = QStringLiteral("%1_%2").arg(m_flowLayout->count()).arg(++self->m_cardCounter, 6, 10, QLatin1Char('0'));
    } while (taken.contains(identity));
    return identity;
}

void CHaoCiDialog::addHaoCiWidget(QString strIndex, QString strWord)
{
    const QString identity = strIndex.isEmpty() ? newIdentity() : strIndex;
    auto *card = new QWidget(ui->widget_haoci);
    card->setObjectName(QStringLiteral("widget_haoci_") + identity);
    ControlRole::set(card, QStringLiteral("card"), identity);
    card->setFixedSize(371, 41);

    auto *handle = new QLabel(card);
    handle->setObjectName(QStringLiteral("label_yidong_") + identity);
    // eventFilter tells the card's labels apart by this role, not by object name, because the
    // names end in the identity and differ from card to card.
    ControlRole::set(handle, QStringLiteral("move"), identity);
    handle->setGeometry(5, 7, 22, 22);
    handle->setCursor(Qt::PointingHandCursor);
    handle->setStyleSheet(QStringLiteral("QLabel{image: url(:/target/resource/image/target/mobile_n.png);}"
                                         "QLabel:hover{image: url(:/target/resource/image/target/mobile_s.png);}"));

    auto *box = new PageTextEdit(card);
    box->setObjectName(QStringLiteral("textEdit_zici_") + identity);
    box->setGeometry(44, 0, 226, 38);
    box->setFont(m_font);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setPlaceholderText(tr("请输入词语"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setStyleSheet(QStringLiteral("border:1px solid #dcdcdc;border-radius:4px;color: rgb(74, 74, 74);"));
    // Filled before selectionChanged is connected, so loading a word cannot make its box the
    // current one through that signal.
    if (!strWord.isEmpty())
        box->setPlainText(strWord);
    connect(box, &QTextEdit::selectionChanged, this, &CHaoCiDialog::editSelectionChanged);
    toolFocus()->addBox(box);

    auto *analysis = new QLabel(tr("解析"), card);
    analysis->setObjectName(QStringLiteral("label_jiexi_") + identity);
    ControlRole::set(analysis, QStringLiteral("analysis"), identity);
    analysis->setGeometry(270, 0, 60, 38);
    analysis->setAlignment(Qt::AlignCenter);
    analysis->setFont(m_font);
    analysis->setCursor(Qt::PointingHandCursor);
    analysis->setStyleSheet(QStringLiteral("border:1px solid #38adff;color: #38adff;"));

    auto *remove = new QLabel(card);
    remove->setObjectName(QStringLiteral("label_delete_") + identity);
    ControlRole::set(remove, QStringLiteral("delete"), identity);
    remove->setGeometry(342, 11, 17, 17);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("QLabel{image: url(:/main/resource/image/main/delete_n.png);}"
                                         "QLabel:hover{image: url(:/main/resource/image/main/delete_s.png);}"));

    handle->installEventFilter(this);
    analysis->installEventFilter(this);
    remove->installEventFilter(this);
    m_flowLayout->addWidget(card);
    card->show();
}

void CHaoCiDialog::editSelectionChanged()
{
    m_currentTextEdit = toolFocus()->box();
}

void CHaoCiDialog::getWordJsonList()
{
    m_wordJsonList.clear();
    const QStringList ids = identities();
    const QStringList texts = words();
    // Stops at the shorter list, so a mismatch cannot index past an end.
    for (int i = 0; i < ids.size() && i < texts.size(); ++i) {
        bool analysed = false;
        // A word counts as analysed as soon as one record carries its identity, whatever the
        // record holds; this decides between a red and a plain word.
        for (const struTanKuangInfo &analysis : g_haoCiJieXiList)
            analysed = analysed || analysis.nIndex == ids.at(i);
        const QString word = HaoCiPageFile::wordToPage(ids.at(i), texts.at(i), analysed);
        qDebug() << "strWordJson:" << word;
        m_wordJsonList << word;
    }
}

void CHaoCiDialog::setHaoCiValue(QString strJsonDir)
{
    // Rebuilt from the grid at each save, so the words are stored in the order that dragging left
    // them in.
    getWordJsonList();
    HaoCiPageFile::Page page;
    page.words = m_wordJsonList;
    page.analyses = g_haoCiJieXiList;
    writePageData(strJsonDir, HaoCiPageFile::write(page));
}

void CHaoCiDialog::importHaoCiValue(QString strJsonDir)
{
    const HaoCiPageFile::Page page = HaoCiPageFile::read(readPageData(strJsonDir));
    if (page.refusedPictures > 0)
        CMethodJieXi::writeSystemLog(QStringLiteral("analysis pictures that are no file name left out: %1 (%2)")
                                         .arg(page.refusedPictures)
                                         .arg(strJsonDir));
    // The analyses are this page's: another page's never carry over, also when this file
    // has none.
    QList<QPair<QString, QString>> words;
    // Filled from the words and the analyses before a fresh identity is made, so a fresh one
    // cannot equal an identity that appears further down the file.
    QSet<QString> own;
    for (const QString &word : page.words) {
        words << HaoCiPageFile::wordFromPage(word);
        if (HaoCiPageFile::isOwnIdentity(words.last().first))
            own.insert(words.last().first);
    }
    for (const struTanKuangInfo &analysis : page.analyses) {
        if (HaoCiPageFile::isOwnIdentity(analysis.nIndex))
            own.insert(analysis.nIndex);
    }
    // An identity in another form ("label_delete_1") would be read as a part of the card's
    // label names: it gets a fresh one, the same for its word and its analyses.
    QHash<QString, QString> fresh;
    // An empty identity stays empty, and addHaoCiWidget then makes one for the plain word. If
    // "label_delete_1" stands in an analysis and in its word, the first call stores, say,
    // "0_000001" in fresh and the second returns the same, so the two stay linked.
    const auto taken = [&](const QString &identity) -> QString {
        if (identity.isEmpty() || HaoCiPageFile::isOwnIdentity(identity))
            return identity;
        auto it = fresh.find(identity);
        if (it == fresh.end()) {
            it = fresh.insert(identity, newIdentity(own));
            own.insert(it.value());
        }
        return it.value();
    };
    m_haoCiJieXiList = page.analyses;
    for (struTanKuangInfo &analysis : m_haoCiJieXiList)
        analysis.nIndex = taken(analysis.nIndex);
    // Set before the cards are built: newIdentity checks this list, so a plain word cannot be
    // given an identity that belongs to one of the page's analyses.
    g_haoCiJieXiList = m_haoCiJieXiList;
    for (const QPair<QString, QString> &parts : words)
        addHaoCiWidget(taken(parts.first), parts.second);
}

QWidget *CHaoCiDialog::cardOf(QObject *child) const
{
    auto *widget = qobject_cast<QWidget *>(child);
    // Goes up a single level, so the labels that react to presses must stay direct children of
    // their card.
    return widget ? widget->parentWidget() : nullptr;
}

void CHaoCiDialog::deleteCard(QWidget *card)
{
    qDebug() << "deletewidget:" << card->objectName();
    // The card leaves the grid at once and is deleted once its press is handled; its analysis
    // stays in the page's list.
    for (int i = 0; i < m_flowLayout->count(); ++i) {
        if (m_flowLayout->itemAt(i)->widget() == card) {
            // takeAt hands over the layout item, and deleting that leaves the card widget alive;
            // the widget is therefore hidden and freed separately below.
            delete m_flowLayout->takeAt(i);
            break;
        }
    }
    card->hide();
    card->deleteLater();
}

int CHaoCiDialog::targetIndexAt(const QPoint &point)
{
    // Integer division gives the column and the row of a grid two cards wide. A release at (500,
    // 60) gives 500 / 471 = 1 and 60 / 51 = 1, so the index is 1 + 1 * 2 = 3, the fourth place.
    return point.x() / kCellWidth + (point.y() / kCellHeight) * 2;
}

bool CHaoCiDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QString name = watched->objectName();
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The add label belongs to the form and has a fixed name. The empty identity and word
        // produce a blank card with a fresh identity.
        if (name == QLatin1String("label_add_shengzi")) {
            addHaoCiWidget(QString(), QString());
        } else if (ControlRole::is(watched, "delete")) {
            if (QWidget *card = cardOf(watched))
                deleteCard(card);
        } else if (ControlRole::is(watched, "analysis")) {
            // Must come before the dialog runs: it loads this card's analysis and notes the
            // identity under which the pop-up saves or deletes.
            m_haoCiJieXiDialog->InitDialog(ControlRole::row(watched));
            DialogRunner::exec(m_haoCiJieXiDialog);
        } else if (ControlRole::is(watched, "move")) {
            QWidget *card = cardOf(watched);
            for (int i = 0; card && i < m_flowLayout->count(); ++i) {
                QWidget *item = m_flowLayout->itemAt(i)->widget();
                if (!item || item->objectName() != card->objectName())
                    continue;
                // The press position is in the handle's frame. With the handle at (5, 7) in the
                // card, a press at (10, 10) becomes (15, 17) there, which can be tested against
                // the card's rectangle.
                const QPoint inCard = static_cast<QWidget *>(watched)->mapTo(item, mouse->pos());
                if (item->rect().contains(inCard) && mouse->button() == Qt::LeftButton) {
                    m_dragWidget = item;
                    m_iFromIndex = i;
                }
                break;
            }
        }
    } else if (type == QEvent::MouseMove && ControlRole::is(watched, "move")) {
        // Just a flag: the card stays where it is until the release, and a press released without
        // movement leaves the order alone.
        m_bDragging = true;
    } else if (type == QEvent::MouseButtonRelease && ControlRole::is(watched, "move")) {
        if (m_bDragging && m_dragWidget) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint point = m_dragWidget->mapToParent(mouse->pos());
            m_iTargetIndex = targetIndexAt(point);
            qDebug() << "targetIndex:" << m_iTargetIndex;
            // The card may have moved since the press: it is taken from where it is now.
            int from = -1;
            for (int i = 0; i < m_flowLayout->count(); ++i) {
                if (m_flowLayout->itemAt(i)->widget() == m_dragWidget.data())
                    from = i;
            }
            // A release before the first card asks for no place.
            if (from >= 0 && m_iTargetIndex >= 0) {
                m_iFromIndex = from;
                m_flowLayout->moveItem(m_iFromIndex, m_iTargetIndex);
            }
            m_bDragging = false;
        }
    }
    // The watched label still exists here even after a delete press, because deleteCard leaves the
    // freeing to deleteLater.
    return CPageEditorBase::eventFilter(watched, event);
}
