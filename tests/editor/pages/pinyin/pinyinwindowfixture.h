#pragma once

// The editor window (CDianZiShuMainDialog) on a small mobile course holding the pinyin page
// kinds, with the real pinyin editors of the page table and a runner that answers boxes and
// menus the way a teacher would.
//
// The course: unit 第一单元, lesson 1001 拼音 with column 2001 拼音页: a pinyin picture page, a
// phonetic symbol page, a pinyin card page, a letter model-reading page and two pinyin word and
// sentence pages (the first with a sub-page of a character and one without).

#include "pinyinfixture.h"

#include "cdianzishumaindialog.h"
#include "characterstrip.h"
#include "ctreewidget.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "mediaimport.h"
#include "pageeditortable.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

namespace PinYinWindow {

using namespace PinYinFixture;

struct FixturePage
{
    const char *key;
    const char *folder;   // folder part 1
    const char *sub;      // folder part 2
    const char *title;
    const char *data;
};

inline const QList<FixturePage> &pages()
{
    static const QList<FixturePage> list = {
        {"pinyin", "pinyin5001", "/pinyin/", "拼音图", "pData = [{img:\"\",py:[\"ba\"]},]"},
        {"ydYinbiao", "ydYinbiao5002", "/ydYinbiao/", "音标", "findData = {}"},
        {"ydPinyinKa", "ydPinyinKa5003", "/ydPinyinKa/", "拼音卡", "pyJson = {}"},
        {"ydZiMuFanDu", "ydZiMuFanDu5004", "/ydZiMuFanDu/", "字母范读", "readingJson = {}"},
        {"ydPinYinZiCi", "ydPinYinZiCi5005", "/ydPinYinZiCi/", "拼音字词",
         "pyziciJson={item:[{start:\"1\",biaozhi:\"31\",content:[{pinyin:\"\",imgOrfont:\"ba.png\",txtmp3:\"\","
         "sentenceMp3:\"zc.mp3\",txt:\"爸爸,爸妈\"},{pinyin:\"bà\",imgOrfont:\"爸\",txtmp3:\"dy.mp3\",sentenceMp3:\"\","
         "txt:\"爸爸在看书。\"}]},{start:\"0\",biaozhi:\"32\",content:[{pinyin:\"\",imgOrfont:\"tu.png\",txtmp3:\"\","
         "sentenceMp3:\"\",txt:\"小鸟\"}]},]}"},
        {"ydPinYinZiCi", "ydPinYinZiCi5006", "/ydPinYinZiCi/", "拼音字词二",
         "pyziciJson={item:[{start:\"1\",biaozhi:\"41\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\","
         "sentenceMp3:\"\",txt:\"金鱼\"},{pinyin:\"yú\",imgOrfont:\"鱼\",txtmp3:\"\",sentenceMp3:\"\",txt:\"\"}]},]}"},
    };
    return list;
}

class Window
{
public:
    QTemporaryDir dir;
    QString project;
    CDianZiShuMainDialog *window = nullptr;
    QStringList messages;
    bool answerOk = false;
    QString menuChoice;
    std::function<void(QDialog *)> otherDialog;

    QString dataFile(int page) const
    {
        const FixturePage &p = pages().at(page);
        return project + "/vemoyw/html/1001/2001/" + p.folder + p.sub + "js/json.js";
    }
    QString pageFolder(int page) const
    {
        const FixturePage &p = pages().at(page);
        return project + "/vemoyw/html/1001/2001/" + p.folder + p.sub;
    }

    bool write()
    {
        bool ok = writeFile(project + "/vemoyw/js/json.js",
                            QString("mlData = {option:\"拼音课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:["
                                    "{title:'第一单元',content:['拼音/1001']},],fd_data:[],}").toUtf8());
        ok = ok && writeFile(project + "/vemoyw/frame/js/json.js",
                             QString("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[{img:\"images/py.png\",txt:\"拼音页/2001\"}]},]}")
                                 .toUtf8());
        QString minFrame = "frameHref={bg:\"bg.png\",href:[{time:\"2001\",item:[";
        for (const FixturePage &p : pages())
            minFrame += QString("{url:\"../html/1001/2001/%1%2index.html\",txt:\"%3\"},")
                            .arg(p.folder, p.sub, QString::fromUtf8(p.title));
        minFrame += "]},]}";
        ok = ok && writeFile(project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8());
        for (int i = 0; i < pages().size(); ++i)
            ok = ok && writeFile(dataFile(i), QByteArray(pages().at(i).data));
        return ok;
    }

    void installRunners()
    {
        // The window's own pick of local files: the media library dialog is tested in tests/editor/media.
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog)) {
                if (auto *label = box->findChild<QLabel *>("label_message"))
                    messages << label->text();
                if (answerOk) {
                    if (auto *ok = box->findChild<QPushButton *>("pushButton_ok"))
                        ok->click();
                }
            } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                messages << box->windowTitle() + "|" + box->text();
            } else if (otherDialog) {
                otherDialog(dialog);
            }
            return 0;
        });
        DialogRunner::setMenuRunner([this](QMenu *menu, const QPoint &) {
            for (QAction *action : menu->actions()) {
                if (action->text() == menuChoice)
                    action->trigger();
            }
        });
    }
    static void removeRunners()
    {
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        DialogRunner::setRunner({});
        DialogRunner::setMenuRunner({});
    }

    bool open(const QString &name)
    {
        messages.clear();
        answerOk = false;
        project = dir.path() + "/" + name;
        if (!write())
            return false;
        strCurProjectPath = project;
        iMuBanType = 2;
        bOpenOrAdd = true;
        projectCourse = struProjectCourse();
        projectCourse.name = "拼音课程";
        projectCourse.project_id = 4343;
        window = new CDianZiShuMainDialog();
        window->resize(1280, 860);
        window->show();
        if (!window->openCurrentOpenFileInfoSlot())
            return false;
        window->lastSaveTime -= 10;
        CTreeWidget *tree = window->findChild<CTreeWidget *>("treeWidget");
        tree->itemPressedSlot(tree->topLevelItem(0)->child(0), 0);
        QCoreApplication::processEvents();
        press(columnLabel());
        return true;
    }
    void close()
    {
        delete window;
        window = nullptr;
    }

    static QList<QLabel *> labelsOf(QLayout *layout)
    {
        QList<QLabel *> labels;
        for (int i = 0; i < layout->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(layout->itemAt(i)->widget()))
                labels << label;
        }
        return labels;
    }
    QLabel *columnLabel() const { return labelsOf(window->lanMuLayout()).value(0); }
    // The page label of a fixture page, by its title.
    QLabel *pageLabel(int page) const
    {
        for (QLabel *label : labelsOf(window->neiRongLayout())) {
            if (label->text() == QString::fromUtf8(pages().at(page).title))
                return label;
        }
        return nullptr;
    }
    void openPage(int page)
    {
        press(pageLabel(page));
        QCoreApplication::processEvents();
    }
    QList<QLabel *> stripLabels() const { return window->characterStrip()->labels(); }
    QStringList stripTexts() const
    {
        QStringList texts;
        for (QLabel *l : stripLabels())
            texts << l->text();
        return texts;
    }
    QLabel *stripLabel(const QString &text) const
    {
        for (QLabel *l : stripLabels()) {
            if (l->text() == text)
                return l;
        }
        return nullptr;
    }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    template <typename T>
    T *editor(const char *key) const
    {
        return dynamic_cast<T *>(window->editorForKey(QLatin1String(key)));
    }
    // A right press on a strip label and the menu's action of that text.
    void menu(QLabel *label, const QString &choice)
    {
        QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
        menuChoice = choice;
        QMetaObject::invokeMethod(label, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    }
    static void press(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
};

} // namespace PinYinWindow
