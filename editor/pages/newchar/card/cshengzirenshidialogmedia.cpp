/*
 * Shows uploaded media on the card and removes it again. When a file arrives, g_currentUploadTag
 * decides where its name goes: to the row label remembered in m_rowMediaLabel, or to the fixed
 * slot with that tag. Deleting removes the file from the card's media folder and puts the empty
 * icon back. A label's text is the file name itself, so it is both the display and the record of
 * what to delete.
 */
#include "cshengzirenshidialog.h"
#include "ui_cshengzirenshidialog.h"

#include "editorglobals.h"
#include "newcharmedia.h"
#include "shengzicardcontrols.h"

#include <QDebug>
#include <QLabel>

using namespace ShengZiCardControls;

void CShengZiRenShiDialog::requestUpload(const QString &tag, int mediaKind)
{
    requestMediaFile(tag, QStringLiteral("shengzi"), mediaKind, 0);
}

void CShengZiRenShiDialog::showMedia(QLabel *label, QLabel *deleteLabel, const QString &name, const QString &filledStyle)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(name);
    label->setStyleSheet(filledStyle);
    if (deleteLabel) {
        deleteLabel->show();
        // The card sees clicks on the delete label through its event filter. Installing the filter
        // again on the same label does not make events arrive twice.
        deleteLabel->installEventFilter(this);
    }
}

void CShengZiRenShiDialog::emptyMedia(QLabel *label)
{
    label->setText(QString());
    label->setStyleSheet(m_emptyStyles.value(label->objectName()));
}

void CShengZiRenShiDialog::importFileSucceed(QString strImage)
{
    m_strFileName = strImage;
    qDebug() << "m_strFileName:" << m_strFileName;
    // A name that isBare turns down leaves the labels as they are, though m_strFileName already
    // holds it.
    if (!NewCharMedia::isBare(strImage))
        return;
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addWaveZuCi") || tag == QLatin1String("addPicJiFa")) {
        // The delete label of a row without media is blank, so it needs its close icon before it
        // can serve.
        if (m_rowMediaDeleteLabel)
            m_rowMediaDeleteLabel->setStyleSheet(kCloseIcon.arg(m_rowMediaDeleteLabel->objectName()));
        showMedia(m_rowMediaLabel, m_rowMediaDeleteLabel, strImage, kRowFilledStyle);
        return;
    }
    const CardMediaSlot *slot = slotWhere(tag, &CardMediaSlot::tag);
    if (!slot)
        return;
    auto *label = findChild<QLabel *>(QLatin1String(slot->label));
    showMedia(label, findChild<QLabel *>(QLatin1String(slot->deleteLabel)), strImage, kFilledStyle);
    if (tag == QLatin1String("addWaveZaoJu"))
        label->setIndent(10);
}

void CShengZiRenShiDialog::deleteCardMedia(const CardMediaSlot &slot)
{
    auto *label = findChild<QLabel *>(QLatin1String(slot.label));
    auto *deleteLabel = findChild<QLabel *>(QLatin1String(slot.deleteLabel));
    QString name = label->text();
    if (slot.kind == 1 && QLatin1String(slot.label) == QLatin1String("label_add_tupian"))
        name = name.trimmed();
    // The file goes first, because emptyMedia wipes the label text that names it.
    NewCharMedia::removeInside(htmlRoot() + mediaFolder(slot.kind), name, htmlRoot());
    emptyMedia(label);
    deleteLabel->hide();
    deleteLabel->removeEventFilter(this);
}

void CShengZiRenShiDialog::setRowMediaEmpty(QLabel *label, QLabel *deleteLabel, bool audio)
{
    if (label) {
        label->setText(QString());
        label->setStyleSheet((audio ? kVoiceIcon : kAidPictureDeletedIcon).arg(label->objectName()));
    }
    if (deleteLabel) {
        // A row's delete label is blanked, not hidden, so it keeps its place in the row and the
        // other fields do not shift.
        deleteLabel->setStyleSheet(kBlankDelete);
        deleteLabel->removeEventFilter(this);
    }
}

void CShengZiRenShiDialog::deleteRowMedia(bool audio)
{
    if (!m_rowMediaDeleteLabel)
        return;
    const QString name = m_rowMediaLabel ? m_rowMediaLabel->text() : QString();
    NewCharMedia::removeInside(htmlRoot() + mediaFolder(audio ? 3 : 1), name, htmlRoot());
    setRowMediaEmpty(m_rowMediaLabel, m_rowMediaDeleteLabel, audio);
}
