#pragma once

class CDianZiShuMainDialog;

// The editor window's frame as it is built: the strips and their helpers, the masks, the
// stacked pages, the rename dialog, the tree's wiring and the course saver.
class HostFrame
{
public:
    static void build(CDianZiShuMainDialog *h);
};
