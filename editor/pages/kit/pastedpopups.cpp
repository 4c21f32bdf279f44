#include "pastedpopups.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "insidefolder.h"
#include "mediafilecopy.h"
#include "popupbook.h"
#include "popupmark.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QPair>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>
#include <QVector>

namespace {

// The property of a copy that carries its marks' pop-ups: data of the copy object itself, which
// another program never sees.
const char *const kCarried = "vemoCarriedPopups";

const QString kKind = QStringLiteral("kind");
const QString kNumber = QStringLiteral("number");
const QString kData = QStringLiteral("data");
const QString kPictures = QStringLiteral("pictures");
const QString kCourse = QStringLiteral("course");
const QString kPage = QStringLiteral("page");

using MarkKey = QPair<QString, int>;   // kind, number

const QLatin1String kAnchorEnd("\"></a>");

// A mark in a field's markup, as a field writes it: the anchor named right before the picture
// ("<a name=\"2\"></a><img src=\"...\" />"; the spans of its format may stand between).
struct MarkAt
{
    int anchor;        // where its anchor starts
    int from;          // its number
    int to;
    int picture;       // its picture's tag
    int pictureEnd;
    QString kind;      // "" for a mark of no kind of the page
    int number;
};

// The marks in html: pictures of the program with a number in the editor's form (no other
// picture of the program carries an anchor), of a kind of book's page or of none.
QVector<MarkAt> marksIn(const QString &html, const PopupBook *book)
{
    static const QLatin1String anchor("<a name=\"");
    static const QLatin1String span("<span");
    static const QLatin1String picture("<img src=\"");
    QVector<MarkAt> marks;
    for (int a = html.indexOf(anchor); a >= 0; a = html.indexOf(anchor, a + 1)) {
        const int from = a + anchor.size();
        const int to = html.indexOf(kAnchorEnd, from);
        if (to < 0)
            break;
        int at = to + kAnchorEnd.size();
        while (at >= 0 && html.midRef(at, span.size()) == span) {
            at = html.indexOf(QLatin1Char('>'), at);
            at = at < 0 ? -1 : at + 1;
        }
        if (at < 0 || html.midRef(at, picture.size()) != picture)
            continue;
        const int source = at + picture.size();
        const int sourceEnd = html.indexOf(QLatin1Char('"'), source);
        const int tagEnd = sourceEnd < 0 ? -1 : html.indexOf(QLatin1Char('>'), sourceEnd);
        if (tagEnd < 0)
            break;
        const QString name = html.mid(source, sourceEnd - source);
        const QString value = html.mid(from, to - from);
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!name.startsWith(QLatin1String(":/")) || !ok || number < 0 || QString::number(number) != value)
            continue;
        marks << MarkAt{a, from, to, at, tagEnd + 1, book ? book->kindOf(name) : QString(), number};
    }
    return marks;
}

// The picture fileName of a carried pop-up, to be copied from where the copy found it into
// toFolder of the open course under a name of its own there: its own name when that is free (and
// not reserved by another picture of the paste), else a new one. A picture whose file is gone
// keeps its name where it names nothing else (the pop-up named a missing file before, and still
// does); "" when it cannot come.
QString pictureToCopy(const QString &fileName, const QVariantMap &carried, const QString &toFolder,
                      PastedPopups::PictureCopy copy, QSet<QString> &reserved, PastedPopups::Taken &taken)
{
    if (fileName.isEmpty())
        return fileName;
    if (!MediaFileCopy::isBareFileName(fileName) || toFolder.isEmpty()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("pasted pop-up's picture %1 not copied: no file name, or no "
                                                    "folder for it").arg(fileName));
        taken.picturesNotCopied << fileName;
        return QString();
    }
    QString targetName;
    const InsideFolder target = InsideFolder::reach(strCurProjectPath, toFolder + fileName, &targetName);
    const bool nameTaken = reserved.contains(toFolder + fileName) || !target.isOpen() || target.exists(targetName);
    QString sourceName;
    const QString from = carried.value(kPictures).toString() + fileName;
    const InsideFolder source = InsideFolder::reach(carried.value(kCourse).toString(), from, &sourceName);
    if (!source.isOpen() || !source.exists(sourceName)) {
        if (!nameTaken) {
            reserved.insert(toFolder + fileName);
            return fileName;
        }
        CMethodJieXi::writeSystemLog(QStringLiteral("pasted pop-up's picture %1 not copied: its file is gone").arg(fileName));
        taken.picturesNotCopied << fileName;
        return QString();
    }
    QSet<QString> names;
    for (const QString &path : qAsConst(reserved)) {
        if (path.startsWith(toFolder))
            names.insert(path.mid(toFolder.size()));
    }
    copy.name = nameTaken ? MediaFileCopy::freeName(toFolder, fileName, 0, QDateTime::currentDateTime(), names) : fileName;
    copy.fromCourse = carried.value(kCourse).toString();
    copy.from = from;
    copy.toCourse = strCurProjectPath;
    copy.to = toFolder + copy.name;
    reserved.insert(copy.to);
    taken.copies << copy;
    return copy.name;
}

// Gives each mark of a kind of book's page its number and its pop-up on the page (see
// PastedPopups): the numbers given, by the marks' numbers in the copy.
QHash<MarkKey, int> givePopups(const QVector<MarkAt> &marks, const QMimeData *source, PopupBook &book,
                               const QTextEdit *field, const QString &pageFolder, PastedPopups::Taken &taken)
{
    // The numbers the page's marks stand with, but for those the paste takes the place of: one
    // walk of the page for the whole paste, however many marks it brings.
    PopupBook::Numbering numbering(book, field);
    QHash<MarkKey, QVariantMap> carried;
    if (source) {
        for (const QVariant &entry : source->property(kCarried).toList()) {
            const QVariantMap map = entry.toMap();
            carried.insert({map.value(kKind).toString(), map.value(kNumber).toInt()}, map);
        }
    }

    const QString page = QDir::cleanPath(pageFolder);
    QHash<MarkKey, int> given;
    QSet<QString> reserved;   // the pictures' names this paste gives
    for (const MarkAt &mark : marks) {
        const MarkKey key{mark.kind, mark.number};
        if (mark.kind.isEmpty() || given.contains(key))
            continue;
        const QVariantMap copy = carried.value(key);
        QVariantMap data = copy.value(kData).toMap();
        const bool samePage = !copy.isEmpty() && copy.value(kCourse).toString() == strCurProjectPath
                              && copy.value(kPage).toString() == page;
        // A mark keeps its number where nothing else of the page has it: no mark standing, and
        // no pop-up but its own (a mark moved within its page).
        const bool stands = numbering.stands(mark.kind, mark.number);
        const bool ownPopup = !stands && book.numbers(mark.kind).contains(mark.number);
        const bool keep = !stands && (!ownPopup || (samePage && !data.isEmpty() && book.popup(mark.kind, mark.number) == data));
        int number = mark.number;
        if (keep)
            numbering.hold(mark.kind, number);
        else
            number = numbering.next(mark.kind);
        given.insert(key, number);
        if (data.isEmpty() || (keep && ownPopup))
            continue;
        // Its pictures are its own: copied, unless the mark is the one moved within its folder.
        const QString folder = book.pictureFolder(mark.kind);
        const bool samePictures = keep && copy.value(kCourse).toString() == strCurProjectPath
                                  && QDir::cleanPath(copy.value(kPictures).toString()) == QDir::cleanPath(folder);
        if (!samePictures) {
            for (const QString &member : book.pictureMembers(mark.kind)) {
                PastedPopups::PictureCopy picture;
                picture.kind = mark.kind;
                picture.number = number;
                picture.member = member;
                data.insert(member, pictureToCopy(data.value(member).toString(), copy, folder, picture, reserved, taken));
            }
        }
        book.setPopup(mark.kind, number, data);
    }
    return given;
}

} // namespace

void PastedPopups::carry(QMimeData *copy, const QTextCursor &selection, const PopupBook &book, const QString &pageFolder)
{
    if (!copy || !selection.hasSelection())
        return;
    QVariantList carried;
    QSet<MarkKey> seen;
    book.forEachMark(selection.document(), selection.selectionStart(), selection.selectionEnd(),
                     [&](const QString &kind, int number) {
                         if (seen.contains({kind, number}))
                             return;
                         seen.insert({kind, number});
                         carried << QVariantMap{{kKind, kind},
                                                {kNumber, number},
                                                {kData, book.popup(kind, number)},
                                                {kPictures, book.pictureFolder(kind)},
                                                {kCourse, strCurProjectPath},
                                                {kPage, QDir::cleanPath(pageFolder)}};
                     });
    if (!carried.isEmpty())
        copy->setProperty(kCarried, carried);
}

PastedPopups::Taken PastedPopups::take(const QString &html, const QMimeData *source, PopupBook *book,
                                       const QTextEdit *field, const QString &pageFolder)
{
    Taken taken;
    taken.html = html;
    const QVector<MarkAt> marks = marksIn(html, book);
    if (marks.isEmpty())
        return taken;
    const QHash<MarkKey, int> given = book ? givePopups(marks, source, *book, field, pageFolder, taken)
                                           : QHash<MarkKey, int>();

    // Each mark with its number on this page; a mark of no kind of the page left out, anchor and
    // picture: its number names nothing here, and the page's writer would stop at it.
    QString out;
    out.reserve(html.size() + marks.size() * 2);
    int copied = 0;
    int left = 0;
    for (const MarkAt &mark : marks) {
        if (mark.kind.isEmpty()) {
            out += html.midRef(copied, mark.anchor - copied);
            const int spans = mark.to + kAnchorEnd.size();   // the spans of its format stay
            out += html.midRef(spans, mark.picture - spans);
            copied = mark.pictureEnd;
            ++left;
            continue;
        }
        const int number = given.value({mark.kind, mark.number}, mark.number);
        if (number == mark.number)
            continue;
        out += html.midRef(copied, mark.from - copied);
        out += QString::number(number);
        copied = mark.to;
    }
    out += html.midRef(copied);
    if (left > 0)
        CMethodJieXi::writeSystemLog(QStringLiteral("pasted marks of another kind of page left out: %1").arg(left));
    taken.html = out;
    return taken;
}

void PastedPopups::copyPictures(QList<PictureCopy> &copies)
{
    for (PictureCopy &picture : copies) {
        QString sourceName;
        QString targetName;
        const InsideFolder source = InsideFolder::reach(picture.fromCourse, picture.from, &sourceName);
        const InsideFolder target = InsideFolder::reach(picture.toCourse, picture.to, &targetName);
        QString error = target.isOpen() ? QString() : target.openError();
        MediaFileCopy::Failure failure = MediaFileCopy::Failure::None;
        picture.failed = !target.isOpen() || !MediaFileCopy::copyInto(source, sourceName, target, targetName, &error, &failure);
        picture.diskFull = failure == MediaFileCopy::Failure::DiskFull;
        if (picture.failed)
            CMethodJieXi::writeSystemLog(QStringLiteral("pasted pop-up's picture %1 not copied: %2").arg(picture.from, error));
    }
}

PastedPopups::Settled PastedPopups::settle(const QList<PictureCopy> &copies, PopupBook *book)
{
    Settled settled;
    for (const PictureCopy &picture : copies) {
        if (!picture.failed)
            continue;
        settled.notCopied << QFileInfo(picture.from).fileName();
        settled.diskFull = settled.diskFull || picture.diskFull;
        if (!book)
            continue;
        // The pop-up names no file that is not there (it may have been changed since: only its
        // own name of the copy goes).
        QVariantMap data = book->popup(picture.kind, picture.number);
        if (data.value(picture.member).toString() == picture.name) {
            data.insert(picture.member, QString());
            book->setPopup(picture.kind, picture.number, data);
        }
    }
    return settled;
}
