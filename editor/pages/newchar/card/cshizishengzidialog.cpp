/*
 * Collects the data of one or more characters in a modal form and hands them over as a list of
 * records. The form shows one character at a time: its widgets are read into m_records, emptied
 * for the next character, and filled again when a stored one is clicked in the list. Imported
 * media are copied into the page's folders at once, and the form keeps just the file name, mostly
 * as the label's text, until takeRecords() moves the files on. The controls of the growing lists
 * carry a role and a row id, by which a single event filter finds what was pressed and its partner
 * in the same row. An entry begins with startEntry(), which drops the earlier records.
 */
#include "cshizishengzidialog.h"
#include "controlrole.h"
#include "ui_cshizishengzidialog.h"

#include "cmethodjiexi.h"
#include "completerclicks.h"
#include "coursefoldername.h"
#include "cshengzichoosebushoudialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "mediaboxfolder.h"
#include "newchardictionary.h"
#include "newcharmedia.h"
#include "newchartext.h"
#include "pagelayouttools.h"
#include "pagetextconverter.h"
#include "popuplook.h"
#include "shengzicardfields.h"
#include "shengzicardcontrols.h"
#include "shengzicardfile.h"
#include "picturebox.h"
#include "picturelabel.h"

#include <QButtonGroup>
#include <QCompleter>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <cerrno>

namespace {

// Holds the one chooser shared by all dialogs of this class. As a local static it is built on
// first use, and it stays unset until setFileChooser() fills it.
CShiZiShengZiDialog::FileChooser &fileChooser()
{
    static CShiZiShengZiDialog::FileChooser chooser;
    return chooser;
}

// This style has no selector, so it can be set on a label of whatever name. The icon styles below
// need one for their rules, and so take the object name as %1.
const QString kFilledStyle = QStringLiteral("background-color:#ffffff;border:1px solid #bcbcbc;color:#4a4a4a;"
                                            "border-top-right-radius:4px;border-bottom-right-radius:4px;");
// One arg() call fills both places, because QString::arg() replaces every occurrence of the lowest
// marker.
const QString kVoiceIcon = QStringLiteral("#%1{image:url(:/shuxie/resource/image/shuxie/upload_voice_n.png);"
                                          "background:#ffffff;border:1px solid #bcbcbc;}"
                                          "#%1:hover{image:url(:/shuxie/resource/image/shuxie/upload_voice_s.png);}");
const QString kAidPictureIcon = QStringLiteral("#%1{image:url(:/shuxie/resource/image/shuxie/image_w800.png);"
                                               "background:#ffffff;border:1px solid #bcbcbc;}");
// The file name upload_image.png in this style is also the sign of "no picture":
// setChangeLabelPageInfo() looks for it in a stored style, so the two must change together.
const QString kPictureEmpty = QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);");
const QString kCloseIcon = QStringLiteral("#%1{image:url(:/shuxie/resource/image/shuxie/close_rssx_n.png);}"
                                          "#%1:hover{image:url(:/shuxie/resource/image/shuxie/close_rssx_s.png);}");
const QString kRowDeleteIcon = QStringLiteral("#%1{image:url(:/main/resource/image/main/delete_n.png);}"
                                              "#%1:hover{image:url(:/main/resource/image/main/delete_s.png);}");
// The right border is left out because the media label adjoins the field there, at x 949.
const QString kRowEdit =
    QStringLiteral("QLineEdit{background-color:#ffffff;border:1px solid #bcbcbc;border-right-width:0px;color:#4a4a4a;}");
// These fields stand apart from each other, so they keep all four borders.
const QString kLookAlikeEdit = QStringLiteral("QLineEdit{background-color:#ffffff;border:1px solid #bcbcbc;color:#4a4a4a;}");

// The card's media of the form: label, delete label, upload tag, sub-folder.
struct FormMedia
{
    const char *label;
    const char *deleteLabel;
    // Travels through g_currentUploadTag from importFile() to importFileSucceed(), which finds the
    // target label by it.
    const char *tag;
    // Ends with a slash, so that a file name can be appended directly. The event filter also
    // compares it to choose the kind of import.
    const char *folder;
};
// The constructor uses the labels found by these names without a null check, so each name must
// match a QLabel of the form. A new medium needs its row here and also its place in saving,
// filling, clearing and takeRecords().
const FormMedia kFormMedia[] = {
    {"label_add_wave_shuxietishi", "label_delete_wave_shuxietishi", "addWaveShuXieTiShi", "songs/"},
    {"label_add_wave_shiyi", "label_delete_wave_shiyi", "addWaveShiYi", "songs/"},
    {"label_add_wave_zaoju", "label_delete_wave_zaoju", "addWaveZaoJu", "songs/"},
    {"label_add_pic_bishun", "label_delete_pic_bishun", "addPicBiShun", "images/"},
    {"label_add_wave_duyin", "label_delete_wave_duyin", "addWaveDuYin", "songs/"},
    {"label_add_video_shipin", "label_delete_video", "addVideoShiPin", "media/"},
    {"label_add_tupian", "label_upload_pic_delete", "addTupian", "images/"},
};

// Searches one column of the table, picked by the member pointer, and returns the whole row. For
// example, "addTupian" in the tag column leads to the row with label_add_tupian and "images/". The
// result points into the static table, or is null when nothing matches.
const FormMedia *formMedia(const QString &value, const char *FormMedia::*field)
{
    for (const FormMedia &m : kFormMedia) {
        if (value == QLatin1String(m.*field))
            return &m;
    }
    return nullptr;
}

// Gives the capital letter without its tone mark. Form D splits an accented letter into the base
// letter and the mark, so for "ěr" the first letter "ě" becomes "e" plus a caron, and the second
// left(1) keeps "e", giving "E". An empty reading gives an empty string.
QString yinXuOf(const QString &reading)
{
    return reading.left(1).normalized(QString::NormalizationForm_D).left(1).toUpper();
}

// The rows' roles are the card's own (one list for both card editors).
using ShengZiCardControls::kZuCi;
using ShengZiCardControls::kZuCiAudio;
using ShengZiCardControls::kZuCiAudioDelete;
using ShengZiCardControls::kZuCiDelete;
using ShengZiCardControls::kJiFa;
using ShengZiCardControls::kJiFaPicture;
using ShengZiCardControls::kJiFaPictureDelete;
using ShengZiCardControls::kJiFaDelete;
using ShengZiCardControls::kBianYongZi;
using ShengZiCardControls::kBianYongOne;
using ShengZiCardControls::kBianYongTwo;
using ShengZiCardControls::kBianYongThree;
using ShengZiCardControls::kBianYongMark;
using ShengZiCardControls::kBianYongDelete;

// The field is escaped before the conversion, so that markup added by the converter is not escaped
// as well.
QString toPage(const QString &field)
{
    return PageTextConverter::pinYinToByPyHtml(NewCharText::escapeRowField(field));
}

// Undoes toPage() in the opposite order: the converter's markup goes first, then the escapes.
QString toEdit(const QString &page)
{
    return NewCharText::unescapeMarkup(PageTextConverter::byPyHtmlToPinYin(page));
}

} // namespace

// Takes effect for every dialog of this class, also those already made. An unset chooser brings
// back QFileDialog for audio and video.
void CShiZiShengZiDialog::setFileChooser(const FileChooser &chooser)
{
    fileChooser() = chooser;
}

// Prepares what the form file cannot hold: the event filter, the roles of the first rows and the
// signal connections. The roles have to be set on the first rows too, since counting, saving and
// re-laying rows go by role and not by name.
CShiZiShengZiDialog::CShiZiShengZiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CShiZiShengZiDialog)
{
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    // The form takes the height; the list of characters keeps its own.
    ui->verticalLayout_bg->setStretch(1, 1);
    ui->widget_characters->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_rowFont = QFont(QStringLiteral("微软雅黑"));
    m_rowFont.setPointSize(12);
    ui->label_zaoju_error->hide();
    // The delete marks start hidden and unwatched. setMediaFilled() installs their filter when
    // there is a file to delete, and setMediaEmpty() takes it away again.
    for (const FormMedia &m : kFormMedia) {
        findChild<QLabel *>(QLatin1String(m.label))->installEventFilter(this);
        findChild<QLabel *>(QLatin1String(m.deleteLabel))->hide();
    }
    // The text fields are watched so that a press makes them the target of togglePinYin(). The
    // jifa field is not among them, so the pinyin buttons do not act on it.
    for (QWidget *w : QList<QWidget *>{ui->label_popup_close, ui->label_choose_bushou, ui->label_add_wave_0,
                       ui->label_add_pic_jifa_0, ui->label_delete_zuci_0, ui->label_delete_jifa_0, ui->lineEdit_add_zuci_0,
                       ui->lineEdit_bianyong_zi_0, ui->lineEdit_bianyong_one_0, ui->lineEdit_bianyong_two_0,
                       ui->lineEdit_bianyong_three_0})
        w->installEventFilter(this);
    ui->label_delete_wave_zuci_0->hide();
    ui->label_delete_pic_jifa_0->hide();
    // The form holds the first row of each list.
    const QList<QPair<QWidget *, const char *>> firstRow = {
        {ui->lineEdit_add_zuci_0, kZuCi},           {ui->label_add_wave_0, kZuCiAudio},
        {ui->label_delete_wave_zuci_0, kZuCiAudioDelete}, {ui->label_delete_zuci_0, kZuCiDelete},
        {ui->lineEdit_jifa_0, kJiFa},               {ui->label_add_pic_jifa_0, kJiFaPicture},
        {ui->label_delete_pic_jifa_0, kJiFaPictureDelete}, {ui->label_delete_jifa_0, kJiFaDelete},
        {ui->lineEdit_bianyong_zi_0, kBianYongZi},  {ui->lineEdit_bianyong_one_0, kBianYongOne},
        {ui->lineEdit_bianyong_two_0, kBianYongTwo}, {ui->lineEdit_bianyong_three_0, kBianYongThree},
        {ui->label_bianyong_biaozhi_0, kBianYongMark},
    };
    // The row id "0" marks the controls made by setupUi(). They are reached through ui pointers,
    // so deleteRow() and resetForm() empty them and do not delete them.
    for (const auto &control : firstRow)
        ControlRole::set(control.first, QLatin1String(control.second), QStringLiteral("0"));
    // Selections are recorded as they are made, because pressing a pinyin button can move the
    // focus and drop the selection before the click arrives.
    for (QLineEdit *edit : {ui->lineEdit_add_zuci_0, ui->lineEdit_bianyong_zi_0, ui->lineEdit_bianyong_one_0,
                            ui->lineEdit_bianyong_two_0, ui->lineEdit_bianyong_three_0})
        connect(edit, &QLineEdit::selectionChanged, this, &CShiZiShengZiDialog::selectionLineEditChanged);
    connect(ui->lineEdit_word, &QLineEdit::textChanged, this, &CShiZiShengZiDialog::lineEditTextChanged);
    connect(ui->lineEdit_add_zuci_0, &QLineEdit::editingFinished, this, &CShiZiShengZiDialog::zuCiEditingFinished);
    connect(ui->lineEdit_zaoju, &QLineEdit::editingFinished, this, &CShiZiShengZiDialog::zaoJuEditingFinished);

    m_buttonGroup = new QButtonGroup(this);
    for (QAbstractButton *b : QList<QAbstractButton *>{ui->pushButton_clear, ui->pushButton_add_zuci,
                               ui->pushButton_add_jifa, ui->pushButton_add_bianyong, ui->pushButton_zuci_pinyin,
                               ui->pushButton_bianyong_pinyin})
        m_buttonGroup->addButton(b);
    // The buttons share one slot that tells them apart by object name, so renaming a button in the
    // form breaks its action without a compile error.
    connect(m_buttonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &CShiZiShengZiDialog::onButtonGroupClick);
    connect(ui->pushButton_next, &QPushButton::clicked, this, [this] {
        // Storing must come first, because resetForm() empties the widgets the record is read
        // from.
        storeCurrent();
        resetForm();
    });
    connect(ui->pushButton_wancheng, &QPushButton::clicked, this, &CShiZiShengZiDialog::finishEntry);
    connect(ui->listWidget_shengzi, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The text is copied before storeCurrent(), which may rebuild the list and so delete the
        // item that was clicked.
        const QString character = item->text();
        storeCurrent();
        // The reset also removes the lock on a chosen character when it clears the field.
        // Otherwise lineEditTextChanged() would put the old character back while the stored one is
        // being filled in.
        resetForm();
        setChangeLabelPageInfo(character);
    });
}

CShiZiShengZiDialog::~CShiZiShengZiDialog()
{
    delete ui;
}

// The records and the form are emptied before m_typed.open(), so it is given the dialog in its
// blank state.
void CShiZiShengZiDialog::startEntry()
{
    m_records.clear();
    resetForm();
    ui->lineEdit_word->clear();
    refreshCharacterList();
    m_typed.open(this);
}

// Joins the stored characters and the text still in the form. Two records "大" and "小" with an
// empty form give "大 / 小"; with nothing stored or typed the result is empty.
QString CShiZiShengZiDialog::typedText() const
{
    QStringList typed;
    for (const struShengZiInfo &r : m_records)
        typed << r.shengzi;
    const QString form = m_typed.typed(this);
    if (!form.isEmpty())
        typed << form;
    return typed.join(QStringLiteral(" / "));
}

// Builds the folder from the globals of the current lesson and column, so the result changes when
// another page becomes current. With project "P", ids 3 and 5, directory "abc" and "songs/" it is
// "P/vemoyw/html/3/5/abc/keWen/shengZi/songs/".
QString CShiZiShengZiDialog::mediaFolder(const QString &subFolder)
{
    const QString part1 = curKeWenNeiRongInfo.strHtmlDir;
    // The directory is one component of the path, so a value that is not a plain folder name
    // yields an empty path and cannot lead elsewhere.
    if (!CourseFolderName::isPlainName(part1))
        return QString();
    return strCurProjectPath + QStringLiteral("/vemoyw/html") + QLatin1Char('/') + QString::number(iCurKeWenId)
           + QLatin1Char('/') + QString::number(iCurLanMuId) + QLatin1Char('/') + part1 + QStringLiteral("/keWen/shengZi/")
           + subFolder;
}

// A row has exactly one control with the leading role, so counting those counts the rows. The
// form's own row is included, so the count is 1 on a blank form.
int CShiZiShengZiDialog::zuCiRowCount() const
{
    return countRows(ui->widget_zuci, kZuCi);
}

int CShiZiShengZiDialog::jiFaRowCount() const
{
    return countRows(ui->widget_jifa, kJiFa);
}

// The zi field is the leading control here; the three word fields have other roles and are not
// counted.
int CShiZiShengZiDialog::bianYongRowCount() const
{
    return countRows(ui->widget_bianyong, kBianYongZi);
}

// ---- clicks

bool CShiZiShengZiDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Just presses are handled here, and with any mouse button. Each of them is still passed on at
    // the end, so a pressed text field gets its cursor as usual.
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    // The form's fixed labels are known by object name, while row controls are known by role,
    // since the names of added rows are built at run time.
    const QString name = watched->objectName();
    const QString action = ControlRole::action(watched);
    const QString row = ControlRole::row(watched);
    // The parent is the list widget that holds the whole row, so the partner of a pressed control
    // can be searched there by role and row id.
    QWidget *container = qobject_cast<QWidget *>(watched) ? static_cast<QWidget *>(watched)->parentWidget() : nullptr;

    if (name == QLatin1String("label_popup_close")) {
        reject();
    } else if (name == QLatin1String("label_choose_bushou")) {
        // The chooser becomes a child of this dialog and is found again on the next press. Its
        // signal is therefore connected once and not once per opening.
        auto *chooser = findChild<CShengZiChooseBuShouDialog *>();
        if (!chooser) {
            chooser = new CShengZiChooseBuShouDialog(this);
            connect(chooser, &CShengZiChooseBuShouDialog::chooseBuShouSignal, this, &CShiZiShengZiDialog::chooseWordBuShou);
        }
        // The globals carry the value both ways: the present text goes in here, and
        // chooseWordBuShou() reads the choice back from the same variable.
        g_strChooseBuShou = ui->lineEdit_bushou->text();
        g_strChooseBuShouMode = QStringLiteral("add");
        DialogRunner::exec(chooser);
    } else if (const FormMedia *m = formMedia(name, &FormMedia::label)) {
        const QString folder = QLatin1String(m->folder);
        if (folder == QLatin1String("songs/"))
            importFileByVoice(QLatin1String(m->tag));
        else if (name == QLatin1String("label_add_video_shipin"))
            importFileByVideo(QLatin1String(m->tag));
        else
            importFileByPicture(QLatin1String(m->tag));
    } else if (const FormMedia *m = formMedia(name, &FormMedia::deleteLabel)) {
        deleteMedia(findChild<QLabel *>(QLatin1String(m->label)), findChild<QLabel *>(QLatin1String(m->deleteLabel)),
                    QLatin1String(m->folder));
    } else if (action == QLatin1String(kZuCiAudioDelete) || action == QLatin1String(kJiFaPictureDelete)) {
        // The mark and its label share the row id, so the label is found from the mark alone.
        const bool audio = action == QLatin1String(kZuCiAudioDelete);
        auto *label = ControlRole::find<QLabel>(container, audio ? kZuCiAudio : kJiFaPicture, row);
        deleteMedia(label, qobject_cast<QLabel *>(watched), audio ? QStringLiteral("songs/") : QStringLiteral("images/"));
    } else if (action == QLatin1String(kZuCiAudio) || action == QLatin1String(kJiFaPicture)) {
        const bool audio = action == QLatin1String(kZuCiAudio);
        // The import is told only a tag, which is the same for all rows. The pair of labels is
        // kept here so that importFileSucceed() knows which row gets the file.
        m_rowMediaLabel = qobject_cast<QLabel *>(watched);
        m_rowMediaDeleteLabel = ControlRole::find<QLabel>(container, audio ? kZuCiAudioDelete : kJiFaPictureDelete, row);
        if (audio)
            importFileByVoice(QStringLiteral("addWaveZuCi"));
        else
            importFileByPicture(QStringLiteral("addPicJiFa"));
    } else if (action == QLatin1String(kZuCiDelete)) {
        deleteRow(ui->widget_zuci, row);
    } else if (action == QLatin1String(kJiFaDelete)) {
        deleteRow(ui->widget_jifa, row);
    } else if (action == QLatin1String(kBianYongDelete)) {
        deleteRow(ui->widget_bianyong, row);
    } else if (action == QLatin1String(kZuCi) || action == QLatin1String(kBianYongZi) || action == QLatin1String(kBianYongOne)
               || action == QLatin1String(kBianYongTwo) || action == QLatin1String(kBianYongThree)) {
        // Remembers the field that selectionLineEditChanged() and togglePinYin() work on. Pressing
        // a button or label leaves it in place.
        m_currentLineEdit = qobject_cast<QLineEdit *>(watched);
    }
    // The watched control still exists here even if its own row was just deleted, because
    // deleteRow() queues the deletion with deleteLater().
    return QDialog::eventFilter(watched, event);
}

void CShiZiShengZiDialog::onButtonGroupClick(QAbstractButton *pButton)
{
    const QString name = pButton->objectName();
    if (name == QLatin1String("pushButton_clear")) {
        onPushButtonClearClicked();
    } else if (name == QLatin1String("pushButton_add_zuci")) {
        addZuCiRow(QString(), QString());
    } else if (name == QLatin1String("pushButton_add_jifa")) {
        addJiFaRow(QString(), QString());
    } else if (name == QLatin1String("pushButton_add_bianyong")) {
        addBianYongRow(QString(), QString(), QString(), QString());
    } else if (name == QLatin1String("pushButton_zuci_pinyin") || name == QLatin1String("pushButton_bianyong_pinyin")) {
        // Both buttons do the same: the field pressed last decides where the change happens,
        // whichever list it is in.
        togglePinYin();
    }
}

// ---- rows

int CShiZiShengZiDialog::countRows(QWidget *container, const char *action) const
{
    int n = 0;
    for (QObject *child : container->children()) {
        if (ControlRole::is(child, action))
            ++n;
    }
    return n;
}

// Moves the rows up to close a gap. children() lists the controls in the order they were made, so
// a leading field starts a new row and the controls after it belong to that row. A control of a
// row must therefore be made after its leading field.
void CShiZiShengZiDialog::relayoutRows(QWidget *container)
{
    // Rows lie 48 apart in the order they were made.
    int row = -1;
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        if (ControlRole::is(w, kZuCi) || ControlRole::is(w, kJiFa) || ControlRole::is(w, kBianYongZi))
            ++row;
        // Controls that come before the first leading field belong to no row and keep their place.
        if (row < 0)
            continue;
        QRect g = w->geometry();
        // The remainder keeps a control's own offset within its row. A delete mark at 106 sits 10
        // below the top of row 2 (96); as part of row 1 it goes to 48 + 10 = 58.
        g.moveTop(48 * row + (g.top() % 48));
        w->setGeometry(g);
    }
    // The last row has no gap of 10 below it: one row gives 38, two give 86. Without rows the
    // formula would give -10, so 38 is the least height.
    container->setFixedHeight(qMax(38, 48 * (row + 1) - 10));
}

// Adds a row below the existing ones, blank from the button or filled from a stored record. The
// edit is made first, as relayoutRows() expects.
void CShiZiShengZiDialog::addZuCiRow(const QString &word, const QString &audio)
{
    // Counted before the new edit exists, so that n is both the number of present rows and the
    // index of the new one.
    const int n = zuCiRowCount();
    // The counter makes the suffix unique even when rows were deleted in between: the fifth row
    // made while two exist gets "5_2". It contains an underscore, so it can never equal the "0" of
    // the form's row.
    const QString suffix = QStringLiteral("%1_%2").arg(++m_rowCounter).arg(n);
    const int y = 48 * n;
    auto *edit = PageLayoutTools::wholeText(new QLineEdit(ui->widget_zuci));
    edit->setObjectName(QStringLiteral("lineEdit_add_zuci_") + suffix);
    ControlRole::set(edit, QLatin1String(kZuCi), suffix);
    edit->setGeometry(0, y, 949, 38);
    edit->setTextMargins(10, 5, 5, 5);
    edit->setFont(m_rowFont);
    edit->setPlaceholderText(tr("组词"));
    edit->setStyleSheet(kRowEdit);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setText(word);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::selectionChanged, this, &CShiZiShengZiDialog::selectionLineEditChanged);
    auto *label = new QLabel(ui->widget_zuci);
    label->setObjectName(QStringLiteral("label_add_wave_") + suffix);
    ControlRole::set(label, QLatin1String(kZuCiAudio), suffix);
    label->setGeometry(949, y, 143, 38);
    label->setFont(m_rowFont);
    label->setAlignment(Qt::AlignCenter);
    label->installEventFilter(this);
    auto *remove = new QLabel(ui->widget_zuci);
    // No filter is installed here; setMediaFilled() does it once the row has a file.
    remove->setObjectName(QStringLiteral("label_delete_wave_zuci_") + suffix);
    ControlRole::set(remove, QLatin1String(kZuCiAudioDelete), suffix);
    remove->setGeometry(1070, y + 4, 16, 30);
    auto *rowDelete = new QLabel(ui->widget_zuci);
    rowDelete->setObjectName(QStringLiteral("label_delete_zuci_") + suffix);
    ControlRole::set(rowDelete, QLatin1String(kZuCiDelete), suffix);
    rowDelete->setGeometry(1110, y + 10, 14, 16);
    rowDelete->setMaximumSize(14, 16);
    rowDelete->setStyleSheet(kRowDeleteIcon.arg(rowDelete->objectName()));
    rowDelete->installEventFilter(this);
    if (audio.isEmpty())
        setMediaEmpty(label, remove);
    else
        setMediaFilled(label, remove, audio);
    // Widgets added to a parent that is already visible stay hidden until shown. The media delete
    // mark is left out, since setMediaFilled() shows it when there is a file.
    for (QWidget *w : QList<QWidget *>{edit, label, rowDelete})
        w->show();
    ui->widget_zuci->setFixedHeight(48 * (n + 1) - 10);
}

// Built like a row of addZuCiRow(), but the edit gets neither the filter nor the selection signal,
// so it never becomes the target of togglePinYin().
void CShiZiShengZiDialog::addJiFaRow(const QString &text, const QString &picture)
{
    const int n = jiFaRowCount();
    const QString suffix = QStringLiteral("%1_%2").arg(++m_rowCounter).arg(n);
    const int y = 48 * n;
    auto *edit = PageLayoutTools::wholeText(new QLineEdit(ui->widget_jifa));
    edit->setObjectName(QStringLiteral("lineEdit_jifa_") + suffix);
    ControlRole::set(edit, QLatin1String(kJiFa), suffix);
    edit->setGeometry(0, y, 949, 38);
    edit->setTextMargins(10, 5, 5, 5);
    edit->setFont(m_rowFont);
    edit->setPlaceholderText(tr("请输入记法"));
    edit->setStyleSheet(kRowEdit);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setText(text);
    auto *label = new QLabel(ui->widget_jifa);
    label->setObjectName(QStringLiteral("label_add_pic_jifa_") + suffix);
    ControlRole::set(label, QLatin1String(kJiFaPicture), suffix);
    label->setGeometry(949, y, 143, 38);
    label->setFont(m_rowFont);
    label->setAlignment(Qt::AlignCenter);
    label->installEventFilter(this);
    auto *remove = new QLabel(ui->widget_jifa);
    remove->setObjectName(QStringLiteral("label_delete_pic_jifa_") + suffix);
    ControlRole::set(remove, QLatin1String(kJiFaPictureDelete), suffix);
    remove->setGeometry(1070, y + 4, 16, 30);
    auto *rowDelete = new QLabel(ui->widget_jifa);
    rowDelete->setObjectName(QStringLiteral("label_delete_jifa_") + suffix);
    ControlRole::set(rowDelete, QLatin1String(kJiFaDelete), suffix);
    rowDelete->setGeometry(1110, y + 10, 14, 16);
    rowDelete->setMaximumSize(14, 16);
    rowDelete->setStyleSheet(kRowDeleteIcon.arg(rowDelete->objectName()));
    rowDelete->installEventFilter(this);
    if (picture.isEmpty())
        setMediaEmpty(label, remove);
    else
        setMediaFilled(label, remove, picture);
    for (QWidget *w : QList<QWidget *>{edit, label, rowDelete})
        w->show();
    // The height grows from its present value and is not computed from n. From the 38 that
    // resetForm() sets, the second row brings it to 86.
    ui->widget_jifa->setFixedSize(1196, ui->widget_jifa->height() + 48);
}

// Adds four fields, a mark and a delete label under one suffix. Rows of this list have no media,
// so nothing needs filling or emptying besides the texts.
void CShiZiShengZiDialog::addBianYongRow(const QString &character, const QString &one, const QString &two,
                                         const QString &three)
{
    const int n = bianYongRowCount();
    const QString suffix = QStringLiteral("%1_%2").arg(++m_rowCounter).arg(n);
    const int y = 48 * n;
    // This list, the roles and the placeholders below are read with the same index, so they must
    // keep the same order and length.
    const QList<QPair<QString, QPair<QRect, QString>>> fields = {
        {QStringLiteral("lineEdit_bianyong_zi_"), {QRect(0, y, 80, 38), character}},
        {QStringLiteral("lineEdit_bianyong_one_"), {QRect(150, y, 300, 38), one}},
        {QStringLiteral("lineEdit_bianyong_two_"), {QRect(460, y, 300, 38), two}},
        {QStringLiteral("lineEdit_bianyong_three_"), {QRect(770, y, 300, 38), three}},
    };
    const char *const actions[] = {kBianYongZi, kBianYongOne, kBianYongTwo, kBianYongThree};
    const QStringList placeholders = {tr("生字"), tr("组词一"), tr("组词二"), tr("组词三")};
    for (int i = 0; i < fields.size(); ++i) {
        auto *edit = PageLayoutTools::wholeText(new QLineEdit(ui->widget_bianyong));
        edit->setObjectName(fields.at(i).first + suffix);
        ControlRole::set(edit, QLatin1String(actions[i]), suffix);
        edit->setGeometry(fields.at(i).second.first);
        edit->setFont(m_rowFont);
        edit->setStyleSheet(kLookAlikeEdit);
        edit->setPlaceholderText(placeholders.at(i));
        edit->setText(fields.at(i).second.second);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::selectionChanged, this, &CShiZiShengZiDialog::selectionLineEditChanged);
        edit->show();
        // The mark fits the gap between the first field, which ends at 80, and the second, which
        // begins at 150.
        if (i == 0) {
            auto *mark = new QLabel(ui->widget_bianyong);
            mark->setObjectName(QStringLiteral("label_bianyong_biaozhi_") + suffix);
            ControlRole::set(mark, QLatin1String(kBianYongMark), suffix);
            mark->setGeometry(90, y, 50, 38);
            mark->show();
        }
    }
    auto *rowDelete = new QLabel(ui->widget_bianyong);
    rowDelete->setObjectName(QStringLiteral("label_delete_bianyong_") + suffix);
    ControlRole::set(rowDelete, QLatin1String(kBianYongDelete), suffix);
    rowDelete->setGeometry(1110, y + 10, 14, 16);
    rowDelete->setStyleSheet(kRowDeleteIcon.arg(rowDelete->objectName()));
    rowDelete->installEventFilter(this);
    rowDelete->show();
    ui->widget_bianyong->setFixedHeight(48 * (n + 1) - 10);
}

// The suffix is the row id given by ControlRole, not the row's position, so it stays valid when
// rows above are gone.
void CShiZiShengZiDialog::deleteRow(QWidget *container, const QString &suffix)
{
    if (suffix == QLatin1String("0")) {
        // Row 0 belongs to the form: it is emptied.
        for (QObject *child : container->children()) {
            if (ControlRole::row(child) != QLatin1String("0"))
                continue;
            if (auto *edit = qobject_cast<QLineEdit *>(child))
                edit->clear();
        }
        // The edits were cleared above; the media label needs its empty icon back as well. The
        // bianyong list has no media, so neither branch applies to it.
        if (container == ui->widget_zuci)
            setMediaEmpty(ui->label_add_wave_0, ui->label_delete_wave_zuci_0);
        else if (container == ui->widget_jifa)
            setMediaEmpty(ui->label_add_pic_jifa_0, ui->label_delete_pic_jifa_0);
        return;
    }
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || ControlRole::action(w).isEmpty() || ControlRole::row(w) != suffix)
            continue;
        if (w == m_currentLineEdit || w == m_rowMediaLabel || w == m_rowMediaDeleteLabel) {
            m_currentLineEdit.clear();
            m_rowMediaLabel.clear();
            m_rowMediaDeleteLabel.clear();
        }
        w->hide();
        w->setParent(nullptr);
        // The click being handled comes from a label of this same row, so an immediate delete
        // would destroy the object whose event is still running.
        w->deleteLater();
    }
    relayoutRows(container);
}

// ---- media

void CShiZiShengZiDialog::setMediaFilled(QLabel *label, QLabel *deleteLabel, const QString &name)
{
    // The remembered row label may have been cleared since it was pressed; then there is nothing
    // to show the name on.
    if (!label)
        return;
    // A file name may contain characters that QLabel would otherwise take for rich text.
    label->setTextFormat(Qt::PlainText);
    // The text is more than display: saving, deleting and clearing read the file name back from
    // it.
    label->setText(name);
    label->setStyleSheet(kFilledStyle);
    if (deleteLabel) {
        deleteLabel->setStyleSheet(kCloseIcon.arg(deleteLabel->objectName()));
        deleteLabel->show();
        // Installing the filter again on a label that already has it does not make it run twice,
        // so this may be called for a label that is already filled.
        deleteLabel->installEventFilter(this);
    }
}

// Returns a label to its empty look without touching the file. Either pointer may be null.
void CShiZiShengZiDialog::setMediaEmpty(QLabel *label, QLabel *deleteLabel)
{
    if (label) {
        label->setText(QString());
        const QString name = label->objectName();
        // The labels with a picture of their own are told apart by name, the jifa labels by role
        // because their names vary. Whatever is left gets the voice icon.
        if (name == QLatin1String("label_add_tupian"))
            label->setStyleSheet(kPictureEmpty);
        else if (name == QLatin1String("label_add_pic_bishun"))
            label->setStyleSheet(QStringLiteral("#label_add_pic_bishun{border-image:url(:/shuxie/resource/image/shuxie/image_w700.png);}"));
        else if (name == QLatin1String("label_add_video_shipin"))
            label->setStyleSheet(QStringLiteral("#label_add_video_shipin{border-image:url(:/shuxie/resource/image/shuxie/upload_video_sz_n.png);}"));
        else if (ControlRole::is(label, kJiFaPicture))
            label->setStyleSheet(kAidPictureIcon.arg(name));
        else
            label->setStyleSheet(kVoiceIcon.arg(name));
    }
    if (deleteLabel) {
        deleteLabel->hide();
        deleteLabel->removeEventFilter(this);
    }
}

// Deletes the file from the page's folder first, then empties the label, since the label holds the
// only name of the file.
void CShiZiShengZiDialog::deleteMedia(QLabel *label, QLabel *deleteLabel, const QString &subFolder)
{
    if (!label)
        return;
    QString name = label->text();
    // This label shows its file through the style sheet and has no text, so the name is taken from
    // there.
    if (label == ui->label_add_tupian)
        name = ShengZiCardFile::pictureName(PictureLabel::styleSheet(label));
    NewCharMedia::removeInside(mediaFolder(subFolder), name, strCurProjectPath + QStringLiteral("/vemoyw/html"));
    setMediaEmpty(label, deleteLabel);
}

// The three import methods differ only in kind, caption, filter and folder. The argument is the
// tag that later leads to the target label.
void CShiZiShengZiDialog::importFileByPicture(QString strContent)
{
    importFile(strContent, QStringLiteral("picture"), tr("选择图片"), tr("图片文件(*.jpg *.png)"),
               QStringLiteral("images/"));
}

void CShiZiShengZiDialog::importFileByVideo(QString strContent)
{
    importFile(strContent, QStringLiteral("video"), tr("选择视频"), tr("视频文件(*.mp4)"), QStringLiteral("media/"));
}

void CShiZiShengZiDialog::importFileByVoice(QString strContent)
{
    importFile(strContent, QStringLiteral("voice"), tr("选择音频"), tr("音频文件(*.mp3)"), QStringLiteral("songs/"));
}

// Runs from choosing the file to showing it in one go: choose, copy into the page's folder, then
// hand over to importFileSucceed() through m_fileName and g_currentUploadTag.
void CShiZiShengZiDialog::importFile(const QString &tag, const QString &kind, const QString &caption,
                                     const QString &filter, const QString &subFolder)
{
    // Pictures come through the editor's one picture box; videos among videos, audio where the
    // last file was.
    QString path;
    // The number keeps the last folder separately for pictures (1), videos (2) and audio (3).
    const int mediaKind = kind == QLatin1String("picture") ? 1 : kind == QLatin1String("video") ? 2 : 3;
    if (kind == QLatin1String("picture"))
        path = PictureBox::getOpenFileName(this, caption, fileChooser());
    else if (fileChooser())
        path = fileChooser()(this, caption, MediaBoxFolder::start(mediaKind), filter);
    else
        path = QFileDialog::getOpenFileName(this, caption, MediaBoxFolder::start(mediaKind), filter);
    // A cancelled choice ends here, before the remembered folder or the form is changed.
    if (path.isEmpty())
        return;
    // Remembered before copying, so the next choice starts from this folder even if the copy
    // fails.
    MediaBoxFolder::remember(mediaKind, path);
    m_importKind = kind;
    const QString folder = mediaFolder(subFolder);
    // Every kind's folder is made when missing; a copy that fails leaves the form as it was
    // and says so (a taken name gets a new one, so no file of the page is replaced).
    MediaFileCopy::Failure why = MediaFileCopy::Failure::None;
    const QString name = NewCharMedia::copyInto(path, folder, &why);
    if (name.isEmpty()) {
        // errno is saved at once, because the logging and string calls that follow may overwrite
        // it before the message is built.
        const int cause = errno;
        CMethodJieXi::writeSystemLog(QStringLiteral("media copy failed: %1 -> %2").arg(path, folder));
        const QString fileName = QFileInfo(path).fileName();
        DialogRunner::showNotice(MediaFileCopy::teacherText(why, fileName, tr("文件复制失败：%1").arg(fileName), cause, folder));
        importFileFailed(0);
        return;
    }
    // The name the copy received is kept, which may differ from that of the chosen file. Both
    // values must be set before the next call, which reads them and has no other source.
    m_fileName = name;
    g_currentUploadTag = tag;
    importFileSucceed(0);
}

void CShiZiShengZiDialog::importFileSucceed(int iIndex)
{
    Q_UNUSED(iIndex);
    qDebug() << "m_strFileName:" << m_fileName;
    const QString tag = g_currentUploadTag;
    // These two tags are not in kFormMedia, since their target varies by row. It is the pair of
    // labels the event filter remembered on the press.
    if (tag == QLatin1String("addWaveZuCi") || tag == QLatin1String("addPicJiFa")) {
        setMediaFilled(m_rowMediaLabel, m_rowMediaDeleteLabel, m_fileName);
        return;
    }
    const FormMedia *m = formMedia(tag, &FormMedia::tag);
    if (!m)
        return;
    auto *label = findChild<QLabel *>(QLatin1String(m->label));
    auto *deleteLabel = findChild<QLabel *>(QLatin1String(m->deleteLabel));
    // The picture is drawn as the label's border image, so the label must have no text.
    // setMediaFilled() would write the name and set the white style, so the delete mark is shown
    // and watched here by hand.
    if (tag == QLatin1String("addTupian")) {
        label->setText(QString());
        PictureLabel::setStyleSheet(label, QStringLiteral("border-image: url(%1);").arg(mediaFolder(QStringLiteral("images/")) + m_fileName));
        deleteLabel->show();
        deleteLabel->installEventFilter(this);
        return;
    }
    setMediaFilled(label, deleteLabel, m_fileName);
}

void CShiZiShengZiDialog::importFileFailed(int iIndex)
{
    Q_UNUSED(iIndex);
}

void CShiZiShengZiDialog::chooseWordBuShou()
{
    ui->lineEdit_bushou->setText(g_strChooseBuShou);
}

// ---- look-ups

void CShiZiShengZiDialog::lineEditTextChanged(QString strChangeText)
{
    Q_UNUSED(strChangeText);
    // The field is read instead of the argument, so that spaces around the character do not count.
    const QString text = ui->lineEdit_word->text().trimmed();
    // Emptying the field is what ends a choice and allows a new look-up.
    if (text.isEmpty())
        m_chosen = false;
    // While a choice holds, an edit is undone: with "大" chosen, typing "大x" goes back to "大".
    // setText() calls this slot again, but setting the same text emits no further change, so it
    // stops there.
    if (m_chosen) {
        ui->lineEdit_word->setText(m_chosenCharacter);
        return;
    }
    if (text.isEmpty())
        return;
    const QList<struShengZiInfo> rows = NewCharDictionary::characters(NewCharText::typedLookupKey(text));
    QStringList completions;
    if (!rows.isEmpty()) {
        // Kept for onTextChoosed(), which receives only the completed text. If nothing is found,
        // the last hit stays.
        m_lookup = rows.first();
        // One suggestion per reading: "长" with "cháng,zhǎng" offers "长 cháng" and "长 zhǎng".
        // onTextChoosed() splits at that space.
        for (const QString &reading : m_lookup.duyin.split(QLatin1Char(',')))
            completions << text + QLatin1Char(' ') + reading;
    }
    // When nothing is found the present completer stays. Only the first time is one made without
    // suggestions, so that the field has a completer from then on.
    if (!completions.isEmpty() || !m_completerMade) {
        if (m_completer)
            m_completer->deleteLater();
        m_completer = new QCompleter(completions, this);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        CompleterClicks::passThrough(m_completer);
        connect(m_completer.data(), QOverload<const QString &>::of(&QCompleter::activated), this,
                &CShiZiShengZiDialog::onTextChoosed);
        ui->lineEdit_word->setCompleter(m_completer);
        m_completerMade = true;
    }
}

// Fills the form from the suggestion and from the dictionary row in m_lookup, which the last
// successful look-up left there.
void CShiZiShengZiDialog::onTextChoosed(QString strWordAndPinyin)
{
    // The flag and the character are set before setText(), which runs lineEditTextChanged() at
    // once. With the flag unset it would start another look-up.
    m_chosen = true;
    const QStringList parts = strWordAndPinyin.split(QLatin1Char(' '));
    // The suggestion has the character and the reading with one space between them. Any other
    // shape skips these three fields, while the rest is still filled from m_lookup.
    if (parts.size() == 2) {
        m_chosenCharacter = parts.at(0);
        ui->lineEdit_word->setText(parts.at(0));
        ui->lineEdit_pinyin->setText(parts.at(1));
        // Taken from the chosen reading, so a character with several readings gets the letter of
        // the one picked.
        ui->lineEdit_yinxu->setText(yinXuOf(parts.at(1)));
    }
    ShengZiCardFields(ui).showLookup(m_lookup);
    ui->lineEdit_zaoju->setText(m_lookup.zaoju);
    ui->lineEdit_jifa_0->setText(m_lookup.jifa);
    // Only the first character is used. left() counts QChar units, and a character may take two of
    // them, so its length is asked for and not assumed to be 1.
    if (!m_lookup.bianyongzi.isEmpty())
        ui->lineEdit_bianyong_zi_0->setText(m_lookup.bianyongzi.left(NewCharText::firstLength(m_lookup.bianyongzi)));
}

void CShiZiShengZiDialog::selectionLineEditChanged()
{
    // An empty selection changes nothing. The last real one thus survives the deselection that
    // happens when the focus moves to a button.
    if (!m_currentLineEdit || !m_currentLineEdit->hasSelectedText())
        return;
    m_selectedText = m_currentLineEdit->selectedText();
    m_selectionStart = m_currentLineEdit->selectionStart();
    m_selectionLength = m_selectedText.size();
    // The end of the selection: start 2 and length 3 give 5.
    m_cursorPosition = m_selectionStart + m_selectionLength;
}

// Adds readings to the selected text or removes them, depending on whether it already contains an
// opening bracket. It works on the recorded selection, as the field itself may have none by now.
void CShiZiShengZiDialog::togglePinYin()
{
    if (!m_currentLineEdit)
        return;
    QLineEdit *edit = m_currentLineEdit.data();
    const QString text = edit->text();
    // The recorded place may be out of date, because the text was edited or another field was
    // pressed since. Unless the same text still stands there, the record is dropped and nothing
    // changes.
    if (m_selectedText.isEmpty() || text.mid(m_selectionStart, m_selectionLength) != m_selectedText) {
        m_selectedText.clear();
        return;
    }
    edit->setCursorPosition(m_cursorPosition);
    QString result;
    const bool removing = m_selectedText.contains(QLatin1Char('('));
    if (removing)
        result = NewCharText::removeBracketedPinYin(m_selectedText);
    else
        result = NewCharText::addReadings(
            m_selectedText, NewCharDictionary::characters(NewCharText::charactersKey(m_selectedText)));
    QString changed = text;
    // Replacing by position changes only the selected occurrence, even when the same word stands
    // elsewhere in the field.
    changed.replace(m_selectionStart, m_selectionLength, result);
    edit->setText(changed);
    // The result may be longer or shorter than the selection, so the cursor is set behind the
    // result: start 2 with 8 new units gives 10.
    edit->setCursorPosition(m_selectionStart + result.size());
    edit->deselect();
    if (removing && edit == ui->lineEdit_add_zuci_0)
        ui->lineEdit_zaoju->setPlaceholderText(tr("请用\"%1\"造句").arg(NewCharText::removeBracketedPinYin(edit->text())));
    // The recorded positions no longer fit the new text, so another press needs a fresh selection.
    m_selectedText.clear();
}

// ---- the sentence

void CShiZiShengZiDialog::zuCiEditingFinished()
{
    // Only the first word of the list sets the hint. A blank word leaves the earlier hint
    // standing.
    const QString word = ui->lineEdit_add_zuci_0->text().trimmed();
    if (!word.isEmpty())
        ui->lineEdit_zaoju->setPlaceholderText(tr("请用\"%1\"造句").arg(NewCharText::removeBracketedPinYin(word)));
}

// Checks that the sentence uses the first word. The result is only shown in the error label;
// storing the character does not depend on it.
void CShiZiShengZiDialog::zaoJuEditingFinished()
{
    QString word = ui->lineEdit_add_zuci_0->text().trimmed();
    const QString sentence = ui->lineEdit_zaoju->text().trimmed();
    if (word.isEmpty()) {
        ui->label_zaoju_error->setText(tr("请先输入组词"));
        ui->label_zaoju_error->show();
        return;
    }
    // The readings are cut out, also from a word that begins with "(".
    word = NewCharText::removeBracketedPinYin(word);
    // If a bracket still stands at the front, the word begins behind its end: "(a)b" has the
    // closing bracket at 2, so mid(3) gives "b". An unclosed bracket gives an empty word, which
    // any sentence contains, so no error is shown.
    if (word.startsWith(QLatin1Char('('))) {
        const int close = word.indexOf(QLatin1Char(')'));
        word = close < 0 ? QString() : word.mid(close + 1);
    }
    if (!sentence.contains(word)) {
        ui->label_zaoju_error->setText(tr("请用\"%1\"造句").arg(word));
        ui->label_zaoju_error->show();
    } else {
        ui->label_zaoju_error->hide();
    }
}

// ---- storing and filling

void CShiZiShengZiDialog::saveChangeLabelPageInfo(QString strChangeText)
{
    struShengZiInfo r;
    ShengZiCardFields(ui).read(r);
    // The style sheet itself is stored, also when it is the empty one; setChangeLabelPageInfo()
    // tells the two apart.
    r.tupian = PictureLabel::styleSheet(ui->label_add_tupian);
    // The two lists are matched by index. Each row has one edit and one audio label, so blank
    // entries must be stored as well or later rows would get the wrong file.
    for (QObject *child : ui->widget_zuci->children()) {
        if (ControlRole::is(child, kZuCi))
            r.zuciList << static_cast<QLineEdit *>(child)->text().trimmed();
        else if (ControlRole::is(child, kZuCiAudio))
            r.zuciWaveList << static_cast<QLabel *>(child)->text().trimmed();
    }
    for (QObject *child : ui->widget_jifa->children()) {
        if (ControlRole::is(child, kJiFa))
            r.jifaList << static_cast<QLineEdit *>(child)->text().trimmed();
        else if (ControlRole::is(child, kJiFaPicture))
            r.jifaPicList << static_cast<QLabel *>(child)->text().trimmed();
    }
    QStringList zi, one, two, three;
    for (QObject *child : ui->widget_bianyong->children()) {
        auto *edit = qobject_cast<QLineEdit *>(child);
        if (!edit)
            continue;
        // Each field is escaped and converted on its own, before the separators are added below.
        const QString text = toPage(edit->text().trimmed());
        if (ControlRole::is(edit, kBianYongZi))
            zi << text;
        else if (ControlRole::is(edit, kBianYongOne))
            one << text;
        else if (ControlRole::is(edit, kBianYongTwo))
            two << text;
        else if (ControlRole::is(edit, kBianYongThree))
            three << text;
    }
    // One string per row: X with the words A and B and a blank third gives "X---A,B,". value()
    // returns an empty string for a missing word, so the number of commas stays the same.
    for (int i = 0; i < zi.size(); ++i)
        r.bianyongList << zi.at(i) + QStringLiteral("---") + one.value(i) + QLatin1Char(',') + two.value(i)
                              + QLatin1Char(',') + three.value(i);

    ShengZiCardFields::store(m_records, strChangeText, r);
}

// Fills the form from the first record with this character; without a match the form stays as it
// is. It only adds rows, so the form must have been reset before, or the rows of the previous
// character would remain.
void CShiZiShengZiDialog::setChangeLabelPageInfo(QString strCurrentText)
{
    for (const struShengZiInfo &r : qAsConst(m_records)) {
        qDebug() << "strShengzi:" << r.shengzi << strCurrentText;
        if (r.shengzi != strCurrentText)
            continue;
        ShengZiCardFields(ui).show(r);
        const QList<QPair<QLabel *, QString>> media = {
            {ui->label_add_wave_shuxietishi, r.shuxietishiWave}, {ui->label_add_wave_shiyi, r.shiyiWave},
            {ui->label_add_wave_zaoju, r.zaojuWave},             {ui->label_add_pic_bishun, r.bishunPic},
            {ui->label_add_wave_duyin, r.duyinWave},             {ui->label_add_video_shipin, r.shipinVideo},
        };
        for (const auto &m : media) {
            // The row is used without a null check, which holds because all six labels listed
            // above are in kFormMedia.
            QLabel *deleteLabel = findChild<QLabel *>(QLatin1String(formMedia(m.first->objectName(), &FormMedia::label)->deleteLabel));
            if (m.second.isEmpty())
                setMediaEmpty(m.first, deleteLabel);
            else
                setMediaFilled(m.first, deleteLabel, m.second);
        }
        ui->label_add_tupian->setText(QString());
        PictureLabel::setStyleSheet(ui->label_add_tupian, r.tupian.isEmpty() ? kPictureEmpty : r.tupian);
        // A stored style with the upload picture means that no picture was chosen, so there is
        // nothing to delete.
        ui->label_upload_pic_delete->setVisible(!r.tupian.isEmpty() && !r.tupian.contains(QLatin1String("upload_image.png")));
        // isVisibleTo() asks whether the mark would show with the dialog. isVisible() would be
        // false while the dialog itself is hidden.
        if (ui->label_upload_pic_delete->isVisibleTo(this))
            ui->label_upload_pic_delete->installEventFilter(this);

        bool first = true;
        for (int i = 0; i < r.zuciList.size(); ++i) {
            const QString wave = r.zuciWaveList.value(i);
            // Rows with neither text nor file are dropped, so the first used one goes into the
            // form's row. From ("", ""), ("大小", "") and ("", "a.mp3") the second fills row 0 and
            // the third becomes an added row.
            if (r.zuciList.at(i).isEmpty() && wave.isEmpty())
                continue;
            if (first) {
                ui->lineEdit_add_zuci_0->setText(r.zuciList.at(i));
                if (wave.isEmpty())
                    setMediaEmpty(ui->label_add_wave_0, ui->label_delete_wave_zuci_0);
                else
                    setMediaFilled(ui->label_add_wave_0, ui->label_delete_wave_zuci_0, wave);
                first = false;
            } else {
                addZuCiRow(r.zuciList.at(i), wave);
            }
        }
        first = true;
        for (int i = 0; i < r.jifaList.size(); ++i) {
            const QString picture = r.jifaPicList.value(i);
            if (r.jifaList.at(i).isEmpty() && picture.isEmpty())
                continue;
            if (first) {
                ui->lineEdit_jifa_0->setText(r.jifaList.at(i));
                if (picture.isEmpty())
                    setMediaEmpty(ui->label_add_pic_jifa_0, ui->label_delete_pic_jifa_0);
                else
                    setMediaFilled(ui->label_add_pic_jifa_0, ui->label_delete_pic_jifa_0, picture);
                first = false;
            } else {
                addJiFaRow(r.jifaList.at(i), picture);
            }
        }
        for (int i = 0; i < r.bianyongList.size(); ++i) {
            QStringList words;
            const QString character = NewCharText::splitRow(r.bianyongList.at(i), &words);
            // Blank rows are not skipped in this list; the first entry goes into the form's row
            // whatever it holds.
            if (i == 0) {
                ui->lineEdit_bianyong_zi_0->setText(toEdit(character));
                ui->lineEdit_bianyong_one_0->setText(toEdit(words.value(0)));
                ui->lineEdit_bianyong_two_0->setText(toEdit(words.value(1)));
                ui->lineEdit_bianyong_three_0->setText(toEdit(words.value(2)));
            } else {
                addBianYongRow(toEdit(character), toEdit(words.value(0)), toEdit(words.value(1)), toEdit(words.value(2)));
            }
        }
        return;
    }
}

// ---- clearing

void CShiZiShengZiDialog::onPushButtonClearClicked()
{
    // The files are deleted before resetForm(), which empties the labels that hold their names.
    for (QLineEdit *edit : {ui->lineEdit_pinyin, ui->lineEdit_bushou, ui->lineEdit_yinxu, ui->lineEdit_jiegou,
                            ui->lineEdit_bihuashu, ui->lineEdit_jinyici, ui->lineEdit_fanyici})
        edit->clear();
    const QString root = strCurProjectPath + QStringLiteral("/vemoyw/html");
    auto removeFile = [&root](const QString &folder, const QString &name) {
        NewCharMedia::removeInside(mediaFolder(folder), name, root);
    };
    removeFile(QStringLiteral("songs/"), ui->label_add_wave_shuxietishi->text());
    removeFile(QStringLiteral("songs/"), ui->label_add_wave_shiyi->text());
    removeFile(QStringLiteral("songs/"), ui->label_add_wave_zaoju->text());
    removeFile(QStringLiteral("songs/"), ui->label_add_wave_duyin->text());
    removeFile(QStringLiteral("images/"), ui->label_add_pic_bishun->text());
    removeFile(QStringLiteral("media/"), ui->label_add_video_shipin->text());
    for (QObject *child : ui->widget_zuci->children()) {
        if (ControlRole::is(child, kZuCiAudio))
            removeFile(QStringLiteral("songs/"), static_cast<QLabel *>(child)->text());
    }
    for (QObject *child : ui->widget_jifa->children()) {
        if (ControlRole::is(child, kJiFaPicture))
            removeFile(QStringLiteral("images/"), static_cast<QLabel *>(child)->text());
    }
    // The character field keeps its text.
    resetForm(false);
}

// Brings the form back to one blank row per list. Files are left on disk, because a stored record
// may still name them. Clearing the character also lifts the lock on a chosen one through
// lineEditTextChanged(); with false both stay.
void CShiZiShengZiDialog::resetForm(bool clearCharacter)
{
    for (QLineEdit *edit : {ui->lineEdit_pinyin, ui->lineEdit_bushou, ui->lineEdit_yinxu, ui->lineEdit_jiegou,
                            ui->lineEdit_bihuashu, ui->lineEdit_jinyici, ui->lineEdit_fanyici, ui->lineEdit_shuxietishi,
                            ui->lineEdit_shiyi, ui->lineEdit_zaoju, ui->lineEdit_add_zuci_0, ui->lineEdit_jifa_0,
                            ui->lineEdit_bianyong_zi_0, ui->lineEdit_bianyong_one_0, ui->lineEdit_bianyong_two_0,
                            ui->lineEdit_bianyong_three_0})
        edit->clear();
    for (const FormMedia &m : kFormMedia)
        setMediaEmpty(findChild<QLabel *>(QLatin1String(m.label)), findChild<QLabel *>(QLatin1String(m.deleteLabel)));
    setMediaEmpty(ui->label_add_wave_0, ui->label_delete_wave_zuci_0);
    setMediaEmpty(ui->label_add_pic_jifa_0, ui->label_delete_pic_jifa_0);
    for (QWidget *container : {ui->widget_zuci, ui->widget_jifa, ui->widget_bianyong}) {
        for (QObject *child : container->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (!w || ControlRole::row(w) == QLatin1String("0"))
                continue;
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // The height of a single row.
        container->setFixedHeight(38);
    }
    // These may point to controls of the rows taken out above, or to a field whose content is
    // gone, so the next action must begin with a new press.
    m_currentLineEdit.clear();
    m_rowMediaLabel.clear();
    m_rowMediaDeleteLabel.clear();
    ui->label_zaoju_error->hide();
    // The next character is looked up afresh.
    if (clearCharacter)
        ui->lineEdit_word->clear();
}

// Without a character there is no key to store under, so other input in the form is not kept in
// that case.
void CShiZiShengZiDialog::storeCurrent()
{
    const QString character = ui->lineEdit_word->text().trimmed();
    if (character.isEmpty())
        return;
    saveChangeLabelPageInfo(character);
    refreshCharacterList();
}

void CShiZiShengZiDialog::refreshCharacterList()
{
    // Clearing deletes the items, so no item pointer may be used after this call.
    ui->listWidget_shengzi->clear();
    for (const struShengZiInfo &r : qAsConst(m_records))
        ui->listWidget_shengzi->addItem(r.shengzi);
}

// The dialog is left through reject(), so the result of exec() does not tell that the entry was
// finished; the signal does. It is sent last, when the current character is stored and the dialog
// is closed.
void CShiZiShengZiDialog::finishEntry()
{
    storeCurrent();
    reject();
    emit addShiZiShengZi();
}

// Moves the files of each record to the given folders and returns the records with their new
// names. The source folders come from the current page's globals, so the page must still be the
// one the files were imported for.
QList<struShengZiInfo> CShiZiShengZiDialog::takeRecords(const QString &htmlRoot, const QString &pictureFolder,
                                                        const QString &videoFolder, const QString &audioFolder)
{
    QList<struShengZiInfo> records;
    // An empty folder stays empty and does not become the bare root. The move below then skips the
    // file and the record gets an empty name.
    auto under = [&htmlRoot](const QString &folder) { return folder.isEmpty() ? QString() : htmlRoot + folder; };
    const QString pictures = under(pictureFolder);
    const QString videos = under(videoFolder);
    const QString audios = under(audioFolder);
    const QString images = mediaFolder(QStringLiteral("images/"));
    const QString media = mediaFolder(QStringLiteral("media/"));
    const QString songs = mediaFolder(QStringLiteral("songs/"));
    auto move = [](const QString &from, const QString &name, const QString &to) {
        if (name.isEmpty() || to.isEmpty())
            return QString();
        return NewCharMedia::moveInto(from, name, to);
    };
    // The loop works on a copy of each record, so m_records is unchanged until it is cleared at
    // the end.
    for (struShengZiInfo r : qAsConst(m_records)) {
        if (r.shengzi.isEmpty())
            continue;
        r.duyinWave = move(songs, r.duyinWave, audios);
        r.shiyiWave = move(songs, r.shiyiWave, audios);
        r.zaojuWave = move(songs, r.zaojuWave, audios);
        r.shuxietishiWave = move(songs, r.shuxietishiWave, audios);
        r.bishunPic = move(images, r.bishunPic, pictures);
        r.shipinVideo = move(media, r.shipinVideo, videos);
        // Here the field changes its meaning: in the form it held a style sheet, in the returned
        // record it holds a file name.
        r.tupian = move(images, ShengZiCardFile::pictureName(r.tupian), pictures);
        // Entries are replaced in place and none is removed, so the index still matches the word
        // list.
        for (QString &wave : r.zuciWaveList)
            wave = move(songs, wave, audios);
        for (QString &picture : r.jifaPicList)
            picture = move(images, picture, pictures);
        records << r;
    }
    // The files have left the page's folders, so the old names are of no use. A second call
    // returns an empty list.
    m_records.clear();
    refreshCharacterList();
    return records;
}
