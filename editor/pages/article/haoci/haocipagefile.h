#pragma once

#include "courserecords.h"
#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The analyses of the open good-words page, shared by its editor and the analysis pop-up; an
// analysis names its word by the word's identity (the record's nIndex).
extern QList<struTanKuangInfo> g_haoCiJieXiList;

// The data file of a good-words page (ni_data): the words in page form and the analyses.
class HaoCiPageFile
{
public:
    HaoCiPageFile() = delete;

    struct Page
    {
        QStringList words;                  // page form
        QList<struTanKuangInfo> analyses;   // iconArr, img and nIndex
        int refusedPictures = 0;            // read: picture names that are no bare file name
    };

    static PageLiteralWriter write(const Page &page);
    static Page read(const DataValue &value);

    // The editor's own form of an identity: digits, parts joined by "_" ("0_001").
    static bool isOwnIdentity(const QString &identity);

    // A word in page form: the typed text is escaped, characters with bracketed pinyin become
    // pinyin spans; a word with an analysis is a red word naming its identity.
    static QString wordToPage(const QString &identity, const QString &text, bool hasAnalysis);
    // (identity, typed text) of a word in page form; the identity is empty for a plain word.
    static QPair<QString, QString> wordFromPage(const QString &page);
};
