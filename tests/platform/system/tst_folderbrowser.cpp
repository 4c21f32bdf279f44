// The file manager that shows a folder: the desktop's default for folders, else an installed
// application that opens them, started directly; nothing when no application opens folders.

#include "desktopapplications.h"
#include "folderbrowser.h"
#include "recordingprogramlauncher.h"

#include <QUrl>
#include <QtTest>

#include <functional>

using Setup = std::function<void(const DesktopApplications &)>;
// Lets a std::function travel in a QVariant, which addColumn and QFETCH need in order to carry a
// setup from a data row to its test.
Q_DECLARE_METATYPE(Setup)

namespace {

// An entry that claims folders but has no Categories, so it does not count as a file manager
// unless the extra text says so. The command goes in as it stands: quoting and escaping are the
// caller's. The extra text lands in the same group and must be whole lines.
QByteArray entry(const QByteArray &exec, const QByteArray &more = {})
{
    return "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\nMimeType=inode/directory;\n" + more;
}

} // namespace

// Tests that need a desktop hold a DesktopApplications of their own as a local, so the environment
// is put back even when a failing check returns early.
class TestFolderBrowser : public QObject
{
    Q_OBJECT

private slots:
    void command_data();
    void command();
    void execArguments_data();
    void execArguments();
    void showStartsTheCommandInTheFolder();
    void theFileManagerIsReallyStarted();
};

// The rows only store their setups; command() runs each one on fresh folders. The lambdas capture
// nothing, so they can outlive this function. Each is wrapped in Setup because the type streamed
// into a row must be the column's type.
void TestFolderBrowser::command_data()
{
    QTest::addColumn<Setup>("setup");
    // The command, with "BIN/" for the test's program folder, FOLDER and URL for the folder.
    QTest::addColumn<QStringList>("expected");
    using D = const DesktopApplications &;

    // The program exists and the entry is valid: only its MIME type keeps it from being chosen.
    QTest::newRow("nothing opens folders") << Setup([](D d) {
        d.install("editor.desktop", "[Desktop Entry]\nType=Application\nExec=" + d.program("editor").toUtf8()
                                        + " %F\nMimeType=text/plain;\n");
    }) << QStringList();
    QTest::newRow("a file manager taking addresses") << Setup([](D d) { d.installFileManager("files.desktop"); })
                                                     << QStringList{"BIN/files", "URL"};
    QTest::newRow("a file manager taking paths, quoted, with options") << Setup([](D d) {
        // Two layers of escaping: each inner quote stands in the file as two backslashes and a
        // quote. Reading the entry's value leaves one backslash and the quote, and splitting the
        // quoted argument then leaves the bare quote.
        d.install("fm.desktop", entry("\"" + d.program("my \"files\"").toUtf8().replace('"', "\\\\\"") + "\" --new-window %F"));
    }) << QStringList{"BIN/my \"files\"", "--new-window", "FOLDER"};
    // A doubled percent sign becomes one, and %u becomes the address. The codes %i, %c and %k must
    // leave no argument behind, not even an empty one, although the entry has an icon and a name.
    QTest::newRow("percent signs, icon, name and entry codes") << Setup([](D d) {
        d.install("fm.desktop", entry(d.program("fm").toUtf8() + " --title=100%% %i %c %k %u", "Icon=fm\n"));
    }) << QStringList{"BIN/fm", "--title=100%", "URL"};
    // The default is the later of the two by name and by installation, so neither order could give
    // this answer by chance.
    QTest::newRow("the default over another") << Setup([](D d) {
        d.installFileManager("alpha.desktop");
        d.installFileManager("beta.desktop");
        d.setMimeapps("home/config", "[Default Applications]\ninode/directory=beta.desktop;\n");
    }) << QStringList{"BIN/beta", "URL"};
    QTest::newRow("a default not installed: the next one") << Setup([](D d) {
        d.installFileManager("alpha.desktop");
        d.setMimeapps("home/config", "[Default Applications]\ninode/directory=gone.desktop;alpha.desktop;\n");
    }) << QStringList{"BIN/alpha", "URL"};
    // The fixture sets the desktop names to "Test:Plain". No list exists for the first, so the
    // second, in lower case, leads to plain-mimeapps.list, which beats the plain mimeapps.list in
    // the same folder.
    QTest::newRow("the desktop's own list first") << Setup([](D d) {
        d.installFileManager("alpha.desktop");
        d.installFileManager("beta.desktop");
        d.setMimeapps("home/config", "[Default Applications]\ninode/directory=alpha.desktop\n");
        d.setMimeapps("home/config", "[Default Applications]\ninode/directory=beta.desktop\n", "plain-mimeapps.list");
    }) << QStringList{"BIN/beta", "URL"};
    QTest::newRow("the user's list over the system's") << Setup([](D d) {
        d.installFileManager("alpha.desktop");
        d.installFileManager("beta.desktop");
        d.setMimeapps("system/config", "[Default Applications]\ninode/directory=alpha.desktop\n");
        d.setMimeapps("home/data/applications", "[Default Applications]\ninode/directory=alpha.desktop\n");
        d.setMimeapps("home/config", "[Default Applications]\ninode/directory=beta.desktop\n");
    }) << QStringList{"BIN/beta", "URL"};
    QTest::newRow("a removed association is passed over") << Setup([](D d) {
        d.installFileManager("alpha.desktop");
        d.installFileManager("beta.desktop");
        d.setMimeapps("home/config", "[Removed Associations]\ninode/directory=alpha.desktop;\n");
    }) << QStringList{"BIN/beta", "URL"};
    // The viewer is no file manager and sorts after alpha, so only the added association can put
    // it first. Its %f asks for a path, hence FOLDER and not URL.
    QTest::newRow("an added association before the others") << Setup([](D d) {
        d.installFileManager("alpha.desktop");
        d.install("viewer.desktop", entry(d.program("viewer").toUtf8() + " %f"));
        d.setMimeapps("home/config", "[Added Associations]\ninode/directory=viewer.desktop;\n");
    }) << QStringList{"BIN/viewer", "FOLDER"};
    // Both open folders, and the browser comes first by name; the FileManager category has to
    // outweigh that.
    QTest::newRow("a file manager before another application") << Setup([](D d) {
        d.install("aaa-browser.desktop", entry(d.program("browser").toUtf8() + " %U"));
        d.installFileManager("zzz-files.desktop");
    }) << QStringList{"BIN/zzz-files", "URL"};
    // aaa.desktop claims folders in its own text too, but the cache beside it does not list it,
    // and the cache decides.
    QTest::newRow("a folder's mimeinfo.cache names its entries") << Setup([](D d) {
        d.installFileManager("aaa.desktop");
        d.installFileManager("files.desktop");
        d.setMimeapps("system/data/applications", "[MIME Cache]\ninode/directory=files.desktop;\n", "mimeinfo.cache");
    }) << QStringList{"BIN/files", "URL"};
    // The id of an entry in a sub-folder joins the parts with a dash: kde/dolphin.desktop is
    // kde-dolphin.desktop.
    QTest::newRow("an entry in a sub-folder, by its id") << Setup([](D d) {
        d.installFileManager("alpha.desktop");
        d.installFileManager("kde/dolphin.desktop");
        d.setMimeapps("home/config", "[Default Applications]\ninode/directory=kde-dolphin.desktop\n");
    }) << QStringList{"BIN/dolphin", "URL"};
    // Both files have the same id. The user's hidden one must end the search for that id, not let
    // it go on to the system's.
    QTest::newRow("the user's entry hides the system's") << Setup([](D d) {
        d.installFileManager("files.desktop");
        d.install("files.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n", "home/data");
    }) << QStringList();
    QTest::newRow("in a terminal: passed over") << Setup([](D d) {
        d.installFileManager("ranger.desktop", "%F", "Terminal=true\n");
    }) << QStringList();
    // The program in Exec does exist here, so TryExec alone rules the entry out.
    QTest::newRow("its TryExec missing") << Setup([](D d) {
        d.installFileManager("files.desktop", "%U", "TryExec=/nonexistent/files\n");
    }) << QStringList();
    // Written with install(), since installFileManager() would create the program.
    QTest::newRow("its program missing") << Setup([](D d) {
        d.install("files.desktop", entry("/nonexistent/files %U", "Categories=FileManager;\n"));
    }) << QStringList();
    // Without a field code there is no place to hand over the folder, so the application is of no
    // use here.
    QTest::newRow("it takes no file") << Setup([](D d) { d.installFileManager("files.desktop", "--home"); })
                                      << QStringList();
    QTest::newRow("no application but a link") << Setup([](D d) {
        d.install("files.desktop", "[Desktop Entry]\nType=Link\nURL=file:///\nMimeType=inode/directory;\n");
    }) << QStringList();
    // The entry is complete before the 307200 bytes of padding, which form a mere comment line:
    // only the size can rule it out.
    QTest::newRow("an entry far too large") << Setup([](D d) {
        d.install("files.desktop", entry(d.program("files").toUtf8() + " %U") + QByteArray(300 * 1024, '#'));
    }) << QStringList();
}

void TestFolderBrowser::command()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    const DesktopApplications apps;
    setup(apps);
    // The blank and the non-ASCII letters make path and address differ, so a mix-up of the two
    // shows. The folder is never created: building the command does not need it.
    const QString folder = apps.path(QStringLiteral("课程 一/vemoyw"));
    const QString bin = apps.path(QStringLiteral("bin/"));
    // The temporary folder's name is known only now, so the placeholders are filled in here. BIN/
    // is replaced inside an argument, the other two only when they are the whole argument.
    for (QString &part : expected) {
        part.replace(QStringLiteral("BIN/"), bin);
        if (part == QLatin1String("FOLDER"))
            part = folder;
        else if (part == QLatin1String("URL"))
            part = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    }
    QCOMPARE(FolderBrowser::command(folder), expected);
}

// Only the splitting is tested here: field codes such as %U come out untouched.
void TestFolderBrowser::execArguments_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << "nautilus --new-window %U" << QStringList{"nautilus", "--new-window", "%U"};
    QTest::newRow("blanks between") << "  a   b\tc " << QStringList{"a", "b", "c"};
    QTest::newRow("quoted with a blank") << "\"/opt/my app/run\" %f" << QStringList{"/opt/my app/run", "%f"};
    // A raw string, so the backslashes are in the input itself. Inside quotes each of the four
    // escapes loses its backslash, and the blanks do not split: one argument results.
    QTest::newRow("escapes in quotes") << R"("a \"b\" \\ \$x \`y\`")" << QStringList{R"(a "b" \ $x `y`)"};
    // An empty pair of quotes is an argument of its own, not nothing.
    QTest::newRow("empty quoted") << "run \"\"" << QStringList{"run", ""};
    QTest::newRow("quote left open") << "run \"abc" << QStringList{"run", "abc"};
    QTest::newRow("nothing") << "" << QStringList();
}

void TestFolderBrowser::execArguments()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, arguments);
    QCOMPARE(FolderBrowser::execArguments(exec), arguments);
}

void TestFolderBrowser::showStartsTheCommandInTheFolder()
{
    const DesktopApplications apps;
    const QString folder = apps.path(QStringLiteral("课程"));
    QVERIFY(QDir().mkpath(folder));
    RecordingProgramLauncher launcher;
    // Nothing opens folders: nothing is started.
    QCOMPARE(FolderBrowser::show(folder), FolderBrowser::Shown::NoApplication);
    QVERIFY(launcher.starts.isEmpty());

    // Installed after a first call that found nothing: the next call must look again rather than
    // keep the earlier answer.
    apps.installFileManager("files.desktop", "--select %F");
    QCOMPARE(FolderBrowser::show(folder), FolderBrowser::Shown::Started);
    QCOMPARE(launcher.starts.size(), 1);
    QCOMPARE(launcher.starts.first().program, apps.path(QStringLiteral("bin/files")));
    QCOMPARE(launcher.starts.first().arguments, (QStringList{"--select", folder}));
    QCOMPARE(launcher.starts.first().workingDirectory, folder);
    // A start that fails is told.
    launcher.result = false;
    QCOMPARE(FolderBrowser::show(folder), FolderBrowser::Shown::NotStarted);
    // A folder that is not there: the file manager is started all the same, from the home folder.
    launcher.result = true;
    QCOMPARE(FolderBrowser::show(folder + QStringLiteral("/不在")), FolderBrowser::Shown::Started);
    QCOMPARE(launcher.starts.last().workingDirectory, QDir::homePath());
}

// Started for real: the file manager runs in the folder and is handed it.
void TestFolderBrowser::theFileManagerIsReallyStarted()
{
    const DesktopApplications apps;
    const QString folder = apps.path(QStringLiteral("课程 一"));
    QVERIFY(QDir().mkpath(folder));
    const QString seen = apps.path(QStringLiteral("seen.txt"));
    const QString program = apps.path(QStringLiteral("bin/files"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its working directory and its first argument to a side file, then renames
    // it. The test waits for the final name, so it can never read a half-written result.
    script.write("#!/bin/sh\n{ pwd; printf '%s\\n' \"$1\"; } > \"" + seen.toUtf8() + ".part\" && mv \"" + seen.toUtf8()
                 + ".part\" \"" + seen.toUtf8() + "\"\n");
    // Closed before the start: the text must be on disk, and a file still open for writing cannot
    // be run.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    apps.install("files.desktop", entry(program.toUtf8() + " %f", "Categories=FileManager;\n"));
    QCOMPARE(FolderBrowser::show(folder), FolderBrowser::Shown::Started);
    // show() reports only that the program was started, so its result has to be waited for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(seen), 20000);
    QFile result(seen);
    QVERIFY(result.open(QIODevice::ReadOnly));
    // The first line is the working directory, the second the argument from %f; both must be the
    // folder, blank included.
    QCOMPARE(QString::fromUtf8(result.readAll()), folder + QLatin1Char('\n') + folder + QLatin1Char('\n'));
}

// A main with a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFolderBrowser)
#include "tst_folderbrowser.moc"
