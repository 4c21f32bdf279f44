#pragma once

// What the host tests share: a page editor of one text field (what a page editor does with
// the kit), file helpers and a runner that answers every box and keeps its message.

#include "commonfixture.h"

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "pagedatafile.h"
#include "pageliteralwriter.h"
#include "scriptdatareader.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>

namespace HostFixture {

using CommonFixture::readFile;
using CommonFixture::writeFile;

// Keeps the message of every box run and answers OK (answerOk) or closes it.
struct BoxAnswers
{
    QStringList messages;
    bool answerOk = false;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *box) {
            if (auto *label = box->findChild<QLabel *>("label_message"))
                messages << label->text();
            if (answerOk) {
                if (auto *ok = box->findChild<QWidget *>("pushButton_ok"))
                    QMetaObject::invokeMethod(ok, "click");
            }
            return 0;
        });
    }
};

// Page editor of one field, "title"; its class name stands for the key's editor class.
class TitleEditor : public CPageEditorBase
{
public:
    explicit TitleEditor(const QString &className)
    {
        setObjectName(className);
    }
    QString title;
    QStringList loadedKeys;
    QStringList savedKeys;
    TextTools textTools() const override { return {}; }

protected:
    void resetPage() override { title.clear(); }
    void loadPage(const QString &pageKey, const QString &dataFile) override
    {
        loadedKeys << pageKey;
        title = ScriptDataReader::str(readPageData(dataFile), QStringLiteral("title"));
    }
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        savedKeys << pageKey;
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member(QStringLiteral("title"), title).endObject();
        writePageData(dataFile, w);
    }
};

} // namespace HostFixture
