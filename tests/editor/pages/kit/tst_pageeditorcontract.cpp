// The contract check every editor's test runs: it names what an editor forgot (a tool without
// its key, a tool without a text box, a routine left to the base, an object name that is not
// the class name, a visit that changed a file, a folder, a course record or a template type,
// or moved the page) and says nothing about an editor that keeps the contract.

#include <QtTest>
#include <QDir>
#include <QLineEdit>
#include <QTextEdit>

#include "cpageeditorbase.h"
#include "editorglobals.h"
#include "mediaanswer.h"
#include "pageeditorcontract.h"
#include "pagelayouttools.h"
#include "pageliteralwriter.h"
#include "pagetemplates.h"

namespace {

// Each value but None breaks or bends one part of CContractEditor, so one class can stand for
// every case. MediaPopUp and AsksToMoveWhileLoading are allowed behaviour too: their rows expect
// no problem.
enum Fault { None, NoKey, NoBox, BoxNeverChosen, NoPopUp, NoImport, WrongName, MediaNoRow, MediaWrongAnswerer,
             MediaWindowKey, MediaPopUp, ShortField, MovesWhileLoading, TypeWhileLoading, WritesWhileLoading,
             FolderWhileBuilding, AsksToMoveWhileLoading, WrittenWhenLeft };

// The article pop-up: it answers its own key.
class CWenZhangTanKuangDialog : public QDialog, public MediaAnswer
{
public:
    // The class has no Q_OBJECT, so its meta-object still says QDialog; only the object name
    // carries its own name.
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
        // WrongName changes nothing but this name, and the expected problem quotes it.
        setObjectName(fault == WrongName ? "CSomethingElse" : "CContractEditor");
        // With NoBox the editor has no QTextEdit child and m_current stays null, though
        // textTools() still names tools that need a box.
        if (fault != NoBox) {
            for (const char *name : {"textEdit_title", "textEdit_body"}) {
                auto *box = new QTextEdit(this);
                box->setObjectName(name);
                // The boxes' focus events reach eventFilter() only through this; without it
                // m_current would never be set.
                box->installEventFilter(this);
            }
        }
    }
    // The same four tools are named whatever the fault, so that a missing key, box or routine
    // contradicts what the editor promises.
    TextTools textTools() const override
    {
        return ToneTool | PlaceholderTool | PopUpTool | ImportTextTool;
    }
    QList<MediaTarget> mediaTargets() const override
    {
        // The method is const but a target takes a non-const answerer, hence the cast.
        auto *self = const_cast<CContractEditor *>(this);
        // Each key is wrong in its own way, as the rows below expect: "contract" has no row,
        // "wenzhang" is answered by another class, and "blockTuPian" belongs to the window.
        // "wenzhangTanKuang" is right, because the pop-up and not the editor is given as its
        // answerer.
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
        // Only the tone tool has a key. The others return a null string, which the "kept" row
        // shows to be no fault.
        return tool == ToneTool && m_fault != NoKey ? QStringLiteral("contract") : QString();
    }
    QTextEdit *currentTextEdit() const override { return m_current; }
    void insertPopUpMark() override
    {
        // An override cannot be taken away at run time, so forwarding to the base stands for an
        // editor that never wrote one. In the other cases the empty body counts as the editor's
        // own routine.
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
        // Only FocusIn changes the current box, so it stays chosen when the focus moves on.
        // BoxNeverChosen leaves it null although both boxes exist.
        if (event->type() == QEvent::FocusIn && m_fault != BoxNeverChosen)
            m_current = qobject_cast<QTextEdit *>(watched);
        // The event is only watched; returning true would keep it from the box.
        return false;
    }
    void loadPage(const QString &, const QString &dataFile) override
    {
        // A row made while loading, as the page's rows are.
        auto *row = new QLineEdit(this);
        row->setObjectName(QStringLiteral("lineEdit_row"));
        // A QLineEdit holds 32767 characters by default. ShortField leaves that limit in place,
        // and the expected problem names both the number and the field.
        if (m_fault != ShortField)
            PageLayoutTools::wholeText(row);
        if (m_fault == MovesWhileLoading) {
            // Calls the template routine directly instead of movePageFolder(), which refuses
            // during a load. Three rows use this one fault, for the signal, the folder and the
            // course record.
            PageTemplates::changeNeiRongMuBan(QStringLiteral("/contract/variant2/"), 2);
            emit updateKeWenNeiRongInfoListSignal(QStringLiteral("/contract/variant2/"), 2);
        } else if (m_fault == TypeWhileLoading) {
            PageTemplates::setMuBanType(QStringLiteral("contract"), 2);
        } else if (m_fault == WritesWhileLoading) {
            // One space appended after the literal changes the file's bytes but not the data it
            // holds.
            QFile file(dataFile);
            if (file.open(QIODevice::Append))
                file.write(" ");
        } else if (m_fault == AsksToMoveWhileLoading) {
            // Refused by the kit: nothing moves.
            moveRefused = !movePageFolder(QStringLiteral("/contract/variant2/"), 2);
        }
    }
    void savePage(const QString &, const QString &dataFile) override
    {
        if (m_fault == FolderWhileBuilding) {
            // For ".../contract/js/json.js" the first build makes ".../contract/made1". The
            // counter gives each build a new name, since mkpath on a folder already there would
            // change nothing.
            QDir().mkpath(QFileInfo(dataFile).absolutePath() + QStringLiteral("/../made%1").arg(++m_built));
        } else if (m_fault == WrittenWhenLeft) {
            // Built otherwise each time: the page left unchanged is written anew.
            PageLiteralWriter w(QStringLiteral("contractData"));
            // The first build writes "1" and the next "2", so no two builds of an untouched page
            // are equal.
            w.beginObject().member("built", QString::number(++m_built)).endObject();
            writePageData(dataFile, w);
        }
    }

public:
    // Starts false, so true proves both that the load reached the call and that the call was
    // refused.
    bool moveRefused = false;
    // The same call as in loadPage(), for use once the load is over.
    bool move(const QString &subDir, int variant) { return movePageFolder(subDir, variant); }

private:
    Fault m_fault;
    int m_built = 0;
    QTextEdit *m_current = nullptr;
    // A member without a parent: the pointer mediaTargets() hands out is valid as long as the
    // editor lives.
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
        // Compared as the beginning of a problem, so a row can stop where a changing path or id
        // follows, as in "a visit made \"".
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
        QTest::newRow("a load that moves its page") << int(MovesWhileLoading) << "a visit asks the window to move the page";
        QTest::newRow("a load that makes its variant's folder") << int(MovesWhileLoading) << "a visit made \"";
        QTest::newRow("a load that changes the page's record") << int(MovesWhileLoading) << "a visit changed the course record \"page ";
        QTest::newRow("a load that sets a template type") << int(TypeWhileLoading) << "a visit left the course record \"template type contract 2\"";
        QTest::newRow("a load that writes the page's file") << int(WritesWhileLoading) << "a visit changed \"/vemoyw/html/";
        QTest::newRow("a page built that makes a folder") << int(FolderWhileBuilding) << "a visit made \"";
        QTest::newRow("a move asked through the kit while loading") << int(AsksToMoveWhileLoading) << "";
        QTest::newRow("a page left unchanged that is written") << int(WrittenWhenLeft) << "a visit changed \"/vemoyw/html/";
    }
    void forgottenPartsAreNamed()
    {
        QFETCH(int, fault);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // An editor that moves its page makes the variant's folder in the course: never
        // outside the test's own folder.
        strCurProjectPath = dir.path();
        const QString file = dir.path() + "/contract3000001/contract/js/json.js";
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile data(file);
        QVERIFY(data.open(QIODevice::WriteOnly) && data.write("contractData = {title:\"标题\"}") > 0);
        // Closing flushes the bytes, so the editor finds the whole file.
        data.close();
        // The braces matter: with round brackets this line would declare a function.
        CContractEditor editor{Fault(fault)};
        editor.load("contract", file);
        const QStringList problems = PageEditorContract::visitChanges(&editor) + PageEditorContract::problems(&editor);
        if (problem.isEmpty()) {
            // A row without a problem needs both checks to be silent, while the other rows need
            // just one matching entry and accept further ones.
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
            return;
        }
        bool named = false;
        for (const QString &p : problems)
            named = named || p.startsWith(problem);
        QVERIFY2(named, qPrintable(problems.join("; ")));
    }

    // The teacher's choice of a variant moves the page (its folder made, the records and the
    // window told); the same call while the page is read moves nothing.
    void onlyTheTeacherMovesAPage()
    {
        QTemporaryDir dir;
        strCurProjectPath = dir.path();
        iCurKeWenId = 1;
        iCurLanMuId = 2;
        // Cleared first, so no field of an earlier page remains in this global record.
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        curKeWenNeiRongInfo.iNeiRongId = 7;
        curKeWenNeiRongInfo.strHtmlDir = "contract7";
        curKeWenNeiRongInfo.strHtmlSubDir = "/contract/";
        // The path repeats the ids and the folder name set above: lesson 1, column 2, "contract7".
        const QString page = dir.path() + "/vemoyw/html/1/2/contract7";
        QVERIFY(QDir().mkpath(page + "/contract/js"));
        CContractEditor editor{AsksToMoveWhileLoading};
        // Made before load(), so a signal sent during the load would be counted.
        QSignalSpy moved(&editor, &CPageEditorBase::updateKeWenNeiRongInfoListSignal);
        editor.load("contract", page + "/contract/js/json.js");
        // Without this the checks below would also pass if the load had never asked to move.
        QVERIFY(editor.moveRefused);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, QString("/contract/"));
        QVERIFY(!QFileInfo::exists(page + "/contract/variant2"));

        // The arguments are those refused during the load; only the moment differs.
        QVERIFY(editor.move("/contract/variant2/", 2));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first(), (QVariantList{"/contract/variant2/", 2}));
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, QString("/contract/variant2/"));
        QCOMPARE(curKeWenNeiRongInfo.iVariant, 2);
        QVERIFY(QFileInfo(page + "/contract/variant2").isDir());
    }
};

QTEST_MAIN(TstPageEditorContract)
#include "tst_pageeditorcontract.moc"
