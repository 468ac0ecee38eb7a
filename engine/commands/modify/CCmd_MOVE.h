// CCmd_MOVE (308, "MOVE"): moves the selection by the displacement from a
// base point to a second point; Shift or Ctrl at the second point adds moved
// copies instead and waits for another second point.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_MOVE : public CBaseCmd {
public:
    static constexpr int32_t kId = 308;

    explicit CCmd_MOVE(DrWindow* window) : CBaseCmd(window, kId, u"MOVE", u"CMD_MOVE") { noRepeat = 1; }

    bool Start(uint32_t mode) override;
    void Finish() override {}
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }

    CGePoint basePoint;

private:
    void MoveBy(const CGePoint& offset, bool copy);
};

// The cursor text of a displacement: "@ dx, dy [ L=length  A=angle ]".
void SetDisplacementText(DrWindow& window, const CGePoint& base, const CGePoint& cursor);
// The first word of text begins with "@".
bool IsRelativeText(const char16_t* text);
