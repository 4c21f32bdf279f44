#pragma once

// A course made the way the editor window makes one: the project folder copied from the installed
// course template, page folders made from the template's page folders, and the course files
// (tree, frame, minFrame) written by the editor's own functions; then the editor window on it,
// with presses as a teacher makes them.

#include "../../host/mainwindowfixture.h"

#include "courseoutline.h"
#include "coursetemplatecopy.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "gatewayrecords.h"
#include "navigationfiles.h"
#include "templatepagemaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

namespace PictureCourse {

// One page: its key, the template row's folder word and sub-path, and its title.
struct Page
{
    QString key;
    QString word;
    QString sub;
    QString title;
};

// The installed templates in a working folder of the test's own, made the current folder (the
// editor copies templates from there).
class Templates
{
public:
    explicit Templates(const QString &folder)
        : m_old(QDir::currentPath())
    {
        for (const char *name : {"sorla", "ydsorla"}) {
            const QString from = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + QLatin1String(name);
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = folder + QLatin1Char('/') + QLatin1String(name) + file.mid(from.size());
                QDir().mkpath(QFileInfo(target).absolutePath());
                QFile::copy(file, target);
            }
        }
        QDir::setCurrent(folder);
    }
    ~Templates() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

// The records of the pages, made from template rows as the template chooser makes them.
inline QList<struKeWenNeiRongInfo> pageRecords(const QList<Page> &pages, int firstId)
{
    QList<struKeWenNeiRongInfo> records;
    int id = firstId;
    for (const Page &p : pages) {
        struMuBanInfo row;
        row.muban_dir = p.word;
        row.muban_url_1 = p.sub;
        row.muban_mingcheng = p.title;
        struKeWenNeiRongInfo page = TemplatePageMaker::pageFromRow(p.key, row, id++);
        page.iKeWenId = 1001;
        page.iLanMuId = 2001;
        page.iNeiRongIndex = records.size();
        records << page;
    }
    return records;
}

// Makes the course <parent>/<name> of the variant (1 PC, 2 mobile) with one unit, one lesson
// (1001) and one column (2001) holding the pages. False when a step failed.
inline bool makeCourse(const QString &parent, const QString &name, int variant, const QList<struKeWenNeiRongInfo> &pages)
{
    iMuBanType = variant;
    projectCourse = struProjectCourse();
    projectCourse.name = name;
    projectCourse.project_path = parent;
    projectCourse.project_id = 4242;
    projectCourse.ziyuan_leixing = variant;
    g_aboutUsPicName.clear();
    strBackgroundImg.clear();
    QString current;
    QString html;
    CourseTemplateCopy copy(&current, &html);
    if (!copy.createCourseFromTemplate({}))
        return false;
    iCurKeWenId = 1001;
    iCurLanMuId = 2001;
    copy.downloadHtmlList(pages);

    struKeWenLanMu column;
    column.strLanMuStamp = QStringLiteral("2001");
    column.iKeWenId = 1001;
    column.iLanMuId = 2001;
    column.iLanMuIndex = 1;
    column.strLanMuText = QStringLiteral("课堂");
    column.strLanMuObjName = QStringLiteral("label_lanmu_1001_2001");
    column.neiRongList = pages;
    struKeWenNeiRong lesson;
    lesson.iKeWenId = 1001;
    lesson.strKeWenName = QStringLiteral("春天");
    lesson.lanMuList = {column};
    keWenNeiRongList = {lesson};
    CourseOutline outline;
    outline.units = {{QStringLiteral("第一单元"), {{QStringLiteral("春天"), QStringLiteral("1001")}}, {}}};
    const QString project = strCurProjectPath;
    bool ok = NavigationFiles::saveTreeJson(NavigationFiles::treeFilePath(project), outline);
    ok = ok && (variant == 1 ? NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(project), outline)
                             : NavigationFiles::saveYdFrameJson(NavigationFiles::frameFilePath(project), outline));
    ok = ok && NavigationFiles::saveMinFrameJson(NavigationFiles::minFrameFilePath(project));
    return ok;
}

inline QString pageFolder(const QString &project, const struKeWenNeiRongInfo &page)
{
    return project + QStringLiteral("/vemoyw/html/1001/2001/") + page.strHtmlDir + page.strHtmlSubDir;
}

// The editor window on the course at project.
class Window : public MainWindowFixture::Base
{
public:
    ~Window() { close(); }

    bool open(const QString &project, int variant)
    {
        close();
        this->project = project;
        keWenNeiRongList.clear();
        return show(variant, QSize(1230, 760));
    }

    static void press(QWidget *widget) { MainWindowFixture::sendPress(widget); }
    // Opens the lesson and its column (once), then the page.
    bool openPage(const struKeWenNeiRongInfo &page)
    {
        if (pageLabels().isEmpty()) {
            tree()->itemPressedSlot(tree()->topLevelItem(0)->child(0), 0);
            for (QLabel *column : columnLabels()) {
                if (column->objectName().endsWith(QStringLiteral("_2001")))
                    press(column);
            }
        }
        // The window numbers the page labels itself (and names a page by the key its folder
        // gives): a page is found by its place in the column.
        const QList<QLabel *> labels = pageLabels();
        if (page.iNeiRongIndex < 0 || page.iNeiRongIndex >= labels.size())
            return false;
        press(labels.at(page.iNeiRongIndex));
        return true;
    }
    QWidget *shown() const { return window->currentPage(); }
    template <typename T>
    T *editor(const QString &key) const
    {
        return dynamic_cast<T *>(window->editorForKey(key));
    }
};

} // namespace PictureCourse
