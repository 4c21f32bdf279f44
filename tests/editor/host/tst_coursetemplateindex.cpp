// The overview page of the shipped course templates: a course made from a template, with
// lessons, columns and pages written by the editor, shows them in its vemoyw/index.html, and
// its page links lead to the pages' entry files.

#include <QtTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "entrypagefixture.h"
#include "coursetemplatecopy.h"
#include "editorglobals.h"
#include "hostfixture.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "coursetreefile.h"
#include "framefile.h"

using namespace HostFixture;

namespace {

using EntryPageFixture::runScript;

} // namespace

// Each run builds a course from the templates in a temporary folder, puts one lesson with one
// column and one page into the editor's global model, and saves the navigation files from it. A
// web view then loads the course's vemoyw/index.html, and the test compares the text shown and the
// first link with what was put in. The template step has to come first, since the files are
// written over the course it made.
class TstCourseTemplateIndex : public QObject
{
    Q_OBJECT

private:
    // Shared by both rows: the program folder is used again, while the course goes to a folder
    // named after the row, pc or mobile.
    QTemporaryDir m_dir;

private slots:
    void overviewListsTheCourse_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::newRow("pc") << 1;
        QTest::newRow("mobile") << 2;
    }
    void overviewListsTheCourse()
    {
        QFETCH(int, muBanType);
        // The templates as the program finds them, in a working folder of the test's own.
        const QString work = m_dir.path() + "/program";
        for (const char *name : {"sorla", "ydsorla"}) {
            const QString from = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + name;
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = work + "/" + name + file.mid(from.size());
                QDir().mkpath(QFileInfo(target).absolutePath());
                // QFile::copy never overwrites, so in the second row the copies of the first one
                // stay and serve again.
                QFile::copy(file, target);
            }
        }
        const QString old = QDir::currentPath();
        // The working folder belongs to the whole process, so it is set just for the template step
        // and put back after it.
        QVERIFY(QDir::setCurrent(work));
        iMuBanType = muBanType;
        projectCourse = struProjectCourse();
        projectCourse.name = QStringLiteral("春天的课");
        projectCourse.project_path = m_dir.path() + "/" + QTest::currentDataTag();
        QString currentPath, htmlPath;
        CourseTemplateCopy copy(&currentPath, &htmlPath);
        QVERIFY(copy.createCourseFromTemplate({}));
        QDir::setCurrent(old);

        // One lesson with one column of one page, as the editor writes them.
        iCurKeWenId = 1001;
        iCurLanMuId = 2001;
        struKeWenNeiRongInfo page;
        page.iNeiRongId = 3001;
        page.strNeiRongText = QStringLiteral("找春天");
        page.strObjName = QStringLiteral("label_tupian_tianyitian_3001");
        page.strHtmlDir = QStringLiteral("fill3001");
        page.strHtmlSubDir = QStringLiteral("/fill/");
        struKeWenLanMu column;
        column.iKeWenId = 1001;
        column.iLanMuId = 2001;
        column.strLanMuText = QStringLiteral("课堂练习");
        column.strLanMuImg = QStringLiteral("lianxi");
        column.neiRongList = {page};
        struKeWenNeiRong lesson;
        lesson.iKeWenId = 1001;
        lesson.lanMuList = {column};
        // saveMinFrameJson below gets nothing but a path, so the model must be in this global
        // before the saving starts.
        keWenNeiRongList = {lesson};
        CourseOutline outline;
        // The outline names the lesson by its id as text, which must match iKeWenId 1001 for its
        // columns to be found.
        outline.units = {{QStringLiteral("第一单元"), {{QStringLiteral("古诗二首"), QStringLiteral("1001")}}}};
        const QString project = strCurProjectPath;
        QVERIFY(NavigationFiles::saveTreeJson(NavigationFiles::treeFilePath(project), outline));
        QVERIFY(muBanType == 1 ? NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(project), outline)
                               : NavigationFiles::saveYdFrameJson(NavigationFiles::frameFilePath(project), outline));
        QVERIFY(NavigationFiles::saveMinFrameJson(NavigationFiles::minFrameFilePath(project)));
        QVERIFY(writeFile(project + "/vemoyw/html/1001/2001/fill3001/fill/index.html", "page"));

        QWebEngineView view;
        QVERIFY(EntryPageFixture::load(view, project + "/vemoyw/index.html", QSize(900, 600)));
        const QString text = runScript(view.page(), "document.body.innerText").toString();
        for (const char *shown : {"春天的课", "第一单元", "古诗二首", "课堂练习", "找春天"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
        // The href property gives the resolved absolute URL, not the relative text of the
        // attribute, so it can be compared as a local path.
        const QString link = runScript(view.page(), "document.querySelector('a').href").toString();
        QCOMPARE(QUrl(link).toLocalFile(), project + "/vemoyw/html/1001/2001/fill3001/fill/index.html");
        EntryPageFixture::shoot(view, "overview-" + QString(QTest::currentDataTag()));
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute counts only when set before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstCourseTemplateIndex test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursetemplateindex.moc"
