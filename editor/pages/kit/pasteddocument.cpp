#include "pasteddocument.h"

#include "pastebound.h"
#include "pastemarkup.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>

namespace {

// What a pasted document reads while it is made: nothing. Pictures are put in afterwards, and a
// style that names a file (a background) loads none, on whatever thread the paste is made.
class NoResources : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

struct Picture
{
    QTextImageFormat format;
    QTextFrameFormat::Position position = QTextFrameFormat::InFlow;
};

// A picture as the document reads its tag alone: its name, size, title and own style, and
// where it floats.
Picture pictureOf(const QString &tag, const QTextDocument *provider)
{
    QTextDocument alone;
    QTextCursor cursor(&alone);
    cursor.insertFragment(QTextDocumentFragment::fromHtml(tag, provider));
    Picture picture;
    for (QTextBlock::iterator it = alone.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isImageFormat())
            continue;
        picture.format = format.toImageFormat();
        if (const QTextObject *object = alone.objectForFormat(format))
            picture.position = object->format().toFrameFormat().position();
        picture.format.clearProperty(QTextFormat::ObjectIndex);
        break;
    }
    return picture;
}

// Puts each picture of markup in the place of its mark, from the last to the first.
void putPictures(QTextDocument &document, const PasteMarkup::Result &markup, const QTextDocument *provider)
{
    struct Mark
    {
        int position;
        int index;
        QTextCharFormat format;
    };
    QVector<Mark> marks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (int at = 0; at + 1 < text.size(); ++at) {
            const int index = PasteMarkup::pictureAt(text, at);
            if (index < 0 || index >= markup.pictures.size())
                continue;
            // The format of the mark's first half: an anchor named before it stays there.
            QTextCursor on(block);
            on.setPosition(block.position() + at + 1);
            marks.append(Mark{block.position() + at, index, on.charFormat()});
            ++at;
        }
    }
    QHash<QString, Picture> read;
    QTextCursor cursor(&document);
    for (int i = marks.size() - 1; i >= 0; --i) {
        const Mark &mark = marks.at(i);
        const QString &tag = markup.pictures.at(mark.index);
        auto known = read.constFind(tag);
        if (known == read.constEnd())
            known = read.insert(tag, pictureOf(tag, provider));
        QTextCharFormat format = mark.format;
        format.merge(known->format);
        cursor.setPosition(mark.position);
        cursor.setPosition(mark.position + 2, QTextCursor::KeepAnchor);
        if (known->position == QTextFrameFormat::InFlow)
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
        else
            cursor.insertImage(format.toImageFormat(), known->position);
    }
}

// Where the document may be cut: before each paragraph of the top level that stands in no list
// and follows a paragraph (a table or a list goes whole into one piece, with the paragraph after
// it: a piece that ended with a table would hold no paragraph after it).
QList<QTextDocumentFragment> piecesOf(QTextDocument &document)
{
    QList<QTextDocumentFragment> pieces;
    const int end = document.characterCount() - 1;
    int start = 0;
    const auto cut = [&](int at) {
        QTextCursor piece(&document);
        piece.setPosition(start);
        piece.setPosition(at, QTextCursor::KeepAnchor);
        pieces << QTextDocumentFragment(piece);
        start = at;
    };
    bool afterParagraph = false;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (afterParagraph && block.isValid() && !block.textList() && block.position() - start >= PastedDocument::pieceLength)
            cut(block.position());
        afterParagraph = block.isValid();
    }
    if (end > start)
        cut(end);
    return pieces;
}

} // namespace

PastedDocument::Result PastedDocument::ofHtml(const QString &html, const std::function<bool(const QString &)> &keepPicture)
{
    Result result;
    const PasteMarkup::Result markup = PasteMarkup::of(html, keepPicture, PasteBound::maxLines, PasteBound::maxRun);
    result.cut = markup.cut;
    result.nothing = markup.empty;
    result.droppedPictures = markup.droppedPictures;
    result.firstDropped = markup.firstDropped;
    if (markup.empty)
        return result;
    NoResources provider;
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    // One edit: the cursor asks no layout of the text as it moves.
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment::fromHtml(markup.html, &provider));
    if (!markup.pictures.isEmpty())
        putPictures(document, markup, &provider);
    cursor.endEditBlock();
    result.pieces = piecesOf(document);
    return result;
}

PastedDocument::Result PastedDocument::ofText(QString text)
{
    Result result;
    const bool any = !text.isEmpty();
    result.cut = PasteBound::bound(text);
    result.nothing = any && text.isEmpty();
    for (int start = 0; start < text.size();) {
        int end = text.indexOf(QLatin1Char('\n'), start + pieceLength);
        end = end < 0 ? int(text.size()) : end + 1;
        result.pieces << QTextDocumentFragment::fromPlainText(text.mid(start, end - start));
        start = end;
    }
    return result;
}
