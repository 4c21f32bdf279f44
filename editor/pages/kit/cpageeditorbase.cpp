#include "cpageeditorbase.h"

#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pagedatafile.h"
#include "pagekeytable.h"
#include "pageliteralwriter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

CPageEditorBase::CPageEditorBase(QWidget *parent)
    : QDialog(parent)
{
}

CPageEditorBase::~CPageEditorBase() = default;

void CPageEditorBase::load(const QString &pageKey, const QString &dataFile)
{
    resetPage();
    m_loadedDataFile = dataFile;
    m_loadedPageKey = pageKey;
    m_dataDamaged = false;
    m_loadedRender.clear();
    loadPage(pageKey, dataFile);
    // A damaged page shows empty: what it would write now is what "unchanged" means.
    if (m_dataDamaged) {
        m_lastSaveOk = true;
        m_loadedRender = render(pageKey, dataFile);
    }
}

QMap<QString, QByteArray> CPageEditorBase::render(const QString &pageKey, const QString &dataFile)
{
    m_captured.clear();
    m_capturing = true;
    savePage(pageKey, dataFile);
    m_capturing = false;
    return std::exchange(m_captured, {});
}

bool CPageEditorBase::save(const QString &pageKey, const QString &dataFile)
{
    if (dataFile.isEmpty() || dataFile != m_loadedDataFile) {
        qDebug() << "page not on screen, nothing to save:" << pageKey << dataFile << m_loadedDataFile;
        return true;
    }
    m_lastSaveOk = true;
    m_lastSaveError.clear();
    const QMap<QString, QByteArray> pieces = render(pageKey, dataFile);
    if (!m_lastSaveOk)
        return false;   // the editor's literal was refused: nothing is written
    // A file the reader refused stays as it is until the teacher changed the page.
    if (m_dataDamaged && pieces == m_loadedRender) {
        CMethodJieXi::writeSystemLog(QStringLiteral("damaged page not changed, kept: %1").arg(dataFile));
        return true;
    }
    for (auto it = pieces.constBegin(); it != pieces.constEnd(); ++it) {
        const QString &path = it.key();
        // Only what differs from the file is written, and only then backed up.
        QFile current(path);
        if (QFileInfo(path).isFile() && current.open(QIODevice::ReadOnly) && current.readAll() == it.value())
            continue;
        current.close();
        if (!PageDataFile::isReadOnly(path))
            PageDataFile::backUp(path);
        QString error;
        const bool ok = PageDataFile::writeBytes(path, it.value(), &error);
        recordWrite(ok, error);
        if (ok && path == dataFile)
            m_dataDamaged = false;
    }
    return m_lastSaveOk;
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
    return nullptr;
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

void CPageEditorBase::pageFolderMoved(const QString &dataFile)
{
    m_loadedDataFile = dataFile;
}

void CPageEditorBase::resetPage()
{
}

DataValue CPageEditorBase::readPageData(const QString &dataFile)
{
    const PageDataFile::Content content = PageDataFile::read(dataFile);
    if (!content.opened) {
        qWarning() << "failed to open file to import founds, function return." << dataFile;
        CMethodJieXi::writeSystemLog(QStringLiteral("文件无法打开%1").arg(dataFile));
        DialogRunner::showNotice(tr("导入文件出错"));
        return DataValue();
    }
    if (!content.parsed) {
        // The page opens empty and says why; the file is kept until the teacher changes it.
        qWarning() << "page data file is no data literal:" << dataFile << content.error;
        CMethodJieXi::writeSystemLog(QStringLiteral("page data not readable: %1 %2").arg(dataFile, content.error));
        if (dataFile == m_loadedDataFile)
            m_dataDamaged = true;
        DialogRunner::showNotice(tr("页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。\n%1\n%2")
                                     .arg(QDir::toNativeSeparators(dataFile), PageDataFile::damageText(content)));
        return DataValue();
    }
    return content.value;
}

void CPageEditorBase::refusePageData(const QString &dataFile, const QString &why)
{
    qWarning() << "page data file refused by its page:" << dataFile << why;
    CMethodJieXi::writeSystemLog(QStringLiteral("page data not readable: %1 %2").arg(dataFile, why));
    if (dataFile == m_loadedDataFile)
        m_dataDamaged = true;
    DialogRunner::showNotice(tr("页面数据文件无法读取，页面显示为空；在修改这一页之前，原来的文件保持不变。\n%1\n%2")
                                 .arg(QDir::toNativeSeparators(dataFile), why));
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
    QString error;
    const bool ok = PageDataFile::writeBytes(dataFile, bytes, &error);
    recordWrite(ok, error);
    return ok;
}

void CPageEditorBase::recordWrite(bool ok, const QString &error)
{
    if (ok)
        return;
    m_lastSaveOk = false;
    m_lastSaveError = error;
    CMethodJieXi::writeSystemLog(QStringLiteral("page data not written: %1").arg(error));
}

void CPageEditorBase::requestMediaFile(const QString &uploadTag, const QString &targetKey, int mediaKind, int index)
{
    g_currentUploadTag = uploadTag;
    emit uploadResourceFileSignal(targetKey, mediaKind, index);
}
