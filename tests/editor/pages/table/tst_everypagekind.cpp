// Every page kind of the page editor table, opened through its editor and left unchanged:
// hand-made data files (another shape, another page kind's file, files missing a member,
// valid files with values the editor writes otherwise, long texts) stay byte for byte, with
// no backup; a file the page shows none of opens with a notice; every single-line field holds
// a long text whole; members the editor does not know, in any object of the page, stay at an
// edit.

#include <QtTest>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>

#include <functional>

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "literalparser.h"
#include "editorglobals.h"
#include "pagedatafile.h"
#include "pageeditorcontract.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "pagelayouttools.h"
#include "pagetemplates.h"
#include "pagetyping.h"

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The page kinds shown by a built editor, with the variable their file assigns.
QList<PageKeyTable::Entry> builtKinds()
{
    QList<PageKeyTable::Entry> kinds;
    for (const PageKeyTable::Entry &e : PageKeyTable::entries()) {
        if (!e.dataVariable.isEmpty() && PageEditorTable::isBuilt(e.editorClass))
            kinds << e;
    }
    return kinds;
}


// Every file and folder below root, sorted.
QStringList allPaths(const QString &root)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

// Every file and folder below root (root too) without write permission (on), or with it again.
void setReadOnly(const QString &root, bool on)
{
    QStringList paths = allPaths(root);
    paths << root;
    for (const QString &path : paths) {
        QFileDevice::Permissions modes = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (QFileInfo(path).isDir())
            modes |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        if (!on)
            modes |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        QFile::setPermissions(path, modes);
    }
}

// A page's place in a course: its two folder parts and the course variant (1 PC, 2 mobile).
struct PageFolderOfKind
{
    QString key;
    QString part1;
    QString part2;
    int muBanType;
    QString templateFile;   // the template's data file of the folder ("" for a demo folder)
};

// Every page folder of the installed course templates with its page key, and the folders the
// platform's demo courses give the pages whose form differs from the template's.
QList<PageFolderOfKind> pagePlaces()
{
    QList<PageFolderOfKind> places;
    for (const int muBanType : {1, 2}) {
        const QString area = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/%1/vemoyw/html/1/page/flie")
                                 .arg(muBanType == 1 ? "sorla" : "ydsorla");
        QDirIterator it(area, {"json.js"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sub = QFileInfo(it.next()).absolutePath().mid(area.size()).chopped(2);   // "/fight/fight2/"
            const QString part1 = sub.section('/', 1, 1) + "3000001";
            const QString key = PageKeyTable::pageKeyFromUrl("../html/1/2/" + part1 + sub + "index.html");
            places << PageFolderOfKind{key, part1, sub, muBanType, it.filePath()};
        }
    }
    places << PageFolderOfKind{"wenzhang", "spoken3000005", "/kewen/", 1} << PageFolderOfKind{"shengzi", "sz3000001keWen", "/shiZi/szTab1/", 1}
           << PageFolderOfKind{"ydSpoken", "ydSpoken3000003", "/ydSpoken/", 2};
    return places;
}

// A text of size characters (above what a line edit holds by default).
QByteArray longText(int size)
{
    QString text;
    while (text.size() < size)
        text += QStringLiteral("春风");
    return text.left(size).toUtf8();
}


// The text with a member note:"老师的备注<n>" put into every object of its literal, n
// counting from 1; *count says how many.
QByteArray withNotes(const QByteArray &bytes, int *count)
{
    QString text = QString::fromUtf8(bytes);
    DataValue value;
    QString error;
    *count = 0;
    if (!LiteralParser::parse(text, value, error, LiteralParser::kDefaultMaxDepth, true))
        return bytes;
    QList<int> closers;
    std::function<void(const DataValue &)> collect = [&](const DataValue &v) {
        if (v.isObject() || v.isArray()) {
            for (const QString &key : v.keys())
                collect(v.property(key));
        }
        if (v.isObject())
            closers << v.closedAt();
    };
    collect(value);
    std::sort(closers.begin(), closers.end(), std::greater<int>());
    *count = closers.size();
    int n = closers.size();
    for (const int close : qAsConst(closers)) {
        int before = close - 1;
        while (before > 0 && text.at(before).isSpace())
            --before;
        const QString note = QString("note:\"老师的备注%1\"").arg(n--);
        const QChar last = text.at(before);
        text.insert(close, last == '{' || last == ',' ? note : ',' + note);
    }
    return text.toUtf8();
}

} // namespace

class TstEveryPageKind : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_notices;
    QHash<QString, CPageEditorBase *> m_editors;

    CPageEditorBase *editorOf(const QString &key)
    {
        const QString cls = PageEditorTable::editorFor(key);
        if (!m_editors.contains(cls))
            m_editors.insert(cls, PageEditorTable::create(cls));
        return m_editors.value(cls);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        iMuBanType = 1;
        strCurProjectPath = m_dir.path() + "/project";
        DialogRunner::setRunner([this](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                m_notices << label->text();
            return 0;
        });
        QVERIFY(builtKinds().size() > 30);
    }
    void cleanupTestCase() { qDeleteAll(m_editors); }
    void init() { m_notices.clear(); }

    void visitKeepsTheFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("notice");   // the page shows none of the file and says so

        for (const PageKeyTable::Entry &e : builtKinds()) {
            const QByteArray var = e.dataVariable.toUtf8();
            QTest::addRow("%s wrapped in an array", qPrintable(e.pageKey))
                << e.pageKey << QByteArray(var + " = [{title:\"手写的标题\",content:[\"手写的段落\"],words:[\"手写的词\"]}]") << true;
            QTest::addRow("%s another page kind's file", qPrintable(e.pageKey))
                << e.pageKey << QByteArray("otherPage_Data = {zzTitle:\"手写的标题\",zzItems:[\"手写的段落\"]};\n") << true;
        }

        // Valid files with what the editors write otherwise.
        QTest::newRow("pingjiadan own footer")
            << "pingjiadan"
            << QByteArray("gridData={header:\"我们的评价单\",footer:\"我们自己的页脚\",main:[{left:\"认真倾听\",content:[\"眼睛看着说话的人\",\"不打断别人\"]},]}")
            << false;
        QTest::newRow("lianyilian without sort")
            << "lianyilian"
            << QByteArray("lineData = {lineTxt:{two:{left:[\"甲\",\"乙\"],right:[\"丙\",\"丁\"],},thr:[]},bc:\"\",result:[\"1、甲－丙\",\"2、乙－丁\"]}")
            << false;
        QTest::newRow("lianyilian pop-up title")
            << "lianyilian"
            << QByteArray("lineData = {sort:\"0\",lineTxt:{two:{left:[\"甲\"],right:[\"丙\"],},thr:[]},"
                          "bc:{title:\"想一想\",txt:[\"连一连\"],img:\"\"},result:[\"1、甲－丙\"]}")
            << false;
        QTest::newRow("wenzhang without h1")
            << "wenzhang"
            << QByteArray("spokeData = {h2:{align:\"center\",content:\"\",iconTxt:[]},h3:{align:\"center\",content:\"李白\",iconTxt:[]}, "
                          "spokeTxt: [{img:\"\",content:\"床前明月光，\",iconTxt:[]},{img:\"\",content:\"疑是地上霜。\",iconTxt:[]},"
                          "{img:\"\",content:\"举头望明月，\",iconTxt:[]},],bg:\"\",footer:\"\"}")
            << false;
        QTest::newRow("wenzhang line break and entities")
            << "wenzhang"
            << QByteArray("spokeData = {h1:{align:\"center\",content:\"静夜思\",iconTxt:[]},h2:{align:\"center\",content:\"\",iconTxt:[]},"
                          "h3:{align:\"center\",content:\"\",iconTxt:[]}, spokeTxt: [{img:\"\",content:\"床前<br>明月光&nbsp;&nbsp;，&lt;注&gt;\",iconTxt:[]},],"
                          "bg:\"\",footer:\"\"}")
            << false;
        QTest::newRow("zici1 a quote in a word")
            << "zici1"
            << QByteArray("findData = {words: [{font:\"说\\\"好\\\"\",py:\"shuō\",vol:\"\"},],modal: {title:\"补充内容\",txt:[\"他说：\\\"好\\\"\",],img:\"\"},bg:\"\"}")
            << false;
        QTest::newRow("mubiao line breaks with spaces")
            << "mubiao"
            << QByteArray("mb_data = {zs:['认识生字'],qgtd: [\"\"],zd: ['正确<br/>&nbsp;&nbsp;流利地朗读课文'],nd: [\"\"],gc: [\"\"],"
                          "qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],img:''}")
            << false;

        // Texts longer than a line edit holds by default.
        const QByteArray words = longText(40000);
        QTest::newRow("lianyilian long item")
            << "lianyilian"
            << QByteArray("lineData = {sort:\"0\",lineTxt:{two:{left:[\"" + words + "\"],right:[\"丙\"],},thr:[]},bc:\"\",result:[]}")
            << false;
        QTest::newRow("shizibiao long title")
            << "shizibiao"
            << QByteArray("szData = {content:[{title:\"" + words + "\",txt:[{order:\"1\",url:\"\",name:\"春\",word:\"春天\"},]},]}") << false;
        QTest::newRow("tingxie long word")
            << "tingxie" << QByteArray("txData={times:2,video:\"\",bg:\"\",songs:[\"\"],contents:[\"" + words + "\"]}") << false;
        QTest::newRow("ceyan long word") << "ceyan" << QByteArray("txData={tx_bg:\"\",contents:[\"" + words + "\"],bg:\"\"}") << false;
        QTest::newRow("pinyin long syllable") << "pinyin" << QByteArray("pData = [{img:\"\",py:[\"" + words + "\"]},]") << false;
        QTest::newRow("shipin long title")
            << "shipin" << QByteArray("videoData = {align:\"center\",src:\"media/a.mp4\",title:\"" + words + "\"}") << false;
        QTest::newRow("pingjiadan long header and row")
            << "pingjiadan"
            << QByteArray("gridData={header:\"" + longText(34007) + "\",footer:\"页脚\",main:[{left:\"" + words
                          + "\",content:[\"" + words + "\"]},]}")
            << false;
    }
    void visitKeepsTheFile()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, file);
        QFETCH(bool, notice);
        const QString tag = QTest::currentDataTag();
        const QString path = QString("%1/%2/%3/%4/js/json.js")
                                 .arg(m_dir.path(), QString(QTest::currentDataTag()).replace(' ', '_').replace('\'', '_'), key, PageTyping::pageFolder(key));
        QVERIFY(writeFile(path, file));
        CPageEditorBase *editor = editorOf(key);
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), PageEditorTable::editorFor(key));

        editor->load(key, path);
        QCOMPARE(editor->pageDataUnshown() || editor->pageDataDamaged(), notice);
        QCOMPARE(m_notices.size(), notice ? 1 : 0);
        // Every single-line field holds what the page data holds.
        int longest = 0;
        for (QLineEdit *field : editor->findChildren<QLineEdit *>()) {
            QVERIFY2(field->maxLength() >= PageLayoutTools::kWholeTextLength, qPrintable(field->objectName()));
            longest = qMax(longest, field->text().size());
        }
        // A long text is shown whole in its field.
        if (tag.contains(" long "))
            QCOMPARE(longest, 40000);
        // Left (another page opened), saved, the window closed: nothing was changed.
        QVERIFY(editor->save(key, path));
        QVERIFY(editor->save(key, path));
        QCOMPARE(readFile(path), file);
        QVERIFY(!QFileInfo::exists(PageDataFile::backupFolder(path)));
    }

    // A file with members the editor does not know (a teacher's note written by another
    // program) in every object of the page, the page's own and those of its items and pop-ups:
    // opened without a word, kept on a visit, and all still there after an edit of a field of
    // the page. The page starts from a file with an item where an empty page has no field
    // that is written.
    void unknownMembersStayAtAnEdit_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("start");     // "" for an empty page
        QTest::addColumn<QString>("untyped");      // why no typed text of the page reaches its file
        QTest::addColumn<QString>("windowOnly");   // why the page is written only within the window
        const QHash<QString, QByteArray> starts = PageTyping::pagesWithAnItem();
        const QHash<QString, QString> untyped = PageTyping::untyped();
        const QHash<QString, QString> windowOnly = PageTyping::windowOnly();
        for (const PageKeyTable::Entry &e : builtKinds())
            QTest::newRow(qPrintable(e.pageKey)) << e.pageKey << starts.value(e.pageKey) << untyped.value(e.pageKey)
                                                 << windowOnly.value(e.pageKey);
    }
    void unknownMembersStayAtAnEdit()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, start);
        QFETCH(QString, untyped);
        QFETCH(QString, windowOnly);
        if (!windowOnly.isEmpty())
            QSKIP(qPrintable("not without the window: " + windowOnly));
        const QString path = m_dir.path() + "/unknown/" + key + "/" + PageTyping::pageFolder(key) + "/js/json.js";
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (!start.isEmpty())
            QVERIFY(writeFile(path, start));
        CPageEditorBase *editor = editorOf(key);
        editor->load(key, path);
        // An editor of sub-pages shows its first one in the form and stores the form into it
        // before a save, with the strip's texts, as the window does.
        const auto store = [editor] { PageTyping::store(editor); };
        // The page's own form with a text in a field of it (a field or table cell of an item too).
        const auto fields = [editor] { return PageTyping::fields(editor); };
        bool written = false;
        if (untyped.isEmpty()) {
            const QList<PageTyping::TextField> candidates = fields();
            for (int i = 0; i < candidates.size() && !written; ++i) {
                const PageTyping::TextField &field = candidates.at(i);
                const QString was = field.text();
                field.setText("甲乙丙");
                store();
                QVERIFY(editor->save(key, path));
                written = QString::fromUtf8(readFile(path)).contains("甲乙丙");
                if (!written)
                    field.setText(was);
            }
            QVERIFY2(written, "no text field of the page is written");
        }
        // A note in every object of the page as the editor wrote it (or of the page with an
        // item, in the editor's form, for a page without typed texts).
        int notes = 0;
        const QByteArray file = withNotes(readFile(path), &notes);
        QVERIFY2(notes > 0, "the page's form has no object");
        QVERIFY(writeFile(path, file));

        m_notices.clear();
        editor->load(key, path);
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        QVERIFY(editor->save(key, path));
        QCOMPARE(readFile(path), file);
        if (!untyped.isEmpty())
            QSKIP(qPrintable("kept on a visit; no edit here: " + untyped));
        // A field that shows the text typed before, and is written.
        QString edited;
        for (const PageTyping::TextField &field : fields()) {
            if (!field.text().contains("甲乙丙"))
                continue;
            field.setText("丁戊");
            store();
            QVERIFY(editor->save(key, path));
            edited = QString::fromUtf8(readFile(path));
            if (edited.contains("丁戊"))
                break;
            field.setText("甲乙丙");
        }
        QVERIFY2(edited.contains("丁戊"), qPrintable(edited));
        // An edit in place leaves nothing the page cannot place.
        QVERIFY2(m_notices.isEmpty(), qPrintable(m_notices.join('|')));
        for (int n = 1; n <= notes; ++n)
            QVERIFY2(edited.count(QString("老师的备注%1\"").arg(n)) == 1, qPrintable(QString("note %1 of %2: %3").arg(n).arg(notes).arg(edited)));
    }

    // Every page kind in every folder its template has (and the demo courses' folders), read
    // from a course of its own, in the demo courses' form and as the template made it: the
    // visit makes, moves and changes nothing of the course (its data file byte for byte), its
    // records or its template types (the contract's check; the rest of the contract needs a
    // page with items, which each editor's own test loads).
    void visitChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("part1");
        QTest::addColumn<QString>("part2");
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QByteArray>("file");   // "" for the demo courses' form
        QStringList keys;
        for (const PageKeyTable::Entry &e : builtKinds())
            keys << e.pageKey;
        QSet<QString> covered;
        for (const PageFolderOfKind &p : pagePlaces()) {
            if (!keys.contains(p.key))
                continue;
            covered << p.key;
            QTest::addRow("%s in %s%s", qPrintable(p.key), qPrintable(p.part1), qPrintable(p.part2))
                << p.key << p.part1 << p.part2 << p.muBanType << QByteArray();
            // The template's own file ("lx_Data = {}"), as a new page has it.
            if (!p.templateFile.isEmpty())
                QTest::addRow("%s in %s%s as made", qPrintable(p.key), qPrintable(p.part1), qPrintable(p.part2))
                    << p.key << p.part1 << p.part2 << p.muBanType << readFile(p.templateFile);
        }
        QVERIFY(covered.size() > 30);
    }
    void visitChangesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QString, part1);
        QFETCH(QString, part2);
        QFETCH(int, muBanType);
        QFETCH(QByteArray, file);
        strCurProjectPath = m_dir.path() + "/visits/" + QString(QTest::currentDataTag()).replace(' ', '_').remove('/');
        iMuBanType = muBanType;
        iCurKeWenId = 1000001;
        iCurLanMuId = 2000001;
        struKeWenNeiRongInfo page;
        page.iNeiRongId = 3000001;
        page.strObjName = "label_tupian_" + key + "_3000001";
        page.strNeiRongText = "页面1";
        page.strHtmlDir = part1;
        page.strHtmlSubDir = part2;
        page.strLeiXing = key;
        struKeWenLanMu column;
        column.iLanMuId = iCurLanMuId;
        column.iKeWenId = iCurKeWenId;
        column.neiRongList = {page};
        struKeWenNeiRong lesson;
        lesson.iKeWenId = iCurKeWenId;
        lesson.lanMuList = {column};
        keWenNeiRongList = {lesson};
        curNeiRongList = column.neiRongList;
        curKeWenNeiRongInfo = page;
        PageTemplates::clearMuBanTypes();
        PageTemplates::setMuBanType("xuanzeti", 1);
        const QString dataFile = PageKeyTable::pageDataFile(PageKeyTable::currentPageFolder(page));
        // The demo courses' form, with a template type of the exercise page's choice group.
        if (file.isEmpty())
            file = PageKeyTable::dataVariable(key).toUtf8() + " = {title:\"页面1\",content:[],sel:{type:\"2\"}}";
        QVERIFY(writeFile(dataFile, file));

        CPageEditorBase *editor = editorOf(key);
        editor->load(key, dataFile);
        const QStringList changes = PageEditorContract::visitChanges(editor);
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join('\n')));
        // Left unchanged here too.
        QVERIFY(editor->save(key, dataFile));
        QCOMPARE(readFile(dataFile), file);
    }

    // A course that cannot be written, looked at and left as the administrator: nothing new
    // is made in it.
    void readOnlyPageGetsNothingNew_data()
    {
        QTest::addColumn<QString>("key");
        for (const PageKeyTable::Entry &e : builtKinds())
            QTest::newRow(qPrintable(e.pageKey)) << e.pageKey;
    }
    void readOnlyPageGetsNothingNew()
    {
        QFETCH(QString, key);
        const QString root = m_dir.path() + "/readonly/" + key;
        const QString path = root + "/" + PageTyping::pageFolder(key) + "/js/json.js";
        QVERIFY(writeFile(path, PageKeyTable::dataVariable(key).toUtf8() + " = [{title:\"手写的标题\"}]"));
        setReadOnly(root, true);
        const QStringList before = allPaths(root);
        CPageEditorBase *editor = editorOf(key);
        editor->load(key, path);
        const bool saved = editor->save(key, path);
        const QStringList after = allPaths(root);
        setReadOnly(root, false);
        QVERIFY(saved);
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(TstEveryPageKind)
#include "tst_everypagekind.moc"
