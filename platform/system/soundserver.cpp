/*
 * Makes a PulseSoundServer unless a factory is set, with a mutex guarding the shared factory.
 */
#include "soundserver.h"

#include "pulsesoundserver.h"

#include <mutex>

namespace {

std::mutex g_factoryLock;

SoundServer::Factory &factory()
{
    static SoundServer::Factory f;
    return f;
}

} // namespace

SoundServer::~SoundServer() = default;

std::unique_ptr<SoundServer> SoundServer::create()
{
    SoundServer::Factory made;
    {
        // Copied under the lock but called after it, so a factory may itself use setFactory()
        // without deadlock.
        std::lock_guard<std::mutex> lock(g_factoryLock);
        made = factory();
    }
    if (made)
        return made();
    return std::make_unique<PulseSoundServer>();
}

void SoundServer::setFactory(const Factory &f)
{
    std::lock_guard<std::mutex> lock(g_factoryLock);
    factory() = f;
}
