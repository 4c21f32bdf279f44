#include "pagedispatch.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"

#include "cmethodjiexi.h"
#include "coursesaver.h"
#include "cpageeditorbase.h"
#include "editorglobals.h"
#include "pageeditortable.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QStackedLayout>

Q_LOGGING_CATEGORY(lcDispatch, "vemo.editor.dispatch", QtInfoMsg)

PageDispatch::PageDispatch(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

CPageEditorBase *PageDispatch::editorForKey(const QString &pageKey) const
{
    return m_editors.value(PageEditorTable::editorFor(pageKey), nullptr);
}

CPageEditorBase *PageDispatch::obtainEditor(const QString &editorClass)
{
    if (CPageEditorBase *editor = m_editors.value(editorClass, nullptr))
        return editor;
    CPageEditorBase *editor = PageEditorTable::create(editorClass);
    m_editors.insert(editorClass, editor);
    // The page area takes the editor as a child; it lives as long as the window.
    m_host->pageLayout()->addWidget(editor);
    wire(editor);
    return editor;
}

void PageDispatch::wire(CPageEditorBase *editor)
{
    QObject::connect(editor, SIGNAL(uploadResourceFileSignal(QString, int, int)), m_host,
                     SLOT(uploadResourceFileSlot(QString, int, int)));
    QObject::connect(editor, SIGNAL(updateKeWenNeiRongInfoListSignal(QString, int)), m_host,
                     SLOT(updateKeWenNeiRongInfoList(QString, int)));
    for (QObject *popup : editor->mediaRequesters())
        QObject::connect(popup, SIGNAL(uploadResourceFileSignal(QString, int, int)), m_host,
                         SLOT(uploadResourceFileSlot(QString, int, int)));
    // Signals only some editors have.
    const QMetaObject *meta = editor->metaObject();
    if (meta->indexOfSignal("setShengDiaoSignal(QString)") >= 0)
        QObject::connect(editor, SIGNAL(setShengDiaoSignal(QString)), m_host, SLOT(addShengDiaoToEdit(QString)));
    if (meta->indexOfSignal("importShengZiInfoLayoutSignal(QString)") >= 0)
        QObject::connect(editor, SIGNAL(importShengZiInfoLayoutSignal(QString)), m_host,
                         SLOT(importShengZiInfoLayoutSlot(QString)));
    if (meta->indexOfSignal("danYuanKeWenSignal()") >= 0)
        QObject::connect(editor, SIGNAL(danYuanKeWenSignal()), m_host, SLOT(danYuanKeWenSlot()));
}

void PageDispatch::showPageEditor(const QString &strObjName)
{
    CDianZiShuMainDialog *host = m_host;
    qCDebug(lcDispatch) << "m_strPreObjName:" << host->m_strPreObjName;

    struKeWenNeiRongInfo previous;
    bool hasPrevious = false;
    for (const struKeWenNeiRongInfo &info : qAsConst(host->m_neiRongInfoList)) {
        if (info.strObjName == host->m_strPreObjName) {
            previous = info;
            hasPrevious = !info.strHtmlSubDir.isEmpty();
            qCDebug(lcDispatch) << "preKeWenNeiRongInfo:" << info.strHtmlDir << info.strHtmlSubDir << info.strNeiRongText;
            break;
        }
    }

    int found = -1;
    for (int i = 0; i < host->m_neiRongInfoList.size(); ++i) {
        if (host->m_neiRongInfoList.at(i).strObjName == strObjName) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return;

    struKeWenNeiRongInfo record = host->m_neiRongInfoList.at(found);
    const QString dataFile = CourseSaver::pageDataFile(record);
    const QString pageKey = CMethodJieXi::getPageKey(strObjName);
    qCDebug(lcDispatch) << "strLeiXing:" << pageKey;
    record.strLeiXing = pageKey;
    curKeWenNeiRongInfo = record;
    host->ui->frame_shengzi->hide();

    CPageEditorBase *editor = obtainEditor(PageEditorTable::editorFor(pageKey));
    host->ui->label_muban->hide();
    host->m_pageLayout->setCurrentWidget(editor);
    host->setNeiRongLabelStyle(strObjName);
    // The page being left first, while its editor still holds it.
    if (hasPrevious && !host->m_bShowFirst)
        host->savePageContent(previous);
    editor->load(pageKey, dataFile);
    host->setToolBarState(ToolBarState::flagsForKey(pageKey).value_or(ToolBarState::allOff()));
    if (pageKey == QLatin1String("wenzhang"))
        host->ui->comboBox_weizhi->setCurrentIndex(iWeiZhiIndex);

    host->m_openedNeiRongList.append(record);
    curNeiRongList = host->m_openedNeiRongList;
}
