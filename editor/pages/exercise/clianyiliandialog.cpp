/*
 * Turns a matching page's data file into editable row widgets and writes the widgets back as a
 * MatchingPageFile::Page. The row texts live in the widgets, while the two choices live in
 * m_iComboIndex and m_iShunXuComboIndex and the combo boxes merely display them. Loading appends
 * rows without clearing, so resetPage has to run before loadPage. Presses on labels arrive in
 * eventFilter, which tells them apart by pointer or by ControlRole action. A replaced or deleted
 * picture is first noted in m_removed, and the next resetPage decides from the data file whether
 * its file goes.
 */
#include "clianyiliandialog.h"
#include "controlrole.h"
#include "ui_clianyiliandialog.h"

#include "exercisefiles.h"
#include "exerciseresources.h"
#include "flowlayout.h"
#include "pagedatafile.h"
#include "pagelayouttools.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextDocument>

#include <utility>

namespace {

// Both rules select by object name, so the label in the form must keep the name
// label_upload_tupian or the idle and hover pictures stop showing.
const char *const kIdleUpload = "#label_upload_tupian{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);}"
                                "#label_upload_tupian:hover{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}";
const char *const kFieldStyle = "border:1px solid #dcdcdc;color:#888888;";

} // namespace

CLianYiLianDialog::CLianYiLianDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CLianYiLianDialog)
{
    initExerciseResources();
    ui->setupUi(this);
    ui->label_add_lianyilian->installEventFilter(this);
    ui->label_upload_tupian->installEventFilter(this);
    m_rowLayout = new FlowLayout(ui->widget_neirong, 0, 10, 10);
    m_rowFont.setFamily(QStringLiteral("微软雅黑"));
    m_rowFont.setPointSize(13);

    // Four columns have no place in the page's data file: only what can be saved is offered.
    m_columnNames << tr("两列") << tr("三列");
    // The position in each list is the index the code tests: column 1 means three fields, order 1
    // is saved as storedOrder. Reordering the names would change the meaning of both.
    m_orderNames << tr("随机") << tr("正序");
    makeChoice(ui->comboBox, QStringLiteral("listWidget_0"), m_columnNames, QStringLiteral("label_comboBox_"), 70);
    // Connected after makeChoice, so the text changes made while filling the box do not reach
    // textChanged and the index stays -1 until a load, a press or a later text change sets it.
    connect(ui->comboBox, &QComboBox::currentTextChanged, this, &CLianYiLianDialog::textChanged);
    makeChoice(ui->comboBox_pailie, QStringLiteral("listWidget_1"), m_orderNames, QStringLiteral("label_comboBox_pailie_"),
               105);
    connect(ui->comboBox_pailie, &QComboBox::currentTextChanged, this, &CLianYiLianDialog::textShunXuChanged);
    ui->label_delete_upload_tupian->hide();
}

CLianYiLianDialog::~CLianYiLianDialog()
{
    delete ui;
}

QList<MediaTarget> CLianYiLianDialog::mediaTargets() const
{
    return {{QStringLiteral("lianyilian"), const_cast<CLianYiLianDialog *>(this)}};
}

// Replaces the box's drop-down by a list of labels. The items carry no text of their own, so the
// box is made editable and its text is set by hand, and a press on a label is handled in
// eventFilter.
QListWidget *CLianYiLianDialog::makeChoice(QComboBox *box, const QString &listName, const QStringList &names,
                                           const QString &prefix, int height)
{
    auto *list = new QListWidget(this);
    list->setObjectName(listName);
    list->setFocusPolicy(Qt::NoFocus);
    box->setEditable(true);
    box->setEditText(names.first());
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(list);
        auto *label = new QLabel();
        label->setObjectName(prefix + QString::number(i));
        // The action and the row number set here are what eventFilter reads back; the number is
        // used directly as the index into the names.
        ControlRole::set(label, box == ui->comboBox_pailie ? QStringLiteral("orderChoice") : QStringLiteral("columnChoice"), i);
        label->setTextFormat(Qt::PlainText);
        label->setText(names.at(i));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(10);
        label->setStyleSheet(QStringLiteral("QLabel:hover{background-color:#eeeeee;}"));
        label->installEventFilter(this);
        item->setSizeHint(QSize(0, 33));
        list->setItemWidget(item, label);
    }
    // The model comes first: setView hands the box's current model to the view, and a QListWidget
    // accepts no model but its own.
    box->setModel(list->model());
    box->setView(list);
    list->setFixedSize(80, height);
    return list;
}

// Shows the name of the index, first pulling an index outside the names back to 0 in the caller's
// variable. Names of five or more characters are cut to three plus "...". setEditText leads back
// here through the text signal; the comparison ends that second pass, because the text is then
// already equal.
void CLianYiLianDialog::showChoice(QComboBox *box, int &index, const QStringList &names)
{
    if (index < 0 || index >= names.size())
        index = 0;
    QString text = names.at(index);
    if (text.size() >= 5)
        text = text.left(3) + QStringLiteral("...");
    if (box->currentText() != text)
        box->setEditText(text);
}

// The new text is ignored and the name of the current choice is put back, so typing in the
// editable box changes nothing.
void CLianYiLianDialog::textChanged(QString currentText)
{
    Q_UNUSED(currentText);
    showChoice(ui->comboBox, m_iComboIndex, m_columnNames);
}

void CLianYiLianDialog::textShunXuChanged(QString currentText)
{
    Q_UNUSED(currentText);
    showChoice(ui->comboBox_pailie, m_iShunXuComboIndex, m_orderNames);
}

// Title, pop-up text, choices and picture are left alone here because importLianYiLianValue
// overwrites each of them.
void CLianYiLianDialog::resetPage()
{
    removeUnnamedPicture();
    clearFlowLayout();
}

void CLianYiLianDialog::removeUnnamedPicture()
{
    // Emptying m_removed before the checks means a noted picture is considered once, whatever the
    // outcome.
    const Removed removed = std::exchange(m_removed, Removed());
    if (removed.name.isEmpty())
        return;
    // The file goes only when the page as written no longer shows it.
    const PageDataFile::Content written = PageDataFile::read(removed.dataFile);
    // If "a.png" was deleted in the editor but the page was not saved, the data file still names
    // it and the file stays. An unparsed data file proves nothing, so it keeps the picture too.
    if (!written.parsed || MatchingPageFile::read(written.value).picture == removed.name)
        return;
    ExerciseFiles::removeInside(removed.folder, removed.name);
}

void CLianYiLianDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importLianYiLianValue(dataFile);
}

void CLianYiLianDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setLianYiLianValue(dataFile);
}

void CLianYiLianDialog::clearFlowLayout()
{
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // deleteLater leaves the row alive until the event loop runs, so it is hidden at once;
            // the layout item is no QObject and is deleted directly.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
}

// The column choice decides the number of fields, so a third text is dropped when two columns are
// chosen. Callers that pass three texts must set m_iComboIndex first.
void CLianYiLianDialog::addLianYiLianWidget(const QString &left, const QString &right, const QString &third)
{
    const int n = m_rowLayout->count();
    // The running counter keeps names unique after deletions; the second number is just the
    // position at creation and is not renewed. The fourth row ever made, added while two are
    // present, gets "_4_2".
    const QString suffix = QStringLiteral("_%1_%2").arg(++m_rowCounter).arg(n);
    const int fields = m_iComboIndex == 1 ? 3 : 2;
    // Wide enough for its fields even before the page area has its width.
    const int width = qMax(ui->widget_neirong->width(), fields == 3 ? 850 : 660);
    auto *row = new QWidget(ui->widget_neirong);
    row->setObjectName(QStringLiteral("widget") + suffix);
    row->setFixedSize(width, 60);
    // Each field is 181 wide, so the third ends at 813 and the delete label at 823 ends at 837,
    // inside the minimum width of 850. With two fields the label takes the third slot at 632 and
    // ends at 646, inside 660.
    const int xs[] = {10, 321, 632};
    const QString texts[] = {left, right, third};
    for (int f = 0; f < fields; ++f) {
        auto *field = PageLayoutTools::wholeText(new QLineEdit(row));
        field->setObjectName(QStringLiteral("lineEdit_%1").arg(f + 1) + suffix);
        ControlRole::set(field, QStringLiteral("field%1").arg(f + 1), suffix);
        field->setGeometry(xs[f], 5, 181, 38);
        field->setFont(m_rowFont);
        field->setStyleSheet(QLatin1String(kFieldStyle));
        field->setContextMenuPolicy(Qt::NoContextMenu);
        if (!texts[f].isEmpty())
            field->setText(texts[f]);
    }
    auto *remove = new QLabel(row);
    remove->setObjectName(QStringLiteral("label_lyl_delete") + suffix);
    ControlRole::set(remove, QStringLiteral("delete"), suffix);
    remove->setStyleSheet(QStringLiteral("QLabel{border-image: url(:/main/resource/image/main/delete_n.png);}"
                                         "QLabel:hover{border-image: url(:/main/resource/image/main/delete_s.png);}"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->installEventFilter(this);
    remove->setGeometry(fields == 3 ? 823 : 632, 14, 14, 16);
    m_rowLayout->addWidget(row);
    row->show();
}

// Finds the fields by their role rather than by their order among the children. Texts are trimmed,
// and a row whose fields are all empty is still returned.
QList<MatchingPageFile::Row> CLianYiLianDialog::rows() const
{
    QList<MatchingPageFile::Row> out;
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        QWidget *row = m_rowLayout->itemAt(i)->widget();
        if (!row)
            continue;
        MatchingPageFile::Row r;
        for (QLineEdit *field : row->findChildren<QLineEdit *>()) {
            if (ControlRole::is(field, "field1")) {
                r.left = field->text().trimmed();
            } else if (ControlRole::is(field, "field2")) {
                r.right = field->text().trimmed();
            } else if (ControlRole::is(field, "field3")) {
                // A row made with three fields keeps its third whatever the choice is now.
                r.hasThird = true;
                r.third = field->text().trimmed();
            }
        }
        out << r;
    }
    return out;
}

QString CLianYiLianDialog::pictureFolder() const
{
    return ExerciseFiles::pictureFolder(QStringLiteral("lianyilian"));
}

void CLianYiLianDialog::setLianYiLianValue(QString strJsonDir)
{
    MatchingPageFile::Page page;
    page.title = ui->lineEdit->text();
    // An index of -1, before any choice was made, is saved like the first order.
    page.storedOrder = m_iShunXuComboIndex == 1;
    page.rows = rows();
    const QTextDocument *document = ui->textEdit->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        page.popupLines << block.text();
    page.picture = m_picture;
    qDebug() << "strJsonDir:" << strJsonDir;
    writePageData(strJsonDir, MatchingPageFile::write(page));
}

// The column choice is derived from the rows before any row is built, since addLianYiLianWidget
// reads it. One stored row with a third text gives all rows three fields, and the next save then
// reports a third text for each of them.
void CLianYiLianDialog::importLianYiLianValue(QString strJsonDir)
{
    bool refused = false;
    const MatchingPageFile::Page page = MatchingPageFile::read(readPageData(strJsonDir), &refused);
    ui->lineEdit->setText(page.title);
    m_iShunXuComboIndex = page.storedOrder ? 1 : 0;
    showChoice(ui->comboBox_pailie, m_iShunXuComboIndex, m_orderNames);
    bool threeColumns = false;
    for (const MatchingPageFile::Row &row : page.rows)
        threeColumns = threeColumns || row.hasThird;
    m_iComboIndex = threeColumns ? 1 : 0;
    showChoice(ui->comboBox, m_iComboIndex, m_columnNames);
    for (const MatchingPageFile::Row &row : page.rows)
        addLianYiLianWidget(row.left, row.right, row.third);
    QString text;
    for (const QString &line : page.popupLines)
        text += line + QLatin1Char('\n');
    ui->textEdit->setPlainText(text);
    if (refused)
        qWarning() << "picture name of the matching page is no file name, left out:" << strJsonDir;
    // Folder and name are joined without a separator, so pictureFolder() has to end in one.
    // Without a folder the name is dropped as well, as the empty call clears m_picture.
    if (!page.picture.isEmpty() && !pictureFolder().isEmpty())
        showPicture(pictureFolder() + page.picture, page.picture);
    else
        showPicture(QString(), QString());
}

// The one place that sets m_picture, which keeps the name to be saved in step with what the label
// shows. An empty name selects the idle state and path is then ignored.
void CLianYiLianDialog::showPicture(const QString &path, const QString &name)
{
    m_picture = name;
    if (name.isEmpty()) {
        ui->label_upload_tupian->setStyleSheet(QLatin1String(kIdleUpload));
        ui->label_delete_upload_tupian->removeEventFilter(this);
        ui->label_delete_upload_tupian->hide();
        return;
    }
    ui->label_upload_tupian->setStyleSheet(QStringLiteral("image: url(%1);").arg(path));
    ui->label_upload_tupian->setText(QString());
    // Installing the same filter again does not double it in Qt, so replacing one picture by
    // another still gives one call per press.
    ui->label_delete_upload_tupian->installEventFilter(this);
    ui->label_delete_upload_tupian->show();
}

void CLianYiLianDialog::importFileSucceed(QString filePath, QString fileName)
{
    // Noted before showPicture overwrites m_picture. Replacing "a.png" by "b.png" notes "a.png";
    // uploading "a.png" again notes nothing, because that file is now the current picture.
    if (!m_picture.isEmpty() && m_picture != fileName)
        m_removed = {m_picture, pictureFolder(), loadedDataFile()};
    showPicture(filePath, fileName);
}

void CLianYiLianDialog::deleteUploadImage()
{
    qDebug() << "strCurrentImage:" << m_picture;
    // The file goes once the page is saved without it (seen when the page is left).
    if (!m_picture.isEmpty())
        m_removed = {m_picture, pictureFolder(), loadedDataFile()};
    showPicture(QString(), QString());
}

// Handles presses alone and passes each event on to the base class, so none is swallowed here.
bool CLianYiLianDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return CPageEditorBase::eventFilter(watched, event);
    const QString action = ControlRole::action(watched);
    if (watched == ui->label_add_lianyilian) {
        addLianYiLianWidget(QString(), QString(), QString());
    } else if (action == QLatin1String("delete")) {
        // The row of the pressed label, and only that row.
        if (QWidget *row = qobject_cast<QWidget *>(watched->parent())) {
            // Leaving the layout first takes the row out of rows() immediately. The deletion is
            // deferred because the pressed label is a child of the row and is still handling this
            // event.
            m_rowLayout->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
    } else if (action == QLatin1String("orderChoice")) {
        // Stored before the text is set, because setEditText runs textShunXuChanged, which shows
        // the name of the stored index.
        m_iShunXuComboIndex = ControlRole::rowNumber(watched);
        if (m_iShunXuComboIndex >= 0 && m_iShunXuComboIndex < m_orderNames.size())
            ui->comboBox_pailie->setEditText(m_orderNames.at(m_iShunXuComboIndex));
        ui->comboBox_pailie->hidePopup();
    } else if (action == QLatin1String("columnChoice")) {
        // The new choice applies to rows added from now on; existing rows keep the fields they
        // were built with.
        m_iComboIndex = ControlRole::rowNumber(watched);
        if (m_iComboIndex >= 0 && m_iComboIndex < m_columnNames.size())
            ui->comboBox->setEditText(m_columnNames.at(m_iComboIndex));
        ui->comboBox->hidePopup();
    } else if (watched == ui->label_upload_tupian) {
        requestMediaFile(QStringLiteral("addPicBuChong"), QStringLiteral("lianyilian"), 1, 0);
    } else if (watched == ui->label_delete_upload_tupian) {
        deleteUploadImage();
    }
    return CPageEditorBase::eventFilter(watched, event);
}
