/*
 * Tests how course records are read from disks and folders and written out as JSON. Small folder
 * trees are built under temporary directories, then parseCourseKey, scanCourseDrives or
 * scanLocalCourses fills a list of CourseInfo that is compared field by field. The drive tests
 * describe their folders as made-up volumes and install them through
 * Volumes::setVolumeListOverride before scanning. That override outlives the test that sets it, so
 * cleanup() resets it. Table tests come in pairs: the slot ending in _data supplies rows, and the
 * slot of the same name runs once per row.
 */
#include "coursecatalogue.h"
#include "volumes.h"
#include "../../core/pipereaderwatch.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

class TestCourseCatalogue : public QObject
{
    Q_OBJECT

private:
    // Makes the missing parent folders first, so a test can name a nested path directly. A failed
    // open or a short write gives false, which callers turn into a test failure with QVERIFY.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    // The device name is the same for all volumes made here, so only the root path and the two
    // flags tell them apart.
    static VolumeInfo volume(const QString &root, bool removable, bool optical)
    {
        VolumeInfo v;
        v.rootPath = root;
        v.device = QStringLiteral("/dev/fake");
        v.removable = removable;
        v.optical = optical;
        return v;
    }

private slots:
    // Qt Test calls this after each test function and each data row, failed ones included, so a
    // volume list pointing at deleted temporary folders does not reach the next test.
    void cleanup() { Volumes::setVolumeListOverride({}); }

    void courseKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("codes");   // subject, type, grade, term, cd, version
        QTest::addColumn<QStringList>("texts");   // subject, type, grade, term, cdnum, flash_ver
        QTest::addColumn<QString>("fullName");

        // The key c1203a-1-2 splits into subject 1, type 20 (two characters), grade 3, term a,
        // disk 1 and version 2.
        const QStringList codes{"1", "20", "3", "a", "1", "2"};
        const QStringList texts{"语文", "教学两用", "三年级", "上册", "CD1", "版本2.0"};
        QTest::newRow("disk example") << "c1203a-1-2" << "sorla.exe" << codes << texts << "语文三年级上册*教学两用CD1 版本2.0";
        QTest::newRow("without leading c") << "1203a-1-2" << "sorla.exe" << codes << texts << "语文三年级上册*教学两用CD1 版本2.0";
        // Letter case matters neither in the key nor in the program name: the term code comes out
        // as a small a. The name also matches with _Setup added to it.
        QTest::newRow("upper case C and name") << "C1203A-1-2" << "Sorla_Setup.EXE" << codes << texts << "语文三年级上册*教学两用CD1 版本2.0";
        QTest::newRow("line end after version") << "c1203a-1-2\r\n" << "sorla.exe" << codes << texts << "语文三年级上册*教学两用CD1 版本2.0";
        // Without the dashed part, disk and version stay empty as code and as text. The full name
        // still keeps the blank that separates the two, hence the blank at its end.
        QTest::newRow("five characters") << "c1103b" << "sorla.exe" << QStringList{"1", "10", "3", "b", "", ""}
                                         << QStringList{"语文", "简装版", "三年级", "下册", "", ""} << "语文三年级下册*简装版 ";
        // Type code 20 reads 教学两用 for sorla but 精装版 here: the text of a type depends on the
        // program as well as on the code.
        QTest::newRow("english keeps general type") << "c3209a-2-1" << "vandri.exe" << QStringList{"3", "20", "9", "a", "2", "1"}
                                                   << QStringList{"英语", "精装版", "九年级", "上册", "CD2", "版本1.0"}
                                                   << "英语九年级上册*精装版CD2 版本1.0";
        // The same code 20 as in the row above gives another text when the program name contains
        // 牛津. The code itself is left as it was.
        QTest::newRow("oxford edition") << "c3206a-1-1" << "vandri牛津.exe" << QStringList{"3", "20", "6", "a", "1", "1"}
                                        << QStringList{"英语", "牛津版", "六年级", "上册", "CD1", "版本1.0"}
                                        << "英语六年级上册*牛津版CD1 版本1.0";
        // Term x has no text: its code is kept, the text is empty, and the full name goes straight
        // from the grade to the star.
        QTest::newRow("math olympiad by name") << "c2995x-1-1" << "mentu奥数.exe" << QStringList{"2", "99", "5", "x", "1", "1"}
                                               << QStringList{"数学", "新奥数", "五年级", "", "CD1", "版本1.0"}
                                               << "数学五年级*新奥数CD1 版本1.0";
        // The key says subject 6, yet both the code and the text follow the program and become 4
        // and 情景作文. The type is still read from the key's 60.
        QTest::newRow("program subject wins over key") << "c6601a-1-1" << "pellocan.exe" << QStringList{"4", "60", "1", "a", "1", "1"}
                                                       << QStringList{"情景作文", "弟子规", "一年级", "上册", "CD1", "版本1.0"}
                                                       << "情景作文一年级上册*弟子规CD1 版本1.0";
        // The program turns subject 7 into 6. Type zz falls back to 精装版, while grade 0 and term q
        // get empty texts, so the full name holds nothing between subject and star.
        QTest::newRow("unknown codes") << "c7zz0q-1-1" << "kamiru.exe" << QStringList{"6", "zz", "0", "q", "1", "1"}
                                       << QStringList{"弟子规", "精装版", "", "", "CD1", "版本1.0"} << "弟子规*精装版CD1 版本1.0";
    }

    void courseKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, program);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, texts);
        QFETCH(QString, fullName);
        QTemporaryDir root;
        QVERIFY(writeFile(root.filePath(program), "MZ"));
        // A file that is no program must not add a course; with the one in the sub-folder it makes
        // the size check below meaningful.
        QVERIFY(writeFile(root.filePath(QStringLiteral("readme.txt")), "x"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("sub/sorla.exe")), "MZ"));   // sub-folders are not read
        QList<CourseInfo> list;
        QVERIFY(parseCourseKey(list, key, root.path()));
        QCOMPARE(list.size(), 1);
        const CourseInfo &c = list.first();
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the QCOMPARE macro.
        QCOMPARE((QStringList{c.subject_str, c.type_str, c.grade_str, c.term_str, c.cdnum_str, c.flash_ver_str}), codes);
        QCOMPARE((QStringList{c.subject, c.type, c.grade, c.term, c.cdnum, c.flash_ver}), texts);
        QCOMPARE(c.full_name, fullName);
        // The key is kept exactly as passed in, with its capitals, a missing c or a line end,
        // although the codes are read from a tidied form.
        QCOMPARE(c.original_key_str, key);
        // Courses found through a key carry type 0; those from the local folder carry 1 (see
        // localCourses).
        QCOMPARE(c.course_type, 0);
        QCOMPARE(c.exe_file_path, QFileInfo(root.filePath(program)).absoluteFilePath());
        QVERIFY(c.swf_file_path.isEmpty());
    }

    // A known program is present, so only the blank key can be the reason for the refusal. Blanks
    // with a line end and a null string both return false and leave the list untouched.
    void blankKeyAddsNothing()
    {
        QTemporaryDir root;
        QVERIFY(writeFile(root.filePath(QStringLiteral("sorla.exe")), "MZ"));
        QList<CourseInfo> list;
        QVERIFY(!parseCourseKey(list, QStringLiteral("  \n "), root.path()));
        QVERIFY(!parseCourseKey(list, QString(), root.path()));
        QVERIFY(list.isEmpty());
    }

    void typeDoesNotCarryOverBetweenPrograms()
    {
        // In name order mentu (disk column) comes before vandri (general column).
        QTemporaryDir root;
        QVERIFY(writeFile(root.filePath(QStringLiteral("mentu.exe")), "MZ"));
        // A program with an unknown name gives no entry, not even one built from the key alone,
        // hence two courses from three programs.
        QVERIFY(writeFile(root.filePath(QStringLiteral("unknown.exe")), "MZ"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("vandri.exe")), "MZ"));
        QList<CourseInfo> list;
        // Both programs share type code 25, which must read 教学两用 for the first and 精装版 for the
        // second. A text left over from the first would show up in the second entry.
        QVERIFY(parseCourseKey(list, QStringLiteral("c1253a-1-1"), root.path()));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).subject, QStringLiteral("数学"));
        QCOMPARE(list.at(0).type, QStringLiteral("教学两用"));
        QCOMPARE(list.at(1).subject, QStringLiteral("英语"));
        QCOMPARE(list.at(1).type, QStringLiteral("精装版"));
    }

    void driveScan()
    {
        QTemporaryDir base;
        const QString stick = base.filePath(QStringLiteral("stick")), cd = base.filePath(QStringLiteral("cd")),
                      fixed = base.filePath(QStringLiteral("fixed")), bom = base.filePath(QStringLiteral("bom")),
                      bare = base.filePath(QStringLiteral("bare")), blocked = base.filePath(QStringLiteral("blocked"));
        QVERIFY(writeFile(stick + QStringLiteral("/ActivationCourse.txt"), "c1203a-1-2"));
        QVERIFY(writeFile(stick + QStringLiteral("/sorla.exe"), "MZ"));
        QVERIFY(writeFile(cd + QStringLiteral("/ActivationCourse.txt"), "c2101b-3-1"));
        QVERIFY(writeFile(cd + QStringLiteral("/mentu.exe"), "MZ"));
        QVERIFY(writeFile(fixed + QStringLiteral("/ActivationCourse.txt"), "c1203a-1-2"));
        QVERIFY(writeFile(fixed + QStringLiteral("/sorla.exe"), "MZ"));
        // The literal is in two pieces because a hex escape takes in all hex digits that follow:
        // the c3101a of the key would otherwise become part of the last escape.
        QVERIFY(writeFile(bom + QStringLiteral("/ActivationCourse.txt"), "\xEF\xBB\xBF" "c3101a-1-1"));
        QVERIFY(writeFile(bom + QStringLiteral("/vandri.exe"), "MZ"));
        QVERIFY(writeFile(bare + QStringLiteral("/sorla.exe"), "MZ"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/ActivationCourse.txt")));   // not a readable file
        QVERIFY(writeFile(blocked + QStringLiteral("/sorla.exe"), "MZ"));

        // The fixed disk comes first and has a complete course, so a scan that ignored the flags
        // would put it at index 0. One of the two flags is enough: the stick is only removable,
        // the cd only optical.
        const QList<VolumeInfo> volumes{volume(fixed, false, false), volume(stick, true, false),
                                        volume(blocked, true, false), volume(bare, true, false),
                                        volume(cd, false, true), volume(bom, true, false)};
        Volumes::setVolumeListOverride([volumes]() { return volumes; });
        QList<CourseInfo> list;
        scanCourseDrives(list);
        // Stick, cd and bom remain, in the order of the volume list. The fixed disk, the one
        // without a descriptor and the one whose descriptor is a folder add nothing, and do not
        // stop the scan of later volumes.
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).exe_file_path, QFileInfo(stick + "/sorla.exe").absoluteFilePath());
        QCOMPARE(list.at(1).exe_file_path, QFileInfo(cd + "/mentu.exe").absoluteFilePath());
        QCOMPARE(list.at(1).term, QStringLiteral("下册"));
        QCOMPARE(list.at(2).subject, QStringLiteral("英语"));
        // With the byte order mark left in front of the key the codes would shift; 3 and 10 show
        // that it was removed before c3101a was split.
        QCOMPARE(list.at(2).subject_str, QStringLiteral("3"));
        QCOMPARE(list.at(2).type_str, QStringLiteral("10"));
    }

    // Descriptors that are no plain file of the disk are not read, and the scan says which disk
    // was refused: a pipe would block the scan for ever, a device or a huge file would exhaust
    // the memory, a link would hand another file's text to the page.
    void descriptorKinds_data()
    {
        // A disk without a descriptor is neither listed nor refused: a stick with no course on it
        // is ordinary and gives no message.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain file") << "file" << true << false;
        QTest::newRow("none: a plain stick") << "none" << false << false;
        QTest::newRow("link on the disk") << "inner link" << true << false;
        QTest::newRow("pipe") << "fifo" << false << true;
        QTest::newRow("link to a device") << "device" << false << true;
        QTest::newRow("ten megabytes") << "large" << false << true;
        QTest::newRow("link off the disk") << "outer link" << false << true;
        QTest::newRow("folder") << "folder" << false << true;
    }

    void descriptorKinds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, listed);
        QFETCH(bool, refused);
        QTemporaryDir base;
        const QString stick = base.filePath(QStringLiteral("stick"));
        const QString descriptor = stick + QStringLiteral("/ActivationCourse.txt");
        // The program is there for every kind, so the result depends on the descriptor alone. The
        // kind "none" matches no branch below and leaves the stick without one.
        QVERIFY(writeFile(stick + QStringLiteral("/sorla.exe"), "MZ"));
        const QByteArray key("c1203a-1-2");
        if (kind == QLatin1String("file")) {
            QVERIFY(writeFile(descriptor, key));
        } else if (kind == QLatin1String("inner link")) {
            QVERIFY(writeFile(stick + QStringLiteral("/keys/key.txt"), key));
            // The relative target is resolved from the folder holding the link, so it ends at
            // stick/keys/key.txt, still on the disk.
            QVERIFY(QFile::link(QStringLiteral("keys/key.txt"), descriptor));
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(descriptor).constData(), 0600) == 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), descriptor));
        } else if (kind == QLatin1String("large")) {
            // The file begins with a valid key and goes on with blanks, so it is the size that
            // gets it refused, not its text.
            QVERIFY(writeFile(descriptor, key + QByteArray(10 * 1024 * 1024, ' ')));
        } else if (kind == QLatin1String("outer link")) {
            QVERIFY(writeFile(base.filePath(QStringLiteral("private/notes.txt")), key));
            // The target lies beside the stick folder and holds a valid key; only its place
            // outside the disk speaks against it.
            QVERIFY(QFile::link(base.filePath(QStringLiteral("private/notes.txt")), descriptor));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(descriptor));
        }

        // Whoever waits on the pipe for a writer is let go, and caught when it reads (PipeReaderWatch).
        std::unique_ptr<PipeReaderWatch> watch;
        // The watch has to exist before the scan starts, since a scan that opened the pipe would
        // wait there. For the other kinds the pointer stays null and the check after the scan
        // passes.
        if (kind == QLatin1String("fifo"))
            watch.reset(new PipeReaderWatch(descriptor));
        const QList<VolumeInfo> volumes{volume(stick, true, false)};
        Volumes::setVolumeListOverride([volumes]() { return volumes; });
        QList<CourseInfo> list;
        QMap<QString, QString> refusals;
        scanCourseDrives(list, &refusals);
        QVERIFY(!watch || !watch->stop());
        QCOMPARE(list.size(), listed ? 1 : 0);
        if (listed)
            QCOMPARE(list.first().original_key_str, QString::fromLatin1(key));
        // Refusals are keyed by the root path of the volume. Comparing the whole key list also
        // catches a message for a disk that was read normally.
        QCOMPARE(refusals.keys(), refused ? QStringList{stick} : QStringList());
        if (refused)
            QVERIFY2(refusals.first().contains(QStringLiteral("“stick”")), qPrintable(refusals.first()));
    }

    // The scan of the local course folder stays inside it.
    void localCourseLinks_data()
    {
        QTest::addColumn<QString>("target");   // what the course folder link points to; %o = a folder outside
        QTest::addColumn<bool>("listed");
        QTest::newRow("course folder linked from outside") << "%o/course" << false;
        QTest::newRow("course folder linked to the root") << "/" << false;
        QTest::newRow("course folder linked inside") << "%l/real" << true;
    }

    void localCourseLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, listed);
        QTemporaryDir base;
        const QString local = base.filePath(QStringLiteral("local_course"));
        const QString outside = base.filePath(QStringLiteral("outside"));
        // Both trees hold a start.swf, so a link that is not followed is told apart by where it
        // leads, not by a lack of courses there.
        QVERIFY(writeFile(outside + QStringLiteral("/course/a/start.swf"), "FWS"));
        QVERIFY(writeFile(local + QStringLiteral("/real/a/start.swf"), "FWS"));
        target.replace(QStringLiteral("%o"), outside).replace(QStringLiteral("%l"), local);
        // The link's name, 6101b, is a well-formed course folder name with subject 6, so the name
        // gives no reason to leave it out.
        QVERIFY(QFile::link(target, local + QStringLiteral("/6101b")));
        QList<CourseInfo> list;
        scanLocalCourses(list, local);
        int linked = 0;
        for (const CourseInfo &c : qAsConst(list)) {
            // Counting subject 6 alone picks out the entry reached through the link; one for the
            // folder "real" itself would not be counted.
            if (c.subject_str == QLatin1String("6"))
                ++linked;
        }
        QCOMPARE(linked, listed ? 1 : 0);
    }

    void localCourses()
    {
        QTemporaryDir dir;
        // The start file may lie several folders below the course folder. The course is described
        // by the name of the top one: 6101b is subject 6, type 10, grade 1 and term b.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("6101b/a/b/start.swf")), "FWS"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("1203a/start.swf.bak")), "x"));   // no course
        QVERIFY(writeFile(dir.filePath(QStringLiteral("2302a/Start.swf")), "x"));       // case counts
        QVERIFY(writeFile(dir.filePath(QStringLiteral("3/start.swf")), "FWS"));         // short name
        QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.txt")), "x"));
        QList<CourseInfo> list;
        scanLocalCourses(list, dir.path());
        QCOMPARE(list.size(), 2);
        // The entries come in name order, so folder 3 precedes 6101b although it was made later.
        // Its one character is enough for a subject and leaves the rest empty.
        const CourseInfo &first = list.at(0);
        QCOMPARE(first.subject, QStringLiteral("英语"));
        QVERIFY(first.type.isEmpty() && first.grade.isEmpty());
        const CourseInfo &c = list.at(1);
        QCOMPARE((QStringList{c.subject, c.type, c.grade, c.term}), (QStringList{"弟子规", "简装版", "一年级", "下册"}));
        QCOMPARE(c.course_type, 1);
        QCOMPARE(c.swf_file_path, QFileInfo(dir.filePath(QStringLiteral("6101b/a/b/start.swf"))).absoluteFilePath());
        QVERIFY(c.cdnum.isEmpty() && c.flash_ver.isEmpty() && c.original_key_str.isEmpty() && c.full_name.isEmpty());

        // Emptied first, so that the check sees only what the scan of a folder that does not exist
        // adds: nothing.
        list.clear();
        scanLocalCourses(list, dir.filePath(QStringLiteral("missing")));
        QVERIFY(list.isEmpty());
    }

    void json()
    {
        // The size check below cannot replace this one: array() also returns an empty array when
        // the text is no array at all.
        QCOMPARE(QJsonDocument::fromJson(courseListToJson({}).toUtf8()).isArray(), true);
        QCOMPARE(QJsonDocument::fromJson(courseListToJson({}).toUtf8()).array().size(), 0);

        CourseInfo c;
        c.subject = QStringLiteral("语文");
        c.subject_str = QStringLiteral("1");
        // Quotes, a blank and Chinese characters in the path must come back unchanged after
        // writing and parsing.
        c.exe_file_path = QStringLiteral("/media/课程 \"1\"/sorla.exe");
        c.course_type = 1;
        const QString text = courseListToJson({c, CourseInfo()});
        const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject o = array.at(0).toObject();
        // The 4 names checked one by one here and the 13 in the loop below make 17, so a field
        // added to or dropped from the JSON shows up.
        QCOMPARE(o.size(), 17);
        QCOMPARE(o.value("subject").toString(), QStringLiteral("语文"));
        QCOMPARE(o.value("subject_str").toString(), QStringLiteral("1"));
        QCOMPARE(o.value("exe_file_path").toString(), c.exe_file_path);
        // The course type must be a JSON number; a quoted "1" would fail here.
        QVERIFY(o.value("course_type").isDouble());
        QCOMPARE(o.value("course_type").toInt(), 1);
        // These fields were never set, and must still be present as strings: a missing or null
        // value fails isString().
        for (const char *key : {"original_key_str", "full_name", "swf_file_path", "type", "grade", "term", "cdnum",
                                "flash_ver", "type_str", "grade_str", "term_str", "cdnum_str", "flash_ver_str"})
            QVERIFY2(o.value(QLatin1String(key)).isString(), key);
        QVERIFY(text.contains(QStringLiteral("语文")));   // UTF-8 text, not escapes
    }
};

// Supplies main() with an application object that needs no display. The moc file is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCourseCatalogue)
#include "tst_coursecatalogue.moc"
