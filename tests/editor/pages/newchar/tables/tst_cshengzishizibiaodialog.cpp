// The character table page on its own: groups and rows added and deleted, titles and sequence
// numbers, rows' links (picked, read, replaced, removed, an empty page folder), every row saving
// its own link however rows and groups were added, readings in page markup, the text tools'
// field, missing keys and a damaged page.

#include "../newcharfixture.h"

#include "cdakailianjiedialog.h"
#include "cshengzishizibiaodialog.h"
#include "flowlayout.h"
#include "pageeditorcontract.h"
#include "scriptdatareader.h"
#include "shizibiaofile.h"

#include <QImage>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

using namespace NewCharFixture;

// Drives one character table widget through its child widgets and checks either the exact bytes of
// the page file or the groups read back from it. init gives each test a new widget on an empty
// page; load and save go through the file, so a test compares what a reopened page would hold.
// Children are looked up by object name prefix in screen order, so settle has to run after rows or
// groups change and before they are counted or indexed. The link picker is answered by a hook that
// confirms whatever m_pick holds at that moment, so pick sets it before the press.
class TstCShengZiShiZiBiaoDialog : public QObject
{
    Q_OBJECT

private:
    Page m_page;
    Boxes m_boxes;
    CShengZiShiZiBiaoDialog *m_table = nullptr;
    struKeWenNeiRongInfo m_pick;

    // Leaves out widgets that are hidden, sit directly in a hidden parent or belong to another
    // window. An index therefore counts the widgets found and not the table's rows: a row without
    // an address gives no label_del_lianjie_ entry.
    template <typename T>
    QList<T *> named(const char *prefix) const
    {
        QList<T *> list;
        for (T *w : m_table->findChildren<T *>()) {
            if (w->objectName().startsWith(QLatin1String(prefix)) && !w->isHidden() && w->parentWidget()
                && !w->parentWidget()->isHidden() && w->window() == m_table)
                list << w;
        }
        // Page order: groups, then rows, as the layouts hold them.
        std::sort(list.begin(), list.end(), [](T *a, T *b) {
            // Positions are mapped to the window because pos() is relative to the parent, which
            // would make widgets of different rows compare alike.
            const QPoint pa = a->mapTo(a->window(), QPoint());
            const QPoint pb = b->mapTo(b->window(), QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return list;
    }
    QList<struShiZiFenZu> saved() const
    {
        ScriptDataReader reader;
        reader.loadFile(m_page.dataFile());
        return ShiZiBiaoFile::read(reader.value());
    }
    // Void because QVERIFY leaves the function with a bare return. The events and adjustSize()
    // give the new widgets their places before named() sorts by them.
    void load(const QByteArray &text)
    {
        QVERIFY(writeFile(m_page.dataFile(), text));
        m_table->load("shizibiao", m_page.dataFile());
        QCoreApplication::processEvents();
        m_table->adjustSize();
    }
    // Lets queued events run before the page is written. The answer must be true even where the
    // file is left as it was, which the damaged page test relies on.
    void save()
    {
        QCoreApplication::processEvents();
        QVERIFY(m_table->save("shizibiao", m_page.dataFile()));
    }
    // Widgets given to deleteLater() wait for a DeferredDelete event, which processEvents() alone
    // may leave queued, so it is sent first. The layout then moves the remaining widgets to their
    // final places.
    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_table->adjustSize();
        QCoreApplication::processEvents();
    }
    // Builds a picked page with known address parts: 1001 and 2001 become folders, followed by
    // part1 and part2. With "wNull13102" and "/wNull1/" the row saves
    // .../1001/2001/wNull13102/wNull1/dialog.html.
    static struKeWenNeiRongInfo page(const QString &title, const QString &part1, const QString &part2)
    {
        struKeWenNeiRongInfo p;
        p.strNeiRongText = title;
        p.strObjName = "label_tupian_wNull1_3102";
        p.strHtmlDir = part1;
        p.strHtmlSubDir = part2;
        p.iKeWenId = 1001;
        p.iLanMuId = 2001;
        return p;
    }
    // A press on a row's link: the picker confirms m_pick.
    void pick(QLabel *link, const struKeWenNeiRongInfo &target)
    {
        m_pick = target;
        press(link);
    }

private slots:
    void init()
    {
        m_boxes.messages.clear();
        m_boxes.install();
        // Reads m_pick when called, not when installed, so this one function serves all picks.
        // Emitting the picker's signal from outside takes the place of choosing a page; other
        // dialogs are left alone.
        m_boxes.other = [this](QDialog *dialog) {
            if (auto *picker = qobject_cast<CDaKaiLianJieDialog *>(dialog))
                emit picker->setKeWenLianJieSignal(m_pick);
        };
        m_page.open(QStringLiteral("shiZi3203"), QStringLiteral("/shiZi/"));
        // Has no parent, so it is its own window, which named() compares with. It is shown because
        // a window not yet shown counts as hidden and its direct children would be left out.
        m_table = new CShengZiShiZiBiaoDialog();
        m_table->resize(1100, 600);
        m_table->show();
        load("szData = {content:[]}");
    }
    void cleanup()
    {
        delete m_table;
        Boxes::uninstall();
    }

    void emptyPageAndANewGroup()
    {
        save();
        QCOMPARE(readFile(m_page.dataFile()), QByteArray("szData = {content:[]}"));
        press(m_table->findChild<QLabel *>("label_add_fenzu"));
        settle();
        QCOMPARE(named<QLineEdit>("lineEdit_leixin_").size(), 1);
        QCOMPARE(named<QLineEdit>("lineEdit_leixin_").first()->placeholderText(), QStringLiteral("请输入分组类型"));
        QCOMPARE(named<QTextEdit>("textEdit_").size(), 1);
        // The two fields are treated differently on saving: the title loses its outer spaces,
        // while " 1 " keeps them.
        named<QLineEdit>("lineEdit_leixin_").first()->setText("  会写的字 ");
        named<QLineEdit>("lineEdit_xuhao_").first()->setText(" 1 ");
        save();
        // The untouched row is still written, with an empty url and the label's default text as
        // its name. The comma after the last row and the last group belongs to the format.
        QCOMPARE(readFile(m_page.dataFile()),
                 QByteArray("szData = {content:[{title:\"会写的字\",txt:[{order:\" 1 \",url:\"\",name:\"打开链接\",word:\"\"},]},]}"));
        QVERIFY2(PageEditorContract::problems(m_table).isEmpty(), qPrintable(PageEditorContract::problems(m_table).join("; ")));
    }

    void rowsAndGroupsDeleted()
    {
        press(m_table->findChild<QLabel *>("label_add_fenzu"));
        press(named<QLabel>("label_add_fenzu_sz_").first());
        settle();
        QCOMPARE(named<QTextEdit>("textEdit_").size(), 2);
        for (QLabel *remove : named<QLabel>("label_delete_sz_"))
            press(remove);
        settle();
        save();
        // value(0) gives an empty group if there is none, so this line would pass without the
        // group; the txt:[] below shows that the group itself was kept.
        QCOMPARE(saved().value(0).rows.size(), 0);
        QVERIFY(readFile(m_page.dataFile()).contains("txt:[]"));
        // Read back, the group shows one empty row.
        m_table->load("shizibiao", m_page.dataFile());
        settle();
        QCOMPARE(named<QTextEdit>("textEdit_").size(), 1);
        press(named<QLabel>("label_del_fenzu_").first());
        settle();
        save();
        QCOMPARE(readFile(m_page.dataFile()), QByteArray("szData = {content:[]}"));
    }

    void linksPickedReadReplacedAndRemoved()
    {
        load("szData = {content:[{title:\"t\",txt:[{order:\"1\",url:\"../../../../../html/1001/2001/a1/a/dialog.html\","
             "name:\"旧页\",word:\"<span class='zc-py'>山<i>shān</i></span>\"},{order:\"2\",url:\"\",name:\"打开链接\",word:\"水\"},]},]}");
        QList<QLabel *> links = named<QLabel>("label_lianjie_");
        QCOMPARE(links.size(), 2);
        QCOMPARE(links.at(0)->text(), QStringLiteral("旧页"));
        QCOMPARE(links.at(0)->styleSheet(), QStringLiteral("border:1px solid #d1d1d1;color:#646464;"));
        QCOMPARE(named<QLabel>("label_del_lianjie_").size(), 1);
        // The stored span is shown as 山(shān) and, as the bytes checked below show, becomes the
        // span again on saving.
        QCOMPARE(named<QTextEdit>("textEdit_").at(0)->toPlainText(), QStringLiteral("山(shān)"));
        save();
        QList<struShiZiFenZu> groups = saved();
        QCOMPARE(groups.at(0).rows.at(0).url, QStringLiteral("../../../../../html/1001/2001/a1/a/dialog.html"));
        QCOMPARE(groups.at(0).rows.at(0).name, QStringLiteral("旧页"));
        QVERIFY(readFile(m_page.dataFile()).contains("word:\"<span class='zc-py'>山<i>shān</i></span>\""));
        QCOMPARE(groups.at(0).rows.at(1).url, QString());
        QCOMPARE(groups.at(0).rows.at(1).name, QStringLiteral("打开链接"));

        // A new page for the first row, a page without folder for the second.
        pick(links.at(0), page("填空", "wNull13102", "/wNull1/"));
        pick(links.at(1), page("课文", "", "/spoken/"));
        // Confirming with no page picked changes nothing.
        struKeWenNeiRongInfo nothing;
        pick(links.at(1), nothing);
        save();
        groups = saved();
        QCOMPARE(groups.at(0).rows.at(0).url, QStringLiteral("../../../../../html/1001/2001/wNull13102/wNull1/dialog.html"));
        QCOMPARE(groups.at(0).rows.at(0).name, QStringLiteral("填空"));
        // An empty first folder part leaves the row without an address, yet the page's title still
        // becomes the link's name.
        QCOMPARE(groups.at(0).rows.at(1).url, QString());
        QCOMPARE(groups.at(0).rows.at(1).name, QStringLiteral("课文"));
        // Removed: no address, "打开链接".
        press(named<QLabel>("label_del_lianjie_").first());
        save();
        QCOMPARE(saved().at(0).rows.at(0).url, QString());
        QCOMPARE(saved().at(0).rows.at(0).name, QStringLiteral("打开链接"));
    }

    void everyRowSavesItsOwnLink()
    {
        // Rows added after a deletion, and to the first group after a second was built.
        press(m_table->findChild<QLabel *>("label_add_fenzu"));
        press(m_table->findChild<QLabel *>("label_add_fenzu"));
        settle();
        QList<QLabel *> addRow = named<QLabel>("label_add_fenzu_sz_");
        press(addRow.at(0));
        settle();
        // The first group has two rows here. One goes and another is added, so with the second
        // group's single row three links remain.
        press(named<QLabel>("label_delete_sz_").at(0));
        settle();
        press(addRow.at(0));
        settle();
        const QList<QLabel *> links = named<QLabel>("label_lianjie_");
        QCOMPARE(links.size(), 3);
        // A set drops duplicates, so three entries mean that no two link labels share an object
        // name.
        QSet<QString> names;
        for (QLabel *l : links)
            names.insert(l->objectName());
        QCOMPARE(names.size(), 3);
        pick(links.at(1), page("填空", "wNull13102", "/wNull1/"));
        save();
        const QList<struShiZiFenZu> groups = saved();
        QCOMPARE(groups.size(), 2);
        // Takes a row's link name if it has an address and "-" if not, so an address saved to a
        // wrong row would change the order compared below.
        QStringList urls;
        for (const struShiZiFenZu &g : groups) {
            for (const struShiZiHang &r : g.rows)
                urls << (r.url.isEmpty() ? "-" : r.name);
        }
        QCOMPARE(urls, (QStringList{"-", "填空", "-"}));
    }

    void theToolsFieldIsNeverADeletedOne()
    {
        press(m_table->findChild<QLabel *>("label_add_fenzu"));
        settle();
        QTextEdit *word = named<QTextEdit>("textEdit_").first();
        word->setPlainText("山水");
        QTextCursor c = word->textCursor();
        c.select(QTextCursor::Document);
        word->setTextCursor(c);
        QCOMPARE(m_table->toolTextEdit(CPageEditorBase::PinYinTool), word);
        QCOMPARE(m_table->selectedText(), QStringLiteral("山水"));
        QCOMPARE(m_table->textToolKey(CPageEditorBase::ToneTool), QStringLiteral("shizibiao"));
        press(named<QLabel>("label_delete_sz_").first());
        // Asked before settle(), while the deleted row's field may still be waiting for its
        // deletion.
        QCOMPARE(m_table->toolTextEdit(CPageEditorBase::PinYinTool), static_cast<QTextEdit *>(nullptr));
        settle();
        // And not after the page is cleared for another one.
        press(m_table->findChild<QLabel *>("label_add_fenzu"));
        settle();
        word = named<QTextEdit>("textEdit_").first();
        word->selectAll();
        // Calls the widget directly instead of the helper, so the test runs no events between the
        // clearing and the check. Nothing was saved here, so the file is still the empty page.
        m_table->load("shizibiao", m_page.dataFile());
        QCOMPARE(m_table->toolTextEdit(CPageEditorBase::ToneTool), static_cast<QTextEdit *>(nullptr));
    }

    void typedMarkupAndMissingKeys()
    {
        load("szData = {content:[{txt:[{word:\"天\"}]}]}");
        QCOMPARE(named<QLineEdit>("lineEdit_leixin_").first()->text(), QString());
        QCOMPARE(named<QLineEdit>("lineEdit_xuhao_").first()->text(), QString());
        // The quote and the backslash would end or change the string in the file if they were
        // written as typed.
        named<QTextEdit>("textEdit_").first()->setPlainText("<img src=x onerror=alert(1)>\"\\");
        named<QLineEdit>("lineEdit_leixin_").first()->setText("\"</script>");
        save();
        const QByteArray written = readFile(m_page.dataFile());
        QVERIFY(!written.contains("<img"));
        QVERIFY(!written.contains("</script"));
        m_table->load("shizibiao", m_page.dataFile());
        settle();
        QCOMPARE(named<QTextEdit>("textEdit_").first()->toPlainText(), QStringLiteral("<img src=x onerror=alert(1)>\"\\"));
        QCOMPARE(named<QLineEdit>("lineEdit_leixin_").first()->text(), QStringLiteral("\"</script>"));
    }

    // A colleague's page whose link name and word name a picture of the disk: the name shows
    // as the text it is, the word without the picture.
    void storedPicturesStayOutside()
    {
        QTemporaryDir elsewhere;
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        const QString file = elsewhere.filePath("secret.png");
        QVERIFY(picture.save(file));
        load(QStringLiteral("szData = {content:[{title:\"t\",txt:[{order:\"1\",url:\"../../../../../html/1001/2001/a1/a/dialog.html\","
                            "name:\"<img src='%1'>\",word:\"山<img src='%1'>\"}]}]}")
                 .arg(file)
                 .toUtf8());
        QLabel *link = named<QLabel>("label_lianjie_").first();
        QCOMPARE(link->text(), QStringLiteral("<img src='%1'>").arg(file));
        // Drawn once with the format the table chose and once as forced plain text: equal images
        // show that the tag was not rendered as a picture.
        const QImage shown = link->grab().toImage();
        link->setTextFormat(Qt::PlainText);
        QCOMPARE(shown, link->grab().toImage());
        QTextEdit *word = named<QTextEdit>("textEdit_").first();
        // The address stays in the word's HTML, but the document must not load it. A resource that
        // is empty or of another type casts to a null image, whose size differs from 40 by 30.
        QVERIFY(word->toHtml().contains(file));
        const QVariant wordPicture = word->document()->resource(QTextDocument::ImageResource, QUrl(file));
        QVERIFY(qvariant_cast<QImage>(wordPicture).size() != picture.size());
    }

    void aDamagedPageOpensEmptyAndIsNotWritten()
    {
        const QByteArray cut = "szData = {content:[{title:\"t\",txt:[{order";
        load(cut);
        QCOMPARE(named<QLineEdit>("lineEdit_leixin_").size(), 0);
        // One message tells of the damage at opening; the save that follows counts as done but
        // leaves the bytes alone.
        QCOMPARE(m_boxes.messages.size(), 1);
        save();
        QCOMPARE(readFile(m_page.dataFile()), cut);
    }
};

QTEST_MAIN(TstCShengZiShiZiBiaoDialog)
#include "tst_cshengzishizibiaodialog.moc"
