#include "pastebound.h"

#include "foreignselection.h"

#include <QMimeData>

namespace {

// A copy of a rich text field (a field of this program among them) in the field's own markup.
const QString kFieldFormat = QStringLiteral("application/x-qrichtext");
const QString kHtml = QStringLiteral("text/html");
const QString kText = QStringLiteral("text/plain");

} // namespace

PasteBound::Source PasteBound::sourceOf(const QMimeData *source, bool rich)
{
    Source from;
    if (!source)
        return from;
    // The formats alone: another program's are not read here.
    const QString markup = rich && source->hasFormat(kFieldFormat) ? kFieldFormat : source->hasHtml() ? kHtml : QString();
    if (rich && !markup.isEmpty())
        from.formats << markup;
    if (source->hasText())
        from.formats << kText;
    if (!rich && !markup.isEmpty())
        from.formats << markup;
    if (ForeignSelection::isForeign(source))
        from.selection = ForeignSelection::selectionOf(source);
    else
        from.data = source;
    return from;
}

PasteBound::Content PasteBound::read(const Source &source, int maxMs)
{
    Content content;
    QString html;
    QString text;
    bool refused = false;
    for (const QString &format : source.formats) {
        QString value;
        if (!source.selection.isEmpty()) {
            // Another program's copy or drag is read up to the bound alone; one that offered a
            // format and gave nothing of it is told as such.
            const ForeignSelection::Read read = ForeignSelection::read(source.selection, format, maxBytes, maxMs);
            content.large = content.large || read.cut;
            refused = refused || read.failed;
            value = ForeignSelection::text(read);
        } else if (source.data) {
            value = format == kFieldFormat ? QString::fromUtf8(source.data->data(format))
                    : format == kHtml      ? source.data->html()
                                           : source.data->text();
        }
        (format == kText ? text : html) = value;
        // A program that sent nothing in time is not waited for again in another format.
        if (!value.isEmpty() || content.large)
            break;
    }
    QString &read = html.isEmpty() ? text : html;
    // What did not come in time, or not at all, is told as what could not be pasted.
    content.empty = read.isEmpty() && !content.large && !refused;
    const QStringView kept = within(read, maxBytes);
    if (kept.size() < read.size()) {
        read.truncate(kept.size());
        content.large = true;
    }
    content.html = html;
    content.text = text;
    return content;
}

PasteBound::Content PasteBound::read(const QMimeData *source, bool rich)
{
    return read(sourceOf(source, rich));
}

bool PasteBound::offers(const QMimeData *source, bool rich)
{
    return source && (source->hasText() || source->hasHtml() || (rich && source->hasFormat(kFieldFormat)));
}

bool PasteBound::bound(QString &text)
{
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    int lines = 1;
    int run = 0;
    int paragraph = 0;
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        run = breaksRun(c) ? 0 : run + 1;
        paragraph = c == QLatin1Char('\n') ? 0 : paragraph + 1;
        if (c == QLatin1Char('\n') && ++lines > maxLines) {
            text.truncate(at);
            return true;
        }
        if (run > maxRun || paragraph > maxParagraph) {
            text.truncate(at - (c.isLowSurrogate() ? 1 : 0));
            return true;
        }
    }
    return false;
}

QInputMethodEvent PasteBound::commitOf(const QInputMethodEvent &event, bool *cut)
{
    QString commit = event.commitString();
    const int kept = int(within(commit, maxBytes).size());
    const bool large = kept < commit.size();
    commit.truncate(kept);
    *cut = bound(commit) || large;
    if (!*cut)
        return event;
    QInputMethodEvent bounded(event.preeditString(), event.attributes());
    bounded.setCommitString(commit, event.replacementStart(), event.replacementLength());
    return bounded;
}

QStringView PasteBound::within(QStringView text, int bytes)
{
    int used = 0;
    for (int at = 0; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        const bool pair = QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        used += c < 0x80 ? 1 : c < 0x800 ? 2 : pair ? 4 : 3;
        if (used > bytes)
            return text.left(at);
        if (pair)
            ++at;
    }
    return text;
}

bool PasteBound::breaksRun(QChar c)
{
    // No-break spaces join what stands beside them; a surrogate (the half of a character beyond
    // the basic plane) is counted as going on.
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\f':
    case 0x2028:
    case 0x2029:
    case 0x3000:
        return true;
    default:
        // Between ideographs a line breaks.
        return c.script() == QChar::Script_Han && c.isLetter();
    }
}
