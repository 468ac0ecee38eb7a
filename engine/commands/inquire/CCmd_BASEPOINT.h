// CCmd_BASEPOINT (320, "BASEPT"): sets the base point of the block the
// window shows by a click or a typed point, as one undo step; the window's
// base-point display is switched on.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_BASEPOINT : public CDefaultCmd {
public:
    static constexpr int32_t kId = 320;
    static constexpr const char16_t* kName = u"BASEPT";
    static constexpr const char16_t* kPrompt = u"CMD_BASEPOINT";
    enum class Step : int32_t { None = 0, BasePoint = 1 };

    explicit CCmd_BASEPOINT(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) { SetRecordable(false); }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
};
