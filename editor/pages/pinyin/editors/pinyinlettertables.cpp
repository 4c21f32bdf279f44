/*
 * Keeps three flow layouts of letter labels, one for each row type, and does the adding, clearing,
 * searching and colouring for the page that owns them. The layouts are the only record of the
 * labels: labels() reads them afresh on each call, and both holds() and updateZiMuStyle() build on
 * it, so a cleared label drops out of everything at once. Presses go to the filter object handed
 * in with each row.
 */
#include "pinyinlettertables.h"

#include "controlrole.h"
#include "flowlayout.h"
#include "pagelayouttools.h"

#include <QLabel>

PinYinLetterTables::PinYinLetterTables(QWidget *shengMu, QWidget *yunMu, QWidget *zhengTi)
    : shengMuLayout(new FlowLayout(shengMu, 0, 10, 10))
    , yunMuLayout(new FlowLayout(yunMu, 0, 10, 10))
    , zhengTiLayout(new FlowLayout(zhengTi, 0, 10, 10))
{
}

QString PinYinLetterTables::plainStyle()
{
    return QStringLiteral("border: 1px solid #DCDCDC;background-color:#ffffff;border-radius: 10px;color: #3C4973;"
                          "font: 25 15pt \"Poppins Light\"");
}

QString PinYinLetterTables::selectedStyle()
{
    return QStringLiteral("border: 1px solid #DCDCDC;background-color:#DCECFF;border-radius: 10px;color: #3C4973;"
                          "font: 25 15pt \"Poppins Light\"");
}

QString PinYinLetterTables::filledStyle()
{
    return QStringLiteral("border: 1px solid #DCDCDC;background-color:#dffefe;border-radius: 10px;color: #3C4973;"
                          "font: 25 15pt \"Poppins Light\"");
}

void PinYinLetterTables::clear()
{
    for (FlowLayout *table : {shengMuLayout, yunMuLayout, zhengTiLayout})
        PageLayoutTools::clearLayoutLater(table);
}

QLabel *PinYinLetterTables::addPinYinZiMuLabel(const struPinYinZiMu &row, QObject *filter)
{
    FlowLayout *table = nullptr;
    QString kind;
    switch (row.type) {
    case 1:
        table = shengMuLayout;
        kind = QStringLiteral("shengmu");
        break;
    case 2:
        table = yunMuLayout;
        kind = QStringLiteral("yunmu");
        break;
    case 3:
        table = zhengTiLayout;
        kind = QStringLiteral("zhengti");
        break;
    default:
        // Leaves before a label is made, so an unknown type creates nothing that would need
        // deleting.
        return nullptr;
    }
    auto *label = new QLabel(table->parentWidget());
    // The first label of a fresh table object, if an initial, becomes "label_zimu_shengmu_0_1".
    // The last number keeps counting across clears, so a new label never shares a name with a
    // cleared one that is still waiting for deletion.
    label->setObjectName(QStringLiteral("label_zimu_%1_%2_%3").arg(kind).arg(table->count()).arg(++m_labelCounter));
    ControlRole::set(label, QStringLiteral("letter"), row.zimu);
    label->setTextFormat(Qt::PlainText);
    label->setText(row.zimu);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(50, 50);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC;border-radius: 10px;color: #3C4973;"
                                        "font: 25 15pt \"Poppins Light\""));
    label->installEventFilter(filter);
    table->addWidget(label);
    return label;
}

QList<QLabel *> PinYinLetterTables::labels() const
{
    QList<QLabel *> list;
    for (FlowLayout *table : {shengMuLayout, yunMuLayout, zhengTiLayout}) {
        for (int i = 0; i < table->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(table->itemAt(i)->widget()))
                list << label;
        }
    }
    return list;
}

bool PinYinLetterTables::holds(const QObject *object) const
{
    // Only addresses are compared, so the object may be of any class.
    for (QLabel *label : labels()) {
        if (label == object)
            return true;
    }
    return false;
}

QLabel *PinYinLetterTables::updateZiMuStyle(const QString &reference,
                                            const std::function<bool(const QString &)> &hasItem) const
{
    QLabel *selected = nullptr;
    for (QLabel *label : labels()) {
        // A text that occurs in two tables is highlighted in both. The selected style comes first:
        // hasItem is not asked about that letter, so its colour does not tell whether it has an
        // item.
        if (label->text() == reference) {
            label->setStyleSheet(selectedStyle());
            selected = label;
        } else {
            label->setStyleSheet(hasItem(label->text()) ? filledStyle() : plainStyle());
        }
    }
    return selected;
}
