#pragma once

#include "cpageeditorbase.h"
#include "matchingpagefile.h"

#include <QFont>
#include <QStringList>

class FlowLayout;
class QComboBox;
class QListWidget;

namespace Ui {
class CLianYiLianDialog;
}

// The editor of the matching page ("lianyilian"): rows of two or three texts the pupil links,
// the order the page shows them in, and a supplement pop-up of a few lines and one picture.
class CLianYiLianDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CLianYiLianDialog(QWidget *parent = nullptr);
    ~CLianYiLianDialog() override;

    // Empties the row layout (nothing else).
    void clearFlowLayout();
    // Makes one row with the fields of the column choice made now.
    void addLianYiLianWidget(const QString &left, const QString &right, const QString &third);
    // The rows as they stand, in layout order.
    QList<MatchingPageFile::Row> rows() const;

    // The window's text tools are all off on the matching page.
    TextTools textTools() const override { return {}; }
    // The pop-up picture is asked for with "lianyilian" and answered here.
    QList<MediaTarget> mediaTargets() const override;

    int columnIndex() const { return m_iComboIndex; }
    int orderIndex() const { return m_iShunXuComboIndex; }
    QStringList columnNames() const { return m_columnNames; }
    QString pictureName() const { return m_picture; }

public slots:
    void importLianYiLianValue(QString strJsonDir);
    void setLianYiLianValue(QString strJsonDir);
    void textChanged(QString currentText);
    void textShunXuChanged(QString currentText);
    void importFileSucceed(QString filePath, QString fileName) override;

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *makeChoice(QComboBox *box, const QString &listName, const QStringList &names, const QString &prefix,
                            int height);
    void showChoice(QComboBox *box, int &index, const QStringList &names);
    void showPicture(const QString &path, const QString &name);
    void deleteUploadImage();
    QString pictureFolder() const;

    Ui::CLianYiLianDialog *ui;
    FlowLayout *m_rowLayout = nullptr;
    QStringList m_columnNames;
    QStringList m_orderNames;
    int m_iComboIndex = -1;
    int m_iShunXuComboIndex = -1;
    QFont m_rowFont;
    int m_rowCounter = 0;
    void removeUnnamedPicture();

    QString m_picture;            // file name of the pop-up picture, "" for none
    // A picture the teacher removed: its file goes once the page's data file no longer names it.
    struct Removed
    {
        QString name;
        QString folder;
        QString dataFile;
    } m_removed;
};
