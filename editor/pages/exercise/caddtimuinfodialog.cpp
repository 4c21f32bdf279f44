/*
 * Collects grade, lesson, type, difficulty and exam point of a question before the next wizard
 * step. For each box the stored index decides and the text follows: a text change calls the box's
 * handler, and reselect puts back the name the index stands for. The boxes form a chain, in which
 * a settled grade loads the lessons and a settled lesson rebuilds the exam points. Since the chain
 * runs on text-change signals, they are blocked wherever a box is merely emptied. initTiMuInfo
 * starts the chain, and pressing the next label stores the result and emits it.
 */
#include "caddtimuinfodialog.h"
#include "controlrole.h"
#include "ui_caddtimuinfodialog.h"

#include "cdatainterface.h"
#include "exerciseglobals.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

QStringList namesOf(const QList<struIdName> &list)
{
    QStringList names;
    for (const struIdName &e : list)
        names << e.name;
    return names;
}

QList<struIdName> idNames(int code, const struSqlParam &param)
{
    QList<struIdName> out;
    // An empty reply gives an empty list; the callers put a placeholder entry in its place.
    const QString reply = CDataInterface::executePlatformSql(code, param);
    if (!reply.isEmpty())
        CDataInterface::QueryIdNameList(reply, out);
    return out;
}

int placeOf(const QObject *choice)
{
    // Row 0 is valid and toInt also returns 0 on failure, so the flag tells them apart.
    bool ok = false;
    const int n = ControlRole::row(choice).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

CAddTiMuInfoDialog::CAddTiMuInfoDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAddTiMuInfoDialog)
    , m_comboFont(QStringLiteral("微软雅黑"), 14)
    , m_rowFont(QStringLiteral("微软雅黑"), 10)
{
    ui->setupUi(this);
    for (QComboBox *box : {ui->comboBox_nianji, ui->comboBox_kewen, ui->comboBox_leixing, ui->comboBox_nandu,
                           ui->comboBox_kaodian})
        box->setFont(m_comboFont);
    // The upper bound is included. Place i holds the name of type i, which lets iLeiXing serve
    // directly as an index into this list.
    for (int i = 0; i <= kXuanZeTianKong; ++i)
        m_leiXingList << leiXingName(i);
    // Index 0 is the empty name, used when no difficulty is set; the real ones run from 1 to 4.
    m_nanDuList << QString() << tr("很难") << tr("难") << tr("中等") << tr("简单");

    const auto makeList = [this](const char *name) {
        auto *list = new QListWidget(this);
        list->setObjectName(QLatin1String(name));
        list->setFocusPolicy(Qt::NoFocus);
        return list;
    };
    leiXingListWidget = makeList("leiXingListWidget");
    nanDuListWidget = makeList("nanDuListWidget");
    for (int i = 0; i < m_leiXingList.size(); ++i)
        addRow(leiXingListWidget, QStringLiteral("label_comboBox_leiXing_"), i, m_leiXingList.at(i), m_rowFont);
    for (int i = 0; i < m_nanDuList.size(); ++i)
        addRow(nanDuListWidget, QStringLiteral("label_comboBox_nandu_"), i, m_nanDuList.at(i), m_rowFont);
    nianJiListWidget = makeList("nianJiListWidget");
    keWenListWidget = makeList("keWenListWidget");
    kaoDianListWidget = makeList("kaoDianListWidget");

    const QList<QPair<QComboBox *, QListWidget *>> pairs = {
        {ui->comboBox_leixing, leiXingListWidget}, {ui->comboBox_nandu, nanDuListWidget},
        {ui->comboBox_nianji, nianJiListWidget},   {ui->comboBox_kewen, keWenListWidget},
        {ui->comboBox_kaodian, kaoDianListWidget}};
    for (const auto &pair : pairs) {
        // lineEdit() returns null until the box is editable, so this comes first.
        pair.first->setEditable(true);
        pair.first->lineEdit()->setFont(m_comboFont);
        // Qt requires the list widget's model to be set before the widget becomes the view.
        pair.first->setModel(pair.second->model());
        pair.first->setView(pair.second);
    }
    // The starting texts are set before the signals are connected, so no handler runs during
    // construction.
    ui->comboBox_leixing->setEditText(m_leiXingList.first());
    ui->comboBox_nandu->setEditText(m_nanDuList.first());

    connect(ui->comboBox_leixing, &QComboBox::currentTextChanged, this, &CAddTiMuInfoDialog::leiXingTextChanged);
    connect(ui->comboBox_nandu, &QComboBox::currentTextChanged, this, &CAddTiMuInfoDialog::nanDuTextChanged);
    connect(ui->comboBox_nianji, &QComboBox::currentTextChanged, this, &CAddTiMuInfoDialog::nianJiTextChanged);
    connect(ui->comboBox_kewen, &QComboBox::currentTextChanged, this, &CAddTiMuInfoDialog::keWenTextChanged);
    connect(ui->comboBox_kaodian, &QComboBox::currentTextChanged, this, &CAddTiMuInfoDialog::kaoDianTextChanged);
    ui->label_xiayibu->installEventFilter(this);
}

CAddTiMuInfoDialog::~CAddTiMuInfoDialog()
{
    delete ui;
}

QStringList CAddTiMuInfoDialog::nianJiNames() const
{
    return namesOf(m_struNianJiList);
}

QStringList CAddTiMuInfoDialog::keWenNames() const
{
    return namesOf(m_struKeWenList);
}

void CAddTiMuInfoDialog::addRow(QListWidget *list, const QString &prefix, int index, const QString &name, QFont &font)
{
    // The item gets no text of its own; the name stands only on the label. When the box selects a
    // row by itself its text therefore turns empty, and the handler's reselect restores the name.
    auto *item = new QListWidgetItem(list);
    auto *label = new QLabel();
    label->setObjectName(prefix + QString::number(index));
    // Its list's name prefix says which choice it is; its row is its place in the list.
    ControlRole::set(label, prefix, index);
    label->setTextFormat(Qt::PlainText);
    label->setText(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMargin(10);
    label->setFixedHeight(40);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel:hover{background-color:#eeeeee;}"));
    // Clicks on a row arrive in this dialog's eventFilter, which reads the role and row set above.
    label->installEventFilter(this);
    item->setSizeHint(QSize(0, 40));
    list->setItemWidget(item, label);
}

void CAddTiMuInfoDialog::fillPickList(QComboBox *box, QListWidget *list, const QList<struIdName> &entries,
                                      const QString &prefix)
{
    box->setEditable(true);
    // Setting the text can run the box's handler at once, before the rows below are added. The
    // handler rebuilds only lists further down the chain, so entries stays unchanged. Rows are
    // appended, so callers empty the list widget beforehand.
    if (!entries.isEmpty())
        box->setEditText(entries.first().name);
    int height = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).id == -1)
            return;   // a placeholder has no row
        addRow(list, prefix, i, entries.at(i).name, m_rowFont);
        height += 33;
    }
    list->setFixedHeight(height);
}

void CAddTiMuInfoDialog::setNianJiListWidget()
{
    fillPickList(ui->comboBox_nianji, nianJiListWidget, m_struNianJiList, QStringLiteral("label_comboBox_nianji_"));
}

void CAddTiMuInfoDialog::setKeWenListWidget()
{
    fillPickList(ui->comboBox_kewen, keWenListWidget, m_struKeWenList, QStringLiteral("label_comboBox_kewen_"));
}

void CAddTiMuInfoDialog::setKaoDianListWidget()
{
    fillPickList(ui->comboBox_kaodian, kaoDianListWidget, m_struKaoDianList, QStringLiteral("label_comboBox_kaodian_"));
}

void CAddTiMuInfoDialog::initTiMuInfo()
{
    {
        // Emptying the lists empties the boxes; that is no choice of the teacher.
        const QSignalBlocker b1(ui->comboBox_nianji), b2(ui->comboBox_kewen), b3(ui->comboBox_kaodian);
        m_struNianJiList.clear();
        m_struKeWenList.clear();
        m_struKaoDianList.clear();
        nianJiListWidget->clear();
        keWenListWidget->clear();
        kaoDianListWidget->clear();
        ui->comboBox_nianji->setEditText(QString());
        ui->comboBox_kewen->setEditText(QString());
        ui->comboBox_kaodian->setEditText(QString());
    }
    // Names wanted for an earlier question must not steer this one.
    m_wantNianJi.clear();
    m_wantKeWen.clear();
    QString wantNanDu;
    if (g_tiMuMode == QLatin1String("new")) {
        // -1 stands for "not chosen yet"; reselect later turns it into the first entry.
        m_iNianJiIndex = m_iKeWenIndex = m_iLeiXingIndex = m_iTiMuNanDuIndex = m_ikaoDianDuIndex = -1;
    } else {
        m_iNianJiIndex = g_editLianXiTiMu.iNianJiIndex;
        m_iKeWenIndex = g_editLianXiTiMu.iKeWenIndex;
        m_iLeiXingIndex = g_editLianXiTiMu.iLeiXing;
        m_iTiMuNanDuIndex = g_editLianXiTiMu.iNanDuIndex;
        m_ikaoDianDuIndex = g_editLianXiTiMu.iKaoDianIndex;
        // A question read from a page file has names but no positions: it is found by name.
        if (m_iNianJiIndex < 0)
            m_wantNianJi = g_editLianXiTiMu.strNianJi;
        if (m_iKeWenIndex < 0)
            m_wantKeWen = g_editLianXiTiMu.strKeWen;
        if (m_iTiMuNanDuIndex < 0)
            wantNanDu = g_editLianXiTiMu.strNanDu;
    }
    // An unknown type falls back to the first one. The list is fixed, so the index can be settled
    // here without waiting for a query.
    if (m_iLeiXingIndex < 0 || m_iLeiXingIndex >= m_leiXingList.size())
        m_iLeiXingIndex = 0;
    {
        const QSignalBlocker block(ui->comboBox_leixing);
        ui->comboBox_leixing->setEditText(m_leiXingList.at(m_iLeiXingIndex));
    }
    // The name counts only when the index is unusable: -1 with "难" gives 2, since whole names are
    // compared and "很难" does not match. For a new question the wanted name is empty and finds the
    // empty entry at 0.
    if ((m_iTiMuNanDuIndex < 0 || m_iTiMuNanDuIndex >= m_nanDuList.size()) && m_nanDuList.contains(wantNanDu))
        m_iTiMuNanDuIndex = m_nanDuList.indexOf(wantNanDu);
    if (m_iTiMuNanDuIndex < 0 || m_iTiMuNanDuIndex >= m_nanDuList.size())
        m_iTiMuNanDuIndex = 0;
    {
        const QSignalBlocker block(ui->comboBox_nandu);
        ui->comboBox_nandu->setEditText(m_nanDuList.at(m_iTiMuNanDuIndex));
    }

    m_struNianJiList = idNames(6017, struSqlParam());
    if (m_struNianJiList.isEmpty()) {
        // The id -1 marks a placeholder: fillPickList gives it no row and loadKeWen runs no query
        // for it.
        m_struNianJiList = {struIdName{-1, tr("暂无年级")}};
        m_struKeWenList = {struIdName{-1, tr("暂无课文")}};
        setKeWenListWidget();
        m_struKaoDianList = {struIdName{-1, tr("暂无考点")}};
        setKaoDianListWidget();
    }
    // Usually this loads the lessons as well, because the new text fires nianJiTextChanged, which
    // ends in loadKeWen. The signal comes only when the text really changes, hence the check that
    // follows.
    setNianJiListWidget();
    // The grade box may already have shown this name: the lessons still belong to it.
    if (m_struKeWenList.isEmpty() && ui->comboBox_nianji->currentText() == m_struNianJiList.first().name)
        nianJiTextChanged(ui->comboBox_nianji->currentText());
}

// Returns true when it changed the box text. That change has already run the handler again,
// nested, with the right text, so the outer handler must stop. With index 2 and the first name
// showing, it sets the third name; the nested call finds text and index in agreement, gets false
// and does the work.
bool CAddTiMuInfoDialog::reselect(QComboBox *box, int &index, const QStringList &names, const QString &wanted)
{
    // A usable index takes precedence over the wanted name.
    if ((index < 0 || index >= names.size()) && !wanted.isEmpty() && names.contains(wanted))
        index = names.indexOf(wanted);
    if (index < 0 || index >= names.size()) {
        // With nothing to choose from, the index is left as it is.
        if (names.isEmpty())
            return false;
        index = 0;
    }
    const QString name = names.at(index);
    if (box->currentText() == name)
        return false;
    box->setEditText(name);
    return true;
}

void CAddTiMuInfoDialog::leiXingTextChanged(QString strText)
{
    qDebug() << "m_iLeiXingIndex:" << m_iLeiXingIndex << strText << m_leiXingList.size();
    // The text passed in is only logged. Something typed by hand that differs from the chosen
    // entry is replaced by that entry's name.
    reselect(ui->comboBox_leixing, m_iLeiXingIndex, m_leiXingList, QString());
}

void CAddTiMuInfoDialog::nanDuTextChanged(QString strText)
{
    qDebug() << "m_iTiMuNanDuIndex:" << m_iTiMuNanDuIndex << strText << m_nanDuList.size();
    reselect(ui->comboBox_nandu, m_iTiMuNanDuIndex, m_nanDuList, QString());
}

void CAddTiMuInfoDialog::nianJiTextChanged(QString strText)
{
    qDebug() << "m_iNianJiIndex:" << m_iNianJiIndex << strText << m_struNianJiList.size();
    // Stopping here keeps lessons from being loaded for a grade that is only passing through, such
    // as the first name shown before the edited question's grade is found.
    if (reselect(ui->comboBox_nianji, m_iNianJiIndex, namesOf(m_struNianJiList), m_wantNianJi))
        return;
    m_wantNianJi.clear();
    loadKeWen();
}

void CAddTiMuInfoDialog::loadKeWen()
{
    {
        // Without the blocker keWenTextChanged would run on the empty list and clear m_wantKeWen
        // before the new lessons arrive. Emptying the text also makes the next lesson name a real
        // change, even if it equals the old one, so the handler fires then.
        const QSignalBlocker block(ui->comboBox_kewen);
        m_struKeWenList.clear();
        keWenListWidget->clear();
        ui->comboBox_kewen->setEditText(QString());
    }
    // The index can be out of range or point to the placeholder; in both cases the list stays
    // empty and the placeholder lesson is used below.
    if (!m_struNianJiList.isEmpty() && m_iNianJiIndex >= 0 && m_iNianJiIndex < m_struNianJiList.size()
        && m_struNianJiList.at(m_iNianJiIndex).id != -1) {
        struSqlParam param;
        param.iParam1 = m_struNianJiList.at(m_iNianJiIndex).id;
        qDebug() << "iGradeId:" << param.iParam1;
        m_struKeWenList = idNames(6021, param);
        qDebug() << "m_strKeWenListSize:" << m_struKeWenList.size();
    }
    if (m_struKeWenList.isEmpty()) {
        m_struKeWenList = {struIdName{-1, tr("暂无课文")}};
        m_struKaoDianList = {struIdName{-1, tr("暂无考点")}};
        {
            const QSignalBlocker block(ui->comboBox_kaodian);
            kaoDianListWidget->clear();
        }
        setKaoDianListWidget();
    }
    // Setting the first lesson's text fires keWenTextChanged, which carries the chain on to the
    // exam points.
    setKeWenListWidget();
}

void CAddTiMuInfoDialog::keWenTextChanged(QString strText)
{
    qDebug() << "m_iKeWenIndex:" << m_iKeWenIndex << strText << m_struKeWenList.size();
    if (reselect(ui->comboBox_kewen, m_iKeWenIndex, namesOf(m_struKeWenList), m_wantKeWen))
        return;
    // The wanted lesson has had its turn. Left in place, it could be picked again when a later
    // grade has fewer lessons than the index needs.
    m_wantKeWen.clear();
    if (m_struKeWenList.isEmpty())
        return;
    {
        // Emptying the list can change the box text, which is not a choice, so the exam point
        // handler is kept out.
        const QSignalBlocker block(ui->comboBox_kaodian);
        kaoDianListWidget->clear();
    }
    m_struKaoDianList = {struIdName{0, QString()}};
    qDebug() << "m_struKaoDianList:" << m_struKaoDianList.size();
    setKaoDianListWidget();
}

void CAddTiMuInfoDialog::kaoDianTextChanged(QString strText)
{
    qDebug() << "m_ikaoDianDuIndex:" << m_ikaoDianDuIndex << strText << m_struKaoDianList.size();
    if (reselect(ui->comboBox_kaodian, m_ikaoDianDuIndex, namesOf(m_struKaoDianList), QString()))
        return;
    // Reached once the exam point's text agrees with its index, the last link of the chain; the
    // next label then gets its blue look.
    ui->label_xiayibu->setStyleSheet(QStringLiteral("background-color: rgb(56, 173, 255); border:1px solid #bcbcbc; "
                                                    "border-radius:8px; color:#ffffff;"));
}

bool CAddTiMuInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    const QString action = ControlRole::action(watched);
    // Picking rebuilds only lists below the picked one, so the clicked label still exists when
    // watched is passed on at the end. names is a separate list and is not affected by the
    // rebuilding either.
    const auto pick = [&](QComboBox *box, int &index, const QStringList &names) {
        const int n = placeOf(watched);
        // The index must be set before the text. The text change runs the handler, and with the
        // old index reselect would put the old name back: after a click on row 2 with index 0, the
        // box would show entry 0 again.
        index = n;
        if (n >= 0 && n < names.size())
            box->setEditText(names.at(n));
        // The click was taken by the row's label, so the popup is closed by hand.
        box->hidePopup();
    };
    if (action == QLatin1String("label_comboBox_leiXing_")) {
        pick(ui->comboBox_leixing, m_iLeiXingIndex, m_leiXingList);
    } else if (action == QLatin1String("label_comboBox_nandu_")) {
        pick(ui->comboBox_nandu, m_iTiMuNanDuIndex, m_nanDuList);
    } else if (action == QLatin1String("label_comboBox_nianji_")) {
        pick(ui->comboBox_nianji, m_iNianJiIndex, namesOf(m_struNianJiList));
    } else if (action == QLatin1String("label_comboBox_kewen_")) {
        pick(ui->comboBox_kewen, m_iKeWenIndex, namesOf(m_struKeWenList));
    } else if (action == QLatin1String("label_comboBox_kaodian_")) {
        pick(ui->comboBox_kaodian, m_ikaoDianDuIndex, namesOf(m_struKaoDianList));
    } else if (watched == ui->label_xiayibu) {
        // Names and indexes are both recorded, as they stand in the boxes at this moment.
        struTiMuInfo info;
        info.strNianJi = ui->comboBox_nianji->currentText();
        info.strKaoDian = ui->comboBox_kaodian->currentText();
        info.strNanDu = ui->comboBox_nandu->currentText();
        info.strKeWen = ui->comboBox_kewen->currentText();
        info.strLeiXing = ui->comboBox_leixing->currentText();
        info.iNianJiIndex = m_iNianJiIndex;
        info.iKaoDianIndex = m_ikaoDianDuIndex;
        info.iNanDuIndex = m_iTiMuNanDuIndex;
        info.iKeWenIndex = m_iKeWenIndex;
        info.iLeiXing = m_iLeiXingIndex;
        // Stored before the signal, so a receiver that runs within the emit finds the current
        // values. The signal itself carries only the type.
        setCurTiMuInfo(info);
        qDebug() << "xiayibu m_iLeiXingIndex:" << m_iLeiXingIndex;
        emit addTiMuInfoXia(m_iLeiXingIndex);
    }
    return QDialog::eventFilter(watched, event);
}
