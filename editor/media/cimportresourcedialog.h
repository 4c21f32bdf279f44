#pragma once

#include "gatewayrecords.h"
#include "medialibrarydialog.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace Ui {
class CImportResourceDialog;
}

class CDialogCopy;
class MirrorDownload;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QLabel;
struct struSqlParam;

// "导入媒体资源": the dialog in which a teacher picks the file a page editor asked for, from the
// platform's media library (filters, a search, a grid of tiles; pictures shown from a mirror of
// the server's folder below the working folder, fetched by FTP when it is not there yet), from
// the page backgrounds (key "backgroundImg") or from the local disk. The editor window makes it
// once and runs it for each request (InitDialog, exec); a choice (from the library or the local
// disk) ends it accepted with the files in choice(), a close or a refusal ends it rejected with
// nothing chosen.
//
// Names from the server become file names only when they are bare file names, a list's folder
// only when every part of it is a plain name; a list whose folder cannot be fetched shows
// "暂无数据". The FTP download of a list never fills the grid of a later list.
//
// A list is shown a page of tiles at a time ("上一页"/"下一页"); only the pictures of the page
// shown are fetched, by name, and only those not yet in the mirror. Choices stay across pages.
// A folder of the server as large as it may be costs one page of files and tiles.
class CImportResourceDialog : public QDialog, public MediaLibraryDialog
{
    Q_OBJECT

public:
    explicit CImportResourceDialog(QWidget *parent = nullptr);
    ~CImportResourceDialog() override;

    void InitDialog(const QString &strResourceMuBan, int iMediaType, int iType) override;
    MediaChoice choice() const override { return m_choice; }
    void clearDragState() override;

    // The server folder of the list on screen (ending in "/"; empty when its folder is refused).
    QString listFolder() const { return m_ftpPath; }

    // Whether a download of the mirror still runs (tests wait for it).
    bool isFetching() const;

    // Tiles on one page: five rows of seven.
    static constexpr int pageSize = 35;
    // The page shown (from 0) and the number of pages of the list shown.
    int currentPage() const { return m_page; }
    int pageCount() const;

    // Test seam: the file dialog of the local road (caption, start folder, filter, several);
    // an empty function puts the file dialog back.
    using FileChooser = std::function<QStringList(const QString &caption, const QString &folder, const QString &filter,
                                                  bool several)>;
    static void setFileChooser(const FileChooser &chooser);

public slots:
    void comboBoxIndexChanged(QString str);
    void comboBoxKwIndexChanged(QString str);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One list on screen: which request made it, what it shows and where its files are.
    struct List
    {
        int generation = 0;
        QList<struMediaResource> records;
        QString subFolder;
        bool pictures = false;
        int page = 0;
    };

    void fillFilterLists();
    void readUpperFilters();
    bool upperFiltersSet() const;
    // A look-up of the distinct values of a column under the upper filters.
    struSqlParam upperFilterParam(const QString &column) const;
    void search();
    void backgroundList();
    void showList(const List &list);
    // Shows page m_page of m_list, fetching its pictures first when the mirror lacks some.
    void showPage();
    void fetched(const QString &key, const List &page, bool ok, const QString &error);
    void fillGrid(const List &list);
    void makePageBar();
    void loadThumbnail(QLabel *picture, const QString &path);
    // Shows the thumbnail of a tile once the picture cache has it (asks it once more otherwise).
    void showThumbnail(QLabel *picture);
    // Thumbnails of the tiles shown whose picture has arrived since.
    void refreshThumbnails();
    QList<QWidget *> tiles() const;
    // Ties a tile's choice to m_chosen.
    void keepChoice(QAbstractButton *choice);
    void updatePageBar();
    // The records of one page of a list.
    List pageOf(const List &list, int page) const;
    void clearGrid();
    void confirm();
    void chooseLocalFiles();
    void reload();
    // The mirror folder of a search with the filters as they are set now.
    QString searchFolder() const;
    void setSearchArmed(bool armed);
    QString localPicture(const QString &subFolder, const QString &name) const;

    Ui::CImportResourceDialog *ui;
    CDialogCopy *m_pBgWidget;
    QList<struMediaType> m_mediaTypeList;
    QList<struMediaType> m_appTypeList;
    QList<struMediaType> m_kmList;
    QList<struMediaType> m_nianJiList;
    QList<struMediaType> m_xueQiList;
    QStringList m_danYuanList;
    QStringList m_kwList;
    QStringList m_moduleList;
    QStringList m_yearList;
    int m_iMediaTypeIndex = -1;
    int m_iAppTypeIndex = -1;
    int m_iKmIndex = -1;
    int m_iNianjiIndex = -1;
    int m_iXueqiIndex = -1;
    int m_iDanYuanIndex = -1;
    int m_iKwIndex = -1;
    int m_iModuleIndex = -1;
    int m_iYear = -1;
    int m_iAppTypeId = -1;
    int m_iXueqiId = -1;
    int m_iNianjiId = -1;
    int m_iDanYuan = -1;
    int m_iMediaTypeId = -1;
    QString m_strKmName;
    QString m_strKwName;
    QString m_strModuleName;
    QString m_strMediaName;
    int m_iRow = 0;
    int m_iColumn = 0;
    QFont m_font;
    QButtonGroup *m_pButtonGroup;
    QList<struMediaResource> m_resourceList;
    QString m_ftpPath;
    QString m_strCurrentMuBan;
    int m_iMediaType = 1;
    int m_iType = 0;

    bool m_searchArmed = true;
    QString m_listSubFolder;       // the folder of the list on screen (for "重新加载资源")
    bool m_listPictures = false;
    int m_generation = 0;          // the list on screen; every new list, close and choice counts on
    List m_waiting;                // the page whose grid waits for its download
    QHash<QString, QPointer<MirrorDownload>> m_downloads;   // by sub-folder and page
    List m_list;                   // the whole list on screen, a page of which is shown
    int m_page = 0;
    QSet<QString> m_chosen;        // names chosen, on any page of the list
    int m_confirmWaiting = -1;     // the list whose 确定 waits for the look at a chosen picture
    QSet<QString> m_confirmFiles;  // the files it waits for
    MediaChoice m_choice;          // the answer of the run
    QWidget *m_pageBar = nullptr;
    QLabel *m_previousPage = nullptr;
    QLabel *m_nextPage = nullptr;
    QLabel *m_pageLabel = nullptr;
    int m_tileCount = 0;           // names the tiles
};
