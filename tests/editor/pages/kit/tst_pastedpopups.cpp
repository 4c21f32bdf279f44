// A pop-up mark copied and pasted is a pop-up of its own: the numbers it gets in the page it lands
// in, the pop-up it carries, its picture files copied (or told when they cannot come), and marks
// of a kind the page does not hold left out.

#include <QtTest>

#include "courserecords.h"
#include "editorglobals.h"
#include "filesizelimit.h"
#include "pagetextedit.h"
#include "popupbook.h"
#include "popupmark.h"
#include "tankuangbook.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

#include <sys/stat.h>

namespace {

const QString kMark = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
const QString kIndent = QStringLiteral(":/main/resource/image/main/baocun.png");

QString mark(int number)
{
    return QStringLiteral("<img src='%1' id='%2'/>").arg(kMark).arg(number);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struTanKuangInfo popup(int number, const QString &name, const QString &img = QString())
{
    struTanKuangInfo p;
    p.dataIndex = number;
    p.name = name;
    p.iconArr = QStringList{name + QStringLiteral("的行")};
    p.img = img;
    return p;
}

// The open page of an article: its pop-ups, its body field and the book over them.
struct Page
{
    QList<struTanKuangInfo> popups;
    PageTextEdit field;
    std::unique_ptr<TanKuangBook> book;

    Page() { book = std::make_unique<TanKuangBook>(&popups, QStringLiteral("wenzhangTanKuang"), QList<PageTextEdit *>{&field}); }

    // The numbers of the field's marks, in text order.
    QList<int> marks() const
    {
        QList<int> numbers;
        for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                int number = 0;
                if (format.isImageFormat() && format.toImageFormat().name() == kMark && PopupMark::numberOf(format, &number)) {
                    for (int i = 0; i < it.fragment().length(); ++i)
                        numbers << number;
                }
            }
        }
        return numbers;
    }
    // "number:name:img" of each pop-up, in list order.
    QStringList entries() const
    {
        QStringList out;
        for (const struTanKuangInfo &p : popups)
            out << QStringLiteral("%1:%2:%3").arg(p.dataIndex).arg(p.name, p.img);
        return out;
    }
    void select(int from, int to)
    {
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to < 0 ? field.document()->characterCount() - 1 : to, QTextCursor::KeepAnchor);
        field.setTextCursor(cursor);
    }
    void toEnd()
    {
        QTextCursor cursor = field.textCursor();
        cursor.movePosition(QTextCursor::End);
        field.setTextCursor(cursor);
    }
    bool paste()
    {
        field.paste();
        return QTest::qWaitFor([this] { return !field.isPasting(); });
    }
};

// The article page's book, counting the walks of its fields.
class CountingBook : public TanKuangBook
{
public:
    using TanKuangBook::TanKuangBook;
    QList<const QTextEdit *> fields() const override
    {
        ++walks;
        return TanKuangBook::fields();
    }
    mutable int walks = 0;
};

// A book of another kind of page: its marks are other pictures.
class OtherBook : public PopupBook
{
public:
    QString kindOf(const QString &picture) const override
    {
        return picture == QLatin1String(":/other.png") ? QStringLiteral("other") : QString();
    }
    QList<const QTextEdit *> fields() const override { return {}; }
    QList<int> numbers(const QString &) const override { return {}; }
    QVariantMap popup(const QString &, int) const override { return {}; }
    void setPopup(const QString &, int, const QVariantMap &) override {}
    QString pictureFolder(const QString &) const override { return QString(); }
    QStringList pictureMembers(const QString &) const override { return {}; }
};

} // namespace

class TstPastedPopups : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_pictures;

private slots:
    void init()
    {
        strCurProjectPath = m_dir.path() + QStringLiteral("/course");
        iMuBanType = 1;
        iCurKeWenId = 11;
        iCurLanMuId = 22;
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        curKeWenNeiRongInfo.strHtmlDir = QStringLiteral("spoken3004");
        curKeWenNeiRongInfo.strHtmlSubDir = QStringLiteral("/spoken/kewen/");
        m_pictures = strCurProjectPath + QStringLiteral("/vemoyw/html/11/22/spoken3004/spoken/images/");
        QDir(m_pictures).removeRecursively();
        QVERIFY(QDir().mkpath(m_pictures));
    }

    void numbersOnThePage_data();
    void numbersOnThePage();
    void picturesOfTheirOwn_data();
    void picturesOfTheirOwn();
    void marksOfAnotherKindAreLeftOut();
    void aFreshNumberPassesTheMarksPastedOver();
    void aLongPasteWalksThePageOnce_data();
    void aLongPasteWalksThePageOnce();
};

void TstPastedPopups::numbersOnThePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("popups");       // names of the page's pop-ups, by number ("2:二")
    QTest::addColumn<int>("copyTo");               // the copy: from the start to here (-1: all)
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("overTheCopy");         // pasted over everything the field holds
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("copied within its page") << "甲" + mark(2) << QStringList{"2:二"} << -1 << false << false
                                            << QList<int>{2, 3} << QStringList{"2:二:", "3:二:"};
    QTest::newRow("cut and pasted back") << "甲" + mark(2) << QStringList{"2:二"} << -1 << true << false
                                         << QList<int>{2} << QStringList{"2:二:"};
    QTest::newRow("pasted over itself") << "甲" + mark(2) << QStringList{"2:二"} << -1 << false << true
                                        << QList<int>{2} << QStringList{"2:二:"};
    // A mark whose pop-up was never saved still stands with its number.
    QTest::newRow("a mark without a pop-up keeps its number") << "甲" + mark(2) + mark(5) << QStringList{"2:二"} << 2
                                                              << false << false << QList<int>{2, 5, 6}
                                                              << QStringList{"2:二:", "6:二:"};
    QTest::newRow("two marks of one number stay one pop-up")
        << "甲" + mark(2) + "乙" + mark(2) << QStringList{"2:二"} << -1 << false << false << QList<int>{2, 2, 3, 3}
        << QStringList{"2:二:", "3:二:"};
    // A copy whose mark had no pop-up: a mark of its own, without one.
    QTest::newRow("a mark without a pop-up copied") << "甲" + mark(4) << QStringList{} << -1 << false << false
                                                    << QList<int>{4, 5} << QStringList{};
}

void TstPastedPopups::numbersOnThePage()
{
    QFETCH(QString, text);
    QFETCH(QStringList, popups);
    QFETCH(int, copyTo);
    QFETCH(bool, cut);
    QFETCH(bool, overTheCopy);
    QFETCH(QList<int>, marks);
    QFETCH(QStringList, entries);

    Page page;
    for (const QString &p : popups)
        page.popups << popup(p.section(':', 0, 0).toInt(), p.section(':', 1));
    page.field.setHtml(text);
    page.select(0, copyTo);
    if (cut)
        page.field.cut();
    else
        page.field.copy();
    if (overTheCopy)
        page.select(0, -1);
    else
        page.toEnd();
    QVERIFY(page.paste());
    QCOMPARE(page.marks(), marks);
    QCOMPARE(page.entries(), entries);
    QVERIFY(page.field.notice().isEmpty());
}

void TstPastedPopups::picturesOfTheirOwn_data()
{
    QTest::addColumn<QString>("file");       // what a.png is: "file", "gone", "link", "pipe", "full disk"
    QTest::addColumn<bool>("copied");        // the copy has a file of its own with a.png's bytes
    QTest::addColumn<QString>("named");      // else the copy's picture: "a.png" or "" (none)
    QTest::addColumn<bool>("told");

    QTest::newRow("a file") << "file" << true << QString() << false;
    // The pop-up named a file that is gone: the copy names it too, where it names nothing else.
    QTest::newRow("a file that is gone") << "gone" << false << "a.png" << false;
    QTest::newRow("a link out of the course") << "link" << false << "" << true;
    QTest::newRow("a pipe") << "pipe" << false << "" << true;
    QTest::newRow("a full disk") << "full disk" << false << "" << true;
}

// The copy of a mark within its page gets a picture file of its own: the original's file is
// never shared (deleting the copy's picture removes its file at once).
void TstPastedPopups::picturesOfTheirOwn()
{
    QFETCH(QString, file);
    QFETCH(bool, copied);
    QFETCH(QString, named);
    QFETCH(bool, told);

    const QByteArray bytes("a picture's bytes");
    const QString picture = m_pictures + "a.png";
    const QString outside = m_dir.path() + "/outside.png";
    QVERIFY(writeFile(outside, "secret"));
    if (file == "file" || file == "full disk")
        QVERIFY(writeFile(picture, bytes));
    else if (file == "link")
        QVERIFY(QFile::link(outside, picture));
    else if (file == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0644), 0);

    Page page;
    page.popups << popup(2, "二", "a.png");
    page.field.setHtml("甲" + mark(2));
    page.select(0, -1);
    page.field.copy();
    page.toEnd();
    {
        std::unique_ptr<FileSizeLimit> full;
        if (file == "full disk") {
            full = std::make_unique<FileSizeLimit>(0);
            QVERIFY(full->ok());
        }
        QVERIFY(page.paste());
    }
    QCOMPARE(page.marks(), QList<int>({2, 3}));
    QCOMPARE(page.popups.size(), 2);
    QCOMPARE(page.popups.at(0).img, QString("a.png"));
    const QString img = page.popups.at(1).img;
    if (copied) {
        QVERIFY2(!img.isEmpty() && img != "a.png", qPrintable(img));
        QFile made(m_pictures + img);
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(made.readAll(), bytes);
    } else {
        QCOMPARE(img, named);
    }
    if (told) {
        QTRY_VERIFY(!page.field.notice().isEmpty());
        QVERIFY2(page.field.notice().contains("a.png"), qPrintable(page.field.notice()));
        QCOMPARE(page.field.notice().contains("disk is full"), file == "full disk");
    } else {
        QCoreApplication::processEvents();
        QVERIFY(page.field.notice().isEmpty());
    }
    // Nothing of the outside file came into the page, nothing half written is left.
    QStringList left = QDir(m_pictures).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeAll("a.png");
    left.removeAll(img);
    QCOMPARE(left, QStringList());
}

// A mark in a field that holds none, or of another kind of page than the field's: left out of the
// paste with its number; the rest, the program's other pictures too, comes.
void TstPastedPopups::marksOfAnotherKindAreLeftOut()
{
    Page page;
    page.popups << popup(2, "二");
    page.field.setHtml(QStringLiteral("<img src='%1' />甲").arg(kIndent) + mark(2) + "乙");
    page.select(0, -1);
    page.field.copy();
    OtherBook other;
    for (PopupBook *book : {static_cast<PopupBook *>(nullptr), static_cast<PopupBook *>(&other)}) {
        PageTextEdit field;
        field.setPopupBook(book);
        field.paste();
        QTRY_VERIFY(!field.isPasting());
        const QString html = field.toHtml();
        QVERIFY2(!html.contains(kMark) && !html.contains("<a name"), qPrintable(html));
        QVERIFY2(html.contains(kIndent), qPrintable(html));
        QCOMPARE(field.toPlainText(), QString(QChar(QChar::ObjectReplacementCharacter)) + "甲乙");
    }
    QCOMPARE(page.popups.size(), 1);
}

// A mark without a pop-up (an older build wrote them on a paste) pasted over: the fresh number
// passes it too, so that an undo of the paste brings it back with no pop-up of another's.
void TstPastedPopups::aFreshNumberPassesTheMarksPastedOver()
{
    Page page;
    page.popups << popup(1, "一");
    page.field.setHtml("甲" + mark(1) + "乙" + mark(2));
    page.select(0, 2);
    page.field.copy();
    page.select(3, 4);
    QVERIFY(page.paste());
    QCOMPARE(page.marks(), QList<int>({1, 3}));
    QCOMPARE(page.entries(), QStringList({"1:一:", "3:一:"}));
    while (page.field.document()->isUndoAvailable())
        page.field.undo();
    QCOMPARE(page.marks(), QList<int>({1, 2}));
    QVERIFY2(!page.entries().join(' ').contains("2:"), qPrintable(page.entries().join(' ')));
}

void TstPastedPopups::aLongPasteWalksThePageOnce_data()
{
    QTest::addColumn<int>("overFrom");   // the paste takes the place of the lines from this one on (-1: none)
    QTest::newRow("pasted after the page's lines") << -1;
    QTest::newRow("pasted over its last lines") << 30;
}

// A body of many lines, each with its mark, pasted into the page that holds their numbers: every
// mark gets a new number of its own, from one walk of the page's fields for the whole paste (a
// walk for each mark held the editor for as long as the marks squared).
void TstPastedPopups::aLongPasteWalksThePageOnce()
{
    QFETCH(int, overFrom);
    const int lines = 40;
    QList<struTanKuangInfo> popups;
    PageTextEdit field;
    PageTextEdit other;
    other.setHtml("丙" + mark(lines + 5));
    CountingBook book(&popups, QStringLiteral("wenzhangTanKuang"), {&field, &other});
    QString body;
    for (int line = 1; line <= lines; ++line) {
        body += QStringLiteral("<p>第%1行").arg(line) + mark(line) + "</p>";
        popups << popup(line, QString::number(line));
    }
    field.setHtml(body);
    field.selectAll();
    field.copy();
    QTextCursor cursor = field.textCursor();
    cursor.movePosition(QTextCursor::End);
    if (overFrom >= 0)
        cursor.setPosition(field.document()->findBlockByNumber(overFrom - 1).position(), QTextCursor::KeepAnchor);
    field.setTextCursor(cursor);
    book.walks = 0;
    field.paste();
    QTRY_VERIFY(!field.isPasting());
    QCOMPARE(book.walks, 1);

    // Past every mark of the page, the other field's too, in text order; a mark pasted over its
    // own line keeps its number.
    QList<int> expected;
    const int kept = overFrom >= 0 ? overFrom - 1 : lines;
    for (int line = 1; line <= kept; ++line)
        expected << line;
    for (int line = 1; line <= lines; ++line)
        expected << (line <= kept ? lines + 5 + line : line);
    QList<int> marks;
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            int number = 0;
            if (it.fragment().charFormat().isImageFormat() && PopupMark::numberOf(it.fragment().charFormat(), &number))
                marks << number;
        }
    }
    QCOMPARE(marks, expected);
    QCOMPARE(popups.size(), lines + kept);
    QCOMPARE(popups.last().dataIndex, lines + 5 + kept);
    QCOMPARE(popups.last().name, QString::number(kept));
}

QTEST_MAIN(TstPastedPopups)
#include "tst_pastedpopups.moc"
