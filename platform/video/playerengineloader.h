#pragma once

#include "playerengine.h"

#include <QLibrary>
#include <QMutex>
#include <QStringList>

#include <memory>

namespace alivc_player {

// Finds the player engine module and loads it once, when the first player is made: QtMultimedia
// and what it pulls in then cost nothing at the start of a program that may never play a video.
// The module is looked for in each folder in turn; a module that is not there, not loadable or
// built against another engine interface is passed over.
class PlayerEngineLoader
{
public:
    explicit PlayerEngineLoader(const QStringList &folders);

    // The players' loader, over defaultFolders() unless a test set other folders.
    static PlayerEngineLoader &instance();
    // Beside the running program first (the program folder is what an installation ships),
    // then the module folder of the build, so that test programs elsewhere find it too.
    static QStringList defaultFolders();
    // The module's file name.
    static QString fileName();
    // For tests: the folders instance() searches. Only before the first player is made.
    static void setFoldersForTest(const QStringList &folders);

    // A new engine, or null when the module cannot be loaded (errorString() says why).
    PlayerEngine *create(AliPlayer *owner, PlayerEngineFrameSink frames, const std::atomic<int> *logLevel);
    QString errorString() const;
    QStringList folders() const { return m_folders; }

private:
    PlayerEngineFactory factory();

    const QStringList m_folders;
    mutable QMutex m_mutex;
    bool m_tried = false;
    std::unique_ptr<QLibrary> m_library;
    PlayerEngineFactory m_factory = nullptr;
    QString m_error;
};

} // namespace alivc_player
