#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes that either replace the old content completely or leave it as it was. The
// new file and then its folder are synced, so a write that answered true outlives a power cut.
namespace AtomicFile {

// Writes text (UTF-8 unless codecName says otherwise) through QSaveFile. When backupPath is
// not empty and the target exists, the old file is copied there first (a failed copy
// fails the write). Missing parent folders are created. On failure returns false, keeps
// the old file and puts a reason into *error when given.
bool writeText(const QString &path, const QString &text, QString *error = nullptr,
               const QString &backupPath = QString(), const char *codecName = "UTF-8");

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                const QString &backupPath = QString());

// The new file of a set (RenameSet) before its journal: synced, but not its folder, which the
// set syncs once after its renames (a staged file lost meanwhile is found by its hash).
bool writeStagedBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same for files of one user (settings with personal data, records): the new file is
// readable and writable by its owner only, whatever the old one allowed.
bool writePrivateBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace AtomicFile
