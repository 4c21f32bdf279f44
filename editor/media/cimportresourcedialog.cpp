/*
 * Picks media for the caller, either from a platform library shown as pages of tiles or from the
 * local disk. InitDialog() opens a run and ends in search() or backgroundList(); both hand a List
 * to showList(), which filters the rows and lets showPage() draw one page. Picture pages are read
 * from a local mirror that MirrorDownload fills, and thumbnails come through PictureCache.
 * m_generation numbers the lists, so a late reply, download or waiting confirm can tell that its
 * list is gone. Choices live in m_chosen by file name, not in the tiles; confirm() turns them into
 * m_choice before accept().
 */
#include "cimportresourcedialog.h"
#include "folderchoice.h"
#include "ui_cimportresourcedialog.h"

#include "cdatainterface.h"
#include "cdialogcopy.h"
#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "mediaboxfolder.h"
#include "mediafilecopy.h"
#include "medialibraryfolders.h"
#include "mediaresources.h"
#include "mirrordownload.h"
#include "picturecache.h"
#include "popuplook.h"
#include "strusqlparam.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLibrary, "vemo.editor.media.library", QtInfoMsg)

namespace {

// The property of a tile's choice that holds the file name (its text holds line breaks).
const char kMediaName[] = "mediaName";
// The properties of a tile's picture that say where its thumbnail is, and its file.
const char kThumbnailState[] = "thumbnailState";
const char kThumbnailFile[] = "thumbnailFile";
// ThumbnailNone has to stay 0: a label on which the property was never set returns an invalid
// QVariant, whose toInt() is 0, and loadThumbnail() reads that as "not started".
enum ThumbnailState { ThumbnailNone, ThumbnailComing, ThumbnailShown };
// The size of a tile's picture, which its thumbnail is decoded for.
const QSize kThumbnailSize(97, 50);

// The label's look in two parts: setSearchArmed() appends the hover rule only while a click would
// search, so a disarmed label does not light up under the mouse.
const char kSearchStyle[] = "#label_search{color: #FF7A57;background-color: rgb(255, 255, 255);border:1px solid "
                            "#FF7A57;border-radius:16px;}";
const char kSearchHover[] = "#label_search:hover{color: rgb(255, 255, 255);background-color: #FF775D;border:1px "
                            "solid #FF7A57;border-radius:16px;}";

// One chooser shared by every instance of the dialog, created on first use. While it is empty,
// chooseLocalFiles() opens the system's file dialog.
CImportResourceDialog::FileChooser &fileChooser()
{
    static CImportResourceDialog::FileChooser chooser;
    return chooser;
}

// A request's reply into the list it fills; a failed request leaves it empty.
QList<struMediaType> mediaTypes(int typeId)
{
    // typeId picks the list, as fillFilterLists() uses it: 1 app type, 2 subject, 3 grade, 4 term,
    // 5 media kind.
    struSqlParam param;
    param.iParam1 = typeId;
    QList<struMediaType> rows;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYMEDIATYPE, param);
    if (!reply.isEmpty())
        CDataInterface::QueryMediaTypeList(reply, rows);
    return rows;
}

// strParam1 carries the name of the column whose values are wanted; for lessons and modules the
// other fields carry the filters chosen above them. A failed request and a column without values
// both give an empty list.
QStringList distinctValues(const struSqlParam &param)
{
    QStringList values;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYMEDIADISTINCT, param);
    if (!reply.isEmpty())
        CDataInterface::QueryIdList(reply, values);
    return values;
}

// Fills an empty combo from its list (the first entry becomes current and runs the cascade).
void fillCombo(QComboBox *combo, const QList<struMediaType> &rows)
{
    for (const struMediaType &row : rows)
        combo->addItem(row.name);
}

void fillCombo(QComboBox *combo, const QStringList &rows)
{
    for (const QString &row : rows)
        combo->addItem(row);
}

// Callers pass "id - 1", so an unset id of 0 arrives as -1. The check leaves the current entry
// alone then; setCurrentIndex(-1) would deselect it and run the cascade with nothing chosen.
void selectIfInside(QComboBox *combo, int index)
{
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

// A button's text shows "&" as it is.
QString buttonText(const QString &text)
{
    // "A&B" becomes "A&&B", which a button draws as "A&B"; a single "&" would be taken as a
    // shortcut mark. The result is for display only, the real name travels in kMediaName.
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Wires everything once for the dialog's life. The labels serve as buttons but have no click
// signal, so their presses arrive in eventFilter(). No request is sent here; the lists are first
// asked for in InitDialog().
CImportResourceDialog::CImportResourceDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CImportResourceDialog)
{
    initMediaResources();
    ui->setupUi(this);
    ui->label_popup_close->installEventFilter(this);
    PopupLook::apply(this, ui->widget_bg);
    for (QWidget *label : std::initializer_list<QWidget *>{ui->label_search, ui->label_queding, ui->label_import_local,
                                                          ui->label_reload_resource, ui->widget})
        label->installEventFilter(this);
    m_font.setFamily(QStringLiteral("微软雅黑"));
    m_font.setPixelSize(11);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(true);
    m_pBgWidget = ui->widget_bg;
    ui->label_no_data->hide();
    // Runs for each picture the shared cache has decoded, including ones this dialog never asked
    // for, so both uses below compare the path first.
    connect(PictureCache::instance(), &PictureCache::decoded, this, [this](const QString &path) {
        for (QWidget *tile : tiles()) {
            // A tile also holds a caption label; it never gets a thumbnail state, reads as
            // ThumbnailNone and is passed over.
            for (QLabel *picture : tile->findChildren<QLabel *>()) {
                if (picture->property(kThumbnailState).toInt() == ThumbnailComing
                    && picture->property(kThumbnailFile).toString() == path)
                    showThumbnail(picture);
            }
        }
        // A 确定 that waited for a chosen picture's look goes on, for the list it was pressed in.
        if (m_confirmWaiting == m_generation && m_confirmFiles.contains(path)) {
            // Disarmed before the call, since confirm() decides anew whether it has to wait: with
            // three pictures pending, the first to arrive sends it round again and it waits for
            // the other two.
            m_confirmWaiting = -1;
            confirm();
        }
    });

    // Has to come before any list is shown: updatePageBar() uses the labels made here without
    // checking them.
    makePageBar();

    // The five filters that decide which lessons exist share one handler, which ignores the text
    // it is given and reads all five combos again. The combos for module, kind and year have no
    // handler; search() reads them when it runs.
    for (QComboBox *combo : {ui->comboBox_app_type, ui->comboBox_km_name, ui->comboBox_nian_ji, ui->comboBox_xueqi,
                             ui->comboBox_dan_yuan}) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, combo](int) { comboBoxIndexChanged(combo->currentText()); });
    }
    connect(ui->comboBox_kw_name, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { comboBoxKwIndexChanged(ui->comboBox_kw_name->currentText()); });
}

CImportResourceDialog::~CImportResourceDialog()
{
    delete ui;
}

// Replaces the file dialog for all instances from now on; an empty function brings the system's
// dialog back.
void CImportResourceDialog::setFileChooser(const FileChooser &chooser)
{
    fileChooser() = chooser;
}

bool CImportResourceDialog::isFetching() const
{
    // An entry can outlive its download, so the QPointer is tested before isRunning() is asked.
    for (const QPointer<MirrorDownload> &download : m_downloads) {
        if (download && download->isRunning())
            return true;
    }
    return false;
}

// Takes back the pressed state that eventFilter() sets when the mouse goes down on ui->widget.
void CImportResourceDialog::clearDragState()
{
    m_pBgWidget->setPressed(false);
}

// Starts a run and must be called before each one: it drops the last run's answer and choices. The
// filter combos keep what the teacher last set; only the media kind is set again from iMediaType.
// iType decides whether pictures get check boxes (1) or radio buttons.
void CImportResourceDialog::InitDialog(const QString &strResourceMuBan, int iMediaType, int iType)
{
    g_dialogDragEnabled = true;
    // Raised before anything is requested, so a reply or a waiting confirm from the previous run
    // no longer matches.
    ++m_generation;
    m_choice = MediaChoice();
    m_chosen.clear();
    clearGrid();
    m_strCurrentMuBan = strResourceMuBan;
    m_iType = iType;
    m_iMediaType = iMediaType;

    // Backgrounds come from their own folder and request, so the filters are neither filled nor
    // read, and the search label is disarmed because a search would replace the list with library
    // media.
    if (strResourceMuBan == QLatin1String("backgroundImg")) {
        setSearchArmed(false);
        backgroundList();
        return;
    }
    setSearchArmed(true);
    // Kinds count from 1 and combo positions from 0, so kind 1 (pictures) is position 0. confirm()
    // adds the 1 back when it hands over a choice.
    m_iMediaTypeIndex = iMediaType - 1;
    fillFilterLists();
    selectIfInside(ui->comboBox_media_type, m_iMediaTypeIndex);
    // A picture request keeps to pictures; the new-character card takes any kind. Decided per
    // request, so an earlier picture request does not lock the kind for the card.
    ui->comboBox_media_type->setEnabled(!(strResourceMuBan != QLatin1String("shengzi") && m_iMediaTypeIndex == 0));
    search();
}

void CImportResourceDialog::setSearchArmed(bool armed)
{
    // eventFilter() asks this flag before it searches; the style only shows the same state.
    m_searchArmed = armed;
    ui->label_search->setStyleSheet(QLatin1String(kSearchStyle) + (armed ? QLatin1String(kSearchHover) : QLatin1String()));
}

void CImportResourceDialog::fillFilterLists()
{
    // Each list once in the dialog's life; one whose request failed is asked for again next time.
    // A list is set before its combo is filled: the first entry runs the cascade, which reads it.
    if (m_mediaTypeList.isEmpty()) {
        // The order of the fills matters. Each of the app type, subject, grade and term fills runs
        // comboBoxIndexChanged(), which stops while the unit combo is still empty and so reads as
        // 0. The lessons are first asked for once the unit list is in.
        m_mediaTypeList = mediaTypes(5);
        fillCombo(ui->comboBox_media_type, m_mediaTypeList);
    }
    if (m_appTypeList.isEmpty()) {
        m_appTypeList = mediaTypes(1);
        fillCombo(ui->comboBox_app_type, m_appTypeList);
    }
    if (m_kmList.isEmpty()) {
        m_kmList = mediaTypes(2);
        fillCombo(ui->comboBox_km_name, m_kmList);
    }
    if (m_nianJiList.isEmpty()) {
        m_nianJiList = mediaTypes(3);
        fillCombo(ui->comboBox_nian_ji, m_nianJiList);
        // Preselects the course's grade, taking ids to run from 1 in list order: id 3 selects
        // position 2. This happens only when the list is first filled, so a grade the teacher
        // picks later survives the next run. The term below works the same way.
        selectIfInside(ui->comboBox_nian_ji, projectCourse.nianji_id - 1);
    }
    if (m_xueQiList.isEmpty()) {
        m_xueQiList = mediaTypes(4);
        fillCombo(ui->comboBox_xueqi, m_xueQiList);
        selectIfInside(ui->comboBox_xueqi, projectCourse.xueqi_id - 1);
    }
    if (m_danYuanList.isEmpty()) {
        struSqlParam param;
        param.strParam1 = QStringLiteral("dan_yuan");
        m_danYuanList = distinctValues(param);
        fillCombo(ui->comboBox_dan_yuan, m_danYuanList);
    }
    if (m_yearList.isEmpty()) {
        struSqlParam param;
        param.strParam1 = QStringLiteral("year");
        m_yearList = distinctValues(param);
        fillCombo(ui->comboBox_year, m_yearList);
    }
}

void CImportResourceDialog::readUpperFilters()
{
    // Leaves id as it was when nothing is selected or the position lies beyond the list, while
    // index does take the new position, -1 included.
    auto idOf = [](const QComboBox *combo, const QList<struMediaType> &list, int &index, int &id) {
        index = combo->currentIndex();
        if (index >= 0 && index < list.size())
            id = list.at(index).resource_id;
    };
    idOf(ui->comboBox_app_type, m_appTypeList, m_iAppTypeIndex, m_iAppTypeId);
    m_iKmIndex = ui->comboBox_km_name->currentIndex();
    m_strKmName = ui->comboBox_km_name->currentText();
    idOf(ui->comboBox_nian_ji, m_nianJiList, m_iNianjiIndex, m_iNianjiId);
    idOf(ui->comboBox_xueqi, m_xueQiList, m_iXueqiIndex, m_iXueqiId);
    m_iDanYuanIndex = ui->comboBox_dan_yuan->currentIndex();
    // The unit has no id, its text is the number. Empty or non-numeric text gives 0, which
    // upperFiltersSet() counts as not set.
    m_iDanYuan = ui->comboBox_dan_yuan->currentText().toInt();
}

// True once all five filters above the lesson hold a value. Lessons and modules are requested only
// then, which spares the platform a request for each half-filled state.
bool CImportResourceDialog::upperFiltersSet() const
{
    return m_iAppTypeId > 0 && !m_strKmName.isEmpty() && m_iNianjiId > 0 && m_iXueqiId > 0 && m_iDanYuan > 0;
}

// The shared part of the lesson and module requests; column is the field whose distinct values are
// wanted. search() lays its fields out differently: there strParam1 is the subject, so this param
// cannot be reused for it.
struSqlParam CImportResourceDialog::upperFilterParam(const QString &column) const
{
    struSqlParam param;
    param.strParam1 = column;
    param.iParam1 = m_iAppTypeId;
    param.strParam2 = m_strKmName;
    param.iParam2 = m_iNianjiId;
    param.iParam3 = m_iXueqiId;
    param.iParam4 = m_iDanYuan;
    return param;
}

// Refills the lessons for the current upper filters. While one of them is unset it returns early
// and the lesson and module combos keep their entries.
void CImportResourceDialog::comboBoxIndexChanged(QString str)
{
    Q_UNUSED(str);
    readUpperFilters();
    if (!upperFiltersSet())
        return;
    // Clearing a combo that had a current entry emits index -1, so comboBoxKwIndexChanged() runs
    // at once, finds no lesson text and returns without a request.
    ui->comboBox_kw_name->clear();
    m_kwList.clear();
    ui->comboBox_module_name->clear();
    m_moduleList.clear();
    struSqlParam param = upperFilterParam(QStringLiteral("kw_name"));
    m_kwList = distinctValues(param);
    // Adding the first lesson makes it current, and that signal loads its modules through
    // comboBoxKwIndexChanged(); no separate call is needed.
    fillCombo(ui->comboBox_kw_name, m_kwList);
}

// Refills the modules for the chosen lesson. The old ones go before the checks, so an empty lesson
// leaves the module combo empty instead of showing modules of another lesson.
void CImportResourceDialog::comboBoxKwIndexChanged(QString str)
{
    Q_UNUSED(str);
    readUpperFilters();
    m_moduleList.clear();
    ui->comboBox_module_name->clear();
    const QString lesson = ui->comboBox_kw_name->currentText();
    if (!upperFiltersSet() || lesson.isEmpty())
        return;
    struSqlParam param = upperFilterParam(QStringLiteral("module_name"));
    param.strParam3 = lesson;
    m_moduleList = distinctValues(param);
    fillCombo(ui->comboBox_module_name, m_moduleList);
}

// Reads each filter into its member, asks the platform once and passes the rows to showList(). The
// members matter afterwards too: searchFolder() builds the library folder from them, so they have
// to be read before it is called.
void CImportResourceDialog::search()
{
    // The number is kept in a local because m_generation can move on during the request; only if
    // both still agree may the rows reach the grid.
    const int generation = ++m_generation;
    readUpperFilters();
    m_iKwIndex = ui->comboBox_kw_name->currentIndex();
    m_strKwName = ui->comboBox_kw_name->currentText();
    m_iModuleIndex = ui->comboBox_module_name->currentIndex();
    m_strModuleName = ui->comboBox_module_name->currentText();
    m_iMediaTypeIndex = ui->comboBox_media_type->currentIndex();
    if (m_iMediaTypeIndex >= 0 && m_iMediaTypeIndex < m_mediaTypeList.size())
        m_iMediaTypeId = m_mediaTypeList.at(m_iMediaTypeIndex).resource_id;
    m_iYear = ui->comboBox_year->currentText().toInt();
    m_strMediaName = ui->lineEdit_media_name->text().trimmed();

    // Emptied before the request, so a failed one ends in an empty list and the "no data" label,
    // not in the rows of the last search.
    m_resourceList.clear();
    struSqlParam param;
    param.iParam1 = m_iAppTypeId;
    param.strParam1 = m_strKmName;
    param.iParam2 = m_iNianjiId;
    param.iParam3 = m_iXueqiId;
    param.iParam4 = m_iDanYuan;
    param.strParam2 = m_strKwName;
    param.strParam3 = m_strModuleName;
    param.iParam5 = m_iMediaTypeId;
    param.iParam6 = m_iYear;
    param.strParam4 = m_strMediaName;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYMEDIARESOURCE, param);
    if (!reply.isEmpty())
        CDataInterface::QueryMediaResourceList(reply, m_resourceList);
    if (generation != m_generation)
        return;   // another list was asked for while this one was on its way

    List list;
    list.generation = generation;
    list.records = m_resourceList;
    list.subFolder = searchFolder();
    // Kind id 1 is pictures: those rows get thumbnails from the mirror, the rest become plain
    // radio buttons with a caption.
    list.pictures = m_iMediaTypeId == 1;
    showList(list);
}

// The counterpart of search() for backgrounds: a different request, a folder that depends on
// iMuBanType alone, and rows that are always treated as pictures.
void CImportResourceDialog::backgroundList()
{
    const int generation = ++m_generation;
    m_resourceList.clear();
    struSqlParam param;
    param.iParam1 = 1;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYUPLOADRESOURCE, param);
    if (!reply.isEmpty())
        CDataInterface::QueryUploadResourceList(reply, m_resourceList);
    if (generation != m_generation)
        return;
    List list;
    list.generation = generation;
    list.records = m_resourceList;
    list.subFolder = MediaLibraryFolders::backgroundFolder(iMuBanType);
    list.pictures = true;
    showList(list);
}

// Takes over a new list: the old tiles and choices go, rows whose name is no bare file name are
// logged and dropped, and the first page is shown. If the folder itself is no plain path, the
// whole list is dropped and m_ftpPath stays empty, so neither a mirror path nor a server path is
// built from it.
void CImportResourceDialog::showList(const List &given)
{
    List list = given;
    clearGrid();
    m_chosen.clear();
    m_listSubFolder = list.subFolder;
    m_listPictures = list.pictures;
    const bool safe = MediaLibraryFolders::isSafe(list.subFolder);
    m_ftpPath = safe ? MediaLibraryFolders::serverRoot() + list.subFolder + QLatin1Char('/') : QString();

    // A row becomes a tile only when its name is a file name of that folder.
    QList<struMediaResource> usable;
    for (const struMediaResource &record : qAsConst(list.records)) {
        if (MediaFileCopy::isBareFileName(record.media_name)) {
            usable << record;
        } else {
            qCWarning(lcLibrary) << "media library row" << record.ID << "names no file:" << record.media_name;
            CMethodJieXi::writeSystemLog(QStringLiteral("media library row %1 names no file: %2").arg(record.ID).arg(record.media_name));
        }
    }
    list.records = usable;
    if (!safe) {
        qCWarning(lcLibrary) << "media library folder is no plain path:" << list.subFolder;
        CMethodJieXi::writeSystemLog(QStringLiteral("media library folder is no plain path: %1").arg(list.subFolder));
    }
    // confirm() and the page functions work on this filtered copy, so what they see has passed the
    // name check above.
    m_list = safe ? list : List();
    m_page = 0;
    updatePageBar();
    if (!safe || list.records.isEmpty()) {
        ui->label_no_data->show();
        return;
    }
    ui->label_no_data->hide();
    showPage();
}

// Rounds up: with a page size of 10, 21 rows give (21 + 9) / 10 = 3 pages, 20 rows give 2, and no
// rows give 0.
int CImportResourceDialog::pageCount() const
{
    return (m_list.records.size() + pageSize - 1) / pageSize;
}

// Keeps the generation, folder and kind of the whole list and cuts only the rows. mid() shortens
// the last page and returns nothing for a page past the end.
CImportResourceDialog::List CImportResourceDialog::pageOf(const List &list, int page) const
{
    List out = list;
    out.page = page;
    out.records = list.records.mid(page * pageSize, pageSize);
    return out;
}

// Draws page m_page of m_list. Rows that are not pictures need no files and are drawn at once. For
// pictures, a mirror folder that already exists is drawn first and completed later; without one
// the grid stays empty until fetched() fills it.
void CImportResourceDialog::showPage()
{
    clearGrid();
    updatePageBar();
    const List page = pageOf(m_list, m_page);
    if (page.records.isEmpty())
        return;
    if (!page.pictures) {
        fillGrid(page);
        return;
    }

    // Pictures are shown from the mirror; the page's files it lacks are fetched by name.
    const QString local = MediaLibraryFolders::mirrorRoot() + page.subFolder;
    // Asked before the download starts, so the answer still tells whether this folder was there
    // before this call.
    const bool folderThere = QFileInfo(local).isDir();
    QStringList missing;
    for (const struMediaResource &record : page.records) {
        const QFileInfo file(local + QLatin1Char('/') + record.media_name);
        // An empty file counts as missing and is fetched again. Two rows can name the same file;
        // it is requested once.
        if ((!file.isFile() || file.size() == 0) && !missing.contains(record.media_name))
            missing << record.media_name;
    }
    // A folder fetched before shows its page at once; what it lacks comes in behind.
    if (folderThere)
        fillGrid(page);
    if (missing.isEmpty())
        return;
    // One download per folder and page. The line break keeps the two parts apart, and reload()
    // relies on it to find all downloads of a folder.
    const QString key = page.subFolder + QLatin1Char('\n') + QString::number(page.page);
    // Set before the check for a running download, so that fetched() recognises the page as wanted
    // even when an earlier visit started the download.
    m_waiting = page;
    const QPointer<MirrorDownload> running = m_downloads.value(key);
    if (running && running->isRunning())
        return;   // the download on its way fills this page
    auto *download = new MirrorDownload(MediaLibraryFolders::serverRoot() + page.subFolder + QLatin1Char('/'), local,
                                        missing, this);
    // page is captured by value: m_list can be replaced before the download ends. deleteLater() is
    // needed because the slot runs inside the download's own signal.
    connect(download, &MirrorDownload::finished, this, [this, download, key, page](bool ok, const QString &error) {
        download->deleteLater();
        fetched(key, page, ok, error);
    });
    m_downloads.insert(key, download);
    download->start();
}

// Ends one page's download. Its map entry goes first, so that the next showPage() can start a new
// one. The files then fill the grid only if the same list, folder and page are still wanted;
// otherwise they just stay in the mirror.
void CImportResourceDialog::fetched(const QString &key, const List &page, bool ok, const QString &error)
{
    m_downloads.remove(key);
    const QString local = MediaLibraryFolders::mirrorRoot() + page.subFolder;
    if (!ok) {
        qCWarning(lcLibrary) << "media library files not fetched:" << page.subFolder << error;
        CMethodJieXi::writeSystemLog(QStringLiteral("media library folder %1 not fetched: %2").arg(page.subFolder, error));
        // A folder that got nothing goes: the next time fetches it again, and shows nothing before.
        QDir().rmdir(local);
    }
    if (m_waiting.generation != m_generation || m_waiting.subFolder != page.subFolder || m_waiting.page != page.page
        || m_page != page.page)
        return;   // a later list or page is on screen: this download fills nothing
    m_waiting = List();
    if (!tiles().isEmpty()) {
        // The page was shown from the mirror: its missing pictures arrived behind it.
        refreshThumbnails();
        return;
    }
    // Reached only when nothing was drawn before. One file that arrived is enough to draw the
    // page, even after a failed download; tiles without a file stay without a thumbnail.
    bool anyThere = false;
    for (const struMediaResource &record : page.records)
        anyThere = anyThere || QFileInfo(local + QLatin1Char('/') + record.media_name).isFile();
    if (!anyThere) {
        ui->label_no_data->show();
        return;
    }
    fillGrid(page);
}

QString CImportResourceDialog::localPicture(const QString &subFolder, const QString &name) const
{
    return MediaLibraryFolders::mirrorRoot() + subFolder + QLatin1Char('/') + name;
}

// Starts a picture's thumbnail at most once. It can be called again at will: a label already
// waiting or finished returns at once, and one whose file is missing keeps ThumbnailNone, so
// refreshThumbnails() can retry it.
void CImportResourceDialog::loadThumbnail(QLabel *picture, const QString &path)
{
    // The thumbnail is drawn from the file, not named in a style sheet, so no file name can end
    // the style. It comes through the programs' picture cache, decoded off the GUI thread at
    // the tile's size, so the dialog answers while the pictures come; a tile that goes drops its
    // decoding; a picture beyond the bound gets a word instead.
    if (picture->property(kThumbnailState).toInt() != ThumbnailNone)
        return;
    const QFileInfo info(path);
    if (!info.exists() || (info.isFile() && info.size() == 0))
        return;   // not in the mirror yet: the download's end asks again
    picture->setProperty(kThumbnailState, ThumbnailComing);
    // The decoded signal is matched against this path, so it has to be the same string that
    // showThumbnail() passes to the cache.
    picture->setProperty(kThumbnailFile, path);
    // Once the tiles stand: the page shows before any file is opened.
    QTimer::singleShot(0, picture, [this, picture] { showThumbnail(picture); });
}

// Called once from loadThumbnail()'s timer and again when the cache reports the file decoded.
// While the picture is still coming the state stays ThumbnailComing, which is what lets the second
// call find this label.
void CImportResourceDialog::showThumbnail(QLabel *picture)
{
    const QString path = picture->property(kThumbnailFile).toString();
    // The label has the fixed size kThumbnailSize, the size confirm() asks for as well, so both
    // look up the same thumbnail.
    const QSize fit = picture->size();
    // Reached beneath the mirror without a link: names come from the platform.
    const PictureCache::Picture shown =
        PictureCache::instance()->picture(path, fit, PictureCache::Within, PictureFile::NoOptions,
                                          MediaLibraryFolders::mirrorRoot(), picture, PictureCache::OffThisThread);
    if (shown.coming)
        return;
    // Set for failures too: the label then shows a word, and a later refresh does not try the file
    // again.
    picture->setProperty(kThumbnailState, ThumbnailShown);
    if (!shown.image.isNull()) {
        QImage image = shown.image;
        // A small picture fills the tile as before.
        if (image.width() < fit.width() && image.height() < fit.height())
            image = image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture->setPixmap(QPixmap::fromImage(image));
        return;
    }
    qCWarning(lcLibrary) << "media library picture not shown:" << path << shown.error;
    CMethodJieXi::writeSystemLog(QStringLiteral("media library picture %1 not shown: %2").arg(path, shown.error));
    picture->setText(shown.tooLarge ? tr("图片太大") : tr("无法预览"));
    picture->setToolTip(shown.teacherText.isEmpty() ? picture->text() : shown.teacherText);
}

void CImportResourceDialog::refreshThumbnails()
{
    for (QWidget *tile : tiles()) {
        for (QLabel *picture : tile->findChildren<QLabel *>()) {
            // fillGrid() gives this name prefix to picture labels only; captions are skipped by
            // it. The two places have to agree on the prefix.
            if (picture->objectName().startsWith(QLatin1String("label_tupian_")))
                loadThumbnail(picture, localPicture(m_listSubFolder, picture->property(kMediaName).toString()));
        }
    }
}

// The tiles now in the grid. The spacer at its end has no widget and is skipped; tiles that
// clearGrid() took out are gone from here at once, though they are deleted later.
QList<QWidget *> CImportResourceDialog::tiles() const
{
    QList<QWidget *> out;
    QGridLayout *grid = ui->gridLayout_resource;
    for (int i = 0; i < grid->count(); ++i) {
        if (QWidget *tile = grid->itemAt(i)->widget())
            out << tile;
    }
    return out;
}

// Ties a button to m_chosen. kMediaName must be set on it beforehand, since the name is read here
// and captured.
void CImportResourceDialog::keepChoice(QAbstractButton *choice)
{
    // A choice stays while the teacher turns the pages; one radio choice for the whole list.
    const QString name = choice->property(kMediaName).toString();
    // Restored before the connection is made, so bringing back the mark does not run the handler
    // below.
    choice->setChecked(m_chosen.contains(name));
    const bool single = qobject_cast<QRadioButton *>(choice) != nullptr;
    connect(choice, &QAbstractButton::toggled, this, [this, name, single](bool on) {
        // The button group only knows the radio buttons of the page on screen. A choice made on
        // another page has no button any more and is dropped by this clear.
        if (on && single)
            m_chosen.clear();
        if (on)
            m_chosen.insert(name);
        else
            m_chosen.remove(name);
    });
}

// Appends a tile for each row at m_iRow and m_iColumn. It expects an emptied grid, because only
// clearGrid() sets those two back to 0.
void CImportResourceDialog::fillGrid(const List &list)
{
    QGridLayout *grid = ui->gridLayout_resource;
    for (const struMediaResource &record : list.records) {
        // The running number makes the name unique even when an id repeats, and clearGrid() does
        // not reset it, so new tiles do not share names with old ones still waiting for deletion.
        // The fifth tile, for row 812, is "frame_5_812".
        const QString suffix = QStringLiteral("%1_%2").arg(++m_tileCount).arg(record.ID);
        auto *frame = new QFrame(ui->widget_resource);
        frame->setObjectName(QStringLiteral("frame_") + suffix);
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // Selected by object name, so the border is drawn on the frame and not on the labels and
        // buttons inside it.
        frame->setStyleSheet(QStringLiteral("#frame_%1{border:1px solid #c9c9c9;}").arg(suffix));
        auto *layout = new QGridLayout(frame);
        layout->setObjectName(QStringLiteral("gridLayout_") + suffix);
        const QString text = buttonText(MediaLibraryFolders::caption(record.media_name));
        if (list.pictures) {
            frame->setMinimumSize(120, 120);
            frame->setMaximumWidth(150);
            auto *picture = new QLabel(frame);
            picture->setObjectName(QStringLiteral("label_tupian_") + suffix);
            picture->setFixedSize(kThumbnailSize);
            picture->setAlignment(Qt::AlignCenter);
            picture->setProperty(kMediaName, record.media_name);
            loadThumbnail(picture, localPicture(list.subFolder, record.media_name));
            layout->addWidget(picture, 0, 0, 1, 2);
            auto *caption = new QLabel(frame);
            caption->setObjectName(QStringLiteral("label_text_") + suffix);
            QFont font = m_font;
            font.setPixelSize(10);
            caption->setFont(font);
            caption->setAlignment(Qt::AlignCenter);
            caption->setWordWrap(true);
            layout->addWidget(caption, 1, 1);
            QAbstractButton *choice;
            // confirm() derives its checkBoxes flag from the same test; both have to change
            // together.
            if (m_iType == 1) {
                choice = new QCheckBox(text, frame);
                choice->setObjectName(QStringLiteral("checkBox_") + suffix);
            } else {
                choice = new QRadioButton(text, frame);
                choice->setObjectName(QStringLiteral("radio_") + suffix);
                m_pButtonGroup->addButton(choice);
            }
            choice->setProperty(kMediaName, record.media_name);
            keepChoice(choice);
            layout->addWidget(choice, 1, 0);
        } else {
            frame->setMinimumSize(120, 30);
            frame->setMaximumWidth(120);
            auto *choice = new QRadioButton(text, frame);
            choice->setObjectName(QStringLiteral("radio_") + suffix);
            choice->setFixedSize(100, 60);
            QFont font = m_font;
            font.setPixelSize(12);
            choice->setFont(font);
            choice->setProperty(kMediaName, record.media_name);
            m_pButtonGroup->addButton(choice);
            keepChoice(choice);
            layout->addWidget(choice, 0, 0);
        }
        // Seven tiles to a row, columns 0 to 6: nine tiles put seven in row 0 and two in row 1,
        // and the spacer below goes to row 2 to push them up.
        if (m_iColumn == 7) {
            ++m_iRow;
            m_iColumn = 0;
        }
        grid->addWidget(frame, m_iRow, m_iColumn, 1, 1);
        ++m_iColumn;
    }
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), m_iRow + 1, 0);
    // The tiles stand from the left; the room a short row leaves goes to the right.
    grid->setColumnStretch(7, 1);
}

// Builds the page bar in code and puts it into widget_2's layout. It starts hidden;
// updatePageBar() shows it once a list has more than one page.
void CImportResourceDialog::makePageBar()
{
    m_pageBar = new QWidget(ui->widget_2);
    m_pageBar->setObjectName(QStringLiteral("widget_pages"));
    auto *layout = new QHBoxLayout(m_pageBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_previousPage = new QLabel(tr("上一页"), m_pageBar);
    m_previousPage->setObjectName(QStringLiteral("label_previous_page"));
    m_pageLabel = new QLabel(m_pageBar);
    m_pageLabel->setObjectName(QStringLiteral("label_page"));
    m_nextPage = new QLabel(tr("下一页"), m_pageBar);
    m_nextPage->setObjectName(QStringLiteral("label_next_page"));
    for (QLabel *label : {m_previousPage, m_pageLabel, m_nextPage}) {
        label->setFont(ui->label_search->font());
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    for (QLabel *label : {m_previousPage, m_nextPage}) {
        label->setCursor(Qt::PointingHandCursor);
        // Page turns come through eventFilter() like the other label clicks.
        label->installEventFilter(this);
    }
    m_pageLabel->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);"));
    // Between the spacer and "查询".
    auto *buttons = qobject_cast<QBoxLayout *>(ui->widget_2->layout());
    const int at = buttons ? buttons->indexOf(ui->label_search) : -1;
    if (buttons && at >= 0)
        buttons->insertWidget(at, m_pageBar);
    m_pageBar->hide();
}

// Has to run after each change of m_list or m_page. On the first of three pages it shows "1/3页"
// with the previous label grey. Grey is only a look: eventFilter() does the range check.
void CImportResourceDialog::updatePageBar()
{
    const int pages = pageCount();
    m_pageBar->setVisible(pages > 1);
    // An empty list has 0 pages, so the total is raised to 1 and the text reads "1/1页".
    m_pageLabel->setText(tr("%1/%2页").arg(m_page + 1).arg(qMax(pages, 1)));
    const QString on = QStringLiteral("color: #FF7A57;");
    const QString off = QStringLiteral("color: #c9c9c9;");
    m_previousPage->setStyleSheet(m_page > 0 ? on : off);
    m_nextPage->setStyleSheet(m_page + 1 < pages ? on : off);
}

// Empties the grid but leaves m_chosen alone, because it also runs on each page turn. Callers that
// drop the list clear the choices themselves.
void CImportResourceDialog::clearGrid()
{
    // Thumbnails of the tiles that go are not decoded any more: each tile's picture waits for
    // its own.
    QGridLayout *grid = ui->gridLayout_resource;
    while (QLayoutItem *item = grid->takeAt(0)) {
        if (QWidget *tile = item->widget()) {
            for (QAbstractButton *button : tile->findChildren<QAbstractButton *>()) {
                // Keeps a departing button from reaching the handler of keepChoice() and changing
                // a choice that has to outlive the tile.
                button->blockSignals(true);
                m_pButtonGroup->removeButton(button);
            }
            tile->hide();
            tile->deleteLater();
        }
        // Frees only the layout item; the tile is a child of widget_resource and needs its own
        // deleteLater() above.
        delete item;
    }
    m_iRow = 0;
    m_iColumn = 0;
}

// Turns the choices into m_choice and ends the run. It can run several times for one click: while
// chosen pictures are still being decoded it returns without an answer, and the decoded signal
// calls it again. Each pass starts from nothing, so half-built results are not carried over.
void CImportResourceDialog::confirm()
{
    // A refusal below hands over nothing: the run's answer is only what this confirm chose.
    m_choice = MediaChoice();
    // In list order, from every page; check boxes for several pictures, radio buttons otherwise.
    const bool checkBoxes = m_listPictures && m_iType == 1;
    QList<struChosenResource> chosen;
    QSet<QString> handed;
    m_confirmWaiting = -1;
    m_confirmFiles.clear();
    for (const struMediaResource &record : qAsConst(m_list.records)) {
        // The same file can appear in several rows; handed lets it through once.
        const QString &name = record.media_name;
        if (!m_chosen.contains(name) || handed.contains(name))
            continue;
        handed.insert(name);
        if (m_listPictures) {
            // Whether the copy is a picture the pages can show is what its tile is told: the
            // cache looks at the file once for its thumbnail, off the GUI thread unless the file
            // is small. A picture beyond the bound is not handed over, and the teacher is told.
            const QString file = localPicture(m_listSubFolder, name);
            const PictureCache::Picture looked =
                PictureCache::instance()->picture(file, kThumbnailSize, PictureCache::Within, PictureFile::NoOptions,
                                                  MediaLibraryFolders::mirrorRoot(), this);
            // The loop goes on after a picture that is still coming, so that the remaining chosen
            // ones are requested in the same pass.
            if (looked.coming) {
                m_confirmWaiting = m_generation;
                m_confirmFiles.insert(file);
                continue;
            }
            // Once one picture is pending this pass cannot finish, so notices are left to a later
            // pass, which looks at each picture again; otherwise the teacher could see the same
            // notice twice.
            if (m_confirmWaiting >= 0)
                continue;
            if (looked.tooLarge) {
                DialogRunner::showNotice(looked.teacherText);
                return;
            }
            if (!checkBoxes && looked.image.isNull()) {
                DialogRunner::showNotice(tr("无法获取资源,请点击右边'重新加载资源'"));
                return;
            }
        }
        if (checkBoxes) {
            chosen << struChosenResource{name, m_ftpPath, 1};
            continue;
        }
        // Position plus 1 is the kind, the reverse of InitDialog(): kind 2 selected position 1 and
        // is handed over as 2.
        chosen << struChosenResource{name, m_ftpPath, ui->comboBox_media_type->currentIndex() + 1};
    }
    if (m_confirmWaiting >= 0)
        return;
    // The list is finished with: a request or download still on its way now carries an old number
    // and fills nothing.
    ++m_generation;
    m_chosen.clear();
    clearGrid();
    // 确定 with nothing chosen closes the dialog as a close does.
    if (chosen.isEmpty()) {
        reject();
        return;
    }
    m_choice.source = MediaChoice::Library;
    m_choice.files = chosen;
    accept();
}

// Lets the teacher pick files from the disk in place of the library. Kinds other than 1 to 3
// return before a file dialog opens. Cancelling leaves m_choice empty and the dialog open, with
// its tiles and choices as they were.
void CImportResourceDialog::chooseLocalFiles()
{
    m_choice = MediaChoice();
    const QString folder = MediaBoxFolder::start(m_iMediaType);
    QString caption;
    QString filter;
    bool several = false;
    switch (m_iMediaType) {
    case 1:
        caption = tr("选择图片");
        filter = FolderChoice::pictureFilter();
        // Only pictures can be picked several at a time, and only when iType is not 0.
        several = m_iType != 0;
        break;
    case 2:
        caption = tr("选择视频");
        filter = tr("视频文件(*.mp4)");
        break;
    case 3:
        caption = tr("选择音频");
        filter = tr("音频文件(*.mp3)");
        break;
    default:
        return;
    }
    QStringList files;
    if (fileChooser()) {
        files = fileChooser()(caption, folder, filter, several);
    } else if (several) {
        files = QFileDialog::getOpenFileNames(this, caption, folder, filter);
    } else {
        const QString file = QFileDialog::getOpenFileName(this, caption, folder, filter);
        if (!file.isEmpty())
            files << file;
    }
    m_pBgWidget->setPressed(false);
    g_dialogDragEnabled = false;
    QList<struChosenResource> records;
    MediaBoxFolder::remember(m_iMediaType, files.isEmpty() ? QString() : files.last());
    for (const QString &file : files)
        records << struChosenResource{file.mid(file.lastIndexOf(QLatin1Char('/')) + 1), file, 1};
    if (records.isEmpty())
        return;
    m_choice.source = MediaChoice::LocalDisk;
    m_choice.files = records;
    ++m_generation;
    clearGrid();
    accept();
}

// Builds the folder from the filter members, not from the combos, so readUpperFilters() and
// search() must have stored the values first.
QString CImportResourceDialog::searchFolder() const
{
    MediaLibraryFolders::Search folder;
    folder.appTypeId = m_iAppTypeId;
    folder.subject = m_strKmName;
    folder.year = m_iYear;
    folder.gradeId = m_iNianjiId;
    folder.termId = m_iXueqiId;
    folder.unit = m_iDanYuan;
    folder.lesson = m_strKwName;
    folder.module = m_strModuleName;
    folder.kindId = m_iMediaTypeId;
    return MediaLibraryFolders::searchFolder(folder);
}

// Removes the mirrored folder and asks for the list again, so showPage() finds the files missing
// and downloads them anew.
void CImportResourceDialog::reload()
{
    const bool background = m_strCurrentMuBan == QLatin1String("backgroundImg");
    QString subFolder = background ? MediaLibraryFolders::backgroundFolder(iMuBanType) : m_listSubFolder;
    if (!background) {
        // The folder of the last search, from the values it was made with.
        subFolder = searchFolder();
    }
    setSearchArmed(!background);
    // Downloads still filling the folder stop before the folder goes.
    const QString prefix = subFolder + QLatin1Char('\n');
    // keys() returns a copy, so entries can be taken out during the loop. The line break that ends
    // the prefix keeps folder "a/b" from matching "a/bc". Deleting a download also ends its
    // connection, so fetched() is not called for it.
    for (const QString &key : m_downloads.keys()) {
        if (key.startsWith(prefix))
            delete m_downloads.take(key).data();
    }
    MediaLibraryFolders::removeMirrorFolder(subFolder);
    clearGrid();
    if (background)
        backgroundList();
    else
        search();
}

// The dialog's click handling: each watched label acts on the press of any mouse button, other
// events go to QDialog.
bool CImportResourceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    if (watched == ui->label_popup_close) {
        // Closing withdraws any answer and outdates work still on its way, including a confirm
        // that waits for a picture, which could otherwise accept the dialog after it was closed.
        ++m_generation;
        m_choice = MediaChoice();
        clearGrid();
        reject();
    } else if (watched == ui->label_search) {
        if (m_searchArmed) {
            clearGrid();
            search();
        }
    } else if (watched == ui->label_queding) {
        confirm();
    } else if (watched == ui->label_import_local) {
        chooseLocalFiles();
    } else if (watched == ui->label_reload_resource) {
        reload();
    } else if (watched == m_previousPage || watched == m_nextPage) {
        const int page = m_page + (watched == m_nextPage ? 1 : -1);
        // Both page labels stay clickable at the ends of the list; a step to page -1 or past the
        // last page is ignored here.
        if (page >= 0 && page < pageCount()) {
            m_page = page;
            showPage();
        }
    } else if (watched == ui->widget) {
        m_pBgWidget->setPressed(true);
        g_dialogDragEnabled = true;
    }
    // The press is not swallowed, so the label and its parents still receive it.
    return false;
}
