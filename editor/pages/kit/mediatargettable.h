#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The media target table: for each target key an editor (or a window tool) asks with, the
// media kinds it takes (1 picture, 2 video, 3 audio), the folder of the open page each kind
// goes to, whether a file whose name is taken gets a time-stamp name, how a library file
// arrives (pictures from the dialog's mirror when a good copy is there, else by download;
// video and audio always by download) and how the asker is answered. The one table of the
// window's two media roads (library and local disk); a family whose editor asks with a key
// answers it through MediaAnswer (mediaanswer.h) and adds nothing here.
class MediaTargetTable
{
public:
    MediaTargetTable() = delete;

    enum Transfer { PictureTransfer, ServerTransfer };
    enum Answer {
        AnswerPathAndName,   // importFileSucceed(target path, file name)
        AnswerPath,          // importFileSucceed(target path)
        AnswerName,          // importFileSucceed(file name)
        AnswerTuPianRows,    // first file importFileSucceed(path, name), the others addTuPianWidget(record)
        AnswerTuPianPath,    // addTuPianWidget(target path)
        AnswerPictureBlock,  // the window inserts the picture into the asking editor's box
        AnswerBackground,    // the window shows the course background and saves the course
    };

    // The open page, as the folders are built from it.
    struct Place
    {
        QString project;      // strCurProjectPath
        int keWenId = 0;
        int lanMuId = 0;
        QString p1;           // page folder part 1
        QString p2;           // page folder part 2 (ends in "/")
        int muBanType = 1;    // 1 PC course, otherwise mobile
        // The answerer's own folders by kind, relative to project + "/vemoyw/html" (the
        // new-character card's setMediaPath).
        QHash<int, QString> ownFolders;
    };
    // The open page of the editor window (strCurProjectPath, iCurKeWenId, iCurLanMuId,
    // curKeWenNeiRongInfo, iMuBanType).
    static Place openPage();

    struct Row
    {
        QStringList keys;
        QString askedBy;          // the editor class (or window tool) that asks and answers
        QList<int> kinds;         // empty: any kind
        bool renamesOnClash;
        bool kindOfRecord;        // the library road takes the kind of each chosen record
        std::function<QString(const Place &, const QString &key, int kind)> folder;
        std::function<Transfer(int kind)> transfer;
        std::function<Answer(int kind)> answer;
    };
    // The rows in the order they are tried.
    static const QList<Row> &rows();
    // The row of a key (exact, case-sensitive), null for a key of no row.
    static const Row *row(const QString &key);

    // A key and kind resolved for the open page.
    struct Target
    {
        bool found = false;       // the key has a row that takes the kind
        QString folder;           // "" when a folder part of the page is not plain, or a folder
                                  // on the way is a link; each folder that is there in another
                                  // case is spelled as it is there
        QString throughLink;      // the link on the way to the folder, when that refused it
        QString askedBy;
        bool renamesOnClash = true;
        Transfer transfer = PictureTransfer;
        Answer answer = AnswerPathAndName;
    };
    static Target resolve(const QString &key, int kind, const Place &place);

    // While one lives (on the GUI thread), resolve() walks each folder on disk once: a page's
    // load asks for each of its items, and on a share each look is a round trip. Made where
    // nothing makes or moves a folder of the page meanwhile (a page's load).
    class OneLook
    {
    public:
        OneLook();
        ~OneLook();
        OneLook(const OneLook &) = delete;
        OneLook &operator=(const OneLook &) = delete;
    };
};
