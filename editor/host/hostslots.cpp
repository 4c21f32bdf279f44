#include "hostslots.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "coursenames.h"
#include "cmubanxuanzedialog.h"
#include "courserecordupdater.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "pagemediacopy.h"
#include "pagetextconverter.h"
#include "qftptool.h"
#include "texttools.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

Q_LOGGING_CATEGORY(lcSlots, "vemo.editor.slots", QtInfoMsg)

namespace {

const char *const kShapes[] = {":/shengziciyu/resource/image/shengziciyu/tuoyuan.png",
                               ":/shengziciyu/resource/image/shengziciyu/xingxing.png",
                               ":/shengziciyu/resource/image/shengziciyu/juxing.png"};

QString mediaFilter(int kind)
{
    switch (kind) {
    case 1: return QCoreApplication::translate("HostSlots", "图片 (*.png *.jpg *.jpeg *.bmp *.gif)");
    case 2: return QCoreApplication::translate("HostSlots", "视频 (*.mp4 *.webm *.flv *.avi)");
    case 3: return QCoreApplication::translate("HostSlots", "音频 (*.mp3 *.wav *.ogg)");
    default: return QString();
    }
}

} // namespace

HostSlots::HostSlots(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

void HostSlots::panDuanLanMuStatus()
{
    CourseRecordUpdater::updateCurLanMuInfo();
    struKeWenLanMu column = curKeWenLanMu;
    struSqlParam param;
    param.iParam1 = column.iLanMuId;
    param.iParam2 = 0;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKUSER, param);
    struTaskUser taskUser;
    if (!reply.isEmpty())
        CDataInterface::QueryTaskUserList(reply, taskUser);
    column.iTaskUserId = taskUser.user_id;
    curKeWenLanMu = column;
    m_host->ui->label_zhipai->hide();
    m_host->ui->label_lingqu->hide();
    m_host->ui->label_tijiao->hide();
    qCDebug(lcSlots) << "panduan lanMu status____" << column.strLanMuText << column.iLanMuId << column.iStatus;
}

void HostSlots::uploadResourceFile(const QString &key, int mediaKind, int index, QObject *asker)
{
    m_host->m_strResourceMuBan = key;
    QString source;
    if (m_host->m_mediaChooser) {
        source = m_host->m_mediaChooser(key, mediaKind);
    } else {
        source = QFileDialog::getOpenFileName(m_host, QCoreApplication::translate("HostSlots", "选择文件"),
                                              CMethodJieXi::getLastOpenDir(), mediaFilter(mediaKind));
        if (!source.isEmpty())
            CMethodJieXi::setLastOpenDir(source);
    }
    if (source.isEmpty())
        return;
    // The background's file name is written into the course files.
    if (key == QLatin1String("backgroundImg")) {
        const QString problem = CourseNames::problem(QFileInfo(source).fileName());
        if (!problem.isEmpty()) {
            DialogRunner::showNotice(problem);
            return;
        }
    }

    const PageMediaCopy::Result copied = PageMediaCopy::copyInto(source, key, mediaKind, index);
    qCDebug(lcSlots) << "media:" << key << mediaKind << index << copied.targetPath << copied.error;
    if (key == QLatin1String("backgroundImg")) {
        if (copied.ok) {
            m_host->m_strImportFilePath = copied.targetPath;
            strBackgroundImg = copied.fileName;
            m_host->setBackgroundLabel();
        }
        m_host->strCurrentPath = strCurProjectPath;
        m_host->saveFunctionContent(true);
        return;
    }
    if (key == QLatin1String("blockTuPian") || key == QLatin1String("ydMuBiao")) {
        if (copied.ok) {
            m_host->m_strImportFilePath = copied.targetPath;
            m_host->addBlockTuPianToEdit(key);
        }
        return;
    }
    if (!asker)
        return;
    if (copied.ok)
        QMetaObject::invokeMethod(asker, "importFileSucceed", Q_ARG(QString, copied.targetPath),
                                  Q_ARG(QString, copied.fileName));
    else
        QMetaObject::invokeMethod(asker, "importFileFailed", Q_ARG(QString, copied.error));
}

void HostSlots::startDownloadResource(const QString &host, int port, const QString &user, const QString &password,
                                      const QString &remoteFile, const QString &localFile, const QString &target)
{
    m_host->m_strResourceMuBan = target;
    auto *tool = new QFtpTool(host, quint16(port), user, password);
    qCDebug(lcSlots) << "ssss:" << remoteFile << localFile;
    QObject::connect(tool, &QFtpTool::dataTransferProgress, m_host,
                     [this](qlonglong value, qlonglong total) { downloadProgressHandler(value, total); });
    // The window keeps no pointer: the tool goes when its transfer is over.
    QObject::connect(tool, &QFtpTool::batchFinished, tool, &QObject::deleteLater);
    tool->DownloadFile(remoteFile, localFile);
}

void HostSlots::downloadProgressHandler(qlonglong value, qlonglong total)
{
    const QString target = m_host->m_strResourceMuBan;
    qCDebug(lcSlots) << "m_strResourceMuBan:" << target;
    CPageEditorBase *video = m_host->editorForKey(QStringLiteral("shipin"));
    QProgressBar *bar = video ? video->findChild<QProgressBar *>() : nullptr;
    if (target == QLatin1String("shipin") && bar && total > 0) {
        const int percent = int(double(value) / double(total) * 100.0);
        qCDebug(lcSlots) << "iValue" << percent;
        bar->setValue(percent);
        bar->show();
    }
    qCDebug(lcSlots) << QStringLiteral("dataTransferProgress: value(%1), total(%2)").arg(value).arg(total);
    if (value == total && target == QLatin1String("shipin") && bar)
        bar->hide();
}

void HostSlots::showMuBanXuanZeDlg()
{
    qCDebug(lcSlots) << "template chooser; new column:" << bNewLanMu;
    CMuBanXuanZeDialog *&chooser = m_host->m_pMuBanXuanZeDialog;
    if (!chooser) {
        // Made on first use: its templates come from the platform, not at the window's start.
        chooser = new CMuBanXuanZeDialog();
        QObject::connect(chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo, m_host,
                         &CDianZiShuMainDialog::addLanMuToWidgetSlot);
        QObject::connect(chooser, &CMuBanXuanZeDialog::setNeiRongLabelInfoSignal, m_host,
                         &CDianZiShuMainDialog::setNeiRongLabelInfoSlot);
        QObject::connect(chooser, &CMuBanXuanZeDialog::downloadHtmlListSignal, m_host,
                         &CDianZiShuMainDialog::downloadHtmlListSlot);
    } else {
        chooser->reloadIfEmpty();
    }
    chooser->filterMuBanWidgets();
    chooser->setLineEditStatus();
    DialogRunner::exec(chooser);
}

void HostSlots::initTuPianComboBox()
{
    QComboBox *combo = m_host->ui->comboBox_tupian;
    auto *list = new QListWidget(m_host);
    list->setObjectName(QStringLiteral("listWidget_0"));
    list->setFocusPolicy(Qt::NoFocus);
    combo->setEditable(true);
    for (int n = 0; n < 3; ++n) {
        auto *label = new QLabel();
        label->setObjectName(QStringLiteral("label_comboBox_") + QString::number(n));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(10);
        label->setStyleSheet(QStringLiteral("QLabel{image: url(%1);}QLabel:hover{background-color:#eeeeee;image: url(%2);}")
                                 .arg(QLatin1String(kShapes[n]), QLatin1String(kShapes[n])));
        label->installEventFilter(m_host);
        auto *item = new QListWidgetItem(list);
        list->setItemWidget(item, label);
    }
    combo->setModel(list->model());
    combo->setView(list);
    list->setFixedSize(60, 120);
}

void HostSlots::chooseTuPianShape(int shape)
{
    m_host->m_iTuPianShape = shape;
    if (shape < 0 || shape > 2)
        return;
    // The editor that takes shape marks, on screen or not, when it has a current box.
    CPageEditorBase *editor = nullptr;
    for (CPageEditorBase *made : m_host->madeEditors()) {
        if (made->textTools().testFlag(CPageEditorBase::ShapeMarkTool))
            editor = made;
    }
    if (QTextEdit *edit = editor ? editor->toolTextEdit(CPageEditorBase::ShapeMarkTool) : nullptr) {
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::StartOfBlock);
        edit->setTextCursor(cursor);
        edit->insertHtml(QStringLiteral("<img src='%1' />").arg(QLatin1String(kShapes[shape])));
    }
}

void HostSlots::addKongGeToEdit()
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::PlaceholderTool);
    if (!edit)
        return;
    const QString html = QStringLiteral("<img src = '%1' />").arg(QStringLiteral(":/main/resource/image/main/baocun.png"));
    qCDebug(lcSlots) << "strHtml:" << html;
    edit->textCursor().insertHtml(html);
}

void HostSlots::addXiaHuaXianToEdit()
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::UnderlineBlankTool);
    if (!edit)
        return;
    const QString html = QStringLiteral("<img src = '%1' />").arg(QStringLiteral(":/main/resource/image/main/xiahuaxian.png"));
    qCDebug(lcSlots) << "strHtml:" << html;
    edit->textCursor().insertHtml(html);
}

void HostSlots::addFuXuanKuangToEdit()
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::CheckBoxTool);
    if (!edit)
        return;
    const QString html = QStringLiteral("<img src = '%1' />").arg(QStringLiteral(":/main/resource/image/main/fuxuankuang.png"));
    qCDebug(lcSlots) << "strHtml:" << html;
    edit->textCursor().insertHtml(html);
}

void HostSlots::greyPinYinText(bool grey)
{
    QTextEdit *edit = m_host->textTools()->shownBox(CPageEditorBase::GreyPinYinTools);
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    const QString text = cursor.selectedText();
    if (grey) {
        const QString html = PageTextConverter::getGreySpanHtml(text.toHtmlEscaped(), cursor.selection().toHtml());
        qCDebug(lcSlots) << "html setFontPinYin:" << html;
        cursor.insertHtml(html);
    } else {
        qCDebug(lcSlots) << "html:" << text;
        cursor.insertHtml(text.toHtmlEscaped());
    }
}
