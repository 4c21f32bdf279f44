/*
 * Writes a small PC course to disk and supplies page editors that record what is asked of them, so
 * a test can check calls, loads and saves afterwards. One table of pages feeds both the column
 * index and the data files, which keeps their paths in step. Text-box editors answer from a table
 * looked up once by class name. Sub-page editors keep a list of entries: loading fills it, the
 * form is copied into it or filled from it, and saving writes it out in strip order. Their loading
 * ends with a signal, so the entries must be complete by then.
 */
#pragma once

// What the tests of the window's strips and text tools share: a PC course on disk and small
// page editors that stand in for the editor classes the window's tools know by name.
//
// The course: unit 第一单元 with the lessons 1001 古诗二首 and 1002 找春天 (no column), unit
// 第二单元 with the lesson 1003 小蝌蚪. Lesson 1001 has three columns with pages:
//   2001 预习: wenzhang 课文, wNull1 填空, lianyilian 连线
//   2002 生字: shengzi 生字卡 (天 地 人), ydPinYinZiCi 词语 (学习 天地), shizibiao 识字表
//   2003 阅读: yuedujihua 阅读计划, dushujilu 读书记录, ydMubiao 目标, zici2 找词, zici3 词表
// Every page has its data file.

#include "hostfixture.h"

#include "cdakailianjiedialog.h"
#include "pagelayouttools.h"
#include "pageliteralwriter.h"
#include "subpagestripeditor.h"

#include <QApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>
#include <QtTest>
#include <utility>

namespace StripFixture {

// The pointers refer to string literals. Titles and data hold UTF-8 text, while column and folder
// are plain ASCII and can be compared as Latin-1.
struct Page
{
    const char *column;
    const char *folder;   // folder part 1
    const char *sub;      // folder part 2
    const char *title;
    const char *data;     // the data file's text; "" for none
};

// Built on the first call and then shared by reference. Within a column, the order here is the
// page order write() puts in the index. Folder names must stay unique, because dataFileOf() stops
// at the first match.
inline const QList<Page> &pages()
{
    static const QList<Page> list = {
        {"2001", "spoken3101", "/spoken/kewen/", "课文", "spokeData = {title:\"课文\"}"},
        {"2001", "wNull13102", "/wNull1/", "填空", "spokeData = {title:\"填空\"}"},
        {"2001", "line3103", "/line/", "连线", "lineData = {title:\"连线\"}"},
        {"2002", "shiZi3201", "/keWen/shiZi/", "生字卡",
         "szData = {cards:[{c:\"天\",note:\"天空\"},{c:\"地\",note:\"大地\"},{c:\"人\",note:\"人们\"}]}"},
        {"2002", "ydPinYinZiCi3202", "/ydPinYinZiCi/", "词语",
         "pyziciJson = {list:[{biaozhi:\"11\",word:\"学习\",note:\"好好学习\"},{biaozhi:\"12\",word:\"天地\",note:\"天和地\"}]}"},
        {"2002", "sz3203", "/shiZi/", "识字表", "szData = {title:\"识字表\"}"},
        {"2003", "happy3301", "/happy/", "阅读计划", ""},
        {"2003", "plan3302", "/plan/", "读书记录", ""},
        {"2003", "ydMubiao3303", "/ydMubiao/", "目标", "frameHrefContent = {title:\"目标\"}"},
        {"2003", "find3304", "/find/", "找词", "findData = {title:\"找词\"}"},
        {"2003", "spot3305", "/spot/", "词表", "findData = {title:\"词表\"}"},
    };
    return list;
}

// The folder parts bring their own slashes, so none is added before "js": line3103 gives
// <project>/vemoyw/html/1001/2001/line3103/line/js/json.js. The lesson is fixed at 1001, the one
// lesson with columns.
inline QString dataFile(const QString &project, const Page &p)
{
    return project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub + "js/json.js";
}

// Finds a page by the first folder part, e.g. "shiZi3201"; an unknown folder gives an empty
// string. A path comes back for pages without data too, although write() creates no file there.
inline QString dataFileOf(const QString &project, const char *folder)
{
    for (const Page &p : pages()) {
        if (QLatin1String(p.folder) == QLatin1String(folder))
            return dataFile(project, p);
    }
    return QString();
}

// Once one file fails, ok stays false and no further file is written, though page folders are
// still made. The result therefore tells whether all the files were written.
inline bool write(const QString &project)
{
    using HostFixture::writeFile;
    bool ok = writeFile(project + "/vemoyw/js/json.js",
                        QString("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:["
                                "{title:'第一单元',content:['古诗二首/1001','找春天/1002']},"
                                "{title:'第二单元',content:['小蝌蚪/1003']},],fd_data:[],}")
                            .toUtf8());
    ok = ok && writeFile(project + "/vemoyw/frame/js/json.js",
                         QString("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"预习/2001\",\"生字/2002\","
                                 "\"阅读/2003\"]},{time:\"1002\",item:[]},{time:\"1003\",item:[]},]}")
                             .toUtf8());
    // The index is a JavaScript literal, not strict JSON: keys are unquoted and the comma left
    // after the last element of each list is legal there.
    QString minFrame = "frameHref={bg:\"bg.png\",href:[";
    for (const char *column : {"2001", "2002", "2003"}) {
        minFrame += QString("{time:\"%1\",item:[").arg(column);
        for (const Page &p : pages()) {
            // Wrapping both sides compares the characters; comparing the bare pointers would
            // compare addresses.
            if (QLatin1String(p.column) != QLatin1String(column))
                continue;
            // The four values go in with one arg() call, so a percent sign in a title would not be
            // taken for a place marker. For line3103 the url becomes
            // ../html/1001/2001/line3103/line/index.html.
            minFrame += QString("{url:\"../html/1001/%1/%2%3index.html\",txt:\"%4\"},")
                            .arg(p.column, p.folder, p.sub, QString::fromUtf8(p.title));
        }
        minFrame += "]},";
    }
    minFrame += "]}";
    ok = ok && writeFile(project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8());
    for (const Page &p : pages()) {
        // Made before the data check, so that pages without data, such as happy3301, still have
        // their folder.
        QDir().mkpath(project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub);
        // An empty literal starts with its terminating zero, so this test skips the pages without
        // data.
        if (*p.data)
            ok = ok && writeFile(dataFile(project, p), QByteArray(p.data));
    }
    return ok;
}

// ---- mouse

inline void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(widget, button, {}, QPoint(5, 5));
}

// Press on a strip label, move with the button held, release at a point of the strip widget.
inline void drag(QLabel *label, QWidget *strip, const QPoint &dropInStrip)
{
    const QPoint start(5, 5);
    QTest::mousePress(label, Qt::LeftButton, {}, start);
    // mapFrom() needs the strip to be an ancestor of the label. The result may lie outside the
    // label: with the label at (100,0), a drop at (20,10) becomes (-80,10).
    const QPoint end = label->mapFrom(strip, dropInStrip);
    // A move event names no button of its own; the held left button goes in the buttons state,
    // which is how a drag differs from plain hovering. It is sent straight to the label and
    // handled before the release follows.
    QMouseEvent move(QEvent::MouseMove, end, label->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, {}, end);
}

// ---- editors

// Which text tools act on the editor classes the tests stand in for, with their keys and the
// focus routine each class runs before a tool takes its box (as the editors' pages say).
struct ClassTools
{
    CPageEditorBase::TextTools tools;
    // Keyed by the tool's integer value. A tool may act without having a key: PinYinTool of
    // CWenZhangDialog has no entry, so textToolKey() answers an empty string for it.
    QHash<int, QString> keys;
    QString focusRoutine;                       // before most tools
    CPageEditorBase::TextTools selectionTools;  // tools preceded by editSelectionChanged instead
    QString popUpRoutine;
};

// Each result is filled by position, in the field order of ClassTools, so a new field belongs at
// the end or in every branch. A class name not listed gets no tools, keys or routines.
inline ClassTools classTools(const QString &className)
{
    using E = CPageEditorBase;
    if (className == "CWenZhangDialog")
        return {E::ToneTool | E::PinYinTool | E::DotTool | E::RedTools | E::UnderlineTool | E::PlaceholderTool
                    | E::UnderlineBlankTool | E::CheckBoxTool | E::PasteTool | E::PopUpTool | E::PictureBlockTool
                    | E::ShapeMarkTool | E::ImportTextTool,
                {{E::ToneTool, "wenzhang"}, {E::DotTool, "yuanDianWenZhang"}, {E::RedTools, "wenzhang"},
                 {E::UnderlineTool, "wenzhang"}, {E::PasteTool, "wenzhang"}, {E::PictureBlockTool, "blockTuPian"}},
                "textEditFocusIn",
                E::PlaceholderTool | E::UnderlineBlankTool | E::CheckBoxTool | E::ShapeMarkTool,
                "addTanKuangWenZhang"};
    if (className == "CTianKongTwoDialog")
        return {E::ToneTool | E::PinYinTool | E::DotTool | E::RedTools | E::UnderlineTool | E::PlaceholderTool
                    | E::PasteTool | E::PopUpTool,
                {{E::ToneTool, "wNull1"}, {E::DotTool, "yuanDianTianKongTwo"}, {E::RedTools, "tiankongtwo"},
                 {E::UnderlineTool, "tiankongtwo"}, {E::PasteTool, "tiankongtwo"}},
                "textEditFocusIn", {}, "tianKongJieShiSlot"};
    if (className == "CYdTeachTargetDialog")
        return {E::PlaceholderTool | E::GreyPinYinTools | E::PasteTool | E::PictureBlockTool,
                {{E::PasteTool, "ydTarget"}, {E::PictureBlockTool, "ydMuBiao"}},
                "textEditFocusIn", {}, ""};
    if (className == "CShengZiCiYuTwoDialog")
        return {E::ToneTool | E::PinYinTool, {{E::ToneTool, "zici2"}}, "", {}, ""};
    if (className == "CShengZiCiYuThreeDialog")
        return {E::ToneTool | E::PinYinTool | E::DotTool, {{E::ToneTool, "zici3"}, {E::DotTool, "yuanDianThree"}}, "",
                {}, ""};
    return {};
}

// An editor of one text box whose class name is given: the title of the page. The text tools
// of its class act on the box; it remembers a selection for the red tool.
class TextEditor : public CPageEditorBase
{
    Q_OBJECT
public:
    // The tools are looked up once, here; renaming the object later does not change them.
    explicit TextEditor(const QString &className)
        : m_tools(classTools(className))
    {
        setObjectName(className);
        edit = new QTextEdit(this);
        edit->setObjectName("textEdit_body");
    }
    QTextEdit *edit;
    // Set by the test and returned by selectedText() as it is; the real selection in the box plays
    // no part.
    QString remembered;
    // False makes the editor answer that it has no text box. toolTextEdit() then returns null too,
    // but still records its routine.
    bool hasField = true;
    QStringList calls;
    QStringList loads;
    QStringList saves;
    struKeWenZiLiao imported;
    TextTools textTools() const override { return m_tools.tools; }
    QString textToolKey(TextTool tool) const override { return m_tools.keys.value(tool); }
    // Records at most one routine per request. For CWenZhangDialog, PlaceholderTool records
    // editSelectionChanged and ToneTool textEditFocusIn; for CTianKongTwoDialog, PlaceholderTool
    // records textEditFocusIn, as its selectionTools are empty. A class without a focus routine
    // records nothing.
    QTextEdit *toolTextEdit(TextTool tool) override
    {
        if (m_tools.selectionTools.testFlag(tool))
            calls << "editSelectionChanged";
        else if (!m_tools.focusRoutine.isEmpty())
            calls << m_tools.focusRoutine;
        return currentTextEdit();
    }
    QTextEdit *currentTextEdit() const override { return hasField ? edit : nullptr; }
    QString selectedText() const override { return remembered; }
    void insertPopUpMark() override { calls << m_tools.popUpRoutine; }
    void importText(const struKeWenZiLiao &text) override
    {
        imported = text;
        // The first line is the title, or kw_name when the title is empty; the content follows on
        // the next line.
        edit->setPlainText((text.title.isEmpty() ? text.kw_name : text.title) + "\n" + text.Content);
    }

private:
    ClassTools m_tools;

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override
    {
        loads << pageKey;
        // A flag, not a count: the next savePage() clears it, however many loads came before.
        m_buildingLoaded = true;
        edit->setPlainText(ScriptDataReader::str(readPageData(dataFile), "title"));
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        // The kit builds the page once right after loading it: that is no save of the window.
        if (!std::exchange(m_buildingLoaded, false))
            saves << pageKey;
        // Written on the build after loading as well; that build is just left out of saves.
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member("title", edit->toPlainText()).endObject();
        writePageData(dataFile, w);
    }

private:
    bool m_buildingLoaded = false;
};

// What the two sub-page editors share: the records, the form (one line edit for the note of
// the sub-page on screen) and the strip the window hands over.
class SubPageEditor : public CPageEditorBase, public SubPageStripEditor
{
    Q_OBJECT
public:
    // The key identifies the sub-page and the text is what the strip shows. They are equal for
    // cards (天, 天) but differ for words (11, 学习).
    struct Entry
    {
        QString key;
        QString text;
        QString note;
    };

    explicit SubPageEditor(const QString &className)
    {
        setObjectName(className);
        form = new QLineEdit(this);
        reading = new QLineEdit(this);
    }
    QLineEdit *form;
    QLineEdit *reading;
    QList<Entry> entries;
    // Not owned, and a plain pointer: clearStripLayout() leaves it unchanged, so it must be set
    // anew before the next save, which reads the label when this is not null.
    QLabel *current = nullptr;
    int index = -1;
    int emptyRows = 0;
    bool changeLabel = false;
    // Decides what the subclasses save and in which order; an entry whose text is missing here is
    // not written.
    QStringList stripTexts;
    QStringList calls;
    QWidget *stripWidget = nullptr;
    QHBoxLayout *stripLayout = nullptr;

    // Has to come before clearStripLayout(), which works on the layout kept here.
    void setStripLayout(QWidget *widget, QHBoxLayout *layout) override
    {
        stripWidget = widget;
        stripLayout = layout;
    }
    bool clearStripLayout() override
    {
        PageLayoutTools::clearLayoutLater(stripLayout);
        return true;
    }
    QLabel *currentStripLabel() const override { return current; }
    void setCurrentStripLabel(QLabel *label) override { current = label; }
    int currentStripIndex() const override { return index; }
    void setCurrentStripIndex(int i) override { index = i; }
    // Gives the sub-pages in entry order, new ones last, which may differ from the strip order
    // after a drag.
    QList<SubPage> subPages() const override
    {
        QList<SubPage> list;
        for (const Entry &e : entries)
            list << SubPage{e.key, e.text};
        return list;
    }
    // Changes the entries alone; the form and the current label stay as they are. An unknown key
    // is recorded but removes nothing.
    void removeSubPage(const QString &key) override
    {
        calls << "remove:" + key;
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).key == key) {
                entries.removeAt(i);
                return;
            }
        }
    }
    // Copies the form's note into the entry of the key. An unknown key becomes a new entry with
    // the key as its text, which fits cards, where both are the character.
    void storeSubPage(const QString &key) override
    {
        calls << "store:" + key;
        for (Entry &e : entries) {
            if (e.key == key) {
                e.note = form->text();
                return;
            }
        }
        entries << Entry{key, key, form->text()};
    }
    // Overwrites the form without storing it first, so the caller has to store the sub-page being
    // left or its edits are lost. An unknown key leaves the form unchanged.
    void showSubPage(const QString &key) override
    {
        calls << "show:" + key;
        for (const Entry &e : entries) {
            if (e.key == key)
                form->setText(e.note);
        }
    }
    void clearSubPageForm() override
    {
        calls << "clear";
        form->clear();
    }
    void addEmptyRows() override { ++emptyRows; }
    void setChangeLabel(bool change) override { changeLabel = change; }
    QLineEdit *readingLineEdit() const override { return reading; }
    void setStripTexts(const QStringList &texts) override { stripTexts = texts; }
    TextTools textTools() const override { return {}; }
};

// The new-character cards: one card per character, keyed by it; data {cards:[{c,note}]}.
class CardEditor : public SubPageEditor
{
    Q_OBJECT
public:
    CardEditor()
        : SubPageEditor("CShengZiRenShiDialog")
    {
    }
    StripKind stripKind() const override { return CharacterCards; }
    QStringList mediaPaths;
    void setMediaPath(bool fontSource) override { mediaPaths << (fontSource ? "font_src" : "lesson"); }

protected:
    // Replaces earlier entries. The page shiZi3201 gives three, 天, 地 and 人, each with its
    // character as both key and text.
    void loadPage(const QString &, const QString &dataFile) override
    {
        entries.clear();
        const DataValue cards = ScriptDataReader::prop(readPageData(dataFile), "cards");
        for (int i = 0; i < ScriptDataReader::length(cards); ++i) {
            const DataValue card = ScriptDataReader::at(cards, i);
            const QString c = ScriptDataReader::str(card, "c");
            entries << Entry{c, c, ScriptDataReader::str(card, "note")};
        }
        // Emitted last, because a directly connected receiver runs at once and may already ask for
        // subPages().
        emit importShengZiInfoLayoutSignal("shengzirenshi");
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        // The card on screen first, then every card in strip order.
        if (current)
            storeSubPage(current->text());
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().key("cards").beginArray();
        // The strip drives the outer loop, so after 地 is dragged to the front the file lists 地, 天,
        // 人, whatever order the entries have.
        for (const QString &text : stripTexts) {
            for (const Entry &e : entries) {
                if (e.key == text)
                    w.beginObject().member("c", e.key).member("note", e.note).endObject();
            }
        }
        w.endArray().endObject();
        writePageData(dataFile, w);
    }
};

// The pinyin words: one sub-page per word, keyed by its id; data {list:[{biaozhi,word,note}]}.
class WordsEditor : public SubPageEditor
{
    Q_OBJECT
public:
    WordsEditor()
        : SubPageEditor("CPinYinZiCiDialog")
    {
    }
    StripKind stripKind() const override { return WordPages; }

protected:
    void loadPage(const QString &, const QString &dataFile) override
    {
        entries.clear();
        const DataValue list = ScriptDataReader::prop(readPageData(dataFile), "list");
        for (int i = 0; i < ScriptDataReader::length(list); ++i) {
            const DataValue e = ScriptDataReader::at(list, i);
            // The first word of ydPinYinZiCi3202 becomes key 11, text 学习, note 好好学习.
            entries << Entry{ScriptDataReader::str(e, "biaozhi"), ScriptDataReader::str(e, "word"),
                             ScriptDataReader::str(e, "note")};
        }
        emit importShengZiInfoLayoutSignal("pinyinzici");
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        // Edits live in the form until stored, so this precedes the writing. The id is the part of
        // the label's object name after the last underscore: a name ending in "_11" gives 11.
        if (current)
            storeSubPage(current->objectName().section('_', -1));
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().key("list").beginArray();
        for (const QString &text : stripTexts) {
            for (const Entry &e : entries) {
                // Compared by text, since the strip lists words and not ids; the id is written
                // back from the entry.
                if (e.text == text)
                    w.beginObject().member("biaozhi", e.key).member("word", e.text).member("note", e.note).endObject();
            }
        }
        w.endArray().endObject();
        writePageData(dataFile, w);
    }
};

// The character table: its link labels open the link target picker.
class CharacterTableEditor : public CPageEditorBase
{
    Q_OBJECT
public:
    CharacterTableEditor()
    {
        setObjectName("CShengZiShiZiBiaoDialog");
        link = new QLabel(this);
        link->setObjectName("label_lianjie_1");
        link->installEventFilter(this);
    }
    QLabel *link;
    CDaKaiLianJieDialog *picker = nullptr;
    struKeWenNeiRongInfo target;
    TextTools textTools() const override { return {}; }
    // Needs the picker, which exists from the first press on a link label onwards.
    void unitsChanged() override { picker->addDanYuanInfo(); }

public slots:
    void daKaiLianJieSlot() { emit danYuanKeWenSignal(); }
    // Called by the picker while a link is being chosen; the pressed label was noted before the
    // picker ran, so the choice lands on that label.
    void setKeWenLianJieSlot(struKeWenNeiRongInfo info)
    {
        m_pressedLink->setText(info.strNeiRongText);
        m_pressedLink->setStyleSheet("border:1px solid #d1d1d1;color:#646464;");
        target = info;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->objectName().contains("label_lianjie_")) {
            // Created and connected once, then reused; connecting on each press would deliver one
            // choice several times. The text-based connections are matched at run time, so the
            // signatures must be spelled exactly as declared.
            if (!picker) {
                picker = new CDaKaiLianJieDialog();
                connect(picker, SIGNAL(daKaiLianJieSignal()), this, SLOT(daKaiLianJieSlot()));
                connect(picker, SIGNAL(setKeWenLianJieSignal(struKeWenNeiRongInfo)), this,
                        SLOT(setKeWenLianJieSlot(struKeWenNeiRongInfo)));
            }
            m_pressedLink = qobject_cast<QLabel *>(watched);
            // The picker is reused, so what an earlier run left in it is cleared before it is
            // shown again.
            picker->clearAllLayout();
            // 0 is the value of QDialog::Rejected.
            if (DialogRunner::exec(picker) == 0) {
                picker->clearKeWenLayout();
                picker->clearDanYuanLayout();
                picker->clearLanMuLayout();
                picker->clearNeiRongLayout();
            }
        }
        // Not consumed, so the label still receives the press itself.
        return false;
    }
    // Loading and saving do nothing here, so this editor leaves the page's data file as it was.
    void loadPage(const QString &, const QString &) override {}
    void savePage(const QString &, const QString &) override {}

private:
    QLabel *m_pressedLink = nullptr;
};

} // namespace StripFixture
