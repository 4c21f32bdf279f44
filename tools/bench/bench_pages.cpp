// Times opening a heavy page in the editor window: an exercise page of N questions, a
// new-character page of N characters or a (mobile) goals page of N goals, written into the
// course's page of that kind; or a word page, word list or pinyin words page of N items that
// the course holds already (tools/coursegen/make_course.py --page KIND:N): word page one or two
// (rows), three (words in groups of ten), four (characters), the new-word test and the
// dictation (words), character writing (rows), the pinyin words page (sub-pages of the strip).
// Each is opened from the column's page strip (the editor reads its file and builds its items),
// each opening after a light page was opened between:
//   bench_pages PROJECT_FOLDER KIND COUNT [--runs N] [--shot PNG] [--open-shot PNG]
// The project is a generated course of at least 10 pages, a mobile one (--mobile) for ydMubiao
// and ydPinYinZiCi.
// Prints one line: "kind=<key> count=<n> open_ms=<best>/<median> open_cpu_ms=<best>/<median>
// all_ms=<best>/<median> all_cpu_ms=<best>/<median> items=<items shown>" (processor
// time of the whole program, which a busy machine disturbs less). "open" is the page laid out
// and painted; "all" goes on until every item is on show (a page may place the items past the
// first screen right after its first paint). --shot saves a picture of the window as the last
// opening left it, to compare the page's look between builds; --open-shot PNG one of the window
// as the first opening showed it first (laid out and painted).
#include "cdianzishumaindialog.h"
#include "cdatainterface.h"
#include "dialogrunner.h"
#include "editorbench.h"
#include "cmethodjiexi.h"
#include "coursetreefile.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "exercisepagefile.h"
#include "flowlayout.h"
#include "navigationfiles.h"
#include "pagedatafile.h"
#include "shengzicardfile.h"
#include "ydteachtargetpagefile.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace editorbench;

namespace {

QString han(int i)
{
    static const QString pool = QStringLiteral("天地人你我他山水火木土日月星云雨风花草树鸟鱼虫春夏秋冬东南西北上下左右大小多少"
                                               "高低长短来去出入开关红黄蓝绿白黑学校老师同学读书写字唱歌画画朋友家园");
    return pool.at(i % pool.size());
}

QList<struLianXiTiMu> questions(int count)
{
    QList<struLianXiTiMu> out;
    for (int i = 0; i < count; ++i) {
        struLianXiTiMu q;
        q.iLeiXing = i % 3 == 0 ? kDanXuan : i % 3 == 1 ? kPanDuan : kTianKong;
        q.strNianJi = QStringLiteral("一年级");
        q.strKeWen = QStringLiteral("第1课");
        q.strNanDu = QStringLiteral("容易");
        q.strKaoDian = QStringLiteral("识字");
        q.strTiMu = QStringLiteral("第%1题：%2%3%4是什么？").arg(i + 1).arg(han(i), han(i + 7), han(i + 13));
        if (q.iLeiXing == kDanXuan) {
            q.xuanXiangList = QStringList{han(i), han(i + 1), han(i + 2), han(i + 3)};
            q.daAnList = QStringList{QStringLiteral("2")};
        } else if (q.iLeiXing == kPanDuan) {
            q.iPanDuanDaAn = 1 + i % 2;
        } else {
            q.strTiMu += QStringLiteral("_");
            q.strDaAn = han(i + 5);
        }
        out << q;
    }
    return out;
}

QList<struShengZiInfo> characters(int count)
{
    QList<struShengZiInfo> out;
    for (int i = 0; i < count; ++i) {
        struShengZiInfo c;
        // Characters of a page are told apart by their text.
        c.shengzi = QString(QChar(0x4e00 + i));
        c.duyin = QStringLiteral("tiān");
        c.bushou = QStringLiteral("一");
        c.jiegou = QStringLiteral("独体字");
        c.zuciList = QStringList{c.shengzi + han(i), han(i + 1) + c.shengzi};
        out << c;
    }
    return out;
}

// The data files of every page of the key under the project's html folder.
QStringList dataFilesOf(const QString &project, const QString &folderPart)
{
    QDirIterator it(project + QStringLiteral("/vemoyw/html"), QStringList{QStringLiteral("json.js")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(folderPart) && !path.contains(QStringLiteral("backUp")))
            found << path;
    }
    return found;
}

QLabel *labelOfKey(CDianZiShuMainDialog *window, const QString &key)
{
    for (QLabel *label : pageLabels(window)) {
        if (CMethodJieXi::getPageKey(label->objectName()) == key)
            return label;
    }
    return nullptr;
}

template <typename W>
int shownNamed(CDianZiShuMainDialog *window, const char *prefix)
{
    int items = 0;
    for (W *w : window->findChildren<W *>()) {
        if (w->objectName().startsWith(QLatin1String(prefix)) && w->isVisible())
            ++items;
    }
    return items;
}

// The word kinds: the name prefix of an item's widget.
const char *wordItemPrefix(const QString &kind)
{
    if (kind == QLatin1String("zici1") || kind == QLatin1String("zici2"))
        return "widget_ciyu_";
    if (kind == QLatin1String("zici3"))
        return "widget_dange_ciyu_";
    if (kind == QLatin1String("zici4"))
        return "textEdit_dange_sz_";
    if (kind == QLatin1String("shuxie"))
        return "widget_shuxie_";
    if (kind == QLatin1String("tingxie") || kind == QLatin1String("ceyan"))
        return "lineEdit_ciyu_";
    return nullptr;
}

// The page's items on show: exercise cards, goal fields, word items or strip labels.
int itemsShown(CDianZiShuMainDialog *window, const QString &kind)
{
    int items = 0;
    if (const char *prefix = wordItemPrefix(kind)) {
        items = shownNamed<QWidget>(window, prefix);
    } else if (kind == QLatin1String("lianxi")) {
        for (QFrame *frame : window->findChildren<QFrame *>()) {
            if (frame->objectName().startsWith(QLatin1String("frame_")) && frame->objectName().mid(6).toLongLong() > 0
                && frame->isVisible())
                ++items;
        }
    } else if (kind == QLatin1String("ydMubiao")) {
        for (QTextEdit *edit : window->findChildren<QTextEdit *>()) {
            if (edit->objectName().startsWith(QLatin1String("textEdit_")) && edit->isVisible())
                ++items;
        }
    } else {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1String("label_add_sz_")) && label->isVisible())
                ++items;
        }
    }
    return items;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const int runs = qMax(1, takeOption(args, QStringLiteral("--runs")).toInt());
    const QString shot = takeOption(args, QStringLiteral("--shot"));
    const QString openShot = takeOption(args, QStringLiteral("--open-shot"));
    // Pages whose items the bench writes, and pages the course holds with their items.
    const QStringList written{QStringLiteral("lianxi"), QStringLiteral("shengzi"), QStringLiteral("ydMubiao")};
    const QStringList held{QStringLiteral("zici1"),  QStringLiteral("zici2"),   QStringLiteral("zici3"),
                           QStringLiteral("zici4"),  QStringLiteral("shuxie"),  QStringLiteral("tingxie"),
                           QStringLiteral("ceyan"), QStringLiteral("ydPinYinZiCi")};
    if (args.size() != 3 || !(written.contains(args.at(1)) || held.contains(args.at(1)))) {
        std::fprintf(stderr, "usage: bench_pages PROJECT_FOLDER (%s|%s) COUNT [--runs N] [--shot PNG] [--open-shot PNG]\n",
                     qPrintable(written.join(QLatin1Char('|'))), qPrintable(held.join(QLatin1Char('|'))));
        return 2;
    }
    CDataInterface::setReplySource([](int, const struSqlParam &) { return QString(); });
    answerBoxes();
    const QString project = QFileInfo(args.at(0)).absoluteFilePath();
    const QString kind = args.at(1);
    const int count = args.at(2).toInt();

    const bool exercise = kind == QLatin1String("lianxi");
    const bool goals = kind == QLatin1String("ydMubiao");
    const bool mobile = goals || kind == QLatin1String("ydPinYinZiCi");
    if (written.contains(kind)) {
        QStringList goalTexts;
        for (int i = 0; i < count; ++i)
            goalTexts << QStringLiteral("第%1个目标：会认%2%3两个字").arg(i + 1).arg(han(i), han(i + 3));
        const QStringList dataFiles = dataFilesOf(project, exercise ? QStringLiteral("/lianxi/js/")
                                                           : goals  ? QStringLiteral("/ydMubiao/js/")
                                                                    : QStringLiteral("/szTab1/js/"));
        const QString text = exercise ? ExercisePageFile::write(questions(count), 1, 1).text()
                             : goals  ? YdTeachTargetPageFile::write(goalTexts).text()
                                      : ShengZiCardFile::text(characters(count), 1);
        for (const QString &dataFile : dataFiles) {
            if (!PageDataFile::write(dataFile, text)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(dataFile));
                return 1;
            }
        }
        if (dataFiles.isEmpty()) {
            std::fprintf(stderr, "no %s page in %s\n", qPrintable(kind), qPrintable(project));
            return 1;
        }
    }

    strCurProjectPath = project;
    iMuBanType = mobile ? 2 : 1;
    projectCourse.name = CourseTreeFile::readFile(NavigationFiles::treeFilePath(project)).option;
    CDianZiShuMainDialog window;
    window.resize(1230, 672);
    window.show();
    app.processEvents();
    openCourse(&window);
    app.processEvents();

    QLabel *target = labelOfKey(&window, kind);
    QLabel *light = labelOfKey(&window, mobile ? QStringLiteral("ydTingxie") : QStringLiteral("tianyitian"));
    if (!target || !light) {
        std::fprintf(stderr, "the open column has no %s or light page\n", qPrintable(kind));
        return 1;
    }
    QList<double> openMs;
    QList<double> openCpuMs;
    QList<double> allMs;
    QList<double> allCpuMs;
    for (int run = 0; run < runs; ++run) {
        window.lastSaveTime -= 10;
        press(light);
        app.processEvents();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuMs();
        press(target);
        // Shown as the teacher sees it: laid out and painted.
        app.processEvents();
        window.repaint();
        openMs << timer.nsecsElapsed() / 1e6;
        openCpuMs << cpuMs() - cpuStart;
        if (run == 0 && !openShot.isEmpty() && !window.grab().save(openShot))
            std::fprintf(stderr, "cannot save %s\n", qPrintable(openShot));
        // Items a page places after its first paint (the exercise cards past the first screen):
        // the time until every item is on show, from the same start (with the counting).
        while (itemsShown(&window, kind) < count && timer.elapsed() < 10000)
            app.processEvents();
        allMs << timer.nsecsElapsed() / 1e6;
        allCpuMs << cpuMs() - cpuStart;
    }
    if (!shot.isEmpty() && !window.grab().save(shot))
        std::fprintf(stderr, "cannot save %s\n", qPrintable(shot));
    std::sort(openMs.begin(), openMs.end());
    std::sort(openCpuMs.begin(), openCpuMs.end());
    std::sort(allMs.begin(), allMs.end());
    std::sort(allCpuMs.begin(), allCpuMs.end());

    const int items = itemsShown(&window, kind);
    std::printf("kind=%s count=%d open_ms=%.2f/%.2f open_cpu_ms=%.2f/%.2f all_ms=%.2f/%.2f all_cpu_ms=%.2f/%.2f "
                "items=%d\n",
                qPrintable(kind), count, openMs.first(), openMs.at(openMs.size() / 2), openCpuMs.first(),
                openCpuMs.at(openCpuMs.size() / 2), allMs.first(), allMs.at(allMs.size() / 2), allCpuMs.first(),
                allCpuMs.at(allCpuMs.size() / 2), items);
    return 0;
}
