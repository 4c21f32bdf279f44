// The editor window and a colleague saving the same page of the course from another program:
// her save over it asks (Enter keeps both), the copy of the page comes into the page strip right
// after it and into the course files, and the page shows what its file holds; a page she has no
// edit on is shown anew when the window comes back or the page is opened again, with a quiet word.

#include "pagewindowfixture.h"

#include "navigationfiles.h"
#include "pagedatafile.h"
#include "pagefileversions.h"
#include "pageondisk.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

using namespace PageWindowFixture;

namespace {

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

// A colleague's program saves the page (it read the file as it is now).
bool colleagueSaves(const QString &file, const QString &title)
{
    PageFileVersions versions;
    versions.noteOnDisk(file);
    return versions.write(file, QStringLiteral("spokeData = {title:\"%1\"}").arg(title).toUtf8());
}

} // namespace

class TstPageConflictWindow : public QObject
{
    Q_OBJECT

    Window f;
    QTemporaryDir m_program;
    QString m_working;
    QStringList m_boxes;
    bool m_mine = false;   // the question answered with "用我的" instead of Enter

    ProbeEditor *article() const { return f.editor("wenzhang"); }
    QStringList pageStrip() const { return MainWindowFixture::textsOf(f.pageLabels()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(f.installWithTemplates(m_program.path(), &m_working, kProbeClasses));
    }
    void cleanupTestCase()
    {
        f.close();
        Window::uninstall();
        Window::unregister(kProbeClasses);
        QDir::setCurrent(m_working);
    }
    void init()
    {
        probeAnswers().clear();
        m_mine = false;
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        m_boxes.clear();
        // Every box answered as the teacher does: Enter, or "用我的" where the test says.
        DialogRunner::setRunner([this](QDialog *box) {
            const auto *label = box->findChild<QLabel *>("label_message");
            m_boxes << (label ? label->text() : QString());
            CommonFixture::shootBox(box);
            box->show();
            auto *ok = box->findChild<QPushButton *>("pushButton_ok");
            if (m_mine && ok && ok->isVisible() && m_boxes.last().contains("又被"))
                ok->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
            box->hide();
            return 0;
        });
    }
    void cleanup() { f.dialogs.install(); }

    // She edits the article page while a colleague saves it, then presses 保存.
    void saveOverAColleaguesSave_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::newRow("Enter") << false;
        QTest::newRow("用我的") << true;
    }
    void saveOverAColleaguesSave()
    {
        QFETCH(bool, mine);
        m_mine = mine;
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        QVERIFY(editor);
        const QString file = f.dataFile(1);
        QCOMPARE(editor->loadedDataFile(), file);
        QCOMPARE(pageStrip(), QStringList({"连线", "课文", "动画"}));

        QVERIFY(colleagueSaves(file, "高山甲一"));
        editor->edit->setPlainText("高山乙二");
        f.press(f.child<QLabel>("label_baocun"));

        // Asked once, named the page and the copy; then told it was saved.
        QVERIFY2(m_boxes.size() == 2, qPrintable(m_boxes.join("\n----\n")));
        QVERIFY2(m_boxes.first().contains("课文“古诗二首”栏目“课前预习”的页面“课文”"), qPrintable(m_boxes.first()));
        QVERIFY2(m_boxes.first().contains("“课文（副本）”"), qPrintable(m_boxes.first()));
        QCOMPARE(m_boxes.last(), QStringLiteral("保存成功"));
        // The copy is right after the page, in the strip, the records and the course files.
        QCOMPARE(pageStrip(), QStringList({"连线", "课文", "课文（副本）", "动画"}));
        const QString minFrame = QString::fromUtf8(CommonFixture::readFile(NavigationFiles::minFrameFilePath(f.project)));
        QVERIFY2(minFrame.indexOf("课文（副本）") > minFrame.indexOf("txt:\"课文\""), qPrintable(minFrame));
        // Its folder is named as a page's is: the page's word and its own id.
        struKeWenNeiRongInfo copy;
        for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
            for (const struKeWenLanMu &column : lesson.lanMuList) {
                for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                    if (page.strNeiRongText == "课文（副本）")
                        copy = page;
                }
            }
        }
        QCOMPARE(copy.strHtmlDir, "spoken" + QString::number(copy.iNeiRongId));
        const QString onPage = QString::fromUtf8(CommonFixture::readFile(file));
        QVERIFY(onPage.contains(mine ? "高山乙二" : "高山甲一"));
        // The copy opens like any page and holds the other version.
        f.press(MainWindowFixture::labelWithText(f.pageLabels(), "课文（副本）"));
        QCOMPARE(editor->edit->toPlainText(), QString(mine ? "高山甲一" : "高山乙二"));
        QVERIFY(editor->loadedDataFile() != file);
        // The page shows what its file holds.
        f.press(MainWindowFixture::labelWithText(f.pageLabels(), "课文"));
        QCOMPARE(editor->edit->toPlainText(), QString(mine ? "高山乙二" : "高山甲一"));
        QCOMPARE(m_boxes.size(), 2);
    }

    // A colleague renamed a column and saved the course files while she had the course open;
    // then her page save keeps a copy of the page, which goes into the course files too: both the
    // renamed column and the copy are there, and the window shows the course so.
    void copyAfterAColleaguesCourseSave()
    {
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        const QString file = f.dataFile(1);
        const QString frame = NavigationFiles::frameFilePath(f.project);
        QByteArray text = CommonFixture::readFile(frame);
        QVERIFY(text.contains("课堂练习/2002"));
        QVERIFY(CommonFixture::writeFile(frame, text.replace("课堂练习/2002", "课堂活动/2002")));

        QVERIFY(colleagueSaves(file, "高山甲一"));
        editor->edit->setPlainText("高山乙二");
        f.press(f.child<QLabel>("label_baocun"));
        // Told once of the merged course files, asked once of the page, told it was saved.
        QVERIFY2(m_boxes.size() == 3 && m_boxes.filter("两边对课文、栏目和页面的修改都保留下来了").size() == 1
                     && m_boxes.filter("又被").size() == 1 && m_boxes.last() == "保存成功",
                 qPrintable(m_boxes.join("\n----\n")));
        const QString all = QString::fromUtf8(CommonFixture::readFile(frame)
                                              + CommonFixture::readFile(NavigationFiles::minFrameFilePath(f.project)));
        QVERIFY2(all.contains("课堂活动/2002") && all.contains("课文（副本）"), qPrintable(all));
        // Read again: the renamed column and the copy on screen.
        const auto columnName = [] {
            for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
                for (const struKeWenLanMu &column : lesson.lanMuList) {
                    if (column.iLanMuId == 2002)
                        return column.strLanMuText;
                }
            }
            return QString();
        };
        QTRY_COMPARE(columnName(), QStringLiteral("课堂活动"));
        f.openPage("wenzhang");
        QVERIFY(MainWindowFixture::textsOf(f.columnLabels()).contains("课堂活动"));
        QCOMPARE(pageStrip(), QStringList({"连线", "课文", "课文（副本）", "动画"}));
        QCOMPARE(article()->edit->toPlainText(), QStringLiteral("高山甲一"));
    }

    // A colleague's save of the page on screen: shown anew when the window comes back, while she
    // has no edit; with an edit of hers it stays as she has it.
    void shownAnewWhenTheWindowComesBack()
    {
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        const QString file = f.dataFile(1);
        f.window->pageOnDisk()->windowActivated();
        QCOMPARE(editor->loads.size(), 1);

        QVERIFY(colleagueSaves(file, "高山甲一"));
        f.window->pageOnDisk()->windowActivated();
        QCOMPARE(editor->edit->toPlainText(), QStringLiteral("高山甲一"));
        QVERIFY2(f.window->pageOnDisk()->toastText().contains("又被"), qPrintable(f.window->pageOnDisk()->toastText()));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join("\n----\n")));

        editor->edit->setPlainText("我的修改");
        QVERIFY(colleagueSaves(file, "高山甲三"));
        const int loads = editor->loads.size();
        f.window->pageOnDisk()->windowActivated();
        QCOMPARE(editor->loads.size(), loads);
        QCOMPARE(editor->edit->toPlainText(), QStringLiteral("我的修改"));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join("\n----\n")));
    }

    // The window comes back to a page a colleague saved: read again, it keeps her place (the title
    // has her keyboard, her cursor where it was), and the quiet word takes no keys; a text her
    // input method composes there keeps the page as she has it, and goes in when she gives it
    // (her save then asks).
    void herPlaceAsTheWindowComesBack_data()
    {
        QTest::addColumn<bool>("composing");
        QTest::newRow("her cursor in the title") << false;
        QTest::newRow("a text her input method composes") << true;
    }
    void herPlaceAsTheWindowComesBack()
    {
        QFETCH(bool, composing);
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        const QString file = f.dataFile(1);
        QVERIFY(colleagueSaves(file, "高山甲一"));
        f.press(f.pageLabel("lianyilian"));
        f.press(f.pageLabel("wenzhang"));
        QCOMPARE(editor->edit->toPlainText(), QStringLiteral("高山甲一"));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        editor->edit->setFocus();
        QTextCursor cursor = editor->edit->textCursor();
        cursor.setPosition(2);
        editor->edit->setTextCursor(cursor);
        if (composing) {
            QInputMethodEvent preedit(QStringLiteral("shan"), {});
            QCoreApplication::sendEvent(editor->edit, &preedit);
        }
        const int loads = editor->loads.size();

        QVERIFY(colleagueSaves(file, "大河乙二"));
        f.window->pageOnDisk()->windowActivated();
        QCOMPARE(editor->loads.size(), loads + (composing ? 0 : 1));
        QTRY_COMPARE(QApplication::focusWidget(), editor->edit);
        QCOMPARE(QApplication::activeWindow(), f.window->window());
        QCOMPARE(editor->edit->textCursor().position(), 2);
        if (composing) {
            QCOMPARE(editor->edit->textCursor().block().layout()->preeditAreaText(), QStringLiteral("shan"));
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("山"));
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        } else {
            QVERIFY2(f.window->pageOnDisk()->toastText().contains("又被"), qPrintable(f.window->pageOnDisk()->toastText()));
            QTest::keyClicks(QApplication::focusWidget(), "xy");
        }
        QCOMPARE(editor->edit->toPlainText(), composing ? QStringLiteral("高山山甲一") : QStringLiteral("大河xy乙二"));

        f.press(f.child<QLabel>("label_baocun"));
        QCOMPARE(m_boxes.last(), QStringLiteral("保存成功"));
        QCOMPARE(m_boxes.size(), composing ? 2 : 1);
        if (composing)
            QVERIFY2(m_boxes.first().contains("又被"), qPrintable(m_boxes.first()));
        else
            QVERIFY(CommonFixture::readFile(file).contains("大河xy乙二"));
    }

    // A page opened again after a colleague saved it: the newer page, said so quietly.
    void openedAgainAfterAColleaguesSave()
    {
        f.openPage("wenzhang");
        const QString file = f.dataFile(1);
        f.press(f.pageLabel("lianyilian"));
        QVERIFY(f.window->pageOnDisk()->toastText().isEmpty());
        QVERIFY(colleagueSaves(file, "高山甲一"));
        f.press(f.pageLabel("wenzhang"));
        QCOMPARE(article()->edit->toPlainText(), QStringLiteral("高山甲一"));
        QVERIFY2(f.window->pageOnDisk()->toastText().contains("又被"), qPrintable(f.window->pageOnDisk()->toastText()));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join("\n----\n")));
    }
};

QTEST_MAIN(TstPageConflictWindow)
#include "tst_pageconflictwindow.moc"
