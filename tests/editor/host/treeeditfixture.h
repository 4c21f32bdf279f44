#pragma once

// What the tree-editing and template-chooser tests share: the platform's answers faked per
// request code (with the requests kept in order), a few template rows, a working folder with
// the installed course templates, and a runner for the editor's dialogs.

#include "cdatainterface.h"
#include "commonfixture.h"
#include "dialogrunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>

#include <functional>

namespace TreeEditFixture {

// One template row as the platform keeps it.
struct Row
{
    int variant;
    int type;
    QString caption;
    QString key;
    QString sub;
    QString dir;
};

inline QList<Row> rows()
{
    return {
        {1, 1, "课文", "wenzhang", "/spoken/kewen/", "spoken"},
        {1, 2, "视频", "shipin", "/video/", "video"},
        {1, 3, "连一连", "lianyilian", "/line/", "line"},
        {1, 1, "填空", "wNull1", "/wNull1/", "wNull1"},
        {1, 1, "填空（二）", "wNull2", "/wNull2/", "wNull2"},
        {2, 1, "课文", "ydSpoken", "/ydSpoken/kewen/", "ydSpoken"},
        {2, 2, "视频", "ydShipin", "/ydVideo/video/", "YdVideo"},
    };
}

inline QJsonObject rowObject(const Row &r, int id)
{
    return QJsonObject{{"id", id},
                       {"muban_type", r.variant},
                       {"muban_leixing_id", r.type},
                       {"muban_leixing", "类型"},
                       {"muban_mingcheng", r.caption},
                       {"muban_tupian", r.key},
                       {"muban_url_1", r.sub},
                       {"muban_url_2", ""},
                       {"muban_url_3", ""},
                       {"muban_dir", r.dir}};
}

inline QString replyOf(const QJsonArray &info)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"Code", 0}, {"Info", info}}).toJson(QJsonDocument::Compact));
}

// The platform as the tests want it: template rows by key, every write answered OK, and every
// request kept.
struct FakePlatform
{
    QList<Row> templates = rows();
    QList<int> codes;
    QList<struSqlParam> params;
    std::function<QString(int, const struSqlParam &)> override;

    void install()
    {
        CDataInterface::setReplySource([this](int code, const struSqlParam &param) {
            codes << code;
            params << param;
            if (override) {
                const QString answer = override(code, param);
                if (!answer.isNull())
                    return answer;
            }
            if (code == KEY_SQL_QUERYMUBAN) {
                QJsonArray info;
                for (int i = 0; i < templates.size(); ++i)
                    info.append(rowObject(templates.at(i), i + 1));
                return replyOf(info);
            }
            if (code == KEY_SQL_QUERYMUBANBYPIC) {
                QJsonArray info;
                for (int i = 0; i < templates.size(); ++i) {
                    if (templates.at(i).key == param.strParam1)
                        info.append(rowObject(templates.at(i), i + 1));
                }
                return replyOf(info);
            }
            if (code == KEY_SQL_QUERYTASKUSER || code == KEY_SQL_QUERYPROJECTPAGE)
                return replyOf({});
            return replyOf({});
        });
    }
    static void uninstall() { CDataInterface::setReplySource({}); }
    void clear()
    {
        codes.clear();
        params.clear();
    }
    QList<struSqlParam> paramsOf(int code) const
    {
        QList<struSqlParam> found;
        for (int i = 0; i < codes.size(); ++i) {
            if (codes.at(i) == code)
                found << params.at(i);
        }
        return found;
    }
};

// Answers the editor's dialogs: boxes keep their message and are confirmed when answerOk is
// set (or, when answerBox is set, when it says so for the message); the naming dialogs get the
// name; any other dialog goes to other.
struct Dialogs
{
    QStringList messages;
    bool answerOk = false;
    std::function<bool(const QString &message)> answerBox;
    QString name;
    std::function<void(QDialog *)> other;
    QStringList shown;

    void install()
    {
        DialogRunner::setRunner([this](QDialog *dialog) {
            shown << dialog->metaObject()->className();
            if (auto *label = dialog->findChild<QLabel *>("label_message")) {
                messages << label->text();
                CommonFixture::shootBox(dialog);
                if (answerBox ? answerBox(label->text()) : answerOk) {
                    if (auto *ok = dialog->findChild<QPushButton *>("pushButton_ok"))
                        ok->click();
                }
                return 0;
            }
            const QString cls = dialog->metaObject()->className();
            if (cls == QLatin1String("CAddKeWenDialog") || cls == QLatin1String("CRenameItemDialog")) {
                dialog->findChild<QLineEdit *>("lineEdit")->setText(name);
                dialog->findChild<QPushButton *>("pushButton_queren")->click();
                return 0;
            }
            if (other)
                other(dialog);
            return 0;
        });
    }
    static void uninstall() { DialogRunner::setRunner({}); }
};

// A left press as the editor's event filters see it.
inline void press(QWidget *widget)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.absoluteFilePath(), target) : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

// The working folder of a program: the installed course templates beside it.
inline bool makeProgramFolder(const QString &folder)
{
    for (const char *name : {"sorla", "ydsorla"}) {
        if (!copyFolder(QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + name, folder + "/" + name))
            return false;
    }
    return true;
}

// Files below a folder, relative to it, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

} // namespace TreeEditFixture
