/*
 * Keeps a row of labels in step with the sub-pages held by the page editor on screen. The editor
 * owns the sub-page contents together with the current label and index, while this code creates,
 * styles, selects and removes the labels and tells the editor which sub-page to store, clear or
 * show. Card sub-pages are looked up by the label's text, word sub-pages by the id in the label's
 * role. When switching, the old sub-page must be stored before the form is cleared or the current
 * label moves, since both are needed to save it. Filling the row from a page is a bulk mode with
 * its own id set and a single restyling at the end.
 */
#include "characterstrip.h"
#include "controlrole.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"

#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "stripediting.h"
#include "subpagestripeditor.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QSet>

// The QtInfoMsg threshold keeps this category's qCDebug lines silent until a logging rule turns
// them on.
Q_LOGGING_CATEGORY(lcCharStrip, "vemo.editor.characterstrip", QtInfoMsg)

namespace {

// Both sheets are static and handed out by reference, so restyling a strip builds no strings.
const QString &currentStyle()
{
    static const QString style = QStringLiteral("QLabel{border:1px solid #3394ff;border-radius:4px;color:#3394ff;}");
    return style;
}

const QString &plainStyle()
{
    static const QString style = QStringLiteral("QLabel{border:1px solid #cdcdcd;border-radius:4px;color:#666666;}"
                                                "QLabel:hover{border:1px solid #3394ff;border-radius:4px;color:#3394ff;}");
    return style;
}

} // namespace

CharacterStrip::CharacterStrip(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

// The page is a plain QWidget here, so the dynamic_cast decides whether it has sub-pages. When it
// has none, kind is left untouched, which is why callers start it at -1.
SubPageStripEditor *CharacterStrip::openEditor(int *kind) const
{
    auto *editor = dynamic_cast<SubPageStripEditor *>(m_host->currentPage());
    if (editor && kind)
        *kind = editor->stripKind();
    return editor;
}

// Searches every editor the window made, so it also finds one that is not on screen. The first
// match wins.
SubPageStripEditor *CharacterStrip::editorOf(int kind) const
{
    for (CPageEditorBase *made : m_host->madeEditors()) {
        auto *editor = dynamic_cast<SubPageStripEditor *>(made);
        if (editor && editor->stripKind() == kind)
            return editor;
    }
    return nullptr;
}

// Items of the layout that hold no QLabel are skipped, so an index into this list counts labels
// only. The list is read afresh from the layout, so a label taken out of the layout is gone from
// it at once, even before it is destroyed.
QList<QLabel *> CharacterStrip::labels() const
{
    QList<QLabel *> list;
    QLayout *row = m_host->ui->horizontalLayout_8;
    for (int i = 0; i < row->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(row->itemAt(i)->widget()))
            list << label;
    }
    return list;
}

QString CharacterStrip::newLabelId() const
{
    // Labels added within one second must not share a name (the words page keys its
    // sub-pages by it), so the id comes from the course's id source.
    if (m_filling)
        return QString::number(CourseIdSource::nextIdAvoiding(m_fillingIds));
    // Outside a fill, the ids are gathered from the strip as it stands. A label whose id is not a
    // number cannot clash with a numeric one and is left out.
    QSet<int> taken;
    for (QLabel *label : labels()) {
        bool numeric = false;
        const int id = ControlRole::row(label).toInt(&numeric);
        if (numeric)
            taken.insert(id);
    }
    return QString::number(CourseIdSource::nextId(taken));
}

// Adds the label at the end of the row and makes it the current one of the editor on screen, but
// stores and clears nothing. Callers must store the previous sub-page first, because afterwards
// the editor no longer knows its label.
void CharacterStrip::addShengZiLabel(const QString &text, const QString &id)
{
    CDianZiShuMainDialog *h = m_host;
    QLayout *row = h->ui->horizontalLayout_8;
    // Taken before the label joins the row, so it is the new label's index: with three items
    // present the new one gets 3.
    int count = row->count();
    qCDebug(lcCharStrip) << "addShengZiLabel count" << count;

    auto *label = new QLabel(h);
    const QString labelId = id.isEmpty() ? newLabelId() : id;
    label->setObjectName(QStringLiteral("label_add_sz_") + labelId);
    ControlRole::set(label, QLatin1String(kCharacterAction), labelId);
    // Ids given by the caller are recorded too, so ids made later in the same fill avoid them.
    if (m_filling) {
        bool numeric = false;
        const int value = labelId.toInt(&numeric);
        if (numeric)
            m_fillingIds.insert(value);
    }
    // A character from a page file is text, whatever markup a hand-made file puts there.
    label->setTextFormat(Qt::PlainText);
    label->setText(text.isEmpty() ? QCoreApplication::translate("CharacterStrip", "生字") : text);
    label->setFixedSize(36, 36);
    label->setFont(CMethodJieXi::getFont(14));
    label->setAlignment(Qt::AlignCenter);
    // While filling, only the last label stays the current one: the others get their look once.
    label->setStyleSheet(m_filling ? plainStyle() : currentStyle());
    // The flag is used up only by a label without text. With two old labels still in the row the
    // index would be 2, but the flag makes it 0.
    if (text.isEmpty() && h->m_bResetShengZiIndex) {
        // The editor emptied the strip just now; its labels may still be waiting for deletion.
        h->m_bResetShengZiIndex = false;
        count = 0;
    }

    // One menu serves every label: its action deletes the sub-page being edited, which a
    // right press on a label has just made the pressed one.
    if (!h->m_pShengZiMenu) {
        h->m_pShengZiMenu = new QMenu(h);
        h->m_pShengZiMenu->setStyleSheet(StripEditing::menuStyle());
        QAction *remove = h->m_pShengZiMenu->addAction(QCoreApplication::translate("CharacterStrip", "删除"));
        QObject::connect(remove, SIGNAL(triggered()), h, SLOT(shanChuActionPressed()));
    }
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    h->ui->horizontalLayout_8->addWidget(label);
    label->installEventFilter(h);

    // The new label is the sub-page being edited; its index is its place in the strip.
    int shown = -1;
    if (SubPageStripEditor *editor = openEditor(&shown)) {
        editor->setCurrentStripLabel(label);
        editor->setCurrentStripIndex(count);
        // Both kinds of editor share this one row, so the kind not on screen must let go of its
        // label, or it would go on pointing at one that belongs to the other page.
        const int other = shown == SubPageStripEditor::CharacterCards ? SubPageStripEditor::WordPages
                                                                       : SubPageStripEditor::CharacterCards;
        if (SubPageStripEditor *otherEditor = editorOf(other)) {
            otherEditor->setCurrentStripLabel(nullptr);
            otherEditor->setCurrentStripIndex(-1);
        }
    }
    QObject::connect(label, SIGNAL(customContextMenuRequested(QPoint)), h, SLOT(shengZiLabelRightClick(QPoint)));
    if (!m_filling)
        setShengZiLabelStyle();
}

// With no current label every label gets the plain look. With no sub-page editor on screen the
// styles stay as they are.
void CharacterStrip::setShengZiLabelStyle()
{
    SubPageStripEditor *editor = openEditor();
    if (!editor)
        return;
    QLabel *current = editor->currentStripLabel();
    for (QLabel *label : labels()) {
        // Setting a sheet polishes the label again even when it is the same.
        const QString &style = label == current ? currentStyle() : plainStyle();
        if (label->styleSheet() != style)
            label->setStyleSheet(style);
    }
    if (current)
        qCDebug(lcCharStrip) << "current:" << current->text() << editor->currentStripIndex();
}

void CharacterStrip::addSubPage()
{
    int shown = -1;
    if (!openEditor(&shown))
        return;
    if (shown == SubPageStripEditor::CharacterCards)
        addShengZiPage();
    else
        addPinYinZiCiPage();
}

// The order matters: the form is stored under the old label's text, then the new label becomes
// current, and only then is the form emptied. Clearing first would store an empty card.
void CharacterStrip::addShengZiPage()
{
    SubPageStripEditor *card = editorOf(SubPageStripEditor::CharacterCards);
    if (!card)
        return;
    if (QLabel *current = card->currentStripLabel()) {
        qCDebug(lcCharStrip) << "currentSzLabel:::" << current->text();
        card->storeSubPage(current->text());
    }
    addShengZiLabel(QString(), QString());
    card->clearSubPageForm();
    card->addEmptyRows();
}

// Same order as for cards, but the old sub-page is stored under its label's id, so two word pages
// with equal text stay apart.
void CharacterStrip::addPinYinZiCiPage()
{
    SubPageStripEditor *words = editorOf(SubPageStripEditor::WordPages);
    if (!words)
        return;
    if (QLabel *current = words->currentStripLabel())
        words->storeSubPage(ControlRole::row(current));
    qCDebug(lcCharStrip) << "addShengZiLabel2:";
    addShengZiLabel(QString(), QString());
    words->clearSubPageForm();
}

// Stores the sub-page being left, then loads the pressed one. A card press does nothing without a
// current label, while a word press then simply selects the pressed label. Pressing the label that
// is already current reloads nothing and only refreshes the index.
void CharacterStrip::shengZiPressed(QLabel *pressed)
{
    int shown = -1;
    SubPageStripEditor *editor = openEditor(&shown);
    if (!editor || !pressed)
        return;
    QLabel *current = editor->currentStripLabel();
    const bool card = shown == SubPageStripEditor::CharacterCards;
    // Cards are found by their character, word pages by the id their label was given.
    auto keyOf = [card](QLabel *label) { return card ? label->text() : ControlRole::row(label); };

    if (card) {
        if (!current)
            return;
        if (current != pressed) {
            qCDebug(lcCharStrip) << "000:" << current->text() << pressed->text();
            editor->storeSubPage(current->text());
            editor->setChangeLabel(true);
            editor->clearSubPageForm();
            editor->setCurrentStripLabel(pressed);
            setShengZiLabelStyle();
            if (!pressed->text().isEmpty())
                editor->showSubPage(pressed->text());
            else
                editor->addEmptyRows();
        }
    } else if (!current || current != pressed) {
        if (current) {
            qCDebug(lcCharStrip) << "000:" << current->text() << pressed->text();
            editor->storeSubPage(keyOf(current));
            editor->clearSubPageForm();
        }
        editor->setCurrentStripLabel(pressed);
        if (!pressed->text().isEmpty()) {
            qCDebug(lcCharStrip) << "strObjName::::::" << pressed->objectName();
            editor->showSubPage(keyOf(pressed));
        }
        setShengZiLabelStyle();
    }
    // The index of a sub-page is its place in the strip.
    editor->setCurrentStripIndex(labels().indexOf(pressed));
}

void CharacterStrip::shengZiLabelRightClick(const QPoint &pos)
{
    Q_UNUSED(pos);
    // The menu exists once the first label was added. It opens at the cursor's global position,
    // since pos is relative to the label that sent the signal.
    if (m_host->m_pShengZiMenu)
        DialogRunner::execMenu(m_host->m_pShengZiMenu, QCursor::pos());
}

// With two or more labels the box asks whether to delete; with one it says that the last cannot be
// deleted. The deletion runs from the box's deleteShengZi() signal. The box has no parent, so it
// is deleted here by hand.
void CharacterStrip::shanChuActionPressed()
{
    const bool more = labels().size() > 1;
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(more ? QCoreApplication::translate("CharacterStrip", "是否删除该生字？")
                         : QCoreApplication::translate("CharacterStrip", "仅剩一个生字，不能删除。"),
                    more ? 0 : 1);
    g_messageBoxCode = MsgDeleteShengZi;
    QObject::connect(box, SIGNAL(deleteShengZi()), m_host, SLOT(deleteShengZiSlot()));
    DialogRunner::exec(box);
    delete box;
}

// Removes the current sub-page from the editor and its label from the strip, then makes a
// neighbour current. The key is read from the label before the label goes.
void CharacterStrip::deleteShengZi()
{
    int shown = -1;
    SubPageStripEditor *editor = openEditor(&shown);
    if (!editor)
        return;
    QLabel *label = editor->currentStripLabel();
    // No sub-page is being edited: nothing to delete.
    if (!label)
        return;
    const bool card = shown == SubPageStripEditor::CharacterCards;
    const int index = editor->currentStripIndex();
    const QString key = card ? label->text() : ControlRole::row(label);
    editor->removeSubPage(key);

    // Taking the label out of the layout keeps it from labels() below. It is hidden because
    // deleteLater() destroys it only when control is back in the event loop.
    m_host->ui->horizontalLayout_8->removeWidget(label);
    label->hide();
    label->deleteLater();
    editor->setCurrentStripLabel(nullptr);
    const QList<QLabel *> left = labels();
    qCDebug(lcCharStrip) << "iCount:" << index << left.size();
    // An index that does not fit the remaining labels selects nothing: with 3 labels left, index 5
    // stops here because 4 >= 3. The strip is then left without a current label.
    if (left.isEmpty() || index < 0 || index - 1 >= left.size()) {
        setShengZiLabelStyle();
        return;
    }
    // The label to the left takes over: deleting index 2 of four selects 1. Deleting index 0 gives
    // -1, raised to 0, which is the former second label.
    const int at = qMax(index - 1, 0);
    QLabel *neighbour = left.at(at);
    if (card) {
        editor->setChangeLabel(true);
        editor->setCurrentStripLabel(neighbour);
        editor->setCurrentStripIndex(at);
        editor->clearSubPageForm();
        editor->showSubPage(neighbour->text());
    } else {
        editor->setCurrentStripLabel(neighbour);
        editor->setCurrentStripIndex(at);
        editor->showSubPage(ControlRole::row(neighbour));
    }
    setShengZiLabelStyle();
}

// The frame is shown for any name, but only the two known names fill the strip. A page without
// sub-pages keeps the label it was opened with.
void CharacterStrip::importShengZiInfoLayout(const QString &strDlgName)
{
    m_host->ui->frame_shengzi->show();
    const bool words = strDlgName == QLatin1String("pinyinzici");
    if (!words && strDlgName != QLatin1String("shengzirenshi"))
        return;
    SubPageStripEditor *editor = editorOf(words ? SubPageStripEditor::WordPages : SubPageStripEditor::CharacterCards);
    if (!editor)
        return;
    const QList<SubPageStripEditor::SubPage> pages = editor->subPages();
    if (pages.isEmpty()) {
        if (!words)
            editor->addEmptyRows();
        return;
    }
    // The fresh label the page was opened with gives way to the page's own sub-pages.
    if (QLabel *fresh = editor->currentStripLabel()) {
        m_host->ui->horizontalLayout_8->removeWidget(fresh);
        fresh->hide();
        fresh->deleteLater();
        editor->setCurrentStripLabel(nullptr);
    }
    // The labels go into a hidden strip, which shows them all at once: a label added to a shown
    // strip is shown on its own later, and each such show lays out the whole strip again.
    QWidget *row = m_host->ui->horizontalLayout_8->parentWidget();
    // isHidden() tells whether the row itself was hidden, not whether it is on screen, so a row in
    // a window not yet shown is also shown again at the end.
    const bool rowShown = row && !row->isHidden();
    if (rowShown)
        row->hide();
    m_filling = true;
    // The course's ids once, not once per label.
    m_fillingIds = CourseIdSource::idsOf(keWenNeiRongList);
    // Labels still in the strip may carry ids that no course record has, so theirs are added as
    // well.
    for (QLabel *label : labels()) {
        bool numeric = false;
        const int id = ControlRole::row(label).toInt(&numeric);
        if (numeric)
            m_fillingIds.insert(id);
    }
    // Follows the last label added, which is also the current one, so the sub-page shown matches
    // the highlighted label. It stays null when every sub-page had an empty text, and then nothing
    // is shown.
    QString lastKey;
    for (const SubPageStripEditor::SubPage &page : pages) {
        if (page.text.isEmpty())
            continue;
        if (words)
            addShengZiLabel(page.text, page.key);
        else
            addShengZiLabel(page.text, QString());
        lastKey = words ? page.key : page.text;
        qCDebug(lcCharStrip) << "addShengZiLabel:" << page.key << page.text;
    }
    // Bulk mode must end before later additions, which would otherwise draw ids from the emptied
    // set and skip their restyling.
    m_filling = false;
    m_fillingIds.clear();
    setShengZiLabelStyle();
    if (rowShown)
        row->show();
    if (!lastKey.isNull())
        editor->showSubPage(lastKey);
}
