// Her place in a page read again: the field that had her keyboard, found again by its place in
// the page (also a row made again, whose widgets are new), with its cursor and selection within
// the text it holds now; none where the page has no such field any more or her keyboard was
// elsewhere. An editor reading its page again gives it back, also in a row of a long list that is
// still to come.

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

    // The page read from a file: its texts set anew, its rows made again.
    void read(const QString &text, int rowCount)
    {
        title->setText(text);
        body->setPlainText(text);
        PageLayoutTools::clearLayoutLater(rows->layout());
        for (int i = 0; i < rowCount; ++i) {
            auto *row = new QWidget(rows);
            auto *line = new QHBoxLayout(row);
            for (int j = 0; j < 2; ++j) {
                auto *field = new QLineEdit(row);
                field->setObjectName(QStringLiteral("row_%1_%2").arg(++m_made).arg(j));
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

} // namespace

class TstPagePlace : public QObject
{
    Q_OBJECT

private slots:
    void herPlaceInThePageReadAgain_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("anchorAfter");
        QTest::addColumn<int>("positionAfter");
        QTest::newRow("the title's cursor") << "title" << 4 << 4 << "0123456789" << 3 << true << 4 << 4;
        QTest::newRow("a selection made backwards in the body")
            << "body" << 7 << 2 << "0123456789" << 3 << true << 7 << 2;
        QTest::newRow("a selection made backwards in a line")
            << "title" << 7 << 2 << "0123456789" << 3 << true << 7 << 2;
        QTest::newRow("the second line of a row made again") << "row 1 1" << 6 << 6 << "0123456789" << 3 << true << 6 << 6;
        QTest::newRow("a row made again among fewer") << "row 1 0" << 3 << 3 << "0123456789" << 2 << true << 3 << 3;
        QTest::newRow("past the text read again") << "title" << 9 << 10 << "abc" << 3 << true << 3 << 3;
        QTest::newRow("in the body past the text read again") << "body" << 10 << 10 << "abc" << 3 << true << 3 << 3;
        QTest::newRow("a row that is gone") << "row 2 0" << 1 << 1 << "0123456789" << 2 << false << 0 << 0;
    }
    void herPlaceInThePageReadAgain()
    {
        QFETCH(QString, where);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, textAfter);
        QFETCH(int, rowsAfter);
        QFETCH(bool, found);
        QFETCH(int, anchorAfter);
        QFETCH(int, positionAfter);
        Page p;
        p.read("0123456789", 3);
        QCoreApplication::sendPostedEvents();
        QWidget *before = p.field(where);
        QVERIFY(before);
        before->setFocus();
        Page::setCursor(before, anchor, position);
        const PagePlace place = PagePlace::of(p.page);
        QVERIFY(!place.isEmpty());

        p.read(textAfter, rowsAfter);
        QCOMPARE(place.restore(p.page), found);
        if (!found) {
            QVERIFY(!place.find(p.page));
            return;
        }
        QWidget *after = p.field(where);
        QVERIFY(after);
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

    void anEditorReadingItsPageAgainGivesItBack_data()
    {
        QTest::addColumn<int>("line");   // -1: the title
        QTest::newRow("the title") << -1;
        QTest::newRow("a line of the first screen") << 3;
        QTest::newRow("a line still to come") << StagedItems::kFirstScreen + 5;
    }
    void anEditorReadingItsPageAgainGivesItBack()
    {
        QFETCH(int, line);
        DialogRunner::setRunner([](QDialog *) { return 0; });
        QTemporaryDir dir;
        const QString file = dir.filePath("json.js");
        QFile data(file);
        QVERIFY(data.open(QIODevice::WriteOnly) && data.write("\"0123456789\"") > 0);
        data.close();
        ListEditor editor;
        editor.show();
        editor.load("list", file);
        QTRY_VERIFY(!editor.waiting());
        QLineEdit *before = line < 0 ? editor.title : editor.line(line);
        QVERIFY(before);
        before->setFocus();
        before->setSelection(6, -3);

        editor.load("list", file);
        QLineEdit *after = line < 0 ? editor.title : editor.line(line);
        QVERIFY(after);
        QCOMPARE(editor.focusWidget(), after);
        QCOMPARE(after->cursorPosition(), 3);
        QCOMPARE(after->selectedText(), QStringLiteral("345"));
        QVERIFY(!after->isHidden());
        DialogRunner::setRunner({});
    }

    // Her keyboard outside the page (the tree, a tool bar, another window): no place to keep.
    void noPlaceOutsideThePage()
    {
        Page p;
        p.read("0123456789", 1);
        p.outside->setFocus();
        QVERIFY(PagePlace::of(p.page).isEmpty());
    }
};

QTEST_MAIN(TstPagePlace)
#include "tst_pageplace.moc"
