// Every work-file name the program makes is recognised where it makes it, in the shape it
// makes it, and nowhere else: a teacher's file of a name alike in another folder is hers.

#include <QtTest>

#include "ownworkfiles.h"
#include "workfilewriter.h"

using Kind = OwnWorkFiles::Kind;
// Lets the enum travel in a QVariant, which is how addColumn<Kind>() and QFETCH carry it from a
// data slot to its test. It has to stand at global scope, outside the unnamed namespace below, and
// before the first use of the type in a column.
Q_DECLARE_METATYPE(OwnWorkFiles::Kind)

namespace {

// A page's js folder as it is: its json.js beside each entry of it, and above each of its backUp.
const OwnWorkFiles::FileBeside aPagesFile = [](const QString &name) {
    // Stands in for a look at the disk: the paths in these tests are only strings, and no file is
    // made for them here. The name asked for is relative to the folder of the path in question, so
    // an entry in js/ asks for "json.js" and one in js/backUp/ for "../json.js". Every other name
    // gets false.
    return name == QLatin1String("json.js") || name == QLatin1String("../json.js");
};

} // namespace

class TestOwnWorkFiles : public QObject
{
    Q_OBJECT

private slots:
    // One row for each kind in each place it is made. The two folders end in a slash because the
    // test puts the made name straight behind them: "vemoyw/" and a name give the path asked
    // about. An empty folder asks about the bare name, at the top of the course folder.
    void madeWhereRecognised_data()
    {
        // The values of a row are streamed in the order of these columns and must have exactly
        // their types. The test fetches them by name, so a new column needs a value in every row
        // below.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("of");
        QTest::addColumn<QString>("folder");      // where the program makes it, beneath the course folder
        QTest::addColumn<QString>("elsewhere");   // where it makes none
        QTest::addColumn<bool>("anyEntry");       // also a folder or a link (what was set aside)
        QTest::addColumn<bool>("writer");         // the name names this process
        const QString page = "vemoyw/html/1001/2001/line/";
        // An empty "of" is for kinds whose name is not derived from another file's name. The test
        // leaves out its check with a changed "of" for such rows.
        QTest::newRow("lock") << Kind::CourseFilesLock << "" << "vemoyw/" << page << false << false;
        QTest::newRow("journal") << Kind::CourseFilesJournal << "" << "vemoyw/" << page << false << false;
        QTest::newRow("removed items") << Kind::RemovedItems << "" << "vemoyw/" << page << true << false;
        QTest::newRow("one removal") << Kind::RemovedEntry << "" << "vemoyw/removed/" << "vemoyw/" << true << false;
        QTest::newRow("lock being made") << Kind::LockMaking << "coursefiles.lock" << "vemoyw/" << page << false << true;
        QTest::newRow("mark being made") << Kind::LockMaking << "coursefiles.lock.breaking" << "vemoyw/" << "" << false << true;
        // The guard, the mark and the lock looked at have names built on other work-file names:
        // "coursefiles.lock.breaking" is itself handed in as "of". So a matcher has to be given
        // the whole base name, not only the lock's.
        QTest::newRow("lock looked at") << Kind::LockLookedAt << "coursefiles.lock" << "vemoyw/" << "vemoyw/js/" << true << true;
        QTest::newRow("mark looked at") << Kind::LockLookedAt << "coursefiles.lock.breaking" << "vemoyw/" << page << true << true;
        QTest::newRow("guard looked at") << Kind::LockLookedAt << "coursefiles.lock.taking" << "vemoyw/" << page << true << true;
        QTest::newRow("guard let go") << Kind::LockLetGo << "coursefiles.lock.taking" << "vemoyw/" << page << true << true;
        QTest::newRow("mark") << Kind::LockBreaker << "coursefiles.lock" << "vemoyw/" << page << false << false;
        QTest::newRow("guard") << Kind::LockTaking << "coursefiles.lock" << "vemoyw/" << page << true << false;
        QTest::newRow("guard's clearing") << Kind::LockClearing << "coursefiles.lock" << "vemoyw/" << page << true << false;
        QTest::newRow("no lock at the lock's name") << Kind::NotALock << "coursefiles.lock" << "vemoyw/" << page << true << false;
        QTest::newRow("no file at the mark's name") << Kind::NotALock << "coursefiles.lock.breaking" << "vemoyw/" << "" << true << false;
        QTest::newRow("journal being written") << Kind::JournalWriting << "coursefiles.commit" << "vemoyw/" << page << false << false;
        QTest::newRow("journal not trusted") << Kind::JournalSetAside << "coursefiles.commit" << "vemoyw/" << page << true << false;
        // The same kind as the row above, but made from a staged file's name in a tree folder
        // instead of from the journal's name. What is recognised therefore depends on kind, base
        // name and folder together.
        QTest::newRow("new file of a journal not trusted") << Kind::JournalSetAside << "json.js.new" << "vemoyw/frame/js/" << page + "js/" << true << false;
        QTest::newRow("new tree file") << Kind::Staged << "json.js" << "vemoyw/js/" << page + "js/" << false << false;
        QTest::newRow("new minFrame file") << Kind::Staged << "json.js" << "vemoyw/minFrame/js/" << "vemoyw/html/js/" << false << false;
        QTest::newRow("old frame file") << Kind::Aside << "json.js" << "vemoyw/frame/js/" << page + "js/" << false << false;
        QTest::newRow("old tree file left") << Kind::LeftAside << "json.js.old" << "vemoyw/js/" << page + "images/" << true << false;
        // The three temporaries share kind and base name and differ only in the folder: a page's
        // js/, its backUp/ below, and a course file's backup/. Each is paired with a folder near
        // by where the same name has to be refused.
        QTest::newRow("page's temporary") << Kind::Temporary << "json.js" << page + "js/" << page + "images/" << false << true;
        QTest::newRow("page backup's temporary") << Kind::Temporary << "json.js" << page + "js/backUp/" << page << false << true;
        QTest::newRow("course file backup's temporary") << Kind::Temporary << "json.js" << "vemoyw/frame/js/backup/" << "vemoyw/" << false << true;
        QTest::newRow("page's save lock") << Kind::SaveLock << "json.js" << page + "js/" << "vemoyw/js/" << false << false;
        QTest::newRow("page's save lock being made") << Kind::LockMaking << "json.js.vemo-lock" << page + "js/" << "vemoyw/" << false << true;
        QTest::newRow("page's save lock looked at") << Kind::LockLookedAt << "json.js.vemo-lock.breaking" << page + "js/" << page << true << true;
        QTest::newRow("page's save lock's guard") << Kind::LockTaking << "json.js.vemo-lock" << page + "js/" << "vemoyw/" << true << false;
        QTest::newRow("page's save lock's guard let go") << Kind::LockLetGo << "json.js.vemo-lock.taking" << page + "js/" << page << true << true;
        QTest::newRow("page's save lock's mark") << Kind::LockBreaker << "json.js.vemo-lock" << page + "js/" << "vemoyw/" << false << false;
        QTest::newRow("no lock at a page's save lock's name") << Kind::NotALock << "json.js.vemo-lock" << page + "js/" << page << true << false;
        QTest::newRow("page version saved at once, set aside") << Kind::SavedAtOnce << "json.js" << page + "js/" << page + "js/backUp/" << false << false;
        QTest::newRow("no folder at a page's backUp") << Kind::Unexpected << "backUp" << page + "js/" << "vemoyw/images/" << true << false;
        QTest::newRow("no folder at a course file's backup") << Kind::Unexpected << "backup" << "vemoyw/js/" << page + "js/" << true << false;
        QTest::newRow("a folder at a new course file's name") << Kind::Unexpected << "json.js.new" << "vemoyw/js/" << page + "js/" << true << false;
        // For this row and the next the empty "elsewhere" is no place of refusal: the test expects
        // these two kinds to be recognised there too.
        QTest::newRow("media file copied in") << Kind::MediaPart << "cat.png" << page + "images/" << "" << false << false;
        QTest::newRow("file an unpack put another in place of") << Kind::UnpackedOver << "index.html" << page << "" << true << false;
        // The version before's temporaries, where it made them: no place else, nor of another file.
        QTest::newRow("page's temporary of the version before") << Kind::EarlierTemporary << "json.js" << page + "js/" << page << false
                                                               << false;
        QTest::newRow("page backup's temporary of the version before") << Kind::EarlierTemporary << "json.js" << page + "js/backUp/"
                                                                      << "vemoyw/js/" << false << false;
        QTest::newRow("course file backup's temporary of the version before")
            << Kind::EarlierTemporary << "json.js" << "vemoyw/minFrame/js/backup/" << page + "images/" << false << false;
        QTest::newRow("lock being made by the version before") << Kind::EarlierLockMaking << "coursefiles.lock" << "vemoyw/" << page
                                                              << false << false;
        QTest::newRow("mark looked at by the version before") << Kind::EarlierLockLookedAt << "coursefiles.lock.breaking" << "vemoyw/"
                                                             << "vemoyw/js/" << false << false;
    }
    // Makes a name for the row's kind, then asks about it in both directions: by path through
    // isOwn(), where the folder counts, and by name alone through a Matcher, where it doesn't. In
    // the "lock" row the made name is accepted behind "vemoyw/" and refused behind
    // "vemoyw/html/1001/2001/line/".
    void madeWhereRecognised()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, of);
        QFETCH(QString, folder);
        QFETCH(QString, elsewhere);
        QFETCH(bool, anyEntry);
        QFETCH(bool, writer);
        // The last argument of name() is tried as zero and as another number, so that both forms
        // of a name have to pass all the checks below.
        for (const int n : {0, 2}) {
            const QString made = OwnWorkFiles::name(kind, of, n);
            QVERIFY2(OwnWorkFiles::isOwn(folder + made, true, aPagesFile), qPrintable(folder + made));
            // With false for the second argument the entry is not a plain file. Only the kinds
            // that may also be a folder or a link are still recognised then, so a folder that
            // merely has a lock's name is left alone.
            QCOMPARE(OwnWorkFiles::isOwn(folder + made, false, aPagesFile), anyEntry);
            const bool anywhere = kind == Kind::MediaPart || kind == Kind::UnpackedOver;
            // Asked as a plain file, the more readily accepted case, so a refusal here is due to
            // the folder and not to the sort of entry.
            QCOMPARE(OwnWorkFiles::isOwn(elsewhere + made, true, aPagesFile), anywhere);
            QString named;
            QVERIFY2(OwnWorkFiles::Matcher(kind, of).matches(made, &named), qPrintable(made));
            // The matcher hands back the process named in a made name. For a kind that names none
            // the string has to stay empty; a null and an empty QString compare equal here.
            QCOMPARE(named, writer ? WorkFileWriter::thisProcess() : QString());
            // A name made from "json.js" must not match for "json.jsx". Where "of" is empty the
            // result is not used, as there is no base name to change.
            QVERIFY(!OwnWorkFiles::Matcher(kind, of + "x").matches(made) || of.isEmpty());
            // Cuts the base name off and puts the same ending behind "coursecopy.record". Even a
            // matcher asked for exactly that base name has to refuse it: the ending alone doesn't
            // make a file one of the earlier temporaries.
            if (kind == Kind::EarlierTemporary)
                QVERIFY(!OwnWorkFiles::Matcher(kind, "coursecopy.record").matches("coursecopy.record" + made.mid(of.size())));
        }
    }

    // Two of one moment never share a name.
    void namesOfOneMomentDiffer_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("temporary") << Kind::Temporary;
        QTest::newRow("lock being made") << Kind::LockMaking;
        QTest::newRow("media file") << Kind::MediaPart;
        QTest::newRow("set aside") << Kind::Unexpected;
        QTest::newRow("version saved at once") << Kind::SavedAtOnce;
        QTest::newRow("unpacked over") << Kind::UnpackedOver;
    }
    void namesOfOneMomentDiffer()
    {
        QFETCH(Kind, kind);
        // The first three kinds get zero every time, so the names have to differ by themselves.
        // The others are told apart by the number handed in, here 0 to 49, so a caller has to
        // count on to get a free name.
        const bool random = kind == Kind::Temporary || kind == Kind::LockMaking || kind == Kind::MediaPart;
        QSet<QString> names;
        for (int i = 0; i < 50; ++i)
            names.insert(OwnWorkFiles::name(kind, "json.js", random ? 0 : i));
        // The set drops duplicates, so a single name made twice leaves fewer than 50.
        QCOMPARE(names.size(), 50);
    }

    // A teacher's files named like the program's, where the program makes no such file.
    void aTeachersFilesAreHers_data()
    {
        QTest::addColumn<QString>("path");
        // Each path misses by one thing. "decade" is six hex digits, the right shape in the wrong
        // folder; "86CFEC" is in upper case, "86cfec0" one digit too long, "86cfe" one too short,
        // and "1f2e3g" ends in a letter that is no hex digit. Others have another base name or lie
        // outside "vemoyw/". The path is also the row's name, so a failure shows it.
        for (const char *path :
             {"vemoyw/html/1/2/p/images/json.js.old", "vemoyw/html/1/2/p/js/json.js.old", "vemoyw/html/1/2/p/images/json.js.decade",
              "vemoyw/js/json.js.decade", "vemoyw/js/json.js.0a3f9c", "vemoyw/html/1/2/p/json.js.86cfec", "vemoyw/json.js.86cfec",
              "vemoyw/html/1/2/p/js/json.js.86CFEC", "vemoyw/html/1/2/p/js/json.js.86cfec0", "vemoyw/html/1/2/p/js/notes.js.86cfec",
              "vemoyw/html/1/2/p/js/backUp/json.js.86cfe", "vemoyw/coursecopy.record.86cfec", "vemoyw/html/1/2/p/coursefiles.commit",
              "coursefiles.commit", "vemoyw/html/1/2/p/images/.x.part", "vemoyw/.x.part", "vemoyw/html/1/2/p/.cat.png.part",
              "vemoyw/html/1/2/p/images/a.unexpected-20260101120000", "vemoyw/images/backUp.unexpected-20260101120000",
              "vemoyw/html/1/2/p/js/json.js.vemo-notes", "vemoyw/html/1/2/p/coursefiles.lock.new-4242-1f2e3d",
              "vemoyw/notes.lock.new-4242-1f2e3d", "vemoyw/coursefiles.lock.new-4242-1f2e3g", "vemoyw/coursefiles.lockdown"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void aTeachersFilesAreHers()
    {
        QFETCH(QString, path);
        // The page's json.js is said to be there, so a refusal can't come from its absence.
        // Neither a plain file nor another entry of the name may be taken for the program's.
        QVERIFY(!OwnWorkFiles::isOwn(path, true, aPagesFile));
        QVERIFY(!OwnWorkFiles::isOwn(path, false, aPagesFile));
    }

    // The version before's temporaries are recognised beside a page's json.js and in the backUp
    // of that js folder; a js folder without a page's json.js is hers, whatever it holds.
    void theVersionBeforesTemporariesOnlyOfAPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("asked");         // what it lies beside that decides ("": nothing)
        QTest::addColumn<bool>("pagesFileThere");   // the json.js of a page is there
        QTest::addColumn<bool>("own");
        const QString made = OwnWorkFiles::name(Kind::EarlierTemporary, "json.js");
        QTest::newRow("beside a page's file") << "vemoyw/html/1/2/p/js/" + made << "json.js" << true << true;
        QTest::newRow("in a page's backUp") << "vemoyw/html/1/2/p/js/backUp/" + made << "../json.js" << true << true;
        // The name has the shape of an earlier temporary, so the question about json.js is asked,
        // and only the answer "not there" makes the file hers.
        QTest::newRow("in a js folder of hers") << "vemoyw/html/mine/js/json.js.c0ffee" << "json.js" << false << false;
        QTest::newRow("in its backUp") << "vemoyw/html/mine/js/backUp/json.js.c0ffee" << "../json.js" << false << false;
        // Where no page lives, the course files' backups: as before, with nothing beside.
        QTest::newRow("in a course file's backup") << "vemoyw/frame/js/backup/" + made << "" << false << true;
        // The program's own temporaries name their writer: recognised wherever a page saves, its
        // first save too.
        QTest::newRow("a page's first save") << "vemoyw/html/1/2/p/js/" + OwnWorkFiles::name(Kind::Temporary, "json.js")
                                             << "" << false << true;
    }
    void theVersionBeforesTemporariesOnlyOfAPage()
    {
        QFETCH(QString, path);
        QFETCH(QString, asked);
        QFETCH(bool, pagesFileThere);
        QFETCH(bool, own);
        QStringList names;
        // The callback notes every question and says yes only to the expected one. A question
        // about a wrong name thus gets no and is seen in the list as well.
        const bool recognised = OwnWorkFiles::isOwn(path, true, [&](const QString &name) {
            names << name;
            return pagesFileThere && name == asked;
        });
        QCOMPARE(recognised, own);
        // The whole list is compared: exactly one question where the answer decides, and none
        // where folder and name settle it. Asking twice, or asking without need, fails the test.
        QCOMPARE(names, asked.isEmpty() ? QStringList() : QStringList{asked});
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOwnWorkFiles)
#include "tst_ownworkfiles.moc"
