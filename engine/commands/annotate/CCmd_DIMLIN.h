// CCmd_DIMLIN (221, "DIMLIN"): a linear dimension from two definition points
// and the dimension line's position; it turns horizontal or vertical as the
// cursor leaves the span of the points, and the next run starts with the
// orientation the last one ended with. CCmd_DIMALI (223, "DIMALI"): an
// aligned dimension, parallel to its definition points.
#pragma once

#include "commands/annotate/DrDimCommand.h"

class CCmd_DIMLIN : public DrDimCommand {
public:
    static constexpr int32_t kId = 221;
    static constexpr const char16_t* kName = u"DIMLIN";
    static constexpr const char16_t* kPrompt = u"CMD_DIMLIN";

    explicit CCmd_DIMLIN(DrWindow* window) : DrDimCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    // 0 (horizontal) or pi/2 (vertical), kept from run to run.
    double angle = 0.0;
    CGePoint first, second, linePoint;

private:
    // The orientation the cursor asks for; the angle stays when it asks for
    // none.
    void Orient(const CGePoint& cursor);
};

class CCmd_DIMALI : public DrDimCommand {
public:
    static constexpr int32_t kId = 223;
    static constexpr const char16_t* kName = u"DIMALI";
    static constexpr const char16_t* kPrompt = u"CMD_DIMALI";

    explicit CCmd_DIMALI(DrWindow* window) : DrDimCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint first, second, linePoint;
};
