// CCmd_BASEPOINT (320, "BASEPT"): sets the base point of the block the
// window shows by a click or a typed point, as one undo step; the window's
// base-point display is switched on.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_BASEPOINT : public CBaseCmd {
public:
    static constexpr int32_t kId = 320;

    explicit CCmd_BASEPOINT(DrWindow* window) : CBaseCmd(window, kId, u"BASEPT", u"CMD_BASEPOINT") {
        recordable = 0;
    }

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
};
