// Every form of the programs, opened as laid out, with the programs' font choice: no label,
// button or box may have a text wider than itself (a cut "图片左环绕" reads "图片左环").
#include "fontsubstitution.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QUiLoader>
#include <QtTest>

namespace {

// The build must define VEMO_SOURCE_DIR as a string literal. It carries no closing slash, because
// the users of this path add one themselves.
const QString kSourceDir = QStringLiteral(VEMO_SOURCE_DIR);

QStringList formFiles()
{
    QStringList files;
    for (const QString &top : {"classroom", "editor", "flashplayer", "installer", "platform", "shell", "updater",
                               "vemo", "webshell"}) {
        QDirIterator it(kSourceDir + QLatin1Char('/') + top, {QStringLiteral("*.ui")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // Cuts the source folder and the slash after it, so that "<source>/shell/a.ui" becomes
        // "shell/a.ui". textsFit() puts the same prefix back to open the file.
        while (it.hasNext())
            files << it.next().mid(kSourceDir.size() + 1);
    }
    // QDirIterator promises no order; sorting keeps the test rows the same from run to run.
    files.sort();
    return files;
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    // horizontalAdvance() measures a text as a single line, so each line is measured alone. An
    // empty text gives 0.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString describe(const QWidget *widget, const QString &text, int needed, int available)
{
    // The family and pixel size come from QFontInfo, so they are those of the font really used,
    // while the point size is the one asked for. A cut caused by a wrong substitute shows up in
    // the message.
    return QStringLiteral("%1 %2 \"%3\": needs %4 px, has %5 px (%6 %7pt %8px)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text)
        .arg(needed)
        .arg(available)
        .arg(QFontInfo(widget->font()).family())
        .arg(widget->font().pointSizeF())
        .arg(QFontInfo(widget->font()).pixelSize());
}

// The text of a label as it is drawn: plain, or the text of its rich text.
QString shownText(const QLabel *label, bool *rich)
{
    *rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!*rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Returns one line per problem, or an empty list when everything fits. It reads final widths, so
// the form must have been shown and laid out before the call.
QStringList cutTexts(QWidget *form)
{
    QStringList problems;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // isVisibleTo() ignores whether the form itself is on screen, but skips widgets hidden
        // inside it, such as the pages of a stacked widget that are not current.
        if (!widget->isVisibleTo(form))
            continue;
        // A label or button that reaches over its parent's edge is cut there.
        QWidget *parent = widget->parentWidget();
        const auto *textLabel = qobject_cast<QLabel *>(widget);
        const auto *textButton = qobject_cast<QAbstractButton *>(widget);
        const bool hasText = (textLabel && !textLabel->text().trimmed().isEmpty())
                             || (textButton && !textButton->text().trimmed().isEmpty());
        // The geometry is in the parent's coordinates, whose rectangle starts at 0,0. A label at x
        // 90 with width 20 in a parent 100 wide ends at 110 and is reported. Content of a scroll
        // area is exempt, since it may be larger than its viewport and is scrolled.
        if (hasText && parent
            && !parent->inherits("QAbstractScrollArea") && parent->objectName() != QLatin1String("qt_scrollarea_viewport")
            && !parent->rect().contains(widget->geometry()))
            problems << QStringLiteral("%1 %2: %3,%4 %5x%6 reaches over the edge of %7 (%8x%9)")
                            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                            .arg(widget->x()).arg(widget->y()).arg(widget->width()).arg(widget->height())
                            .arg(parent->objectName()).arg(parent->width()).arg(parent->height());
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            bool rich = false;
            const QString text = shownText(label, &rich);
            if (text.trimmed().isEmpty() || label->wordWrap() || (label->pixmap(Qt::ReturnByValue).width() > 0))
                continue;
            // The margin lies on both sides, the indent on one only. An indent that is not set is
            // negative and counts as 0: with margin 2 and indent -1, a label 100 wide leaves 96
            // for its text.
            const int margin = label->margin() * 2 + qMax(0, label->indent());
            const int needed = widestLine(label->fontMetrics(), text);
            const int available = label->contentsRect().width() - margin;
            // Rich text lays out by its own document margins; only a plain single block is measured.
            if (!rich && needed > available)
                problems << describe(label, text, needed, available);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // The style computes the edit field from this option, so the room taken by the arrow
            // and the frame is already left out of the field's width.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.frame = combo->hasFrame();
            option.subControls = QStyle::SC_All;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            // Every entry is measured, not just the current one, because choosing any of them puts
            // it in the field.
            for (int i = 0; i < combo->count(); ++i) {
                const QString text = combo->itemText(i);
                const int needed = combo->fontMetrics().horizontalAdvance(text);
                if (needed > field.width())
                    problems << describe(combo, text, needed, field.width());
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // The "&" that marks a shortcut letter is not drawn as a character, so it must not add
            // to the width.
            const QString text = button->text().remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty())
                continue;
            int needed = widestLine(button->fontMetrics(), text);
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            // The indicator and its gap share the button's width with the text. With a text of 60,
            // an indicator of 13 and a spacing of 6 the box needs 79 px; at 78 it is reported.
            if (qobject_cast<QCheckBox *>(button))
                needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                          + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            else if (qobject_cast<QRadioButton *>(button))
                needed += button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                          + button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
            if (needed > button->width())
                problems << describe(button, text, needed, button->width());
        }
    }
    return problems;
}

} // namespace

class TestFormTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formFont();
    void textsFit_data();
    void textsFit();
};

void TestFormTexts::initTestCase()
{
    // Runs before the first row is made, so every form is loaded with the substitutes in place.
    FontSubstitution::install();
}

// The forms' font resolves to an installed font of the substitutes.
void TestFormTexts::formFont()
{
    for (const QString &family : FontSubstitution::formFamilies()) {
        QFont font(family, 12);
        // QFont keeps the family it was asked for; only QFontInfo tells which one was matched.
        const QString resolved = QFontInfo(font).family();
        QVERIFY2(FontSubstitution::substitutes().contains(resolved), qPrintable(family + " -> " + resolved));
    }
}

void TestFormTexts::textsFit_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = formFiles();
    // Guards against a wrong source folder: without it an empty list would give no rows and the
    // test would check nothing. At least 51 forms must be found.
    QVERIFY(files.size() > 50);
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestFormTexts::textsFit()
{
    QFETCH(QString, file);
    QFile ui(kSourceDir + QLatin1Char('/') + file);
    QVERIFY(ui.open(QIODevice::ReadOnly));
    QUiLoader loader;
    QScopedPointer<QWidget> form(loader.load(&ui));
    QVERIFY2(form, qPrintable(loader.errorString()));
    // Must be set before show(): the form is then polished and laid out as a shown one, yet no
    // window appears on the screen.
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->show();
    // Lets waiting layout and resize events run, since cutTexts() compares against the resulting
    // sizes.
    QCoreApplication::processEvents();
    // VEMO_FORM_SHOTS=FOLDER keeps a picture of each form, to look at by eye.
    const QString shots = qEnvironmentVariable("VEMO_FORM_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        // The slashes of the relative path become underscores, so "shell/a.ui" is saved as
        // "shell_a.ui.png" and all pictures lie in one folder.
        form->grab().save(shots + QLatin1Char('/') + QString(file).replace(QLatin1Char('/'), QLatin1Char('_')) + ".png");
    }
    // All problems of a form are gathered first, so one failure lists them together.
    const QStringList problems = cutTexts(form.data());
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n  ") + problems.join(QStringLiteral("\n  "))));
}

QTEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
