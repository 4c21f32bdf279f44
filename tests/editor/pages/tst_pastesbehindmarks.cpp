// A paste that ends in a pop-up mark, on each page whose text opens a mark's pop-up when the
// cursor comes to stand behind it: the teacher's keys as she presses them (a click in the text,
// Ctrl+A, Ctrl+C, Ctrl+End, Return, Ctrl+V, or the copy dropped there), then Esc twice, ten
// rounds. The paste goes in whole (every mark with a pop-up of its own), no pop-up opens by
// itself, and her own click behind a pasted mark still opens its pop-up.

#include "../host/commonfixture.h"
#include "clessonpinxidialog.h"
#include "cpinxijiexiinfodialog.h"
#include "ctiankongtwodialog.h"
#include "ctiankongtwotankuangdialog.h"
#include "cwenzhangdialog.h"
#include "cwenzhangtankuangdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pagetextedit.h"
#include "pasteddocument.h"
#include "popupbook.h"
#include "popupmark.h"

#include <QClipboard>
#include <QDropEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QtTest>

#include <memory>

namespace {

enum Family { FillIn, Article, PinXi };

struct PageKind
{
    const char *key;
    const char *folder;
    const char *sub;
    // Two paragraphs with a pop-up mark each, the text ending in the second: %1 what the first
    // paragraph holds before its mark, %2 and %3 the files of the pop-ups' pictures.
    const char *bytes;
};

const PageKind &pageKind(Family family)
{
    static const PageKind kinds[] = {
        {"wNull1", "wNull133", "/wNull1/",
         "spokeData = {spokeTxt:[{content:\"%1<span class='edit-btn' data-name='1' data-index='0'>秋</span>\","
         "iconTxt:[{name:\"秋\",dataIndex:\"1\",iconArr:[\"秋天\"],img:\"%2\"}]},{content:\"冬天<span "
         "class='edit-btn' data-name='2' data-index='1'>冬</span>\",iconTxt:[{name:\"冬\",dataIndex:\"2\","
         "iconArr:[\"雪\"],img:\"%3\"}]}]}"},
        {"wenzhang", "spoken3004", "/spoken/kewen/",
         "spokeData = {h1:{align:\"center\",content:\"\",iconTxt:[]},h2:{align:\"center\",content:\"\",iconTxt:[]},"
         "h3:{align:\"center\",content:\"\",iconTxt:[]}, spokeTxt: [{img:\"\",content:\"%1<span class='edit-btn' "
         "data-name='1' data-index='0'>秋</span>\",iconTxt:[{name:\"秋\",dataIndex:\"1\",iconArr:[\"秋天\"],"
         "img:\"%2\"}]},{img:\"\",content:\"冬天<span class='edit-btn' data-name='2' data-index='1'>冬</span>\","
         "iconTxt:[{name:\"冬\",dataIndex:\"2\",iconArr:[\"雪\"],img:\"%3\"}]},],bg:\"\",footer:\"\"}"},
        {"pinxi", "pinXi3001", "/keWen/pinXi1/",
         "szData = {szTxt: [{content:\"秋\",iconTxt:[],},{content:\"\",iconTxt:[],},{content:\"李白\",iconTxt:[],},"
         "{content:\"%1<img title='思考' src='images/sikao.png' data-index='0' data-name='1' class='icon_img'  />\","
         "iconTxt:[{name:\"1\",title:\"思考\",iconArr:[\"秋天\"],img:\"%2\",hideTxt:[\"\"],img1:\"\"}],},"
         "{content:\"冬天<img title='思考' src='images/sikao.png' data-index='1' data-name='2' class='icon_img'  />\","
         "iconTxt:[{name:\"2\",title:\"思考\",iconArr:[\"雪\"],img:\"%3\",hideTxt:[\"\"],img1:\"\"}],},],"
         "underLineTxt: {title:'品句',lineArr:[]},redTxt: {title:'品词',redArr:[]},footer:\"\"};"},
    };
    return kinds[family];
}

std::unique_ptr<CPageEditorBase> makeEditor(Family family)
{
    switch (family) {
    case FillIn: return std::make_unique<CTianKongTwoDialog>();
    case Article: return std::make_unique<CWenZhangDialog>();
    case PinXi: return std::make_unique<CLessonPinXiDialog>();
    }
    return nullptr;
}

// The folder of the page's pop-up pictures (the page open).
QString popupPictures(Family family)
{
    switch (family) {
    case FillIn: return CTianKongTwoTanKuangDialog::pictureFolder();
    case Article: return CWenZhangTanKuangDialog::pictureFolder();
    case PinXi: return CPinXiJieXiInfoDialog::pictureFolder();
    }
    return QString();
}

// A pop-up mark of the text: where it stands (the position behind it), its kind and number.
struct Mark
{
    int behind = 0;
    QString kind;
    int number = 0;
};

QList<Mark> marksOf(const PageTextEdit *field)
{
    QList<Mark> marks;
    const PopupBook *book = field->popupBook();
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || !book)
                continue;
            const QString kind = book->kindOf(format.toImageFormat().name());
            int number = 0;
            if (!kind.isEmpty() && PopupMark::numberOf(format, &number))
                marks << Mark{fragment.position() + fragment.length(), kind, number};
        }
    }
    return marks;
}

// The point of the field's viewport where a click puts the cursor at position.
QPoint pointAt(QTextEdit *field, int position)
{
    QTextCursor at(field->document());
    at.setPosition(position);
    const QRect rect = field->cursorRect(at);
    return QPoint(rect.left() + 1, rect.center().y());
}

} // namespace

class TstPastesBehindMarks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The pop-ups that opened, by class, each closed by Esc from its own loop as the teacher does.
    QStringList m_opened;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        DialogRunner::setRunner([this](QDialog *box) {
            m_opened << QString::fromLatin1(box->metaObject()->className());
            QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Escape); });
            return box->exec();
        });
    }
    void cleanupTestCase() { DialogRunner::setRunner({}); }

    void aPasteEndingInAMark_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("overTurns");   // long, with the pop-ups' pictures: made off the GUI thread
        QTest::addColumn<bool>("dropped");     // dropped at the end instead of Ctrl+V
        const QList<QPair<const char *, Family>> families = {{"fill-in", FillIn}, {"article", Article}, {"pinxi", PinXi}};
        for (const auto &family : families) {
            for (const bool overTurns : {false, true}) {
                for (const bool dropped : {false, true}) {
                    QTest::addRow("%s, %s, %s", family.first, overTurns ? "over turns" : "at once",
                                  dropped ? "dropped" : "Ctrl+V")
                        << int(family.second) << overTurns << dropped;
                }
            }
        }
    }

    // Ten rounds of the teacher's keys on a page whose text ends in a pop-up mark.
    void aPasteEndingInAMark()
    {
        QFETCH(int, family);
        QFETCH(bool, overTurns);
        QFETCH(bool, dropped);
        const PageKind &kind = pageKind(Family(family));
        const QString root = m_dir.path() + "/" + QTest::currentDataTag();
        const QString file = CommonFixture::openPageFolder(root, kind.folder, kind.sub) + "js/json.js";
        // Over turns: a first paragraph of two pieces' length, its mark at a piece's end.
        const QString first = overTurns ? QString(PastedDocument::pieceLength + 100, QChar(0x79cb)) : QStringLiteral("秋天");
        const QByteArray bytes =
            QString::fromUtf8(kind.bytes).arg(first, overTurns ? "a.png" : "", overTurns ? "b.png" : "").toUtf8();
        if (overTurns) {
            QVERIFY(CommonFixture::writePicture(popupPictures(Family(family)) + "a.png"));
            QVERIFY(CommonFixture::writePicture(popupPictures(Family(family)) + "b.png", QColor(20, 40, 90)));
        }
        std::unique_ptr<CPageEditorBase> editor = makeEditor(Family(family));
        editor->resize(1004, 745);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        auto *body = editor->findChild<PageTextEdit *>("textEdit_zhengwen");
        QVERIFY(body);

        for (int round = 0; round < 10; ++round) {
            const QString at = QString("round %1").arg(round);
            QVERIFY(CommonFixture::writeFile(file, bytes));
            editor->load(kind.key, file);
            const QString text = body->toPlainText();
            QCOMPARE(marksOf(body).size(), 2);
            QCOMPARE(marksOf(body).last().behind, body->document()->characterCount() - 1);
            m_opened.clear();

            QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(body, 1));
            QTest::keyClick(body, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(body, Qt::Key_Return);
            QSignalSpy pasted(body, &PageTextEdit::pasted);
            if (dropped) {
                // Qt delivers a drop only where a drag entered.
                const QMimeData *copy = QApplication::clipboard()->mimeData();
                const QPoint end = pointAt(body, body->document()->characterCount() - 1);
                QDragEnterEvent enter(end, Qt::CopyAction, copy, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(body->viewport(), &enter);
                QDropEvent drop(end, Qt::CopyAction, copy, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(body->viewport(), &drop);
            } else {
                QTest::keyClick(body, Qt::Key_V, Qt::ControlModifier);
            }
            QCOMPARE(body->isPasting(), overTurns);
            QTRY_VERIFY(!body->isPasting());
            QTest::keyClick(body, Qt::Key_Escape);
            QTest::keyClick(body, Qt::Key_Escape);
            QVERIFY2(m_opened.isEmpty(), qPrintable(at + ": " + m_opened.join(", ")));
            QVERIFY2(pasted.count() == 1, qPrintable(at + QString(": pasted %1 times").arg(pasted.count())));

            // Whole: the text twice, each mark with a pop-up of the page, the pasted ones their
            // own, each with its own picture.
            QCOMPARE(body->toPlainText(), text + "\n" + text);
            const QList<Mark> marks = marksOf(body);
            QCOMPARE(marks.size(), 4);
            QSet<QString> numbers;
            QSet<QString> pictures;
            const PopupBook *book = body->popupBook();
            for (const Mark &mark : marks) {
                const QVariantMap popup = book->popup(mark.kind, mark.number);
                QVERIFY2(!popup.isEmpty(), qPrintable(QString("%1: %2 %3").arg(at, mark.kind).arg(mark.number)));
                numbers << mark.kind + QString::number(mark.number);
                for (const QString &member : book->pictureMembers(mark.kind)) {
                    const QString picture = popup.value(member).toString();
                    if (!picture.isEmpty()) {
                        QVERIFY2(QFileInfo(book->pictureFolder(mark.kind) + picture).isFile(), qPrintable(picture));
                        pictures << picture;
                    }
                }
            }
            QCOMPARE(numbers.size(), 4);
            QCOMPARE(pictures.size(), overTurns ? 4 : 0);
            QCOMPARE(body->textCursor().position(), marks.last().behind);

            // Her own click behind the pasted first mark opens its pop-up.
            QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(body, marks.at(2).behind));
            QCOMPARE(body->textCursor().position(), marks.at(2).behind);
            QCOMPARE(m_opened.size(), 1);
        }
    }
};

QTEST_MAIN(TstPastesBehindMarks)
#include "tst_pastesbehindmarks.moc"
