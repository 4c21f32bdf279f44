// The stand-in's demo courses as the editor's preview and a published course show them in the
// browser engine: the course overview links every page its minFrame file names, and each page
// shows the texts its data file holds.

#include <QtTest>
#include <QWebEngineView>

#include "democourse.h"
#include "entrypagefixture.h"
#include "scriptdatareader.h"

namespace {

const int kDemoCourses[] = {5001, 5002, 5003, 5005};

// The texts a page of the data shows: the runs of Chinese characters in its string values,
// markup left out. A kind of question whose list ("content", "fill_txt") is empty shows nothing,
// and a link's "name" beside its "url" is its label, not the page's text.
bool emptyGroup(const DataValue &value)
{
    for (const char16_t *list : {u"content", u"fill_txt"}) {
        const DataValue items = value.property(QStringView(list));
        if (value.isObject() && items.isArray() && items.length() == 0)
            return true;
    }
    return false;
}

void collectTexts(const DataValue &value, QStringList &texts)
{
    if (emptyGroup(value))
        return;
    if (value.isString()) {
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]+"));
        const QString text = value.toString().replace(tag, QStringLiteral(" "));
        for (auto it = han.globalMatch(text); it.hasNext();) {
            const QString run = it.next().captured();
            if (!texts.contains(run))
                texts << run;
        }
        return;
    }
    const bool link = value.isObject() && !value.property(u"url").isUndefined();
    for (const QString &key : value.keys()) {
        if (!(link && key == QLatin1String("name")))
            collectTexts(value.property(key), texts);
    }
}

// Pixels that are not the page's white ground below the page's title.
int inkBelowTitle(const QImage &shot)
{
    int ink = 0;
    for (int y = 70; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            ink += qGray(shot.pixel(x, y)) < 200;
    }
    return ink;
}

} // namespace

class TstDemoPreviewStandin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QHash<int, QString> m_projects;
    QHash<QString, QStringList> m_links;   // the overview's page links of each project

    QStringList overviewLinks(const QString &project)
    {
        if (!m_links.contains(project)) {
            QWebEngineView view;
            if (!EntryPageFixture::load(view, project + "/vemoyw/index.html"))
                return {};
            const QStringList hrefs =
                EntryPageFixture::runScript(view.page(),
                                            "Array.prototype.map.call(document.querySelectorAll('a'), "
                                            "function (a) { return a.href; })")
                    .toStringList();
            QStringList files;
            for (const QString &href : hrefs)
                files << QUrl(href).toLocalFile();
            m_links.insert(project, files);
        }
        return m_links.value(project);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const int id : kDemoCourses) {
            const QString project = DemoCourse::copy(id, m_dir.path() + "/" + QString::number(id));
            QVERIFY2(!project.isEmpty(), "the stand-in has no demo course " + QByteArray::number(id));
            m_projects.insert(id, project);
        }
    }

    void everyPageShowsItsData_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("entry");   // the page's entry file
        QTest::addColumn<QString>("data");    // its data file
        for (const int id : kDemoCourses) {
            const QString project = m_projects.value(id);
            ScriptDataReader minFrame;
            QVERIFY2(minFrame.loadFile(project + "/vemoyw/minFrame/js/json.js"), qPrintable(minFrame.error()));
            const DataValue columns = minFrame.value().property(u"href");
            int pages = 0;
            for (int c = 0; c < columns.length(); ++c) {
                const DataValue items = columns.at(c).property(u"item");
                for (int p = 0; p < items.length(); ++p) {
                    const QString url = items.at(p).property(u"url").toString();
                    const QString entry = QDir::cleanPath(project + "/vemoyw/minFrame/" + url);
                    const QString data = QFileInfo(entry).absolutePath() + "/js/json.js";
                    QTest::addRow("%d %s %s", id, qPrintable(items.at(p).property(u"txt").toString()),
                                  qPrintable(QFileInfo(entry).fileName()))
                        << project << entry << data;
                    ++pages;
                }
            }
            QVERIFY2(pages > 0, "no pages in the demo course " + QByteArray::number(id));
        }
    }
    void everyPageShowsItsData()
    {
        QFETCH(QString, project);
        QFETCH(QString, entry);
        QFETCH(QString, data);
        QVERIFY2(overviewLinks(project).contains(entry), qPrintable("the overview has no link to " + entry));

        ScriptDataReader reader;
        QVERIFY2(reader.loadFile(data), qPrintable(data + ": " + reader.error()));
        QStringList texts;
        collectTexts(reader.value(), texts);
        QVERIFY2(!texts.isEmpty(), qPrintable(data + " holds no text"));

        QWebEngineView view;
        QVERIFY(EntryPageFixture::load(view, entry));
        const QString shown = EntryPageFixture::runScript(view.page(), "document.body.innerText").toString();
        QStringList missing;
        for (const QString &text : texts) {
            if (!shown.contains(text))
                missing << text;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not shown: " + missing.join(' ') + "\npage: " + shown));
        // The course's style sheet (html/font_src/page.css) reached the page: its margins, not the
        // browser's 8 px.
        QCOMPARE(EntryPageFixture::runScript(view.page(), "getComputedStyle(document.body).marginLeft").toString(),
                 QStringLiteral("40px"));
        // And paints it.
        QTRY_VERIFY_WITH_TIMEOUT(inkBelowTitle(view.grab().toImage()) > 500, 20000);
        EntryPageFixture::shoot(view, "demo-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstDemoPreviewStandin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demopreview_standin.moc"
