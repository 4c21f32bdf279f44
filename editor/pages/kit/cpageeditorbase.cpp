#include "cpageeditorbase.h"

#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "filework.h"
#include "insidefolder.h"
#include "pagedatafile.h"
#include "pageconflict.h"
#include "pagedatatexts.h"
#include "pagekeytable.h"
#include "pagelayouttools.h"
#include "pageliteralwriter.h"
#include "pageplace.h"
#include "pagetemplates.h"
#include "pagetextedit.h"
#include "scriptdatareader.h"
#include "tooltextfocus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The variable a data file's statement assigns ("" when it has none).
QString assignedVariable(const QString &text)
{
    static const QRegularExpression statement(QStringLiteral("^\\s*(?:(?:var|let|const)\\s+)?([A-Za-z_$][\\w$]*)\\s*="));
    return statement.match(text.left(4096)).captured(1);
}

QString kindName(const DataValue &value)
{
    switch (value.kind()) {
    case DataValue::Array: return QCoreApplication::translate("CPageEditorBase", "数组");
    case DataValue::Object: return QCoreApplication::translate("CPageEditorBase", "对象");
    case DataValue::String: return QCoreApplication::translate("CPageEditorBase", "文字");
    case DataValue::Number: return QCoreApplication::translate("CPageEditorBase", "数字");
    default: return QCoreApplication::translate("CPageEditorBase", "空值");
    }
}

// The field an input method composes text in now: shown there, not given to it yet.
class Composing : public QObject
{
public:
    static QWidget *field()
    {
        static Composing *watching = [] {
            auto *made = new Composing;
            qApp->installEventFilter(made);
            return made;
        }();
        return watching->m_field;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod && watched->isWidgetType()) {
            if (!static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty())
                m_field = static_cast<QWidget *>(watched);
            else if (m_field == watched)
                m_field = nullptr;
        }
        return false;
    }

private:
    QPointer<QWidget> m_field;
};

} // namespace

QString CPageEditorBase::unshownReason(const PageDataFile::Content &file, const QByteArray &rendered)
{
    const QString fileText = QString::fromUtf8(file.bytes);
    const QString renderedText = QString::fromUtf8(rendered);
    ScriptDataReader reader;
    const bool renderedParsed = !rendered.isEmpty() && reader.loadText(renderedText);
    // Another page kind's file says so by its variable; the page may still show some of it.
    const QString fileVariable = assignedVariable(fileText);
    const QString pageVariable = renderedParsed ? assignedVariable(renderedText) : QString();
    // The variables are the program's names: the log has them, the teacher hears what they mean.
    const bool otherPage = !fileVariable.isEmpty() && !pageVariable.isEmpty() && fileVariable != pageVariable;
    if (otherPage)
        CMethodJieXi::writeSystemLog(QStringLiteral("page data of another kind: %1 where the page writes %2").arg(fileVariable, pageVariable));
    const QString otherKind = otherPage ? tr("文件里存的是另一种页面的内容（可能是从别的页面复制来的文件）。") : QString();
    // Another shape: an array where the page has an object, or the other way round.
    if (renderedParsed && !file.value.isUndefined() && !reader.value().isUndefined()
        && file.value.kind() != reader.value().kind())
        return otherKind + tr("文件里的数据是%1，这一页的数据是%2。").arg(kindName(file.value), kindName(reader.value()));
    // Texts the file holds of which the page shows none.
    QStringList texts;
    PageDataTexts::collect(file.value, texts, 64);
    if (texts.isEmpty())
        return QString();
    QStringList shown;
    if (renderedParsed)
        PageDataTexts::collect(reader.value(), shown, std::numeric_limits<int>::max());
    const QString all = shown.join(QString());
    for (const QString &text : qAsConst(texts)) {
        if (all.contains(text))
            return QString();
    }
    return otherKind + tr("文件里的文字这一页一个也显示不出来（可能是另一种格式或另一种页面的文件）。");
}

CPageEditorBase::CPageEditorBase(QWidget *parent)
    : QDialog(parent)
    , m_toolFocus(new ToolTextFocus(this))
{
    Composing::field();   // watched from the first editor on
    connect(&m_staged, &StagedItems::aboutToPlace, this, &CPageEditorBase::notePlacing);
    connect(&m_staged, &StagedItems::placed, this, [this] {
        if (m_loadWaits)
            takeLoadedPage();
    });
}

CPageEditorBase::~CPageEditorBase() = default;

void CPageEditorBase::load(const QString &pageKey, const QString &dataFile)
{
    // The page as she had it on screen, where the caller asked for it (readNextFrom).
    const Shown replayed = std::exchange(m_nextFrom, Shown());
    const bool replay = !dataFile.isEmpty() && replayed.dataFile == dataFile;
    m_replay = replay ? replayed.files : QMap<QString, PageDataFile::Content>();
    m_staged.drop();
    m_loadWaits = false;
    resetPage();
    m_loadedDataFile = dataFile;
    m_loadedPageKey = pageKey;
    m_dataDamaged = false;
    m_dataUnshown = false;
    m_loadedRender.clear();
    m_placedAtLoad.clear();
    m_changedBeforePlacing.clear();
    m_kept.clear();
    m_setAside.clear();
    m_toldAside.clear();
    m_readFile = PageDataFile::Content();
    m_readThisLoad.clear();
    m_readContents.clear();
    m_loadedNewer = false;
    // Fields made with the editor hold a text of any length (rows made later: see wholeText).
    for (QLineEdit *field : findChildren<QLineEdit *>())
        PageLayoutTools::wholeText(field);
    m_reading = true;
    loadPage(pageKey, dataFile);
    // A page whose items wait is taken as built once they are all in place; what reaches the
    // items in place meanwhile is told by the page they give now, still the file's.
    m_loadWaits = m_staged.waiting();
    if (m_loadWaits)
        m_placedAtLoad = render(pageKey, dataFile, false);
    else
        takeLoadedPage();
    m_reading = false;
    if (replay) {
        // Shown as she had it: the versions it was read from are the ones held, so that her save
        // asks where someone else saved them since.
        m_versions = replayed.versions;
        m_loadedNewer = false;
    }
    m_replay.clear();
}

bool CPageEditorBase::restorePlace(const PagePlace &place, PagePlace::Fit fit)
{
    if (place.isEmpty())
        return false;
    // A place as near as can be is chosen among all the items, those still to come too.
    if (fit == PagePlace::Fit::Nearest && m_staged.waiting())
        m_staged.placeAll();
    if (place.restore(this, fit))
        return true;
    // Her place may be in an item still to come.
    if (m_staged.waiting()) {
        m_staged.placeAll();
        if (place.restore(this, fit))
            return true;
    }
    // Not in the page now: her keys go to no field of it rather than into another one (the
    // keyboard moved on from her row as it was taken off the page).
    QWidget *focus = window()->focusWidget();
    if (focus && isAncestorOf(focus))
        focus->clearFocus();
    CMethodJieXi::writeSystemLog(QStringLiteral("her place is not in the page read again: %1").arg(m_loadedDataFile));
    return false;
}

CPageEditorBase::Shown CPageEditorBase::shown() const
{
    Shown shown;
    shown.dataFile = m_loadedDataFile;
    shown.files = m_readContents;
    shown.versions = m_versions;
    return shown;
}

void CPageEditorBase::readNextFrom(const Shown &shown)
{
    m_nextFrom = shown;
}

void CPageEditorBase::notePlacing()
{
    if (!m_loadWaits || m_capturing)
        return;
    const QMap<QString, QByteArray> now = render(m_loadedPageKey, m_loadedDataFile, false);
    QStringList paths = now.keys() + m_placedAtLoad.keys();
    paths.removeDuplicates();
    for (const QString &path : qAsConst(paths)) {
        if (now.value(path) != m_placedAtLoad.value(path) || now.contains(path) != m_placedAtLoad.contains(path))
            m_changedBeforePlacing << path;
    }
    m_placedAtLoad.clear();
}

void CPageEditorBase::takeLoadedPage()
{
    m_loadWaits = false;
    const QString pageKey = m_loadedPageKey;
    const QString dataFile = m_loadedDataFile;
    // The page as built from the file: a later save writes only what differs from it, so a
    // visit never rewrites a file in the editor's own form.
    m_reading = true;
    m_loadedRender = render(pageKey, dataFile);
    m_reading = false;
    // Files of the page it did not read are held as they are now (a save replaces only those);
    // which of its files are there. Looked at off the GUI thread.
    const QStringList paths = m_loadedRender.keys();
    const QStringList there = FileWork::run([this, &paths] {
        QStringList files;
        for (const QString &path : paths) {
            if (!m_readThisLoad.contains(path))
                m_versions.noteOnDisk(path);
            if (PageDataFile::isFile(path))
                files << path;
        }
        return files;
    });
    m_lastSaveOk = true;
    m_lastSaveError.clear();
    m_lastSaveFailure = PageDataFile::Failure::None;
    m_lastSaveCause = 0;
    if (!m_dataDamaged && m_readFile.parsed) {
        const QString why = unshownReason(m_readFile, m_loadedRender.value(dataFile));
        if (!why.isEmpty()) {
            m_dataUnshown = true;
            CMethodJieXi::writeSystemLog(QStringLiteral("page data not shown by its page: %1 %2").arg(dataFile, why));
            DialogRunner::showNotice(
                tr("这一页显示不出页面数据文件里的内容；在修改这一页之前，原来的文件保持不变。\n%1\n%2")
                    .arg(PageDataFile::nameInCourse(dataFile), why));
        } else if (m_loadedRender.contains(dataFile)) {
            keepUnknownMembers(m_loadedRender.value(dataFile));
            m_loadedRender.insert(dataFile, withKeptMembers(m_loadedRender.value(dataFile)));
        }
    }
    // A file that is not there yet is written in the editor's form; any other (a template's
    // "lx_Data = {}" too) only once the teacher changed the page. A file the page refused stays
    // as the notice said. A page that changed before all its items were in place was changed
    // by the teacher: it is written where it differs.
    for (auto it = m_loadedRender.begin(); it != m_loadedRender.end();) {
        if (!there.contains(it.key()) || m_changedBeforePlacing.contains(it.key()))
            it = m_loadedRender.erase(it);
        else
            ++it;
    }
    m_changedBeforePlacing.clear();
    m_readFile = PageDataFile::Content();
}

void CPageEditorBase::keepUnknownMembers(const QByteArray &rendered)
{
    m_kept.take(m_readFile.value, rendered);
    if (!m_kept.kept().isEmpty())
        CMethodJieXi::writeSystemLog(
            QStringLiteral("page keeps members it does not show: %1 %2").arg(m_loadedDataFile, m_kept.kept().join(QLatin1Char(','))));
    const QStringList dropped = m_kept.dropped();
    if (dropped.isEmpty())
        return;
    // The page's own form has no place for them: the teacher hears it before the first edit.
    CMethodJieXi::writeSystemLog(
        QStringLiteral("page cannot keep members: %1 %2").arg(m_loadedDataFile, dropped.join(QLatin1Char(','))));
    DialogRunner::showNotice(tr("这一页的格式存不下页面数据文件里的这些内容，第一次修改这一页时会去掉它们（原来的文件会备份）：%1\n%2")
                                 .arg(dropped.join(QStringLiteral("、")), PageDataFile::nameInCourse(m_loadedDataFile)));
}

QByteArray CPageEditorBase::withKeptMembers(const QByteArray &rendered, QStringList *setAside) const
{
    return m_kept.into(rendered, setAside);
}

void CPageEditorBase::tellSetAside()
{
    QStringList untold;
    for (const QString &name : qAsConst(m_setAside)) {
        if (!m_toldAside.contains(name))
            untold << name;
    }
    if (untold.isEmpty())
        return;
    m_toldAside << untold;
    CMethodJieXi::writeSystemLog(
        QStringLiteral("page written without members it cannot place: %1 %2").arg(m_loadedDataFile, untold.join(QLatin1Char(','))));
    DialogRunner::showNotice(tr("这一页改过以后，分不清页面数据文件里的这些内容属于哪一项，没有把它们写进任何一项（原来的文件已备份）：\n%1\n%2")
                                 .arg(untold.join(QStringLiteral("、")), PageDataFile::nameInCourse(m_loadedDataFile)));
}

QMap<QString, QByteArray> CPageEditorBase::render(const QString &pageKey, const QString &dataFile, bool placeFirst)
{
    // Every item in place before the page is built (which takes the loaded page first).
    if (placeFirst)
        m_staged.placeAll();
    const bool wasHeld = m_staged.held();
    m_staged.setHeld(!placeFirst);
    const bool lastOk = std::exchange(m_lastSaveOk, true);
    const QString lastError = m_lastSaveError;
    const PageDataFile::Failure lastFailure = m_lastSaveFailure;
    const int lastCause = m_lastSaveCause;
    m_captured.clear();
    m_capturing = true;
    savePage(pageKey, dataFile);
    m_capturing = false;
    m_staged.setHeld(wasHeld);
    if (!placeFirst) {
        // Only a look at the page: what a save found stays as it was.
        m_lastSaveOk = lastOk;
        m_lastSaveError = lastError;
        m_lastSaveFailure = lastFailure;
        m_lastSaveCause = lastCause;
    } else {
        m_lastSaveOk = m_lastSaveOk && lastOk;
    }
    QMap<QString, QByteArray> pieces = std::exchange(m_captured, {});
    const auto own = pieces.find(dataFile);
    m_setAside.clear();
    if (own != pieces.end())
        *own = withKeptMembers(*own, &m_setAside);
    return pieces;
}

QMap<QString, QByteArray> CPageEditorBase::builtPage()
{
    if (m_loadedDataFile.isEmpty())
        return {};
    // Building records nothing of a save.
    const bool lastOk = std::exchange(m_lastSaveOk, true);
    const QString lastError = m_lastSaveError;
    const PageDataFile::Failure lastFailure = m_lastSaveFailure;
    const int lastCause = m_lastSaveCause;
    QMap<QString, QByteArray> pieces = render(m_loadedPageKey, m_loadedDataFile);
    if (!m_lastSaveOk)
        pieces.clear();
    m_lastSaveOk = lastOk;
    m_lastSaveError = lastError;
    m_lastSaveFailure = lastFailure;
    m_lastSaveCause = lastCause;
    return pieces;
}

bool CPageEditorBase::save(const QString &pageKey, const QString &dataFile)
{
    if (dataFile.isEmpty() || dataFile != m_loadedDataFile) {
        qDebug() << "page not on screen, nothing to save:" << pageKey << dataFile << m_loadedDataFile;
        return true;
    }
    m_lastSaveOk = true;
    m_lastSaveError.clear();
    m_lastSaveFailure = PageDataFile::Failure::None;
    m_lastSaveCause = 0;
    const QMap<QString, QByteArray> pieces = render(pageKey, dataFile);
    if (!m_lastSaveOk)
        return false;   // the editor's literal was refused: nothing is written
    // The file work goes on off the GUI thread, the window answering: her keys and clicks wait
    // for it (the page was built above: what she does meanwhile is the next save's). What only
    // tidies (the lock let go, the oldest backup pruned) goes on while the save tells its result.
    const bool reload = FileWork::runThenTidy([&] { return writePieces(pieces, dataFile); });
    if (m_dataDamaged || m_dataUnshown)
        CMethodJieXi::writeSystemLog(QStringLiteral("page not changed, its file kept: %1").arg(dataFile));
    if (!reload)
        return m_lastSaveOk;
    // The page on screen shows what its file holds: the other's save she kept on the page.
    const bool ok = m_lastSaveOk;
    const QString error = m_lastSaveError;
    const PageDataFile::Failure failure = m_lastSaveFailure;
    const int cause = m_lastSaveCause;
    if (!m_readAgain || !m_readAgain()) {
        const PagePlace place = PagePlace::of(this);
        load(pageKey, dataFile);
        restorePlace(place, PagePlace::Fit::Nearest);
    }
    m_lastSaveOk = ok;
    m_lastSaveError = error;
    m_lastSaveFailure = failure;
    m_lastSaveCause = cause;
    return ok;
}

bool CPageEditorBase::writePieces(const QMap<QString, QByteArray> &pieces, const QString &dataFile)
{
    // The page on screen is what the file holds now: shown again as she had it, it shows that.
    const auto shownAs = [this](const QString &path, const QByteArray &bytes) {
        if (m_readContents.contains(path))
            m_readContents.insert(path, PageDataFile::fromBytes(bytes));
    };
    bool reload = false;
    for (auto it = pieces.constBegin(); it != pieces.constEnd(); ++it) {
        const QString &path = it.key();
        // What the teacher did not change since the page was loaded (or last written) keeps
        // its file as it is, in whatever form it was written (a file gone meanwhile is made
        // again: nothing is lost by it).
        const auto loaded = m_loadedRender.constFind(path);
        if (loaded != m_loadedRender.constEnd() && *loaded == it.value() && PageDataFile::isFile(path))
            continue;
        // Only what differs from the file is written, and only then backed up (the write reads
        // the file once, and leaves one that holds the new bytes already as it is). The write
        // backs the file up first; without its backup the file is not replaced. A file saved by
        // someone else since is replaced only as she says, and both are kept.
        bool theirsOnPage = false;
        bool held = false;
        if (!writePiece(path, it.value(), &theirsOnPage, &held))
            continue;
        if (theirsOnPage) {
            reload = true;
            continue;
        }
        m_loadedRender.insert(path, it.value());
        shownAs(path, it.value());
        if (path == dataFile && !held) {
            m_dataDamaged = false;
            m_dataUnshown = false;
            tellSetAside();
        }
    }
    return reload;
}

bool CPageEditorBase::writePiece(const QString &path, const QByteArray &bytes, bool *theirsOnPage, bool *held)
{
    if (theirsOnPage)
        *theirsOnPage = false;
    QString error;
    PageDataFile::Failure failure = PageDataFile::Failure::None;
    int cause = 0;
    if (m_versions.write(path, bytes, &error, &failure, &cause, held))
        return true;
    if (failure != PageDataFile::Failure::Changed) {
        recordWrite(false, error, failure, cause);
        return false;
    }
    const PageConflict::Outcome outcome = PageConflict::resolve(path, bytes, m_versions);
    if (!outcome.kept) {
        recordWrite(false, outcome.error, PageDataFile::Failure::Changed, outcome.cause);
        return false;
    }
    if (theirsOnPage)
        *theirsOnPage = !outcome.mineOnPage;
    return true;
}

bool CPageEditorBase::hasUnsavedEdit()
{
    if (m_loadedDataFile.isEmpty())
        return false;
    const QMap<QString, QByteArray> built = builtPage();
    for (auto it = built.constBegin(); it != built.constEnd(); ++it) {
        const auto written = m_loadedRender.constFind(it.key());
        if (written == m_loadedRender.constEnd() || *written != it.value())
            return true;
    }
    return false;
}

bool CPageEditorBase::hasInputGoingIn() const
{
    const QWidget *composing = Composing::field();
    if (composing && isAncestorOf(composing))
        return true;
    for (const PageTextEdit *field : findChildren<PageTextEdit *>()) {
        if (field->isPasting())
            return true;
    }
    return false;
}

bool CPageEditorBase::changedOnDisk() const
{
    if (m_loadedDataFile.isEmpty())
        return false;
    if (m_versions.changedOnDisk(m_loadedDataFile))
        return true;
    for (auto it = m_loadedRender.constBegin(); it != m_loadedRender.constEnd(); ++it) {
        if (m_versions.changedOnDisk(it.key()))
            return true;
    }
    return false;
}

bool CPageEditorBase::reloadIfChangedOnDisk()
{
    if (!changedOnDisk() || hasUnsavedEdit() || hasInputGoingIn())
        return false;
    CMethodJieXi::writeSystemLog(QStringLiteral("page saved by someone else read again: %1").arg(m_loadedDataFile));
    load(m_loadedPageKey, m_loadedDataFile);
    return true;
}

QString CPageEditorBase::dataVariable(const QString &pageKey)
{
    return PageKeyTable::dataVariable(pageKey);
}

void CPageEditorBase::setStripTexts(const QStringList &texts)
{
    Q_UNUSED(texts);
}

QList<MediaTarget> CPageEditorBase::mediaTargets() const
{
    return {};
}

QString CPageEditorBase::textToolKey(TextTool tool) const
{
    Q_UNUSED(tool);
    return QString();
}

QTextEdit *CPageEditorBase::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    return currentTextEdit();
}

QTextEdit *CPageEditorBase::currentTextEdit() const
{
    return m_toolFocus->box();
}

QString CPageEditorBase::selectedText() const
{
    return QString();
}

void CPageEditorBase::insertPopUpMark()
{
    missedRoutine(QStringLiteral("insertPopUpMark"));
}

void CPageEditorBase::importText(const struKeWenZiLiao &text)
{
    Q_UNUSED(text);
    missedRoutine(QStringLiteral("importText"));
}

void CPageEditorBase::unitsChanged()
{
}

void CPageEditorBase::missedRoutine(const QString &routine)
{
    qWarning() << objectName() << "was asked for" << routine << "but does not implement it";
    if (!m_missedRoutines.contains(routine))
        m_missedRoutines << routine;
}

bool CPageEditorBase::movePageFolder(const QString &subDir, int variant)
{
    if (m_reading) {
        qWarning() << objectName() << "moves no page while reading it:" << subDir << variant;
        CMethodJieXi::writeSystemLog(QStringLiteral("page not moved while it is read: %1 %2").arg(m_loadedDataFile, subDir));
        return false;
    }
    if (!PageTemplates::changeNeiRongMuBan(subDir, variant))
        return false;
    emit updateKeWenNeiRongInfoListSignal(subDir, variant);
    return true;
}

void CPageEditorBase::pageFolderMoved(const QString &dataFile)
{
    m_loadedDataFile = dataFile;
}

void CPageEditorBase::resetPage()
{
}

DataValue CPageEditorBase::readPageData(const QString &dataFile)
{
    const auto replayed = m_replay.constFind(dataFile);
    const PageDataFile::Content content =
        replayed != m_replay.constEnd() ? *replayed : FileWork::run([&dataFile] { return PageDataFile::read(dataFile); });
    m_readContents.insert(dataFile, content);
    // The version shown: a save replaces only it. Another than the one this editor held of
    // the file before was saved by someone else meanwhile.
    if (content.opened && m_versions.knows(dataFile) && m_versions.of(dataFile) != content.sha256)
        m_loadedNewer = true;
    m_versions.noteRead(dataFile, content);
    m_readThisLoad << dataFile;
    if (!content.opened) {
        qWarning() << "failed to open file to import founds, function return." << dataFile;
        CMethodJieXi::writeSystemLog(QStringLiteral("文件无法打开%1 %2").arg(dataFile, content.error));
        DialogRunner::showNotice(PageDataFile::notOpenedText(dataFile, content));
        return DataValue();
    }
    if (!content.parsed) {
        // The page opens empty and says why; the file is kept until the teacher changes it.
        qWarning() << "page data file is no data literal:" << dataFile << content.error;
        CMethodJieXi::writeSystemLog(QStringLiteral("page data not readable: %1 %2").arg(dataFile, content.error));
        if (dataFile == m_loadedDataFile)
            m_dataDamaged = true;
        DialogRunner::showNotice(tr("页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。\n%1\n%2")
                                     .arg(PageDataFile::nameInCourse(dataFile), PageDataFile::damageText(content)));
        return DataValue();
    }
    if (dataFile == m_loadedDataFile)
        m_readFile = content;
    return content.value;
}

void CPageEditorBase::refusePageData(const QString &dataFile, const QString &why)
{
    qWarning() << "page data file refused by its page:" << dataFile << why;
    CMethodJieXi::writeSystemLog(QStringLiteral("page data not readable: %1 %2").arg(dataFile, why));
    if (dataFile == m_loadedDataFile)
        m_dataDamaged = true;
    DialogRunner::showNotice(tr("页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。\n%1\n%2")
                                 .arg(PageDataFile::nameInCourse(dataFile), why));
}

bool CPageEditorBase::writePageData(const QString &dataFile, const PageLiteralWriter &literal, const QString &tail)
{
    if (!literal.ok()) {
        recordWrite(false, QStringLiteral("%1: %2").arg(dataFile, literal.error()));
        return false;
    }
    return writePageData(dataFile, literal.text(tail));
}

bool CPageEditorBase::writePageData(const QString &dataFile, const QString &text)
{
    return writePageBytes(dataFile, text.toUtf8());
}

bool CPageEditorBase::writePageBytes(const QString &dataFile, const QByteArray &bytes)
{
    // Within save() the pieces are collected and written after the comparison with the files.
    if (m_capturing) {
        m_captured.insert(dataFile, bytes);
        return true;
    }
    return writePiece(dataFile, bytes);
}

void CPageEditorBase::recordWrite(bool ok, const QString &error, PageDataFile::Failure failure, int cause)
{
    if (ok)
        return;
    m_lastSaveOk = false;
    m_lastSaveError = error;
    m_lastSaveFailure = failure;
    m_lastSaveCause = cause;
    CMethodJieXi::writeSystemLog(QStringLiteral("page data not written: %1").arg(error));
}

void CPageEditorBase::requestMediaFile(const QString &uploadTag, const QString &targetKey, int mediaKind, int index)
{
    g_currentUploadTag = uploadTag;
    emit uploadResourceFileSignal(targetKey, mediaKind, index);
}
