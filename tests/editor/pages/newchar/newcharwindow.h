#pragma once

// The editor window on a small course with the new-character pages, the real editors of the
// page table showing them, and runners that answer boxes, menus and other dialogs the way a
// teacher would.
//
// Lesson 1001 (第一单元) has two columns: 2001 预习 with wenzhang 课文 (spoken3101/spoken/kewen/)
// and wNull1 填空 (wNull13102/wNull1/); 2002 生字 with shengzi 生字卡 (shiZi3201/keWen/shiZi/szTab1/),
// renzi 字词认读 (rendu3202/rendu/) and shizibiao 识字表 (shiZi3203/shiZi/).

#include "newcharfixture.h"

#include "../../host/mainwindowfixture.h"

#include "pageeditortable.h"

#include <QtTest>

namespace NewCharWindow {

struct CoursePage
{
    const char *column;
    const char *folder;
    const char *sub;
    const char *title;
};

inline const QList<CoursePage> &coursePages()
{
    static const QList<CoursePage> pages = {
        {"2001", "spoken3101", "/spoken/kewen/", "课文"},
        {"2001", "wNull13102", "/wNull1/", "填空"},
        {"2002", "shiZi3201", "/keWen/shiZi/szTab1/", "生字卡"},
        {"2002", "rendu3202", "/rendu/", "字词认读"},
        {"2002", "shiZi3203", "/shiZi/", "识字表"},
    };
    return pages;
}

class Window : public MainWindowFixture::Base, public MainWindowFixture::Answers
{
public:
    QTemporaryDir dir;

    QString pageFolder(const char *folder) const
    {
        for (const CoursePage &p : coursePages()) {
            if (QLatin1String(p.folder) == QLatin1String(folder))
                return project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub;
        }
        return QString();
    }
    QString dataFile(const char *folder) const { return pageFolder(folder) + "js/json.js"; }

    bool writeCourse()
    {
        using NewCharFixture::writeFile;
        bool ok = writeFile(project + "/vemoyw/js/json.js",
                            QString("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:["
                                    "{title:'第一单元',content:['识字一/1001']},],fd_data:[],}")
                                .toUtf8());
        ok = ok && writeFile(project + "/vemoyw/frame/js/json.js",
                             QString("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"预习/2001\",\"生字/2002\"]},]}")
                                 .toUtf8());
        QString minFrame = "frameHref={bg:\"bg.png\",href:[";
        for (const char *column : {"2001", "2002"}) {
            minFrame += QString("{time:\"%1\",item:[").arg(column);
            for (const CoursePage &p : coursePages()) {
                if (QLatin1String(p.column) == QLatin1String(column))
                    minFrame += QString("{url:\"../html/1001/%1/%2%3index.html\",txt:\"%4\"},")
                                    .arg(p.column, p.folder, p.sub, QString::fromUtf8(p.title));
            }
            minFrame += "]},";
        }
        minFrame += "]}";
        ok = ok && writeFile(project + "/vemoyw/minFrame/js/json.js", minFrame.toUtf8());
        for (const CoursePage &p : coursePages())
            QDir().mkpath(project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub + "js");
        return ok;
    }

    void installRunners()
    {
        // The window's own pick of local files: the media library dialog is tested in tests/editor/media.
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        install();
    }
    static void removeRunners()
    {
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        uninstall();
    }

    // A course on disk whose data files the test then writes, opened in the window.
    bool create(const QString &name)
    {
        messages.clear();
        answerOk = false;
        otherDialog = nullptr;
        project = dir.path() + "/" + name;
        return writeCourse();
    }
    bool open(int muBanType = 1)
    {
        MainWindowFixture::setCourse("测试课程", 4242);
        if (!show(muBanType, QSize(1230, 800)))
            return false;
        tree()->itemPressedSlot(tree()->topLevelItem(0)->child(0), 0);
        QCoreApplication::processEvents();
        return true;
    }

    void openPage(int lanMuId, const QString &key)
    {
        QLabel *column = columnLabel(lanMuId);
        QVERIFY2(column, qPrintable(QString("no column %1").arg(lanMuId)));
        QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(5, 5));
        QLabel *page = pageLabel(key);
        QStringList names;
        for (QLabel *label : pageLabels())
            names << label->objectName();
        QVERIFY2(page, qPrintable("no page " + key + " among " + names.join(",")));
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    template <typename T>
    T *editor(const QString &key) const
    {
        return dynamic_cast<T *>(window->editorForKey(key));
    }
};

} // namespace NewCharWindow
