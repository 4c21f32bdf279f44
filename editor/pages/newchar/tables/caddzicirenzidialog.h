#pragma once

#include "mediaanswer.h"
#include "newcharrecords.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QPoint>

namespace Ui {
class CAddZiCiRenZiDialog;
}

// The recognition entry dialog: one entry of the recognition table as typed (characters, each
// optionally followed by "(pinyin)"), its audio, analysis and picture. The pinyin look-up fills
// in the dictionary's readings; confirming sends the entry to the table, also an entry typed when
// the program ends.
class CAddZiCiRenZiDialog : public QDialog, public MediaAnswer, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CAddZiCiRenZiDialog(QWidget *parent = nullptr);
    ~CAddZiCiRenZiDialog() override;

    // An empty dialog for a new entry.
    void clearZiCiInfo();
    // The dictionary's readings for the selected characters (or the whole text).
    void shiBiePinYin();
    QString operation() const { return m_strOperate; }
    // The picture file the teacher removed in this session: it goes when the entry is confirmed.
    QString pendingPictureRemoval() const { return m_strRemovedPicture; }
    // The page's picture and audio folders (P + "/shengZi/imgData/", P + "/shengZi/rendu/songs/").
    static QString pictureFolder();
    static QString audioFolder();

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { onPushButtonQueRen(); }

signals:
    void insertTabelZiCiRenZi(struShengZiZiCi shengZiZiCi);
    void uploadResourceFileSignal(QString strCurrentMuBan, int iMediaType, int iType);

public slots:
    void onPushButtonQueRen();
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void importFileFailed(QString reason) override;
    void bianJiTableZiCiRenZi(struShengZiZiCi ziciInfo);

protected:
    using MediaAnswer::importFileSucceed;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setVoiceEmpty();
    void setPictureEmpty();
    void showDelete(QWidget *label, bool shown);
    // The picture's file name out of the picture label's style.
    QString pictureName() const;

    Ui::CAddZiCiRenZiDialog *ui;
    QPoint m_dragOffset;
    bool m_bPressed = false;
    QString m_strFilePath;
    QString m_strFileName;
    QString m_strOperate;
    int m_iRow = 0;
    QString m_strRemovedPicture;
    TypedFields m_typed;
};
