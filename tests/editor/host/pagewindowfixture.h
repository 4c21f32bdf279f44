#pragma once

// The editor window on the small course of EditorWindowFixture with the platform's answers
// faked, and a page editor whose answers to the window (text tools, keys, media targets) each
// test sets: the window must act on what an editor answers, never on its class name.

#include "cmubanxuanzedialog.h"
#include "editorglobals.h"
#include "editorwindowfixture.h"
#include "mainwindowfixture.h"
#include "pageeditortable.h"
#include "mediaanswer.h"
#include "mediaimport.h"
#include "pageliteralwriter.h"
#include "pagetextedit.h"
#include "scriptdatareader.h"
#include "treeeditfixture.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <utility>

namespace PageWindowFixture {

// What the probe editor of a class answers; a test sets it before the editor is made.
struct ProbeAnswers
{
    CPageEditorBase::TextTools tools;
    QHash<int, QString> keys;
    QStringList mediaKeys;        // answered by the editor
    QStringList popUpKeys;        // answered by its pop-up
    QHash<int, QString> ownFolders;
    // The page keeps each picture it is answered, under the asking widget's tag (member
    // "img<tag>"), as an editor keeps a picture in the slot that asked.
    bool keepsPictures = false;
    QString moveWhileLoading;     // a template folder the editor asks to move its page to as it reads it
    bool pageTextField = false;   // the title is a page's text field (PageTextEdit: pastes go in over turns)
};

// A pop-up of a probe editor that asks for and answers media files itself.
class ProbePopUp : public QDialog, public MediaAnswer
{
    Q_OBJECT
public:
    explicit ProbePopUp(QStringList *calls)
        : m_calls(calls)
    {
        setObjectName("ProbePopUp");
    }
    void importFileSucceed(QString pathOrName) override { *m_calls << "popup:one:" + pathOrName; }
    void importFileSucceed(QString filePath, QString fileName) override
    {
        *m_calls << "popup:two:" + filePath + "|" + fileName;
    }
    void importFileFailed(QString reason) override { *m_calls << "popup:failed:" + reason; }

signals:
    void uploadResourceFileSignal(QString strCurrentMuBan, int iMediaType, int iType);

private:
    QStringList *m_calls;
};

inline QHash<QString, ProbeAnswers> &probeAnswers()
{
    static QHash<QString, ProbeAnswers> answers;
    return answers;
}

// A page editor of one text box, the page's "title". It answers the window with what
// probeAnswers() held when it was made, and records what the window asked of it.
class ProbeEditor : public CPageEditorBase
{
    Q_OBJECT
public:
    explicit ProbeEditor(const QString &className)
        : answers(probeAnswers().value(className))
    {
        setObjectName(className);
        edit = answers.pageTextField ? new PageTextEdit(this) : new QTextEdit(this);
        edit->setObjectName("textEdit_title");
        popUp = new ProbePopUp(&calls);
    }
    ~ProbeEditor() override { delete popUp; }
    ProbePopUp *popUp;
    ProbeAnswers answers;
    QTextEdit *edit;
    QString remembered;
    QStringList calls;
    QStringList loads;   // "key|file"
    QStringList saves;
    QList<struKeWenZiLiao> imported;

    TextTools textTools() const override { return answers.tools; }
    QString textToolKey(TextTool tool) const override { return answers.keys.value(tool); }
    QTextEdit *toolTextEdit(TextTool tool) override
    {
        calls << "box:" + QString::number(int(tool));
        return edit;
    }
    QTextEdit *currentTextEdit() const override { return edit; }
    QString selectedText() const override { return remembered; }
    void insertPopUpMark() override { calls << "insertPopUpMark"; }

    // Media: what the window handed over, in order.
    QList<MediaTarget> mediaTargets() const override
    {
        QList<MediaTarget> targets;
        for (const QString &key : answers.mediaKeys)
            targets << MediaTarget{key, const_cast<ProbeEditor *>(this)};
        for (const QString &key : answers.popUpKeys)
            targets << MediaTarget{key, popUp};
        return targets;
    }
    void importFileSucceed(QString filePath, QString fileName) override
    {
        calls << "two:" + filePath + "|" + fileName;
        if (answers.keepsPictures)
            pictures.insert(g_currentUploadTag, fileName);
    }
    QMap<QString, QString> pictures;   // tag -> file name
    void importFileSucceed(QString pathOrName) override { calls << "one:" + pathOrName; }
    void addTuPianWidget(const TuPian &r) override { calls << "row:" + r.title + "|" + r.picture + "|" + r.name; }
    void addTuPianWidget(QString path) override { calls << "picture:" + path; }
    QString mediaFolder(int kind) const override { return answers.ownFolders.value(kind); }
    void videoCopyStarted(const QString &fileName) override { calls << "video:" + fileName; }
    void videoProgress(int percent) override { progress << percent; }
    void importFileFailed(QString reason) override { calls << "failed:" + reason; }
    QList<int> progress;
    // The media calls only.
    QStringList mediaCalls() const
    {
        QStringList list;
        for (const QString &c : calls) {
            if (!c.startsWith("box:"))
                list << c;
        }
        return list;
    }
    void importText(const struKeWenZiLiao &text) override
    {
        imported << text;
        edit->setPlainText(text.title.isEmpty() ? text.kw_name : text.title);
    }

    // Selects the whole box.
    void selectAll()
    {
        QTextCursor cursor = edit->textCursor();
        cursor.select(QTextCursor::Document);
        edit->setTextCursor(cursor);
    }

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override
    {
        loads << pageKey + "|" + dataFile;
        m_buildingLoaded = true;
        const DataValue data = readPageData(dataFile);
        edit->setPlainText(ScriptDataReader::str(data, "title"));
        pictures.clear();
        for (const QString &key : ScriptDataReader::keys(data)) {
            if (key.startsWith("img"))
                pictures.insert(key.mid(3), ScriptDataReader::str(data, key));
        }
        if (!answers.moveWhileLoading.isEmpty())
            emit updateKeWenNeiRongInfoListSignal(answers.moveWhileLoading, 2);
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        // The kit builds the page once right after loading it: that is no save of the window.
        if (!std::exchange(m_buildingLoaded, false))
            saves << pageKey;
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member("title", edit->toPlainText());
        for (auto it = pictures.constBegin(); it != pictures.constEnd(); ++it)
            w.member("img" + it.key(), it.value());
        w.endObject();
        writePageData(dataFile, w);
    }

private:
    bool m_buildingLoaded = false;
};

// The template chooser as a teacher fills it: the article template, a column name, 确定.
inline void chooseArticle(CMuBanXuanZeDialog *chooser)
{
    for (QLabel *tile : chooser->findChildren<QLabel *>()) {
        if (tile->objectName().startsWith("label_tupian_wenzhang_")) {
            TreeEditFixture::press(tile);
            break;
        }
    }
    chooser->findChild<QLineEdit *>("lineEdit")->setText(QStringLiteral("新栏目"));
    chooser->findChild<QPushButton *>("pushButton_queding")->click();
}

// Menus run as the teacher picks from them: the action whose text *choice holds is triggered.
inline void chooseFromMenus(const QString *choice)
{
    DialogRunner::setMenuRunner([choice](QMenu *menu, const QPoint &) {
        for (QAction *action : menu->actions()) {
            if (action->text() == *choice)
                action->trigger();
        }
    });
}

// The window on a fresh copy of the course, per test.
class Window : public MainWindowFixture::Base
{
public:
    QTemporaryDir dir;
    TreeEditFixture::FakePlatform platform;
    TreeEditFixture::Dialogs dialogs;

    static void registerProbes(const QStringList &classes)
    {
        for (const QString &cls : classes)
            PageEditorTable::setTestFactory(cls, [cls] { return new ProbeEditor(cls); });
    }
    static void unregister(const QStringList &classes)
    {
        for (const QString &cls : classes)
            PageEditorTable::setTestFactory(cls, {});
    }

    void install()
    {
        platform.install();
        dialogs.install();
    }
    static void uninstall()
    {
        TreeEditFixture::FakePlatform::uninstall();
        TreeEditFixture::Dialogs::uninstall();
    }
    // install() in a program folder with the installed course templates, where new columns and
    // pages come from: the working folder goes there (the one before into *working), and probe
    // editors stand for the classes.
    bool installWithTemplates(const QString &program, QString *working, const QStringList &probes)
    {
        if (!dir.isValid() || !TreeEditFixture::makeProgramFolder(program))
            return false;
        *working = QDir::currentPath();
        if (!QDir::setCurrent(program))
            return false;
        install();
        registerProbes(probes);
        return true;
    }

    bool open(const QString &name)
    {
        close();
        dialogs.messages.clear();
        dialogs.answerOk = false;
        project = dir.path() + "/" + name;
        if (!EditorWindowFixture::write(project))
            return false;
        keWenNeiRongList.clear();
        MainWindowFixture::setCourse("测试课程", 4242);
        return show(1, QSize(1230, 672));
    }

    // ---- the teacher's presses
    static void press(QWidget *widget) { MainWindowFixture::sendPress(widget); }
    void openLesson(int index) { tree()->itemPressedSlot(tree()->topLevelItem(0)->child(index), 0); }
    // Opens the page of the key (lesson 1001; column 2001 holds lianyilian, wenzhang and
    // donghua, column 2002 wNull1, wNull2 and ydSpoken).
    void openPage(const QString &key)
    {
        openLesson(0);
        const bool first = key == "lianyilian" || key == "wenzhang" || key == "donghua";
        press(columnLabel(first ? 2001 : 2002));
        press(pageLabel(key));
    }
    ProbeEditor *editor(const QString &key) const { return dynamic_cast<ProbeEditor *>(window->editorForKey(key)); }
    QString dataFile(int page) const
    {
        return EditorWindowFixture::dataFile(project, EditorWindowFixture::pages().at(page));
    }
};

} // namespace PageWindowFixture
