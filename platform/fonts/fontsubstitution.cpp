#include "fontsubstitution.h"

#include <QFont>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace {

// The thread that reads the font configuration; joined by install() or at the program's end.
struct ConfigReader
{
    std::mutex mutex;
    std::thread thread;

    ~ConfigReader() { wait(); }

    void wait()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (thread.joinable())
            thread.join();
    }
};

ConfigReader &configReader()
{
    static ConfigReader reader;
    return reader;
}

} // namespace

QStringList FontSubstitution::formFamilies()
{
    return {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")};
}

QStringList FontSubstitution::substitutes()
{
    return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
}

void FontSubstitution::prepare()
{
    ConfigReader &reader = configReader();
    std::lock_guard<std::mutex> lock(reader.mutex);
    if (reader.thread.joinable())
        return;
    // Parsing the configuration files and loading the font caches takes a few milliseconds;
    // fontconfig keeps the result for the whole process, whichever thread asked.
    reader.thread = std::thread([]() { FcInit(); });
}

void FontSubstitution::install()
{
    // A second reader on this thread would parse the whole configuration again.
    configReader().wait();
    const QStringList installed = QFontDatabase().families();
    for (const QString &family : formFamilies()) {
        if (installed.contains(family, Qt::CaseInsensitive))
            continue;
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, substitutes());
    }
}
