#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// Page addresses of the minFrame file: "../html/<lesson id>/<column id>/<folder part 1>
// <folder part 2>index.html" ("dialog.html" for shengzi pages). Builds them from a page
// record and takes them apart again.
class PageAddress
{
public:
    PageAddress() = delete;

    // What getUrlValue hands back.
    enum ValueKind {
        LabelName = 1,       // "label_tupian_<page key>_<id>"
        TemplateNumber = 2,  // "1", "2" or "3"
        LessonId = 3,
        FolderPart2 = 4,     // from the "/" after folder part 1 to the end
        ColumnId = 5,
        FolderPart1 = 6
    };

    // A (page key, template number) pair that reading a template number records.
    struct TemplateType
    {
        QString pageKey;
        int number = 0;
        bool operator==(const TemplateType &o) const { return pageKey == o.pageKey && number == o.number; }
    };

    // The path values of a page address (kinds 3 to 6) in one go, as getUrlValue gives them.
    struct PathParts
    {
        QString lessonId;
        QString columnId;
        QString folderPart1;
        QString folderPart2;
    };
    static PathParts pathParts(const QString &url);
    // The same values as views into the address, for reading many addresses without a
    // string each.
    struct PathViews
    {
        QStringView lessonId;
        QStringView columnId;
        QStringView folderPart1;
        QStringView folderPart2;
    };
    static PathViews pathViews(QStringView url);

    // One value of a page address whose entry page was removed already. strId numbers the
    // label name (kind 1). A text that is looked for counts only after the first character.
    // Template numbers append the pairs they record to *recorded when given.
    static QString getUrlValue(const QString &strUrl, const QString &strId, int iType,
                               QList<TemplateType> *recorded = nullptr);

    // The page key and template number (kinds 1 and 2) of page addresses, remembered for
    // addresses that differ only in the digits of their ids and stamps: a large course has
    // thousands of pages made from a few dozen templates, and every word looked for would
    // otherwise be searched in every address. Sound because no word looked for starts with a
    // digit or holds two digits in a row: all digits of a run but its first take part in no
    // match. One cache serves one reading.
    class KindCache
    {
    public:
        struct Kind
        {
            QString pageKey;          // "" when no marker occurs
            QString templateNumber;
            QList<TemplateType> recorded;   // what reading the template number records
        };
        const Kind &of(const QString &url);
        // The address with every run of digits after its first digit replaced by one mark.
        static QString shape(const QString &url);
        static void shape(const QString &url, QString &into);

    private:
        QHash<QString, Kind> m_kinds;
        QString m_shape;   // reused for every address looked up
    };

    // The address of a page: the page key is read from the label name.
    static QString getFunctionUrlByName(const QString &strObjName, const QString &strHtmlSubDir,
                                        const QString &strHtmlDir, int iKeWenId, int iLanMuId);

    // The address without every "index.html" and "dialog.html".
    static QString withoutEntryPage(const QString &url);
    static void removeEntryPage(QString &url);   // the same in place

    // Whether the two folder parts of a page name a folder below its column folder: a plain
    // name, then nothing or "/"-separated plain names. A course file may hold anything, and
    // pages are written, copied and deleted there.
    static bool isPlainFolder(QStringView htmlDir, QStringView htmlSubDir);
};
