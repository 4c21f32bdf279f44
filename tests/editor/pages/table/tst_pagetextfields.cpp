// The text fields of every page editor and of its pop-ups, as the editor makes them: stored
// markup naming a picture outside the page shows without it, and a paste brings neither a
// foreign picture nor an object mark into the field.

#include <QtTest>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextEdit>

#include "cpageeditorbase.h"
#include "pageeditortable.h"

namespace {

// The text fields of an editor and of the windows it made (its pop-ups have no parent).
QList<QTextEdit *> textFieldsOf(QWidget *editor, const QSet<QWidget *> &before)
{
    QList<QTextEdit *> fields = editor->findChildren<QTextEdit *>();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != editor && !before.contains(window))
            fields += window->findChildren<QTextEdit *>();
    }
    return fields;
}

QString fieldName(const QTextEdit *field)
{
    return field->window()->objectName() + QLatin1Char('/') + field->objectName();
}

} // namespace

class TstPageTextFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fields_data();
    void fields();

private:
    QTemporaryDir m_dir;
    QString m_outside;
};

void TstPageTextFields::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_outside = m_dir.filePath(QStringLiteral("secret.png"));
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(m_outside));
}

void TstPageTextFields::fields_data()
{
    QTest::addColumn<QString>("editorClass");
    for (const PageEditorTable::Row &row : PageEditorTable::rows())
        QTest::newRow(qPrintable(row.editorClass)) << row.editorClass;
}

void TstPageTextFields::fields()
{
    QFETCH(QString, editorClass);

    QSet<QWidget *> before;
    for (QWidget *window : QApplication::topLevelWidgets())
        before.insert(window);
    QScopedPointer<CPageEditorBase> editor(PageEditorTable::create(editorClass));
    QVERIFY(editor);
    const QList<QTextEdit *> fields = textFieldsOf(editor.data(), before);
    for (QTextEdit *field : fields) {
        const QString name = fieldName(field);
        // Stored markup: the picture elsewhere is not read.
        field->setHtml(QStringLiteral("甲<img src=\"%1\">乙").arg(m_outside));
        const QVariant shown = field->document()->resource(QTextDocument::ImageResource, QUrl(m_outside));
        QVERIFY2(qvariant_cast<QImage>(shown).size() != QSize(40, 30), qPrintable(name));

        // A paste of a web page's picture and of text that held a picture.
        field->clear();
        field->setReadOnly(false);
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("丙<img src=\"https://example.invalid/p.png\">丁"));
        mime->setText(QStringLiteral("丙\uFFFC丁"));
        QApplication::clipboard()->setMimeData(mime);
        field->paste();
        QVERIFY2(!field->toHtml().contains(QLatin1String("example.invalid")), qPrintable(name));
        QVERIFY2(!field->toPlainText().contains(QChar(QChar::ObjectReplacementCharacter)), qPrintable(name));
        QVERIFY2(field->toPlainText().contains(QStringLiteral("丙")), qPrintable(name));
    }
}

QTEST_MAIN(TstPageTextFields)
#include "tst_pagetextfields.moc"
