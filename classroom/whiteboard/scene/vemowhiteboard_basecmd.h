#pragma once

#include <QUndoCommand>

// The base of the whiteboard's add command: no behaviour of its own.
class VEMOWhiteBoard_BaseCmd : public QUndoCommand
{
public:
    explicit VEMOWhiteBoard_BaseCmd(QUndoCommand *parent = nullptr);
    ~VEMOWhiteBoard_BaseCmd() override;
};
