#pragma once

// A pictures folder of the test's own: the XDG user folders file of a temporary configuration
// folder names it, as a desktop's does. The folder itself is not made; the environment is
// restored when this goes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class PicturesFolder
{
public:
    PicturesFolder() : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        QFile dirs(m_config.filePath(QStringLiteral("user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_PICTURES_DIR=\"" + path().toUtf8() + "\"\n");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    ~PicturesFolder()
    {
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString path() const { return QDir(m_config.path()).absoluteFilePath(QStringLiteral("Bilder")); }

private:
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    bool m_hadConfig;
};
