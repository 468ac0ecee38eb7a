// The in-place transforms of the selection: CCmd_ROTATE (309, "ROTATE",
// centre and angle or centre and two points), CCmd_SCALE (310, "SCALE"),
// CCmd_MIRROR (311, "MIRROR") and CCmd_ALIGN (318, "ALIGN", seven modes).
// Shift or Ctrl at the final point of ROTATE, SCALE and MIRROR makes
// transformed copies and keeps the command at its step.
#pragma once

#include "commands/framework/CBaseCmd.h"

// The operations every member leaves empty.
class DrSelCommand : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    void Finish() override {}
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }
};

class CCmd_ROTATE : public DrSelCommand {
public:
    static constexpr int32_t kId = 309;
    enum Mode : int32_t { kCentreAngle = 0, kCentrePoints = 1 };

    explicit CCmd_ROTATE(DrWindow* window) : DrSelCommand(window, kId, u"ROTATE", u"CMD_ROTATE") { noRepeat = 1; }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint centre;
    CGePoint refPoint;
    int32_t rotateMode = kCentreAngle;

private:
    void RotateBy(double angle, bool copy);
};

class CCmd_SCALE : public DrSelCommand {
public:
    static constexpr int32_t kId = 310;

    explicit CCmd_SCALE(DrWindow* window) : DrSelCommand(window, kId, u"SCALE", u"CMD_SCALE") { noRepeat = 1; }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint basePoint;
    CGePoint refPoint;
    double refLength = 0.0;

private:
    void ScaleBy(double factor, bool copy);
};

class CCmd_MIRROR : public DrSelCommand {
public:
    static constexpr int32_t kId = 311;

    explicit CCmd_MIRROR(DrWindow* window) : DrSelCommand(window, kId, u"MIRROR", u"CMD_MIRROR") { noRepeat = 1; }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint firstPoint;
};

class CCmd_ALIGN : public DrSelCommand {
public:
    static constexpr int32_t kId = 318;

    explicit CCmd_ALIGN(DrWindow* window) : DrSelCommand(window, kId, u"ALIGN", u"CMD_ALIGN") { noRepeat = 1; }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t alignMode = 1;
};
