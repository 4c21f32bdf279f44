/*
 * Edits a page that is one rich text box and stores it as a list with one HTML item per paragraph.
 * Saving walks the document's blocks in order and loading inserts a block per item, so a
 * paragraph's place in the list is its place in the text. The text tools reach the box through
 * toolTextEdit, which asks toolFocus for it at each call.
 */
#include "clianbidialog.h"
#include "ui_clianbidialog.h"

#include "articleresources.h"
#include "lianbipagefile.h"
#include "pagetextconverter.h"
#include "tooltextfocus.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

CLianBiDialog::CLianBiDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CLianBiDialog)
{
    initArticleResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CLianBiDialog"));
    toolFocus()->addBox(ui->textEdit);
}

CLianBiDialog::~CLianBiDialog()
{
    delete ui;
}

CPageEditorBase::TextTools CLianBiDialog::textTools() const
{
    return PasteTool | CheckBoxTool;
}

QString CLianBiDialog::textToolKey(TextTool tool) const
{
    return tool == PasteTool ? QStringLiteral("lianbi") : QString();
}

QTextEdit *CLianBiDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    // Refreshed at the moment of use, so the tool gets the box that toolFocus names now.
    textEditFocusIn();
    return currentTextEdit();
}

QTextEdit *CLianBiDialog::currentTextEdit() const
{
    return m_currentTextEdit.data();
}

QTextEdit *CLianBiDialog::textEdit() const
{
    return ui->textEdit;
}

void CLianBiDialog::textEditFocusIn()
{
    m_currentTextEdit = toolFocus()->box();
}

void CLianBiDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importLianBiValue(dataFile);
}

void CLianBiDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setLianBiValue(dataFile);
}

void CLianBiDialog::setLianBiValue(QString strJsonDir)
{
    QTextDocument *document = ui->textEdit->document();
    QStringList blocks;
    for (int i = 0; i < document->blockCount(); ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        // A block's length counts its separator, so an empty paragraph has length 1. It is stored
        // as an empty string to keep the paragraphs after it in place.
        if (block.length() <= 1) {
            blocks << QString();
            continue;
        }
        QTextCursor cursor(document);
        cursor.setPosition(block.position());
        // Leaves the separator out: "abc" at position 5 has length 4, so the selection runs from 5
        // to 8, three characters.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        blocks << LianBiPageFile::pageForm(cursor.selection().toHtml());
    }
    writePageData(strJsonDir, LianBiPageFile::write(blocks));
}

void CLianBiDialog::importLianBiValue(QString strJsonDir)
{
    const QStringList items = LianBiPageFile::read(readPageData(strJsonDir));
    // Stays true for a list without items and for one with just empty items; both load as a single
    // empty paragraph.
    bool empty = true;
    for (const QString &item : items)
        empty = empty && item.isEmpty();
    if (empty) {
        ui->textEdit->setPlainText(QString());
        return;
    }
    // One paragraph per item, an empty one too.
    ui->textEdit->clear();
    QTextCursor cursor(ui->textEdit->document());
    for (int i = 0; i < items.size(); ++i) {
        // The cleared document already has one block, so three items need two insertions.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertHtml(PageTextConverter::getFuXuanKuang(items.at(i)));
    }
}
