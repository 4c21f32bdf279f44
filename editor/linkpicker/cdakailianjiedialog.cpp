/*
 * Narrows the open course down to one page through presses on labels in four columns. A press in
 * one column empties the columns that depend on it and fills the next from the global course
 * records. The object names of the labels carry the state between presses: addLabel writes prefix,
 * position and id into the name, and eventFilter reads the column from the prefix and the id
 * through idOf. Each column must end in a spacer, since adding, clearing and restyling all treat
 * the last layout item as not a label.
 */
#include "cdakailianjiedialog.h"
#include "popuplook.h"
#include "ui_cdakailianjiedialog.h"

#include "editorglobals.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Reads the number after the last underscore, so "kewen_3_27" gives 27. A rest that is not a
// number gives 0.
int idOf(const QString &objectName)
{
    return objectName.mid(objectName.lastIndexOf(QLatin1Char('_')) + 1).toInt();
}

} // namespace

CDaKaiLianJieDialog::CDaKaiLianJieDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CDaKaiLianJieDialog)
{
    ui->setupUi(this);
    ui->label_popup_close->installEventFilter(this);
    ui->label_quxiao->installEventFilter(this);
    ui->label_queren->installEventFilter(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    m_font.setFamily(QStringLiteral("微软雅黑"));
}

CDaKaiLianJieDialog::~CDaKaiLianJieDialog()
{
    delete ui;
}

// The id must have no underscore of its own, or idOf would read only its last part. The position
// in the name keeps two labels of a column apart even if their ids are equal, so restyleColumn
// marks just the pressed one.
void CDaKaiLianJieDialog::addLabel(QVBoxLayout *column, const QString &prefix, const QString &id, const QString &text)
{
    // The count includes the spacer: with three labels it is 4, and the new label goes in at 3,
    // just before the spacer.
    const int position = column->count() - 1;
    auto *label = new QLabel();
    label->setObjectName(QStringLiteral("%1_%2_%3").arg(prefix).arg(position).arg(id));
    label->setAlignment(Qt::AlignCenter);
    m_font.setPointSize(11);
    label->setFont(m_font);
    label->setFixedSize(121, 40);
    label->setTextFormat(Qt::PlainText);   // a name from the course files
    label->setText(text);
    label->installEventFilter(this);
    // The label was made without a parent; the layout hands it to the widget it lays out, which
    // then owns it.
    column->insertWidget(position, label);
}

void CDaKaiLianJieDialog::addDanYuanInfo()
{
    const QList<struDanYuanInfo> units = danYuanInfoList;
    for (const struDanYuanInfo &unit : units)
        addLabel(ui->verticalLayout_danyuan, QStringLiteral("danyuan"), QString::number(unit.iDanYuanNo),
                 unit.strDanYuanTitle);
}

void CDaKaiLianJieDialog::clearColumn(QVBoxLayout *column)
{
    // Every label goes; the trailing spacer stays. The labels leave the layout at once (a
    // pressed one may be the one whose event is being handled, so it is deleted later).
    while (column->count() > 1) {
        // takeAt gives up the layout item but not its widget, so the two are disposed of
        // separately.
        QLayoutItem *item = column->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // Until the deferred deletion runs, the label is still a child of the dialog and would
            // stay painted where it was.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// Names are compared whole, so at most the pressed label is highlighted and the others go back to
// grey.
void CDaKaiLianJieDialog::restyleColumn(QVBoxLayout *column, const QString &pressedName)
{
    for (int i = 0; i < column->count() - 1; ++i) {
        auto *label = qobject_cast<QLabel *>(column->itemAt(i)->widget());
        if (!label)
            continue;
        label->setStyleSheet(label->objectName() == pressedName ? QStringLiteral("background-color:#CEE5FF;color:#3394FF;")
                                                                : QStringLiteral("color:#646464"));
    }
}

void CDaKaiLianJieDialog::clearDanYuanLayout()
{
    clearColumn(ui->verticalLayout_danyuan);
}

void CDaKaiLianJieDialog::clearKeWenLayout()
{
    clearColumn(ui->verticalLayout_kewen);
}

void CDaKaiLianJieDialog::clearLanMuLayout()
{
    clearColumn(ui->verticalLayout_lanmu);
}

void CDaKaiLianJieDialog::clearNeiRongLayout()
{
    clearColumn(ui->verticalLayout_neirong);
}

// The signal comes last so that units added in answer to it land in an empty column;
// addDanYuanInfo only appends. The picked page itself is not reset.
void CDaKaiLianJieDialog::clearAllLayout()
{
    clearDanYuanLayout();
    clearKeWenLayout();
    clearLanMuLayout();
    clearNeiRongLayout();
    emit daKaiLianJieSignal();
}

// Presses are told apart by object name, as the column labels are made at run time. It returns
// false throughout, so the labels still receive their events.
bool CDaKaiLianJieDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    if (name == QLatin1String("label_popup_close") || name == QLatin1String("label_quxiao")) {
        reject();
    } else if (name == QLatin1String("label_queren")) {
        // The signal is the only sign of a confirmed pick, as the dialog's result is the same as
        // after cancelling.
        emit setKeWenLianJieSignal(m_keWenNeiRongInfo);
        reject();
    } else if (name.contains(QLatin1String("danyuan_"))) {
        // The three columns to the right belong to the unit pressed before, so they go before the
        // new lessons are added.
        clearKeWenLayout();
        clearLanMuLayout();
        clearNeiRongLayout();
        restyleColumn(ui->verticalLayout_danyuan, name);
        const int unitNo = idOf(name);
        const QList<struDanYuanInfo> units = danYuanInfoList;
        for (const struDanYuanInfo &unit : units) {
            if (unit.iDanYuanNo != unitNo)
                continue;
            // Ids and titles are parallel lists; the loop stops at the shorter, so 5 ids with 4
            // titles give 4 labels.
            for (int i = 0; i < unit.keWenIdList.size() && i < unit.keWenTitleList.size(); ++i)
                addLabel(ui->verticalLayout_kewen, QStringLiteral("kewen"), unit.keWenIdList.at(i),
                         unit.keWenTitleList.at(i));
            break;
        }
    } else if (name.contains(QLatin1String("kewen_"))) {
        clearLanMuLayout();
        clearNeiRongLayout();
        restyleColumn(ui->verticalLayout_kewen, name);
        const int keWenId = idOf(name);
        const QList<struKeWenNeiRong> course = keWenNeiRongList;
        for (const struKeWenNeiRong &keWen : course) {
            if (keWen.iKeWenId != keWenId)
                continue;
            for (const struKeWenLanMu &lanMu : keWen.lanMuList)
                addLabel(ui->verticalLayout_lanmu, QStringLiteral("lanmu"), QString::number(lanMu.iLanMuId),
                         lanMu.strLanMuText);
            break;
        }
    } else if (name.contains(QLatin1String("lanmu_"))) {
        clearNeiRongLayout();
        restyleColumn(ui->verticalLayout_lanmu, name);
        const int lanMuId = idOf(name);
        const QList<struKeWenNeiRong> course = keWenNeiRongList;
        for (const struKeWenNeiRong &keWen : course) {
            for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
                if (lanMu.iLanMuId != lanMuId)
                    continue;
                // Kept for the page press that follows, which looks up its id in m_neiRongList and
                // takes the column id from m_iLanMuId.
                m_iLanMuId = lanMuId;
                m_neiRongList = lanMu.neiRongList;
                for (const struKeWenNeiRongInfo &page : lanMu.neiRongList)
                    addLabel(ui->verticalLayout_neirong, QStringLiteral("neirong"), QString::number(page.iNeiRongId),
                             page.strNeiRongText);
            }
        }
    } else if (name.contains(QLatin1String("neirong_"))) {
        qDebug() << "neirong_:::" << name;
        restyleColumn(ui->verticalLayout_neirong, name);
        const int pageId = idOf(name);
        for (const struKeWenNeiRongInfo &page : qAsConst(m_neiRongList)) {
            if (page.iNeiRongId != pageId)
                continue;
            m_keWenNeiRongInfo = page;
            // Must follow the copy of the record, which would otherwise overwrite the column id.
            m_keWenNeiRongInfo.iLanMuId = m_iLanMuId;
        }
    }
    return false;
}
