// CCmd_ELLIPSE (211, "ELL"): whole ellipses by the two ends of one axis and
// the other half axis, by centre, two half axes and a rotation, or inscribed
// in an axis-parallel rectangle.
#pragma once

#include "commands/framework/CBaseCmd.h"

class DrDbEllipse;

class CCmd_ELLIPSE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 211;
    static constexpr const char16_t* kName = u"ELL";
    static constexpr const char16_t* kPrompt = u"CMD_ELLIPSE";
    enum Mode : int32_t { kAxisEnd = 0, kCentre = 1, kRectangle = 2 };
    // The run's steps: one axis's ends, then the other half axis; the centre,
    // the two radii and the rotation; two opposite corners of the rectangle.
    enum class Step : int32_t {
        None = 0,
        AxisStart = 1,
        AxisEnd = 2,
        SecondAxis = 3,
        Centre = 11,
        FirstRadius = 12,
        SecondRadius = 13,
        Rotation = 14,
        Corner = 21,
        OppositeCorner = 22,
    };

    explicit CCmd_ELLIPSE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t mode = kAxisEnd;
    DrDbEllipse* tempEllipse = nullptr;
    double radius1 = 1.0;
    double radius2 = 1.0;
    double rotation = 0.0;
    CGePoint first, second, third;

private:
    // The ellipse's centre in the current step's construction.
    CGePoint Centre() const;
    // Sets the whole ellipse; false when a radius is not above 0.
    bool SetEllipse(const CGePoint& centre, double r1, double r2, double angle);
    // Sets the ellipse of a click (or typed value) in the current step and
    // commits it; false when it cannot be set.
    bool CommitWith(const CGePoint& centre, double r1, double r2, double angle);
    // The ellipse inscribed in the rectangle of the first point and p.
    bool SetInRectangle(const CGePoint& p);
    // Restarts the run in the current mode; a refused restart ends it.
    void Restart();
    void Commit();
};
