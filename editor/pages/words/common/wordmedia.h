#pragma once

#include <QString>

class QLabel;

// The media of the open page as the word pages keep them: the folder a kind of file of a
// target key lies in (the folder the window copies it to, so showing, uploading and deleting
// agree), the removal of a page file, and the labels that show a picture or an audio file.
//
// A label remembers the file it shows (its name and full path), so nothing is read back out
// of a style sheet. A name read from a data file is shown only when it is a bare file name;
// another one ("../../x.png") is kept as it was written, shown as nothing, never opened or
// deleted, and written back unchanged while the label stays empty.
class WordMedia
{
public:
    WordMedia() = delete;

    // The folder (ending in "/") where files of the key and kind (1 picture, 2 video,
    // 3 audio) go for the open page; "" when the page's folder parts are not plain.
    static QString folder(const QString &targetKey, int kind);
    // The open page's own folder: lesson, column and page folder part 1.
    static QString pageRoot();
    // Removes the file when it lies beneath the open page's own folder as written, reached
    // beneath the open course (a link there is removed itself, a link on the way refuses);
    // false when it is not there or lies elsewhere (then it stays).
    static bool removePageFile(const QString &path);

    static bool isBareName(const QString &name);

    // A label showing a picture: the style sheet look (built from the path), its file name
    // and path remembered.
    static void showPicture(QLabel *label, const QString &path, const QString &name, const QString &look);
    // A label showing an audio or video file name as its text.
    static void showAudio(QLabel *label, const QString &path, const QString &name, const QString &look);
    // The label shows nothing; look is its empty look. A name that was kept is forgotten.
    static void showEmpty(QLabel *label, const QString &look);
    // A name from a data file: shown from folder when it is a bare name (as a picture with
    // lookOf(path) or as an audio name with audioLook), else kept and the label empty.
    // Returns whether a file is shown.
    static bool showPictureName(QLabel *label, const QString &folder, const QString &name,
                                QString (*lookOf)(const QString &path), const QString &emptyLook);
    static bool showAudioName(QLabel *label, const QString &folder, const QString &name, const QString &audioLook,
                              const QString &emptyLook);

    // The teacher deletes the file a label shows: the file is removed (inside the page's own
    // folder only) and the label shows its empty look. A label that shows no file (a kept
    // name) is left as it is; false then.
    static bool deleteShown(QLabel *label, const QString &emptyLook);

    // What a writer writes for the label: the name of the file shown, else the kept name,
    // else "".
    static QString nameOf(const QLabel *label);
    // The file the label shows ("" when none).
    static QString pathOf(const QLabel *label);
    static bool shows(const QLabel *label);
};
