// CCmd_IMGPOS (332, "IMGPOS"): moves, scales and turns the one selected
// image reference so that two points picked on it land on two target
// points (the targets may also be typed in the image-position dialog from
// the right-click menu). The three changes are one undo step.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGePoint.h"

class DrDbImageRef;

class CCmd_IMGPOS : public CBaseCmd {
public:
    static constexpr int32_t kId = 332;

    explicit CCmd_IMGPOS(DrWindow* window) : CBaseCmd(window, kId, u"IMGPOS", u"CMD_IMGPOS") { noRepeat = 1; }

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

    DrDbImageRef* image = nullptr;
    CGePoint source1, source2, target1, target2;

private:
    // Applies the similarity source -> target; coincident source or target
    // points change nothing. With the dialog the targets are typed first.
    void Apply(bool withDialog);
};
