// Her place in a page read again (someone else saved it): the field that had her keyboard, found
// again by what it and the rows around it hold (also a row made again, whose widgets are new, a row
// of his added or removed above it), with its cursor and selection found by the text around them;
// none where her row or the text around her cursor is no longer there, or shows twice, so that
// her keys never go into another row. An editor reading its page again gives it back, also in a
// row of a long list that is still to come; where it is not there, the page shows again as she
// had it, the version she had held (her save asks).

#include <QtTest>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "pagelayouttools.h"
#include "pageplace.h"

#include <memory>

namespace {

// A page as the editors build one: a title line and a body made with the page, rows of two
// lines made while it is read.
class Page
{
public:
    Page()
    {
        window.setGeometry(0, 0, 600, 400);
        auto *outer = new QVBoxLayout(&window);
        outside = new QLineEdit(&window);
        outer->addWidget(outside);
        page = new QWidget(&window);
        outer->addWidget(page);
        auto *layout = new QVBoxLayout(page);
        title = new QLineEdit(page);
        body = new QTextEdit(page);
        rows = new QWidget(page);
        new QVBoxLayout(rows);
        layout->addWidget(title);
        layout->addWidget(body);
        layout->addWidget(rows);
        window.show();
    }

    // The page read from a file: its texts set anew, its rows made again ("left|right" each).
    void read(const QString &titleText, const QString &bodyText, const QStringList &rowTexts)
    {
        title->setText(titleText);
        body->setPlainText(bodyText);
        PageLayoutTools::clearLayoutLater(rows->layout());
        for (const QString &texts : rowTexts) {
            auto *row = new QWidget(rows);
            auto *line = new QHBoxLayout(row);
            for (const QString &text : texts.split('|')) {
                auto *field = new QLineEdit(row);
                field->setObjectName(QStringLiteral("row_%1").arg(++m_made));
                field->setText(text);
                line->addWidget(field);
            }
            rows->layout()->addWidget(row);
        }
    }

    // "title", "body", "outside", or "row <r> <field>" in the page as it is now.
    QWidget *field(const QString &where) const
    {
        if (where == "title")
            return title;
        if (where == "body")
            return body;
        if (where == "outside")
            return outside;
        const QStringList parts = where.split(' ');
        QWidget *row = PageLayoutTools::widgets(rows->layout()).value(parts.at(1).toInt());
        return row ? row->findChildren<QLineEdit *>().value(parts.at(2).toInt()) : nullptr;
    }

    static void setCursor(QWidget *field, int anchor, int position)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field)) {
            if (anchor == position)
                line->setCursorPosition(position);
            else
                line->setSelection(anchor, position - anchor);
        } else {
            auto *edit = static_cast<QTextEdit *>(field);
            QTextCursor cursor(edit->document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
        }
    }
    static QPair<int, int> cursorOf(QWidget *field)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field)) {
            const int position = line->cursorPosition();
            if (!line->hasSelectedText())
                return {position, position};
            return {position == line->selectionStart() ? line->selectionEnd() : line->selectionStart(), position};
        }
        const QTextCursor cursor = static_cast<QTextEdit *>(field)->textCursor();
        return {cursor.anchor(), cursor.position()};
    }

    QWidget window;
    QLineEdit *outside;
    QWidget *page;
    QLineEdit *title;
    QTextEdit *body;
    QWidget *rows;

private:
    int m_made = 0;
};

// An editor of a title and a long list of lines, built in two steps (the first screen at once).
class ListEditor : public CPageEditorBase
{
public:
    ListEditor()
    {
        setObjectName(QStringLiteral("ListEditor"));
        auto *layout = new QVBoxLayout(this);
        title = new QLineEdit(this);
        area = new QWidget(this);
        new QVBoxLayout(area);
        layout->addWidget(title);
        layout->addWidget(area);
    }
    TextTools textTools() const override { return {}; }
    bool waiting() const { return m_staged.waiting(); }
    QLineEdit *line(int index) const
    {
        return qobject_cast<QLineEdit *>(PageLayoutTools::widgets(area->layout()).value(index));
    }

    QLineEdit *title;
    QWidget *area;

protected:
    void loadPage(const QString &, const QString &dataFile) override
    {
        const QString text = readPageData(dataFile).toString();
        title->setText(text);
        m_staged.clearLater(area->layout());
        m_staged.begin(area, StagedItems::kFirstScreen);
        for (int i = 0; i < 2 * StagedItems::kFirstScreen; ++i) {
            m_staged.add([this, text] {
                auto *line = new QLineEdit(area);
                line->setText(text);
                area->layout()->addWidget(line);
            });
        }
        m_staged.end();
    }
    void savePage(const QString &, const QString &dataFile) override
    {
        writePageData(dataFile, QStringLiteral("\"%1\"").arg(title->text()));
    }
};

// Writes a page file as another program does.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The list editor on a page file of its own, read, its long list all in place.
struct ListPage
{
    bool open()
    {
        file = dir.filePath("json.js");
        if (!writeFile(file, "\"0123456789\""))
            return false;
        editor.show();
        editor.load("list", file);
        return QTest::qWaitFor([this] { return !editor.waiting(); }, 10000);
    }

    QTemporaryDir dir;
    QString file;
    ListEditor editor;
};

} // namespace

class TstPagePlace : public QObject
{
    Q_OBJECT

private slots:
    // A box the kit would show (none is expected) answers at once.
    void initTestCase() { DialogRunner::setRunner([](QDialog *) { return 0; }); }
    void cleanupTestCase() { DialogRunner::setRunner({}); }

    // The page before: title "0123456789", body "line one\nline two", rows 甲|一, 乙|二, 丙|三.
    void herPlaceInThePageReadAgain_data()
    {
        QTest::addColumn<QString>("where");        // her field before
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("titleAfter");   // the page as saved now
        QTest::addColumn<QString>("bodyAfter");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("whereAfter");   // her field in it, "" where her place is not found
        QTest::addColumn<int>("anchorAfter");
        QTest::addColumn<int>("positionAfter");
        const QString title = "0123456789";
        const QString body = "line one\nline two";
        const QStringList rows = {"甲|一", "乙|二", "丙|三"};
        QTest::newRow("the title's cursor, the page as it was")
            << "title" << 4 << 4 << title << body << rows << "title" << 4 << 4;
        QTest::newRow("a selection made backwards in the body")
            << "body" << 7 << 2 << title << body << rows << "body" << 7 << 2;
        QTest::newRow("a selection made backwards in a line")
            << "title" << 7 << 2 << title << body << rows << "title" << 7 << 2;
        QTest::newRow("the title lengthened before her cursor")
            << "title" << 4 << 4 << "ab" + title << body << rows << "title" << 6 << 6;
        QTest::newRow("the title lengthened before her selection")
            << "title" << 7 << 2 << "abc" + title << body << rows << "title" << 10 << 5;
        QTest::newRow("the title changed around her cursor")
            << "title" << 4 << 4 << "0123xx6789" << body << rows << "" << 0 << 0;
        QTest::newRow("the title changed inside her selection")
            << "title" << 2 << 7 << "0123x56789" << body << rows << "" << 0 << 0;
        QTest::newRow("a line added above hers in the body")
            << "body" << 17 << 17 << title << "line one\nhis line\nline two" << rows << "body" << 26 << 26;
        QTest::newRow("the body read as something else")
            << "body" << 10 << 10 << title << "abc" << rows << "" << 0 << 0;
        QTest::newRow("a row added above hers")
            << "row 1 1" << 1 << 1 << title << body << QStringList{"甲|一", "丁|四", "乙|二", "丙|三"} << "row 2 1" << 1 << 1;
        QTest::newRow("an empty row added above hers")
            << "row 1 0" << 0 << 1 << title << body << QStringList{"甲|一", "|", "乙|二", "丙|三"} << "row 2 0" << 0 << 1;
        QTest::newRow("a row removed above hers")
            << "row 2 0" << 1 << 1 << title << body << QStringList{"乙|二", "丙|三"} << "row 1 0" << 1 << 1;
        QTest::newRow("the other line of her row changed")
            << "row 1 1" << 0 << 0 << title << body << QStringList{"甲|一", "乙乙|二", "丙|三"} << "row 1 1" << 0 << 0;
        QTest::newRow("her line lengthened after her cursor")
            << "row 1 1" << 1 << 1 << title << body << QStringList{"甲|一", "乙|二十", "丙|三"} << "row 1 1" << 1 << 1;
        QTest::newRow("her row gone")
            << "row 1 1" << 1 << 1 << title << body << QStringList{"甲|一", "丙|三"} << "" << 0 << 0;
        QTest::newRow("her row and the one above made anew")
            << "row 1 0" << 0 << 0 << title << body << QStringList{"子|x", "丑|y", "丙|三"} << "" << 0 << 0;
        QTest::newRow("rows moved, hers among them")
            << "row 0 1" << 1 << 1 << title << body << QStringList{"丙|三", "乙|二", "甲|一"} << "row 2 1" << 1 << 1;
        QTest::newRow("the rows made again as they were")
            << "row 1 1" << 1 << 1 << title << body << rows << "row 1 1" << 1 << 1;
    }
    void herPlaceInThePageReadAgain()
    {
        QFETCH(QString, where);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, titleAfter);
        QFETCH(QString, bodyAfter);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, whereAfter);
        QFETCH(int, anchorAfter);
        QFETCH(int, positionAfter);
        Page p;
        p.read("0123456789", "line one\nline two", {"甲|一", "乙|二", "丙|三"});
        QCoreApplication::sendPostedEvents();
        QWidget *before = p.field(where);
        QVERIFY(before);
        before->setFocus();
        Page::setCursor(before, anchor, position);
        const PagePlace place = PagePlace::of(p.page);
        QVERIFY(!place.isEmpty());

        p.read(titleAfter, bodyAfter, rowsAfter);
        QWidget *focusBefore = p.window.focusWidget();
        const QPair<int, int> cursorBefore = focusBefore ? Page::cursorOf(focusBefore) : qMakePair(-1, -1);
        QCOMPARE(place.restore(p.page), !whereAfter.isEmpty());
        if (whereAfter.isEmpty()) {
            // Nothing changed: her keyboard is not put into another field.
            QCOMPARE(p.window.focusWidget(), focusBefore);
            if (focusBefore)
                QCOMPARE(Page::cursorOf(focusBefore), cursorBefore);
            return;
        }
        QWidget *after = p.field(whereAfter);
        QVERIFY(after);
        QCOMPARE(place.find(p.page), after);
        QCOMPARE(p.window.focusWidget(), after);
        QCOMPARE(Page::cursorOf(after), qMakePair(anchorAfter, positionAfter));
        // The rows made again are new widgets; the old ones go.
        if (where.startsWith("row"))
            QVERIFY(after != before);
        // And so it stays once the page has shown them.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(p.window.focusWidget(), after);
        QVERIFY(after->isVisible());
    }

    // Her cursor in the text of her field as it is now, by the characters around it.
    void herCursorByTheTextAroundIt_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        const QString line = QString(40, 'x') + "ab" + QString(40, 'y');
        QTest::newRow("the same text") << "一去二三里" << 2 << "一去二三里" << 2;
        QTest::newRow("lengthened before it") << "一去二三里" << 5 << "从前一去二三里" << 7;
        QTest::newRow("lengthened after it") << "一去二三里" << 0 << "一去二三里烟村" << 0;
        QTest::newRow("changed around it") << "一去二三里" << 2 << "一去三四里" << -1;
        QTest::newRow("changed far from it") << line << 41 << "z" + line.left(80) + "z" << 42;
        QTest::newRow("an empty field filled") << "" << 0 << "abc" << -1;
        QTest::newRow("its text there twice") << "ab" << 1 << "abab" << -1;
        QTest::newRow("what is near it twice, the rest once")
            << line << 41 << QString(40, 'x') + "ab" + QString(20, 'y') + "-" + line << 104;
    }
    void herCursorByTheTextAroundIt()
    {
        QFETCH(QString, was);
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(int, found);
        QCOMPARE(PagePlace::cursorIn(was, position, text), found);
    }

    void anEditorReadingItsPageAgainGivesItBack_data()
    {
        QTest::addColumn<int>("line");      // -1: the title
        QTest::addColumn<bool>("nearest");  // as near as the page allows (PagePlace::Fit::Nearest)
        QTest::newRow("the title") << -1 << false;
        QTest::newRow("a line of the first screen") << 3 << false;
        QTest::newRow("a line still to come") << StagedItems::kFirstScreen + 5 << false;
        QTest::newRow("a line still to come, as near as the page allows") << StagedItems::kFirstScreen + 5 << true;
    }
    void anEditorReadingItsPageAgainGivesItBack()
    {
        QFETCH(int, line);
        QFETCH(bool, nearest);
        ListPage page;
        QVERIFY(page.open());
        ListEditor &editor = page.editor;
        QLineEdit *before = line < 0 ? editor.title : editor.line(line);
        QVERIFY(before);
        before->setFocus();
        before->setSelection(6, -3);

        const PagePlace place = PagePlace::of(&editor);
        editor.load("list", page.file);
        QVERIFY(editor.restorePlace(place, nearest ? PagePlace::Fit::Nearest : PagePlace::Fit::Found));
        QLineEdit *after = line < 0 ? editor.title : editor.line(line);
        QVERIFY(after);
        QCOMPARE(editor.focusWidget(), after);
        QCOMPARE(after->cursorPosition(), 3);
        QCOMPARE(after->selectedText(), QStringLiteral("345"));
        QVERIFY(!after->isHidden());
    }

    // Someone else saved the page so that her place is not in it: shown again from what the
    // editor read it from before, or wrote since (her save), it is the page she had, the
    // colleague's version on disk and the one she had held (her save asks), and her place is there.
    void aPageWithoutHerPlaceShowsAgainAsSheHadIt_data()
    {
        QTest::addColumn<bool>("saved");   // she saved the page before he did
        QTest::newRow("as read") << false;
        QTest::newRow("as she saved it") << true;
    }
    void aPageWithoutHerPlaceShowsAgainAsSheHadIt()
    {
        QFETCH(bool, saved);
        ListPage page;
        QVERIFY(page.open());
        ListEditor &editor = page.editor;
        const QString &file = page.file;
        const QString hers = saved ? QStringLiteral("0123456789ab") : QStringLiteral("0123456789");
        if (saved) {
            editor.title->setText(hers);
            QVERIFY(editor.save("list", file));
        }
        editor.line(2)->setFocus();
        editor.line(2)->setCursorPosition(4);
        const PagePlace place = PagePlace::of(&editor);
        const CPageEditorBase::Shown shown = editor.shown();

        QVERIFY(writeFile(file, "\"abc\""));
        editor.load("list", file);
        QCOMPARE(editor.title->text(), QStringLiteral("abc"));
        QVERIFY(!editor.restorePlace(place));
        QVERIFY(editor.loadedNewerVersion());

        editor.readNextFrom(shown);
        editor.load("list", file);
        QTRY_VERIFY(!editor.waiting());
        QCOMPARE(editor.title->text(), hers);
        QVERIFY(editor.restorePlace(place));
        QCOMPARE(editor.focusWidget(), editor.line(2));
        QCOMPARE(editor.line(2)->cursorPosition(), 4);
        QVERIFY(!editor.loadedNewerVersion());
        QVERIFY(editor.changedOnDisk());
        QVERIFY(!editor.hasUnsavedEdit());
        QCOMPARE(QFile(file).size(), qint64(5));
        // What it was shown from is no longer what a load reads.
        editor.load("list", file);
        QCOMPARE(editor.title->text(), QStringLiteral("abc"));
        QVERIFY(!editor.changedOnDisk());
    }

    // The page shows what she chose (her save kept the colleague's version): her keyboard goes to
    // her field as near as the page allows, never nowhere while her field is there.
    void herPlaceAsNearAsThePageAllows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("titleAfter");
        QTest::addColumn<QString>("bodyAfter");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("whereAfter");
        QTest::addColumn<int>("positionAfter");   // her selection gone
        const QString title = "0123456789";
        const QString body = "line one\nline two";
        const QStringList rows = {"甲|一", "乙|二", "丙|三"};
        QTest::newRow("the title changed around her cursor") << "title" << 4 << 4 << "0123xx6789" << body << rows << "title" << 4;
        QTest::newRow("the title changed inside her selection")
            << "title" << 2 << 7 << "0123x56789" << body << rows << "title" << 7;
        QTest::newRow("the body read as something else") << "body" << 10 << 10 << title << "abc" << rows << "body" << 3;
        QTest::newRow("her row shown twice")
            << "row 1 1" << 1 << 1 << title << body << QStringList{"甲|一", "乙|二", "乙|二", "丙|三"} << "row 1 1" << 1;
        QTest::newRow("her row gone") << "row 1 1" << 1 << 1 << title << body << QStringList{"甲|一", "丙|三"} << "row 1 1" << 1;
        QTest::newRow("her row and the one above made anew")
            << "row 1 0" << 0 << 0 << title << body << QStringList{"子|x", "丑|y", "丙|三"} << "row 1 0" << 0;
        QTest::newRow("found as it was") << "row 1 1" << 1 << 1 << title << body << rows << "row 1 1" << 1;
    }
    void herPlaceAsNearAsThePageAllows()
    {
        QFETCH(QString, where);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, titleAfter);
        QFETCH(QString, bodyAfter);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, whereAfter);
        QFETCH(int, positionAfter);
        Page p;
        p.read("0123456789", "line one\nline two", {"甲|一", "乙|二", "丙|三"});
        QCoreApplication::sendPostedEvents();
        QWidget *before = p.field(where);
        before->setFocus();
        Page::setCursor(before, anchor, position);
        const PagePlace place = PagePlace::of(p.page);

        p.read(titleAfter, bodyAfter, rowsAfter);
        QVERIFY(place.restore(p.page, PagePlace::Fit::Nearest));
        QWidget *after = p.field(whereAfter);
        QCOMPARE(p.window.focusWidget(), after);
        QCOMPARE(Page::cursorOf(after), qMakePair(positionAfter, positionAfter));
    }

    // Her cursor where the text around it is not there as it was: after what stood before it, else
    // before what stood after it, else as many characters in (or at the end).
    void herCursorAsNearAsTheTextAllows_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("the same text") << "一去二三里" << 2 << "一去二三里" << 2;
        QTest::newRow("found around it") << "一去二三里" << 5 << "从前一去二三里" << 7;
        QTest::newRow("changed after it") << "一去二三里" << 2 << "一去xx里" << 2;
        QTest::newRow("changed before it") << "一去二三里" << 3 << "xx二三里" << 3;
        QTest::newRow("all changed, at its end") << "一去二三里" << 5 << "abc" << 3;
        QTest::newRow("all changed, within it") << "一去二三里" << 2 << "abcdef" << 2;
        QTest::newRow("all changed, past the text now") << "一去二三里" << 4 << "ab" << 2;
    }
    void herCursorAsNearAsTheTextAllows()
    {
        QFETCH(QString, was);
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(int, found);
        QCOMPARE(PagePlace::nearestIn(was, position, text), found);
    }

    // Her keyboard outside the page (the tree, a tool bar, another window): no place to keep.
    void noPlaceOutsideThePage()
    {
        Page p;
        p.read("0123456789", "", {"甲|一"});
        p.outside->setFocus();
        QVERIFY(PagePlace::of(p.page).isEmpty());
    }
};

QTEST_MAIN(TstPagePlace)
#include "tst_pageplace.moc"
