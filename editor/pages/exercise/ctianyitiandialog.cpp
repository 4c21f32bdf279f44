/*
 * Builds the page as a row of cards in a flow layout and reads it back from the same widgets.
 * Loading turns each record into a card through addCiYuWidget, and saving walks the layout with
 * getTianYiTianInfo, so the widgets and not m_cards hold the current state while the teacher
 * works. Fields and delete labels carry a role and a card suffix set with ControlRole, by which
 * they are found again. Selection changes keep m_focusedField and m_selectedText up to date, and
 * setTianKongXiang makes a blank from these two.
 */
#include "ctianyitiandialog.h"
#include "controlrole.h"
#include "ui_ctianyitiandialog.h"

#include "exerciseresources.h"
#include "fillonefillpagefile.h"
#include "flowlayout.h"
#include "pagetextconverter.h"
#include "pagetextedit.h"
#include "tooltextfocus.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Used both for answers read from the page and for new blanks, so that the two carry the same
// markup in a word field.
const QString kBlueOpen = QStringLiteral("<span style=\" color:#38adff;\">");
const char *const kGreyStyle = "color: rgb(100, 100, 100);";
const char *const kFieldStyle = "color: rgb(100, 100, 100);border:1px solid #ededed;border-radius:4px;";
const QString kGrid = QStringLiteral(":/shengziciyu/resource/image/shengziciyu/");

QString chosenStyle(const QString &label, const QString &picture)
{
    return QStringLiteral("#%1{border-image: url(%2%3_h.png);}").arg(label, kGrid, picture);
}

// Here the _h picture that chosenStyle shows all the time appears only under the pointer. For
// "label_pinyin" and "pinyinge" the rule starts with "#label_pinyin" and names pinyinge_n.png,
// then pinyinge_h.png for hover.
QString idleStyle(const QString &label, const QString &picture)
{
    return QStringLiteral("#%1{border-image: url(%2%3_n.png);}#%1:hover{border-image: url(%2%3_h.png);}")
        .arg(label, kGrid, picture);
}

} // namespace

CTianYiTianDialog::CTianYiTianDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CTianYiTianDialog)
{
    initExerciseResources();
    ui->setupUi(this);
    // The four labels act as buttons through eventFilter.
    for (QWidget *w : {ui->label_add_ciyu, ui->label_pinyin, ui->label_tianzige, ui->label_tiankongxiang})
        w->installEventFilter(this);
    m_cardLayout = new FlowLayout(ui->widget, 0, 10, 10);
    m_cardFont.setFamily(QStringLiteral("微软雅黑"));
}

CTianYiTianDialog::~CTianYiTianDialog()
{
    delete ui;
}

int CTianYiTianDialog::cardCount() const
{
    return m_cardLayout->count();
}

QString CTianYiTianDialog::textToolKey(TextTool tool) const
{
    return tool == ToneTool ? QStringLiteral("tianyitian") : QString();
}

QTextEdit *CTianYiTianDialog::currentTextEdit() const
{
    return m_focusedField.data();
}

QString CTianYiTianDialog::selectedText() const
{
    return m_selectedText;
}

void CTianYiTianDialog::resetPage()
{
    clearFlowLayout();
}

void CTianYiTianDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importTianYiTianValue(dataFile);
}

void CTianYiTianDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setTianYiTianValue(dataFile);
}

// Takes the first item until none is left. takeAt hands the item over, so it is deleted here,
// while its widget needs a deletion of its own. The card is hidden at once because deleteLater
// removes it only when control is back in the event loop.
void CTianYiTianDialog::clearFlowLayout()
{
    while (QLayoutItem *item = m_cardLayout->takeAt(0)) {
        if (QWidget *card = item->widget()) {
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
}

// Marks one of the two labels as chosen and the other as idle. Any value but kPinYinGe shows the
// character grid, yet m_style keeps the value as given and a save writes it.
void CTianYiTianDialog::setStyle(int style)
{
    m_style = style;
    const bool pinYin = style == FillOneFillPageFile::kPinYinGe;
    ui->label_pinyin->setStyleSheet(pinYin ? chosenStyle(QStringLiteral("label_pinyin"), QStringLiteral("pinyinge"))
                                           : idleStyle(QStringLiteral("label_pinyin"), QStringLiteral("pinyinge")));
    ui->label_tianzige->setStyleSheet(pinYin ? idleStyle(QStringLiteral("label_tianzige"), QStringLiteral("tianzige"))
                                             : chosenStyle(QStringLiteral("label_tianzige"), QStringLiteral("tianzige")));
}

void CTianYiTianDialog::addCiYuWidget(const struTianYiTianInfo &record)
{
    // The counter is not lowered when a card goes, which keeps the suffix unique. Two cards get
    // "_0_1" and "_1_2"; with one deleted, the next gets "_1_3", where the count alone would
    // repeat "_1".
    const QString suffix = QStringLiteral("_%1_%2").arg(m_cardLayout->count()).arg(++m_cardCounter);
    auto *card = new QWidget(ui->widget);
    card->setObjectName(QStringLiteral("widget_ciyu") + suffix);
    card->setFixedSize(315, 210);
    auto *layout = new QVBoxLayout(card);
    layout->setObjectName(QStringLiteral("verticalLayout") + suffix);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *frame = new QFrame(card);
    frame->setObjectName(QStringLiteral("frame_ciyu") + suffix);
    // The rule names the frame, so its border is not inherited by the labels and fields inside.
    frame->setStyleSheet(QStringLiteral("#frame_ciyu%1{border:1px solid #bcbcbc;border-radius:6px;}").arg(suffix));
    frame->setFixedHeight(170);

    QFont font13 = m_cardFont;
    font13.setPointSize(13);
    const auto label = [&](const QString &name, const QString &text, const QRect &geometry, bool centred) {
        auto *l = new QLabel(frame);
        l->setObjectName(name + suffix);
        l->setText(text);
        l->setGeometry(geometry);
        l->setStyleSheet(QLatin1String(kGreyStyle));
        l->setFont(font13);
        if (centred)
            l->setAlignment(Qt::AlignCenter);
    };
    // Makes one input field. Its role says whether it holds a word or the options, and the suffix
    // ties it to this card, which setTianKongXiang needs to find the options beside a word.
    const auto field = [&](const QString &name, const char *action, const QRect &geometry, const QString &placeholder) {
        auto *e = new PageTextEdit(frame);
        e->setObjectName(name + suffix);
        ControlRole::set(e, QLatin1String(action), suffix);
        e->setGeometry(geometry);
        e->setStyleSheet(QLatin1String(kFieldStyle));
        e->setFont(font13);
        e->setPlaceholderText(placeholder);
        // Without wrapping and scroll bars the text edit looks like a one-line field but can still
        // show the blue blanks.
        e->setLineWrapMode(QTextEdit::NoWrap);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // This connection is how the page learns which field is in use and what is selected in it.
        connect(e, &QTextEdit::selectionChanged, this, &CTianYiTianDialog::editSelectionChanged);
        toolFocus()->addBox(e);
        return e;
    };
    label(QStringLiteral("label_ciyu_1"), tr("词语1:"), QRect(12, 16, 57, 31), false);
    QTextEdit *word1 = field(QStringLiteral("textEdit_ciyu_1"), "word", QRect(73, 16, 228, 33), tr("请输入词语"));
    label(QStringLiteral("label_ciyu_2"), tr("词语2:"), QRect(12, 57, 57, 31), false);
    QTextEdit *word2 = field(QStringLiteral("textEdit_ciyu_2"), "word", QRect(73, 60, 228, 33), tr("请输入词语"));
    auto *line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line") + suffix);
    line->setGeometry(10, 107, 300, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setStyleSheet(QStringLiteral("border-top: 1px solid #ededed; "));
    label(QStringLiteral("label_xuanxiang"), tr("选项:"), QRect(10, 120, 57, 31), true);
    QTextEdit *options = field(QStringLiteral("textEdit_xuanxiang"), "options", QRect(73, 120, 228, 33), tr("请输入选项"));

    // A child of the card itself and not of the frame: eventFilter deletes the parent of the
    // pressed label.
    auto *remove = new QLabel(card);
    remove->setObjectName(QStringLiteral("label_delete") + suffix);
    ControlRole::set(remove, QStringLiteral("delete"), suffix);
    remove->setText(tr("删除"));
    remove->setFixedHeight(20);
    QFont font11 = m_cardFont;
    font11.setPointSize(11);
    remove->setFont(font11);
    remove->setStyleSheet(QStringLiteral("QLabel{color:#646464;}QLabel:hover{color:#38adff;}"));
    remove->setAlignment(Qt::AlignCenter);
    remove->setCursor(Qt::PointingHandCursor);
    remove->installEventFilter(this);
    layout->addWidget(frame);
    layout->addWidget(remove);

    QTextEdit *words[] = {word1, word2};
    // A card has two word fields, so further words of a record are not shown, and an empty record
    // leaves both fields blank.
    for (int i = 0; i < record.content.size() && i < 2; ++i) {
        QString text = PageTextConverter::zcPyHtmlToPinYin(record.content.at(i));
        // The empty list tag marks the place of the blank. If the converted word is "大<ul></ul>"
        // and its answer "家", the field shows "大家" with "家" in blue. Each such tag in the word
        // gets the same answer; without an answer the tag stays as it is.
        if (i < record.answer.size())
            text.replace(QStringLiteral("<ul></ul>"), kBlueOpen + record.answer.at(i) + QStringLiteral("</span>"));
        qDebug() << "strConetn:" << text;
        words[i]->setHtml(text);
    }
    options->setPlainText(record.options);
    m_cardLayout->addWidget(card);
    // A widget added to a parent that is already visible starts hidden.
    card->show();
}

QList<struTianYiTianInfo> CTianYiTianDialog::getTianYiTianInfo() const
{
    QList<struTianYiTianInfo> cards;
    for (int i = 0; i < m_cardLayout->count(); ++i) {
        QWidget *card = m_cardLayout->itemAt(i)->widget();
        if (!card)
            continue;
        struTianYiTianInfo info;
        // Children are found in the order they were made, so word 1 comes before word 2. Renaming
        // is harmless here, but creating the fields in another order would swap the words.
        for (QTextEdit *field : card->findChildren<QTextEdit *>()) {
            if (ControlRole::is(field, "word")) {
                // The pair holds the answer first and the page form second. Both lists grow
                // together, even for an empty field, so that content and answer keep the same
                // index for addCiYuWidget.
                const QPair<QString, QString> page = PageTextConverter::tianYiTianTextToHtml(field->toHtml());
                info.content << page.second;
                info.answer << page.first;
                qDebug() << "strContentList:" << page.second;
            } else if (ControlRole::is(field, "options")) {
                info.options = field->toPlainText();
                qDebug() << "strAnswer:" << info.options;
            }
        }
        cards << info;
    }
    return cards;
}

void CTianYiTianDialog::editSelectionChanged()
{
    // The field whose selection changed is the one the teacher works in.
    if (ToolTextFocus::isToolBox(sender()))
        toolFocus()->take(qobject_cast<QTextEdit *>(sender()));
    // The tool focus decides which box counts as current. With none, the selected text is emptied
    // as well.
    m_focusedField = toolFocus()->box();
    m_selectedText = m_focusedField ? m_focusedField->textCursor().selectedText() : QString();
}

void CTianYiTianDialog::setTianKongXiang()
{
    m_optionsField = nullptr;
    // A copy of the pointer: the edits below may raise selection signals that move m_focusedField,
    // and the blank must still go into this field.
    QTextEdit *focused = m_focusedField.data();
    if (!focused)
        return;
    // Removing the selection below changes the selection again: the text is taken first.
    const QString selected = m_selectedText;
    // The options field of the focused word's card.
    const QString card = ControlRole::row(focused);
    // Stops at the first options field whose row equals that of the focused field. A field without
    // a row matches no card, and then only the blank is made.
    for (int i = 0; i < m_cardLayout->count() && !m_optionsField && !card.isEmpty(); ++i) {
        QWidget *item = m_cardLayout->itemAt(i)->widget();
        for (QTextEdit *field : item ? item->findChildren<QTextEdit *>() : QList<QTextEdit *>()) {
            if (ControlRole::is(field, "options") && ControlRole::row(field) == card)
                m_optionsField = field;
        }
    }
    // The text is appended with nothing in between: "天" followed by "地" reads "天地".
    if (QTextEdit *options = m_optionsField.data())
        options->setPlainText(options->toPlainText() + selected);
    // The selection is text: its "<" and "&" stay characters in the blue blank.
    QTextCursor cursor = focused->textCursor();
    // The blank takes the place of the selection: with "家" selected in "大家好", the word reads the
    // same afterwards but "家" is blue.
    cursor.removeSelectedText();
    cursor.insertHtml(kBlueOpen + selected.toHtmlEscaped() + QStringLiteral("</span>"));
}

void CTianYiTianDialog::setTianYiTianValue(QString strJsonDir)
{
    // Read from the widgets at this moment, as typing does not update m_cards.
    m_cards = getTianYiTianInfo();
    FillOneFillPageFile::Page page;
    page.style = m_style;
    page.cards = m_cards;
    qDebug() << "strJsonDir:" << strJsonDir;
    writePageData(strJsonDir, FillOneFillPageFile::write(page));
}

// Adds the cards of the page behind those already in the layout; emptying it is the work of
// resetPage.
void CTianYiTianDialog::importTianYiTianValue(QString strJsonDir)
{
    m_cards.clear();
    const FillOneFillPageFile::Page page = FillOneFillPageFile::read(readPageData(strJsonDir));
    m_cards = page.cards;
    setStyle(page.style);
    for (const struTianYiTianInfo &card : qAsConst(m_cards))
        addCiYuWidget(card);
}

bool CTianYiTianDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return CPageEditorBase::eventFilter(watched, event);
    if (watched == ui->label_add_ciyu) {
        // An empty record gives a card with empty fields, which show their placeholders.
        addCiYuWidget(struTianYiTianInfo());
    } else if (watched == ui->label_tiankongxiang) {
        setTianKongXiang();
    } else if (watched == ui->label_pinyin) {
        setStyle(FillOneFillPageFile::kPinYinGe);
    } else if (watched == ui->label_tianzige) {
        setStyle(FillOneFillPageFile::kTianZiGe);
    } else if (ControlRole::is(watched, "delete")) {
        // The pressed label is a child of this card and is still handling the event, and the base
        // class gets it below. The card therefore leaves the layout now, so that a save no longer
        // counts it, but is deleted later.
        if (QWidget *card = qobject_cast<QWidget *>(watched->parent())) {
            qDebug() << "m_curWidget:" << card->objectName();
            m_cardLayout->removeWidget(card);
            card->hide();
            card->deleteLater();
        }
    }
    return CPageEditorBase::eventFilter(watched, event);
}
