// A course may hold a link into another course of the teacher's, at any level: deleting,
// copying and making lessons, columns and pages through the editor window leaves that other
// course byte for byte. A link met at the end of a name is removed as the link it is; a link on
// the way refuses the act with a word naming it; and the tree and the strips keep listing what
// is still on the disk.

#include "pagewindowfixture.h"

#include "treesnapshot.h"

#include "courseplace.h"
#include "treeitems.h"

#include <QMenu>

using namespace PageWindowFixture;

namespace {

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

// The fixture course with a picture in every page, as a teacher's course has.
bool writeCourse(const QString &project)
{
    bool ok = EditorWindowFixture::write(project);
    for (const EditorWindowFixture::FixturePage &p : EditorWindowFixture::pages())
        ok = ok && HostFixture::writeFile(project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub + "images/pic.png",
                                          QByteArray("png of ") + p.folder);
    return ok;
}

// The links, from the top of the course down to one picture; each leads to the same place in
// the other course.
const QList<QPair<const char *, const char *>> &levels()
{
    static const QList<QPair<const char *, const char *>> list = {
        {"vemoyw", "vemoyw"},
        {"html", "vemoyw/html"},
        {"lesson", "vemoyw/html/1001"},
        {"column", "vemoyw/html/1001/2002"},
        {"page", "vemoyw/html/1001/2002/wNull13004"},
        {"media file", "vemoyw/html/1001/2002/wNull13004/wNull1/images/pic.png"},
    };
    return list;
}

bool hasColumnRecord(int lessonId, int columnId)
{
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            if (keWen.iKeWenId == lessonId && lanMu.iLanMuId == columnId)
                return true;
        }
    }
    return false;
}

} // namespace

class TstCourseLinks : public QObject
{
    Q_OBJECT

private:
    Window f;
    QTemporaryDir m_program;
    QString m_working;
    QString m_menuChoice;

    void menu(QLabel *label, const QString &choice)
    {
        m_menuChoice = choice;
        QMetaObject::invokeMethod(label, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        m_menuChoice.clear();
    }
    void treeAction(QTreeWidgetItem *item, QAction *action)
    {
        f.tree()->setCurrentItem(item);
        f.tree()->itemActionPressed(action);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(f.installWithTemplates(m_program.path(), &m_working, kProbeClasses));
        chooseFromMenus(&m_menuChoice);
    }
    void cleanupTestCase()
    {
        DialogRunner::setMenuRunner({});
        Window::uninstall();
        Window::unregister(kProbeClasses);
        QDir::setCurrent(m_working);
    }
    void cleanup()
    {
        f.close();
        f.dialogs.other = nullptr;
    }

    void otherCourseStaysAsItWas_data()
    {
        QTest::addColumn<QString>("link");       // beneath the course, into the other course
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("refused");       // the act is refused: nothing of it happens
        QTest::addColumn<bool>("named");         // the teacher's word names the link
        for (int depth = 0; depth < levels().size(); ++depth) {
            const auto &level = levels().at(depth);
            // Refused where the link lies above what the act removes or makes; a copy names the
            // links of the lesson it did not follow.
            const QList<std::tuple<const char *, bool, bool>> acts = {
                {"delete lesson", depth <= 1, depth <= 1},
                {"delete column", depth <= 2, depth <= 2},
                {"delete page", depth <= 3, depth <= 3},
                {"copy lesson", depth <= 1, true},
                {"new page", depth <= 3, depth <= 3},
            };
            for (const auto &act : acts)
                QTest::addRow("%s, link at %s", std::get<0>(act), level.first)
                    << level.second << std::get<0>(act) << std::get<1>(act) << std::get<2>(act);
        }
    }
    void otherCourseStaysAsItWas()
    {
        QFETCH(QString, link);
        QFETCH(QString, act);
        QFETCH(bool, refused);
        QFETCH(bool, named);
        const QString name = QString(QTest::currentDataTag()).replace(' ', '_').replace(',', '_');
        QVERIFY(f.open(name));
        QVERIFY(writeCourse(f.project));
        const QString other = f.dir.path() + "/" + name + "_其他课程";
        QVERIFY(writeCourse(other));
        QVERIFY(HostFixture::writeFile(other + "/vemoyw/html/1001/2002/notes.txt", "the other course's own"));
        const QMap<QString, QString> before = treeSnapshot(other);
        QCOMPARE(before.size() > 40, true);

        // The course on screen; then its folder at the level is a link into the other course.
        f.openLesson(0);
        Window::press(f.columnLabel(2002));
        const QString at = f.project + "/" + link;
        QVERIFY(QFileInfo(at).isDir() ? QDir(at).removeRecursively() : QFile::remove(at));
        QVERIFY(QFile::link(other + "/" + link, at));
        f.dialogs.messages.clear();
        f.dialogs.answerOk = true;
        f.dialogs.other = [](QDialog *dialog) {
            if (auto *chooser = qobject_cast<CMuBanXuanZeDialog *>(dialog))
                chooseArticle(chooser);
        };
        const int lessons = f.tree()->topLevelItem(0)->childCount();
        const int pages = f.pageLabels().size();

        if (act == "delete lesson") {
            treeAction(lessonItem(f.tree(), 1001), f.tree()->m_pDeleteAction);
            QCOMPARE(bool(lessonItem(f.tree(), 1001)), refused);
            if (!refused)
                QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1001") && !QFileInfo(f.project + "/vemoyw/html/1001").isSymLink());
        } else if (act == "delete column") {
            menu(f.columnLabel(2002), "删除");
            QCOMPARE(bool(f.columnLabel(2002)), refused);
            QCOMPARE(hasColumnRecord(1001, 2002), refused);
            if (!refused)
                QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1001/2002")
                        && !QFileInfo(f.project + "/vemoyw/html/1001/2002").isSymLink());
        } else if (act == "delete page") {
            menu(f.pageLabel("wNull1"), "删除");
            QCOMPARE(bool(f.pageLabel("wNull1")), refused);
            if (!refused)
                QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1001/2002/wNull13004")
                        && !QFileInfo(f.project + "/vemoyw/html/1001/2002/wNull13004").isSymLink());
        } else if (act == "copy lesson") {
            treeAction(lessonItem(f.tree(), 1001), f.tree()->m_pCopyAction);
            QTreeWidgetItem *unit = f.tree()->topLevelItem(0);
            QCOMPARE(unit->childCount(), refused ? lessons : lessons + 1);
            if (!refused) {
                const QString copied = f.project + "/vemoyw/html/" + unit->child(lessons)->data(0, Qt::UserRole).toString();
                QVERIFY(QFileInfo(copied).isDir() && !QFileInfo(copied).isSymLink());
            }
        } else {
            Window::press(f.child("label_add_neirong"));
            QCOMPARE(f.pageLabels().size(), refused ? pages : pages + 1);
            if (!refused) {
                const struKeWenNeiRongInfo page = curKeWenNeiRongInfo;
                const QString made = f.project + "/vemoyw/html/1001/2002/" + page.strHtmlDir;
                QVERIFY2(QFileInfo(made + page.strHtmlSubDir).isDir(), qPrintable(made));
                QVERIFY(!QFileInfo(made).isSymLink());
            }
        }

        QCOMPARE(treeSnapshot(other), before);
        const QString messages = f.dialogs.messages.join('\n');
        // The link by its place in the course, as the teacher knows it: its lesson by name.
        if (named) {
            const QString place = CoursePlace::of(f.project, link);
            QVERIFY2(messages.contains(place), qPrintable(messages + " / " + place));
            if (link.count('/') >= 2)
                QVERIFY2(place.startsWith("课文“古诗二首”"), qPrintable(place));
        }
        QVERIFY2(!messages.contains("vemoyw") && !messages.contains(f.dir.path()), qPrintable(messages));
        if (refused)
            QVERIFY2(messages.contains("链接"), qPrintable(messages));
    }
};

QTEST_MAIN(TstCourseLinks)
#include "tst_courselinks.moc"
