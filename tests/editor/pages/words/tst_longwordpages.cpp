// Long word pages and word lists (more items than a screen holds): every item is there after
// the page is shown, whoever asks, as a save writes it; a page only looked at keeps its file;
// an item changed on the page is saved, also by an input that came before every item was in
// place; a new item goes after every item of the page.

#include "wordpagefixture.h"

#include "cciyutingxiedialog.h"
#include "cshengziciyufourdialog.h"
#include "cshengziciyuonedialog.h"
#include "cshengziciyuthreedialog.h"
#include "cshengziciyutwodialog.h"
#include "cshengzishuxiedialog.h"
#include "pagedatafile.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextEdit>

#include <memory>

using namespace WordPageFixture;

namespace {

constexpr int kItems = 60;

QString word(int i)
{
    return QStringLiteral("词%1").arg(i + 1);
}

QString joined(const std::function<QString(int)> &item)
{
    QString out;
    for (int i = 0; i < kItems; ++i)
        out += item(i);
    return out;
}

struct Kind
{
    const char *key;
    const char *htmlDir;
    const char *subDir;
    std::function<CPageEditorBase *()> make;
    std::function<QString()> text;
    const char *itemPrefix;   // an item's widget
    const char *addControl;   // the teacher's "add an item" ("" none)
};

const QList<Kind> &kinds()
{
    static const QList<Kind> table = {
        {"zici1", "fight3001", "/fight/fight1/", [] { return new CShengZiCiYuOneDialog; },
         [] {
             return QStringLiteral("findData = {words: [%1],modal: {title:\"补充内容\",txt:[],img:\"\"},bg:\"\"}")
                 .arg(joined([](int i) { return QStringLiteral("{img:\"\",font:\"%1\",vol:\"\"},").arg(word(i)); }));
         },
         "widget_ciyu_", "label_add_ciyu"},
        {"zici2", "find3001", "/find/find1/", [] { return new CShengZiCiYuTwoDialog; },
         [] {
             return QStringLiteral("findData = {words: [%1],modal:{title:\"补充内容\",txt:[],img:\"\"},bg:\"\"}")
                 .arg(joined([](int i) {
                     return QStringLiteral("{main:\"%1\",wArr:[\"%2\",],vol:\"\",},").arg(word(i), word(i + 100));
                 }));
         },
         "widget_ciyu_", "label_add_ciyu"},
        {"zici3", "spot3001", "/spot/", [] { return new CShengZiCiYuThreeDialog; },
         [] {
             QString groups;
             for (int g = 0; g < kItems; g += 10) {
                 groups += QLatin1Char('[');
                 for (int i = g; i < g + 10; ++i)
                     groups += QStringLiteral("{font:\"%1\",vol:\"\"},").arg(word(i));
                 groups += QStringLiteral("],");
             }
             return QStringLiteral("findData = {column:1,words:[%1],modal:\"\",}").arg(groups);
         },
         "widget_dange_ciyu_", ""},
        {"zici4", "words3001", "/words/", [] { return new CShengZiCiYuFourDialog; },
         [] {
             return QStringLiteral("findData = {words:[],bg:\"\",fonts:[%1]}").arg(joined([](int i) {
                 return QStringLiteral("{font:\"%1\",py:\"\"},").arg(QChar(0x4e00 + i));
             }));
         },
         "textEdit_dange_sz_", "label_add_shengzi"},
        {"shuxie", "write3001", "/write/bihua/", [] { return new CShengZiShuXieDialog; },
         [] {
             return QStringLiteral("wData={words:[%1]}").arg(joined([](int i) {
                 return QStringLiteral("{font:\"%1\",modal:'',vol:\"\"},").arg(QChar(0x4e00 + i));
             }));
         },
         "widget_shuxie_", "label_add_shuxie"},
        {"tingxie", "tingxie3001", "/tingxie/", [] { return new CCiYuTingXieDialog; },
         [] {
             QStringList songs;
             QStringList words;
             for (int i = 0; i < kItems; ++i) {
                 songs << QStringLiteral("\"\"");
                 words << QStringLiteral("\"%1\"").arg(word(i));
             }
             return QStringLiteral("txData={times:2,video:\"\",bg:\"\",songs:[%1],contents:[%2]};")
                 .arg(songs.join(QLatin1Char(',')), words.join(QLatin1Char(',')));
         },
         "lineEdit_ciyu_", "pushButton_add_ciyu"},
    };
    return table;
}

QList<QWidget *> items(QWidget *editor, const Kind &kind)
{
    return children(editor, QLatin1String(kind.itemPrefix));
}

int itemsShown(QWidget *editor, const Kind &kind)
{
    int shown = 0;
    for (QWidget *item : items(editor, kind))
        shown += item->isVisible() ? 1 : 0;
    return shown;
}

// The item's text field: the item itself or its first line or text box.
QString fieldText(QWidget *item)
{
    if (auto *line = qobject_cast<QLineEdit *>(item))
        return line->text();
    if (auto *box = qobject_cast<QTextEdit *>(item))
        return box->toPlainText();
    if (auto *line = item->findChild<QLineEdit *>())
        return line->text();
    auto *box = item->findChild<QTextEdit *>();
    return box ? box->toPlainText() : QString();
}

void setFieldText(QWidget *item, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(item))
        line->setText(text);
    else if (auto *box = qobject_cast<QTextEdit *>(item))
        box->setPlainText(text);
    else if (auto *line = item->findChild<QLineEdit *>())
        line->setText(text);
    else if (auto *box = item->findChild<QTextEdit *>())
        box->setPlainText(text);
}

// The widget that takes the item's typing: its line, or its text box's viewport for a drop.
QWidget *inputTarget(QWidget *item, bool drop)
{
    if (auto *line = qobject_cast<QLineEdit *>(item))
        return line;
    auto *box = qobject_cast<QTextEdit *>(item);
    if (!box) {
        if (auto *line = item->findChild<QLineEdit *>())
            return line;
        box = item->findChild<QTextEdit *>();
    }
    return box && drop ? box->viewport() : box;
}

// Text reaching an item as the world sends it: dropped from another program, committed by an
// input method, typed; at the start of the item's text (a character field keeps its first).
void sendInput(QWidget *item, const QString &how, const QString &text)
{
    QWidget *target = inputTarget(item, how == "drop");
    QVERIFY(target);
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->setCursorPosition(0);
    else if (auto *box = qobject_cast<QTextEdit *>(target))
        box->moveCursor(QTextCursor::Start);
    if (how == "drop") {
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    } else if (how == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(target, &commit);
    } else {
        QTest::keyClicks(target, text);
    }
}

} // namespace

class TstLongWordPages : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Window m_window;
    Page m_page;
    int m_run = 0;

    const Kind &open()
    {
        QFETCH(int, kind);
        const Kind &k = kinds().at(kind);
        m_page = Page{m_dir.path() + QStringLiteral("/p%1").arg(++m_run), k.key, k.htmlDir, k.subDir};
        m_page.open();
        return k;
    }

    static void eachKind()
    {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < kinds().size(); ++i)
            QTest::newRow(kinds().at(i).key) << i;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(installTemplates(m_dir.path() + "/work"));
        m_window.install();
    }
    void cleanupTestCase() { Window::uninstall(); }

    // Shown, the page puts every item on show by itself.
    void everyItemFollowsTheFirstPaint_data() { eachKind(); }
    void everyItemFollowsTheFirstPaint()
    {
        const Kind &kind = open();
        QVERIFY(m_page.write(kind.text()));
        std::unique_ptr<CPageEditorBase> editor(kind.make());
        editor->resize(1100, 700);
        editor->show();
        editor->load(kind.key, m_page.dataFile());
        QTRY_COMPARE(itemsShown(editor.get(), kind), kItems);
        const QList<QWidget *> all = items(editor.get(), kind);
        QCOMPARE(fieldText(all.last()).isEmpty(), false);
    }

    // Saved at once after loading (nothing painted yet) and after every item was shown: the
    // file stays as it was (a line break at its end, which the editor does not write), without
    // a backup.
    void lookedAtPageKeepsItsFile_data() { eachKind(); }
    void lookedAtPageKeepsItsFile()
    {
        const Kind &kind = open();
        const QString text = kind.text() + QLatin1Char('\n');
        QVERIFY(m_page.write(text));
        std::unique_ptr<CPageEditorBase> editor(kind.make());
        editor->load(kind.key, m_page.dataFile());
        QVERIFY(editor->save(kind.key, m_page.dataFile()));
        QCOMPARE(items(editor.get(), kind).size(), kItems);
        QCOMPARE(m_page.text(), text);

        editor->load(kind.key, m_page.dataFile());
        editor->show();
        QTRY_COMPARE(itemsShown(editor.get(), kind), kItems);
        QVERIFY(editor->save(kind.key, m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());
    }

    // The last item, placed after the first paint, changed by the teacher: saved.
    void changeOfALaterItemIsSaved_data() { eachKind(); }
    void changeOfALaterItemIsSaved()
    {
        const Kind &kind = open();
        QVERIFY(m_page.write(kind.text()));
        std::unique_ptr<CPageEditorBase> editor(kind.make());
        editor->show();
        editor->load(kind.key, m_page.dataFile());
        QTRY_COMPARE(itemsShown(editor.get(), kind), kItems);
        setFieldText(items(editor.get(), kind).last(), QStringLiteral("改"));
        QVERIFY(editor->save(kind.key, m_page.dataFile()));
        QVERIFY2(m_page.text().contains(QStringLiteral("改")), qPrintable(m_page.text().right(200)));
    }

    // Text dropped, committed by an input method or typed into an item before the list was
    // first painted (the others still waiting) is the teacher's edit: it is saved.
    void inputBeforeEveryItemIsPlacedIsSaved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (int i = 0; i < kinds().size(); ++i) {
            for (const char *how : {"drop", "input method", "keys"})
                QTest::addRow("%s %s", kinds().at(i).key, how) << i << QString(how);
        }
    }
    void inputBeforeEveryItemIsPlacedIsSaved()
    {
        const Kind &kind = open();
        QFETCH(QString, how);
        const QString text = how == "keys" ? QStringLiteral("Q") : QStringLiteral("拖");
        QVERIFY(m_page.write(kind.text()));
        QVERIFY(!m_page.text().contains(text));
        std::unique_ptr<CPageEditorBase> editor(kind.make());
        editor->resize(1100, 700);
        editor->show();
        editor->load(kind.key, m_page.dataFile());
        const QList<QWidget *> first = items(editor.get(), kind);
        QVERIFY(!first.isEmpty() && first.size() < kItems);
        const QString before = fieldText(first.last());
        sendInput(first.last(), how, text);
        QVERIFY2(fieldText(first.last()).contains(text), qPrintable(fieldText(first.last())));
        QTRY_COMPARE(itemsShown(editor.get(), kind), kItems);
        QVERIFY(editor->save(kind.key, m_page.dataFile()));
        QVERIFY2(m_page.text().contains(text), qPrintable(m_page.text().mid(m_page.text().indexOf(before) - 20, 200)));
        QCOMPARE(PageDataFile::backups(m_page.dataFile()).size(), 1);
        QVERIFY(!before.contains(text));
    }

    // Pressed before the page was painted, "add" puts the new item after every item.
    void newItemGoesLast_data()
    {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < kinds().size(); ++i) {
            if (*kinds().at(i).addControl)
                QTest::newRow(kinds().at(i).key) << i;
        }
    }
    void newItemGoesLast()
    {
        const Kind &kind = open();
        QVERIFY(m_page.write(kind.text()));
        std::unique_ptr<CPageEditorBase> editor(kind.make());
        editor->load(kind.key, m_page.dataFile());
        press(editor->findChild<QWidget *>(QLatin1String(kind.addControl)));
        const QList<QWidget *> all = items(editor.get(), kind);
        QCOMPARE(all.size(), kItems + 1);
        QCOMPARE(fieldText(all.last()), QString());
        QCOMPARE(fieldText(all.at(all.size() - 2)).isEmpty(), false);
    }
};

QTEST_MAIN(TstLongWordPages)
#include "tst_longwordpages.moc"
