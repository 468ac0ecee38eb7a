// CCmd_DIMANG (227, "DIMANG"): an angular dimension from a centre and two
// points (centre mode) or from two lines of two points each; the last click
// places the arc. The mode is chosen in the popup before the first point and
// kept from run to run.
#pragma once

#include "commands/annotate/DrDimCommand.h"

class CCmd_DIMANG : public DrDimCommand {
public:
    static constexpr int32_t kId = 227;
    static constexpr const char16_t* kName = u"DIMANG";
    static constexpr const char16_t* kPrompt = u"CMD_DIMANG";
    enum Mode : uint8_t { kTwoLines = 0, kCentre = 1 };
    // Centre mode: the centre, the ends of both legs, the arc. Two-lines
    // mode: the start of line 1, its end, the start of line 2, its end, the
    // arc.
    enum class Step : int32_t {
        None = 0,
        Centre = 1,
        Line1Start = 2,
        Line2Start = 3,
        FirstEnd = 4,
        SecondEnd = 5,
        ArcPoint = 6,
    };

    explicit CCmd_DIMANG(DrWindow* window) : DrDimCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    uint8_t mode = kCentre;
    CGePoint centre, line1Start, line2Start, defPoint1, defPoint2, arcPoint;

private:
    void TakePoint(const CGePoint& point);
};
