/*
 * Fills two linked selectors from platform queries and turns the selected lesson into a grid of
 * word tiles that can be pressed. A new grade reloads the lessons, a new lesson fetches its text
 * and keeps the lexicon words found there, and showWords rebuilds the tiles. While a selector is
 * being filled its signals are blocked, so each loading step calls the next one itself. The choice
 * lives on the tiles as the property "chosen" and is copied to m_chosen by the save button, so an
 * owner calls prepare, runs the dialog and then reads chosenWords.
 */
#include "ccikuxuancidialog.h"
#include "ui_ccikuxuancidialog.h"

#include "cdatainterface.h"
#include "controlrole.h"
#include "popuplook.h"
#include "requestcode.h"
#include "strusqlparam.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>

namespace {

const QString kTileLook = QStringLiteral(
    "color: rgb(100, 100, 100);background-color: rgb(255, 255, 255);border:1px solid #38adff;border-radius:8px;");
const QString kChosenLook = QStringLiteral(
    "color: rgb(255, 255, 255);background-color: rgb(56, 173, 255);border:1px solid #38adff;border-radius:8px;");
constexpr int kTilesPerRow = 3;

// A lesson's text as one run of characters: the gateway hands line breaks over as "<br>".
QString withoutSpace(QString text)
{
    // Matches "<br>", "<br/>" and "<br />" in either case. The breaks go before the white space,
    // so a word split over two lines is still found: "春<BR />\n天" becomes "春天".
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    text.remove(breaks);
    QString out;
    out.reserve(text.size());
    for (const QChar c : qAsConst(text)) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

} // namespace

CCiKuXuanCiDialog::CCiKuXuanCiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CCiKuXuanCiDialog)
{
    ui->setupUi(this);
    ControlRole::set(ui->label_popup_close, QStringLiteral("close"));
    ui->label_popup_close->installEventFilter(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);

    // The word grid scrolls: its tiles stand in a scrolling area where the sample tile was.
    ui->gridLayout_ciyu->removeWidget(ui->label_5);
    // Taking the label out of the layout neither hides nor deletes it; it stays a child of the
    // form and would otherwise remain visible.
    ui->label_5->hide();
    auto *area = new QScrollArea(ui->gridFrame);
    area->setObjectName(QStringLiteral("scrollArea_ciyu"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto *tiles = new QWidget();
    tiles->setObjectName(QStringLiteral("widget_ciyu"));
    tiles->setStyleSheet(QStringLiteral("#widget_ciyu{background:transparent;}"));
    m_tiles = new QGridLayout(tiles);
    m_tiles->setContentsMargins(0, 0, 0, 0);
    m_tiles->setHorizontalSpacing(13);
    m_tiles->setVerticalSpacing(10);
    m_tiles->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The area takes ownership of the tile widget here. The layout is set on that widget
    // beforehand, as QScrollArea expects.
    area->setWidget(tiles);
    ui->gridLayout_ciyu->addWidget(area, 0, 0, 2, 2);

    connect(ui->comboBox_nianji, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCiKuXuanCiDialog::gradeChanged);
    connect(ui->comboBox_kecheng, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCiKuXuanCiDialog::lessonChanged);
    connect(ui->pushButton_baocun, &QPushButton::clicked, this, [this] {
        m_chosen.clear();
        // The labels are walked in grid order, so the words come out in that order whatever the
        // order of the presses. m_chosen is complete before accept() ends the dialog.
        for (QLabel *label : qAsConst(m_tileLabels)) {
            if (label->property("chosen").toBool())
                m_chosen << label->text();
        }
        accept();
    });
    // Starts with an empty grid, which also sets the count label to "共0个".
    showWords({});
}

CCiKuXuanCiDialog::~CCiKuXuanCiDialog()
{
    delete ui;
}

void CCiKuXuanCiDialog::prepare()
{
    // The tiles of the last lesson stay from one opening to the next and only lose their choice.
    // Clearing m_chosen here means that closing without saving yields no words.
    m_chosen.clear();
    for (QLabel *label : qAsConst(m_tileLabels))
        setChosenLook(label, false);
    if (ui->comboBox_nianji->count() == 0)
        loadGrades();
}

void CCiKuXuanCiDialog::loadGrades()
{
    struSqlParam param;
    QList<struIdName> grades;
    CDataInterface::QueryIdNameList(CDataInterface::executePlatformSql(KEY_SQL_QUERYNIANJI, param), grades);
    // Clearing and filling the selector change its current index, which would run gradeChanged in
    // the middle of the loading. It is called once by hand after unblocking, with -1 when no
    // grades came.
    QSignalBlocker block(ui->comboBox_nianji);
    ui->comboBox_nianji->clear();
    for (const struIdName &grade : grades)
        ui->comboBox_nianji->addItem(grade.name, grade.id);
    block.unblock();
    gradeChanged(ui->comboBox_nianji->currentIndex());
}

void CCiKuXuanCiDialog::gradeChanged(int index)
{
    QList<struIdName> lessons;
    // Index -1 means no grade: the lessons are cleared and lessonChanged(-1) then empties the
    // grid, so no words of an earlier grade remain.
    if (index >= 0) {
        struSqlParam param;
        // The item data is the grade's id, stored by loadGrades.
        param.iParam1 = ui->comboBox_nianji->itemData(index).toInt();
        CDataInterface::QueryIdNameList(CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWEN, param), lessons);
    }
    QSignalBlocker block(ui->comboBox_kecheng);
    ui->comboBox_kecheng->clear();
    for (const struIdName &lesson : lessons)
        ui->comboBox_kecheng->addItem(lesson.name, lesson.id);
    block.unblock();
    lessonChanged(ui->comboBox_kecheng->currentIndex());
}

const QList<struShengCi> &CCiKuXuanCiDialog::lexicon()
{
    // The lexicon is read once per dialog: every word, the lesson's text picks from it.
    if (!m_lexiconRead) {
        struSqlParam param;
        const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYSHENGCI, param);
        m_lexicon.clear();
        CDataInterface::QueryShengCiList(reply, m_lexicon);
        // An empty reply leaves the flag unset, so the next lesson with a text asks again. A reply
        // that is not empty counts as read even when it yields no words.
        m_lexiconRead = !reply.isEmpty();
    }
    return m_lexicon;
}

void CCiKuXuanCiDialog::lessonChanged(int index)
{
    QStringList words;
    if (index >= 0) {
        struSqlParam param;
        // The lesson's text is asked for by the name shown in the selector, not by the id stored
        // with the item.
        param.strParam2 = ui->comboBox_kecheng->itemText(index);
        QList<struKeWenZiLiao> texts;
        CDataInterface::QueryKeWenTxtList(CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWENTXT, param), texts);
        QString text;
        for (const struKeWenZiLiao &t : qAsConst(texts))
            text += withoutSpace(t.Content);
        // Without a text nothing can match, so the lexicon is not requested.
        if (!text.isEmpty()) {
            QSet<QString> seen;
            for (const struShengCi &entry : lexicon()) {
                const QString word = entry.shengci.trimmed();
                // For the text "春天来了" the lexicon entries " 春天", "春天" and "夏天" give one tile: the
                // first is trimmed and taken, the second is a duplicate and the third is not in
                // the text. Tiles follow the lexicon's order, not the text's.
                if (word.isEmpty() || seen.contains(word) || !text.contains(word))
                    continue;
                seen.insert(word);
                words << word;
            }
        }
    }
    showWords(words);
}

void CCiKuXuanCiDialog::showWords(const QStringList &words)
{
    for (QLabel *label : qAsConst(m_tileLabels)) {
        m_tiles->removeWidget(label);
        label->hide();
        label->deleteLater();
    }
    // The old labels live on until the event loop deletes them; dropping them from the list now
    // keeps save, tile and shownWords from reading them.
    m_tileLabels.clear();
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(18);
    for (int i = 0; i < words.size(); ++i) {
        auto *label = new QLabel(words.at(i));
        label->setTextFormat(Qt::PlainText);   // a word of the platform, never markup
        label->setObjectName(QStringLiteral("label_ciyu_") + m_names.next(i + 1));
        ControlRole::set(label, QStringLiteral("word"), i);
        label->setFixedSize(142, 38);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        label->setCursor(Qt::PointingHandCursor);
        setChosenLook(label, false);
        label->installEventFilter(this);
        // Fills the rows from the left: index 4 goes to row 1, column 1.
        m_tiles->addWidget(label, i / kTilesPerRow, i % kTilesPerRow);
        m_tileLabels << label;
    }
    ui->label_4->setText(tr("共%1个").arg(words.size()));
}

void CCiKuXuanCiDialog::setChosenLook(QLabel *tile, bool chosen)
{
    // The property is what the save button and the next press read; the style only shows it, so
    // both change here together.
    tile->setProperty("chosen", chosen);
    tile->setStyleSheet(chosen ? kChosenLook : kTileLook);
}

QStringList CCiKuXuanCiDialog::shownWords() const
{
    QStringList words;
    for (QLabel *label : m_tileLabels)
        words << label->text();
    return words;
}

QLabel *CCiKuXuanCiDialog::tile(const QString &word) const
{
    for (QLabel *label : m_tileLabels) {
        if (label->text() == word)
            return label;
    }
    return nullptr;
}

bool CCiKuXuanCiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (ControlRole::is(watched, "close")) {
            reject();
        } else if (ControlRole::is(watched, "word")) {
            if (auto *label = qobject_cast<QLabel *>(watched))
                setChosenLook(label, !label->property("chosen").toBool());
        }
    }
    // The event is not consumed, so the pressed label still gets it.
    return false;
}

void CCiKuXuanCiDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Keeps the distance from the dialog's corner to the cursor. Pressed at (500, 300) with
        // the dialog at (400, 250) it is (100, 50); moving the cursor to (520, 310) then puts the
        // dialog at (420, 260).
        m_dragOffset = event->globalPos() - pos();
        event->accept();
    }
}

void CCiKuXuanCiDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void CCiKuXuanCiDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() != Qt::NoButton) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
}
