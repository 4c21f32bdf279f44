// Every box in which the editor asks a teacher for a picture on the disk opens where the media
// library's 本地资源 opens: the folder pictures were last picked from, else the user's Pictures
// folder (never the program's own folder), with the pictures filter first (the about-us page's
// own, of the kinds it takes). The boxes are Qt's own, run for real; the test reads where each
// one opened and closes it.

#include "caboutusinfodialog.h"
#include "caddkechengdialog.h"
#include "cdianzishumaindialog.h"
#include "cshizishengzidialog.h"
#include "ctiankongtwotankuangdialog.h"
#include "dialogrunner.h"
#include "folderchoice.h"
#include "frmmessageboxdialog.h"
#include "pageeditortable.h"
#include "picturesfolder.h"

#include <QtTest>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

void press(QWidget *widget)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Where a file box opened, its filter chosen and its first filter.
struct BoxSeen
{
    bool shown = false;
    QString folder;
    QString selectedFilter;
    QString firstFilter;
};

} // namespace

class TstPictureBoxes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_working;
    std::unique_ptr<PicturesFolder> m_pictures;
    QString m_elsewhere;   // a folder of pictures the teacher picked from once
    QString m_photo;

    // Opens the picture box of a part of the editor, as a press of the teacher does.
    static std::function<void()> opener(const QString &box, QObject *owner)
    {
        if (box == "关于我们") {
            auto *dialog = new CAboutUsInfoDialog();
            QObject::connect(owner, &QObject::destroyed, dialog, &QObject::deleteLater);
            return [dialog] { press(dialog->findChild<QLabel *>("label_upload")); };
        }
        if (box == "填一填的弹框") {
            auto *dialog = new CTianKongTwoTanKuangDialog();
            QObject::connect(owner, &QObject::destroyed, dialog, &QObject::deleteLater);
            return [dialog] { press(dialog->findChild<QLabel *>("label_tupian_upload")); };
        }
        if (box == "课程封面") {
            auto *dialog = new CAddKeChengDialog();
            QObject::connect(owner, &QObject::destroyed, dialog, &QObject::deleteLater);
            return [dialog] { press(dialog->findChild<QLabel *>("label_upload_image")); };
        }
        if (box == "生字卡片") {
            auto *dialog = new CShiZiShengZiDialog();
            QObject::connect(owner, &QObject::destroyed, dialog, &QObject::deleteLater);
            return [dialog] { dialog->importFileByPicture(QStringLiteral("label_tupian")); };
        }
        // The editor window's own pick of local pictures while the media library is not built.
        auto *window = new CDianZiShuMainDialog();
        QObject::connect(owner, &QObject::destroyed, window, &QObject::deleteLater);
        return [window] { window->uploadResourceFileSlot(QStringLiteral("lianyilian"), 1, 0); };
    }

    // Runs a box: what it showed, then a pick of file (or a cancel when empty).
    static BoxSeen run(const std::function<void()> &open, const QString &file)
    {
        BoxSeen seen;
        QTimer poll;
        poll.setInterval(20);
        // Read as it opens, then answered until it has closed (the box may still be listing
        // its folder when it is first answered).
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (!seen.shown) {
                seen.shown = true;
                const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
                if (!shots.isEmpty())
                    dialog->grab().save(shots + "/picture-box.png");
                seen.folder = dialog->directory().absolutePath();
                seen.selectedFilter = dialog->selectedNameFilter();
                seen.firstFilter = dialog->nameFilters().value(0);
            }
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed into its name field, as a teacher may (a selection is not taken while the
            // field has the focus).
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(file);
            else
                dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll.start();
        open();
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_working = QDir::currentPath();
        // The program's own folder, which no box may offer.
        QVERIFY(QDir().mkpath(m_dir.filePath("program/userdata")));
        QVERIFY(QDir::setCurrent(m_dir.filePath("program")));
        m_elsewhere = m_dir.filePath(QStringLiteral("相册"));
        QVERIFY(QDir().mkpath(m_elsewhere));
        m_photo = m_elsewhere + QStringLiteral("/班级合影.png");
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(m_photo));
        // Notices after a pick (no course is open here) are closed at once.
        DialogRunner::setRunner([](QDialog *dialog) {
            if (!qobject_cast<FrmMessageBoxDialog *>(dialog))
                dialog->reject();
            return 0;
        });
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
    }
    void cleanupTestCase()
    {
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        DialogRunner::setRunner({});
        FolderChoice::setStoreFile(QString());
        QDir::setCurrent(m_working);
    }
    void init()
    {
        m_pictures = std::make_unique<PicturesFolder>();
        QVERIFY(QDir().mkpath(m_pictures->path()));
        FolderChoice::setStoreFile(m_dir.filePath(QStringLiteral("store_%1_%2/course_folder.ini")
                                                      .arg(QTest::currentTestFunction())
                                                      .arg(QString(QTest::currentDataTag()).replace(' ', '_'))));
    }
    void cleanup() { m_pictures.reset(); }

    void everyPictureBoxStartsWhereTheLibrarysLocalPickStarts_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");   // "", "本地资源" (a pick there), "itself" (a pick in this box)
        for (const char *box : {"关于我们", "填一填的弹框", "课程封面", "生字卡片", "编辑窗口的本地图片"}) {
            QTest::addRow("%s, first time", box) << box << "";
            QTest::addRow("%s, after a pick in 本地资源", box) << box << "本地资源";
            QTest::addRow("%s, after a pick in the box itself", box) << box << "itself";
        }
    }
    void everyPictureBoxStartsWhereTheLibrarysLocalPickStarts()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QObject owner;
        const std::function<void()> open = opener(box, &owner);
        if (before == "本地资源") {
            // What the media library's local pick keeps of a picture chosen there.
            FolderChoice::rememberFileFolder(FolderChoice::Pictures, m_photo);
        } else if (before == "itself") {
            const BoxSeen first = run(open, m_photo);
            QVERIFY(first.shown);
        }
        const BoxSeen seen = run(open, QString());
        QVERIFY(seen.shown);
        const QString expected = before.isEmpty() ? m_pictures->path() : QFileInfo(m_elsewhere).absoluteFilePath();
        QCOMPARE(seen.folder, expected);
        QVERIFY(seen.folder != QDir::currentPath());
        // The about-us page takes jpg and png pictures only.
        const QString filter = box == "关于我们" ? QStringLiteral("图片文件(*.jpg *.png)") : FolderChoice::pictureFilter();
        QCOMPARE(seen.selectedFilter, filter);
        QCOMPARE(seen.firstFilter, filter);
    }
};

QTEST_MAIN(TstPictureBoxes)
#include "tst_pictureboxes.moc"
