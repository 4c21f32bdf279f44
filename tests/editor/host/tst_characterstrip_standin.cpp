// The editor window's character strip against the platform stand-in, with stand-in editors of
// the new-character cards and the pinyin words: filling the strip when such a page opens,
// switching, adding, deleting and dragging sub-pages, and saving them in strip order.

#include "stripwindowfixture.h"

using namespace StripFixture;

class TstCharacterStripStandin : public QObject
{
    Q_OBJECT

private:
    WindowFixture f;

    CardEditor *cards() const { return f.editor<CardEditor>("shengzi"); }
    WordsEditor *words() const { return f.editor<WordsEditor>("ydPinYinZiCi"); }
    QStringList stripTexts() const { return WindowFixture::textsOf(f.characterLabels()); }
    static const QString &currentStyle()
    {
        static const QString style = "QLabel{border:1px solid #3394ff;border-radius:4px;color:#3394ff;}";
        return style;
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        WindowFixture::registerEditors();
        f.installRunners();
    }
    void cleanupTestCase() { WindowFixture::removeRunners(); }
    void init()
    {
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.openLesson(0, 0);
    }
    void cleanup() { f.close(); }

    void aCardPageFillsTheStrip()
    {
        f.openPage(2002, "shengzi");
        QVERIFY(!f.child("frame_shengzi")->isHidden());
        QCOMPARE(stripTexts(), (QStringList{"天", "地", "人"}));
        CardEditor *editor = cards();
        // The last card is on screen.
        QCOMPARE(editor->current, f.characterLabel("人"));
        QCOMPARE(editor->index, 2);
        QCOMPARE(editor->form->text(), QStringLiteral("人们"));
        QCOMPARE(f.characterLabel("人")->styleSheet(), currentStyle());
        QVERIFY(f.characterLabel("天")->styleSheet() != currentStyle());
        QCOMPARE(f.characterLabel("天")->size(), QSize(36, 36));
        // Every label has a name of its own.
        QSet<QString> names;
        for (QLabel *label : f.characterLabels())
            names.insert(label->objectName());
        QCOMPARE(names.size(), 3);
        // A hand-made file's markup in a character shows as text.
        for (QLabel *label : f.characterLabels())
            QCOMPARE(label->textFormat(), Qt::PlainText);

        // Another page hides the strip; the card page again shows its cards once.
        press(f.pageLabel("shizibiao"));
        QVERIFY(f.child("frame_shengzi")->isHidden());
        press(f.pageLabel("shengzi"));
        QCoreApplication::processEvents();
        QCOMPARE(stripTexts(), (QStringList{"天", "地", "人"}));
    }

    // A page of many cards: one label per card in page order, each with a name of its own and
    // on show with the strip; only the last (the card on screen) has the current look.
    void aLongCardPageFillsTheStrip()
    {
        QStringList characters;
        QString data = "szData = {cards:[";
        for (int i = 0; i < 150; ++i) {
            characters << QString(QChar(0x4e00 + i));
            data += QString("{c:\"%1\",note:\"\"},").arg(characters.last());
        }
        data += "]}";
        QVERIFY(HostFixture::writeFile(dataFileOf(f.project, "shiZi3201"), data.toUtf8()));
        f.openPage(2002, "shengzi");
        QCOMPARE(stripTexts(), characters);
        const QList<QLabel *> labels = f.characterLabels();
        QSet<QString> names;
        for (QLabel *label : labels) {
            names.insert(label->objectName());
            QVERIFY2(label->isVisible(), qPrintable(label->text()));
            QCOMPARE(label->styleSheet() == currentStyle(), label == labels.last());
        }
        QCOMPARE(names.size(), labels.size());
        QCOMPARE(cards()->current, labels.last());
        QCOMPARE(cards()->index, labels.size() - 1);
    }

    void pressingACharacterSwitchesTheCard()
    {
        f.openPage(2002, "shengzi");
        CardEditor *editor = cards();
        editor->form->setText("人们好");
        editor->calls.clear();
        press(f.characterLabel("天"));
        QCOMPARE(editor->calls, (QStringList{"store:人", "clear", "show:天"}));
        QVERIFY(editor->changeLabel);
        QCOMPARE(editor->current, f.characterLabel("天"));
        QCOMPARE(editor->index, 0);
        QCOMPARE(editor->form->text(), QStringLiteral("天空"));
        QCOMPARE(f.characterLabel("天")->styleSheet(), currentStyle());
        QVERIFY(f.characterLabel("人")->styleSheet() != currentStyle());

        // The card on screen pressed again changes nothing.
        editor->calls.clear();
        press(f.characterLabel("天"));
        QVERIFY(editor->calls.isEmpty());

        // The card left keeps what was typed; the page saved on leaving has it.
        press(f.pageLabel("shizibiao"));
        QVERIFY(QString::fromUtf8(HostFixture::readFile(dataFileOf(f.project, "shiZi3201"))).contains("{c:\"人\",note:\"人们好\"}"));
    }

    void theAddButtonAddsEmptyCards()
    {
        f.openPage(2002, "shengzi");
        CardEditor *editor = cards();
        const int rows = editor->emptyRows;
        editor->calls.clear();
        press(f.child("label_add_sz"));
        QCOMPARE(editor->calls, (QStringList{"store:人", "clear"}));
        QCOMPARE(editor->emptyRows, rows + 1);
        QCOMPARE(stripTexts(), (QStringList{"天", "地", "人", "生字"}));
        QCOMPARE(editor->current, f.characterLabels().last());
        QCOMPARE(editor->index, 3);

        // Two more within the same second: every label keeps a name of its own.
        press(f.child("label_add_sz"));
        press(f.child("label_add_sz"));
        QSet<QString> names;
        for (QLabel *label : f.characterLabels()) {
            QVERIFY(label->objectName().startsWith("label_add_sz_"));
            names.insert(label->objectName());
        }
        QCOMPARE(names.size(), 6);
    }

    void deletingTheCardOnScreen()
    {
        f.openPage(2002, "shengzi");
        CardEditor *editor = cards();
        press(f.characterLabel("地"));
        f.answerOk = true;
        f.messages.clear();
        editor->calls.clear();
        f.menu(f.characterLabel("地"), "删除");
        QCOMPARE(f.messages, QStringList{"是否删除该生字？"});
        QCoreApplication::processEvents();
        QCOMPARE(stripTexts(), (QStringList{"天", "人"}));
        QCOMPARE(editor->calls.mid(0, 1), QStringList{"remove:地"});
        QCOMPARE(editor->entries.size(), 2);
        // The card before it is on screen.
        QCOMPARE(editor->current, f.characterLabel("天"));
        QCOMPARE(editor->index, 0);
        QCOMPARE(editor->form->text(), QStringLiteral("天空"));

        // Deleting the first card shows the new first one.
        f.menu(f.characterLabel("天"), "删除");
        QCoreApplication::processEvents();
        QCOMPARE(stripTexts(), QStringList{"人"});
        QCOMPARE(editor->current, f.characterLabel("人"));

        // The last card is never deleted.
        f.messages.clear();
        f.menu(f.characterLabel("人"), "删除");
        QCOMPARE(f.messages, QStringList{"仅剩一个生字，不能删除。"});
        QCOMPARE(stripTexts(), QStringList{"人"});
        QCOMPARE(editor->entries.size(), 1);
    }

    void deletingWithoutACardOnScreenDoesNothing()
    {
        f.openPage(2002, "shengzi");
        CardEditor *editor = cards();
        editor->current = nullptr;
        f.window->deleteShengZiSlot();
        QCoreApplication::processEvents();
        QCOMPARE(stripTexts(), (QStringList{"天", "地", "人"}));
        QCOMPARE(editor->entries.size(), 3);
    }

    void wordPagesKeySubPagesByTheirIds()
    {
        f.openPage(2002, "ydPinYinZiCi");
        WordsEditor *editor = words();
        QCOMPARE(stripTexts(), (QStringList{"学习", "天地"}));
        QCOMPARE(f.characterLabels().at(0)->objectName(), QStringLiteral("label_add_sz_11"));
        QCOMPARE(f.characterLabels().at(1)->objectName(), QStringLiteral("label_add_sz_12"));
        QCOMPARE(editor->current, f.characterLabels().at(1));
        QVERIFY(editor->calls.contains("show:12"));
        QCOMPARE(editor->form->text(), QStringLiteral("天和地"));

        editor->calls.clear();
        press(f.characterLabel("学习"));
        QCOMPARE(editor->calls, (QStringList{"store:12", "clear", "show:11"}));
        QCOMPARE(editor->index, 0);

        // A new word page gets an id no other label has.
        press(f.child("label_add_sz"));
        const QString newName = f.characterLabels().last()->objectName();
        QVERIFY(newName != "label_add_sz_11" && newName != "label_add_sz_12");
        QCOMPARE(editor->calls.last(), QStringLiteral("clear"));

        // Deleting the page on screen removes its record by id; the page before it comes up.
        press(f.characterLabel("天地"));
        f.answerOk = true;
        editor->calls.clear();
        f.menu(f.characterLabel("天地"), "删除");
        QCoreApplication::processEvents();
        QCOMPARE(editor->calls.first(), QStringLiteral("remove:12"));
        QCOMPARE(stripTexts(), (QStringList{"学习", "生字"}));
        QCOMPARE(editor->current, f.characterLabel("学习"));
        QCOMPARE(editor->calls.last(), QStringLiteral("show:11"));
    }

    void draggingACharacterReordersTheSavedCards()
    {
        f.openPage(2002, "shengzi");
        QWidget *strip = f.child("widget_sz");
        QList<QLabel *> labels = f.characterLabels();
        QCOMPARE(labels.at(1)->geometry().left() - labels.at(0)->geometry().left(), 46);
        drag(labels.at(2), strip, labels.at(0)->geometry().center());
        QCOMPARE(stripTexts(), (QStringList{"人", "天", "地"}));
        QCOMPARE(cards()->current, f.characterLabel("人"));
        QCOMPARE(cards()->index, 0);
        QCOMPARE(f.characterLabel("人")->styleSheet(), currentStyle());

        // The cards are written in the strip's order when the page is left.
        press(f.pageLabel("shizibiao"));
        QCOMPARE(QString::fromUtf8(HostFixture::readFile(dataFileOf(f.project, "shiZi3201"))),
                 QStringLiteral("szData = {cards:[{c:\"人\",note:\"人们\"},{c:\"天\",note:\"天空\"},{c:\"地\",note:\"大地\"}]}"));
    }

    void goingFromOneSubPagePageToTheOtherSavesTheFirstInStripOrder()
    {
        f.openPage(2002, "ydPinYinZiCi");
        words()->form->setText("天和地改");
        press(f.pageLabel("shengzi"));
        QCoreApplication::processEvents();
        QCOMPARE(QString::fromUtf8(HostFixture::readFile(dataFileOf(f.project, "ydPinYinZiCi3202"))),
                 QStringLiteral("pyziciJson = {list:[{biaozhi:\"11\",word:\"学习\",note:\"好好学习\"},"
                                "{biaozhi:\"12\",word:\"天地\",note:\"天和地改\"}]}"));
        QCOMPARE(stripTexts(), (QStringList{"天", "地", "人"}));
        // The word page's editor no longer points at a strip label.
        QVERIFY(!words()->current);
    }
};

QTEST_MAIN(TstCharacterStripStandin)
#include "tst_characterstrip_standin.moc"
