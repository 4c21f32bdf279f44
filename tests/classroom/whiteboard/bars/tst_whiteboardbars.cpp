// The whiteboard's bars: which buttons they show, their check marks and enabled states, and
// what the property bars report.
#include "vemowhiteboard_colorbutton.h"
#include "vemowhiteboard_colortoolbar.h"
#include "vemowhiteboard_fonttoolbar.h"
#include "vemowhiteboard_penwidthbutton.h"
#include "vemowhiteboard_penwidthtoolbar.h"
#include "vemowhiteboardshapetoolbar.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardtoolbarfirst.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QtTest>

namespace {

// Replaces the colour dialog, which would otherwise wait for a user. An unset dialogAnswer is an
// invalid QColor, the same as a cancelled dialog.
class TestColorBar : public VEMOWhiteBoard_ColorToolBar
{
public:
    QColor dialogAnswer;

protected:
    QColor chooseColor() override { return dialogAnswer; }
};

// The cast is unchecked and relies on the group holding nothing but swatches; the more button is
// not in it. The index follows the order of addColor() calls and must exist.
VEMOWhiteBoard_ColorButton *swatch(VEMOWhiteBoard_ColorToolBar &bar, int index)
{
    return static_cast<VEMOWhiteBoard_ColorButton *>(bar.buttonGroup()->buttons().at(index));
}

// Lists the tool buttons in layout order. isVisibleTo() tells whether a button would show if the
// bar did, so the bar itself need not be shown. Spacers have no widget and drop out through the
// null cast.
QList<QToolButton *> shownButtons(QWidget *bar)
{
    QList<QToolButton *> shown;
    auto *layout = bar->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto *button = qobject_cast<QToolButton *>(layout->itemAt(i)->widget());
        if (button && button->isVisibleTo(bar))
            shown.append(button);
    }
    return shown;
}

} // namespace

class TestWhiteBoardBars : public QObject
{
    Q_OBJECT

private slots:
    void firstBarShowsFiveButtons()
    {
        VEMOWhiteBoardToolBarFirst bar;
        QStringList labels;
        for (QToolButton *button : shownButtons(&bar))
            labels.append(button->text());
        QCOMPARE(labels, QStringList({"批注", "画板", "截图", "计时", "点名"}));
        // Watched to see that a click on the board button does not set off a neighbour's signal as
        // well.
        QSignalSpy zoom(&bar, &VEMOWhiteBoardToolBarFirst::zoomInButtonClicked);
        QSignalSpy board(&bar, &VEMOWhiteBoardToolBarFirst::whiteBoardButtonClicked);
        bar.findChild<QToolButton *>(QStringLiteral("toolButton_whiteBoard"))->click();
        QCOMPARE(board.size(), 1);
        QCOMPARE(zoom.size(), 0);
    }

    void toolBarSignals_data()
    {
        QTest::addColumn<QString>("button");
        // The signal differs from row to row, so it travels as the text that SIGNAL() makes. A
        // misspelled name would leave the spy invalid and empty, and its row would fail.
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("pen") << "toolButton_toolPen" << QByteArray(SIGNAL(toolPenButtonClicked()));
        QTest::newRow("eraser") << "toolButton_toolEraser" << QByteArray(SIGNAL(toolEraserButtonClicked()));
        QTest::newRow("select") << "toolButton_toolSelect" << QByteArray(SIGNAL(toolSelectButtonClicked()));
        QTest::newRow("shape") << "toolButton_toolShape" << QByteArray(SIGNAL(toolShapeButtonClicked()));
        QTest::newRow("text") << "toolButton_toolText" << QByteArray(SIGNAL(toolTextButtonClicked()));
        QTest::newRow("picture") << "toolButton_toolPixmap" << QByteArray(SIGNAL(toolPixmapButtonClicked()));
        QTest::newRow("undo") << "toolButton_undo" << QByteArray(SIGNAL(undoButtonClicked()));
        QTest::newRow("redo") << "toolButton_redo" << QByteArray(SIGNAL(redoButtonClicked()));
        QTest::newRow("clear") << "toolButton_eraseAll" << QByteArray(SIGNAL(eraseAllButtonClicked()));
        QTest::newRow("save") << "toolButton_save" << QByteArray(SIGNAL(saveButtonClicked()));
        QTest::newRow("exit") << "toolButton_close" << QByteArray(SIGNAL(closeButtonClicked()));
    }

    void toolBarSignals()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        VEMOWhiteBoardToolBar bar;
        QSignalSpy spy(&bar, signal.constData());
        bar.findChild<QToolButton *>(button)->click();
        QCOMPARE(spy.size(), 1);
    }

    void toolBarCheckMarks()
    {
        VEMOWhiteBoardToolBar bar;
        QToolButton *pen = bar.button("toolButton_toolPen");
        QToolButton *eraser = bar.button("toolButton_toolEraser");
        QToolButton *text = bar.button("toolButton_toolText");
        // The eraser goes first, so that the pen's click has a check mark to take away.
        eraser->click();
        QVERIFY(eraser->isChecked());
        pen->click();
        QVERIFY(pen->isChecked());
        QVERIFY(!eraser->isChecked());
        // Text has no check mark: the pen keeps it.
        text->click();
        QVERIFY(pen->isChecked());
        // 9 matches no checkable tool, so the mark stays on the pen. Further down 1 moves it to
        // select, and 4 again leaves it where it is.
        bar.setCurrentTool(9);
        QVERIFY(pen->isChecked());
        bar.setCurrentTool(1);
        QVERIFY(bar.button("toolButton_toolSelect")->isChecked());
        QVERIFY(!pen->isChecked());
        bar.setCurrentTool(4);
        QVERIFY(bar.button("toolButton_toolSelect")->isChecked());
    }

    void emptyHistoryGraysUndo()
    {
        VEMOWhiteBoardToolBar bar;
        // The bar is not shown, so it gets a size here; the buttons need their final places for
        // the areas measured below.
        bar.resize(bar.minimumSizeHint());
        bar.setCanUndo(false);
        bar.setCanRedo(true);
        QToolButton *undo = bar.button("toolButton_undo");
        QVERIFY(!undo->isEnabled());
        QVERIFY(bar.button("toolButton_redo")->isEnabled());
        // What the teacher sees: the label of the disabled button in gray, the other in white.
        const QImage image = bar.grab().toImage();
        // Leaves out the top 36 pixels of the button, so that just the strip with the label is
        // measured.
        const QRect undoArea = undo->geometry().adjusted(0, 36, 0, 0);
        const QRect redoArea = bar.button("toolButton_redo")->geometry().adjusted(0, 36, 0, 0);
        // Takes the brightest pixel instead of an average, because the thin strokes of a label
        // cover little of the area. bottom() and right() still belong to a QRect, hence the <=.
        // Widget coordinates are used as pixel coordinates, which holds at a device pixel ratio of
        // 1.
        const auto brightest = [&](const QRect &area) {
            int best = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    best = qMax(best, qGray(image.pixel(x, y)));
            return best;
        };
        // The limits lie apart, below 200 for the gray label and above 230 for the white one, so
        // small differences in font smoothing do not matter. A failure prints the value measured.
        QVERIFY2(brightest(undoArea) < 200, qPrintable(QString::number(brightest(undoArea))));
        QVERIFY2(brightest(redoArea) > 230, qPrintable(QString::number(brightest(redoArea))));
    }

    void shapeBarSignals()
    {
        VEMOWhiteBoardShapeToolBar bar;
        QStringList order;
        // The order on the bar counts, not just the set of buttons: shownButtons() walks the
        // layout from its start.
        const QStringList names = {"toolButton_rect", "toolButton_ellipse", "toolButton_isoscelesTriangle",
                                   "toolButton_rightAngleTriangle", "toolButton_line", "toolButton_wavyLine"};
        QSignalSpy rect(&bar, &VEMOWhiteBoardShapeToolBar::rectButtonClicked);
        QSignalSpy wavy(&bar, &VEMOWhiteBoardShapeToolBar::wavyLineButtonClicked);
        for (QToolButton *button : shownButtons(&bar))
            order.append(button->objectName());
        QCOMPARE(order, names);
        bar.findChild<QToolButton *>(QStringLiteral("toolButton_rect"))->click();
        bar.findChild<QToolButton *>(QStringLiteral("toolButton_wavyLine"))->click();
        QCOMPARE(rect.size(), 1);
        QCOMPARE(wavy.size(), 1);
    }

    void colourBar()
    {
        TestColorBar bar;
        for (const char *colour : {"#FF0000", "#29CC29", "#00BFFF"})
            bar.addColor(QColor(QLatin1String(colour)));
        // Swatches in their order, the more button last.
        QCOMPARE(bar.layout()->indexOf(swatch(bar, 2)), 2);
        // Adding a swatch puts it in front of the more button, so three swatches push that button
        // to index 3.
        QCOMPARE(bar.layout()->indexOf(bar.moreButton()), 3);
        QSignalSpy chosen(&bar, &VEMOWhiteBoard_ColorToolBar::selectedColorChanged);
        swatch(bar, 1)->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.last().first().value<QColor>(), QColor(QStringLiteral("#29CC29")));
        QVERIFY(swatch(bar, 1)->isChecked());
        // The colour already chosen: nothing.
        bar.setSelectedColor(QColor(QStringLiteral("#29CC29")));
        QCOMPARE(chosen.size(), 1);
        QVERIFY(swatch(bar, 1)->isChecked());
        // From the dialog, a colour no swatch has: reported, and no swatch stays checked.
        bar.dialogAnswer = QColor(1, 2, 3);
        bar.moreButton()->click();
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(bar.selectedColor(), QColor(1, 2, 3));
        // Swatch 1 was checked until the dialog's answer, so the loop shows that its mark was
        // really taken away.
        for (QAbstractButton *button : bar.buttonGroup()->buttons())
            QVERIFY(!button->isChecked());
        // A cancelled dialog changes nothing.
        bar.dialogAnswer = QColor();
        bar.moreButton()->click();
        QCOMPARE(chosen.size(), 2);
        // Sizes: swatches before and after the change take the new size.
        bar.setButtonFixedSize(QSize(36, 36));
        // Added after the size was set: the bar has to remember the size for this fourth swatch,
        // index 3, as well as apply it to the earlier ones.
        bar.addColor(Qt::black);
        QCOMPARE(swatch(bar, 0)->size(), QSize(36, 36));
        QCOMPARE(swatch(bar, 3)->size(), QSize(36, 36));
        QCOMPARE(bar.moreButton()->size(), QSize(36, 36));
    }

    void penWidthBar()
    {
        VEMOWhiteBoard_PenWidthToolBar bar;
        // The first number is the width that the bar reports and looks for: the second button,
        // added with 4 and 6, reports 4.
        bar.addPenWidth(2, 4);
        bar.addPenWidth(4, 6);
        QSignalSpy widths(&bar, &VEMOWhiteBoard_PenWidthToolBar::selectedPenWidthChanged);
        QAbstractButton *second = bar.buttonGroup()->buttons().at(1);
        second->click();
        // A click on the button already checked reports its width again, unlike choosing the same
        // colour in the colour bar, so two signals are expected.
        second->click();
        QCOMPARE(widths.size(), 2);
        QCOMPARE(widths.last().first().toInt(), 4);
        // A width without a button keeps the check; a set width reports nothing.
        bar.setSelectedPenWidth(5);
        QVERIFY(second->isChecked());
        bar.setSelectedPenWidth(2);
        QVERIFY(bar.buttonGroup()->buttons().at(0)->isChecked());
        QCOMPARE(widths.size(), 2);
    }

    void fontBar()
    {
        VEMOWhiteBoard_FontToolBar bar;
        QSignalSpy fonts(&bar, &VEMOWhiteBoard_FontToolBar::selectedFontChanged);
        QFont font;
        font.setPixelSize(20);
        // Unlike the pen width bar, this one reports a font set from code, once and only if it
        // differs from the current one. Updating the size box along the way must not add a second
        // signal.
        bar.setSelectedFont(font);
        QCOMPARE(fonts.size(), 1);
        QCOMPARE(bar.sizeBox()->currentText(), QStringLiteral("20"));
        bar.setSelectedFont(font);
        QCOMPARE(fonts.size(), 1);
        // A size the box has no entry for: the box stays, the font has it.
        font.setPixelSize(21);
        bar.setSelectedFont(font);
        QCOMPARE(bar.sizeBox()->currentText(), QStringLiteral("20"));
        QCOMPARE(bar.selectedFont().pixelSize(), 21);
        // Counted from here, so the checks do not depend on how many signals the font changes
        // above have sent. Bold, underline and size then add one each, which makes before + 3.
        const int before = fonts.size();
        bar.boldButton()->click();
        QCOMPARE(fonts.size(), before + 1);
        QVERIFY(bar.selectedFont().bold());
        bar.underlineButton()->click();
        QVERIFY(bar.selectedFont().underline());
        // Emitted by hand as if the user had picked 30, since changing the box from code does not
        // send textActivated.
        bar.sizeBox()->textActivated(QStringLiteral("30"));
        QCOMPARE(bar.selectedFont().pixelSize(), 30);
        QCOMPARE(fonts.size(), before + 3);
    }
};

QTEST_MAIN(TestWhiteBoardBars)
#include "tst_whiteboardbars.moc"
