// The capture's colour, pen-width and text panels and its tool bar: what each reports and
// what it shows checked.
#include "vemocapturescreen_colorbutton.h"
#include "vemocapturescreen_colorpanel.h"
#include "vemocapturescreen_penwidthbutton.h"
#include "vemocapturescreen_penwidthpanel.h"
#include "vemocapturescreen_textpanel.h"
#include "vemocapturescreentoolbar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Gives the index in the panel's own order, or -1 when no swatch is checked.
int checkedSwatch(const VEMOCaptureScreen_ColorPanel &panel)
{
    const auto swatches = panel.swatches();
    for (int i = 0; i < swatches.size(); ++i)
        if (swatches.at(i)->isChecked())
            return i;
    return -1;
}

// Answers the colour question with a preset value, so no dialog opens and blocks the test. An
// answer left at its default is an invalid colour, the same as cancelling.
class ScriptedColorPanel : public VEMOCaptureScreen_ColorPanel
{
public:
    QColor answer;

protected:
    QColor chooseColor() override { return answer; }
};

} // namespace

// Each slot builds its own panel, so no selection carries over; colorPanel runs once for each row
// of colorPanel_data.
class TestCapturePanels : public QObject
{
    Q_OBJECT
private slots:
    void colorPanel_data();
    void colorPanel();
    void colorSwatchClicks();
    void penWidthPanel();
    void textPanelMirrorsFont();
    void textPanelControls();
    void toolBar();
};

void TestCapturePanels::colorPanel_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("checked");
    // Red and grey are the first and last of the six swatches; -1 expects that a colour outside
    // the palette leaves none checked.
    QTest::newRow("red") << QColor("#FF0000") << 0;
    QTest::newRow("grey") << QColor("#666666") << 5;
    QTest::newRow("outside the palette") << QColor("#123456") << -1;
}

void TestCapturePanels::colorPanel()
{
    QFETCH(QColor, colour);
    QFETCH(int, checked);
    VEMOCaptureScreen_ColorPanel panel;
    QCOMPARE(panel.swatches().size(), 6);
    // Starts from a colour that is in none of the rows, so each row is a real change. The spy is
    // made afterwards and does not count this call.
    panel.setSelectedColor(QColor("#29CC29"));
    QSignalSpy spy(&panel, &VEMOCaptureScreen_ColorPanel::selectedColorChanged);
    panel.setSelectedColor(colour);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().value<QColor>(), colour);
    QCOMPARE(checkedSwatch(panel), checked);
}

void TestCapturePanels::colorSwatchClicks()
{
    ScriptedColorPanel panel;
    QSignalSpy spy(&panel, &VEMOCaptureScreen_ColorPanel::selectedColorChanged);
    panel.swatches().at(2)->click();
    panel.swatches().at(2)->click();   // the checked one again: reported again
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).first().value<QColor>(), QColor("#00BFFF"));
    QCOMPARE(checkedSwatch(panel), 2);
    panel.answer = QColor(1, 2, 3);
    // The colour (1, 2, 3) matches no swatch, so the earlier check on swatch 2 must go.
    panel.moreButton()->click();
    QCOMPARE(spy.size(), 3);
    QCOMPARE(checkedSwatch(panel), -1);
    panel.answer = QColor();   // cancelled
    panel.moreButton()->click();
    // An invalid colour must not be reported, so the count stays at 3.
    QCOMPARE(spy.size(), 3);
}

void TestCapturePanels::penWidthPanel()
{
    VEMOCaptureScreen_PenWidthPanel panel;
    const auto buttons = panel.buttons();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons.at(2)->penWidth(), 6);
    QCOMPARE(buttons.at(2)->dotRadius(), 8);
    QSignalSpy spy(&panel, &VEMOCaptureScreen_PenWidthPanel::selectedPenWidthChanged);
    // The buttons carry the widths 2, 4 and 6 in this order, so 4 checks the middle one.
    panel.setSelectedPenWidth(4);
    QVERIFY(buttons.at(1)->isChecked());
    panel.setSelectedPenWidth(3);   // no such button: the check stays
    QVERIFY(buttons.at(1)->isChecked());
    // Setting the width from code is silent, unlike the colour panel's setter, which emits. Only
    // the clicks below are reported, even when the button is already checked.
    QCOMPARE(spy.size(), 0);
    buttons.at(0)->click();
    buttons.at(0)->click();
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.last().first().toInt(), 2);
}

void TestCapturePanels::textPanelMirrorsFont()
{
    VEMOCaptureScreen_TextPanel panel;
    QSignalSpy spy(&panel, &VEMOCaptureScreen_TextPanel::selectedFontChanged);
    QFont font;
    font.setPixelSize(20);
    // A weight of 63 is already enough to check the bold button.
    font.setWeight(63);
    font.setItalic(true);
    panel.setSelectedFont(font);
    QCOMPARE(spy.size(), 1);
    QVERIFY(panel.boldButton()->isChecked());
    QVERIFY(panel.italicButton()->isChecked());
    QVERIFY(!panel.underlineButton()->isChecked());
    QCOMPARE(panel.sizeBox()->currentText(), QStringLiteral("20"));
    panel.setSelectedFont(font);   // the same font: nothing
    QCOMPARE(spy.size(), 1);

    // Setting a point size resets the pixel size to -1, which the box cannot show, so it keeps its
    // last valid entry.
    QFont noPixelSize = font;
    noPixelSize.setPointSize(11);   // pixel size -1
    panel.setSelectedFont(noPixelSize);
    QCOMPARE(panel.sizeBox()->currentText(), QStringLiteral("20"));
}

void TestCapturePanels::textPanelControls()
{
    VEMOCaptureScreen_TextPanel panel;
    QFont font;
    font.setPixelSize(20);
    font.setWeight(63);
    panel.setSelectedFont(font);
    // Made after the font is set, so the counts below cover only what the controls report.
    QSignalSpy spy(&panel, &VEMOCaptureScreen_TextPanel::selectedFontChanged);
    panel.boldButton()->click();   // unchecks: weight 50
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.last().first().value<QFont>().weight(), 50);
    panel.underlineButton()->click();
    QCOMPARE(spy.size(), 2);
    QVERIFY(spy.last().first().value<QFont>().underline());
    // Choosing the size already set reports nothing; another size does.
    const int same = panel.sizeBox()->findText(QStringLiteral("20"));
    // The signal is emitted by hand to stand for a user's choice, because changing the box from
    // code does not send textActivated.
    emit panel.sizeBox()->textActivated(panel.sizeBox()->itemText(same));
    QCOMPARE(spy.size(), 2);
    emit panel.sizeBox()->textActivated(QStringLiteral("36"));
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.last().first().value<QFont>().pixelSize(), 36);
    QCOMPARE(panel.sizeBox()->count(), 15);
}

void TestCapturePanels::toolBar()
{
    VEMOCaptureScreenToolBar bar;
    QCOMPARE(bar.size(), QSize(560, 56));
    // The bar is never shown, so isVisible() would be false for every button. isHidden() is true
    // only for those hidden explicitly.
    for (const char *hidden : {"toolButton_share", "toolButton_toolTriangle", "toolButton_toolEraser"})
        QVERIFY(bar.button(QLatin1String(hidden))->isHidden());
    QCOMPARE(bar.button(QStringLiteral("toolButton_toolPen"))->text(), QStringLiteral("笔"));
    // Tool numbers select buttons by position, and 3 is the arrow. The numbers 9 and -1 try both
    // ends outside the range, and neither may clear the check.
    bar.setCurrentTool(3);
    QVERIFY(bar.button(QStringLiteral("toolButton_toolArrow"))->isChecked());
    bar.setCurrentTool(9);   // no such tool: the arrow stays
    bar.setCurrentTool(-1);
    QVERIFY(bar.button(QStringLiteral("toolButton_toolArrow"))->isChecked());
    QSignalSpy finish(&bar, &VEMOCaptureScreenToolBar::finishButtonClicked);
    QSignalSpy text(&bar, &VEMOCaptureScreenToolBar::toolTextButtonClicked);
    bar.button(QStringLiteral("toolButton_finish"))->click();
    bar.button(QStringLiteral("toolButton_toolText"))->click();
    QCOMPARE(finish.size(), 1);
    QCOMPARE(text.size(), 1);
    bar.setUndoButtonEnabled(false);
    QVERIFY(!bar.button(QStringLiteral("toolButton_undo"))->isEnabled());
}

// QTEST_MAIN creates the application object that widgets need before they can be built. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCapturePanels)
#include "tst_capturepanels.moc"
