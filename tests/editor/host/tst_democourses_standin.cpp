// The stand-in's demo courses as a newcomer first meets them: every page of every demo course
// opens in its own editor without a notice, shows what its data file holds, and its data file
// is already in that editor's own form (opening and saving the page writes the same bytes).

#include <QtTest>

#include "cpageeditorbase.h"
#include "democourse.h"
#include "mainwindowfixture.h"
#include "hostfixture.h"
#include "servicesettings.h"

using namespace HostFixture;

class TstDemoCoursesStandin : public QObject
{
    Q_OBJECT

private:
    // One folder shared by all rows; each course is copied into a subfolder named by its id, so
    // the rows don't overwrite each other.
    QTemporaryDir m_dir;
    // Collects the notices raised while pages open; it lives across rows, so each row empties it
    // first.
    BoxAnswers m_boxes;

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        QVERIFY(m_dir.isValid());
        m_boxes.install();
    }
    void cleanupTestCase() { DialogRunner::setRunner({}); }

    // The pages column is the total over all units, lessons and columns of a course. The variant
    // is handed to the window and also decides how many kinds of page are expected.
    void everyPageOpensWithoutANotice_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("pages");
        QTest::newRow("5001") << 5001 << 1 << 12;
        QTest::newRow("5002") << 5002 << 1 << 8;
        QTest::newRow("5003 mobile") << 5003 << 2 << 10;
        QTest::newRow("5005 template course") << 5005 << 1 << 10;
    }
    void everyPageOpensWithoutANotice()
    {
        QFETCH(int, id);
        QFETCH(int, variant);
        QFETCH(int, pages);
        const QString project = DemoCourse::copy(id, m_dir.path() + "/" + QString::number(id));
        QVERIFY2(!project.isEmpty(), "the stand-in has no demo course " + QByteArray::number(id));
        // Drops what an earlier row left behind, so a notice is blamed on the right course.
        m_boxes.messages.clear();
        MainWindowFixture::setCourse(QFileInfo(project).fileName(), id);
        MainWindowFixture::Base window;
        window.project = project;
        QVERIFY(window.show(variant, QSize(1230, 760)));

        QStringList kinds;
        QStringList otherForm;   // pages whose file is not in their editor's form
        int opened = 0;
        QTreeWidget *tree = window.tree();
        for (int u = 0; u < tree->topLevelItemCount(); ++u) {
            for (int l = 0; l < tree->topLevelItem(u)->childCount(); ++l) {
                window.tree()->itemPressedSlot(tree->topLevelItem(u)->child(l), 0);
                const int columns = window.columnLabels().size();
                for (int c = 0; c < columns; ++c) {
                    // Labels are fetched again by index for each press, so no label pointer from
                    // before a press is used after it.
                    MainWindowFixture::sendPress(window.columnLabels().at(c));
                    const int count = window.pageLabels().size();
                    for (int p = 0; p < count; ++p) {
                        QLabel *label = window.pageLabels().at(p);
                        // The name is copied before the press for the same reason: the messages
                        // below need it afterwards.
                        const QString name = label->text();
                        MainWindowFixture::sendPress(label);
                        auto *editor = qobject_cast<CPageEditorBase *>(window.window->currentPage());
                        // The cast alone isn't enough, as the placeholder is told apart only by
                        // its object name.
                        QVERIFY2(editor && editor->objectName() != "CPlaceholderPageEditor",
                                 qPrintable(name + " opens in no editor"));
                        const QString file = editor->loadedDataFile();
                        // Checked after every page, so the failure names the page that raised the
                        // notice.
                        QVERIFY2(m_boxes.messages.isEmpty(), qPrintable(name + ": " + m_boxes.messages.join('\n')));
                        QVERIFY2(!editor->pageDataUnshown() && !editor->pageDataDamaged(), qPrintable(name));
                        // Builds the page in memory, so nothing is saved. If the editor built
                        // nothing under this path, value() gives empty bytes, which differ from
                        // any file with content.
                        const QByteArray built = editor->builtPage().value(file);
                        // Differences are gathered and not failed at once, so a single run lists
                        // every page that is off, with both texts.
                        if (built != readFile(file))
                            otherForm << QString("%1 (%2)\n  file:  %3\n  built: %4")
                                             .arg(name, editor->loadedPageKey(), QString::fromUtf8(readFile(file)),
                                                  QString::fromUtf8(built));
                        kinds << editor->loadedPageKey();
                        ++opened;
                    }
                }
            }
        }
        // Guards against an empty pass: with no lessons or labels the loops would run zero times
        // and find no fault.
        QCOMPARE(opened, pages);
        QVERIFY2(otherForm.isEmpty(), qPrintable(otherForm.join('\n')));
        // The demo shows every kind of its variant.
        kinds.removeDuplicates();
        // Repeated keys are dropped first, so the 12 pages of course 5001 must come down to 6
        // distinct kinds. This checks how many kinds there are, not which.
        QCOMPARE(kinds.size(), variant == 1 ? 6 : 5);
        window.close();
        // Looks at the notices once more after closing, since merely viewing pages must not make
        // the window raise one on its way out.
        QVERIFY2(m_boxes.messages.isEmpty(), qPrintable(m_boxes.messages.join('\n')));
    }
};

QTEST_MAIN(TstDemoCoursesStandin)
#include "tst_democourses_standin.moc"
