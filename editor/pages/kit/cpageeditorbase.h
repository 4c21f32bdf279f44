#pragma once

#include "datavalue.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class PageLiteralWriter;
class QTextEdit;

// What every page editor offers the editor window. An editor is made once (no parent) on
// the first page of its keys and stacked in the window's page area; its object name is its
// class name. Opening a page: the window saves the page being left, then calls load(); saving
// a page: the window backs the data file up, then calls save() with the same path.
//
// An editor implements loadPage() and savePage() by calling its own load and save slots
// (importXValue, setXValue) for the page key, so one page is always read and written in the
// same shape. It reads through readPageData() and writes through writePageData().
class CPageEditorBase : public QDialog
{
    Q_OBJECT

public:
    explicit CPageEditorBase(QWidget *parent = nullptr);
    ~CPageEditorBase() override;

    // The page data file of the page on screen ("" before the first load).
    QString loadedDataFile() const { return m_loadedDataFile; }
    QString loadedPageKey() const { return m_loadedPageKey; }

    // Clears what the previous page left, then reads the page.
    void load(const QString &pageKey, const QString &dataFile);
    // Writes the page on screen to its data file. A path of another page writes nothing (the
    // editor holds no content of it). False when the write failed; the old file then stays.
    bool save(const QString &pageKey, const QString &dataFile);
    QString lastSaveError() const { return m_lastSaveError; }

    // The variable a page key's data file assigns.
    static QString dataVariable(const QString &pageKey);

    // The texts of the window's character strip, in strip order, handed over just before a
    // save (new-character card and pinyin words); other editors ignore them.
    virtual void setStripTexts(const QStringList &texts);
    // Pop-ups the editor owns that ask for media files themselves.
    virtual QList<QObject *> mediaRequesters() const;
    // The text box the window's text tools work on (after the editor's own focus routine,
    // which the window calls by name; an editor with two such routines answers with the box
    // the routine called last chose); null when there is none.
    virtual QTextEdit *currentTextEdit() const;
    // The selection the editor remembered in that box (the red tool marks it); "" by default.
    virtual QString selectedText() const;

signals:
    // Asks the window for a media file: the target key, the media kind (1 picture, 2 video,
    // 3 audio) and the item index. The answer comes back through importFileSucceed() or
    // importFileFailed() before the emit returns.
    void uploadResourceFileSignal(QString strCurrentMuBan, int iMediaType, int iType);
    // The page moves to another template sub-folder.
    void updateKeWenNeiRongInfoListSignal(QString strFilePath, int iMuBan);

public slots:
    virtual void importFileSucceed(QString filePath, QString fileName);
    virtual void importFileFailed(QString reason);

protected:
    // The reset before every load; nothing by default.
    virtual void resetPage();
    virtual void loadPage(const QString &pageKey, const QString &dataFile) = 0;
    virtual void savePage(const QString &pageKey, const QString &dataFile) = 0;

    // The data file's literal. A file that cannot be opened gives the box "导入文件出错" and
    // the log line "文件无法打开<path>"; a text that is no data literal a log line; both read
    // as an empty value, so a missing key reads "" or an empty list.
    DataValue readPageData(const QString &dataFile);
    // Replaces the data file with the literal the writer built (followed by tail, ";" for the
    // formats that end so) in one step. A writer that is not ok() writes nothing; a failure
    // is recorded for save() and the old file stays.
    bool writePageData(const QString &dataFile, const PageLiteralWriter &literal, const QString &tail = QString());
    // The same for a text built otherwise; an editor writes its data file through the writer.
    bool writePageData(const QString &dataFile, const QString &text);
    bool writePageBytes(const QString &dataFile, const QByteArray &bytes);

    // A click on a media label: remembers the asking widget in g_currentUploadTag and asks
    // the window for the file.
    void requestMediaFile(const QString &uploadTag, const QString &targetKey, int mediaKind, int index);

private:
    void recordWrite(bool ok, const QString &error);

    QString m_loadedDataFile;
    QString m_loadedPageKey;
    bool m_lastSaveOk = true;
    QString m_lastSaveError;
};
