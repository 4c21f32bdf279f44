/*
 * Shows one picture label with its delete label and two side buttons, and keeps the four in step.
 * Showing or placing a picture shows the delete label and puts the page's event filter on it;
 * having none hides it and takes the filter off. Call showName() before sideFromFolder(): the
 * first sets both sides neutral, the second needs a shown picture.
 */
#include "intropictureblock.h"

#include "wordlooks.h"
#include "wordmedia.h"

#include <QLabel>
#include <QVariant>

IntroPictureBlock::IntroPictureBlock(QObject *filter, QLabel *picture, QLabel *deleteLabel, QLabel *left,
                                     QLabel *right, const QString &key, const QString &family)
    : m_filter(filter)
    , m_picture(picture)
    , m_delete(deleteLabel)
    , m_left(left)
    , m_right(right)
    , m_key(key)
    , m_family(family)
{
}

QString IntroPictureBlock::variantFolder(int variant) const
{
    // %1 stands twice and both take the family, so "fight" and 2 give "/fight/fight2/".
    return QStringLiteral("/%1/%1%2/").arg(m_family).arg(variant);
}

void IntroPictureBlock::setSide(int variant)
{
    const QString left = m_left->objectName();
    const QString right = m_right->objectName();
    // Variant 3 is the left button and 2 the right; any other value, such as 0, leaves both
    // neutral.
    m_left->setStyleSheet(variant == 3 ? WordLooks::sideSelected(left) : WordLooks::sideNeutral(left));
    m_right->setStyleSheet(variant == 2 ? WordLooks::sideSelected(right) : WordLooks::sideNeutral(right));
    m_left->setProperty("selected", variant == 3);
    m_right->setProperty("selected", variant == 2);
}

void IntroPictureBlock::showName(const QString &name, const QString &emptyLook)
{
    const bool shown = WordMedia::showPictureName(m_picture, WordMedia::folder(m_key, 1), name,
                                                  &WordLooks::pictureLoaded, emptyLook);
    m_delete->setVisible(shown);
    if (shown)
        m_delete->installEventFilter(m_filter);
    else
        m_delete->removeEventFilter(m_filter);
    setSide(0);
}

void IntroPictureBlock::sideFromFolder(const QString &dataFile)
{
    if (!shows())
        return;
    // Looks for "fight3/" or "fight2/" anywhere in the path; with neither, the sides stay as they
    // were.
    if (dataFile.contains(QStringLiteral("%1%2/").arg(m_family).arg(3)))
        setSide(3);
    else if (dataFile.contains(QStringLiteral("%1%2/").arg(m_family).arg(2)))
        setSide(2);
}

void IntroPictureBlock::placed(const QString &path, const QString &name)
{
    WordMedia::showPicture(m_picture, path, name, WordLooks::pictureUploaded(path));
    m_delete->show();
    m_delete->installEventFilter(m_filter);
}

void IntroPictureBlock::remove(const QString &emptyLook)
{
    qDebug("strCurrentImage: %s", qPrintable(WordMedia::pathOf(m_picture)));
    // When nothing was removed, the delete label and the sides stay as they are.
    if (!WordMedia::deleteShown(m_picture, emptyLook))
        return;
    m_delete->hide();
    m_delete->removeEventFilter(m_filter);
    setSide(0);
}

bool IntroPictureBlock::shows() const
{
    return WordMedia::shows(m_picture);
}

QString IntroPictureBlock::name() const
{
    return WordMedia::nameOf(m_picture);
}
