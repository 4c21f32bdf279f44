#include "cplaceholderpageeditor.h"

#include "pagedatafile.h"
#include "pagekeytable.h"

#include <QLabel>
#include <QVBoxLayout>

CPlaceholderPageEditor::CPlaceholderPageEditor(QWidget *parent)
    : CPageEditorBase(parent)
{
    setObjectName(QStringLiteral("CPlaceholderPageEditor"));
    setStyleSheet(QStringLiteral("QDialog{background-color:#ffffff;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("label_placeholder_title"));
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:#3394ff;font-size:20px;}"));
    m_detailLabel = new QLabel(this);
    m_detailLabel->setObjectName(QStringLiteral("label_placeholder_detail"));
    m_detailLabel->setStyleSheet(QStringLiteral("QLabel{color:#555555;font-size:14px;}"));
    m_detailLabel->setWordWrap(true);
    m_detailLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_titleLabel);
    layout->addSpacing(16);
    layout->addWidget(m_detailLabel);
    layout->addStretch(1);
}

QString CPlaceholderPageEditor::shownText() const
{
    return m_titleLabel->text() + QLatin1Char('\n') + m_detailLabel->text();
}

void CPlaceholderPageEditor::resetPage()
{
    m_bytes.clear();
    m_hasFile = false;
    m_titleLabel->clear();
    m_detailLabel->clear();
}

void CPlaceholderPageEditor::loadPage(const QString &pageKey, const QString &dataFile)
{
    const QString editorClass = PageKeyTable::editorClass(pageKey);
    const QString variable = PageKeyTable::dataVariable(pageKey);
    m_titleLabel->setText(tr("页面类型：%1").arg(pageKey.isEmpty() ? tr("未知") : pageKey));

    QStringList lines;
    lines << (editorClass.isEmpty() ? tr("这类页面没有编辑器。") : tr("这类页面的编辑器（%1）尚未提供。").arg(editorClass));
    if (!variable.isEmpty())
        lines << tr("数据变量：%1").arg(variable);
    lines << tr("数据文件：%1").arg(dataFile);

    const PageDataFile::Content content = PageDataFile::read(dataFile);
    if (!content.opened) {
        lines << tr("没有数据文件，保存时不写入。");
    } else if (content.tooLarge) {
        // Its bytes were not read: nothing is written over it.
        lines << PageDataFile::damageText(content) << tr("保存时不写入。");
    } else {
        m_bytes = content.bytes;
        m_hasFile = true;
        lines << (content.parsed ? tr("数据已读取（%1 字节），保存时原样写回。").arg(m_bytes.size())
                                 : tr("数据文件不是可读的数据，保存时原样写回。"));
    }
    m_detailLabel->setText(lines.join(QLatin1Char('\n')));
}

void CPlaceholderPageEditor::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    if (m_hasFile)
        writePageBytes(dataFile, m_bytes);
}
