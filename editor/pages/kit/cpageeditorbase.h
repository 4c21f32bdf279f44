#pragma once

#include "courserecords.h"
#include "datavalue.h"
#include "keptmembers.h"
#include "mediaanswer.h"
#include "pagedatafile.h"
#include "pagefileversions.h"
#include "pageplace.h"
#include "stageditems.h"

#include <QDialog>
#include <QFlags>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class PageLiteralWriter;
class QTextEdit;
class ToolTextFocus;

// What every page editor offers the editor window, and how an editor is written.
//
// Life: an editor is made once (no parent) on the first page of its keys and stacked in the
// window's page area. Opening a page: the window saves the page being left (when that fails
// the page stays on screen), then load(): resetPage(), loadPage(), and the page is built once
// (savePage) as it stands after loading. Saving (a page left, the save tool, the window
// closing): save() builds the page again and writes only what the teacher changed since it
// was loaded (or last written), after a backup of the file: looking at a page never changes
// its file, a template's "lx_Data = {}" included. Only a file that is not there yet is written
// in the editor's form on a visit. Members of the file the editor does not write, at any depth,
// are written back as they were (keptmembers.h); what the page's form cannot hold is told when
// the page opens.
//
// A visit changes nothing anywhere else either: resetPage(), loadPage() and the page built
// after loading (savePage) change no course record (keWenNeiRongList, curNeiRongList,
// curKeWenNeiRongInfo), no template type or variant, make or remove no folder or file, and
// move no page; the variant a page is in is read from its folder, never switched to. savePage()
// has no effect but what it hands to writePageData(). Only the teacher moves a page to another
// template folder (movePageFolder(), refused while a page is being read).
//
// Writing an editor (one library per family in editor/pages/<family>/):
//  - derive from CPageEditorBase (an editor of sub-pages also from SubPageStripEditor); set
//    the object name to the class name in the constructor;
//  - loadPage() / savePage(): call the editor's own load and save slots (importXValue,
//    setXValue) for the page key, so a page is always read and written in the same shape;
//    resetPage() is the clearing before every load;
//  - read: readPageData(dataFile) gives the reader's values (never a script engine); a missing
//    key reads "" or an empty list. A file that is missing gives the box "导入文件出错"; a file
//    that is there but no data (or too large) opens empty with a notice saying what is wrong,
//    and so does a file the page shows none of (another shape, another page kind's variable);
//    either is kept as it is until the teacher changes the page (the base does all of this).
//    A single-line field made while loading is made with PageLayoutTools::wholeText, so that
//    it holds a long text whole;
//  - write: in savePage() build the literal with PageLiteralWriter (pageliteralwriter.h) in
//    the order and spacing of the page's format and hand it to writePageData(dataFile, w):
//    values go through the one escaper, never join strings;
//  - text tools: textTools() names the window's tools that act on the editor ({} for none);
//    for those, textToolKey(), toolTextEdit() (run the page's focus routine, textEditFocusIn
//    or editSelectionChanged, and answer the box), selectedText() (red tool),
//    insertPopUpMark(), importText(); every text box the tools act on is given that role
//    when it is made (toolFocus()->addBox()), and the focus routines ask toolFocus()->box()
//    which box that is, never a field's name;
//  - media: requestMediaFile(tag, key, kind, index) asks; mediaTargets() names the keys the
//    editor and its pop-ups ask with and who answers each; answer by overriding the
//    MediaAnswer functions of the key's row (mediaanswer.h, mediatargettable.h);
//  - signals the window connects: uploadResourceFileSignal, updateKeWenNeiRongInfoListSignal
//    (the teacher moved the page to another template folder, sent by movePageFolder(): the
//    window saves it there from then on),
//    setShengDiaoSignal, importShengZiInfoLayoutSignal, danYuanKeWenSignal (unitsChanged()
//    follows);
//  - register: one row {"CClassName", factory} in PageEditorTable::rows() and the family's
//    library in editor/pages/table/CMakeLists.txt; dialogs of the family (tone chooser, paste
//    box, text import, media library, about-us page) with a row in
//    PageEditorTable::dialogRows(). No file of the window changes.
// The editor's test calls PageEditorContract::problems() (the page tests' support library,
// tests/editor/pages/support), which names what the editor forgot of all this;
// PageEditorContract::visitChanges() names what a visit changed (every page kind is visited so
// in tst_everypagekind).
class CPageEditorBase : public QDialog, public MediaAnswer
{
    Q_OBJECT
    // The tests' visit places the staged items as the first paint would (m_staged).
    friend class PageEditorContract;

public:
    explicit CPageEditorBase(QWidget *parent = nullptr);
    ~CPageEditorBase() override;

    // The page data file of the page on screen ("" before the first load).
    QString loadedDataFile() const { return m_loadedDataFile; }
    QString loadedPageKey() const { return m_loadedPageKey; }
    // The page on screen moved to another folder (another template variant): its next save
    // goes to dataFile. The window calls it; an editor never needs to.
    void pageFolderMoved(const QString &dataFile);

    // Clears what the previous page left, then reads the page.
    void load(const QString &pageKey, const QString &dataFile);
    // Her place in the page on screen before it was read again (PagePlace::of), given back in the
    // page as it is now: the field, its cursor and selection found again (an item of a long list
    // still to come placed first); false where it is not in the page now, her keyboard then in
    // none of its fields (never in another row: whoever read the page again shows it as she had
    // it, or gives her keyboard back as near as the page allows, PagePlace::Fit::Nearest).
    bool restorePlace(const PagePlace &place, PagePlace::Fit fit = PagePlace::Fit::Found);
    // What the page on screen was read from: its files as read, and the versions held of them.
    struct Shown
    {
        QString dataFile;
        QMap<QString, PageDataFile::Content> files;
        PageFileVersions versions;
    };
    Shown shown() const;
    // The next load of shown's page reads its files from shown, not from the disk, and holds the
    // versions shown held: the page as she had it on screen, her next save asking where someone
    // else saved it since (a page read again in which her place is not found).
    void readNextFrom(const Shown &shown);
    // Who reads the page on screen again once her save kept someone else's version on it (the
    // window: with her sub-page, PageDispatch); true where it did. Without one, or where it did
    // not, the editor reads it again itself and gives her place back as near as it can.
    void setReadAgain(std::function<bool()> readAgain) { m_readAgain = std::move(readAgain); }
    // Writes the page on screen to its data file. A path of another page writes nothing (the
    // editor holds no content of it). The page is built (savePage); a file is written only
    // when the page built now differs from the page built right after loading (or from what
    // was written last), or when the file is not there, and
    // where it differs from the file, after a backup of the file (the newest 20 backups of a
    // page are kept). False when a write failed; the old file then stays.
    bool save(const QString &pageKey, const QString &dataFile);
    // The data file of the page on screen is there but the reader refused it (not data, or too
    // large): the page shows empty, the teacher was told, and the file is kept until the
    // teacher changes the page.
    bool pageDataDamaged() const { return m_dataDamaged; }
    // The data file was read as data but the page shows none of it (another shape, another
    // page kind's variable): the teacher was told, and the file is kept until the teacher
    // changes the page.
    bool pageDataUnshown() const { return m_dataUnshown; }
    QString lastSaveError() const { return m_lastSaveError; }
    // Where the last failed save stopped (None after a save that wrote all it had to).
    PageDataFile::Failure lastSaveFailure() const { return m_lastSaveFailure; }
    // The system's cause of the last failed write (errno), 0 when none is known.
    int lastSaveCause() const { return m_lastSaveCause; }
    // The page on screen as the next save would write it, by file, without writing anything;
    // empty before the first load or when the editor's literal is refused.
    QMap<QString, QByteArray> builtPage();
    // The page as built right after loading or as last written, by file: builtPage() differs
    // from it where the teacher changed something not written yet.
    QMap<QString, QByteArray> writtenPage() const { return m_loadedRender; }

    // The page's files as this editor read or wrote them last (every page it showed): a save
    // replaces a file only over that version. Where someone else saved it since, save() asks the
    // teacher (PageConflict) and keeps both versions; the page on screen then shows what the
    // page's file holds.
    PageFileVersions &pageVersions() { return m_versions; }
    // The teacher changed the page on screen since it was loaded or last written.
    bool hasUnsavedEdit();
    // Something of hers is on its way into the page and not in it yet: an input method's text she
    // composes in one of its fields, a paste (a drop) going into one.
    bool hasInputGoingIn() const;
    // A file of the page on screen is another version on disk than the one this editor holds
    // (someone else saved it since).
    bool changedOnDisk() const;
    // The last load showed a page another program saved since this editor last showed or wrote
    // it (a page opened again after a colleague's save): the window says so quietly.
    bool loadedNewerVersion() const { return m_loadedNewer; }
    // The page on screen, without an edit of hers, changed on disk: it is read again (true).
    // A page she has edits on, or input going in, is never read again under her hands (false).
    bool reloadIfChangedOnDisk();

    // The variable a page key's data file assigns.
    static QString dataVariable(const QString &pageKey);

    // The texts of the window's character strip, in strip order, handed over just before a
    // save (new-character card and pinyin words); other editors ignore them.
    virtual void setStripTexts(const QStringList &texts);
    // The target keys the editor and its pop-ups ask media files with, each with the object
    // that answers it (this editor or the pop-up; see mediaanswer.h). The window keeps them
    // when it makes the editor and connects each pop-up's uploadResourceFileSignal. None by
    // default: a request with a key nobody answers copies nothing and says so in the log.
    virtual QList<MediaTarget> mediaTargets() const;

    // ---- the window's text tools
    enum TextTool {
        ToneTool = 0x1,            // "label_add_shengdiao": the chosen tone text at the cursor
        PinYinTool = 0x2,          // "label_add_pinyin": pinyin after the selected characters, or off
        DotTool = 0x4,             // "label_add_yuandian": dot marks on the selection, or off
        RedTools = 0x8,            // "label_add_red" (selectedText() in red), "label_delete_red"
        UnderlineTool = 0x10,      // "label_xiahuaxian": underline on the selection and the typing
        PlaceholderTool = 0x20,    // "label_kongge": the space placeholder picture
        UnderlineBlankTool = 0x40, // "label_xiahuaxian_shuru": the underline-input picture
        CheckBoxTool = 0x80,       // "label_fuxuankuang": the check-box picture
        GreyPinYinTools = 0x100,   // "label_font_pinyin", "label_cancel_font_pinyin"
        PasteTool = 0x200,         // "label_clear_geshi": paste without format at the cursor
        PopUpTool = 0x400,         // "label_tanchuang_wenzhang": insertPopUpMark()
        PictureBlockTool = 0x800,  // "label_block_tupian": a picture asked with textToolKey() as target key
        ShapeMarkTool = 0x1000,    // "label_comboBox_<n>": a shape at the start of the paragraph
        ImportTextTool = 0x2000,   // "label_import_data": importText()
    };
    Q_DECLARE_FLAGS(TextTools, TextTool)

    // Which tools act on the page on screen; {} for an editor without text. The tool bar
    // switches tools per page key; a tool not named here does nothing on this editor.
    virtual TextTools textTools() const = 0;
    // The key the window records for a tool (its m_strToolMuBan): ToneTool a page key of this
    // editor ("zici1", "wNull1", ...); DotTool "yuanDian..."; RedTools and UnderlineTool the
    // red key ("wenzhang", "tiankongtwo"); PasteTool the paste name ("wenzhang", "pinxi",
    // "tiankongtwo", "target", "lianbi", "ydTarget"); PictureBlockTool the media target key
    // ("blockTuPian", "ydMuBiao"). "" for other tools. Required for the tools named here.
    virtual QString textToolKey(TextTool tool) const;
    // The text box a tool works on: the editor runs its own focus routine first where its
    // page says so (textEditFocusIn, editSelectionChanged) and answers its current box; null
    // when there is none (the tool then does nothing). By default currentTextEdit().
    virtual QTextEdit *toolTextEdit(TextTool tool);
    // The box the editor's focus or selection routine chose last; null when there is none.
    // By default the box toolFocus() answers.
    virtual QTextEdit *currentTextEdit() const;
    // The selection the editor remembered in that box (the red tool marks it); "" by default.
    virtual QString selectedText() const;
    // PopUpTool: a new pop-up mark at the cursor (addTanKuangWenZhang, tianKongJieShiSlot).
    virtual void insertPopUpMark();
    // ImportTextTool: a lesson text or material the teacher imported (non-empty Content):
    // the editor puts title (or kw_name) and Content into its fields as plain text.
    virtual void importText(const struKeWenZiLiao &text);
    // The course's units and lessons changed (danYuanInfoList is rebuilt): pickers refresh.
    virtual void unitsChanged();

    // Tools or routines the window asked for that the editor does not implement (the base's
    // defaults record them); PageEditorContract reports them.
    QStringList missedRoutines() const { return m_missedRoutines; }

signals:
    // Asks the window for a media file: the target key, the media kind (1 picture, 2 video,
    // 3 audio) and the item index. The answer comes back through the media answer of the
    // key (mediaanswer.h) before the emit returns.
    void uploadResourceFileSignal(QString strCurrentMuBan, int iMediaType, int iType);
    // The page moves to another template sub-folder (page folder part 2, variant number).
    void updateKeWenNeiRongInfoListSignal(QString strFilePath, int iMuBan);
    // The new-character card asks for a tone for its reading (strType "shengzi").
    void setShengDiaoSignal(QString strType);
    // An editor of sub-pages read its page: the window rebuilds the character strip
    // ("shengzirenshi", "pinyinzici").
    void importShengZiInfoLayoutSignal(QString strDlgName);
    // The character table's link picker wants the course's units (unitsChanged() follows).
    void danYuanKeWenSignal();

protected:
    // The reset before every load; nothing by default.
    virtual void resetPage();
    virtual void loadPage(const QString &pageKey, const QString &dataFile) = 0;
    virtual void savePage(const QString &pageKey, const QString &dataFile) = 0;

    // The data file's literal. A file that cannot be opened gives the box "导入文件出错" and
    // the log line "文件无法打开<path>"; a file that is there but is no data literal (or too
    // large to read) gives a notice saying what is wrong and marks the page damaged
    // (pageDataDamaged); both read as an empty value, so a missing key reads "" or an empty
    // list.
    DataValue readPageData(const QString &dataFile);
    // The page's own reading found a data file it cannot show as it is (two lists that must be
    // as long as each other are not): the editor shows the page empty, and the file is kept
    // as for a file the reader refused (pageDataDamaged), the teacher told why. From loadPage().
    void refusePageData(const QString &dataFile, const QString &why);
    // The data file's text: the literal the writer built (followed by tail, ";" for the
    // formats that end so). Called from savePage(): save() writes it in one step where it
    // differs from the file. A writer that is not ok() writes nothing; a failure is recorded
    // for save() and the old file stays.
    bool writePageData(const QString &dataFile, const PageLiteralWriter &literal, const QString &tail = QString());
    // The same for a text built otherwise; an editor writes its data file through the writer.
    bool writePageData(const QString &dataFile, const QString &text);
    bool writePageBytes(const QString &dataFile, const QByteArray &bytes);

    // A click on a media label: remembers the asking widget in g_currentUploadTag and asks
    // the window for the file.
    void requestMediaFile(const QString &uploadTag, const QString &targetKey, int mediaKind, int index);

    // Which of the editor's text boxes the window's text tools act on (tooltextfocus.h).
    ToolTextFocus *toolFocus() const { return m_toolFocus; }

    // For the base's defaults: the window asked for a routine the editor lacks.
    void missedRoutine(const QString &routine);

    // The teacher chose another template variant: the page's folder of that variant (subDir,
    // "/fight/fight3/") is made from the course template when missing, the course records name
    // it, and updateKeWenNeiRongInfoListSignal tells the window, which saves the page there.
    // Refused (false, a log line) while the page is being read or built: a visit moves no page.
    bool movePageFolder(const QString &subDir, int variant);

    // The items of a long list, the first screen built by loadPage() and the others right
    // after the first paint (stageditems.h). An editor that stages items places them all
    // (m_staged.placeAll()) wherever it reads its list; the page as built from the file is
    // taken once every item is in place, and save() places them first. Whatever reached the
    // items placed at load before the others came (a drop, an input method's text, keys) is
    // an edit, never part of the page as loaded.
    StagedItems m_staged;

private:
    // The page as built from the file (render), and the notice when it shows none of it.
    void takeLoadedPage();
    void recordWrite(bool ok, const QString &error, PageDataFile::Failure failure = PageDataFile::Failure::Write,
                     int cause = 0);
    // The pieces of the page save() built, each written where it differs from its file (the
    // save's file work, off the GUI thread); true when the page's file holds another's version
    // she kept on the page.
    bool writePieces(const QMap<QString, QByteArray> &pieces, const QString &dataFile);
    // One file of the page written over the version held; where someone else saved it since,
    // the teacher is asked (PageConflict). True when her version is kept (in the page or as a
    // copy); *theirsOnPage when the page's file holds the other one then.
    bool writePiece(const QString &path, const QByteArray &bytes, bool *theirsOnPage = nullptr, bool *held = nullptr);
    // Why a file that was read as data is not what the page shows ("" when the page shows it).
    static QString unshownReason(const PageDataFile::Content &file, const QByteArray &rendered);
    // What savePage() writes, by file, without writing it; with placeFirst false, of the items
    // in place only.
    QMap<QString, QByteArray> render(const QString &pageKey, const QString &dataFile, bool placeFirst = true);
    // The page's items are about to be placed: what reached those in place since the load.
    void notePlacing();
    // The members of the file the page does not write, kept for its writes; a notice naming
    // what its form cannot hold.
    void keepUnknownMembers(const QByteArray &rendered);
    // The page's text with the kept members it lacks put back as they were; setAside receives
    // those that go into no item because the page cannot tell which they belong to.
    QByteArray withKeptMembers(const QByteArray &rendered, QStringList *setAside = nullptr) const;
    // After a write of the page's file: a notice naming the kept members it went without.
    void tellSetAside();

    ToolTextFocus *m_toolFocus;
    QString m_loadedDataFile;
    QString m_loadedPageKey;
    bool m_lastSaveOk = true;
    QString m_lastSaveError;
    PageDataFile::Failure m_lastSaveFailure = PageDataFile::Failure::None;
    int m_lastSaveCause = 0;
    QStringList m_missedRoutines;
    bool m_dataDamaged = false;
    bool m_dataUnshown = false;
    PageDataFile::Content m_readFile;   // while loading: the page's file as read
    bool m_loadWaits = false;           // loaded, but items wait to be placed
    bool m_reading = false;             // within load() or the page built after it
    QMap<QString, QByteArray> m_loadedRender;
    QMap<QString, QByteArray> m_placedAtLoad;   // items waiting: the page of the items in place at load
    QStringList m_changedBeforePlacing;         // files whose page changed before every item was placed
    KeptMembers m_kept;                         // the file's members the page does not write
    QStringList m_setAside;                     // of them, those the page built last has no item for
    QStringList m_toldAside;                    // of those, the ones the teacher heard of on this visit
    bool m_capturing = false;
    QMap<QString, QByteArray> m_captured;
    PageFileVersions m_versions;
    QStringList m_readThisLoad;   // files whose version the load noted as it read them
    QMap<QString, PageDataFile::Content> m_readContents;   // the files the last load read, as read
    QMap<QString, PageDataFile::Content> m_replay;         // within a load: files read from these
    Shown m_nextFrom;                                      // what the next load reads its page from
    std::function<bool()> m_readAgain;
    bool m_loadedNewer = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CPageEditorBase::TextTools)
