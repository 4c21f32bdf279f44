// The fonts of the shipped course templates' pages in the browser engine: every pinyin letter,
// drawn in the font of each template's style sheets (the pages' page.css, the course overview's
// index.html), has ink. WenQuanYi Micro Hei, which the sheets name for the characters, has empty
// glyphs for the third tones, and the engine takes no other font for a glyph that is there.

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include "entrypagefixture.h"

namespace {

using EntryPageFixture::runScript;

const QString kToneLetters = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü"
                                            "ĀÁǍÀĒÉĚÈĪÍǏÌŌÓǑÒŪÚǓÙǕǗǙǛÜ");

const QString kTemplates = QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/");

int ink(const QImage &image, const QRect &rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

class TstCourseTemplateFonts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void toneLettersHaveInk_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString name : {QStringLiteral("sorla"), QStringLiteral("ydsorla")}) {
            // A page of the template, styled by its page.css as each page's entry file is.
            const QString page = m_dir.path() + "/" + name + ".html";
            QFile file(page);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                                      "<link rel=\"stylesheet\" href=\"%1\"></head><body></body></html>")
                           .arg(QUrl::fromLocalFile(kTemplates + name + "/vemoyw/html/font_src/page.css").toString())
                           .toUtf8());
            file.close();
            QTest::newRow(qPrintable(name + " page.css")) << page;
            // The course overview, with its own sheet.
            QTest::newRow(qPrintable(name + " index.html")) << kTemplates + name + "/vemoyw/index.html";
        }
    }

    void toneLettersHaveInk()
    {
        QFETCH(QString, page);
        QWebEngineView view;
        QVERIFY(EntryPageFixture::load(view, page, QSize(1000, 700)));
        // Each letter in a cell of its own, after its letter without the tone mark, in the body's font.
        const QString script = QStringLiteral(R"(
            (function (letters) {
              document.body.innerHTML = '';
              var cells = [];
              for (var i = 0; i < letters.length; ++i) {
                var bare = letters[i].normalize('NFD')[0];
                [letters[i], bare].forEach(function (text) {
                  var cell = document.createElement('span');
                  cell.textContent = text;
                  cell.style.cssText = 'display:inline-block;width:56px;height:56px;line-height:56px;'
                      + 'font-size:36px;text-align:center;color:#000;background:#fff;vertical-align:top;';
                  document.body.appendChild(cell);
                  cells.push(cell);
                });
              }
              return JSON.stringify(cells.map(function (cell) {
                var r = cell.getBoundingClientRect();
                return [r.left, r.top, r.width, r.height];
              }));
            })('%1'))")
                                   .arg(kToneLetters);
        const QJsonArray rects = QJsonDocument::fromJson(runScript(view.page(), script).toString().toUtf8()).array();
        QCOMPARE(rects.size(), kToneLetters.size() * 2);
        auto cell = [&](int i) {
            const QJsonArray r = rects.at(i).toArray();
            return QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble())
                .toAlignedRect();
        };
        QVERIFY(view.rect().contains(cell(rects.size() - 1)));

        // Drawn once every letter without a mark shows.
        QImage shown;
        auto allBareShow = [&]() {
            shown = view.grab().toImage();
            for (int i = 1; i < rects.size(); i += 2) {
                if (ink(shown, cell(i)) == 0)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allBareShow(), 20000);

        QString blank;
        for (int i = 0; i < kToneLetters.size(); ++i) {
            if (ink(shown, cell(2 * i)) <= ink(shown, cell(2 * i + 1)))
                blank += kToneLetters.at(i);
        }
        EntryPageFixture::shoot(view, "tones-" + QString(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("no tone mark drawn on ") + blank));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstCourseTemplateFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursetemplatefonts.moc"
