#include "cpageeditorbase.h"

#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pagedatafile.h"
#include "pagekeytable.h"
#include "pageliteralwriter.h"

#include <QDebug>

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
    loadPage(pageKey, dataFile);
}

bool CPageEditorBase::save(const QString &pageKey, const QString &dataFile)
{
    if (dataFile.isEmpty() || dataFile != m_loadedDataFile) {
        qDebug() << "page not on screen, nothing to save:" << pageKey << dataFile << m_loadedDataFile;
        return true;
    }
    m_lastSaveOk = true;
    m_lastSaveError.clear();
    savePage(pageKey, dataFile);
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
        qWarning() << "page data file is no data literal:" << dataFile << content.error;
        CMethodJieXi::writeSystemLog(QStringLiteral("page data not readable: %1 %2").arg(dataFile, content.error));
        return DataValue();
    }
    return content.value;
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
    QString error;
    const bool ok = PageDataFile::write(dataFile, text, &error);
    recordWrite(ok, error);
    return ok;
}

bool CPageEditorBase::writePageBytes(const QString &dataFile, const QByteArray &bytes)
{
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
