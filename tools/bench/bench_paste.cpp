// Benchmark of pastes into a rich page text field: CASE is put on the clipboard as HTML (or plain
// text) and pasted into a PageTextEdit shown in a window (the page folder a temporary one).
// Prints how long paste() held the GUI thread, the longest time the GUI thread did not come back
// to its event loop from the paste until 2 s after it is in (a 2 ms timer's largest gap, less its
// interval; the field's layout included), how long until the paste was in, the text the field
// took, its tables and pictures, and the notice it showed.
// Cases: table2mb (a 2 MB table of a web page), cells200k, pictures20k (of a file outside the
// page), nested2000 (tables nested 2,000 deep), style1mb (a megabyte of <style> first), page300k
// (an ordinary 300 KB web page), rows400 (a table of 400 rows), spans (bold, colour, size); and
// within the bound: table1mb, cells90k, page1mb, divs100k and lists50k (nested so deep),
// spans100k (30,000 nested spans), ownpictures20k (20,000 of a picture of the page; COUNT in the
// environment another number); lines: breaks200k (200,000 lines of one paragraph), breaks500k
// (2 MB of <br>), paragraphs120k, paragraphs250k; what teachers paste: browser300 (a browser's
// copy of a table of 300 rows), wordlist1000 (a word processor's table of 1,000 words), and plain
// text on one line: plain4m (4 M characters), cjk4m; from another program (own/clipboard):
// table50mb, table8mb; the editor's own copy: popupmarks (an article body of 400 lines, each with
// its pop-up mark, COUNT in the environment another number, copied whole and pasted after itself
// into its page, which holds every number it brings).
// Usage: bench_paste CASE [own|clipboard|drag|drop]   (own: holds CASE on the clipboard until
// ended; clipboard: pastes what another process holds; drag: offers CASE to a drag from a window
// at the screen's top left until ended; drop: waits for a drop on the field, at x 600, and
// measures from the drop: drive the pointer from (150,150) to (800,150) by hand, e.g. by XTest)
#include "courserecords.h"
#include "pagetextedit.h"
#include "tankuangbook.h"

#include "dragsource.h"
#include "stallclock.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaMethod>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include "pastes.h"

using namespace Pastes;

namespace {

// Calls arrived when a drop arrives at what it watches.
class DropWatch : public QObject
{
public:
    explicit DropWatch(std::function<void()> arrived)
        : m_arrived(std::move(arrived))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Drop)
            m_arrived();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_arrived;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("page300k");
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.png"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(outside);
    QDir().mkpath(dir.filePath(QStringLiteral("page")));
    picture.save(dir.filePath(QStringLiteral("page/own.png")));

    // The editor's own copy of a page's lines with their pop-up marks.
    const bool marks = name == QLatin1String("popupmarks");
    QList<struTanKuangInfo> popups;
    QString body;
    for (int line = 1; marks && line <= (qEnvironmentVariableIsSet("COUNT") ? qEnvironmentVariableIntValue("COUNT") : 400);
         ++line) {
        body += QStringLiteral("<p>第%1行的句子<img src=\":/mubanpic/resource/image/mubanpic/tankuang_n.png\" id=\"%1\" />。"
                               "</p>")
                    .arg(line);
        struTanKuangInfo popup;
        popup.dataIndex = line;
        popup.name = QStringLiteral("弹框%1").arg(line);
        popup.iconArr = QStringList{QStringLiteral("第%1个弹框的一行").arg(line)};
        popups << popup;
    }
    const QString html = marks ? body : Pastes::namedHtml(name, outside);
    const QString text = Pastes::namedText(name);
    if (html.isNull() && text.isNull())
        return 2;

    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == QLatin1String("drag")) {
        DragSource source;
        source.offer = new QMimeData;
        source.offer->setHtml(html);
        source.setGeometry(0, 0, 300, 300);
        source.show();
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    const bool drop = mode == QLatin1String("drop");

    PageTextEdit field;
    field.setPageFolder(dir.filePath(QStringLiteral("page")));
    if (drop)
        field.setGeometry(600, 0, 600, 600);
    else
        field.resize(800, 600);
    field.show();
    QCoreApplication::processEvents();
    std::unique_ptr<TanKuangBook> book;
    if (marks) {
        book = std::make_unique<TanKuangBook>(&popups, QStringLiteral("wenzhangTanKuang"), QList<PageTextEdit *>{&field});
        field.setHtml(html);
        field.selectAll();
        field.copy();
        field.moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
    }

    // "own": this process holds the clipboard until it is ended; "clipboard": the paste reads what
    // another process holds (through the real X clipboard on xcb).
    if (mode != QLatin1String("clipboard") && !drop && !marks) {
        auto *mime = new QMimeData;
        if (text.isEmpty())
            mime->setHtml(html);
        else
            mime->setText(text);
        QApplication::clipboard()->setMimeData(mime);
    }
    if (mode == QLatin1String("own")) {
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }

    qint64 pasteMs = -1;
    qint64 startedAt = -1;
    qint64 pastedAt = -1;
    QString notice;
    StallClock clock([&](qint64 now) {
        if (pastedAt >= 0 && now - pastedAt > 2000)
            app.quit();
    });
    const auto pasted = [&] {
        pastedAt = clock.elapsed();
        QTimer::singleShot(100, [&] { notice = field.notice(); });
    };
    // A field that says when a paste is in (by name, so that builds whose fields paste at once,
    // and say nothing, are measured alike).
    QTimer in;
    in.setSingleShot(true);
    QObject::connect(&in, &QTimer::timeout, pasted);
    const int pastedSignal = field.metaObject()->indexOfSignal("pasted()");
    if (pastedSignal >= 0)
        QObject::connect(&field, field.metaObject()->method(pastedSignal), &in,
                         in.metaObject()->method(in.metaObject()->indexOfSlot("start()")));
    // A drop: measured from the drop's arrival; a field that says nothing is in once the drop is
    // handled.
    DropWatch dropped([&] {
        startedAt = clock.elapsed();
        if (pastedSignal < 0)
            QTimer::singleShot(0, pasted);
    });
    if (drop) {
        field.viewport()->installEventFilter(&dropped);
        std::printf("ready\n");
        std::fflush(stdout);
    }
    QTimer::singleShot(50, [&] {
        if (drop)
            return;
        startedAt = clock.elapsed();
        QElapsedTimer pasting;
        pasting.start();
        field.paste();
        pasteMs = pasting.elapsed();
        if (pastedSignal < 0)
            pasted();
    });
    clock.start();
    app.exec();
    std::printf("%s html=%d paste_ms=%lld longest_stall_ms=%lld total_ms=%lld text=%d tables_deep=%d pictures=%d "
                "popups=%d notice=\"%s\"\n",
                qPrintable(name), int(html.size() + text.size()), pasteMs, clock.longest(), pastedAt - startedAt,
                int(field.toPlainText().size()), tableDepth(field.document()->rootFrame()), pictureCount(field.document()),
                int(popups.size()), qPrintable(notice));
    return 0;
}
