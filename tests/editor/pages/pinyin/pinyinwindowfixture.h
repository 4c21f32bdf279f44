#pragma once

// The editor window (CDianZiShuMainDialog) on a small mobile course holding the pinyin page
// kinds, with the real pinyin editors of the page table and a runner that answers boxes and
// menus the way a teacher would.
//
// The course: unit 第一单元, lesson 1001 拼音 with column 2001 拼音页: a pinyin picture page, a
// phonetic symbol page, a pinyin card page, a letter model-reading page and two pinyin word and
// sentence pages (the first with a sub-page of a character and one without).

#include "pinyinfixture.h"

#include "../../host/mainwindowfixture.h"

#include "mediaimport.h"
#include "pageeditortable.h"

#include <QApplication>
#include <QMessageBox>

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

class Window : public MainWindowFixture::Base, public MainWindowFixture::Answers
{
public:
    QTemporaryDir dir;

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
        install([this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (box)
                messages << box->windowTitle() + "|" + box->text();
            return box != nullptr;
        });
    }
    static void removeRunners()
    {
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        uninstall();
    }

    bool open(const QString &name)
    {
        messages.clear();
        answerOk = false;
        project = dir.path() + "/" + name;
        if (!write())
            return false;
        MainWindowFixture::setCourse("拼音课程", 4343);
        if (!show(2, QSize(1280, 860)))
            return false;
        tree()->itemPressedSlot(tree()->topLevelItem(0)->child(0), 0);
        QCoreApplication::processEvents();
        press(columnLabel());
        return true;
    }

    QLabel *columnLabel() const { return columnLabels().value(0); }
    // The page label of a fixture page, by its title.
    QLabel *pageLabel(int page) const { return MainWindowFixture::labelWithText(pageLabels(), QString::fromUtf8(pages().at(page).title)); }
    void openPage(int page)
    {
        press(pageLabel(page));
        QCoreApplication::processEvents();
    }
    template <typename T>
    T *editor(const char *key) const
    {
        return dynamic_cast<T *>(window->editorForKey(QLatin1String(key)));
    }
    static void press(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
};

} // namespace PinYinWindow
