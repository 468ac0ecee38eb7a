// CCmd_XLINE (203, "XLINE"): construction lines and rays, through one base
// point (base mode), at a fixed angle (angle mode, with typed offsets for
// parallels) or each from its own base point (separate mode).
#pragma once

#include "commands/framework/CBaseCmd.h"

class DrDbXline;

class CCmd_XLINE : public CBaseCmd {
public:
    static constexpr int32_t kId = 203;
    enum Mode : int32_t { kBase = 0, kAngle = 1, kSeparate = 2 };

    explicit CCmd_XLINE(DrWindow* window) : CBaseCmd(window, kId, u"XLINE", u"CMD_XLINE") {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }

    CGePoint basePoint;
    int32_t xlineMode = kBase;
    DrDbXline* tempXline = nullptr;
    uint8_t firstPending = 1;
    uint8_t ray = 1;
    double angle = 0.0;

private:
    // Commits the temporary line; false when the run ends (single entity).
    bool Commit();
    // The angle dialog of the fixed-angle mode; true when an angle was set.
    bool AskAngle();
    double TypedAngle(const char16_t* text) const;
};
