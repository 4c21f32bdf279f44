#pragma once

#include <QString>
#include <QVector>

#include <functional>

// One-pass scanning steps shared by the page text converters. Each walks the text once,
// copying what it does not change, so long lesson texts convert in linear time. A mark
// that is cut off (no closing counterpart) ends the step and the text from that mark on
// is copied unchanged.
class MarkupScan
{
public:
    MarkupScan() = delete;

    using Accept = std::function<bool(const QString &content)>;

    // What splice does with one marker it found: replace a run around it, pass it over, or
    // stop there.
    struct Cut
    {
        enum Kind : quint8 { Replace, Skip, Stop };
        Kind kind = Stop;
        int start = 0;   // Replace: the run [start, end) goes; it starts no earlier than copied
        int end = 0;     // Skip: the search goes on from end
        QString text;    // Replace: what stands in the run's place

        static Cut replace(int start, int end, QString text) { return {Replace, start, end, std::move(text)}; }
        static Cut skip(int searchFrom) { return {Skip, 0, searchFrom, QString()}; }
        static Cut stop() { return {}; }
    };
    // Where a marker counts: anywhere, or only inside a tag ("<" through the next ">"), so a
    // class or style word the teacher typed between tags stays.
    enum class Where : quint8 { Anywhere, InTags };
    // at: the marker's position; copied: where the text not yet copied starts.
    using CutAt = std::function<Cut(int at, int copied)>;

    // The converters' one splice: finds marker after marker and lets cut decide on each. After
    // a replaced run the search goes on from its end (from after the marker when the run ends
    // before that); a stop, like the text's end, keeps the rest as it is. onEach (when set)
    // gets the whole text as it stands after each replacement.
    static QString splice(const QString &text, const QString &marker, const CutAt &cut,
                          Where where = Where::Anywhere,
                          const std::function<void(const QString &now)> &onEach = {});

    // Start of the character right before pos (a surrogate pair counts as one), or -1
    // when there is none at or after floor.
    static int charBefore(const QString &text, int pos, int floor);

    // Every character + mark + content + ")" becomes
    // open + character + "<i>" + content + "</i>" + close. A mark at position 0 ends the
    // step when stopAtStart, else it is skipped; so is a mark without a character of its
    // own (right after the previous conversion) and a content that accept refuses.
    static QString wrapBrackets(const QString &text, const QString &mark, const QString &open,
                                const QString &close, bool stopAtStart,
                                const Accept &accept = Accept());

    // Every character + "(" + pinyin + ")[.]" becomes open + character + "<i>" + pinyin +
    // "</i></span>" (the "(" is the last one before the ")").
    static QString wrapDotAfterPinYin(const QString &text, const QString &open);

    // Every character + "[.]" becomes open + character + "</span>"; a "[.]" at position 0
    // ends the step.
    static QString wrapDotAlone(const QString &text, const QString &open);

    // Each tag starting with openStart (through the first ">" after it) is replaced by
    // makeOpen(tag); when closeTag is not empty the first unused closeTag after the tag is
    // replaced by closeReplacement. A tag without ">" ends the step; a tag without a
    // closing tag ends it too unless keepLoneOpen, when only the tag is replaced.
    static QString rewriteTagPairs(const QString &text, const QString &openStart,
                                   const std::function<QString(const QString &tag)> &makeOpen,
                                   const QString &closeTag, const QString &closeReplacement,
                                   bool keepLoneOpen);

    // Every run from start through the first end after it becomes transform(content
    // between the two). A start without an end ends the step: with cut set, *cut gets that
    // start's position (-1 when every run is closed) and the text from there on is left out
    // for the caller to add back after its further steps; without cut it is copied unchanged.
    static QString replaceRuns(const QString &text, const QString &start, const QString &end,
                               const std::function<QString(const QString &content)> &transform,
                               int *cut = nullptr);

    // Removes every run from start through the first end after it. onRemoved (when set)
    // gets the text as it stands after each removal.
    static QString removeRuns(const QString &text, const QString &start, const QString &end,
                              const std::function<void(const QString &)> &onRemoved = {});

    // Load side of dots: after the first ">" that follows each dot class word, the
    // span's first character gets "[.]" after it; the word goes. With tagsOnly the word is
    // looked for in tags only: the same word in the text between tags is the teacher's.
    static QString dotsBack(const QString &text, const QString &word, bool tagsOnly = false);

    // Every from inside a tag ("<" through the next ">", or through the end of a cut-off tag)
    // becomes to; the text between tags is copied as it stands. Typed text never holds a
    // raw "<" in page or exported markup, so a class or style word the teacher typed stays.
    static QString replaceInTags(const QString &text, const QString &from, const QString &to);

    // Position of the "</span>" that closes the span whose content starts at from: spans
    // opened inside it are counted, so a title holding a placeholder span stays whole. -1 when
    // the text ends first.
    static int spanClose(const QString &text, int from);

    // One attribute of a tag as a browser reads it: its name (lower case) and value, and where
    // it stands in the text (from the name through the end of the value).
    struct Attribute
    {
        QString name;
        QString value;
        int start = 0;
        int end = 0;
    };
    // The attributes of the tag that starts at pos ("<" and its name). A quoted value may hold
    // ">" and the other quotation mark, and a backslash is a character like any other. *end
    // gets the position after the tag's ">", -1 for a tag without one.
    static QVector<Attribute> tagAttributes(const QString &text, int pos, int *end);
    // The value of the attribute name among the tag's own attributes; a null string when the
    // tag has none (text inside another attribute's value is never taken for it).
    static QString attributeValue(const QVector<Attribute> &attributes, const QString &name);

    // Content of the first paragraph of an exported document: from the first "<p" on, the
    // text after the next ">" up to the first "</p>". Without "<p" the whole text.
    static QString firstParagraph(const QString &html);
};
