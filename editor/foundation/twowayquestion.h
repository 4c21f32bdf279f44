#pragma once

#include <QString>

class QWidget;

// A question of two answers in the editor's message box: the first acts, the second keeps what
// is there and is the default (Enter, Escape, the close mark), so that a key pressed in a hurry
// never acts. The answer is the box's own.
class TwoWayQuestion
{
public:
    TwoWayQuestion() = delete;

    enum class Place {
        Centred,           // where Qt puts a box
        AwayFromPointer    // the acting button never under the pointer, where the click that led
                           // here (or the second click of a double click) would take it
    };
    // True when she chose act. Asked in the window, also from a work off the GUI thread
    // (FileWork), which waits for her answer.
    static bool ask(const QString &text, const QString &act, const QString &keep, Place place = Place::Centred);
    // A box about to show, laid out at its size: put in the middle of the pointer's screen, as Qt
    // puts a box, and moved up (or, at the top of the screen, down) off the pointer when its
    // button act would lie under it.
    static void placeAwayFromPointer(QWidget *box, QWidget *act);

private:
    static bool askHere(const QString &text, const QString &act, const QString &keep, Place place);
};
