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

    explicit CCmd_DIMLIN(DrWindow* window) : DrDimCommand(window, kId, u"DIMLIN", u"CMD_DIMLIN") {}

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

    explicit CCmd_DIMALI(DrWindow* window) : DrDimCommand(window, kId, u"DIMALI", u"CMD_DIMALI") {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint first, second, linePoint;
};
