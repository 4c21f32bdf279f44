#pragma once

// The media library dialog on faked platform answers: what its filter lists, searches and the
// background list answer is set per test, and the requests it sent are kept. Picture lists are
// shown from a mirror the test lays out below its own working folder; the FTP server is one
// that is not there (a closed loopback port).

#include "cdatainterface.h"
#include "cimportresourcedialog.h"
#include "editorglobals.h"
#include "medialibraryfolders.h"
#include "servicesettings.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QTcpServer>
#include <QtTest>

namespace LibraryFixture {

inline QString replyOf(const QJsonArray &rows)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"Code", 0}, {"Info", rows}}).toJson(QJsonDocument::Compact));
}

inline QJsonArray idRows(const QStringList &values)
{
    QJsonArray rows;
    for (const QString &v : values)
        rows.append(QJsonObject{{"id", v}});
    return rows;
}

inline QJsonObject mediaRow(int id, const QString &name)
{
    return QJsonObject{{"ID", id}, {"app_type", 1}, {"km_name", "语文"}, {"nian_ji", 1}, {"xue_qi", 1},
                       {"dan_yuan", 1}, {"kw_name", "天地人"}, {"module_name", "课文朗读"}, {"media_type", 1},
                       {"year", 2024}, {"media_name", name}, {"width", 1}, {"height", 1}, {"file_type", "png"}};
}

// What the platform answers.
struct FakeLibrary
{
    QHash<int, QStringList> types{{1, {"同步课件", "拓展资源"}},
                                  {2, {"语文", "数学"}},
                                  {3, {"一年级", "二年级", "三年级"}},
                                  {4, {"上册", "下册"}},
                                  {5, {"图片", "视频", "音频"}}};
    QStringList units{"1", "2"};
    QStringList years{"2024", "2023"};
    QStringList lessons{"天地人", "小小的船"};
    QStringList modules{"课文朗读", "生字学习"};
    QJsonArray rows;           // the search's answer
    QJsonArray backgrounds;    // the background list's answer
    QSet<QString> failing;     // "6009/3", "6010/dan_yuan", "6011": answered "" (a failed request)
    QList<QPair<int, struSqlParam>> asked;

    void install()
    {
        CDataInterface::setReplySource([this](int code, const struSqlParam &p) {
            asked << qMakePair(code, p);
            QString key = QString::number(code);
            if (code == KEY_SQL_QUERYMEDIATYPE)
                key += "/" + QString::number(p.iParam1);
            else if (code == KEY_SQL_QUERYMEDIADISTINCT)
                key += "/" + p.strParam1;
            if (failing.contains(key))
                return QString();
            switch (code) {
            case KEY_SQL_QUERYMEDIATYPE: {
                QJsonArray out;
                const QStringList names = types.value(p.iParam1);
                for (int i = 0; i < names.size(); ++i)
                    out.append(QJsonObject{{"id", 100 + i}, {"name", names.at(i)}, {"resource_id", i + 1},
                                           {"type_id", p.iParam1}});
                return replyOf(out);
            }
            case KEY_SQL_QUERYMEDIADISTINCT:
                if (p.strParam1 == "dan_yuan")
                    return replyOf(idRows(units));
                if (p.strParam1 == "year")
                    return replyOf(idRows(years));
                if (p.strParam1 == "kw_name")
                    return replyOf(idRows(lessons));
                return replyOf(idRows(modules));
            case KEY_SQL_QUERYMEDIARESOURCE:
                return replyOf(rows);
            case KEY_SQL_QUERYUPLOADRESOURCE:
                return replyOf(backgrounds);
            default:
                return replyOf({});
            }
        });
    }
    static void uninstall() { CDataInterface::setReplySource({}); }

    QList<struSqlParam> sent(int code, const QString &column = QString()) const
    {
        QList<struSqlParam> list;
        for (const auto &a : asked) {
            if (a.first == code && (column.isEmpty() || a.second.strParam1 == column))
                list << a.second;
        }
        return list;
    }
};

// ---- the teacher's presses
inline void press(QWidget *widget)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
}

template <typename T = QWidget>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// The tiles of the grid, in grid order.
inline QList<QFrame *> tiles(QWidget *dialog)
{
    QList<QFrame *> list;
    auto *grid = child<QWidget>(dialog, "widget_resource")->findChild<QGridLayout *>("gridLayout_resource");
    for (int i = 0; i < grid->count(); ++i) {
        if (auto *frame = qobject_cast<QFrame *>(grid->itemAt(i)->widget()))
            list << frame;
    }
    return list;
}

inline QAbstractButton *choice(QFrame *tile)
{
    return tile->findChild<QAbstractButton *>();
}

inline QStringList tileNames(QWidget *dialog)
{
    QStringList names;
    for (QFrame *tile : tiles(dialog))
        names << choice(tile)->property("mediaName").toString();
    return names;
}

inline QLabel *thumbnail(QFrame *tile)
{
    for (QLabel *label : tile->findChildren<QLabel *>()) {
        if (label->objectName().startsWith("label_tupian_"))
            return label;
    }
    return nullptr;
}

inline bool writePicture(const QString &path, Qt::GlobalColor colour = Qt::green)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, "PNG");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A loopback port nothing listens on: the FTP server is not there.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The course file server's settings pointed at port (0: as the settings file says).
inline void setFtpPort(quint16 port)
{
    if (port) {
        qputenv("VEMO_FTP_HOST", "127.0.0.1");
        qputenv("VEMO_FTP_PORT", QByteArray::number(port));
    } else {
        qunsetenv("VEMO_FTP_HOST");
        qunsetenv("VEMO_FTP_PORT");
    }
    ServiceSettings::instance().reload();
}

// The course file server's settings pointed at a server of the test's own, with its account.
inline void setFtpServer(quint16 port, const QString &user, const QString &password)
{
    qputenv("VEMO_FTP_USER", user.toUtf8());
    qputenv("VEMO_FTP_PASSWORD", password.toUtf8());
    setFtpPort(port);
}

inline void unsetFtpAccount()
{
    qunsetenv("VEMO_FTP_USER");
    qunsetenv("VEMO_FTP_PASSWORD");
    ServiceSettings::instance().reload();
}

} // namespace LibraryFixture
