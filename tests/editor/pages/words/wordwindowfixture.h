#pragma once

// The editor window on a small PC course whose column holds one page of every word page kind,
// each with its data file, the platform's answers faked and the course templates in the
// working folder. Pages are opened by pressing their labels, as a teacher does.

#include "../../host/hostfixture.h"
#include "../../host/mainwindowfixture.h"
#include "../../host/treeeditfixture.h"

#include "cdianzishumaindialog.h"
#include "cpageeditorbase.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "mediaimport.h"
#include "pageeditortable.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace WordWindowFixture {

struct WordPage
{
    const char *key;
    const char *folder;   // page folder part 1
    const char *sub;      // page folder part 2
    const char *title;
    const char *data;     // the data file
};

inline const QList<WordPage> &pages()
{
    static const QList<WordPage> list = {
        {"ceyan", "test3001", "/test/", "生词测验", "txData={tx_bg:\"\",contents:[\"春天\"],bg:\"\"};"},
        {"shuxie", "write3002", "/write/bihua/", "生字书写", "wData={words:[{font:\"春\",modal:'',vol:\"\"},]}"},
        {"tingxie", "tingxie3003", "/tingxie/", "词语听写", "txData={times:2,video:\"\",bg:\"\",songs:[\"\"],contents:[\"春天\"]};"},
        {"zici1", "fight3004", "/fight/fight1/", "字词一",
         "findData = {words: [{img:\"\",font:\"春天\",vol:\"\"},],modal: {title:\"补充内容\",txt:[],img:\"\"},bg:\"\"}"},
        {"zici2", "find3005", "/find/find1/", "字词二",
         "findData = {words: [{main:\"春\",wArr:[\"春天\",],vol:\"\",},],modal:{title:\"补充内容\",txt:[],img:\"\"},bg:\"\"}"},
        {"zici3", "spot3006", "/spot/", "词语表", "findData = {column:1,words:[[{font:\"春天\",vol:\"\"},],],modal:\"\",}"},
        {"zici4", "words3007", "/words/", "词语", "findData = {words:[],bg:\"\",fonts:[{font:\"春\",py:\"\"},]}"},
    };
    return list;
}

inline QString dataFile(const QString &project, const WordPage &p, const QString &sub = QString())
{
    return project + "/vemoyw/html/1001/2001/" + p.folder + (sub.isEmpty() ? QString(p.sub) : sub) + "js/json.js";
}

inline bool writeCourse(const QString &project)
{
    using HostFixture::writeFile;
    bool ok = writeFile(project + "/vemoyw/js/json.js",
                        QString("mlData = {option:\"词语课\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                                "content:['找春天/1001']},],fd_data:[],}").toUtf8());
    ok = ok && writeFile(project + "/vemoyw/frame/js/json.js",
                         QString("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"词语/2001\"]},]}").toUtf8());
    QString minFrame = "frameHref={bg:\"bg.png\",href:[{time:\"2001\",item:[";
    for (const WordPage &p : pages())
        minFrame += QString("{url:\"../html/1001/2001/%1%2index.html\",txt:\"%3\"},")
                        .arg(p.folder, p.sub, QString::fromUtf8(p.title));
    minFrame += "]},]}";
    ok = ok && writeFile(project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8());
    for (const WordPage &p : pages()) {
        ok = ok && writeFile(dataFile(project, p), QByteArray(p.data));
        ok = ok && writeFile(project + "/vemoyw/html/1001/2001/" + p.folder + p.sub + "index.html", "page");
    }
    return ok;
}

// The window on a fresh copy of the course.
class Window
{
public:
    QTemporaryDir dir;
    QString project;
    CDianZiShuMainDialog *window = nullptr;
    TreeEditFixture::FakePlatform platform;
    TreeEditFixture::Dialogs dialogs;
    int run = 0;

    bool install()
    {
        platform.install();
        dialogs.install();
        // The window's own pick of local files: the media library dialog is tested in tests/editor/media.
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        return dir.isValid() && TreeEditFixture::makeProgramFolder(dir.path() + "/program")
               && QDir::setCurrent(dir.path() + "/program");
    }
    static void uninstall()
    {
        TreeEditFixture::FakePlatform::uninstall();
        TreeEditFixture::Dialogs::uninstall();
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
    }
    // prepare: changes the course's files before the window reads them.
    bool open(const std::function<bool(const QString &project)> &prepare = {})
    {
        close();
        project = dir.path() + QStringLiteral("/course%1").arg(++run);
        if (!writeCourse(project) || (prepare && !prepare(project)))
            return false;
        strCurProjectPath = project;
        iMuBanType = 1;
        bOpenOrAdd = true;
        keWenNeiRongList.clear();
        projectCourse = struProjectCourse();
        projectCourse.name = QStringLiteral("词语课");
        projectCourse.project_id = 4343;
        window = new CDianZiShuMainDialog();
        window->resize(1400, 900);
        window->show();
        if (!window->openCurrentOpenFileInfoSlot())
            return false;
        window->lastSaveTime -= 10;
        CTreeWidget *tree = window->findChild<CTreeWidget *>("treeWidget");
        tree->itemPressedSlot(tree->topLevelItem(0)->child(0), 0);
        TreeEditFixture::press(columnLabel());
        return pageLabel("ceyan") != nullptr;
    }
    void close()
    {
        delete window;
        window = nullptr;
    }

    QLabel *columnLabel() const
    {
        for (QLabel *label : MainWindowFixture::labelsOf(window->lanMuLayout())) {
            if (label->objectName().endsWith("_2001"))
                return label;
        }
        return nullptr;
    }
    QLabel *pageLabel(const QString &key) const
    {
        for (QLabel *label : MainWindowFixture::labelsOf(window->neiRongLayout())) {
            if (label->objectName().startsWith("label_tupian_" + key + "_"))
                return label;
        }
        return nullptr;
    }
    // Opens the page of the key as a teacher does; the editor on screen.
    CPageEditorBase *openPage(const QString &key)
    {
        QLabel *label = pageLabel(key);
        if (!label)
            return nullptr;
        TreeEditFixture::press(label);
        auto *editor = window->editorForKey(key);
        return editor && window->currentPage() == editor ? editor : nullptr;
    }
    // Opens a page again once the rows of the page before are gone.
    CPageEditorBase *reopenPage(const QString &key)
    {
        CPageEditorBase *editor = openPage(key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor;
    }
    // The teacher's next pick of a local file: a small picture of that name.
    QString choosePicture(const QString &name)
    {
        const QString picture = dir.path() + "/" + name;
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        window->mediaImport()->setChooser([picture](const QString &, int, bool) { return QStringList{picture}; });
        return picture;
    }
    WordPage page(const QString &key) const
    {
        for (const WordPage &p : pages()) {
            if (key == QLatin1String(p.key))
                return p;
        }
        return WordPage{};
    }
    QString text(const QString &key, const QString &sub = QString()) const
    {
        return QString::fromUtf8(HostFixture::readFile(dataFile(project, page(key), sub)));
    }
};

// A test of word editors in the window: the window's platform set up once, a course per
// test function (open()).
class WindowTest : public QObject
{
    Q_OBJECT

protected:
    Window f;

private slots:
    void initTestCase() { QVERIFY(f.install()); }
    void cleanupTestCase()
    {
        f.close();
        Window::uninstall();
    }
};

} // namespace WordWindowFixture
