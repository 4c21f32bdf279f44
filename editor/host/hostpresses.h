#pragma once

class CDianZiShuMainDialog;
class QMouseEvent;
class QObject;

// What a press on one of the editor window's labels does: the strips' labels by the role they
// were given, the window's own tools by their name in the form.
class HostPresses
{
public:
    static void press(CDianZiShuMainDialog *h, QObject *watched, QMouseEvent *event);
};
