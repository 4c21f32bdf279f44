/*
 * Hands the optional parent command on to QUndoCommand.
 */
#include "vemowhiteboard_basecmd.h"

VEMOWhiteBoard_BaseCmd::VEMOWhiteBoard_BaseCmd(QUndoCommand *parent) : QUndoCommand(parent)
{
}

VEMOWhiteBoard_BaseCmd::~VEMOWhiteBoard_BaseCmd() = default;
