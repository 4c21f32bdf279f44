/*
 * Puts a page editor through what the window does with it and returns each broken rule as a line
 * of text. The visit check swaps the global course state for a made-up course in a temporary
 * folder, loads and saves the page there, and compares the folder tree and the course records from
 * before and after. The other check works on the live page: it asks the editor for its fields,
 * tools, boxes and media keys and holds the answers against the tables. That one changes the page,
 * so where both are used the visit check comes first.
 */
#include "pageeditorcontract.h"

#include "cpageeditorbase.h"
#include "editorglobals.h"
#include "mediatargettable.h"
#include "pagekeytable.h"
#include "pagelayouttools.h"
#include "pagetemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// A text tool with the name the findings use. needsKey asks for a non-empty textToolKey(); usesBox
// asks that toolTextEdit() gives a box once a box has taken the focus.
struct ToolName
{
    CPageEditorBase::TextTool tool;
    const char *name;
    bool needsKey;
    bool usesBox;
};

// The tool checks walk this table and not the editor's flags, so a tool is looked at only if it
// has a row here.
const ToolName kTools[] = {
    {CPageEditorBase::ToneTool, "tone", true, true},
    {CPageEditorBase::PinYinTool, "pinyin", false, true},
    {CPageEditorBase::DotTool, "dot", true, true},
    {CPageEditorBase::RedTools, "red", true, true},
    {CPageEditorBase::UnderlineTool, "underline", true, true},
    {CPageEditorBase::PlaceholderTool, "placeholder", false, true},
    {CPageEditorBase::UnderlineBlankTool, "underline blank", false, true},
    {CPageEditorBase::CheckBoxTool, "check box", false, true},
    {CPageEditorBase::GreyPinYinTools, "grey pinyin", false, true},
    {CPageEditorBase::PasteTool, "paste without format", true, true},
    {CPageEditorBase::PopUpTool, "pop-up mark", false, false},
    {CPageEditorBase::PictureBlockTool, "picture block", true, true},
    {CPageEditorBase::ShapeMarkTool, "shape mark", false, true},
    {CPageEditorBase::ImportTextTool, "text import", false, false},
};

QString pageText(const struKeWenNeiRongInfo &p)
{
    // Only the fields joined here take part in the comparison of records; a new field has to be
    // added to be watched.
    return QStringList{p.strText1, QString::number(p.iNeiRongId), p.strNeiRongText, p.strObjName,
                       QString::number(p.iVariant), QString::number(p.iNeiRongIndex), p.strHtmlSubDir, p.strLeiXing,
                       p.strHtmlDir, QString::number(p.iKeWenId), p.strText11, QString::number(p.iLanMuId), p.strText13}
        .join(QLatin1Char('|'));
}

// The course records and template types a visit must leave as they are, one line each.
QStringList courseRecords()
{
    QStringList lines{QStringLiteral("open page ") + pageText(curKeWenNeiRongInfo)};
    for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
        lines << QStringLiteral("lesson %1 %2").arg(lesson.iKeWenId).arg(lesson.strKeWenName);
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            lines << QStringLiteral("column %1 %2 %3").arg(column.iLanMuId).arg(column.strLanMuText).arg(column.iStatus);
            for (const struKeWenNeiRongInfo &page : column.neiRongList)
                lines << QStringLiteral("page ") + pageText(page);
        }
    }
    for (const struKeWenNeiRongInfo &page : qAsConst(curNeiRongList))
        lines << QStringLiteral("column page ") + pageText(page);
    // The types live outside the course lists, so they get lines of their own; a type the visit
    // records for a key then shows up as a new line.
    const QMap<QString, int> types = PageTemplates::muBanTypes();
    for (auto it = types.constBegin(); it != types.constEnd(); ++it)
        lines << QStringLiteral("template type %1 %2").arg(it.key()).arg(it.value());
    return lines;
}

// Every file (with its bytes) and folder below root.
QMap<QString, QByteArray> folderTree(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Keys are paths below root and start with a slash: for root "/t/course" the file
        // "/t/course/a/b.js" is kept as "/a/b.js". A folder is stored as "/" and a file that
        // cannot be opened as "?", so an empty folder or an unreadable file still has its entry.
        tree.insert(path.mid(root.size()), it.fileInfo().isDir() ? QByteArray("/")
                                           : file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return tree;
}

// The course state a visit runs in, put back when it ends.
struct CourseState
{
    // The initialisers read the globals at the moment the object is made, so it has to be made
    // before the first of them is replaced. The lists are copies: what the visit does to the
    // globals does not reach them.
    QString project = strCurProjectPath;
    int lesson = iCurKeWenId;
    int column = iCurLanMuId;
    struKeWenNeiRongInfo open = curKeWenNeiRongInfo;
    QList<struKeWenNeiRong> course = keWenNeiRongList;
    QList<struKeWenNeiRongInfo> columnPages = curNeiRongList;
    QMap<QString, int> types = PageTemplates::muBanTypes();

    void restore() const
    {
        strCurProjectPath = project;
        iCurKeWenId = lesson;
        iCurLanMuId = column;
        curKeWenNeiRongInfo = open;
        keWenNeiRongList = course;
        curNeiRongList = columnPages;
        // Cleared first, because putting the kept types back would not by itself take away a key
        // that the visit added.
        PageTemplates::clearMuBanTypes();
        for (auto it = types.constBegin(); it != types.constEnd(); ++it)
            PageTemplates::setMuBanType(it.key(), it.value());
    }
};

} // namespace

QStringList PageEditorContract::visitChanges(CPageEditorBase *editor)
{
    const QString pageKey = editor->loadedPageKey();
    const QString dataFile = editor->loadedDataFile();
    QDir page = QFileInfo(dataFile).absoluteDir();
    // This also ends the check when the data file's folder is gone. No global has been changed
    // yet, so there is nothing to put back.
    if (dataFile.isEmpty() || !page.exists())
        return {};
    // The data file may lie in the page folder or in its js folder, and the whole page folder is
    // what gets copied: "/p/line7/line/js/data.js" leads to "/p/line7/line/".
    if (page.dirName() == QLatin1String("js"))
        page.cdUp();
    // The closing slash makes startsWith() below compare whole folder names: "/c/12/" does not
    // start with "/c/1/", while "/c/12" would start with "/c/1".
    const QString pageFolder = QDir::cleanPath(page.absolutePath()) + QLatin1Char('/');
    const QString columnFolder =
        QDir::cleanPath(PageKeyTable::pageFolder(strCurProjectPath, iCurKeWenId, iCurLanMuId, QString(), QString())) + QLatin1Char('/');
    // The page's two folder parts: as the course has them, or the page folder's last two names.
    QString parts = pageFolder.startsWith(columnFolder) && !strCurProjectPath.isEmpty() ? pageFolder.mid(columnFolder.size())
                                                                                        : QString();
    // A page below the column folder always has a slash in parts, as pageFolder ends with one. So
    // this is the case of empty parts: the page lies elsewhere, is the column folder itself, or no
    // project is set.
    if (parts.count(QLatin1Char('/')) < 1) {
        QDir above = page;
        above.cdUp();
        parts = above.dirName() + QLatin1Char('/') + page.dirName() + QLatin1Char('/');
    }
    // The second part keeps its slashes, as the neighbour's does: "line7/line/" is cut at 5 into
    // "line7" and "/line/".
    const int cut = parts.indexOf(QLatin1Char('/'));

    // Records made afresh, so that what the page's first load changed cannot hide a change.
    struKeWenNeiRongInfo record;
    record.iNeiRongId = 3000001;
    record.strObjName = QStringLiteral("label_tupian_%1_%2").arg(pageKey).arg(record.iNeiRongId);
    record.strNeiRongText = QStringLiteral("页面");
    record.strHtmlDir = parts.left(cut);
    record.strHtmlSubDir = parts.mid(cut);
    record.strLeiXing = pageKey;
    record.iKeWenId = iCurKeWenId;
    record.iLanMuId = iCurLanMuId;
    // A neighbour of another kind: a visit must not touch its record either.
    struKeWenNeiRongInfo neighbour;
    neighbour.iNeiRongId = record.iNeiRongId + 1;
    neighbour.strObjName = QStringLiteral("label_tupian_lianyilian_%1").arg(neighbour.iNeiRongId);
    neighbour.strNeiRongText = QStringLiteral("邻页");
    neighbour.strHtmlDir = QStringLiteral("line%1").arg(neighbour.iNeiRongId);
    neighbour.strHtmlSubDir = QStringLiteral("/line/");
    neighbour.iNeiRongIndex = 1;
    neighbour.iKeWenId = iCurKeWenId;
    neighbour.iLanMuId = iCurLanMuId;

    // Made before the globals are replaced. The return for a failed temporary folder comes before
    // the first assignment, so only the end of the function has to restore.
    const CourseState state;
    QTemporaryDir copy;
    if (!copy.isValid())
        return {QStringLiteral("no folder for a copy of the course (the visit was not checked)")};
    strCurProjectPath = copy.path() + QStringLiteral("/course");
    struKeWenLanMu column;
    column.iKeWenId = iCurKeWenId;
    column.iLanMuId = iCurLanMuId;
    column.neiRongList = {record, neighbour};
    struKeWenNeiRong lesson;
    lesson.iKeWenId = iCurKeWenId;
    lesson.lanMuList = {column};
    keWenNeiRongList = {lesson};
    curNeiRongList = column.neiRongList;
    curKeWenNeiRongInfo = record;
    // A course whose pages record no template type: every key answers 1.
    PageTemplates::clearMuBanTypes();
    const QString copiedFolder = PageKeyTable::currentPageFolder(record);
    PageTemplates::copyTree(pageFolder, copiedFolder, false);
    // The data file keeps its place below the page folder: "/p/line7/line/js/data.js" leaves
    // "js/data.js". That rest has no leading slash, so copiedFolder has to end with one.
    const QString copiedFile = copiedFolder + QDir::cleanPath(QFileInfo(dataFile).absoluteFilePath()).mid(pageFolder.size());

    // Both snapshots are taken after the copying and the made-up records, so what the setup wrote
    // is not counted against the editor.
    const QMap<QString, QByteArray> treeBefore = folderTree(strCurProjectPath);
    const QStringList recordsBefore = courseRecords();
    int moves = 0;
    const QMetaObject::Connection counting =
        QObject::connect(editor, &CPageEditorBase::updateKeWenNeiRongInfoListSignal, [&moves] { ++moves; });
    editor->load(pageKey, copiedFile);
    // The items still waiting for the first paint, and the page built from them.
    editor->m_staged.placeAll();
    // Left unchanged: the window saves the page it leaves.
    const bool saved = editor->save(pageKey, copiedFile);
    // The lambda holds a reference to the local moves, so the connection must not outlive this
    // function. Ended here, it also leaves the reload at the end uncounted.
    QObject::disconnect(counting);
    const QMap<QString, QByteArray> treeAfter = folderTree(strCurProjectPath);
    const QStringList recordsAfter = courseRecords();

    QStringList found;
    if (!saved)
        found << QStringLiteral("leaving the page unchanged failed to save it: %1").arg(editor->lastSaveError());
    if (moves > 0)
        found << QStringLiteral("a visit asks the window to move the page (updateKeWenNeiRongInfoListSignal)");
    // New and changed entries are found by walking the later tree, removed ones by walking the
    // earlier tree. A renamed file therefore gives two findings, one made and one removed.
    for (auto it = treeAfter.constBegin(); it != treeAfter.constEnd(); ++it) {
        if (!treeBefore.contains(it.key()))
            found << QStringLiteral("a visit made \"%1\"").arg(it.key());
        else if (treeBefore.value(it.key()) != it.value())
            found << QStringLiteral("a visit changed \"%1\"").arg(it.key());
    }
    for (auto it = treeBefore.constBegin(); it != treeBefore.constEnd(); ++it) {
        if (!treeAfter.contains(it.key()))
            found << QStringLiteral("a visit removed \"%1\"").arg(it.key());
    }
    // A changed record gives two findings, its old line here and its new line in the next loop.
    // Lines are looked up by presence, so their order plays no part.
    for (const QString &line : recordsBefore) {
        if (!recordsAfter.contains(line))
            found << QStringLiteral("a visit changed the course record \"%1\"").arg(line);
    }
    for (const QString &line : recordsAfter) {
        if (!recordsBefore.contains(line))
            found << QStringLiteral("a visit left the course record \"%1\"").arg(line);
    }

    // The globals go back first, because the editor has to read its own file in the course it came
    // from. The temporary folder is deleted when copy goes out of scope, after the editor has left
    // it.
    state.restore();
    editor->load(pageKey, dataFile);
    return found;
}

QStringList PageEditorContract::problems(CPageEditorBase *editor)
{
    QStringList found;
    if (!editor)
        return {QStringLiteral("no editor")};
    const QString className = QString::fromLatin1(editor->metaObject()->className());
    if (editor->objectName() != className)
        found << QStringLiteral("object name \"%1\" is not the class name %2").arg(editor->objectName(), className);

    // A single-line field would cut a long text of the page without a word.
    for (QLineEdit *field : editor->findChildren<QLineEdit *>()) {
        if (field->maxLength() < PageLayoutTools::kWholeTextLength)
            found << QStringLiteral("the field \"%1\" cuts texts at %2 characters (PageLayoutTools::wholeText)")
                         .arg(field->objectName())
                         .arg(field->maxLength());
    }

    const CPageEditorBase::TextTools tools = editor->textTools();
    const QList<QTextEdit *> boxes = editor->findChildren<QTextEdit *>();
    for (const ToolName &t : kTools) {
        if (!tools.testFlag(t.tool))
            continue;
        if (t.needsKey && editor->textToolKey(t.tool).isEmpty())
            found << QStringLiteral("the %1 tool has no key (textToolKey)").arg(QLatin1String(t.name));
        if (!t.usesBox)
            continue;
        if (boxes.isEmpty()) {
            found << QStringLiteral("the %1 tool is named but the editor has no text box").arg(QLatin1String(t.name));
            continue;
        }
        // The teacher puts the cursor into a box: the tools must get a box then.
        for (QTextEdit *box : boxes) {
            // sendEvent() delivers at once and the two signals are raised by name, so an editor
            // may follow the focus, the selection or the cursor. The loop stops at the first box
            // after which the tool gets one, so a single working box is enough.
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(box, &in);
            QMetaObject::invokeMethod(box, "selectionChanged");
            QMetaObject::invokeMethod(box, "cursorPositionChanged");
            if (editor->toolTextEdit(t.tool))
                break;
        }
        if (!editor->toolTextEdit(t.tool))
            found << QStringLiteral("the %1 tool gets no text box after a box took the focus (toolTextEdit, currentTextEdit)")
                         .arg(QLatin1String(t.name));
    }
    // The pop-up mark and the text import run before missedRoutines() is read, so that a call
    // which ended in the base can be in its list.
    if (tools.testFlag(CPageEditorBase::PopUpTool))
        editor->insertPopUpMark();
    if (tools.testFlag(CPageEditorBase::ImportTextTool)) {
        struKeWenZiLiao text;
        text.kw_name = QStringLiteral("课文");
        text.title = QStringLiteral("标题");
        text.Content = QStringLiteral("正文");
        editor->importText(text);
    }
    for (const QString &routine : editor->missedRoutines())
        found << QStringLiteral("%1 is left to the base (it does nothing)").arg(routine);

    // Media: each key has its row, the row names the class that answers, the answerer is a
    // MediaAnswer. The window's own keys (picture block, background) are no editor's.
    for (const MediaTarget &target : editor->mediaTargets()) {
        const MediaTargetTable::Row *row = MediaTargetTable::row(target.key);
        QObject *answerer = target.answerer.data();
        // Each failed check ends the key with one finding, because the later ones need what it
        // tested: the row before answer() and askedBy are read, the answerer before its
        // objectName().
        if (!row) {
            found << QStringLiteral("media key \"%1\" has no row in the media target table").arg(target.key);
            continue;
        }
        if (row->answer(1) == MediaTargetTable::AnswerPictureBlock || row->answer(1) == MediaTargetTable::AnswerBackground) {
            found << QStringLiteral("media key \"%1\" is the window's own").arg(target.key);
            continue;
        }
        if (!answerer || !dynamic_cast<MediaAnswer *>(answerer)) {
            found << QStringLiteral("media key \"%1\" has no MediaAnswer to answer it").arg(target.key);
            continue;
        }
        // The class is judged by objectName(); for the editor itself, the first check of this
        // function ties that name to the class name.
        if (answerer->objectName() != row->askedBy)
            found << QStringLiteral("media key \"%1\" is answered by %2 in the table, not by \"%3\"")
                         .arg(target.key, row->askedBy, answerer->objectName());
    }
    return found;
}
