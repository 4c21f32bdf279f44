// What another program copies or drags, tens of megabytes of it, through a real X server: the
// page's fields read its beginning up to the bound of pastes while the window goes on answering,
// and say so; the plain fields read it as bounded. Another program that sends nothing is waited
// for once, and the field says that nothing came.

#include "foreignselection.h"
#include "pagetextedit.h"
#include "pastebound.h"
#include "pastenotice.h"
#include "plaintextfield.h"
#include "x11testmain.h"

#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <unistd.h>

#include "dragsource.h"
#include "pastes.h"

namespace {

// The fields here wait for the other program as long as the machine is slow: each read waits this
// many times its bound.
constexpr int kPatience = 10;
// How long the test waits for a paste to come in: beyond that many times the longest bound.
constexpr int kPasteMs = (kPatience + 1) * PageTextEdit::foreignWaitMs;

// A format the test asks of a silent program once it let it send: its answer comes after every
// request the program had before.
constexpr char kLastAsked[] = "application/x-vemo-last-asked";

// What a program offers that sends nothing while the test keeps it silent (its input open): it
// writes out each format it is asked for, and answers once the input ends.
class SilentOffer : public QMimeData
{
public:
    SilentOffer()
    {
        setHtml(QStringLiteral("<p>FIRST</p>"));
        setText(QStringLiteral("FIRST"));
        setData(QString::fromLatin1(kLastAsked), "last");
    }

protected:
    QVariant retrieveData(const QString &format, QVariant::Type type) const override
    {
        std::printf("asked %s\n", qPrintable(format));
        std::fflush(stdout);
        for (char c; m_silent && ::read(STDIN_FILENO, &c, 1) > 0;) {
        }
        m_silent = false;
        return QMimeData::retrieveData(format, type);
    }

private:
    mutable bool m_silent = true;
};

// What the other program offers: a table (HTML, with its text) or plain text, of megabytes
// megabytes.
QMimeData *offered(const QString &kind, int megabytes = 50)
{
    if (kind == QLatin1String("silent"))
        return new SilentOffer;
    auto *mime = new QMimeData;
    if (kind == QLatin1String("html"))
        mime->setHtml(Pastes::webTable(megabytes * 1024 * 1024));
    mime->setText(QStringLiteral("FIRST ") + QStringLiteral("spring is here\n").repeated(megabytes * 1024 * 1024 / 15));
    return mime;
}

// The other program, a child of the test: holds its copy on the clipboard, or offers its drag,
// until it is ended.
int otherProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString kind = QString::fromLatin1(argv[2]);
    DragSource source;
    if (kind.startsWith(QLatin1String("drag"))) {
        const QString size = kind.mid(4);
        source.offer = offered(size == QLatin1String("silent") ? size : QStringLiteral("html"), size.toInt());
        source.setGeometry(0, 0, 300, 300);
        source.show();
    } else {
        QApplication::clipboard()->setMimeData(offered(kind));
    }
    QTimer::singleShot(500, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}

// The other program running until the test's end.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &kind)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--other"), kind});
    }
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool ready() { return QTest::qWaitFor([this] { return m_process.canReadLine(); }, 60000); }
    // Lets a silent program send, and gives the formats it was asked for before (read through
    // the selection) it was asked the last.
    QStringList askedOnceSending(const QByteArray &selection)
    {
        m_process.closeWriteChannel();
        const ForeignSelection::Read read = ForeignSelection::read(selection, QString::fromLatin1(kLastAsked), 64, kPasteMs);
        if (read.bytes != "last")
            return {QStringLiteral("answered: ") + QString::fromLatin1(read.bytes)};
        QStringList asked;
        const QByteArray last = QByteArray("asked ") + kLastAsked;
        for (QByteArray line; line != last;) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(kPasteMs))
                return asked << QStringLiteral("no end");
            line = m_process.readLine().trimmed();
            if (line.startsWith("asked ") && line != last)
                asked << QString::fromLatin1(line.mid(6));
        }
        asked.removeDuplicates();
        return asked;
    }

private:
    QProcess m_process;
};

} // namespace

class TstPasteFromAnotherProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copyOfAnotherProgram_data();
    void copyOfAnotherProgram();
    void copyOfAnotherProgramIntoAPlainField();
    void dragOfAnotherProgram_data();
    void dragOfAnotherProgram();
    void silentProgram_data();
    void silentProgram();
};

void TstPasteFromAnotherProgram::init()
{
    ForeignSelection::setPatience(kPatience);
}

void TstPasteFromAnotherProgram::copyOfAnotherProgram_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rich");
    QTest::newRow("HTML into a rich field") << "html" << true;
    QTest::newRow("text into a rich field") << "text" << true;
    QTest::newRow("HTML into a field of text") << "html" << false;
}

// The field reads the beginning of the copy while the window goes on: a timer ticks while the
// paste is read, and the field says only the beginning came.
void TstPasteFromAnotherProgram::copyOfAnotherProgram()
{
    QFETCH(QString, kind);
    QFETCH(bool, rich);
    OtherProgram other(kind);
    QVERIFY(other.ready());
    PageTextEdit field;
    field.setAcceptRichText(rich);
    field.resize(400, 300);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy pasted(&field, &PageTextEdit::pasted);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    field.paste();
    QVERIFY(field.isPasting());
    QTRY_VERIFY(ticks > 2 || !field.isPasting());
    QVERIFY(pasted.count() == 1 || pasted.wait(kPasteMs));
    QVERIFY2(field.toPlainText().startsWith(QLatin1String("FIRST")), qPrintable(field.toPlainText().left(40)));
    QVERIFY(field.toPlainText().size() <= PasteBound::maxBytes);
    QTRY_COMPARE(field.notice(), PasteNotice::beginningOnly());
}

void TstPasteFromAnotherProgram::copyOfAnotherProgramIntoAPlainField()
{
    OtherProgram other(QStringLiteral("text"));
    QVERIFY(other.ready());
    PlainTextField field;
    field.resize(400, 300);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.paste();
    QVERIFY(field.toPlainText().size() <= PasteBound::maxBytes);
    // The other program has sent the beginning in time, or the field says nothing came.
    QTRY_VERIFY(!field.notice().isEmpty());
    QVERIFY(field.toPlainText().startsWith(QLatin1String("FIRST")) || field.notice() == PasteNotice::nothingTaken());
}

void TstPasteFromAnotherProgram::dragOfAnotherProgram_data()
{
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<QString>("notice");
    QTest::newRow("8 MB") << 8 << PasteNotice::beginningOnly();
    // More than the X server takes in one piece: a program that sends it whole cannot send it.
    QTest::newRow("50 MB") << 50 << PasteNotice::nothingTaken();
}

// Drags what the other program's window (at its top left) offers onto field, by the X server's own
// pointer.
static bool dragOnto(PageTextEdit &field)
{
    XTestInput input;
    if (!input.ok())
        return false;
    const QPoint from(150, 150);
    const QPoint to = field.viewport()->mapToGlobal(QPoint(100, 100));
    input.moveTo(from);
    input.press();
    for (int step = 1; step <= 20; ++step) {
        input.moveTo(from + (to - from) * step / 20);
        QTest::qWait(30);
    }
    QTest::qWait(200);
    input.release();
    return true;
}

// A drag of megabytes of HTML from the other program's window onto the field: the field takes its
// beginning, or says that nothing came, and says so.
void TstPasteFromAnotherProgram::dragOfAnotherProgram()
{
    QFETCH(int, megabytes);
    QFETCH(QString, notice);
    OtherProgram other(QStringLiteral("drag%1").arg(megabytes));
    QVERIFY(other.ready());
    PageTextEdit field;
    field.setGeometry(600, 0, 400, 300);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy pasted(&field, &PageTextEdit::pasted);
    QVERIFY(dragOnto(field));
    QVERIFY(pasted.count() == 1 || pasted.wait(kPasteMs));
    QTRY_COMPARE(field.notice(), notice);
    if (notice == PasteNotice::beginningOnly())
        QVERIFY2(field.toPlainText().startsWith(QLatin1String("FIRST")), qPrintable(field.toPlainText().left(40)));
    QVERIFY(field.toPlainText().size() <= PasteBound::maxBytes);
}

void TstPasteFromAnotherProgram::silentProgram_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("asked");
    QTest::newRow("copy into a rich field") << "silent" << true << "text/html";
    QTest::newRow("copy into a field of text") << "silent" << false << "text/plain";
    QTest::newRow("drop") << "dragsilent" << true << "";
}

// Another program that sends nothing of what it offers, a copy or a drag: the field waits for it
// its own time (the drop on the GUI thread the shorter) once, asking no other format of a program
// that did not answer, and says that nothing came.
void TstPasteFromAnotherProgram::silentProgram()
{
    QFETCH(QString, kind);
    QFETCH(bool, rich);
    QFETCH(QString, asked);
    ForeignSelection::setPatience(1);
    OtherProgram other(kind);
    QVERIFY(other.ready());
    PageTextEdit field;
    field.setAcceptRichText(rich);
    field.setGeometry(600, 0, 400, 300);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy pasted(&field, &PageTextEdit::pasted);
    if (kind.startsWith(QLatin1String("drag")))
        QVERIFY(dragOnto(field));
    else
        field.paste();
    QVERIFY(pasted.count() == 1 || pasted.wait(kPasteMs));
    QTRY_COMPARE(field.notice(), PasteNotice::nothingTaken());
    QCOMPARE(field.toPlainText(), QString());
    if (!asked.isEmpty())
        QCOMPARE(other.askedOnceSending("CLIPBOARD"), QStringList{asked});
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--other") == 0)
        return otherProgram(argc, argv);
    return runOnPrivateDisplay<TstPasteFromAnotherProgram>(argc, argv);
}

#include "tst_pastefromanotherprogram_x11.moc"
