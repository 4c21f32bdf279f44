/*
 * Builds and removes the repeated rows for words, memory aids and look-alikes. Each add method
 * lets makeRow size the section and create an empty row, fills it from left to right in the order
 * of the helper calls, tags the parts with their action and the row's suffix, and then puts the
 * row into the section's layout. Callers work out the section height and pass it in. Members that
 * remember a row or something in it are cleared before the row goes.
 */
#include "cshengzirenshidialog.h"
#include "ui_cshengzirenshidialog.h"

#include "pagelayouttools.h"
#include "shengzicardcontrols.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ShengZiCardControls;

namespace {

// Clears a remembered pointer when it is the given widget or lies inside it. A QPointer turns null
// only once its widget is destroyed, and rows are deleted later, so until then it would still lead
// to a row that is on its way out.
template <typename T>
void forgetIfInside(QPointer<T> &pointer, QWidget *ancestor)
{
    if (pointer && ancestor && (pointer.data() == ancestor || ancestor->isAncestorOf(pointer.data())))
        pointer.clear();
}

} // namespace

// The suffix joins the number of rows in the layout with a running counter: with two rows present
// and the counter at 6, the new one gets "2_7". The count can repeat after a removal, the counter
// keeps the names apart. Style sheets and object names of the row's parts are built from this
// suffix.
QWidget *CShengZiRenShiDialog::makeRow(QWidget *section, QVBoxLayout *layout, const QString &rowPrefix, int height,
                                      int spacing, QString *suffix)
{
    *suffix = QStringLiteral("%1_%2").arg(layout->count()).arg(++m_rowCounter);
    // This sets the height of the whole section and does not add to it, so the caller must count
    // the rows already there.
    section->setFixedHeight(height);
    auto *row = new QWidget(section);
    row->setObjectName(rowPrefix + *suffix);
    // The lower limit keeps the minimum width from going negative while the section is narrower
    // than 20: a width of 10 gives 0.
    row->setMinimumWidth(qMax(0, section->width() - 20));
    row->setFixedHeight(38);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(spacing);
    return row;
}

QLineEdit *CShengZiRenShiDialog::rowLineEdit(QWidget *row, const QString &name, const QString &text,
                                             const QString &placeholder, bool openRight)
{
    auto *edit = PageLayoutTools::wholeText(new QLineEdit(row));
    edit->setObjectName(name);
    edit->setFont(m_font);
    edit->setFixedHeight(38);
    edit->setTextMargins(10, 5, 5, 5);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // The word and memory aid fields, which have a media label to their right, ask for the open
    // right side; look-alike fields do not.
    edit->setStyleSheet(openRight ? kRowEditOpenRight : kRowEdit);
    edit->setPlaceholderText(placeholder);
    edit->setText(text);
    row->layout()->addWidget(edit);
    edit->show();
    return edit;
}

QLabel *CShengZiRenShiDialog::rowMediaLabel(QWidget *row, const QString &name, const QString &file, bool audio)
{
    auto *label = new QLabel(row);
    label->setObjectName(name);
    label->setFont(m_font);
    label->setFixedSize(143, 38);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    if (file.isEmpty())
        label->setStyleSheet((audio ? kVoiceIcon : kAidPictureIcon).arg(name));
    else {
        // Plain text shows a file name as it is, even if it contains characters that would read as
        // markup. deleteRowMedia later reads the name back from here.
        label->setTextFormat(Qt::PlainText);
        label->setText(file);
        label->setStyleSheet(kRowFilledStyle);
    }
    label->installEventFilter(this);
    row->layout()->addWidget(label);
    label->show();
    return label;
}

QLabel *CShengZiRenShiDialog::rowMediaDeleteLabel(QWidget *row, const QString &name, bool filled)
{
    auto *label = new QLabel(row);
    label->setObjectName(name);
    label->setFixedSize(22, 30);
    // The filter is installed only while there is media to delete. For an empty label showMedia
    // installs it after an upload, and setRowMediaEmpty takes it off again.
    if (filled) {
        label->setStyleSheet(kCloseIcon.arg(name));
        label->installEventFilter(this);
    } else {
        label->setStyleSheet(kBlankDelete);
    }
    row->layout()->addWidget(label);
    label->show();
    return label;
}

QLabel *CShengZiRenShiDialog::rowDeleteLabel(QWidget *row, const QString &name)
{
    auto *label = new QLabel(row);
    label->setObjectName(name);
    label->setFixedSize(22, 16);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(kRowDeleteIcon.arg(name));
    label->installEventFilter(this);
    row->layout()->addWidget(label);
    label->show();
    return label;
}

void CShengZiRenShiDialog::addZuCiWidget(const QString &word, const QString &audio, int height)
{
    // Has to be read before the new row enters the layout. The first row's field is remembered
    // because its word is used in the prompt of the sentence field, and it alone reports
    // editingFinished.
    const bool first = ui->verticalLayout->count() == 0;
    qDebug() << "m_iExistCount:" << ui->verticalLayout->count();
    QString suffix;
    QWidget *row = makeRow(ui->widget_zuci, ui->verticalLayout, QStringLiteral("widget_zuci_nr_"), height, 0, &suffix);
    QLineEdit *edit = rowLineEdit(row, QStringLiteral("lineEdit_add_zuci_") + suffix, word, tr("组词"), true);
    tag(edit, kZuCi, suffix);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::selectionChanged, this, &CShengZiRenShiDialog::selectionLineEditChanged);
    if (first) {
        m_firstZuciLineEdit = edit;
        connect(edit, &QLineEdit::editingFinished, this, &CShengZiRenShiDialog::zuCiEditingFinished);
    }
    tag(rowMediaLabel(row, QStringLiteral("label_add_wave_") + suffix, audio, true), kZuCiAudio, suffix);
    tag(rowMediaDeleteLabel(row, QStringLiteral("label_delete_wave_zuci_") + suffix, !audio.isEmpty()), kZuCiAudioDelete,
        suffix);
    tag(rowDeleteLabel(row, QStringLiteral("label_delete_zuci_") + suffix), kZuCiDelete, suffix);
    ui->verticalLayout->addWidget(row);
    row->show();
    qDebug() << "ui->widget_zuci::::::::::::" << ui->verticalLayout->count() << ui->widget_zuci->height();
}

void CShengZiRenShiDialog::addJiFaWidget(const QString &text, const QString &picture, int height)
{
    QString suffix;
    QWidget *row = makeRow(ui->widget_jifa, ui->verticalLayout_2, QStringLiteral("widget_jifa_nr_"), height, 0, &suffix);
    // Unlike the fields of the other two kinds of row, this one gets no event filter and no
    // selectionChanged connection here.
    tag(rowLineEdit(row, QStringLiteral("lineEdit_jifa_") + suffix, text, tr("请输入记法"), true), kJiFa, suffix);
    tag(rowMediaLabel(row, QStringLiteral("label_add_pic_jifa_") + suffix, picture, false), kJiFaPicture, suffix);
    tag(rowMediaDeleteLabel(row, QStringLiteral("label_delete_pic_jifa_") + suffix, !picture.isEmpty()),
        kJiFaPictureDelete, suffix);
    tag(rowDeleteLabel(row, QStringLiteral("label_delete_jifa_") + suffix), kJiFaDelete, suffix);
    ui->verticalLayout_2->addWidget(row);
    row->show();
}

void CShengZiRenShiDialog::addBianYongWidget(const QString &character, const QString &one, const QString &two,
                                             const QString &three, int height)
{
    QString suffix;
    QWidget *row =
        makeRow(ui->widget_bianyong, ui->verticalLayout_3, QStringLiteral("widget_bianyong_nr_"), height, 10, &suffix);
    // Makes one text field of the row. It holds suffix by reference, which is fine because it is
    // used only within this call and makeRow has already filled the suffix in.
    auto field = [this, row, &suffix](const char *prefix, const char *action, const QString &text,
                                      const QString &placeholder) {
        QLineEdit *edit = rowLineEdit(row, QLatin1String(prefix) + suffix, text, placeholder, false);
        tag(edit, action, suffix);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::selectionChanged, this, &CShengZiRenShiDialog::selectionLineEditChanged);
        return edit;
    };
    field("lineEdit_bianyong_zi_", kBianYongZi, character, tr("生字"))->setFixedWidth(80);
    auto *mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("label_bianyong_biaozhi_") + suffix);
    tag(mark, kBianYongMark, suffix);
    mark->setFixedSize(50, 38);
    row->layout()->addWidget(mark);
    field("lineEdit_bianyong_one_", kBianYongOne, one, tr("组词一"));
    field("lineEdit_bianyong_two_", kBianYongTwo, two, tr("组词二"));
    field("lineEdit_bianyong_three_", kBianYongThree, three, tr("组词三"));
    tag(rowDeleteLabel(row, QStringLiteral("label_delete_bianyong_") + suffix), kBianYongDelete, suffix);
    ui->verticalLayout_3->addWidget(row);
    row->show();
}

void CShengZiRenShiDialog::removeRow(QPointer<QWidget> &row, QWidget *section)
{
    if (!row)
        return;
    QWidget *gone = row.data();
    // These members may point at the row or a part of it, so they are cleared while the parts are
    // still its children; the check goes by parentage.
    forgetIfInside(m_currentLineEdit, gone);
    forgetIfInside(m_rowMediaLabel, gone);
    forgetIfInside(m_rowMediaDeleteLabel, gone);
    forgetIfInside(m_firstZuciLineEdit, gone);
    // Leaving the layout at once matters because the widget itself lives on until the event loop
    // deletes it, and the layout's count is used to tell the first word row and to name new ones.
    if (QLayout *layout = section->layout())
        layout->removeWidget(gone);
    gone->hide();
    gone->deleteLater();
    // The pointer is passed by reference, so this also clears the caller's.
    row.clear();
    // Takes off one row's share of the section height: with three rows 144 becomes 96.
    section->setFixedHeight(section->height() - 48);
}

// Empties one section. It checks the remembered pointers of all three kinds of row, but those into
// another section stay, as only widgets inside this one are forgotten. That has to happen before
// the layout is cleared.
void CShengZiRenShiDialog::clearSection(QWidget *section, QVBoxLayout *layout)
{
    forgetIfInside(m_currentLineEdit, section);
    forgetIfInside(m_rowMediaLabel, section);
    forgetIfInside(m_rowMediaDeleteLabel, section);
    forgetIfInside(m_firstZuciLineEdit, section);
    forgetIfInside(m_zuciRowWidget, section);
    forgetIfInside(m_jifaRowWidget, section);
    forgetIfInside(m_bianyongRowWidget, section);
    PageLayoutTools::clearLayoutLater(layout);
    // 38 is the height of a single row; the next row added sets the height anew.
    section->setFixedHeight(38);
}

void CShengZiRenShiDialog::clearZuCiWidget()
{
    clearSection(ui->widget_zuci, ui->verticalLayout);
}

void CShengZiRenShiDialog::clearJiFaWidget()
{
    clearSection(ui->widget_jifa, ui->verticalLayout_2);
}

void CShengZiRenShiDialog::clearBianYongWidget()
{
    clearSection(ui->widget_bianyong, ui->verticalLayout_3);
}

// Goes by the layout and not by the section's children, so a row that removeRow has taken out but
// that still awaits deletion is not listed.
QList<QWidget *> CShengZiRenShiDialog::rowsOf(QVBoxLayout *layout)
{
    return PageLayoutTools::widgets(layout);
}
