#include PROGRAM_HEADER

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>
#if PROGRAM_USES_WEBCHANNEL
#include <QWebChannel>
#endif

// Every compiled-in name (":/...") that a program's sources use opens in that program: the test
// links what the program links, sets up the resource trees of its libraries, then opens each name
// read from the sources of the program and of the libraries it is made of.
namespace {

// The text without its // and /* */ comments (string and character literals kept whole).
QString withoutComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int start = i;
            for (++i; i < text.size() && text.at(i) != c; ++i) {
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            }
            out += text.midRef(start, i - start + 1);
        } else if (text.midRef(i, 2) == QLatin1String("//")) {
            while (i < text.size() && text.at(i) != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (text.midRef(i, 2) == QLatin1String("/*")) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The compiled-in names a source uses: a text literal that begins with one, a style sheet's
// url(...), and a form's element text.
QStringList namesIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (!path.endsWith(QLatin1String(".ui")))
        text = withoutComments(text);
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("\"(:/[^/\"\\\\][^\"\\\\]*)")),
        QRegularExpression(QStringLiteral("url\\(\\s*(:/[^/)][^)]*)\\)")),
        QRegularExpression(QStringLiteral(">(:/[^/<][^<]*)<")),
    };
    QStringList names;
    for (const QRegularExpression &pattern : patterns) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(text);
        while (it.hasNext())
            names.append(it.next().captured(1).trimmed());
    }
    return names;
}

// The project's shared libraries the built program needs (its ELF "NEEDED" entries found beside
// it): a library linked but never called is dropped by the linker, and its trees with it.
QStringList neededProjectLibraries(const QString &program)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
        return {};
    QStringList libraries;
    static const QRegularExpression needed(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    QRegularExpressionMatchIterator it = needed.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput()));
    while (it.hasNext()) {
        const QString path = QFileInfo(program).dir().filePath(it.next().captured(1));
        if (QFileInfo::exists(path))
            libraries.append(path);
    }
    return libraries;
}

// The compiled-in names a resource list (.qrc) gives, each with the file it holds.
QMap<QString, QString> entriesOf(const QString &qrcPath)
{
    QMap<QString, QString> entries;
    QFile qrc(qrcPath);
    if (!qrc.open(QIODevice::ReadOnly))
        return entries;
    const QDir base = QFileInfo(qrcPath).absoluteDir();
    QXmlStreamReader reader(&qrc);
    QString prefix;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("qresource")) {
            prefix = reader.attributes().value(QLatin1String("prefix")).toString();
        } else if (reader.name() == QLatin1String("file")) {
            const QString alias = reader.attributes().value(QLatin1String("alias")).toString();
            const QString path = QDir::cleanPath(base.filePath(reader.readElementText().trimmed()));
            const QString name = QDir::cleanPath(QStringLiteral(":/%1/%2").arg(prefix, alias.isEmpty() ? QDir(base).relativeFilePath(path) : alias));
            if (QFileInfo(path).isDir()) {
                // A folder entry holds every file below it.
                QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString file = it.next();
                    entries.insert(name + QLatin1Char('/') + QDir(path).relativeFilePath(file), file);
                }
            } else {
                entries.insert(name, path);
            }
        }
    }
    return entries;
}

// Every file of the resource tree.
QStringList resourceFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

class TestProgramResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initProgramResources();
        for (const QString &path : neededProjectLibraries(QStringLiteral(PROGRAM_FILE))) {
            auto *library = new QLibrary(path, this);
            QVERIFY2(library->load(), qPrintable(library->errorString()));
        }
#if PROGRAM_USES_WEBCHANNEL
        QWebChannel channel;
#endif
    }

    // Two resource lists of what the program links may both hold a name, but then the same
    // picture: which tree answers the name depends on the order the libraries are loaded in.
    void namesHoldOnePicture()
    {
        const QStringList qrcs = QString::fromUtf8(programQrcs).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(!qrcs.isEmpty(), programName);
        QMap<QString, QPair<QString, QByteArray>> seen;   // name -> (resource list, bytes)
        QStringList clashes;
        for (const QString &qrc : qrcs) {
            QVERIFY2(QFileInfo::exists(qrc), qPrintable(qrc));
            const QMap<QString, QString> entries = entriesOf(qrc);
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
                QFile file(it.value());
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(it.value()));
                const QByteArray bytes = file.readAll();
                const auto before = seen.constFind(it.key());
                if (before == seen.constEnd())
                    seen.insert(it.key(), qMakePair(qrc, bytes));
                else if (before->second != bytes)
                    clashes << QStringLiteral("%1 (%2, %3)").arg(it.key(), QFileInfo(before->first).fileName(), QFileInfo(qrc).fileName());
            }
        }
        for (const QString &clash : qAsConst(clashes))
            qWarning().noquote() << "two pictures under one name:" << clash;
        QVERIFY2(clashes.isEmpty(), qPrintable(QStringLiteral("%1 compiles %2 names twice with other pictures, the first: %3")
                                                   .arg(QLatin1String(programName))
                                                   .arg(clashes.size())
                                                   .arg(clashes.value(0))));
    }

    void namesOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sources");
        QMap<QString, QStringList> users;
        const QStringList sources = QString::fromUtf8(programSources).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!sources.isEmpty());
        for (const QString &source : sources) {
            for (const QString &name : namesIn(source))
                users[name].append(QFileInfo(source).fileName());
        }
        QVERIFY2(!users.isEmpty(), programName);
        for (auto it = users.constBegin(); it != users.constEnd(); ++it) {
            QStringList files = it.value();
            files.removeDuplicates();
            QTest::newRow(qPrintable(it.key())) << it.key() << files.join(QStringLiteral(", "));
        }
    }

    // A plain name is a file; one that ends in "/" a folder whose files a program picks by name;
    // one with "%1" stands for names made at run time, of which at least one must be there.
    void namesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, sources);
#if PROGRAM_PICTURES_ONLY
        QSKIP("the program shows only some forms of the libraries it links");
#endif
        const QString where = QStringLiteral("%1 (%2) is not in %3").arg(name, sources, QLatin1String(programName));
        if (name.contains(QLatin1Char('%'))) {
            QStringList pieces;
            for (const QString &piece : name.split(QRegularExpression(QStringLiteral("%\\d+"))))
                pieces.append(QRegularExpression::escape(piece));
            const QString pattern = pieces.join(QStringLiteral("[^/]+"));
            const QRegularExpression made(QRegularExpression::anchoredPattern(pattern));
            static const QStringList files = resourceFiles();
            bool any = false;
            for (const QString &file : files)
                any |= made.match(file).hasMatch();
            QVERIFY2(any, qPrintable(where));
        } else if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY2(QFileInfo(name).isDir(), qPrintable(where));
        } else {
            QFile file(name);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(where));
        }
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestProgramResources test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_programresources.moc"
