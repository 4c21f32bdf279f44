#include "cplaceholderpageeditor.h"

#include "cmethodjiexi.h"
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
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:#3394ff;font-size:20px;}"));
    m_detailLabel = new QLabel(this);
    m_detailLabel->setObjectName(QStringLiteral("label_placeholder_detail"));
    m_detailLabel->setStyleSheet(QStringLiteral("QLabel{color:#555555;font-size:14px;}"));
    m_detailLabel->setTextFormat(Qt::PlainText);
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

namespace {

// The kinds of page no editor shows, as the template chooser names them to the teacher.
struct KindName
{
    const char *pageKey;
    const char *name;
};

const KindName kKindNames[] = {
    {"keWenPinXi2", QT_TRANSLATE_NOOP("CPlaceholderPageEditor", "课文拼析")},
    {"langdu", QT_TRANSLATE_NOOP("CPlaceholderPageEditor", "朗读")},
    {"donghua", QT_TRANSLATE_NOOP("CPlaceholderPageEditor", "动画")},
    {"ydCeyan", QT_TRANSLATE_NOOP("CPlaceholderPageEditor", "测验")},
};

QString kindName(const QString &pageKey)
{
    for (const KindName &kind : kKindNames) {
        if (pageKey == QLatin1String(kind.pageKey))
            return CPlaceholderPageEditor::tr(kind.name);
    }
    return QString();
}

} // namespace

void CPlaceholderPageEditor::loadPage(const QString &pageKey, const QString &dataFile)
{
    // The teacher reads what the page is to her and what happens to it; the page's key, its
    // editor's class and its file are the program's, for the log.
    CMethodJieXi::writeSystemLog(QStringLiteral("page without an editor: %1 %2 %3")
                                     .arg(pageKey, PageKeyTable::editorClass(pageKey), dataFile));
    const QString kind = kindName(pageKey);
    m_titleLabel->setText(tr("这一页不能在这里编辑"));

    QStringList lines;
    lines << (kind.isEmpty() ? tr("这类页面在编辑器里不能修改，上课时按它做好时的样子显示。")
                             : tr("“%1”这类页面在编辑器里不能修改，上课时按它做好时的样子显示。").arg(kind));
    const PageDataFile::Content content = PageDataFile::read(dataFile);
    if (!content.opened) {
        // Nothing to write back: the page stays as its template made it.
        lines << tr("保存课程时，这一页原样保留，不会改动。");
    } else if (content.tooLarge) {
        // Its bytes were not read: nothing is written over it.
        CMethodJieXi::writeSystemLog(QStringLiteral("page data not read: %1").arg(content.error));
        lines << tr("这一页的内容太大，没有读进来；保存课程时这一页原样保留。");
    } else {
        m_bytes = content.bytes;
        m_hasFile = true;
        lines << tr("保存课程时，这一页原样保留，不会改动。");
    }
    m_detailLabel->setText(lines.join(QLatin1Char('\n')));
}

void CPlaceholderPageEditor::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    if (m_hasFile)
        writePageBytes(dataFile, m_bytes);
}
