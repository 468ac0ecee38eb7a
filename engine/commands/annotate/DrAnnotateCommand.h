// DrAnnotateCommand: the base of the dimension and text commands: cursor
// texts with the drawing's number texts, the rubber band of the temporary
// entity, and the slots none of them uses.
#pragma once

#include <string>

#include "commands/framework/CBaseCmd.h"

class DrDbEntity;

class DrAnnotateCommand : public CDefaultCmd {
public:
    using CDefaultCmd::CDefaultCmd;

protected:
    // The active-layer question (false: the run does not start), then the
    // block's construction flag: nothing the run does to its temporary
    // entity from here on is recorded for undo or reported to the host.
    bool StartConstruction();
    // A value as the drawing's number text.
    std::u16string Number(double value) const;
    // A cursor text of two "%s" conversions: the point's x and y.
    void PointText(const char16_t* format, const CGePoint& p);
    // The temporary entity regenerated and drawn.
    void DrawRubberBand(os::HDC dc, DrDbEntity* entity);
};
