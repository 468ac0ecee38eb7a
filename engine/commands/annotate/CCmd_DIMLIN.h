// CCmd_DIMLIN (221, "DIMLIN"): a linear dimension from two definition points
// and the dimension line's position; it turns horizontal or vertical as the
// cursor leaves the span of the points, and the next run starts with the
// orientation the last one ended with. CCmd_DIMALI (223, "DIMALI"): an
// aligned dimension, parallel to its definition points.
#pragma once

#include "commands/annotate/DrDimCommand.h"

// What both take alike: the two definition points, then the dimension
// line's position.
class DrTwoPointDimCommand : public DrDimCommand {
public:
    enum class Step : int32_t { None = 0, FirstPoint = 1, SecondPoint = 2, LinePoint = 3 };

    using DrDimCommand::DrDimCommand;

    CGePoint first, second, linePoint;

protected:
    // The two definition points, and a third click on either of them (only
    // a repaint). False for a third click that places the dimension line.
    template <class Dim>
    bool DefinitionClick(Dim& dim, const CGePoint& point);
};

class CCmd_DIMLIN : public DrTwoPointDimCommand {
public:
    static constexpr int32_t kId = 221;
    static constexpr const char16_t* kName = u"DIMLIN";
    static constexpr const char16_t* kPrompt = u"CMD_DIMLIN";

    explicit CCmd_DIMLIN(DrWindow* window) : DrTwoPointDimCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    // 0 (horizontal) or pi/2 (vertical), kept from run to run.
    double angle = 0.0;

private:
    // The orientation the cursor asks for; the angle stays when it asks for
    // none.
    void Orient(const CGePoint& cursor);
};

class CCmd_DIMALI : public DrTwoPointDimCommand {
public:
    static constexpr int32_t kId = 223;
    static constexpr const char16_t* kName = u"DIMALI";
    static constexpr const char16_t* kPrompt = u"CMD_DIMALI";

    explicit CCmd_DIMALI(DrWindow* window) : DrTwoPointDimCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
};
