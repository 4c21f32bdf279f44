/*
 * Checks the launcher through the process-wide instance(): a RecordingProgramLauncher takes that
 * place while in scope and keeps the starts for comparison, then the real launcher runs a shell
 * and fails on a missing path. The slots share nothing but instance(), so the first has to leave
 * the real launcher in place for the other two.
 */
#include "programlauncher.h"
#include "recordingprogramlauncher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramLauncher : public QObject
{
    Q_OBJECT

private slots:
    void recorderTakesPlaceAndGivesItBack()
    {
        ProgramLauncher *real = ProgramLauncher::instance();
        {
            RecordingProgramLauncher recorder;
            QCOMPARE(ProgramLauncher::instance(), &recorder);
            QVERIFY(ProgramLauncher::instance()->startDetached(QStringLiteral("/opt/x/player"),
                                                               {QStringLiteral("-url"), QStringLiteral("a b\"c")},
                                                               QStringLiteral("/opt/x")));
            // The result field decides what startDetached returns. A start answered with false is
            // still recorded, which makes the count below 2.
            recorder.result = false;
            QVERIFY(!ProgramLauncher::instance()->startDetached(QStringLiteral("p"), {}, QString()));
            QCOMPARE(recorder.starts.size(), 2);
            QCOMPARE(recorder.starts.at(0).program, QStringLiteral("/opt/x/player"));
            QCOMPARE(recorder.starts.at(0).arguments, (QStringList{"-url", "a b\"c"}));
            QCOMPARE(recorder.starts.at(0).workingDirectory, QStringLiteral("/opt/x"));
        }
        QCOMPARE(ProgramLauncher::instance(), real);
    }

    void realStartKeepsArgumentsAndFolder()
    {
        // Arguments with blanks, quotes and a semicolon reach the program unchanged.
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        // With sh -c the argument after the script becomes $0 and the next one $1: out names the
        // file, the last argument is the text under test. pwd creates the file and printf appends
        // to it.
        const QStringList args{QStringLiteral("-c"),
                               QStringLiteral("pwd > \"$0\"; printf '%s\\n' \"$1\" >> \"$0\""), out,
                               QStringLiteral("a b'; rm -rf x \"q\"")};
        qint64 pid = 0;
        QVERIFY(ProgramLauncher::instance()->startDetached(QStringLiteral("/bin/sh"), args, dir.path(), &pid));
        QVERIFY(pid > 0);
        // Both lines are there once the program has written the second.
        const auto written = [&out]() {
            QFile file(out);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // A detached program runs on after the call returns, so the file is polled; while it can't
        // be opened it counts as zero newlines.
        QTRY_COMPARE_WITH_TIMEOUT(written().count('\n'), 2, 30000);
        const QList<QByteArray> lines = written().split('\n');
        // pwd prints the folder with symbolic links resolved, so the expected path is resolved as
        // well.
        QCOMPARE(QString::fromUtf8(lines.at(0)), QDir(dir.path()).canonicalPath());
        QCOMPARE(QString::fromUtf8(lines.at(1)), args.at(3));
    }

    void missingProgramFails()
    {
        QVERIFY(!ProgramLauncher::instance()->startDetached(QStringLiteral("/no/such/program"), {}, QString()));
    }
};

QTEST_GUILESS_MAIN(TestProgramLauncher)
#include "tst_programlauncher.moc"
