// The in-place transforms of the selection: CCmd_ROTATE (309, "ROTATE",
// centre and angle or centre and two points), CCmd_SCALE (310, "SCALE"),
// CCmd_MIRROR (311, "MIRROR") and CCmd_ALIGN (318, "ALIGN", seven modes).
// Shift or Ctrl at the final point of ROTATE, SCALE and MIRROR makes
// transformed copies and keeps the command at its step.
#pragma once

#include "commands/framework/CBaseCmd.h"

// The operations every member leaves empty.
class DrSelCommand : public CDefaultCmd {
public:
    using CDefaultCmd::CDefaultCmd;
};

class CCmd_ROTATE : public DrSelCommand {
public:
    static constexpr int32_t kId = 309;
    static constexpr const char16_t* kName = u"ROTATE";
    static constexpr const char16_t* kPrompt = u"CMD_ROTATE";
    enum Mode : int32_t { kCentreAngle = 0, kCentrePoints = 1 };
    // The run's steps: the centre, then the angle's point (centre and
    // angle) or a reference point and the second point (centre and points).
    enum class Step : int32_t { None = 0, Centre = 1, Angle = 2, RefPoint = 3, SecondPoint = 4 };

    explicit CCmd_ROTATE(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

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
    static constexpr const char16_t* kName = u"SCALE";
    static constexpr const char16_t* kPrompt = u"CMD_SCALE";
    // The run's steps: the base point, a reference point (or a typed
    // factor), then the second point.
    enum class Step : int32_t { None = 0, BasePoint = 1, RefPoint = 2, SecondPoint = 3 };

    explicit CCmd_SCALE(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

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
    static constexpr const char16_t* kName = u"MIRROR";
    static constexpr const char16_t* kPrompt = u"CMD_MIRROR";
    // The run's steps: the first and the second point of the mirror line.
    enum class Step : int32_t { None = 0, FirstPoint = 1, SecondPoint = 2 };

    explicit CCmd_MIRROR(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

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
    static constexpr const char16_t* kName = u"ALIGN";
    static constexpr const char16_t* kPrompt = u"CMD_ALIGN";
    // The one step of the run: the point the selection is aligned to.
    enum class Step : int32_t { None = 0, Point = 1 };

    explicit CCmd_ALIGN(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t alignMode = 1;
};
