/*
 * Fallback answers for a media request, each used where the derived class has no override. The
 * import-success and picture ones end in missedAnswer(), while the folder, video and failure ones
 * are valid answers and record nothing.
 */
#include "mediaanswer.h"

#include "mediafilecopy.h"

#include <QDebug>

MediaAnswer::~MediaAnswer() = default;

void MediaAnswer::missedAnswer(const QString &answer)
{
    qWarning() << "a media answer that is not implemented was called:" << answer;
    // A repeated call is logged again but listed once.
    if (!m_missedAnswers.contains(answer))
        m_missedAnswers << answer;
}

void MediaAnswer::importFileSucceed(QString filePath, QString fileName)
{
    Q_UNUSED(filePath);
    Q_UNUSED(fileName);
    // The argument list in the text tells the two overloads apart.
    missedAnswer(QStringLiteral("importFileSucceed(path, name)"));
}

void MediaAnswer::importFileSucceed(QString pathOrName)
{
    Q_UNUSED(pathOrName);
    missedAnswer(QStringLiteral("importFileSucceed(one)"));
}

void MediaAnswer::addTuPianWidget(const TuPian &record)
{
    Q_UNUSED(record);
    missedAnswer(QStringLiteral("addTuPianWidget(record)"));
}

void MediaAnswer::addTuPianWidget(QString strImgPath)
{
    Q_UNUSED(strImgPath);
    missedAnswer(QStringLiteral("addTuPianWidget(path)"));
}

QString MediaAnswer::mediaFolder(int mediaKind) const
{
    Q_UNUSED(mediaKind);
    return QString();
}

bool MediaAnswer::copyVideoFile(QString source, QString target, QString fileName, MediaFileCopy::Failure *failure)
{
    // Runs before the copy checks anything, so an override sees it even when the copy then fails
    // at once.
    videoCopyStarted(fileName);
    // Progress arrives during this call, so capturing this is enough.
    return MediaFileCopy::copy(source, target, [this](int percent) { videoProgress(percent); }, nullptr, failure);
}

void MediaAnswer::videoCopyStarted(const QString &fileName)
{
    Q_UNUSED(fileName);
}

void MediaAnswer::videoProgress(int percent)
{
    Q_UNUSED(percent);
}

void MediaAnswer::importFileFailed(QString reason)
{
    qWarning() << "media import failed:" << reason;
}
