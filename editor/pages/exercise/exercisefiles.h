#pragma once

#include <QString>

// Files of the open page that the exercise family's editors remove.
class ExerciseFiles
{
public:
    ExerciseFiles() = delete;

    // The open page's picture folder of a media target key ("wNull1", "lianyilian"), ending in
    // "/"; "" when the page has no plain folder.
    static QString pictureFolder(const QString &key);

    // Removes folder/name only when name is a bare file name, reached beneath the open course
    // (a link there is removed itself, a link on the way refuses). True when it was removed.
    static bool removeInside(const QString &folder, const QString &name);
};
