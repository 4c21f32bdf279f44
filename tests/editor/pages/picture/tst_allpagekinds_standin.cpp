// End to end against the local platform stand-in: a PC and a mobile course made from the
// installed templates, with one page of every page kind of the page table, each made from the
// platform's template row (request 6003). Every page opens in its own editor, never in the
// placeholder page (the reading plan and record pages in the window's notice). Saving, opening
// every page again and saving again changes no page data file. The picture, media, goal and evaluation
// pages carry content (pictures, audio, video); with VEMO_SCREENSHOT_DIR set each page is
// grabbed as the teacher sees it.

#include <QtTest>
#include <QPainter>

#include "cdatainterface.h"
#include "cplaceholderpageeditor.h"
#include "editorglobals.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "servicesettings.h"
#include "templatepagemaker.h"

#include "picturecourse.h"
#include "picturefixture.h"

using PictureCourse::Window;
using namespace PictureFixture;

namespace {

const QString kPlaceholder = QStringLiteral("CPlaceholderPageEditor");

// A picture with some shape on it, so that a screenshot shows where it stands.
void savePicture(const QString &path, const QColor &colour, const QString &word)
{
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(colour.lighter(170));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(120, 80), 55, 55);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(40);
    p.setFont(font);
    p.drawText(QRectF(0, 40, 240, 80), Qt::AlignCenter, word);
    p.end();
    QDir().mkpath(QFileInfo(path).path());
    image.save(path);
}

// Content for a page of the picture, media, goal and evaluation kinds: its data file and its
// media files, laid where the editors and the page look for them.
void fillPage(const QString &key, const QString &pageFolder, const QString &p1Folder)
{
    const QString data = pageFolder + "js/json.js";
    if (key == "pingjiadan") {
        writeFile(data, "gridData={header:\"口语交际评价单\",footer:\"来给星涂色：能做到3☆，偶尔做不到2☆，做不到还需在努力1☆。\","
                        "main:[{left:\"认真倾听\",content:[\"眼睛看着说话的人\",\"不打断别人\"]},"
                        "{left:\"大胆表达\",content:[\"声音响亮\",\"说完整的话\",\"有礼貌\"]},]}");
    } else if (key == "tupian1" || key == "tupian2") {
        const bool slide = key == "tupian1";
        savePicture(p1Folder + "/imgShow/images/cat.png", QColor("#f08a5d"), "猫");
        savePicture(p1Folder + "/imgShow/images/dog.png", QColor("#5b8def"), "狗");
        savePicture(p1Folder + "/imgShow/images/bird.png", QColor("#6fbf4a"), "鸟");
        writeFile(data, QString("%1{title:\"动物\",img:\"cat.png\",name:\"小猫\"},{title:\"动物\",img:\"dog.png\",name:\"小狗\"},"
                                "{title:\"动物\",img:\"bird.png\",name:\"小鸟\"},],}")
                            .arg(slide ? "slide_data = {slideArr: [" : "imgShow_data={imgArr: [")
                            .toUtf8());
    } else if (key == "tupian3") {
        savePicture(p1Folder + "/imgShow/images/spring.png", QColor("#6fbf4a"), "春");
        savePicture(p1Folder + "/imgShow/images/rain.png", QColor("#5b8def"), "雨");
        writeFile(p1Folder + "/imgShow/imgTxt/songs/spring.mp3", "mp3");
        writeFile(data, "slide_data = {content:{txt:[\"春天来了，小草发芽了。\",\"春雨沙沙地下着。\"],volume:\"spring.mp3\"},"
                        "slideArr:['spring.png','rain.png']}");
    } else if (key == "jihe") {
        savePicture(pageFolder + "images/shell.png", QColor("#f0c05d"), "贝");
        savePicture(pageFolder + "images/stone.png", QColor("#8d8d8d"), "石");
        savePicture(pageFolder + "images/leaf.png", QColor("#6fbf4a"), "叶");
        writeFile(pageFolder + "songs/intro.mp3", "mp3");
        writeFile(data, "findData = {content:{txt:[\"我们在海边收集的东西。\",\"你认识它们吗？\"],volume:\"intro.mp3\"},"
                        "words:[{img:\"shell.png\",font:\"贝壳\",vol:\"\"},{img:\"stone.png\",font:\"石头\",vol:\"\"},"
                        "{img:\"leaf.png\",font:\"树叶\",vol:\"\"}],}");
    } else if (key == "mubiao" || key == "mubiao2") {
        savePicture(p1Folder + "/keWen/muBiao/imgData/goal.png", QColor("#9b59b6"), "标");
        writeFile(data, "mb_data = {zs:['认识“春、风”等8个生字'],qgtd: [\"\"],zd: ['正确、流利地朗读课文'],nd: ['体会春天的美好, 说说自己的感受'],"
                        "gc: [\"\"],qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],img:'../imgData/goal.png'}");
    } else if (key == "ydMubiao") {
        writeFile(data, "frameHrefContent = {zs:[\"\"],qgtd: [\"\"],zd: [\"\"],nd: [\"\"],gc: [\"\"],qgzt: [\"\"],jxmb: [\"\"],"
                        "qt: ['会读会写本课生字','能说出春天的三个特点, 并画一画'],}");
    } else if (key == "ydSpokenTwo") {
        savePicture(pageFolder.left(pageFolder.size() - 1) + "/images/flower.png", QColor("#e84a5f"), "花");
        writeFile(data, "spokenArrData = {spokenArr:[{content:\"花<span class='font-py'>朵<i>duǒ</i></span>\",img:\"flower.png\"},"
                        "{content:\"春风\",img:\"\"},]}");
    } else if (key == "shipin" || key == "ydShipin") {
        writeFile(pageFolder + "media/spring.mp4", QByteArray(12289, 'v'));
        writeFile(data, "videoData = {align:\"center\",src:\"media/spring.mp4\",title:\"春天的声音\"}");
    } else if (key == "ppbs") {
        savePicture(pageFolder + "images/kou.png", QColor("#c0392b"), "口");
        writeFile(data, "bsData={img:\"kou.png\"}");
    }
}

// What each filled page still holds after it was opened and saved.
const QHash<QString, QString> &keptContent()
{
    static const QHash<QString, QString> kept = {
        {"pingjiadan", "眼睛看着说话的人"}, {"tupian1", "cat.png"}, {"tupian2", "dog.png"}, {"tupian3", "rain.png"},
        {"jihe", "shell.png"}, {"mubiao", "正确、流利地朗读课文"}, {"mubiao2", "goal.png"}, {"ydMubiao", "会读会写本课生字"},
        {"ydSpokenTwo", "flower.png"}, {"shipin", "spring.mp4"}, {"ydShipin", "spring.mp4"}, {"ppbs", "kou.png"},
    };
    return kept;
}

struct Kind
{
    QString key;
    QString editorClass;
    struKeWenNeiRongInfo page;
};

QMap<QString, QByteArray> dataFiles(const QString &project)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(project + "/vemoyw/html", {"json.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith("/js/json.js"))
            files.insert(file.mid(project.size()), readFile(file));
    }
    return files;
}

} // namespace

class TstAllPageKindsStandin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Boxes m_boxes;
    std::unique_ptr<PictureCourse::Templates> m_templates;

    // The page kinds of the page table shown by an editor page, by the course variant whose
    // template holds their page folder. A key the platform has no template row for is a problem.
    // With withEditor false, the kinds no editor shows.
    QList<Kind> kinds(int variant, QStringList &problems, bool withEditor = true) const
    {
        QList<Kind> list;
        const QString area = QDir::currentPath() + (variant == 1 ? "/sorla" : "/ydsorla") + "/vemoyw/html/1/page/flie";
        int id = variant == 1 ? 3001 : 3501;
        for (const PageKeyTable::Entry &e : PageKeyTable::entries()) {
            if (e.editorClass.isEmpty() == withEditor)
                continue;
            struKeWenNeiRongInfo page;
            QString problem;
            if (!TemplatePageMaker::makePage(e.pageKey, id, page, problem)) {
                problems << e.pageKey + ": " + problem;
                continue;
            }
            if (!QFileInfo(area + page.strHtmlSubDir).isDir())
                continue;
            page.iKeWenId = 1001;
            page.iLanMuId = 2001;
            page.iNeiRongIndex = list.size();
            ++id;
            list << Kind{e.pageKey, e.editorClass, page};
        }
        return list;
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.path() + "/work");
        m_templates = std::make_unique<PictureCourse::Templates>(m_dir.path() + "/work");
        m_boxes.install();
    }
    void cleanupTestCase()
    {
        Boxes::uninstall();
        m_templates.reset();
    }

    // Every key with an editor gets a page in the course of one variant or the other.
    void everyEditorKeyHasAPage()
    {
        QStringList problems;
        QSet<QString> made;
        for (int variant : {1, 2}) {
            for (const Kind &k : kinds(variant, problems))
                made.insert(k.key);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QStringList missing;
        for (const PageKeyTable::Entry &e : PageKeyTable::entries()) {
            if (!e.editorClass.isEmpty() && !made.contains(e.pageKey))
                missing << e.pageKey;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("no page made for " + missing.join(", ")));
    }

    void everyPageKindInItsEditor_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("pc") << 1;
        QTest::newRow("mobile") << 2;
    }
    void everyPageKindInItsEditor()
    {
        QFETCH(int, variant);
        QStringList problems;
        const QList<Kind> list = kinds(variant, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY(list.size() > 5);
        QList<struKeWenNeiRongInfo> pages;
        for (const Kind &k : list)
            pages << k.page;
        const QString parent = m_dir.path() + "/" + QTest::currentDataTag();
        QDir().mkpath(parent);
        QVERIFY(PictureCourse::makeCourse(parent, QStringLiteral("一年级语文"), variant, pages));
        const QString project = strCurProjectPath;
        for (const Kind &k : list) {
            const QString folder = PictureCourse::pageFolder(project, k.page);
            QVERIFY2(QFileInfo(folder + "js/json.js").isFile() || PageKeyTable::dataVariable(k.key).isEmpty(), qPrintable(k.key));
            fillPage(k.key, folder, project + "/vemoyw/html/1001/2001/" + k.page.strHtmlDir);
        }

        const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        QMap<QString, QByteArray> first;
        for (int round = 1; round <= 2; ++round) {
            Window window;
            QVERIFY(window.open(project, variant));
            for (const Kind &k : list) {
                QVERIFY2(window.openPage(k.page), qPrintable(k.key));
                const QString shown = window.shown()->objectName();
                if (k.editorClass == QLatin1String("CNoBianJiDialog")) {
                    QCOMPARE(shown, k.editorClass);
                } else {
                    QVERIFY2(PageEditorTable::isBuilt(k.editorClass), qPrintable(k.key + " has no editor"));
                    QVERIFY2(shown == k.editorClass, qPrintable(k.key + " opened in " + shown));
                    QVERIFY(shown != kPlaceholder);
                }
                if (round == 1 && !shots.isEmpty()) {
                    QCoreApplication::processEvents();
                    window.shown()->grab().save(QStringLiteral("%1/page-%2-%3.png").arg(shots, QTest::currentDataTag(), k.key));
                }
            }
            // Back to the first page, then the course saved as the teacher saves it.
            QVERIFY(window.openPage(list.first().page));
            QVERIFY(window.window->saveOpenCourse());
            const QMap<QString, QByteArray> files = dataFiles(project);
            QVERIFY(!files.isEmpty());
            for (const Kind &k : list) {
                if (!keptContent().contains(k.key))
                    continue;
                const QByteArray saved = readFile(PictureCourse::pageFolder(project, k.page) + "js/json.js");
                QVERIFY2(saved.contains(keptContent().value(k.key).toUtf8()), qPrintable(k.key + ": " + saved));
            }
            if (round == 1) {
                first = files;
                continue;
            }
            for (auto it = first.constBegin(); it != first.constEnd(); ++it)
                QVERIFY2(files.value(it.key()) == it.value(),
                         qPrintable(it.key() + "\nfirst:  " + QString::fromUtf8(it.value()) + "\nsecond: "
                                    + QString::fromUtf8(files.value(it.key()))));
            QCOMPARE(files.keys(), first.keys());
        }
        QVERIFY2(m_boxes.messages.isEmpty(), qPrintable(m_boxes.messages.join('\n')));
    }

    // A page of a kind no editor shows, made as a new teacher makes it (from the platform's
    // template row, 课文拼析 among them): the window tells her in her words that this kind of
    // page cannot be edited here and is shown as made; never its key, an editor's class, a data
    // variable or where a file lies.
    void pagesWithoutAnEditorSpeakTheTeachersWords_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("pc") << 1;
        QTest::newRow("mobile") << 2;
    }
    void pagesWithoutAnEditorSpeakTheTeachersWords()
    {
        QFETCH(int, variant);
        QStringList problems;
        const QList<Kind> list = kinds(variant, problems, false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QStringList keys;
        QList<struKeWenNeiRongInfo> pages;
        for (const Kind &k : list) {
            keys << k.key;
            pages << k.page;
        }
        QVERIFY2(keys.contains(variant == 1 ? "keWenPinXi2" : "ydCeyan"), qPrintable(keys.join(',')));
        const QString parent = m_dir.path() + "/without-" + QTest::currentDataTag();
        QDir().mkpath(parent);
        QVERIFY(PictureCourse::makeCourse(parent, QStringLiteral("一年级语文"), variant, pages));
        const QString project = strCurProjectPath;
        const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        Window window;
        QVERIFY(window.open(project, variant));
        for (const Kind &k : list) {
            QVERIFY2(window.openPage(k.page), qPrintable(k.key));
            auto *page = qobject_cast<CPlaceholderPageEditor *>(window.shown());
            QVERIFY2(page, qPrintable(k.key));
            const QString text = page->shownText();
            QVERIFY2(text.startsWith(QStringLiteral("这一页不能在这里编辑\n")) && text.contains(QStringLiteral("按它做好时的样子显示")),
                     qPrintable(text));
            QVERIFY2(!text.contains(k.key) && !text.contains(project) && !text.contains("json.js")
                         && !text.contains(QRegularExpression("[A-Za-z]{3,}")),
                     qPrintable(text));
            if (!shots.isEmpty()) {
                QCoreApplication::processEvents();
                window.shown()->grab().save(QStringLiteral("%1/page-%2-%3.png").arg(shots, QTest::currentDataTag(), k.key));
            }
        }
        QVERIFY2(m_boxes.messages.isEmpty(), qPrintable(m_boxes.messages.join('\n')));
    }
};

QTEST_MAIN(TstAllPageKindsStandin)
#include "tst_allpagekinds_standin.moc"
