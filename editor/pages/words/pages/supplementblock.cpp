/*
 * Moves a few text lines and one picture between page data and the widgets: show() fills them,
 * lines() and pictureName() read them back. The widgets hold the state, so what the teacher typed
 * is read directly from them. The delete label is visible and filtered only while a picture is
 * shown.
 */
#include "supplementblock.h"

#include "wordlooks.h"
#include "wordmedia.h"

#include <QLabel>
#include <QTextEdit>

SupplementBlock::SupplementBlock(QObject *filter, QTextEdit *text, QLabel *picture, QLabel *deleteLabel,
                                 const QString &key)
    : m_filter(filter)
    , m_text(text)
    , m_picture(picture)
    , m_delete(deleteLabel)
    , m_key(key)
{
}

void SupplementBlock::show(const QStringList &lines, const QString &pictureName, const QString &emptyLook)
{
    m_text->clear();
    if (!lines.isEmpty())
        m_text->setPlainText(lines.join(QLatin1Char('\n')));
    const bool shown = WordMedia::showPictureName(m_picture, WordMedia::folder(m_key, 1), pictureName,
                                                  &WordLooks::pictureLoaded, emptyLook);
    m_delete->setVisible(shown);
    if (shown)
        m_delete->installEventFilter(m_filter);
    else
        m_delete->removeEventFilter(m_filter);
}

void SupplementBlock::clear(const QString &emptyLook)
{
    m_text->clear();
    WordMedia::showEmpty(m_picture, emptyLook);
    m_delete->hide();
    m_delete->removeEventFilter(m_filter);
}

QStringList SupplementBlock::lines() const
{
    QStringList kept;
    for (const QString &line : m_text->toPlainText().split(QLatin1Char('\n'))) {
        // The text "a", a blank line, "b" gives two lines, so the blank one is gone when they are
        // shown again; a line of spaces stays.
        if (!line.isEmpty())
            kept << line;
    }
    return kept;
}

QString SupplementBlock::pictureName() const
{
    return WordMedia::nameOf(m_picture);
}

void SupplementBlock::placed(const QString &path, const QString &name)
{
    WordMedia::showPicture(m_picture, path, name, WordLooks::pictureUploaded(path));
    m_delete->show();
    m_delete->installEventFilter(m_filter);
}

void SupplementBlock::removePicture(const QString &emptyLook)
{
    // When nothing was removed, the delete label keeps its state.
    if (!WordMedia::deleteShown(m_picture, emptyLook))
        return;
    m_delete->hide();
    m_delete->removeEventFilter(m_filter);
}
