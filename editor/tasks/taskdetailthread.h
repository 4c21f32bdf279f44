#pragma once

#include "gatewayrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The remark thread of a column (the js_task_detail_t entries of one module_id) as the task
// details dialog reads, extends and trims it, and where the pictures of its remarks live.
// Plain functions over the remote-data gateway; GUI thread only.
class TaskDetailThread
{
public:
    TaskDetailThread() = delete;

    static constexpr int kMaxPictures = 10;

    // How an entry is shown: a published remark (status 1), an assignment (detail_type 2) or a
    // note such as the column's creation.
    enum RowKind { RemarkRow, AssignmentRow, NoteRow };
    static RowKind rowKind(const struTaskDetail &entry);

    // The column's entries, oldest first (request 6048); none when the platform gave no
    // answer (an empty list is its answer that there are none).
    static std::optional<QList<struTaskDetail>> load(int columnId);
    // How a remark's store went: written; refused (the platform answered with an error); or
    // unknown: no answer came, and the insert may have run all the same.
    enum class Stored { Yes, Refused, Unknown };
    // Stores a remark of the signed-in user (6047) with its picture names joined by ",".
    static Stored store(int columnId, const QString &text, const QStringList &pictureNames);
    // Whether two remarks are one post: the same column, author, text and pictures.
    static bool sameRemark(const struTaskDetail &a, const struTaskDetail &b);
    // Whether a loaded thread holds the remark (its author's, with its text and pictures).
    static bool holdsRemark(const QList<struTaskDetail> &thread, const struTaskDetail &remark);
    // Whether the signed-in user may delete the loaded entry: his own published remarks only.
    static bool canDelete(const struTaskDetail &entry);
    // Deletes the entry (6049); false when the write did not go through.
    static bool remove(int entryId);

    // The names of an entry's pic_name in order: split at ",", empty parts dropped, and names
    // that are no usable picture names dropped (they never reach a path or a style sheet).
    static QStringList pictureNames(const QString &picName);
    // A name that can be a file of the column's picture folder and one part of pic_name: no
    // folder part, not "." or "..", no "," and no control character.
    static bool isUsablePictureName(const QString &name);
    // Whether picked more pictures beside pending ones pass the limit of ten.
    static bool exceedsPictureLimit(int picked, int pending);

    // <current folder>/work/project_detail/<column id>/ and the server's folder above the
    // columns' ones, "/work/project_detail/".
    static QString localPictureFolder(int columnId);
    static QString remotePictureRoot();
    // A style sheet address for a local path, quoted so that blanks, brackets and quotes in the
    // path cannot end it.
    static QString styleUrl(const QString &path);
    // A remark's text as the gateway hands it over (line breaks as "<br>") with its line breaks.
    static QString plainRemark(const QString &remarks);
};
