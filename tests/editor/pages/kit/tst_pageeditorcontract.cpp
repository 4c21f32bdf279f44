// The contract check every editor's test runs: it names what an editor forgot (a tool without
// its key, a tool without a text box, a routine left to the base, an object name that is not
// the class name) and says nothing about an editor that keeps the contract.

#include <QtTest>
#include <QLineEdit>
#include <QTextEdit>

#include "cpageeditorbase.h"
#include "mediaanswer.h"
#include "pageeditorcontract.h"
#include "pagelayouttools.h"

namespace {

enum Fault { None, NoKey, NoBox, BoxNeverChosen, NoPopUp, NoImport, WrongName, MediaNoRow, MediaWrongAnswerer,
             MediaWindowKey, MediaPopUp, ShortField };

// The article pop-up: it answers its own key.
class CWenZhangTanKuangDialog : public QDialog, public MediaAnswer
{
public:
    CWenZhangTanKuangDialog() { setObjectName("CWenZhangTanKuangDialog"); }
    void importFileSucceed(QString) override {}
};

// An editor with two text boxes; the one that took the focus last is its current box.
class CContractEditor : public CPageEditorBase
{
    Q_OBJECT
public:
    explicit CContractEditor(Fault fault)
        : m_fault(fault)
    {
        setObjectName(fault == WrongName ? "CSomethingElse" : "CContractEditor");
        if (fault != NoBox) {
            for (const char *name : {"textEdit_title", "textEdit_body"}) {
                auto *box = new QTextEdit(this);
                box->setObjectName(name);
                box->installEventFilter(this);
            }
        }
    }
    TextTools textTools() const override
    {
        return ToneTool | PlaceholderTool | PopUpTool | ImportTextTool;
    }
    QList<MediaTarget> mediaTargets() const override
    {
        auto *self = const_cast<CContractEditor *>(this);
        switch (m_fault) {
        case MediaNoRow: return {{"contract", self}};
        case MediaWrongAnswerer: return {{"wenzhang", self}};
        case MediaWindowKey: return {{"blockTuPian", self}};
        case MediaPopUp: return {{"wenzhangTanKuang", &self->m_popUp}};
        default: return {};
        }
    }
    QString textToolKey(TextTool tool) const override
    {
        return tool == ToneTool && m_fault != NoKey ? QStringLiteral("contract") : QString();
    }
    QTextEdit *currentTextEdit() const override { return m_current; }
    void insertPopUpMark() override
    {
        if (m_fault == NoPopUp)
            CPageEditorBase::insertPopUpMark();
    }
    void importText(const struKeWenZiLiao &text) override
    {
        if (m_fault == NoImport)
            CPageEditorBase::importText(text);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && m_fault != BoxNeverChosen)
            m_current = qobject_cast<QTextEdit *>(watched);
        return false;
    }
    void loadPage(const QString &, const QString &) override
    {
        // A row made while loading, as the page's rows are.
        auto *row = new QLineEdit(this);
        row->setObjectName(QStringLiteral("lineEdit_row"));
        if (m_fault != ShortField)
            PageLayoutTools::wholeText(row);
    }
    void savePage(const QString &, const QString &) override {}

private:
    Fault m_fault;
    QTextEdit *m_current = nullptr;
    CWenZhangTanKuangDialog m_popUp;
};

} // namespace

class TstPageEditorContract : public QObject
{
    Q_OBJECT

private slots:
    void forgottenPartsAreNamed_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("problem");   // "" for none
        QTest::newRow("kept") << int(None) << "";
        QTest::newRow("tone without key") << int(NoKey) << "the tone tool has no key";
        QTest::newRow("tools without a box") << int(NoBox) << "the placeholder tool is named but the editor has no text box";
        QTest::newRow("box never chosen") << int(BoxNeverChosen) << "the tone tool gets no text box";
        QTest::newRow("pop-up left to the base") << int(NoPopUp) << "insertPopUpMark is left to the base";
        QTest::newRow("import left to the base") << int(NoImport) << "importText is left to the base";
        QTest::newRow("object name") << int(WrongName) << "object name \"CSomethingElse\" is not the class name";
        QTest::newRow("media key of no row") << int(MediaNoRow) << "media key \"contract\" has no row";
        QTest::newRow("media key of another editor") << int(MediaWrongAnswerer)
                                                     << "media key \"wenzhang\" is answered by CWenZhangDialog";
        QTest::newRow("the window's own key") << int(MediaWindowKey) << "media key \"blockTuPian\" is the window's own";
        QTest::newRow("a pop-up answering its key") << int(MediaPopUp) << "";
        QTest::newRow("a field that cuts long texts") << int(ShortField) << "the field \"lineEdit_row\" cuts texts at 32767";
    }
    void forgottenPartsAreNamed()
    {
        QFETCH(int, fault);
        QFETCH(QString, problem);
        CContractEditor editor{Fault(fault)};
        editor.load("contract", QString());
        const QStringList problems = PageEditorContract::problems(&editor);
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
            return;
        }
        bool named = false;
        for (const QString &p : problems)
            named = named || p.startsWith(problem);
        QVERIFY2(named, qPrintable(problems.join("; ")));
    }
};

QTEST_MAIN(TstPageEditorContract)
#include "tst_pageeditorcontract.moc"
