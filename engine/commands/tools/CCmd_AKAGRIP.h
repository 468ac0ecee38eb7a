// CCmd_AKAGRIP (29999, "AKAGRIP"): the grip-edit command of a line's grip
// menu. In rotate mode (32152) the line keeps its length and turns to point
// at the cursor (about its start, middle or end by the menu's grip); in
// extend mode (32151) the grip's end slides along the line's direction. A
// click or a typed angle or length applies it in one undo group and ends
// the command.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGeLine.h"

class DrDbLine;

class CCmd_AKAGRIP : public CDefaultCmd {
public:
    static constexpr int32_t kId = 29999;
    static constexpr const char16_t* kName = u"AKAGRIP";
    static constexpr const char16_t* kPrompt = u"";
    static constexpr int32_t kModeExtend = 32151;
    static constexpr int32_t kModeRotate = 32152;
    // The one step of the run: the point or the typed value that places
    // the line.
    enum class Step : int32_t { None = 0, Place = 1 };

    explicit CCmd_AKAGRIP(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t mode = 0;
    int32_t grip = 0;  // 0 start, 1 middle, 2 end
    DrDbLine* line = nullptr;
    DrWindow* editWindow = nullptr;
    CGePoint pivot;

private:
    // The line placed for a point: rotated to it or extended to its
    // projection; false for a degenerate extension. angle: the new
    // direction of a rotation.
    bool PlaceFor(const CGePoint& point, CGeLine& placed, double& angle) const;
    // The line placed for a typed angle or length.
    bool PlaceForText(const char16_t* text, CGeLine& placed) const;
    // Writes the points (recorded unless the block previews) and regenerates.
    void Apply(const CGeLine& placed);
    // Applies in one undo group, rebuilds the grips and ends; false (the
    // command waits) for a degenerate result.
    void Commit(bool placedOk, const CGeLine& placed);
};
