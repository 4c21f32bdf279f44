#pragma once

#include "zipcompressdirthread.h"

#include <QDialog>

#include <functional>

namespace Ui {
class ZipProgressDialog;
}

// Outcome of the last packing or unpacking run through ZipProgressDialog. Callers set it
// true before a start and read it in their slot for the finished signal.
extern bool g_zipSucceeded;

// Modal progress of a zip thread: turns modal once the worker runs, closes when it ends.
class ZipProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZipProgressDialog(QWidget *parent = nullptr);
    ~ZipProgressDialog() override;

    // comment: the package's zip comment, none by default.
    void startCompress(const QString &srcDirPath, const QString &zipFilePath, const QByteArray &comment = QByteArray());
    void startExtract(const QString &zipFilePath, const QString &destDirPath);

    // How a name beneath the folder packed is told ("vemoyw/html/…" as the teacher knows it);
    // without one the name is shown as it is.
    using PlaceNamer = std::function<QString(const QString &name)>;
    void setPlaceNamer(const PlaceNamer &namer) { m_placeNamer = namer; }
    // Whether the dialog tells a failed unpacking in its own box (the default); a caller that
    // knows more (what the package was for, what stays of it) tells it itself.
    void setTellsExtractFailure(bool tells) { m_tellsExtractFailure = tells; }
    // Why the last unpacking failed: the system's cause (errno) where writing failed, 0 where
    // the package did (or nothing failed).
    int extractCause() const { return m_extractCause; }

    // What a packing left out and why, as the teacher is told.
    static QString skippedText(const QList<ZipCompressDirThread::Skipped> &skipped, const PlaceNamer &namer = {});

signals:
    void compressedFinishedSignal();
    void zipExtractDirFinishedSignal();

public slots:
    void updateProgressBar(int finished, int total);
    void onZipCompressDirThreadFinished();
    void onZipExtractDirThreadFinished();

private:
    // A failure in the teacher's words, in a box she answers.
    void tell(const QString &text);

    Ui::ZipProgressDialog *ui;
    PlaceNamer m_placeNamer;
    bool m_tellsExtractFailure = true;
    int m_extractCause = 0;
};
