// Benchmark of the data reader against the script engine it replaced (run by hand with
// tools/bench/bench_datareader.sh, not by ctest).
//
// Usage: bench_datareader FOLDER [ROUNDS]
//        bench_datareader --once FOLDER
// Reads every "json.js" under FOLDER and walks every value as the page editors read them
// (each key, each element, each leaf as text), ROUNDS times, the two ways interleaved:
//   reader:  ScriptDataReader::loadFile and its walking helpers;
//   engine:  a fresh QJSEngine per file (as each load made one) evaluating "value=" + text
//            (a "var" statement run as it stands), walked with QJSValueIterator;
//   engine, reused: the same with one QJSEngine for all files, which leaves out the
//            engine's start-up and shows the evaluation and walking alone.
// Prints the time per file of each way (median of the rounds), the ratios, and whether all
// read the same values.
// With --once, the reader alone in the form of bench_datareader.py (the Python json anchor,
// which bench_datareader.sh interleaves with it): one untimed pass that makes the digest,
// then one timed pass of loading alone and one of loading and walking, printed as
// "load_ms=.. walk_ms=.. leaves=.. digest=.. files=..".

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "scriptdatareader.h"

namespace {

// A digest of what a caller reads: kinds, keys and leaf texts in walking order.
struct Digest
{
    quint64 hash = 1469598103934665603ull;
    qint64 leaves = 0;

    void add(const QString &text)
    {
        for (const QChar c : text)
            hash = (hash ^ c.unicode()) * 1099511628211ull;
        hash = (hash ^ 0xFFFF) * 1099511628211ull;
    }
};

void walkReader(const DataValue &value, Digest &d)
{
    std::vector<DataValue> stack{value};
    while (!stack.empty()) {
        const DataValue v = stack.back();
        stack.pop_back();
        if (v.isArray() || v.isObject()) {
            const QStringList keys = ScriptDataReader::keys(v);
            d.add(v.isArray() ? QStringLiteral("[") : QStringLiteral("{"));
            for (int i = keys.size() - 1; i >= 0; --i) {
                d.add(keys.at(i));
                stack.push_back(v.isArray() ? ScriptDataReader::at(v, keys.at(i).toInt())
                                            : ScriptDataReader::prop(v, keys.at(i)));
            }
        } else {
            d.add(ScriptDataReader::str(v));
            ++d.leaves;
        }
    }
}

void walkEngine(const QJSValue &value, Digest &d)
{
    std::vector<QJSValue> stack{value};
    while (!stack.empty()) {
        const QJSValue v = stack.back();
        stack.pop_back();
        if (v.isObject()) {
            QStringList keys;
            QJSValueIterator it(v);
            while (it.hasNext()) {
                it.next();
                if (!(v.isArray() && it.name() == QLatin1String("length")))
                    keys.append(it.name());
            }
            d.add(v.isArray() ? QStringLiteral("[") : QStringLiteral("{"));
            for (int i = keys.size() - 1; i >= 0; --i) {
                d.add(keys.at(i));
                stack.push_back(v.isArray() ? v.property(keys.at(i).toUInt()) : v.property(keys.at(i)));
            }
        } else {
            d.add(v.isUndefined() || v.isNull() ? QString() : v.toString());
            ++d.leaves;
        }
    }
}

bool readWithReader(const QString &path, Digest &d)
{
    ScriptDataReader reader;
    if (!reader.loadFile(path))
        return false;
    walkReader(reader.value(), d);
    return true;
}

int runOnce(const QStringList &files, QTextStream &out)
{
    Digest d;
    for (const QString &f : files) {
        if (!readWithReader(f, d)) {
            out << "cannot read " << f << "\n";
            return 1;
        }
    }
    QElapsedTimer timer;
    timer.start();
    for (const QString &f : files) {
        ScriptDataReader reader;
        reader.loadFile(f);
    }
    const double loadMs = timer.nsecsElapsed() / 1e6;
    Digest walked;
    timer.start();
    for (const QString &f : files)
        readWithReader(f, walked);
    const double walkMs = timer.nsecsElapsed() / 1e6;
    out << "load_ms=" << QString::number(loadMs, 'f', 2) << " walk_ms=" << QString::number(walkMs, 'f', 2)
        << " leaves=" << d.leaves << " digest=" << QString::number(d.hash, 16) << " files=" << files.size() << "\n";
    return 0;
}

bool readWithEngine(const QString &path, Digest &d, QJSEngine *shared = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    QJSEngine own;
    QJSEngine &engine = shared ? *shared : own;
    QJSValue value = engine.evaluate(QStringLiteral("value=") + text);
    if (value.isError()) {
        static const QRegularExpression declaration(QStringLiteral("^\\s*(?:var|let|const)\\s+([A-Za-z_$][\\w$]*)"));
        const QRegularExpressionMatch m = declaration.match(text);
        if (!m.hasMatch())
            return false;
        value = engine.evaluate(text + QStringLiteral("\n;") + m.captured(1));
        if (value.isError())
            return false;
    }
    walkEngine(value, d);
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const bool once = args.size() > 1 && args.at(1) == QLatin1String("--once");
    const int folderArg = once ? 2 : 1;
    if (args.size() <= folderArg) {
        out << "usage: bench_datareader FOLDER [ROUNDS] | bench_datareader --once FOLDER\n";
        return 2;
    }
    const int rounds = !once && args.size() > 2 ? qMax(1, args.at(2).toInt()) : 5;

    QStringList files;
    QDirIterator it(args.at(folderArg), {QStringLiteral("json.js")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    if (files.isEmpty()) {
        out << "no json.js under " << args.at(folderArg) << "\n";
        return 2;
    }
    if (once)
        return runOnce(files, out);
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(f).size();

    // One pass each, untimed: warms the file cache and compares what both read.
    bool agree = true;
    for (const QString &f : files) {
        Digest a;
        Digest b;
        Digest c;
        QJSEngine shared;
        const bool okA = readWithReader(f, a);
        const bool okB = readWithEngine(f, b);
        const bool okC = readWithEngine(f, c, &shared);
        if (!okA || !okB || !okC || a.hash != b.hash || a.leaves != b.leaves || a.hash != c.hash) {
            agree = false;
            out << "differs: " << f << " reader " << okA << " engine " << okB << "\n";
        }
    }

    const char *names[] = {"reader", "engine", "engine, reused"};
    std::vector<double> times[3];
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, and the order turns every round.
        for (int step = 0; step < 3; ++step) {
            const int way = (round + step) % 3;
            Digest d;
            QJSEngine shared;
            QElapsedTimer timer;
            timer.start();
            for (const QString &f : files) {
                if (way == 0)
                    readWithReader(f, d);
                else
                    readWithEngine(f, d, way == 2 ? &shared : nullptr);
            }
            const double ms = timer.nsecsElapsed() / 1e6;
            times[way].push_back(ms);
            out << "round " << round + 1 << ' ' << names[way] << ' ' << QString::number(ms, 'f', 1) << " ms\n";
            out.flush();
        }
    }

    const double reader = median(times[0]);
    const double engine = median(times[1]);
    const double reused = median(times[2]);
    const int n = files.size();
    out << n << " files, " << bytes << " bytes (" << QString::number(bytes / 1024.0 / n, 'f', 1)
        << " KB per file), " << rounds << " rounds, medians:\n";
    out << "  reader " << QString::number(reader, 'f', 1) << " ms, " << QString::number(reader * 1000 / n, 'f', 1)
        << " us per file\n";
    out << "  engine " << QString::number(engine, 'f', 1) << " ms, " << QString::number(engine * 1000 / n, 'f', 1)
        << " us per file\n";
    out << "  engine, reused " << QString::number(reused, 'f', 1) << " ms, "
        << QString::number(reused * 1000 / n, 'f', 1) << " us per file\n";
    out << "  engine / reader = " << QString::number(engine / reader, 'f', 1)
        << ", engine reused / reader = " << QString::number(reused / reader, 'f', 1) << "\n";
    out << "  same values read: " << (agree ? "yes" : "NO") << "\n";
    return agree ? 0 : 1;
}
