#include "pasteddocument.h"

#include "htmltext.h"
#include "pastebound.h"
#include "pastedfragment.h"
#include "pastemarkup.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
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

// The document in pieces: its paragraphs, cut before each paragraph of the top level that stands
// in no list (a list goes whole into one piece), and each table of the top level apart, a piece
// for each band of its rows.
QList<PastedDocument::Piece> piecesOf(QTextDocument &document)
{
    QList<PastedDocument::Piece> pieces;
    int start = 0;
    const auto cut = [&](int at) {
        if (at > start) {
            QTextCursor piece(&document);
            piece.setPosition(start);
            piece.setPosition(at, QTextCursor::KeepAnchor);
            const QTextDocumentFragment text(piece);
            PastedFragment::readHere(text);
            pieces << PastedDocument::Piece{text, nullptr, 0, 0};
        }
        start = at;
    };
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame())) {
            // The text up to the table's first mark, the table, then the paragraph after it.
            cut(table->firstPosition() - 1);
            const auto taken = std::make_shared<const PastedTable>(table);
            int from = 0;
            for (const int to : taken->bands()) {
                pieces << PastedDocument::Piece{QTextDocumentFragment(), taken, from, to};
                from = to;
            }
            start = table->lastPosition() + 1;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (block.isValid() && !block.textList() && block.position() - start >= PastedDocument::pieceLength)
            cut(block.position());
    }
    cut(document.characterCount() - 1);
    return pieces;
}

} // namespace

PastedDocument::Result PastedDocument::of(const PasteBound::Content &content, bool rich,
                                          const std::function<bool(const QString &)> &keepPicture)
{
    Result result;
    if (content.empty)
        return result;
    if (!rich || content.html.isEmpty() || content.large) {
        const QString text = content.html.isEmpty() ? content.text : HtmlText::plainText(content.html);
        result = ofText(text);
        result.nothing = result.nothing || text.isEmpty();
    } else {
        result = ofHtml(content.html, keepPicture);
    }
    result.cut = result.cut || content.large;
    return result;
}

PastedDocument::Result PastedDocument::ofHtml(const QString &html, const std::function<bool(const QString &)> &keepPicture)
{
    Result result;
    const PasteMarkup::Result markup =
        PasteMarkup::of(html, keepPicture, {PasteBound::maxLines, PasteBound::maxParagraph, PasteBound::maxRun});
    result.cut = markup.cut;
    result.tableAsText = markup.tableAsText;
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

void PastedDocument::put(QTextCursor &cursor, const Piece &piece)
{
    if (piece.table) {
        cursor.removeSelectedText();
        piece.table->put(cursor, piece.fromRow, piece.toRow);
    } else {
        cursor.insertFragment(piece.text);
    }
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
        const QTextDocumentFragment piece = QTextDocumentFragment::fromPlainText(text.mid(start, end - start));
        PastedFragment::readHere(piece);
        result.pieces << Piece{piece, nullptr, 0, 0};
        start = end;
    }
    return result;
}
