// Media files of a new-character page copied in, moved and removed while a folder of the open
// course (or the file itself) is a link into another course: the other course stays byte for
// byte. A link on the way refuses the act; a link at the file's own name is moved or removed
// as the link it is.

#include <QtTest>

#include "../../../host/commonfixture.h"
#include "editorglobals.h"
#include "newcharmedia.h"
#include "treesnapshot.h"

namespace {

const char *const kImages = "vemoyw/html/1/2/card5/keWen/shengZi/images";
const char *const kPictures = "vemoyw/html/1/2/card5/keWen/shiZi/imgData";

} // namespace

class TstNewCharMedia : public QObject
{
    Q_OBJECT

private slots:
    void aLinkInTheCourseReachesNoOtherCourse_data()
    {
        QTest::addColumn<QString>("link");   // beneath the course, into the other course
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("done");
        const QList<QPair<const char *, const char *>> levels = {
            {"vemoyw", "vemoyw"},
            {"page folder", "vemoyw/html/1/2/card5"},
            {"media folder", kImages},
            {"media file", "vemoyw/html/1/2/card5/keWen/shengZi/images/a.png"},
        };
        for (const auto &level : levels) {
            const bool file = QByteArray(level.first) == "media file";
            for (const char *act : {"copy in", "move", "remove"})
                QTest::addRow("%s, link at %s", act, level.first) << level.second << act << file;
        }
    }
    void aLinkInTheCourseReachesNoOtherCourse()
    {
        QFETCH(QString, link);
        QFETCH(QString, act);
        QFETCH(bool, done);
        QTemporaryDir dir;
        const QString course = dir.filePath("course");
        const QString other = dir.filePath("other");
        for (const QString &root : {course, other}) {
            QVERIFY(CommonFixture::writeFile(root + "/" + kImages + "/a.png", "picture of " + root.toUtf8()));
            QVERIFY(CommonFixture::writeFile(root + "/" + kPictures + "/b.png", "second of " + root.toUtf8()));
        }
        QVERIFY(CommonFixture::writeFile(dir.filePath("chosen/new.png"), "chosen"));
        const QMap<QString, QString> before = treeSnapshot(other);
        const QString at = course + "/" + link;
        QVERIFY(QFileInfo(at).isDir() ? QDir(at).removeRecursively() : QFile::remove(at));
        QVERIFY(QFile::link(other + "/" + link, at));
        const QString was = strCurProjectPath;
        strCurProjectPath = course;
        const auto back = qScopeGuard([&] { strCurProjectPath = was; });

        const QString images = course + "/" + kImages;
        if (act == "copy in") {
            const QString name = NewCharMedia::copyInto(dir.filePath("chosen/new.png"), images);
            QCOMPARE(!name.isEmpty(), done);
            if (done)
                QVERIFY(QFileInfo(images + "/" + name).isFile() && !QFileInfo(images + "/" + name).isSymLink());
        } else if (act == "move") {
            QCOMPARE(!NewCharMedia::moveInto(images, "a.png", course + "/" + kPictures).isEmpty(), done);
            QCOMPARE(QFileInfo(course + "/" + kPictures + "/a.png").isSymLink(), done);
        } else {
            QCOMPARE(NewCharMedia::removeInside(images, "a.png", NewCharMedia::htmlRoot()), done);
            QCOMPARE(QFileInfo(images + "/a.png").isSymLink(), !done && link.endsWith("a.png"));
        }
        QCOMPARE(treeSnapshot(other), before);
    }
};

QTEST_GUILESS_MAIN(TstNewCharMedia)
#include "tst_newcharmedia.moc"
