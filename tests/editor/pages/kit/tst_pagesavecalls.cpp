// One page save's file calls, counted through a view of the course folder that counts each call
// reaching it (a share makes each a round trip to its server): a page with the newest 20
// backups beside it, saved once over the version its editor read, as the editor saves it.

#include <QtTest>

#include "countingview.h"
#include "editorglobals.h"
#include "pagedatafile.h"
#include "pagefileversions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

const char kPage[] = "vemoyw/html/1/2/line3/line/js/json.js";

QByteArray pageText(int version)
{
    return "lineData = {title:\"" + QByteArray::number(version) + "\",items:[\"" + QByteArray(2000, 'x') + "\"]}";
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A course holding the page's file, seen through a counting view as the open course.
struct ViewedCourse
{
    QTemporaryDir dir;
    CountingView view;
    QString below;   // the page's file, not through the view
    QString page;    // the page's file through the view
    bool written = false;

    explicit ViewedCourse(const QByteArray &text)
        : below(dir.filePath(QStringLiteral("course/") + QLatin1String(kPage)))
        , written(dir.isValid() && write(below, text))
    {
    }
    ~ViewedCourse() { strCurProjectPath.clear(); }
    // False where no view can be mounted here (view.why()).
    bool mount()
    {
        if (!view.mount(dir.filePath(QStringLiteral("course"))))
            return false;
        strCurProjectPath = view.path();
        page = view.filePath(QLatin1String(kPage));
        return true;
    }
};

} // namespace

class TestPageSaveCalls : public QObject
{
    Q_OBJECT

private slots:
    void oneSave()
    {
        ViewedCourse c(pageText(0));
        QVERIFY(c.written);
        const QString &below = c.below;
        // The newest backups kept beside it, made by the saves before.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
        for (int n = 0; n < PageDataFile::kKeptBackups; ++n)
            QVERIFY(write(PageDataFile::backupFolder(below) + QLatin1Char('/')
                              + start.addSecs(n).toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QStringLiteral(".js"),
                          pageText(-n)));
        if (!c.mount())
            QSKIP(qPrintable(c.view.why()));
        CountingView &view = c.view;
        const QString &page = c.page;
        PageFileVersions versions;
        versions.noteRead(page, PageDataFile::read(page));
        view.reset();
        QString error;
        QVERIFY2(versions.write(page, pageText(1), &error), qPrintable(error));
        const CountingView::Counts counts = view.counts();
        const QString told = counts.dump();
        qInfo().noquote() << told;
        // Each folder on the way from the course folder to the page's is looked at once.
        const QString js = QFileInfo(QLatin1String(kPage)).path();
        for (QString folder = QFileInfo(js).path(); folder != QLatin1String("."); folder = QFileInfo(folder).path())
            QVERIFY2(counts.of(folder) <= 1, qPrintable(folder + QLatin1Char('\n') + told));
        // The page's file is opened for its look and for the look under its lock, no more.
        QVERIFY2(counts.of(QLatin1String(kPage), QStringLiteral("open")) <= 2, qPrintable(told));
        // Its first look takes the attributes its lookup told (9 looks at it before).
        QVERIFY2(counts.of(QLatin1String(kPage), QStringLiteral("getattr")) <= 8, qPrintable(told));
        // Its backups are listed once; of the copies, only the oldest (pruned) is touched: the
        // newest is not looked at for the file's bytes, the file being written after it was made.
        const QString backups = js + QStringLiteral("/backUp");
        QCOMPARE(counts.of(backups, QStringLiteral("opendir")), 1);
        const QStringList copies = QDir(PageDataFile::backupFolder(below)).entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
        QCOMPARE(copies.size(), PageDataFile::kKeptBackups);
        int touched = 0;
        for (int i = 0; i + 1 < copies.size(); ++i)
            touched += counts.of(backups + QLatin1Char('/') + copies.at(i));
        QVERIFY2(touched == 0, qPrintable(told));
        // The backup whole: the folder, its copy written under a temporary name and named, the
        // oldest pruned.
        QVERIFY2(counts.within(backups) <= 20, qPrintable(told));
        // The page's folder is listed once for the write (what a killed save left, and its lock),
        // and once after each file this process closed a moment before is removed (a share's
        // client may keep a hidden copy of it): the lock's, and the version the exchange took off.
        QVERIFY2(counts.of(js, QStringLiteral("readdir")) <= 3, qPrintable(told));
        // What the files made in the two folders take of them (rights, group) is what their
        // lookups told: no look of their own at either folder (4 and 3 before), nor by the lock at
        // the folder it reached through this process's handle (3 before).
        QVERIFY2(counts.of(js, QStringLiteral("getattr")) <= 1, qPrintable(told));
        QVERIFY2(counts.of(backups, QStringLiteral("getattr")) <= 2, qPrintable(told));
        // The whole save, its lock included.
        QVERIFY2(counts.total() <= 102, qPrintable(told));
    }

    // A page whose file holds what the save writes already: read once, nothing made, written or
    // replaced (no backup of it either), and the version held is the file's.
    void fileHoldsTheBytes()
    {
        ViewedCourse c(pageText(1));
        QVERIFY(c.written);
        QVERIFY(write(PageDataFile::backupFolder(c.below) + QStringLiteral("/20260101080000000.js"), pageText(0)));
        if (!c.mount())
            QSKIP(qPrintable(c.view.why()));
        CountingView &view = c.view;
        const QString &page = c.page;
        PageFileVersions versions;
        versions.noteRead(page, PageDataFile::read(page));
        view.reset();
        QString error;
        bool held = false;
        QVERIFY2(versions.write(page, pageText(1), &error, nullptr, nullptr, &held), qPrintable(error));
        const CountingView::Counts counts = view.counts();
        const QString told = counts.dump();
        for (const char *kind : {"create", "mkdir", "rename", "unlink", "write"})
            QVERIFY2(counts.ofKind(QLatin1String(kind)) == 0, qPrintable(QLatin1String(kind) + QLatin1Char('\n') + told));
        QCOMPARE(counts.of(QLatin1String(kPage), QStringLiteral("open")), 1);
        QVERIFY(held);
        QCOMPARE(versions.of(page), PageDataFile::fromBytes(pageText(1)).sha256);
        QCOMPARE(PageDataFile::backups(page).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPageSaveCalls)
#include "tst_pagesavecalls.moc"
