#pragma once

// The editor window on the small course of EditorWindowFixture with the platform's answers
// faked, and a page editor whose answers to the window (text tools, keys, media targets) each
// test sets: the window must act on what an editor answers, never on its class name.

#include "cdianzishumaindialog.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "editorwindowfixture.h"
#include "flowlayout.h"
#include "pageeditortable.h"
#include "mediaanswer.h"
#include "mediaimport.h"
#include "pageliteralwriter.h"
#include "treeeditfixture.h"

#include <QHash>
#include <QLabel>
#include <QTextEdit>
#include <QtTest>

namespace PageWindowFixture {

// What the probe editor of a class answers; a test sets it before the editor is made.
struct ProbeAnswers
{
    CPageEditorBase::TextTools tools;
    QHash<int, QString> keys;
    QStringList mediaKeys;        // answered by the editor
    QStringList popUpKeys;        // answered by its pop-up
    QHash<int, QString> ownFolders;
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
        edit = new QTextEdit(this);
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
    void importFileSucceed(QString filePath, QString fileName) override { calls << "two:" + filePath + "|" + fileName; }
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
        edit->setPlainText(ScriptDataReader::str(readPageData(dataFile), "title"));
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        saves << pageKey;
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member("title", edit->toPlainText()).endObject();
        writePageData(dataFile, w);
    }
};

// The window on a fresh copy of the course, per test.
class Window
{
public:
    QTemporaryDir dir;
    QString project;
    CDianZiShuMainDialog *window = nullptr;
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

    bool open(const QString &name)
    {
        close();
        dialogs.messages.clear();
        dialogs.answerOk = false;
        project = dir.path() + "/" + name;
        if (!EditorWindowFixture::write(project))
            return false;
        strCurProjectPath = project;
        iMuBanType = 1;
        bOpenOrAdd = true;
        keWenNeiRongList.clear();
        projectCourse = struProjectCourse();
        projectCourse.name = "测试课程";
        projectCourse.project_id = 4242;
        window = new CDianZiShuMainDialog();
        window->resize(1230, 672);
        window->show();
        if (!window->openCurrentOpenFileInfoSlot())
            return false;
        // The window was built just now: saves go ahead at once.
        window->lastSaveTime -= 10;
        return true;
    }
    void close()
    {
        delete window;
        window = nullptr;
    }

    // ---- the teacher's presses
    // A left press as the window's event filter sees it (also on labels of a closed drop-down).
    static void press(QWidget *widget)
    {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &up);
    }
    CTreeWidget *tree() const { return window->findChild<CTreeWidget *>("treeWidget"); }
    void openLesson(int index) { tree()->itemPressedSlot(tree()->topLevelItem(0)->child(index), 0); }
    QList<QLabel *> labels(FlowLayout *strip) const
    {
        QList<QLabel *> list;
        for (int i = 0; i < strip->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(strip->itemAt(i)->widget()))
                list << label;
        }
        return list;
    }
    QLabel *pageLabel(const QString &key) const
    {
        for (QLabel *label : labels(window->neiRongLayout())) {
            if (label->objectName().startsWith("label_tupian_" + key + "_"))
                return label;
        }
        return nullptr;
    }
    QLabel *columnLabel(int lanMuId) const
    {
        for (QLabel *label : labels(window->lanMuLayout())) {
            if (label->objectName().endsWith("_" + QString::number(lanMuId)))
                return label;
        }
        return nullptr;
    }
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
    QWidget *child(const char *name) const { return window->findChild<QWidget *>(QLatin1String(name)); }
    QString dataFile(int page) const
    {
        return EditorWindowFixture::dataFile(project, EditorWindowFixture::pages().at(page));
    }
};

} // namespace PageWindowFixture
