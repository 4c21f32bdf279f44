#pragma once

class QTextDocumentFragment;

// A piece of a paste (PastedDocument's pieces, PastedTable's cells) is made on the thread that
// makes the paste and put in on the GUI thread. A fragment makes its own document (its frame)
// when it is first read: read once where it is made, so that this is made on that thread, not on
// the one that puts it in, where Qt refuses it a parent across threads.
class PastedFragment
{
public:
    PastedFragment() = delete;

    static void readHere(const QTextDocumentFragment &fragment);
};
