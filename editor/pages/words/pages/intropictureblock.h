#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QObject;

// The introduction picture of word pages one and two with its side buttons. The side is the
// page's template variant: 1 no picture, 2 picture on the right, 3 on the left, each in its
// own folder ("/fight/fight2/", "/find/find3/", ...).
class IntroPictureBlock
{
public:
    IntroPictureBlock(QObject *filter, QLabel *picture, QLabel *deleteLabel, QLabel *left, QLabel *right,
                      const QString &key, const QString &family);

    // The page folder part 2 of a variant.
    QString variantFolder(int variant) const;
    // 0 both neutral, 2 right selected, 3 left selected.
    void setSide(int variant);
    // The picture named in the page's file (empty look when none); the sides neutral.
    void showName(const QString &name, const QString &emptyLook);
    // The side the page's folder says, when a picture is shown.
    void sideFromFolder(const QString &dataFile);
    // A picture the window placed.
    void placed(const QString &path, const QString &name);
    // Removes the picture and its file; the sides neutral.
    void remove(const QString &emptyLook);
    bool shows() const;
    QString name() const;

private:
    QObject *m_filter;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_delete;
    QPointer<QLabel> m_left;
    QPointer<QLabel> m_right;
    QString m_key;
    QString m_family;
};
