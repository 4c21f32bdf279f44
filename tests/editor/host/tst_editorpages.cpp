// The editor window and the page editors' contract, through the real window with probe
// editors: the text tools act on what an editor answers (its tools and keys), never on its
// class name; the lesson text import fills the editor on screen.

#include "../../classroom/support/craftedpng.h"
#include "pagewindowfixture.h"

#include "cclearformatdialog.h"
#include "cplaceholderpageeditor.h"
#include "endsignals.h"
#include "filesizelimit.h"
#include "mediafilecopy.h"
#include "pagedatafile.h"
#include "medialibrarydialog.h"
#include "mediatargettable.h"
#include "pagetemplates.h"
#include "texttools.h"
#include "picturelabel.h"

#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

using namespace PageWindowFixture;

namespace {

// The tone chooser, the paste box and the lesson text import of families not built here.
class ToolDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ToolDialog(const QString &className)
    {
        setObjectName(className);
        paste = new QPlainTextEdit(this);
    }
    QPlainTextEdit *paste;
    int prepared = 0;
};

// The media library dialog of a family not built here: what a teacher chose is set by the
// test's runner.
class LibraryDialog : public QDialog, public MediaLibraryDialog
{
    Q_OBJECT
public:
    LibraryDialog() { setObjectName("CImportResourceDialog"); }
    QStringList inits;
    int dragCleared = 0;
    MediaChoice chosen;
    void InitDialog(const QString &key, int kind, int iType) override
    {
        chosen = MediaChoice();
        inits << QString("%1|%2|%3").arg(key).arg(kind).arg(iType);
    }
    MediaChoice choice() const override { return chosen; }
    void clearDragState() override { ++dragCleared; }
    // The teacher's choice: the dialog ends accepted with it.
    void choose(MediaChoice::Source source, const QList<struChosenResource> &files)
    {
        chosen.source = source;
        chosen.files = files;
        accept();
    }
};

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

// Every file and folder below root read-only (on) or writable again (off).
void setReadOnly(const QString &root, bool on)
{
    QStringList paths{root};
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : paths) {
        const bool dir = QFileInfo(path).isDir();
        QFileDevice::Permissions modes = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (dir)
            modes |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        if (!on)
            modes |= QFileDevice::WriteOwner;
        QFile::setPermissions(path, modes);
    }
}

// Every file and folder below root.
QStringList allPaths(const QString &root)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

// Path and bytes of every file below root.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, HostFixture::readFile(path));
    }
    return files;
}

} // namespace

class TstEditorPages : public QObject
{
    Q_OBJECT

private:
    Window f;

    // A press on an item of the course tree as the mouse makes it.
    void pressItem(QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        f.tree()->scrollToItem(item);
        const QPoint at = f.tree()->visualItemRect(item).center();
        QTest::mousePress(f.tree()->viewport(), button, {}, at);
        QTest::mouseRelease(f.tree()->viewport(), button, {}, at);
    }
    bool m_confirm = true;
    struKeWenZiLiao m_importRecord;

private slots:
    void initTestCase()
    {
        QVERIFY(f.dir.isValid());
        f.install();
        Window::registerProbes(kProbeClasses);
        // The window's own pick of local files: the media library dialog is left out here
        // (tests/editor/media runs it).
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        for (const char *cls : {"CShengDiaoChooseDialog", "CClearformatDialog", "CImportDataDialog"}) {
            PageEditorTable::setTestDialogFactory(
                cls, [cls] { return new ToolDialog(cls); },
                [](QDialog *d) { ++static_cast<ToolDialog *>(d)->prepared; });
        }
    }
    void cleanupTestCase()
    {
        Window::uninstall();
        Window::unregister(kProbeClasses);
        for (const char *cls : {"CShengDiaoChooseDialog", "CClearformatDialog", "CImportDataDialog", "CImportResourceDialog"})
            PageEditorTable::setTestDialogFactory(cls, {});
    }
    void init()
    {
        probeAnswers().clear();
        m_confirm = true;
        m_importRecord = struKeWenZiLiao();
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.dialogs.other = [this](QDialog *dialog) {
            auto *tool = qobject_cast<ToolDialog *>(dialog);
            if (!tool)
                return;
            if (tool->objectName() == "CShengDiaoChooseDialog")
                g_shengDiaoText = QStringLiteral("ā");
            else if (tool->objectName() == "CClearformatDialog")
                tool->paste->setPlainText("<b>纯文本</b>");
            else if (tool->objectName() == "CImportDataDialog")
                g_importDataInfo = m_importRecord;
            tool->done(m_confirm ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    void cleanup()
    {
        f.close();
        PageEditorTable::setTestDialogFactory("CAboutUsInfoDialog", {});
    }

    // A tool acts on the editor that names it, whatever its class; an editor that does not
    // name it is left alone, even with the class name the tool once knew.
    void textToolsFollowTheEditorsAnswer_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("effect");   // in the box's HTML, or "call:<routine>"
        QTest::addColumn<QString>("start");    // the box's HTML before the press

        QTest::newRow("placeholder") << "label_kongge" << int(CPageEditorBase::PlaceholderTool) << "main/baocun.png" << "春天";
        QTest::newRow("underline blank") << "label_xiahuaxian_shuru" << int(CPageEditorBase::UnderlineBlankTool)
                                         << "main/xiahuaxian.png" << "春天";
        QTest::newRow("check box") << "label_fuxuankuang" << int(CPageEditorBase::CheckBoxTool)
                                   << "main/fuxuankuang.png" << "春天";
        QTest::newRow("dots") << "label_add_yuandian" << int(CPageEditorBase::DotTool) << "[.]" << "春天";
        QTest::newRow("red") << "label_add_red" << int(CPageEditorBase::RedTools) << "#ff0000" << "春天";
        QTest::newRow("red removal") << "label_delete_red" << int(CPageEditorBase::RedTools) << "#828282" << "<span style='color:#ff0000;'>春天</span>";
        QTest::newRow("underline") << "label_xiahuaxian" << int(CPageEditorBase::UnderlineTool)
                                   << "text-decoration: underline" << "春天";
        QTest::newRow("grey pinyin") << "label_font_pinyin" << int(CPageEditorBase::GreyPinYinTools) << "#999999" << "春天";
        QTest::newRow("shape mark") << "label_comboBox_1" << int(CPageEditorBase::ShapeMarkTool) << "xingxing.png" << "春天";
        QTest::newRow("tone") << "label_add_shengdiao" << int(CPageEditorBase::ToneTool) << "ā" << "春天";
        QTest::newRow("paste without format") << "label_clear_geshi" << int(CPageEditorBase::PasteTool)
                                              << "&lt;b&gt;纯文本" << "春天";
        QTest::newRow("pop-up mark") << "label_tanchuang_wenzhang" << int(CPageEditorBase::PopUpTool)
                                     << "call:insertPopUpMark" << "春天";
        QTest::newRow("lesson text import") << "label_import_data" << int(CPageEditorBase::ImportTextTool)
                                            << "导入的标题" << "春天";
    }
    void textToolsFollowTheEditorsAnswer()
    {
        QFETCH(QString, label);
        QFETCH(int, tool);
        QFETCH(QString, effect);
        QFETCH(QString, start);
        m_importRecord.title = QStringLiteral("导入的标题");
        m_importRecord.Content = QStringLiteral("正文");

        // A class the tools never knew, naming the tool; and the article's class naming none.
        for (const bool named : {true, false}) {
            const QString key = named ? "lianyilian" : "wenzhang";
            probeAnswers().clear();
            if (named) {
                probeAnswers()["CLianYiLianDialog"].tools = CPageEditorBase::TextTools(tool);
                probeAnswers()["CLianYiLianDialog"].keys.insert(tool, "probe");
            }
            QVERIFY(f.open(QString("%1_%2_%3").arg(QTest::currentTestFunction(), QTest::currentDataTag()).arg(named)
                               .replace(' ', '_')));
            f.openPage(key);
            ProbeEditor *editor = f.editor(key);
            QVERIFY(editor);
            QCOMPARE(f.window->currentPage(), editor);
            editor->edit->setHtml(start);
            editor->selectAll();
            editor->remembered = QStringLiteral("春天");
            const QString before = editor->edit->toHtml();
            // Every tool switched on: the tool bar's row of the key is not what is tested here.
            f.window->setToolBarState(ToolBarState::Flags{true, true, true, true, true, true, true, true, true, true,
                                                          true, true, true, true, true, true, true, true});
            QWidget *pressed = f.child(label.toLatin1().constData());
            QVERIFY2(pressed, qPrintable(label));
            Window::press(pressed);

            const bool acted = effect.startsWith("call:") ? editor->calls.contains(effect.mid(5))
                                                          : editor->edit->toHtml().contains(effect);
            QVERIFY2(acted == named, qPrintable(QString("%1 named=%2: %3").arg(label).arg(named).arg(editor->edit->toHtml())));
            if (!named) {
                QCOMPARE(editor->edit->toHtml(), before);
                QVERIFY(editor->calls.isEmpty());
            }
            f.close();
        }
    }

    // The window's paste box open with a paste when the program ends: the paste goes into the
    // page before the box's loop returns, where the ending saves the page.
    void aPasteOpenAtTheEndingGoesIntoThePage()
    {
        PageEditorTable::setTestDialogFactory(
            "CClearformatDialog", [] { return new CClearformatDialog(); },
            [](QDialog *d) { static_cast<CClearformatDialog *>(d)->InitDialog(); });
        auto restore = qScopeGuard([] {
            PageEditorTable::setTestDialogFactory("CClearformatDialog", [] { return new ToolDialog("CClearformatDialog"); },
                                                  [](QDialog *d) { ++static_cast<ToolDialog *>(d)->prepared; });
        });
        probeAnswers()["CLianYiLianDialog"].tools = CPageEditorBase::PasteTool;
        probeAnswers()["CLianYiLianDialog"].keys.insert(CPageEditorBase::PasteTool, "probe");
        QVERIFY(f.open(QTest::currentTestFunction()));
        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        QVERIFY(editor);
        editor->edit->setPlainText(QStringLiteral("春天"));
        f.window->setToolBarState(ToolBarState::Flags{true, true, true, true, true, true, true, true, true, true, true,
                                                      true, true, true, true, true, true, true});
        EndSignals ending;
        QString inThePage;
        f.dialogs.other = [&](QDialog *dialog) {
            if (!qobject_cast<CClearformatDialog *>(dialog))
                return;
            QTimer::singleShot(0, dialog, [&, dialog] {
                dialog->findChild<QPlainTextEdit *>("plainTextEdit")->insertPlainText(QStringLiteral("贴进来的字"));
                QVERIFY(ending.commitData([] { return false; }));
                inThePage = editor->edit->toPlainText();
            });
            dialog->exec();
        };
        Window::press(f.child("label_clear_geshi"));
        QVERIFY2(inThePage.contains(QStringLiteral("贴进来的字")), qPrintable(inThePage));
        f.close();
    }

    // The import tool: only a confirmed, non-empty text reaches the editor, as it was chosen.
    void lessonTextImport_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("material") << true << "春晓" << "" << "春眠不觉晓<br>处处闻啼鸟" << true;
        QTest::newRow("lesson text") << true << "" << "找春天" << "脱掉棉袄" << true;
        QTest::newRow("cancelled") << false << "春晓" << "" << "春眠不觉晓" << false;
        QTest::newRow("empty content") << true << "春晓" << "" << "" << false;
    }
    void lessonTextImport()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, title);
        QFETCH(QString, lesson);
        QFETCH(QString, content);
        QFETCH(bool, reaches);
        probeAnswers()["CWenZhangDialog"].tools = CPageEditorBase::ImportTextTool;
        m_confirm = confirm;
        m_importRecord.title = title;
        m_importRecord.kw_name = lesson;
        m_importRecord.Content = content;
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        f.window->setToolBarState(*ToolBarState::flagsForKey("wenzhang"));
        Window::press(f.child("label_import_data"));
        QCOMPARE(editor->imported.size(), reaches ? 1 : 0);
        if (reaches) {
            QCOMPARE(editor->imported.first().title, title);
            QCOMPARE(editor->imported.first().kw_name, lesson);
            QCOMPARE(editor->imported.first().Content, content);
        }
    }

    // Without the import dialog's family nothing happens and nothing is asked of the editor.
    void lessonTextImportWithoutItsDialog()
    {
        PageEditorTable::setTestDialogFactory("CImportDataDialog", {});
        probeAnswers()["CWenZhangDialog"].tools = CPageEditorBase::ImportTextTool;
        f.openPage("wenzhang");
        f.window->setToolBarState(*ToolBarState::flagsForKey("wenzhang"));
        Window::press(f.child("label_import_data"));
        QVERIFY(f.editor("wenzhang")->imported.isEmpty());
        PageEditorTable::setTestDialogFactory(
            "CImportDataDialog", [] { return new ToolDialog("CImportDataDialog"); },
            [](QDialog *d) { ++static_cast<ToolDialog *>(d)->prepared; });
    }

    // ---- media

    // Every key of the media table through the window: a local file of the kind lands in the
    // key's folder of the open page (the wenzhang page: lesson 1001, column 2001, folder
    // "spoken3002" + "/spoken/kewen/") and the key's answerer gets the row's answer.
    void localFilesReachTheirFolderAndAnswer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("folder");   // below <project>/vemoyw/html/1001/2001/spoken3002; "" none
        QTest::addColumn<QString>("answer");   // %T target path, %N file name; ";" between calls
        auto row = [](const char *tag, const char *key, int kind, int type, const char *folder, const char *answer) {
            QTest::newRow(tag) << key << kind << type << folder << answer;
        };
        row("wenzhang", "wenzhang", 1, 1, "/spoken/images/", "one:%T");
        row("ydSpoken", "ydSpoken", 1, 2, "/spoken/images/", "one:%T");
        row("mubiao", "mubiao", 1, 1, "/keWen/muBiao/imgData/", "one:%T");
        row("article pop-up pc", "wenzhangTanKuang", 1, 1, "/spoken/images/", "popup:one:%T");
        row("article pop-up mobile", "wenzhangTanKuang", 1, 2, "/ydSpoken/images/", "popup:one:%T");
        row("wNull1", "wNull1", 1, 1, "/wNull/images/", "two:%T|%N");
        row("annotation pop-up pc", "pinxiJiexi", 1, 1, "/keWen/pinXi/imgData/", "popup:one:%T");
        row("annotation pop-up mobile", "pinxiJiexi", 1, 2, "/ydPinxi/imgData/", "popup:one:%T");
        row("video", "shipin", 2, 1, "/spoken/kewen/media/", "video:%N;one:%N");
        row("card picture", "shengzi", 1, 1, "/keWen/shiZi/imgData/", "one:%N");
        row("card audio mobile", "ydShengzi", 3, 2, "/keWen/shiZi/songs/", "one:%N");
        row("zici1 picture", "zici1", 1, 1, "/spoken/images/", "two:%T|%N");
        row("zici1 audio", "zici1", 3, 1, "/spoken/songs/", "two:%T|%N");
        row("zici2 audio", "zici2", 3, 1, "/spoken/songs/", "two:%T|%N");
        row("zici3 picture", "zici3", 1, 1, "/spoken/kewen/images/", "two:%T|%N");
        row("zici4 audio", "zici4", 3, 1, "/spoken/kewen/songs/", "two:%T|%N");
        row("shuxie picture", "shuxie", 1, 1, "/spoken/images/", "two:%T|%N");
        row("tingxie video pc", "tingxie", 2, 1, "/shengZi/tingxie/media/", "two:%T|%N");
        row("ydTingxie audio mobile", "ydTingxie", 3, 2, "/ydTingxie/songs/", "two:%T|%N");
        row("ceyan pc", "ceyan", 1, 1, "/shengZi/imgData/", "two:%T|%N");
        row("ydRendu mobile", "ydRendu", 1, 2, "/ydRendu/imgData/", "two:%T|%N");
        row("recognition entry audio", "renzi", 3, 1, "/shengZi/rendu/songs/", "popup:two:%T|%N");
        row("lianyilian", "lianyilian", 1, 1, "/spoken/kewen/images/", "two:%T|%N");
        row("pinyin", "pinyin", 1, 2, "/spoken/kewen/images/", "two:%T|%N");
        row("tupian1", "tupian1", 1, 1, "/imgShow/images/", "two:%T|%N");
        row("tupian3 picture", "tupian3", 1, 1, "/imgShow/images/", "picture:%T");
        row("tupian3 audio", "tupian3", 3, 1, "/imgShow/imgTxt/songs/", "two:%T|%N");
        row("ppbs", "ppbs", 1, 1, "/spoken/kewen/images/", "two:%T|%N");
        row("yinbiao video", "yinbiao", 2, 1, "/spoken/kewen/media/", "two:%T|%N");
        row("jihe audio", "jihe", 3, 1, "/spoken/kewen/songs/", "two:%T|%N");
        row("good-word pop-up", "nice", 1, 1, "/nice/images/", "popup:two:%T|%N");
        row("ydZiMuFanDu video", "ydZiMuFanDu", 2, 2, "/ydZiMuFanDu/media/", "one:%N");
        row("ydPinYinZiCi picture", "ydPinYinZiCi", 1, 2, "/ydPinYinZiCi/images/", "two:%T|%N");
        row("ydPinYinZiCi audio: no path", "ydPinYinZiCi", 3, 2, "/ydPinYinZiCi/songs/", "two:|%N");
        row("ydSpokenTwo", "ydSpokenTwo", 1, 2, "/ydSpokenTwo/images/", "two:%T|%N");
        row("ydPinyinKa audio", "ydPinyinKa", 3, 2, "/ydPinyinKa/songs/", "one:%N");
        row("picture block", "blockTuPian", 1, 1, "/spoken/images/", "block");
        row("a kind the row does not take", "lianyilian", 2, 1, "", "");
        row("unknown key", "nothing", 1, 1, "", "");
    }
    void localFilesReachTheirFolderAndAnswer()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(int, muBanType);
        QFETCH(QString, folder);
        QFETCH(QString, answer);
        const QStringList popUpKeys = {"wenzhangTanKuang", "pinxiJiexi", "renzi", "nice"};
        ProbeAnswers &probe = probeAnswers()["CWenZhangDialog"];
        probe.tools = CPageEditorBase::PictureBlockTool;
        probe.keys.insert(CPageEditorBase::PictureBlockTool, "blockTuPian");
        for (const MediaTargetTable::Row &r : MediaTargetTable::rows()) {
            for (const QString &k : r.keys) {
                if (r.answer(1) != MediaTargetTable::AnswerPictureBlock && r.answer(1) != MediaTargetTable::AnswerBackground)
                    (popUpKeys.contains(k) ? probe.popUpKeys : probe.mediaKeys) << k;
            }
        }
        const QString ownBase = "/1001/2001/spoken3002/keWen/shiZi/";
        probe.ownFolders = {{1, ownBase + "imgData/"}, {2, ownBase + "media/"}, {3, ownBase + "songs/"}};
        const QString source = f.dir.path() + "/chosen/春天." + QString(kind == 1 ? "png" : kind == 2 ? "mp4" : "mp3");
        QVERIFY(HostFixture::writeFile(source, "media " + key.toUtf8()));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });

        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        QVERIFY(editor);
        iMuBanType = muBanType;
        editor->calls.clear();
        f.window->uploadResourceFileSlot(key, kind, 0);
        iMuBanType = 1;

        const QString page = f.project + "/vemoyw/html/1001/2001/spoken3002";
        if (folder.isEmpty()) {
            QVERIFY(editor->mediaCalls().isEmpty());
            QVERIFY(!QFileInfo::exists(page + "/spoken/images/春天.png"));
            return;
        }
        const QString target = page + folder + QFileInfo(source).fileName();
        QCOMPARE(HostFixture::readFile(target), "media " + key.toUtf8());
        if (answer == "block") {
            QVERIFY(editor->edit->toHtml().contains(target.toHtmlEscaped()));
            QCOMPARE(f.window->m_strImportFilePath, target);
            return;
        }
        const QString expected = QString(answer).replace("%T", target).replace("%N", QFileInfo(source).fileName());
        QCOMPARE(editor->mediaCalls().join(";"), expected);
    }

    // The background of the course: into the project's pictures, shown on its label, and the
    // course files name it at once.
    void courseBackground()
    {
        const QString source = f.dir.path() + "/chosen/背景.png";
        QVERIFY(HostFixture::writeFile(source, "background"));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        Window::press(f.child("label_ce_tupian"));
        const QString target = f.project + "/vemoyw/images/背景.png";
        QCOMPARE(HostFixture::readFile(target), QByteArray("background"));
        QVERIFY(PictureLabel::styleSheet(f.child("label_ce_tupian")).contains(target));
        QVERIFY(HostFixture::readFile(f.project + "/vemoyw/js/json.js").contains("背景.png"));
    }

    // A background of a name the course has already: the same picture is the one there; a
    // colleague's other picture of that name stays, and the chosen one gets a time-stamp name.
    void courseBackgroundOfATakenName_data()
    {
        QTest::addColumn<QByteArray>("there");
        QTest::addColumn<QString>("named");
        QTest::newRow("the same picture") << QByteArray("background") << "背景.png";
        QTest::newRow("a colleague's other picture") << QByteArray("colleague's") << "2107140509.png";
    }
    void courseBackgroundOfATakenName()
    {
        QFETCH(QByteArray, there);
        QFETCH(QString, named);
        const QString source = f.dir.path() + "/chosen/背景.png";
        QVERIFY(HostFixture::writeFile(source, "background"));
        const QString taken = f.project + "/vemoyw/images/背景.png";
        QVERIFY(HostFixture::writeFile(taken, there));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.window->mediaImport()->setClock([] { return QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)); });
        Window::press(f.child("label_ce_tupian"));
        QCOMPARE(HostFixture::readFile(taken), there);
        QCOMPARE(HostFixture::readFile(f.project + "/vemoyw/images/" + named), QByteArray("background"));
        QVERIFY(HostFixture::readFile(f.project + "/vemoyw/js/json.js").contains(named.toUtf8()));
    }

    // The same picture twice: first its own name, then the time-stamp name, then the next
    // number (the stamp name itself is taken).
    void samePictureTwiceGetsAStampName()
    {
        probeAnswers()["CLianYiLianDialog"].mediaKeys = QStringList{"lianyilian"};
        const QString source = f.dir.path() + "/chosen/a.png";
        QVERIFY(HostFixture::writeFile(source, "picture"));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.window->mediaImport()->setClock([] { return QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)); });
        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        for (int i = 0; i < 3; ++i)
            QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "lianyilian"), Q_ARG(int, 1),
                                      Q_ARG(int, 0));
        const QString folder = f.project + "/vemoyw/html/1001/2001/line3001/line/images/";
        QCOMPARE(editor->mediaCalls(), (QStringList{"two:" + folder + "a.png|a.png",
                                                    "two:" + folder + "2107140509.png|2107140509.png",
                                                    "two:" + folder + "2107140510.png|2107140510.png"}));
        for (const char *name : {"a.png", "2107140509.png", "2107140510.png"})
            QCOMPARE(HostFixture::readFile(folder + name), QByteArray("picture"));
    }

    // Several pictures of one choice for the picture page: the first answers the slot that
    // asked, the others add picture rows; two equal names of one choice get two names.
    void severalPicturesOfOneChoice()
    {
        probeAnswers()["CLianYiLianDialog"].mediaKeys = QStringList{"tupian1"};
        QStringList chosen;
        for (const char *name : {"one/a.png", "two/a.png", "b.png"}) {
            chosen << f.dir.path() + "/chosen/" + name;
            QVERIFY(HostFixture::writeFile(chosen.last(), name));
        }
        bool askedForSeveral = false;
        f.window->mediaImport()->setChooser([&](const QString &, int, bool several) {
            askedForSeveral = several;
            return chosen;
        });
        f.window->mediaImport()->setClock([] { return QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)); });
        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "tupian1"), Q_ARG(int, 1), Q_ARG(int, 1));
        QVERIFY(askedForSeveral);
        const QString folder = f.project + "/vemoyw/html/1001/2001/line3001/imgShow/images/";
        QCOMPARE(editor->mediaCalls(), (QStringList{"two:" + folder + "a.png|a.png", "row:|2107140510.png|", "row:|b.png|"}));
        QCOMPARE(HostFixture::readFile(folder + "a.png"), QByteArray("one/a.png"));
        QCOMPARE(HostFixture::readFile(folder + "2107140510.png"), QByteArray("two/a.png"));
    }

    // A local video: copied with its progress, then answered with its name; a copy that
    // fails is told and leaves no file.
    void videoCopyWithProgress_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("copied") << true;
        QTest::newRow("source gone") << false;
    }
    void videoCopyWithProgress()
    {
        QFETCH(bool, readable);
        probeAnswers()["CWenZhangDialog"].mediaKeys = QStringList{"shipin"};
        const QString source = f.dir.path() + "/chosen/课文.mp4";
        QVERIFY(HostFixture::writeFile(source, QByteArray(200 * 1024, 'v')));
        if (!readable)
            QFile::remove(source);
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.openPage("wenzhang");
        ProbeEditor *editor = f.editor("wenzhang");
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "shipin"), Q_ARG(int, 2), Q_ARG(int, 0));
        const QString folder = f.project + "/vemoyw/html/1001/2001/spoken3002/spoken/kewen/media/";
        if (readable) {
            QCOMPARE(editor->mediaCalls(), (QStringList{"video:课文.mp4", "one:课文.mp4"}));
            QCOMPARE(QFileInfo(folder + "课文.mp4").size(), qint64(200 * 1024));
            QCOMPARE(editor->progress.first(), 0);
            QCOMPARE(editor->progress.last(), 100);
            QVERIFY(editor->progress.size() > 2);
            QVERIFY(QFileInfo(folder + "课文.mp4").permissions() & QFileDevice::ReadOther);
            QVERIFY(f.dialogs.messages.isEmpty());
        } else {
            QCOMPARE(editor->mediaCalls().size(), 2);
            QVERIFY(editor->mediaCalls().last().startsWith("failed:"));
            QCOMPARE(f.dialogs.messages, QStringList{"视频上传失败"});
            QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }

    // A local file copied onto a disk with no room for it: nothing is placed, no part of it
    // stays, and the teacher reads that the disk is full.
    void aCopyOntoAFullDiskSaysSo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("a picture") << "lianyilian" << 1 << "big.png" << "/line/images/";
        QTest::newRow("a video") << "shipin" << 2 << "课文.mp4" << "/line/media/";
    }
    void aCopyOntoAFullDiskSaysSo()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        probeAnswers()["CLianYiLianDialog"].mediaKeys = QStringList{key};
        const QString source = f.dir.path() + "/chosen/" + name;
        // About 40 KB that do not shrink: more than the 24 KB of room.
        QImage noise(120, 120, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate());
        }
        QDir().mkpath(QFileInfo(source).path());
        QVERIFY(noise.save(source, "PNG"));
        QVERIFY(QFileInfo(source).size() > 24 * 1024);
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        editor->calls.clear();
        const QString target = f.project + "/vemoyw/html/1001/2001/line3001" + folder;
        QVERIFY(QDir().mkpath(target));
        {
            FileSizeLimit room{24 * 1024};
            QVERIFY(room.ok());
            QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, key), Q_ARG(int, kind),
                                      Q_ARG(int, 0));
        }
        QVERIFY2(editor->mediaCalls().size() >= 1 && editor->mediaCalls().last().startsWith("failed:"),
                 qPrintable(editor->mediaCalls().join("|")));
        QCOMPARE(f.dialogs.messages, QStringList{MediaFileCopy::teacherText(MediaFileCopy::Failure::DiskFull, name, QString())});
        QVERIFY(!f.dialogs.messages.first().contains("Unknown error"));
        QVERIFY(QDir(target).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A local picture beyond what the programs show is not copied into the page: the teacher is
    // told its size and the editor hears of the failure; a scanned worksheet is copied.
    void localPictureBeyondTheBound_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<bool>("copied");
        QTest::newRow("A3 sheet scanned at 600 dpi") << QSize(7016, 9921) << true;
        QTest::newRow("20000 x 20000") << QSize(20000, 20000) << false;
    }
    void localPictureBeyondTheBound()
    {
        QFETCH(QSize, claimed);
        QFETCH(bool, copied);
        probeAnswers()["CLianYiLianDialog"].mediaKeys = QStringList{"lianyilian"};
        const QString source = f.dir.path() + "/chosen/scan.png";
        QVERIFY(HostFixture::writeFile(source, CraftedPng::claiming(claimed.width(), claimed.height())));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "lianyilian"), Q_ARG(int, 1),
                                  Q_ARG(int, 0));
        const QString folder = f.project + "/vemoyw/html/1001/2001/line3001/line/images/";
        QCOMPARE(QFileInfo::exists(folder + "scan.png"), copied);
        if (copied) {
            QCOMPARE(editor->mediaCalls(), QStringList{"two:" + folder + "scan.png|scan.png"});
            QVERIFY(f.dialogs.messages.isEmpty());
        } else {
            QCOMPARE(editor->mediaCalls().size(), 1);
            QVERIFY(editor->mediaCalls().first().startsWith("failed:"));
            QCOMPARE(f.dialogs.messages.size(), 1);
            QVERIFY2(f.dialogs.messages.first().contains("20000"), qPrintable(f.dialogs.messages.first()));
        }
    }

    // A key whose editor is not built (nothing answers it): nothing is copied, and the log says so.
    void keyWithoutItsEditorPlacesNothing()
    {
        const QString source = f.dir.path() + "/chosen/a.mp3";
        QVERIFY(HostFixture::writeFile(source, "audio"));
        f.window->mediaImport()->setChooser([&source](const QString &, int, bool) { return QStringList{source}; });
        f.openPage("wenzhang");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("media for \"zici1\" is answered by \"CShengZiCiYuOneDialog\""
                                                              ".*nothing placed"));
        f.window->uploadResourceFileSlot("zici1", 3, 0);
        QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1001/2001/spoken3002/spoken/songs"));
    }

    // The media library's choices: pictures come from the dialog's mirror when a good copy is
    // there, otherwise (and video and audio always) by download, named once they arrived; a
    // failed download names nothing, is told, answered with importFileFailed and leaves no file; a name from the server that is no bare
    // file name writes nothing; a local pick inside the dialog takes the local road alone.
    void libraryChoices_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("chosen");      // file names; "!" before a name: no good mirror copy
        QTest::addColumn<QString>("how");             // "confirm", "cancel", "local"
        QTest::addColumn<bool>("downloadsArrive");
        QTest::addColumn<QStringList>("calls");       // %F the key's folder
        QTest::addColumn<QStringList>("downloads");   // remote names asked for
        QTest::addColumn<QStringList>("files");       // files in %F afterwards
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("two pictures from the mirror")
            << "tupian1" << 1 << QStringList{"a.png", "b.png"} << "confirm" << true
            << QStringList{"two:%Fa.png|a.png", "row:|b.png|"} << QStringList{} << QStringList{"a.png", "b.png"}
            << QStringList{};
        QTest::newRow("a mirror copy that is no picture is downloaded")
            << "lianyilian" << 1 << QStringList{"!c.png"} << "confirm" << true << QStringList{"two:%Fc.png|c.png"}
            << QStringList{"/work/project_resource/education_res/spring/c.png"} << QStringList{"c.png"} << QStringList{};
        QTest::newRow("a failed download is told and leaves nothing")
            << "lianyilian" << 1 << QStringList{"!c.png"} << "confirm" << false
            << QStringList{"failed:*"} << QStringList{"/work/project_resource/education_res/spring/c.png"}
            << QStringList{} << QStringList{"文件下载失败：c.png"};
        QTest::newRow("video is downloaded, then answered")
            << "shipin" << 2 << QStringList{"v.mp4"} << "confirm" << true << QStringList{"one:v.mp4"}
            << QStringList{"/work/project_resource/education_res/spring/v.mp4"} << QStringList{"v.mp4"} << QStringList{};
        QTest::newRow("a server name climbing out")
            << "lianyilian" << 1 << QStringList{"../../evil.png", "ok.png"} << "confirm" << true
            << QStringList{"failed:*", "two:%Fok.png|ok.png"} << QStringList{} << QStringList{"ok.png"}
            << QStringList{"文件名不能用作文件：../../evil.png"};
        QTest::newRow("cancelled") << "lianyilian" << 1 << QStringList{"a.png"} << "cancel" << true << QStringList{}
                                   << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("a local pick inside the dialog")
            << "lianyilian" << 1 << QStringList{"local.png"} << "local" << true << QStringList{"two:%Flocal.png|local.png"}
            << QStringList{} << QStringList{"local.png"} << QStringList{};
    }
    void libraryChoices()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QStringList, chosen);
        QFETCH(QString, how);
        QFETCH(bool, downloadsArrive);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, downloads);
        QFETCH(QStringList, files);
        QFETCH(QStringList, messages);

        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.dir.path()));
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", [] { return new LibraryDialog(); });
        probeAnswers()["CLianYiLianDialog"].mediaKeys = QStringList{key};
        // Reopened: the window looks for the library dialog at its first request.
        QVERIFY(f.open(QString("libraryChoices_%1").arg(QTest::currentDataTag()).replace(' ', '_')));

        // The mirror of the dialog's search (the server's folder below the working folder) and
        // what the teacher picks.
        const QString mirror = f.dir.path() + "/work/project_resource/education_res/spring/";
        QList<struChosenResource> records;
        for (QString name : chosen) {
            const bool bad = name.startsWith('!');
            name.remove('!');
            if (MediaFileCopy::isBareFileName(name)) {
                if (bad || kind != 1) {
                    QVERIFY(HostFixture::writeFile(mirror + name, "no picture"));
                } else {
                    QDir().mkpath(mirror);
                    QImage picture(4, 4, QImage::Format_RGB32);
                    picture.fill(Qt::green);
                    QVERIFY(picture.save(mirror + name, "PNG"));
                }
            }
            records << struChosenResource{name, "/work/project_resource/education_res/spring/", kind};
        }
        const QString localFile = f.dir.path() + "/chosen/local.png";
        QVERIFY(HostFixture::writeFile(localFile, "local"));
        QStringList asked;
        f.window->mediaImport()->setDownloader(
            [&](const QString &remote, const QString &local, const QString &, const std::function<void(bool, const QString &)> &done) {
                asked << remote;
                if (downloadsArrive)
                    HostFixture::writeFile(local, "downloaded");
                done(downloadsArrive, downloadsArrive ? QString() : QStringLiteral("550 no such file"));
            });
        f.dialogs.other = [&](QDialog *dialog) {
            auto *library = qobject_cast<LibraryDialog *>(dialog);
            if (!library)
                return;
            if (how == "local")
                library->choose(MediaChoice::LocalDisk, {struChosenResource{"local.png", localFile, 1}});
            else if (how == "confirm")
                library->choose(MediaChoice::Library, records);
            else
                library->reject();
        };

        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        editor->calls.clear();
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, key), Q_ARG(int, kind), Q_ARG(int, 1));
        QDir::setCurrent(working);
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });

        const QString folder = f.project + "/vemoyw/html/1001/2001/line3001"
                               + (key == "tupian1" ? "/imgShow/images/" : key == "shipin" ? "/line/media/" : "/line/images/");
        QStringList got = editor->mediaCalls();
        for (QString &c : got) {
            if (c.startsWith("failed:"))
                c = "failed:*";
        }
        QCOMPARE(got, QStringList(calls).replaceInStrings("%F", folder));
        QCOMPARE(asked, downloads);
        QStringList there = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        there.sort();
        QCOMPARE(there, files);
        QCOMPARE(f.dialogs.messages, messages);
        // Nothing was written beside the course or the mirror.
        QVERIFY(!QFileInfo::exists(f.dir.path() + "/evil.png"));
        QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1001/evil.png"));
    }

    // A page whose folder (or media folder) a stranger made a link to a folder outside the
    // course: a picture from the library or the local disk is not put there, and the teacher
    // is told why; nothing is written where the link leads.
    void mediaNeverGoesThroughALink_data()
    {
        QTest::addColumn<QString>("how");    // "library" or "local"
        QTest::addColumn<QString>("link");   // below the page's first folder
        for (const char *how : {"library", "local"}) {
            QTest::addRow("%s, the page folder a link", how) << how << "line";
            QTest::addRow("%s, the media folder a link", how) << how << "line/images";
        }
    }
    void mediaNeverGoesThroughALink()
    {
        QFETCH(QString, how);
        QFETCH(QString, link);
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.dir.path()));
        auto back = qScopeGuard([&working] {
            QDir::setCurrent(working);
            PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        });
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", [] { return new LibraryDialog(); });
        probeAnswers()["CLianYiLianDialog"].mediaKeys = QStringList{"lianyilian"};
        QVERIFY(f.open(QString("throughALink_%1").arg(QTest::currentDataTag()).replace(' ', '_')));
        // The link, with what the page had there.
        QTemporaryDir outside;
        const QString page = f.project + "/vemoyw/html/1001/2001/line3001/";
        QVERIFY(QDir().mkpath(page + link));
        QVERIFY(TreeEditFixture::copyFolder(page + link, outside.path()));
        QVERIFY(QDir(page + link).removeRecursively());
        QVERIFY(QFile::link(outside.path(), page + link));
        const QStringList before = TreeEditFixture::filesBelow(outside.path());

        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString mirror = f.dir.path() + "/work/project_resource/education_res/spring/";
        QVERIFY(QDir().mkpath(mirror));
        QVERIFY(picture.save(mirror + "spring.png", "PNG"));
        const QString local = f.dir.path() + "/chosen/spring.png";
        QVERIFY(QDir().mkpath(QFileInfo(local).path()));
        QVERIFY(picture.save(local, "PNG"));
        QStringList downloads;
        f.window->mediaImport()->setDownloader(
            [&](const QString &remote, const QString &, const QString &, const std::function<void(bool, const QString &)> &done) {
                downloads << remote;
                done(false, QStringLiteral("not here"));
            });
        f.dialogs.other = [&](QDialog *dialog) {
            auto *library = qobject_cast<LibraryDialog *>(dialog);
            if (!library)
                return;
            if (how == "local")
                library->choose(MediaChoice::LocalDisk, {struChosenResource{"spring.png", local, 1}});
            else
                library->choose(MediaChoice::Library,
                                {struChosenResource{"spring.png", "/work/project_resource/education_res/spring/", 1}});
        };
        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        editor->calls.clear();
        f.dialogs.messages.clear();
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, "lianyilian"), Q_ARG(int, 1),
                                  Q_ARG(int, 0));

        QCOMPARE(editor->mediaCalls().size(), 1);
        QVERIFY2(editor->mediaCalls().first().startsWith("failed:"), qPrintable(editor->mediaCalls().first()));
        QVERIFY(downloads.isEmpty());
        // The link by its place in the course, as the teacher knows the page.
        const QString place = link == "line" ? "课文“古诗二首”栏目“课前预习”的页面“连线”的文件夹"
                                             : "课文“古诗二首”栏目“课前预习”的页面“连线”里的“images”";
        QCOMPARE(f.dialogs.messages,
                 QStringList{"“spring.png”没有放进页面：" + place
                             + "是一个指向课程以外的链接，文件会写到别的课程里去。请删除这个链接（它在课程文件夹里的位置写在当天的日志里），"
                               "或把它换成真正的文件夹，再选一次。"});
        QCOMPARE(TreeEditFixture::filesBelow(outside.path()), before);
        QVERIFY(QFileInfo(page + link).isSymLink());
    }

    // A picture whose download ends after the teacher moved on: the teacher's choice goes into
    // the page it was chosen for, on screen or in its file (only what the answer changed, over
    // the page as it was left; otherwise the teacher is told); a failure is told while the
    // window is shown.
    void lateDownloads_data()
    {
        QTest::addColumn<QString>("page");        // the page the picture is chosen on
        QTest::addColumn<QString>("meanwhile");   // what the teacher does before it arrives
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("file");     // the page's data file at the end
        const QByteArray named = "lineData = {title:\"连线\",imgpic1:\"c.png\"}";
        const QByteArray unnamed = "lineData = {title:\"连线\"}";
        const QStringList failed{"文件下载失败：c.png"};
        QTest::newRow("arrives, page still open") << "lianyilian" << "" << true << QStringList{} << named;
        QTest::newRow("arrives after the page was left") << "lianyilian" << "left the page" << true << QStringList{} << named;
        QTest::newRow("arrives after its editor took another page")
            << "wNull1" << "another page, same editor" << true << QStringList{}
            << QByteArray("spokeData = {title:\"填空一\",imgpic1:\"c.png\"}");
        QTest::newRow("arrives after the page was left and opened again")
            << "lianyilian" << "left and back" << true << QStringList{} << named;
        QTest::newRow("arrives after the page was left, opened again and changed")
            << "lianyilian" << "left, back and typed" << true
            << QStringList{"文件已经下载到页面的文件夹，但页面在下载期间改过，没有放进去，请在页面上重新选择：c.png"}
            << QByteArray("lineData = {title:\"又改了\"}");
        QTest::newRow("arrives after the page's file was changed elsewhere")
            << "lianyilian" << "file changed" << true
            << QStringList{"文件已经下载到页面的文件夹，但页面在下载期间改过，没有放进去，请在页面上重新选择：c.png"}
            << QByteArray("lineData = {title:\"别处改的\"}");
        QTest::newRow("arrives after the page was left, its backup folder locked")
            << "lianyilian" << "left, backups locked" << true
            << QStringList{"文件已经下载到页面的文件夹，但没能放进它的页面，请在页面上重新选择：c.png"} << unnamed;
        QTest::newRow("arrives after the window closed with its save")
            << "lianyilian" << "window closed" << true << QStringList{} << named;
        QTest::newRow("fails, page still open") << "lianyilian" << "" << false << failed << unnamed;
        QTest::newRow("fails after the page was left") << "lianyilian" << "left the page" << false << failed << unnamed;
        QTest::newRow("fails after the window closed") << "lianyilian" << "window closed" << false << QStringList{}
                                                       << unnamed;
    }
    void lateDownloads()
    {
        QFETCH(QString, page);
        QFETCH(QString, meanwhile);
        QFETCH(bool, arrives);
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, file);

        PageEditorTable::setTestDialogFactory("CImportResourceDialog", [] { return new LibraryDialog(); });
        const QString editorClass = page == "wNull1" ? "CTianKongTwoDialog" : "CLianYiLianDialog";
        probeAnswers()[editorClass].mediaKeys = QStringList{page};
        probeAnswers()[editorClass].keepsPictures = true;
        QVERIFY(f.open(QString("lateDownloads_%1").arg(QTest::currentDataTag()).replace(' ', '_')));
        QString local;
        std::function<void(bool, const QString &)> finish;
        f.window->mediaImport()->setDownloader(
            [&](const QString &, const QString &target, const QString &, const std::function<void(bool, const QString &)> &done) {
                local = target;
                finish = done;
            });
        f.dialogs.other = [](QDialog *dialog) {
            if (auto *library = qobject_cast<LibraryDialog *>(dialog))
                library->choose(MediaChoice::Library,
                                {struChosenResource{"c.png", "/work/project_resource/education_res/spring/", 1}});
        };
        f.openPage(page);
        ProbeEditor *editor = f.editor(page);
        const QString dataFile = editor->loadedDataFile();
        editor->calls.clear();
        g_currentUploadTag = "pic1";
        QMetaObject::invokeMethod(editor, "uploadResourceFileSignal", Q_ARG(QString, page), Q_ARG(int, 1), Q_ARG(int, 1));
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        QVERIFY(finish);
        // Nothing is named before the file is there.
        QCOMPARE(editor->mediaCalls(), QStringList());

        const QString backups = PageDataFile::backupFolder(dataFile);
        if (meanwhile == "left the page") {
            f.openPage("wenzhang");
        } else if (meanwhile == "left, backups locked") {
            f.openPage("wenzhang");
            QVERIFY(QDir().mkpath(backups));
            QVERIFY(QFile::setPermissions(backups, QFile::ReadOwner | QFile::ExeOwner));
        } else if (meanwhile == "another page, same editor") {
            Window::press(f.pageLabel("wNull2"));
            QCOMPARE(editor->loadedDataFile(), f.dataFile(4));
        } else if (meanwhile.startsWith("left")) {
            Window::press(f.pageLabel("wenzhang"));
            Window::press(f.pageLabel(page));
            QCOMPARE(editor->loadedDataFile(), dataFile);
            if (meanwhile == "left, back and typed")
                editor->edit->setPlainText("又改了");
        } else if (meanwhile == "file changed") {
            f.openPage("wenzhang");
            QVERIFY(HostFixture::writeFile(dataFile, "lineData = {title:\"别处改的\"}"));
        } else if (meanwhile == "window closed") {
            QVERIFY(f.window->saveOpenCourse());
            f.window->hide();
        }
        // Another widget asks meanwhile: the answer still goes where it was asked for.
        g_currentUploadTag = "other";
        if (arrives)
            QVERIFY(HostFixture::writeFile(local, "downloaded"));
        finish(arrives, arrives ? QString() : QStringLiteral("550 no such file"));
        QCOMPARE(g_currentUploadTag, QStringLiteral("other"));

        QCOMPARE(f.dialogs.messages, messages);
        if (meanwhile == "left, backups locked") {
            QCOMPARE(QDir(backups).entryList(QDir::Files), QStringList());
            QVERIFY(QFile::setPermissions(backups, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        if (meanwhile == "left and back") {
            // On screen again, the page shows the picture and keeps it.
            QCOMPARE(editor->pictures.value("pic1"), QStringLiteral("c.png"));
            Window::press(f.pageLabel("wenzhang"));
        } else if (meanwhile == "left, back and typed") {
            Window::press(f.pageLabel("wenzhang"));
        }
        f.window->show();
        // What is on screen is written too; the page of the choice holds it, once.
        QVERIFY(f.window->saveFunctionContent(true));
        QCOMPARE(HostFixture::readFile(dataFile), file);
        if (meanwhile == "another page, same editor")
            QCOMPARE(HostFixture::readFile(f.dataFile(4)), QByteArray("spokeData = {title:\"填空二\"}"));
    }

    // ---- a page that moves to another template folder (a variant of its template)

    void pageMovedToAnotherFolderIsSavedThere_data()
    {
        QTest::addColumn<QString>("moveTo");
        QTest::addColumn<bool>("editorMakesFolder");   // the editor switched the template itself
        QTest::addColumn<QString>("then");             // "save" (the save tool) or "switch" (another page)
        QTest::addColumn<bool>("moves");
        QTest::newRow("save, folder made by the window") << "/line/line2/" << false << "save" << true;
        QTest::newRow("save, folder made by the editor") << "/line/line2/" << true << "save" << true;
        QTest::newRow("page switch") << "/line/line3/" << false << "switch" << true;
        QTest::newRow("page switch, folder made by the editor") << "/line/line3/" << true << "switch" << true;
        QTest::newRow("a folder climbing out is refused") << "/../../../out/" << false << "save" << false;
    }
    void pageMovedToAnotherFolderIsSavedThere()
    {
        QFETCH(QString, moveTo);
        QFETCH(bool, editorMakesFolder);
        QFETCH(QString, then);
        QFETCH(bool, moves);
        f.openPage("lianyilian");
        ProbeEditor *editor = f.editor("lianyilian");
        const QString oldFile = f.dataFile(0);
        const QByteArray oldBytes = HostFixture::readFile(oldFile);
        editor->edit->setPlainText("换了模板");
        if (editorMakesFolder)
            QVERIFY(PageTemplates::changeNeiRongMuBan(moveTo, 2));
        QMetaObject::invokeMethod(editor, "updateKeWenNeiRongInfoListSignal", Q_ARG(QString, moveTo), Q_ARG(int, 2));
        if (then == "save")
            Window::press(f.child("label_baocun"));
        else
            Window::press(f.pageLabel("wenzhang"));

        const QString column = f.project + "/vemoyw/html/1001/2001/";
        const QString newFile = column + "line3001" + moveTo + "js/json.js";
        if (!moves) {
            QCOMPARE(HostFixture::readFile(oldFile), QByteArray("lineData = {title:\"换了模板\"}"));
            QVERIFY(!QFileInfo::exists(f.dir.path() + "/out"));
            QVERIFY(!QFileInfo::exists(column + "out"));
            return;
        }
        QCOMPARE(HostFixture::readFile(newFile), QByteArray("lineData = {title:\"换了模板\"}"));
        // The old variant's folder keeps what it had.
        QCOMPARE(HostFixture::readFile(oldFile), oldBytes);
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, then == "save" ? moveTo : QString("/spoken/kewen/"));
        // The course files name the page's new folder.
        f.window->saveFunctionContent(true);
        QVERIFY(HostFixture::readFile(f.project + "/vemoyw/minFrame/js/json.js")
                    .contains(("../html/1001/2001/line3001" + moveTo + "index.html").toUtf8()));
        // Opened again, the page is read from there.
        Window::press(f.pageLabel(then == "save" ? "wenzhang" : "lianyilian"));
        Window::press(f.pageLabel("lianyilian"));
        QCOMPARE(f.editor("lianyilian")->edit->toPlainText(), QStringLiteral("换了模板"));
        QVERIFY(f.editor("lianyilian")->loads.last().endsWith(newFile));
    }

    // A move asked while a page is being opened concerns that page, never the page left.
    void aMoveConcernsThePageTheEditorHolds()
    {
        probeAnswers()["CWenZhangDialog"].moveWhileLoading = "/spoken/gushi/";
        f.openPage("lianyilian");
        Window::press(f.pageLabel("wenzhang"));
        QCOMPARE(f.editor("wenzhang")->loadedDataFile(),
                 f.project + "/vemoyw/html/1001/2001/spoken3002/spoken/gushi/js/json.js");
        f.window->saveFunctionContent(true);
        const QByteArray minFrame = HostFixture::readFile(f.project + "/vemoyw/minFrame/js/json.js");
        QVERIFY2(minFrame.contains("../html/1001/2001/line3001/line/index.html"), minFrame.constData());
        QVERIFY2(minFrame.contains("../html/1001/2001/spoken3002/spoken/gushi/index.html"), minFrame.constData());
        QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1001/2001/line3001/spoken"));
    }

    // ---- the about-us page

    // The about-us editor registers with a dialog row and nothing else: the window makes it,
    // stacks it as a page of its own and shows it for the tree's about-us entry; without the
    // row a plain page stands there.
    void aboutUsEditorRegistersWithARow_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << true;
        QTest::newRow("not built yet") << false;
    }
    void aboutUsEditorRegistersWithARow()
    {
        QFETCH(bool, registered);
        int prepared = 0;
        if (registered) {
            PageEditorTable::setTestDialogFactory(
                "CAboutUsInfoDialog",
                [] {
                    auto *page = new QDialog();
                    page->setObjectName("CAboutUsInfoDialog");
                    return page;
                },
                [&prepared](QDialog *) { ++prepared; });
        } else {
            // A row that makes no dialog stands for a family not built.
            PageEditorTable::setTestDialogFactory("CAboutUsInfoDialog", [] { return nullptr; },
                                                  [&prepared](QDialog *) { ++prepared; });
        }
        QVERIFY(f.open(QString("aboutUs_%1").arg(registered)));
        QWidget *page = f.window->aboutUsPage();
        QCOMPARE(page->objectName(), registered ? QString("CAboutUsInfoDialog") : QString("aboutUsPage"));
        QVERIFY(!page->isWindow());
        QVERIFY(f.window->pageLayout()->indexOf(page) >= 0);

        f.openPage("wenzhang");
        f.tree()->itemPressedSlot(f.tree()->m_aboutUsItem, 0);
        QCOMPARE(f.window->currentPage(), page);
        QCOMPARE(prepared, registered ? 1 : 0);
        // No text tool acts on it.
        QVERIFY(f.child("label_add_pinyin")->styleSheet().contains("204"));
    }

    // ---- saving: the course folder gone, a read-only course, backups, damaged data files

    // The course folder deleted while it is open: no save makes it again, none says it saved,
    // the teacher is told and the page stays.
    void courseFolderGoneSavesNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("save") << "save";
        QTest::newRow("page switch") << "page";
        QTest::newRow("column press") << "column";
    }
    void courseFolderGoneSavesNothing()
    {
        QFETCH(QString, action);
        f.openPage("lianyilian");
        f.editor("lianyilian")->edit->setPlainText("删了以后");
        QVERIFY(QDir(f.project).removeRecursively());
        if (action == "save")
            Window::press(f.child("label_baocun"));
        else if (action == "page")
            Window::press(f.pageLabel("wenzhang"));
        else
            Window::press(f.columnLabel(2002));
        QVERIFY2(!QFileInfo::exists(f.project), qPrintable(f.project));
        // A way off the page also asks whether to keep editing (the runner keeps editing).
        QCOMPARE(f.dialogs.messages.size(), action == "save" ? 1 : 2);
        QCOMPARE(f.dialogs.messages.first(),
                 "课程“" + QFileInfo(f.project).fileName()
                     + "”没有保存：课程文件夹已经不在了（被删除、移走或改了名），修改只在屏幕上。要留下这些修改，"
                       "请先把页面上的内容复制出来（例如粘贴到记事本里），再把课程文件夹放回原处，重新打开课程。");
        if (action != "save")
            QVERIFY(f.dialogs.messages.last().startsWith("有修改没有保存成功"));
        QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("lianyilian"));
        QCOMPARE(f.window->currentPage(), f.editor("lianyilian"));
        QCOMPARE(f.editor("lianyilian")->edit->toPlainText(), QStringLiteral("删了以后"));
    }

    // A read-only course (the tests run as the administrator, whose writes would go through):
    // pressing around without edits says nothing and moves on; an edited page that cannot be
    // written is told in Chinese and stays; no file of the course changes.
    // A course that cannot be written, opened, edited and saved as the administrator: its
    // files are refused, and nothing new (no backup folder or file) is made inside it.
    void readOnlyCourseGetsNothingNew()
    {
        f.openPage("lianyilian");
        f.window->saveFunctionContent(true);
        f.close();
        // A course that came from elsewhere: none of its files was backed up here yet.
        for (const QString &path : allPaths(f.project)) {
            if (QFileInfo(path).fileName().compare("backup", Qt::CaseInsensitive) == 0)
                QDir(path).removeRecursively();
        }
        setReadOnly(f.project, true);
        const QStringList paths = allPaths(f.project);
        const QMap<QString, QByteArray> before = snapshot(f.project);
        const bool shown = f.show(1, QSize(1230, 672));
        if (shown) {
            f.openPage("lianyilian");
            f.editor("lianyilian")->edit->setPlainText("改不了");
            f.openPage("wenzhang");
            Window::press(f.child("label_baocun"));
        }
        const QStringList pathsAfter = allPaths(f.project);
        setReadOnly(f.project, false);
        QVERIFY(shown);
        QCOMPARE(pathsAfter, paths);
        QCOMPARE(snapshot(f.project), before);
    }

    void readOnlyCourse_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("message");   // "" none; the start of the one message
        QTest::newRow("page press, nothing edited") << "page" << false << "";
        QTest::newRow("column press, nothing edited") << "column" << false << "";
        QTest::newRow("page press, edited") << "page" << true << "课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功";
        QTest::newRow("column press, edited") << "column" << true << "课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功";
        QTest::newRow("save, course files changed") << "save files" << false << "课程文件没有全部保存成功";
        // Presses in the course tree that leave the page: another lesson, the shown lesson
        // again (its strips are built anew), a unit, the about-us item, a lesson's menu.
        QTest::newRow("lesson press, nothing edited") << "lesson" << false << "";
        QTest::newRow("lesson press, edited") << "lesson" << true << "课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功";
        QTest::newRow("shown lesson pressed again, edited") << "same lesson" << true << "课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功";
        QTest::newRow("unit press, edited") << "unit" << true << "课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功";
        QTest::newRow("about-us press, edited") << "about us" << true << "课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功";
        QTest::newRow("lesson right press, edited") << "lesson menu" << true << "课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功";
    }
    void readOnlyCourse()
    {
        QFETCH(QString, action);
        QFETCH(bool, edited);
        QFETCH(QString, message);
        QTreeWidgetItem *lesson = f.tree()->topLevelItem(0)->child(0);
        QTreeWidgetItem *otherLesson = f.tree()->topLevelItem(0)->child(1);
        f.tree()->expandAll();
        f.tree()->setMenuRunner([](QMenu *, const QPoint &) {});
        // The teacher came to the page through its lesson in the tree.
        pressItem(lesson);
        f.openPage("lianyilian");
        QCOMPARE(f.tree()->currentItem(), lesson);
        f.window->saveFunctionContent(true);   // the course files as this window writes them
        setReadOnly(f.project, true);
        const QMap<QString, QByteArray> before = snapshot(f.project);
        if (edited)
            f.editor("lianyilian")->edit->setPlainText("改不了");
        const auto act = [&] {
            if (action == "page") {
                Window::press(f.pageLabel("wenzhang"));
            } else if (action == "column") {
                Window::press(f.columnLabel(2002));
            } else if (action == "lesson") {
                pressItem(otherLesson);
            } else if (action == "same lesson") {
                pressItem(lesson);
            } else if (action == "unit") {
                pressItem(f.tree()->topLevelItem(0));
            } else if (action == "about us") {
                pressItem(f.tree()->m_aboutUsItem);
            } else if (action == "lesson menu") {
                pressItem(otherLesson, Qt::RightButton);
            } else {
                projectCourse.name = "改了名字";
                Window::press(f.child("label_baocun"));
            }
        };
        act();
        setReadOnly(f.project, false);
        QCOMPARE(snapshot(f.project), before);
        if (message.isEmpty()) {
            QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.join("|")));
            if (action == "lesson") {
                // The normal case: the press goes to the other lesson (it has no column).
                QCOMPARE(iCurKeWenId, 1002);
                QCOMPARE(f.tree()->currentItem(), otherLesson);
                QCOMPARE(f.window->currentPage(), f.window->noContentPage());
                QVERIFY(!f.columnLabel(2001));
                return;
            }
            QVERIFY(curKeWenNeiRongInfo.strLeiXing != "lianyilian" || action == "column");
            return;
        }
        // An edit that could not be written: also the question whether to keep editing (the
        // runner keeps editing).
        QCOMPARE(f.dialogs.messages.size(), edited ? 2 : 1);
        if (edited)
            QVERIFY(f.dialogs.messages.last().startsWith("有修改没有保存成功"));
        const QString told = f.dialogs.messages.first();
        QVERIFY2(told.startsWith(message), qPrintable(told));
        // Told in Chinese, the page as the teacher knows it: no line of English (besides the
        // course's name it names), no path of the course or of the machine.
        const QString prose = QString(told).remove(QFileInfo(f.project).fileName());
        QVERIFY2(!prose.contains(QRegularExpression("[A-Za-z]{3,}")), qPrintable(told));
        QVERIFY2(!told.contains("vemoyw") && !told.contains(f.project), qPrintable(told));
        QVERIFY(!told.contains("read-only") && !told.contains("cannot"));
        if (edited) {
            QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("lianyilian"));
            QCOMPARE(f.window->currentPage(), f.editor("lianyilian"));
            QCOMPARE(f.editor("lianyilian")->edit->toPlainText(), QStringLiteral("改不了"));
            QCOMPARE(iCurLanMuId, 2001);
        }
        if (!QStringList{"lesson", "same lesson", "unit", "about us", "lesson menu"}.contains(action))
            return;
        // The tree stays on the lesson of the page, its strips as they were.
        QCOMPARE(iCurKeWenId, 1001);
        QCOMPARE(f.tree()->currentItem(), lesson);
        QCOMPARE(f.tree()->pCurrentItem, lesson);
        QVERIFY(lesson->isSelected());
        QVERIFY(f.columnLabel(2001) && f.columnLabel(2002));
        QVERIFY(f.pageLabel("lianyilian") && f.pageLabel("wenzhang"));
        // The edit was kept: once the course can be written, the same press writes it.
        f.dialogs.messages.clear();
        act();
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.join("|")));
        QCOMPARE(HostFixture::readFile(f.dataFile(0)), QByteArray("lineData = {title:\"改不了\"}"));
    }

    // A save that fails stops the way out of the course: the teacher is asked, staying keeps
    // the edit on screen and the window as it was, leaving goes on without the edit. What the
    // failure notice says of the old file is true.
    void failedSaveStopsLeaving_data()
    {
        QTest::addColumn<QString>("way");       // "home" (主页) or "leave" (the program's close, another course)
        QTest::addColumn<QString>("failure");   // "read-only" or "folder gone"
        QTest::addColumn<bool>("leave");        // the teacher leaves without saving
        for (const char *way : {"home", "leave"}) {
            for (const char *failure : {"read-only", "folder gone"}) {
                for (const bool leave : {false, true})
                    QTest::addRow("%s, %s, %s", way, failure, leave ? "left" : "stayed") << way << failure << leave;
            }
        }
    }
    void failedSaveStopsLeaving()
    {
        QFETCH(QString, way);
        QFETCH(QString, failure);
        QFETCH(bool, leave);
        f.openPage("lianyilian");
        f.window->saveFunctionContent(true);
        const QString file = f.dataFile(0);
        const QString pageFolder = QFileInfo(QFileInfo(file).absolutePath()).absolutePath();
        if (failure == "read-only")
            setReadOnly(f.project, true);
        else
            QVERIFY(QDir(pageFolder).removeRecursively());
        f.editor("lianyilian")->edit->setPlainText("改不了");
        f.dialogs.messages.clear();
        f.dialogs.answerOk = leave;
        QSignalSpy home(f.window, SIGNAL(dzsWebPageHomeSignal()));

        bool left = false;
        if (way == "home") {
            Window::press(f.child("label_zhuye"));
            left = home.count() == 1;
        } else {
            left = f.window->leaveCourse();
        }
        setReadOnly(f.project, false);

        const QStringList told = f.dialogs.messages;
        QVERIFY2(told.size() >= 2, qPrintable(told.join("|")));
        QVERIFY2(told.at(0).startsWith("课文“古诗二首”栏目“课前预习”的页面“连线”没有保存成功"), qPrintable(told.at(0)));
        if (failure == "folder gone") {
            QVERIFY2(!told.at(0).contains("保留不变") && told.at(0).contains("文件夹已经不在了"), qPrintable(told.at(0)));
            QVERIFY(!QFileInfo::exists(pageFolder));
        } else {
            QVERIFY(told.at(0).contains("原来的内容保留不变"));
            QCOMPARE(HostFixture::readFile(file), QByteArray("lineData = {title:\"连线\"}"));
        }
        QVERIFY2(told.at(1).startsWith("有修改没有保存成功"), qPrintable(told.at(1)));
        QCOMPARE(left, leave);
        if (!leave) {
            QCOMPARE(told.size(), 2);
            QCOMPARE(home.count(), 0);
            QCOMPARE(f.window->currentPage(), f.editor("lianyilian"));
            QCOMPARE(f.editor("lianyilian")->edit->toPlainText(), QStringLiteral("改不了"));
            QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("lianyilian"));
            QVERIFY(f.columnLabel(2001) && f.pageLabel("lianyilian"));
            // Once the page can be written, the same way out writes it and goes.
            if (failure == "read-only") {
                f.dialogs.messages.clear();
                if (way == "home")
                    Window::press(f.child("label_zhuye"));
                else
                    QVERIFY(f.window->leaveCourse());
                QCOMPARE(HostFixture::readFile(file), QByteArray("lineData = {title:\"改不了\"}"));
                QCOMPARE(home.count(), way == "home" ? 1 : 0);
                QCOMPARE(f.dialogs.messages, way == "home" ? QStringList{"是否要上传课件？"} : QStringList{});
            }
            return;
        }
        QCOMPARE(told.size(), way == "home" ? 3 : 2);
        if (way == "home")
            QCOMPARE(told.at(2), QStringLiteral("是否要上传课件？"));
    }

    // Backups: only a changed page that is written is backed up.
    void onlyAWrittenPageIsBackedUp()
    {
        f.openPage("lianyilian");
        const QString file = f.dataFile(0);
        const QByteArray original = HostFixture::readFile(file);
        for (int i = 0; i < 3; ++i) {
            Window::press(f.pageLabel("wenzhang"));
            Window::press(f.pageLabel("lianyilian"));
        }
        Window::press(f.child("label_baocun"));
        QVERIFY(PageDataFile::backups(file).isEmpty());
        QVERIFY(!QFileInfo::exists(PageDataFile::backupFolder(file)));

        f.editor("lianyilian")->edit->setPlainText("改了一次");
        Window::press(f.pageLabel("wenzhang"));
        const QStringList backups = PageDataFile::backups(file);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(HostFixture::readFile(backups.first()), original);
        QCOMPARE(HostFixture::readFile(file), QByteArray("lineData = {title:\"改了一次\"}"));
    }

    // A data file the reader refuses: the page opens empty with a notice that says what is
    // wrong, and the file stays as it is until the teacher changes the page.
    void damagedDataFileIsKeptUntilChanged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cut off") << "cut";
        QTest::newRow("too large") << "large";
    }
    void damagedDataFileIsKeptUntilChanged()
    {
        QFETCH(QString, kind);
        const QString file = f.dataFile(0);
        const qint64 large = ScriptDataReader::kDefaultMaxBytes + 1024;
        if (kind == "cut") {
            QVERIFY(HostFixture::writeFile(file, "lineData = {title:\"连线\", items:[1,2"));
        } else {
            QFile big(file);
            QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(large));   // sparse: no time spent
        }
        const QByteArray damaged = kind == "cut" ? HostFixture::readFile(file) : QByteArray();
        f.openPage("lianyilian");
        QCOMPARE(f.dialogs.messages.size(), 1);
        const QString told = f.dialogs.messages.first();
        QVERIFY2(told.startsWith("页面数据文件无法读取"), qPrintable(told));
        QVERIFY2(told.contains(kind == "cut" ? "不是可读的数据" : "太大"), qPrintable(told));
        // The notice names the page as the teacher knows it, not its file's path.
        QVERIFY2(told.contains("\n课文“古诗二首”栏目“课前预习”的页面“连线”\n"), qPrintable(told));
        QVERIFY2(!told.contains("vemoyw"), qPrintable(told));
        ProbeEditor *editor = f.editor("lianyilian");
        QVERIFY(editor->edit->toPlainText().isEmpty());
        QVERIFY(editor->pageDataDamaged());

        // Left unchanged, by a page switch and by the save tool: the file stays.
        Window::press(f.pageLabel("wenzhang"));
        Window::press(f.pageLabel("lianyilian"));
        Window::press(f.child("label_baocun"));
        if (kind == "cut")
            QCOMPARE(HostFixture::readFile(file), damaged);
        else
            QCOMPARE(QFileInfo(file).size(), large);
        if (kind == "large")
            return;

        // Changed by the teacher: written, and the damaged file is in the backups.
        editor->edit->setPlainText("重新写");
        Window::press(f.pageLabel("wenzhang"));
        QCOMPARE(HostFixture::readFile(file), QByteArray("lineData = {title:\"重新写\"}"));
        QCOMPARE(HostFixture::readFile(PageDataFile::backups(file).last()), damaged);
    }

    // A page without an editor says what its file is (not "no data file" for a file that is
    // there) and keeps it.
    void pageWithoutEditorKeepsALargeFile()
    {
        const QString file = f.project + "/vemoyw/html/1001/2001/dongHua3003/dongHua/js/json.js";
        QVERIFY(HostFixture::writeFile(file, ""));
        QFile big(file);
        QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(ScriptDataReader::kDefaultMaxBytes + 1));
        big.close();
        f.openPage("donghua");
        auto *page = qobject_cast<CPlaceholderPageEditor *>(f.window->currentPage());
        QVERIFY(page);
        QVERIFY2(!page->shownText().contains("没有数据文件"), qPrintable(page->shownText()));
        QVERIFY2(page->shownText().contains("太大"), qPrintable(page->shownText()));
        Window::press(f.pageLabel("wenzhang"));
        QCOMPARE(QFileInfo(file).size(), ScriptDataReader::kDefaultMaxBytes + 1);
    }

    // A column of many pages: the page strip scrolls inside the window, which keeps the width
    // it had with a short strip (it was pushed wider than any screen), and every tile can be
    // brought into view and opened. The window is written into VEMO_SCREENSHOT_DIR when set.
    void longPageStripScrollsInsideTheWindow()
    {
        // Column 2001 gets 36 pages, column 2002 keeps its three.
        QString minFrame = "frameHref={bg:\"bg.png\",href:[{time:\"2001\",item:[";
        for (int i = 1; i <= 36; ++i) {
            minFrame += QString("{url:\"../html/1001/2001/line%1/line/index.html\",txt:\"连线%2\"},").arg(3100 + i).arg(i);
            QVERIFY(HostFixture::writeFile(QString("%1/vemoyw/html/1001/2001/line%2/line/js/json.js").arg(f.project).arg(3100 + i),
                                           QString("lineData = {title:\"连线%1\"}").arg(i).toUtf8()));
        }
        minFrame += "]},{time:\"2002\",item:[";
        for (const EditorWindowFixture::FixturePage &p : EditorWindowFixture::pages()) {
            if (QLatin1String(p.column) == QLatin1String("2002"))
                minFrame += QString("{url:\"../html/1001/2002/%1%2index.html\",txt:\"%3\"},").arg(p.folder, p.sub, p.title);
        }
        minFrame += "]},]}";
        QVERIFY(HostFixture::writeFile(f.project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8()));
        QVERIFY(f.window->openCurrentOpenFileInfoSlot());

        f.openLesson(0);
        QCoreApplication::processEvents();
        QCOMPARE(f.pageLabels().size(), 3);
        const int shortStrip = f.window->minimumSizeHint().width();
        const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(f.window->grab().save(folder + "/editor-short-page-strip.png"));
        Window::press(f.columnLabel(2001));
        QCoreApplication::processEvents();
        const QList<QLabel *> tiles = f.pageLabels();
        QCOMPARE(tiles.size(), 36);
        QScrollArea *area = nullptr;
        for (QWidget *w = f.child("widget_neirong_info"); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea *>(w);
        QVERIFY(area);
        // The strip's bar shows under whole tiles, inside the bar of the strip.
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible()
                    && area->parentWidget()->rect().contains(area->geometry()));
        QCOMPARE(area->viewport()->height(), tiles.first()->height());

        if (!folder.isEmpty()) {
            QVERIFY(f.window->grab().save(folder + "/editor-long-page-strip.png"));
            if (QGuiApplication::platformName() == "xcb")
                QVERIFY(f.window->screen()->grabWindow(0).save(folder + "/editor-long-page-strip-screen.png"));
        }

        QCOMPARE(f.window->minimumSizeHint().width(), shortStrip);
        QCOMPARE(f.window->width(), 1230);
        for (QLabel *tile : tiles) {
            area->ensureWidgetVisible(tile, 0, 0);
            const QRect shown(tile->mapTo(area->viewport(), QPoint()), tile->size());
            QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(tile->text()));
        }
        // The last tile, scrolled to, opens its page.
        Window::press(tiles.last());
        QCOMPARE(curKeWenNeiRongInfo.strNeiRongText, QStringLiteral("连线36"));
        QCOMPARE(f.window->currentPage(), f.editor("lianyilian"));
        QCOMPARE(f.editor("lianyilian")->edit->toPlainText(), QStringLiteral("连线36"));
        // A page opened by the window (as a page just added is) brings its tile into view.
        area->horizontalScrollBar()->setValue(0);
        f.window->defaultLastNeiRong(tiles.at(30)->objectName());
        QCOMPARE(curKeWenNeiRongInfo.strNeiRongText, QStringLiteral("连线31"));
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.join("|")));
        const QRect shown(tiles.at(30)->mapTo(area->viewport(), QPoint()), tiles.at(30)->size());
        QVERIFY(area->viewport()->rect().contains(shown));
        if (!folder.isEmpty())
            QVERIFY(f.window->grab().save(folder + "/editor-long-page-strip-scrolled.png"));
    }

    // No text tool is on where no editor is: a page whose editor is not built, the page of no
    // content after a unit is pressed.
    void toolsAreGreyWithoutAnEditor_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("editor not built") << "not built";
        QTest::newRow("a unit pressed") << "unit";
    }
    void toolsAreGreyWithoutAnEditor()
    {
        QFETCH(QString, where);
        if (where == "not built") {
            // A page key without an editor class of its own.
            f.openPage("donghua");
            QCOMPARE(f.window->currentPage()->objectName(), QStringLiteral("CPlaceholderPageEditor"));
        } else {
            probeAnswers()["CWenZhangDialog"].tools = CPageEditorBase::PlaceholderTool;
            f.openPage("wenzhang");
            QVERIFY(!f.child("label_kongge")->styleSheet().contains("204"));
            f.tree()->itemPressedSlot(f.tree()->topLevelItem(0), 0);
            QCOMPARE(f.window->currentPage(), f.window->noContentPage());
        }
        for (int flag = 1; flag <= ToolBarState::kFlagCount; ++flag) {
            for (const QString &name : ToolBarState::widgetNames(flag)) {
                QWidget *tool = f.child(name.toLatin1().constData());
                QCOMPARE(tool->cursor().shape(), Qt::ArrowCursor);
                if (!qobject_cast<QComboBox *>(tool))
                    QCOMPARE(tool->styleSheet(), ToolBarState::inactiveStyle(flag, name));
            }
        }
    }
};

QTEST_MAIN(TstEditorPages)
#include "tst_editorpages.moc"
