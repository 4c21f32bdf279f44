#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Small tools of the course tests: packages written entry by entry, folder snapshots,
// and answers to modal windows.
class CourseTestKit
{
public:
    CourseTestKit() = delete;

    using Entries = QList<QPair<QString, QByteArray>>;
    // Writes a package with the entries as named (names ending in "/" are folders).
    static bool writeZip(const QString &path, const Entries &entries);
    static QStringList zipEntryNames(const QString &path);
    // The bytes of a package's entry; a null array when the package has no entry of that name.
    static QByteArray zipEntry(const QString &path, const QString &name);
    static bool writeFile(const QString &path, const QByteArray &data);
    static QByteArray readFile(const QString &path);
    // Every file (relative path -> bytes) and folder ("dir/" -> "") below a folder; with
    // OwnFilesLeftOut, the program's own work files left out (as a package leaves them).
    enum OwnFiles { OwnFilesKept, OwnFilesLeftOut };
    static QMap<QString, QByteArray> snapshot(const QString &folder, OwnFiles own = OwnFilesKept);

    // Runs step on the first modal window that test accepts; polls until stopped by the
    // returned timer's deletion (the owner is qApp).
    static QTimer *whenModal(std::function<bool(QWidget *)> test, std::function<void(QWidget *)> step);

    // Answers every message box that shows up with OK and keeps its text.
    class BoxCloser : public QObject
    {
    public:
        BoxCloser();
        QStringList seen;

    private:
        QTimer m_timer;
    };
};
