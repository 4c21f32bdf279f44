#include "pastedpictures.h"

#include "mediafilecopy.h"
#include "pagetextedit.h"
#include "picturefile.h"

#include <QDir>
#include <QHash>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <memory>

namespace {

// The copies of the program's fields that live; a copy leaves as it goes. Only the GUI thread
// makes, reads and ends them.
QSet<const QMimeData *> &ownCopies()
{
    static QSet<const QMimeData *> copies;
    return copies;
}

// Whether name, as a field of the program names a picture, lies in folder by its name alone (a
// bare name, a path or a file: address); nothing on the disk is asked.
bool ofThePage(const QString &name, const QString &folder)
{
    if (folder.isEmpty() || name.isEmpty())
        return false;
    QString path = name;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (!url.isLocalFile() || !url.host().isEmpty())
            return false;
        path = url.toLocalFile();
    }
    if (!QDir::isAbsolutePath(path))
        return MediaFileCopy::isBareFileName(path);
    return !PictureFile::nameIn(path, folder).isEmpty();
}

} // namespace

void PastedPictures::markOwn(QMimeData *copy)
{
    if (!copy)
        return;
    ownCopies().insert(copy);
    QObject::connect(copy, &QObject::destroyed, [copy] { ownCopies().remove(copy); });
}

bool PastedPictures::isOwn(const QMimeData *source)
{
    return source && ownCopies().contains(source);
}

bool PastedPictures::kept(const QString &name, const QString &folder, const QString &course, bool own)
{
    // The program's own names reach nothing outside it; a copy of the program's own field names
    // the page's pictures as the field did (a picture block by its path in the page's folder),
    // kept as the page's data whether the file is there or not: the field shows a name only
    // where it names a file of the page (PageDocument).
    if (own)
        return name.startsWith(QLatin1String(":/")) || ofThePage(name, folder);
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
           && !PageTextEdit::pagePicture(name, folder, course).isEmpty();
}

std::function<bool(const QString &)> PastedPictures::forPaste(const QString &folder, const QString &course, bool own)
{
    auto known = std::make_shared<QHash<QString, bool>>();
    return [known, folder, course, own](const QString &name) {
        auto it = known->find(name);
        if (it == known->end())
            it = known->insert(name, kept(name, folder, course, own));
        return *it;
    };
}
