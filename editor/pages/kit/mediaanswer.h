#pragma once

#include "mediafilecopy.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// What answers a media request: a page editor (CPageEditorBase derives from this) or a pop-up
// of one (the article pop-up, the annotation pop-up, the good-word analysis pop-up, the
// recognition entry dialog), which then derives from its QDialog and from MediaAnswer.
//
// The window keeps, per target key, the object that answers (the editor's mediaTargets()),
// copies each chosen file into the folder the media target table gives for the key and kind
// (mediatargettable.h), and calls the row's answer before the request returns:
//  - importFileSucceed(path, name): most rows;
//  - importFileSucceed(one): the rows whose editor takes one argument: the target path
//    ("mubiao", "wenzhang"/"ydSpoken", "wenzhangTanKuang", "pinxiJiexi") or the file name
//    ("shipin", "shengzi"/"ydShengzi", "ydZiMuFanDu", "ydPinyinKa");
//  - addTuPianWidget(record): "tupian1", every picture after the first of one choice (empty
//    title, the file name as picture, empty name); addTuPianWidget(path): "tupian3" pictures;
//  - copyVideoFile(source, target, name) then importFileSucceed(name): "shipin" files from the
//    local disk; videoProgress() also shows a library video's download;
//  - importFileFailed(reason): a copy or download that failed (the teacher is told as well;
//    no half file is left).
// A row's answer the object does not implement is a contract fault: the default logs it and
// records it (missedAnswers(), which PageEditorContract reports).
class MediaAnswer
{
public:
    virtual ~MediaAnswer();

    virtual void importFileSucceed(QString filePath, QString fileName);
    virtual void importFileSucceed(QString pathOrName);

    struct TuPian
    {
        QString title;
        QString picture;
        QString name;
    };
    virtual void addTuPianWidget(const TuPian &record);
    virtual void addTuPianWidget(QString strImgPath);

    // The media kind's folder of the answerer's own, relative to the project's
    // "/vemoyw/html" folder ("/1001/2002/shiZi3201/keWen/shiZi/imgData/"): the rows
    // "shengzi" and "ydShengzi" (the new-character card's setMediaPath). "" when none.
    virtual QString mediaFolder(int mediaKind) const;

    // Copies a video into the page with its progress: the default copies in blocks, calls
    // videoCopyStarted() first and videoProgress() with the percent done; a failed copy
    // leaves no file at target (and says why in failure). The video editor shows its
    // "widget_video" and name there.
    virtual bool copyVideoFile(QString source, QString target, QString fileName,
                               MediaFileCopy::Failure *failure = nullptr);
    virtual void videoCopyStarted(const QString &fileName);
    // Percent of a video copy or download; 100 when it is complete (the bar hides).
    virtual void videoProgress(int percent);

    virtual void importFileFailed(QString reason);

    QStringList missedAnswers() const { return m_missedAnswers; }

protected:
    void missedAnswer(const QString &answer);

private:
    QStringList m_missedAnswers;
};

// One target key an editor asks with, and the object that answers it (the editor itself or
// a pop-up it owns). The answerer must derive from MediaAnswer; the window also connects its
// uploadResourceFileSignal (QString, int, int) when it has one.
struct MediaTarget
{
    QString key;
    QPointer<QObject> answerer;
};
