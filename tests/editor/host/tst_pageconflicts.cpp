// Two teachers with one page of a course open from one shared folder: two editors of the page in
// this process, or another computer or another account as a process of its own. Each types into
// the page of every kind and saves, in turn and at once; every box is answered with Enter. Neither
// edit is lost or replaced unseen: the page keeps the one saved first, the other goes into a copy
// of the page right after it in its column, and the teacher who saved second is asked and told
// where. A page with a pop-up pasted into it keeps its mark and the pop-up. A page changed on disk
// is shown anew where she has no edit of her own, never under her hands.

#include <QtTest>

#include "atomicfile.h"
#include "clessonshizidialog.h"
#include "commonfixture.h"
#include "courseplace.h"
#include "courseidsource.h"
#include "coursesaver.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "filework.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "minframefile.h"
#include "othercomputer.h"
#include "pageconflict.h"
#include "pagecopy.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "pagetemplates.h"
#include "pagetextedit.h"
#include "pagetyping.h"
#include "popupbook.h"
#include "popupmark.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>

#include <iostream>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kLesson = 1000001;
const int kColumn = 2000001;
const int kPage = 3000001;

// The page kinds shown by a built editor.
QStringList builtKinds()
{
    QStringList kinds;
    for (const PageKeyTable::Entry &e : PageKeyTable::entries()) {
        if (!e.dataVariable.isEmpty() && PageEditorTable::isBuilt(e.editorClass))
            kinds << e.pageKey;
    }
    return kinds;
}

// A course of one lesson, one column and one page of key in project, open as the window opens
// it; the page's data file.
QString openCourse(const QString &project, const QString &key)
{
    strCurProjectPath = project;
    iMuBanType = 1;
    iCurKeWenId = kLesson;
    iCurLanMuId = kColumn;
    struKeWenNeiRongInfo page;
    page.iNeiRongId = kPage;
    page.strObjName = QStringLiteral("label_tupian_%1_%2").arg(key).arg(kPage);
    page.strNeiRongText = QStringLiteral("页面1");
    page.strHtmlDir = QStringLiteral("page%1").arg(kPage);
    page.strHtmlSubDir = QLatin1Char('/') + PageTyping::pageFolder(key) + QLatin1Char('/');
    page.strLeiXing = key;
    page.iKeWenId = kLesson;
    page.iLanMuId = kColumn;
    struKeWenLanMu column;
    column.iLanMuId = kColumn;
    column.iKeWenId = kLesson;
    column.strLanMuText = QStringLiteral("课堂练习");
    column.neiRongList = {page};
    struKeWenNeiRong lesson;
    lesson.iKeWenId = kLesson;
    lesson.strKeWenName = QStringLiteral("第1课");
    lesson.lanMuList = {column};
    keWenNeiRongList = {lesson};
    curKeWenNeiRongInfo = page;
    CoursePlace::setNamesSource([project] {
        CoursePlace::Names names;
        names.project = project;
        names.lessons = keWenNeiRongList;
        names.lessonTitles.insert(kLesson, QStringLiteral("第1课"));
        return names;
    });
    return PageKeyTable::pageDataFile(PageKeyTable::currentPageFolder(page));
}

// The pages of the column, in strip order.
QList<struKeWenNeiRongInfo> columnPages()
{
    return keWenNeiRongList.value(0).lanMuList.value(0).neiRongList;
}

// The data file of the page right after the first: the copy.
QString copyFile(const QString &file)
{
    const QList<struKeWenNeiRongInfo> pages = columnPages();
    if (pages.size() < 2)
        return QString();
    return QString(file).replace(QStringLiteral("/page%1/").arg(kPage), QLatin1Char('/') + pages.at(1).strHtmlDir + QLatin1Char('/'));
}

// How the window keeps a version apart, without the window: the copy made, its place.
void keepCopiesAsTheWindow()
{
    PageConflict::Copies copies;
    copies.nextTitle = &PageCopy::nextTitle;
    copies.make = [](const QString &file, const QByteArray &bytes, const QString &title, QString *error, int *cause) {
        PageCopy::Made made;
        return PageCopy::make(file, bytes, title, &made, error, cause) ? CoursePlace::of(made.file) : QString();
    };
    PageConflict::setCopies(copies);
}

QString messageOf(QDialog *box)
{
    const QLabel *label = box->findChild<QLabel *>(QStringLiteral("label_message"));
    return label ? label->text() : QString();
}

// A box answered as the teacher does: Enter (the default), or the press of "用我的".
void answer(QDialog *box, bool mine)
{
    CommonFixture::shootBox(box);
    box->show();
    QPushButton *ok = box->findChild<QPushButton *>(QStringLiteral("pushButton_ok"));
    if (mine && ok && ok->isVisible())
        ok->click();
    else
        QTest::keyClick(box, Qt::Key_Return);
    box->hide();
}

// The page of key as an editor of this process shows it, typed into and saved: what a colleague's
// program does. With "hold", it stops right before its rename until its input closes; with
// "after", it tells "loaded" once it read the page and saves when a line comes in, then writes
// the course files as its window does. Tells "saved", or the box it was asked and "copy <file>".
int saveInChild(const QString &project, const QString &key, const QString &text, const std::string &mode)
{
    const QString file = openCourse(project, key);
    keepCopiesAsTheWindow();
    DialogRunner::setRunner([](QDialog *box) {
        std::cout << "box " << messageOf(box).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << std::endl;
        answer(box, false);
        return 0;
    });
    std::unique_ptr<CPageEditorBase> editor(PageEditorTable::create(PageEditorTable::editorFor(key)));
    editor->load(key, file);
    if (mode == "after") {
        std::cout << "loaded" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    if (!PageTyping::typeInto(editor.get(), file, text))
        return 2;
    if (mode == "hold") {
        AtomicFile::setBeforeRenameForTests([held = false]() mutable {
            if (std::exchange(held, true))
                return;
            std::cout << "held" << std::endl;
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        });
    }
    bool saved = editor->save(key, file);
    if (columnPages().size() > 1)
        std::cout << "copy " << copyFile(file).toStdString() << std::endl;
    if (mode == "after") {
        QString path = project;
        int lastSave = 0;
        CourseSaver::Hooks hooks;
        hooks.outline = [] {
            CourseOutline outline;
            CourseOutline::Unit unit;
            unit.title = QStringLiteral("第一单元");
            unit.lessons = {{QStringLiteral("第1课"), QString::number(kLesson)}};
            outline.units = {unit};
            return outline;
        };
        saved = CourseSaver(hooks, &path, &lastSave).saveJsonFile() && saved;
    }
    std::cout << (saved ? "saved" : "failed") << std::endl;
    return saved ? 0 : 1;
}

// Waits for the child's next line; "" when it ended first.
QByteArray nextLine(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000))
            return QByteArray();
    }
    return child.readLine().trimmed();
}

} // namespace

class TstPageConflicts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_asked;     // the questions of someone else's save
    QStringList m_notices;   // every other box
    bool m_mine = false;     // the question answered with "用我的" instead of Enter
    std::function<void()> m_whileAsked;   // what happens elsewhere while the question is open
    QHash<QString, CPageEditorBase *> m_first;
    QHash<QString, CPageEditorBase *> m_second;

    CPageEditorBase *editorOf(QHash<QString, CPageEditorBase *> &made, const QString &key)
    {
        const QString cls = PageEditorTable::editorFor(key);
        if (!made.contains(cls))
            made.insert(cls, PageEditorTable::create(cls));
        return made.value(cls);
    }

    // The course of a row with a page of key both editors show; the page's file.
    QString twoEditors(const QString &key, CPageEditorBase **first, CPageEditorBase **second)
    {
        const QString project = m_dir.path() + QLatin1Char('/')
                                + QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char('-')
                                + QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression("[^\\w]+"), "_");
        const QString file = openCourse(project, key);
        *first = editorOf(m_first, key);
        *second = editorOf(m_second, key);
        QByteArray start = PageTyping::pagesWithAnItem().value(key);
        if (start.isEmpty()) {
            // The page as its editor makes it empty.
            (*first)->load(key, file);
            start = (*first)->builtPage().value(file);
        }
        if (!CommonFixture::writeFile(file, start))
            return QString();
        (*first)->load(key, file);
        (*second)->load(key, file);
        m_asked.clear();
        m_notices.clear();
        return file;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        keepCopiesAsTheWindow();
        DialogRunner::setRunner([this](QDialog *box) {
            const QString text = messageOf(box);
            const bool asked = text.contains(QStringLiteral("又被"));
            (asked ? m_asked : m_notices) << text;
            if (asked && m_whileAsked)
                m_whileAsked();
            answer(box, asked && m_mine);
            return 0;
        });
    }
    void cleanupTestCase()
    {
        qDeleteAll(m_first);
        qDeleteAll(m_second);
        DialogRunner::setRunner({});
        PageConflict::setCopies({});
        CoursePlace::setNamesSource({});
    }
    void init()
    {
        m_mine = false;
        m_whileAsked = {};
    }

    void twoEditorsOfOnePage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("atOnce");   // the second save lands while the first is replacing the file
        QTest::addColumn<bool>("mine");     // the question answered with "用我的"
        for (const QString &key : builtKinds()) {
            QTest::addRow("%s in turn", qPrintable(key)) << key << false << false;
            QTest::addRow("%s at once", qPrintable(key)) << key << true << false;
        }
        for (const char *key : {"wenzhang", "zici1", "tupian1", "shengzi"})
            QTest::addRow("%s in turn, hers kept on the page", key) << QString::fromLatin1(key) << false << true;
    }
    void twoEditorsOfOnePage()
    {
        QFETCH(QString, key);
        QFETCH(bool, atOnce);
        QFETCH(bool, mine);
        const QString why = PageTyping::untyped().value(key) + PageTyping::windowOnly().value(key);
        if (!why.isEmpty())
            QSKIP(qPrintable("no field of the page to type into here: " + why));
        m_mine = mine;
        CPageEditorBase *a = nullptr;
        CPageEditorBase *b = nullptr;
        const QString file = twoEditors(key, &a, &b);
        QVERIFY(!file.isEmpty());
        const QByteArray before = CommonFixture::readFile(file);
        QVERIFY(PageTyping::typeInto(a, file, QStringLiteral("高山甲一")));
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));

        // In turn: A saves, then B. At once: B's save lands while A's is right before its rename.
        CPageEditorBase *saved = a;
        CPageEditorBase *asked = b;
        if (atOnce) {
            std::swap(saved, asked);
            bool landed = false;
            // The hook runs in a's file work: b's save comes from the window, a's waiting.
            AtomicFile::setBeforeRenameForTests([&] {
                if (!std::exchange(landed, true))
                    FileWork::onWindow([&] { QVERIFY(b->save(key, file)); });
            });
            QVERIFY(a->save(key, file));
            AtomicFile::setBeforeRenameForTests({});
        } else {
            QVERIFY(a->save(key, file));
            QVERIFY(b->save(key, file));
        }
        const QString savedText = saved == a ? QStringLiteral("高山甲一") : QStringLiteral("高山乙二");
        const QString askedText = asked == a ? QStringLiteral("高山甲一") : QStringLiteral("高山乙二");

        // The one who saved second was asked once, told who saved it and where the copy goes.
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        const QString question = m_asked.first();
        QVERIFY2(question.contains(PageDataFile::nameInCourse(file)), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("“页面1（副本）”")), qPrintable(question));
        // Both are kept: the page and its copy right after it.
        QCOMPARE(columnPages().size(), 2);
        QCOMPARE(columnPages().at(1).strNeiRongText, QStringLiteral("页面1（副本）"));
        const QString onPage = QString::fromUtf8(CommonFixture::readFile(file));
        const QString inCopy = QString::fromUtf8(CommonFixture::readFile(copyFile(file)));
        const QString pageHolds = mine ? askedText : savedText;
        const QString copyHolds = mine ? savedText : askedText;
        QVERIFY2(onPage.contains(pageHolds) && !onPage.contains(copyHolds), qPrintable(onPage));
        QVERIFY2(inCopy.contains(copyHolds) && !inCopy.contains(pageHolds), qPrintable(inCopy));
        QVERIFY(QString::fromUtf8(before) != onPage);
        // The one asked sees what the page's file holds, with nothing of hers left unsaved.
        QVERIFY(!asked->hasUnsavedEdit());
        QVERIFY(!asked->changedOnDisk());
        QVERIFY(QString::fromUtf8(asked->builtPage().value(file)).contains(pageHolds));
        // The other: her page unchanged on disk, or (hers put into the copy) shown anew once she
        // comes back to it.
        QCOMPARE(saved->changedOnDisk(), mine);
        if (mine) {
            QVERIFY(saved->reloadIfChangedOnDisk());
            QVERIFY(QString::fromUtf8(saved->builtPage().value(file)).contains(pageHolds));
        }
        // Saved again, nothing more is asked or copied.
        QVERIFY(a->save(key, file));
        QVERIFY(b->save(key, file));
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(columnPages().size(), 2);
    }

    // A pop-up A pasted into the article page (a copy of a mark: a mark and a pop-up of its own),
    // and B's save of the page as it was before: the mark and its pop-up stay, whoever saves first.
    void pastedPopUpKept_data()
    {
        QTest::addColumn<bool>("pasteFirst");
        QTest::newRow("the paste saved first") << true;
        QTest::newRow("the paste saved second") << false;
    }
    void pastedPopUpKept()
    {
        QFETCH(bool, pasteFirst);
        const QString key = QStringLiteral("wenzhang");
        const QString project = m_dir.path() + QStringLiteral("/popup-") + (pasteFirst ? "first" : "second");
        const QString file = openCourse(project, key);
        QVERIFY(CommonFixture::writeFile(
            file, "spokeData = {h1:{align:\"center\",content:\"\",iconTxt:[]},h2:{align:\"center\",content:\"\",iconTxt:[]},"
                  "h3:{align:\"center\",content:\"\",iconTxt:[]}, spokeTxt: [{img:\"\",content:\"高山<span class='edit-btn' "
                  "data-name='1' data-index='0'>山</span>\",iconTxt:[{name:\"山\",dataIndex:\"1\",iconArr:[\"高山流水\"],"
                  "img:\"\"}]},],bg:\"\",footer:\"\"}"));
        CPageEditorBase *a = editorOf(m_first, key);
        CPageEditorBase *b = editorOf(m_second, key);
        a->load(key, file);
        b->load(key, file);
        m_asked.clear();
        m_notices.clear();

        // A copies the paragraph with its mark and pastes it at the end of the text.
        a->resize(1004, 745);
        a->show();
        QVERIFY(QTest::qWaitForWindowExposed(a));
        auto *body = a->findChild<PageTextEdit *>(QStringLiteral("textEdit_zhengwen"));
        QVERIFY(body);
        const auto marks = [body] {
            int count = 0;
            body->popupBook()->forEachMark(body->document(), 0, body->document()->characterCount(),
                                           [&count](const QString &, int) { ++count; });
            return count;
        };
        QCOMPARE(marks(), 1);
        body->setFocus();
        QTest::keyClick(body, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(body, Qt::Key_Return);
        QTest::keyClick(body, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(marks(), 2);
        a->hide();
        // B types into the page as it was.
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));

        CPageEditorBase *first = pasteFirst ? a : b;
        CPageEditorBase *second = pasteFirst ? b : a;
        QVERIFY(first->save(key, file));
        QVERIFY(second->save(key, file));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        // The paste's page (on the page or in the copy) holds both marks and both pop-ups.
        const QString pasted = QString::fromUtf8(CommonFixture::readFile(pasteFirst ? file : copyFile(file)));
        const QString typed = QString::fromUtf8(CommonFixture::readFile(pasteFirst ? copyFile(file) : file));
        QVERIFY2(pasted.contains(QStringLiteral("data-name='2'")) && pasted.count(QStringLiteral("高山流水")) == 2, qPrintable(pasted));
        QVERIFY2(typed.contains(QStringLiteral("高山乙二")) && typed.count(QStringLiteral("高山流水")) == 1, qPrintable(typed));
    }

    // The lesson text of a new-character card page (its own file beside the page's, written by the
    // card's box): saved by two teachers in turn, both kept, the box showing the file's text after.
    void lessonTextOfACardPage()
    {
        const QString project = m_dir.path() + QStringLiteral("/lessontext");
        const QString file = QFileInfo(openCourse(project, QStringLiteral("shengzi"))).absolutePath() + "/kewenshizi.js";
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        PageTemplates::setMuBanType(QStringLiteral("kewenshizi"), 1);
        m_asked.clear();
        m_notices.clear();
        CLessonShiZiDialog a;
        CLessonShiZiDialog b;
        a.openFile(file);
        b.openFile(file);
        a.field("zhengwen")->setPlainText(QStringLiteral("高山甲一"));
        QVERIFY2(a.setKeWenShiZiValue(file), qPrintable(m_notices.join('|')));
        b.field("zhengwen")->setPlainText(QStringLiteral("高山乙二"));
        QVERIFY(b.setKeWenShiZiValue(file));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        QVERIFY(QString::fromUtf8(CommonFixture::readFile(file)).contains(QStringLiteral("高山甲一")));
        QCOMPARE(columnPages().size(), 2);
        const QString copy = QString(file).replace(QStringLiteral("/page%1/").arg(kPage), "/" + columnPages().at(1).strHtmlDir + "/");
        QVERIFY(QString::fromUtf8(CommonFixture::readFile(copy)).contains(QStringLiteral("高山乙二")));
        QCOMPARE(b.field("zhengwen")->toPlainText(), QStringLiteral("高山甲一"));
    }

    // A page someone else saved while she has no edit of her own is shown anew when she comes back
    // to it (the window activated, or the page opened again), and said so; a page she has edits on
    // stays as she has it until she saves.
    void changedOnDiskShownAnew_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : {"wenzhang", "zici1", "tupian1", "shengzi", "tingxie", "mubiao"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void changedOnDiskShownAnew()
    {
        QFETCH(QString, key);
        CPageEditorBase *a = nullptr;
        CPageEditorBase *b = nullptr;
        const QString file = twoEditors(key, &a, &b);
        QVERIFY(!file.isEmpty());
        QVERIFY(!a->changedOnDisk());
        QVERIFY(!a->reloadIfChangedOnDisk());
        // B saves; A has no edit: A's page is read again.
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));
        QVERIFY(b->save(key, file));
        QVERIFY(a->changedOnDisk());
        QVERIFY(a->reloadIfChangedOnDisk());
        QVERIFY(a->loadedNewerVersion());
        QVERIFY(QString::fromUtf8(a->builtPage().value(file)).contains(QStringLiteral("高山乙二")));
        QVERIFY(!a->changedOnDisk());
        // Opened again after another save: the page read is the newer one, and said to be.
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙三")));
        QVERIFY(b->save(key, file));
        a->load(key, file);
        QVERIFY(a->loadedNewerVersion());
        a->load(key, file);
        QVERIFY(!a->loadedNewerVersion());
        // With an edit of her own, nothing is read under her hands.
        QVERIFY(PageTyping::typeInto(a, file, QStringLiteral("高山甲一")));
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙四")));
        QVERIFY(b->save(key, file));
        QVERIFY(a->changedOnDisk());
        QVERIFY(!a->reloadIfChangedOnDisk());
        QVERIFY(QString::fromUtf8(a->builtPage().value(file)).contains(QStringLiteral("高山甲一")));
        QVERIFY(m_asked.isEmpty());
    }

    // Two programs that take no lock save the page while her save replaces it: one right after
    // her look, one right after her exchange of names. The page keeps the first; she is asked about
    // it, and hers and the third are each kept as a copy of the page, the third told to her. Where
    // no copy can be made, the third stays beside the page's file and she is told that too.
    void threeSavesAtOnce_data()
    {
        QTest::addColumn<bool>("copies");   // the window makes copies of a page
        QTest::newRow("kept as copies") << true;
        QTest::newRow("no copy can be made") << false;
    }
    void threeSavesAtOnce()
    {
        QFETCH(bool, copies);
        const QString key = QStringLiteral("wenzhang");
        CPageEditorBase *a = nullptr;
        CPageEditorBase *b = nullptr;
        const QString file = twoEditors(key, &a, &b);
        QVERIFY(!file.isEmpty());
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));
        const QByteArray second = b->builtPage().value(file);
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山丙三")));
        const QByteArray third = b->builtPage().value(file);
        QVERIFY(PageTyping::typeInto(a, file, QStringLiteral("高山甲一")));
        AtomicFile::setCheckedStepForTests([&](AtomicFile::CheckedStep step) {
            QVERIFY(AtomicFile::writeBytes(file, step == AtomicFile::CheckedStep::Looked ? second : third));
        });
        if (!copies)
            PageConflict::setCopies({});
        const bool saved = a->save(key, file);
        AtomicFile::setCheckedStepForTests({});
        keepCopiesAsTheWindow();
        QCOMPARE(saved, copies);
        QCOMPARE(CommonFixture::readFile(file), second);
        const QStringList left = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(m_notices.size(), 1);
        const QString told = m_notices.first();
        QVERIFY2(told.contains(PageDataFile::nameInCourse(file)) && told.contains(QStringLiteral("同一时刻")), qPrintable(told));
        if (!copies) {
            QVERIFY2(told.contains(QStringLiteral("留在这一页的文件夹里")), qPrintable(told));
            QCOMPARE(left.size(), 2);
            QCOMPARE(CommonFixture::readFile(QFileInfo(file).absolutePath() + QLatin1Char('/') + left.filter(QStringLiteral("saved")).value(0)),
                     third);
            return;
        }
        QCOMPARE(left, QStringList{QStringLiteral("json.js")});
        QCOMPARE(m_asked.size(), 1);
        // The page, her copy and the third's, each named where it went.
        const QList<struKeWenNeiRongInfo> pages = columnPages();
        QCOMPARE(pages.size(), 3);
        QStringList held;
        for (int i = 1; i < pages.size(); ++i) {
            const QString copy = QString(file).replace(QStringLiteral("/page%1/").arg(kPage), QLatin1Char('/') + pages.at(i).strHtmlDir + QLatin1Char('/'));
            held << QString::fromUtf8(CommonFixture::readFile(copy));
            if (held.last().contains(QStringLiteral("高山丙三")))
                QVERIFY2(told.contains(pages.at(i).strNeiRongText), qPrintable(told + " / " + pages.at(i).strNeiRongText));
        }
        QCOMPARE(held.filter(QStringLiteral("高山甲一")).size(), 1);
        QCOMPARE(held.filter(QStringLiteral("高山丙三")).size(), 1);
    }

    // The page's file is gone since she read it: a colleague's replace cut off on a share leaves
    // no file at its name (smbnetfs removes the old one before it renames the new one in), what
    // the page held last in its newest backup. Where that is a save she has not seen, she is asked
    // about it as about any colleague's save and both are kept, the page holding the one she keeps;
    // where it is the version she read, or nothing of it is kept, hers goes in unasked.
    void aPageGoneSinceSheReadIt_data()
    {
        QTest::addColumn<bool>("hisSave");   // the colleague saved the page once before his cut save
        QTest::addColumn<bool>("kept");      // its newest backup is there
        QTest::addColumn<bool>("mine");      // the question answered with "用我的"
        QTest::addColumn<int>("asked");
        QTest::newRow("his save before in its backup") << true << true << false << 1;
        QTest::newRow("his save before in its backup, hers kept on the page") << true << true << true << 1;
        QTest::newRow("what she read in its backup") << false << true << false << 0;
        QTest::newRow("nothing kept of it") << false << false << false << 0;
    }
    void aPageGoneSinceSheReadIt()
    {
        QFETCH(bool, hisSave);
        QFETCH(bool, kept);
        QFETCH(bool, mine);
        QFETCH(int, asked);
        m_mine = mine;
        const QString key = QStringLiteral("wenzhang");
        CPageEditorBase *a = nullptr;
        CPageEditorBase *b = nullptr;
        const QString file = twoEditors(key, &a, &b);
        QVERIFY(!file.isEmpty());
        if (hisSave) {
            QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));
            QVERIFY(b->save(key, file));
        }
        // His next save cut off between its backup and the rename.
        QVERIFY(!PageDataFile::backUp(file).isEmpty() || !hisSave);
        QVERIFY(QFile::remove(file));
        if (!kept)
            QVERIFY(QDir(PageDataFile::backupFolder(file)).removeRecursively());
        QVERIFY(PageTyping::typeInto(a, file, QStringLiteral("高山甲一")));
        QVERIFY(a->save(key, file));
        QCOMPARE(m_asked.size(), asked);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        const QString onPage = QString::fromUtf8(CommonFixture::readFile(file));
        if (!asked) {
            QVERIFY2(onPage.contains(QStringLiteral("高山甲一")), qPrintable(onPage));
            QCOMPARE(columnPages().size(), 1);
            return;
        }
        const QString inCopy = QString::fromUtf8(CommonFixture::readFile(copyFile(file)));
        const QString pageHolds = mine ? QStringLiteral("高山甲一") : QStringLiteral("高山乙二");
        const QString copyHolds = mine ? QStringLiteral("高山乙二") : QStringLiteral("高山甲一");
        QVERIFY2(onPage.contains(pageHolds) && !onPage.contains(copyHolds), qPrintable(onPage));
        QVERIFY2(inCopy.contains(copyHolds) && !inCopy.contains(pageHolds), qPrintable(inCopy));
        QVERIFY(!a->hasUnsavedEdit());
        QVERIFY(QString::fromUtf8(a->builtPage().value(file)).contains(pageHolds));
    }

    // A colleague's program saved the page over another save and so keeps a copy of it, "页面1
    // （副本）", in the course files; then her save over his asks, naming a copy of a title of its
    // own (her window has not read his copy), and makes it so: no two pages of the column share
    // a title.
    void copyBesideAColleaguesCopy()
    {
        const QString key = QStringLiteral("wenzhang");
        CPageEditorBase *a = nullptr;
        CPageEditorBase *b = nullptr;
        const QString file = twoEditors(key, &a, &b);
        QVERIFY(!file.isEmpty());
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--save"), strCurProjectPath, key, QStringLiteral("高山丙三"), QStringLiteral("after")});
        QVERIFY(child.waitForStarted());
        QCOMPARE(nextLine(child), QByteArray("loaded"));
        // B saves first; the colleague's save meets it.
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));
        QVERIFY(b->save(key, file));
        child.write("go\n");
        child.closeWriteChannel();
        QStringList told;
        for (QByteArray line = nextLine(child); !line.isEmpty(); line = nextLine(child))
            told << QString::fromUtf8(line);
        QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished());
        QVERIFY2(told.size() == 3 && told.at(0).contains(QStringLiteral("“页面1（副本）”")) && told.last() == "saved",
                 qPrintable(told.join('|')));

        // A, who read the page before both, saves.
        QVERIFY(PageTyping::typeInto(a, file, QStringLiteral("高山甲一")));
        QVERIFY2(a->save(key, file), qPrintable(a->lastSaveError()));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_asked.first().contains(QStringLiteral("“页面1（副本2）”")), qPrintable(m_asked.first()));
        QCOMPARE(columnPages().size(), 2);
        QCOMPARE(columnPages().at(1).strNeiRongText, QStringLiteral("页面1（副本2）"));
        QVERIFY(QString::fromUtf8(CommonFixture::readFile(copyFile(file))).contains(QStringLiteral("高山甲一")));
        QVERIFY(QString::fromUtf8(CommonFixture::readFile(told.at(1).mid(5))).contains(QStringLiteral("高山丙三")));
    }

    // The title of a copy against the titles of the column's pages, in the window and in the
    // course files as they are on disk.
    void copyTitle_data()
    {
        QTest::addColumn<QStringList>("window");   // titles of the column's pages after the page's own
        QTest::addColumn<QString>("onDisk");       // what lies at the minFrame file's name
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QStringList{} << "" << "页面1（副本）";
        QTest::newRow("in the window") << QStringList{"页面1（副本）"} << "" << "页面1（副本2）";
        QTest::newRow("on disk") << QStringList{} << "file 页面1（副本）" << "页面1（副本2）";
        QTest::newRow("in both") << QStringList{"页面1（副本）"} << "file 页面1（副本2）" << "页面1（副本3）";
        QTest::newRow("on disk in another column") << QStringList{} << "other column 页面1（副本）" << "页面1（副本）";
        QTest::newRow("no data on disk") << QStringList{} << "broken" << "页面1（副本）";
        QTest::newRow("a link to a file outside") << QStringList{} << "link 页面1（副本）" << "页面1（副本）";
    }
    void copyTitle()
    {
        QFETCH(QStringList, window);
        QFETCH(QString, onDisk);
        QFETCH(QString, title);
        const QString project = m_dir.path() + QStringLiteral("/title-") + QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_');
        const QString file = openCourse(project, QStringLiteral("wenzhang"));
        QVERIFY(CommonFixture::writeFile(file, "spokeData = {}"));
        for (const QString &t : window) {
            struKeWenNeiRongInfo page = columnPages().first();
            page.strNeiRongText = t;
            page.strHtmlDir = QStringLiteral("page9%1").arg(keWenNeiRongList[0].lanMuList[0].neiRongList.size());
            keWenNeiRongList[0].lanMuList[0].neiRongList << page;
        }
        // The course files as another program saved them: the column with a copy of the page.
        const QString minFrame = project + QStringLiteral("/vemoyw/minFrame/js/json.js");
        const QString taken = onDisk.section(' ', -1);
        QList<struKeWenNeiRong> lessons = keWenNeiRongList;
        struKeWenNeiRongInfo copy = lessons[0].lanMuList[0].neiRongList.first();
        copy.strNeiRongText = taken;
        copy.strHtmlDir = QStringLiteral("page9000");
        if (onDisk.startsWith("other column")) {
            struKeWenLanMu other = lessons[0].lanMuList[0];
            other.iLanMuId = kColumn + 1;
            other.neiRongList = {copy};
            lessons[0].lanMuList << other;
        } else {
            lessons[0].lanMuList[0].neiRongList << copy;
        }
        const QByteArray text = MinFrameFile::write(lessons).toUtf8();
        if (onDisk == "broken") {
            QVERIFY(CommonFixture::writeFile(minFrame, "frameHref={href:[{time:\"2000001\",item:["));
        } else if (onDisk.startsWith("link")) {
            const QString outside = m_dir.path() + QStringLiteral("/outside-minframe.js");
            QVERIFY(CommonFixture::writeFile(outside, text));
            QVERIFY(QDir().mkpath(QFileInfo(minFrame).absolutePath()));
            QVERIFY(QFile::link(outside, minFrame));
        } else if (!onDisk.isEmpty()) {
            QVERIFY(CommonFixture::writeFile(minFrame, text));
        }
        QCOMPARE(PageCopy::nextTitle(file), title);
        // Made under it, and under the next free one where a page took it meanwhile.
        PageCopy::Made made;
        QVERIFY(PageCopy::make(file, QByteArray(), title, &made, nullptr, nullptr));
        QCOMPARE(made.page.strNeiRongText, title);
        QVERIFY(PageCopy::make(file, QByteArray(), title, &made, nullptr, nullptr));
        QVERIFY(made.page.strNeiRongText != title);
    }

    // The question names the title the copy will have, and the copy has it: also where, while
    // she answers, the colleague's copy that made the box pass over the first title goes again
    // (that title would come next now).
    void copyCarriesTheTitleTheQuestionNamed_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::newRow("Enter") << false;
        QTest::newRow("用我的") << true;
    }
    void copyCarriesTheTitleTheQuestionNamed()
    {
        QFETCH(bool, mine);
        m_mine = mine;
        const QString key = QStringLiteral("wenzhang");
        CPageEditorBase *a = nullptr;
        CPageEditorBase *b = nullptr;
        const QString file = twoEditors(key, &a, &b);
        QVERIFY(!file.isEmpty());
        // The course files as a colleague's program saved them: the column with his copy.
        const QString minFrame = strCurProjectPath + QStringLiteral("/vemoyw/minFrame/js/json.js");
        QList<struKeWenNeiRong> lessons = keWenNeiRongList;
        struKeWenNeiRongInfo his = lessons[0].lanMuList[0].neiRongList.first();
        his.strNeiRongText = QStringLiteral("页面1（副本）");
        his.strHtmlDir = QStringLiteral("page9000");
        lessons[0].lanMuList[0].neiRongList << his;
        QVERIFY(CommonFixture::writeFile(minFrame, MinFrameFile::write(lessons).toUtf8()));
        const QByteArray without = MinFrameFile::write(keWenNeiRongList).toUtf8();
        m_whileAsked = [minFrame, without] { QVERIFY(CommonFixture::writeFile(minFrame, without)); };

        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));
        QVERIFY(b->save(key, file));
        QVERIFY(PageTyping::typeInto(a, file, QStringLiteral("高山甲一")));
        QVERIFY2(a->save(key, file), qPrintable(a->lastSaveError()));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_asked.first().contains(QStringLiteral("“页面1（副本2）”")), qPrintable(m_asked.first()));
        QCOMPARE(columnPages().size(), 2);
        QCOMPARE(columnPages().at(1).strNeiRongText, QStringLiteral("页面1（副本2）"));
        QVERIFY(QString::fromUtf8(CommonFixture::readFile(copyFile(file))).contains(mine ? QStringLiteral("高山乙二") : QStringLiteral("高山甲一")));
    }

    // Another program's copies, made in the same second, hold the folders of the ids this one
    // takes next (page ids are not in the course files): the copy takes a folder of its own and
    // leaves theirs as they are.
    void copyTakesAFolderOfItsOwn()
    {
        const QString project = m_dir.path() + QStringLiteral("/own-folder");
        const QString file = openCourse(project, QStringLiteral("wenzhang"));
        QVERIFY(CommonFixture::writeFile(file, "spokeData = {title:\"甲\"}"));
        const int next = CourseIdSource::nextId() + 1;
        QStringList theirs;
        for (int id = next; id < next + 3; ++id) {
            theirs << QString(file).replace(QStringLiteral("/page%1/").arg(kPage), QStringLiteral("/page%1/").arg(id));
            QVERIFY(CommonFixture::writeFile(theirs.last(), "spokeData = {title:\"他的\"}"));
        }
        PageCopy::Made made;
        QString error;
        QVERIFY2(PageCopy::make(file, "spokeData = {title:\"我的\"}", QString(), &made, &error, nullptr), qPrintable(error));
        QVERIFY(!theirs.contains(made.file));
        QCOMPARE(CommonFixture::readFile(made.file), QByteArray("spokeData = {title:\"我的\"}"));
        for (const QString &other : qAsConst(theirs))
            QCOMPARE(CommonFixture::readFile(other), QByteArray("spokeData = {title:\"他的\"}"));
    }

    // A colleague's program as a process of its own, on another computer (its own ids and host
    // name) or under another account, saving the page in turn with this one, or at once (its
    // save stopped right before its rename while this one saves).
    void anotherProgram_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("atOnce");
        for (const char *who : {"another computer", "another account"}) {
            QTest::addRow("%s, in turn", who) << QString::fromLatin1(who) << false;
            QTest::addRow("%s, at once", who) << QString::fromLatin1(who) << true;
        }
    }
    void anotherProgram()
    {
        QFETCH(QString, who);
        QFETCH(bool, atOnce);
        if (::geteuid() != 0)
            QSKIP("only root starts a program as another computer or account");
        OtherComputer elsewhere;
        const bool computer = who == QLatin1String("another computer");
        if (computer && !elsewhere.ready())
            QSKIP(qPrintable(elsewhere.why()));
        const QString key = QStringLiteral("wenzhang");
        CPageEditorBase *a = nullptr;
        CPageEditorBase *b = nullptr;
        const QString file = twoEditors(key, &a, &b);
        QVERIFY(!file.isEmpty());
        // The course is the lab's shared folder: everyone writes in it.
        for (QString folder = m_dir.path(); folder.startsWith(m_dir.path()); folder = QFileInfo(folder).absolutePath())
            ::chmod(QFile::encodeName(folder).constData(), 0777);
        QProcess find;
        find.start(QStringLiteral("/bin/chmod"), {QStringLiteral("-R"), QStringLiteral("a+rwX"), m_dir.path()});
        QVERIFY(find.waitForFinished());

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{QStringLiteral("--save"), strCurProjectPath, key, QStringLiteral("高山丙三"),
                                    atOnce ? QStringLiteral("hold") : QStringLiteral("go")};
        const QString self = QCoreApplication::applicationFilePath();
        if (computer) {
            // Its own boot and machine ids, and a host name of its own.
            elsewhere.start(child, QStringLiteral("/usr/bin/unshare"),
                            QStringList{QStringLiteral("-u"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                        QStringLiteral("hostname lab-02 && exec \"$0\" \"$@\""), self}
                                + arguments);
        } else {
            child.start(QStringLiteral("/usr/bin/setpriv"),
                        QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), self}
                            + arguments);
        }
        QVERIFY(child.waitForStarted());
        QVERIFY(PageTyping::typeInto(b, file, QStringLiteral("高山乙二")));
        QStringList told;
        if (atOnce) {
            // Its save stops right before its rename; this one saves meanwhile and is asked nothing.
            QCOMPARE(nextLine(child), QByteArray("held"));
            QVERIFY(b->save(key, file));
            QVERIFY(m_asked.isEmpty());
            child.closeWriteChannel();
            for (QByteArray line = nextLine(child); !line.isEmpty(); line = nextLine(child))
                told << QString::fromUtf8(line);
            QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished());
            QCOMPARE(child.exitCode(), 0);
            // It was asked, and kept this one's save on the page and its own in a copy.
            QVERIFY2(told.size() == 3 && told.at(0).startsWith("box ") && told.at(1).startsWith("copy "), qPrintable(told.join('|')));
            QVERIFY(QString::fromUtf8(CommonFixture::readFile(file)).contains(QStringLiteral("高山乙二")));
            QVERIFY(QString::fromUtf8(CommonFixture::readFile(told.at(1).mid(5))).contains(QStringLiteral("高山丙三")));
            return;
        }
        child.closeWriteChannel();
        for (QByteArray line = nextLine(child); !line.isEmpty(); line = nextLine(child))
            told << QString::fromUtf8(line);
        QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished());
        QCOMPARE(told, QStringList{QStringLiteral("saved")});
        // This one saves over it: asked, named who saved it, and both kept.
        QVERIFY(b->save(key, file));
        QCOMPARE(m_asked.size(), 1);
        const QString whom = computer ? QStringLiteral("电脑“lab-02”上的用户“root”") : QStringLiteral("这台电脑上的用户“nobody”");
        QVERIFY2(m_asked.first().contains(whom), qPrintable(m_asked.first()));
        QVERIFY(QString::fromUtf8(CommonFixture::readFile(file)).contains(QStringLiteral("高山丙三")));
        QVERIFY(QString::fromUtf8(CommonFixture::readFile(copyFile(file))).contains(QStringLiteral("高山乙二")));
        // Her screen shows the page as the other saved it.
        QVERIFY(QString::fromUtf8(b->builtPage().value(file)).contains(QStringLiteral("高山丙三")));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 6 && std::string(argv[1]) == "--save")
        return saveInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                           argv[5]);
    TstPageConflicts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pageconflicts.moc"
