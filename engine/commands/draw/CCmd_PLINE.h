// CCmd_PLINE (205, "PLINE"): polylines vertex by vertex, with straight or
// tangent-arc segments, a closing snap on the first vertex, undo of the
// last vertex and the continuation of an open polyline of the block.
// CCmd_ARROW (231, "ARROW"): arrows from a start and an end point.
#pragma once

#include "commands/draw/DrCurveRun.h"
#include "commands/framework/CBaseCmd.h"

class DrDbArrow;

class DrWindow;

// Fills a polyline from a points file the user picks ("From File"); true
// when it holds at least two points. Installed by the points-file tools.
using DrPointsFileHook = bool (*)(DrWindow& window, DrDbPolyline& polyline);
void SetPointsFileHook(DrPointsFileHook hook);

class CCmd_PLINE : public CBaseCmd {
public:
    static constexpr int32_t kId = 205;

    explicit CCmd_PLINE(DrWindow* window) : CBaseCmd(window, kId, u"PLINE", u"CMD_PLINE") {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t click) override;

    // Enter of the keyboard: finishes a polyline of at least two vertices.
    bool EnterFinish();

    DrCurveRun<DrDbPolyline, DrVertex> run;
    uint8_t arcMode = 0;
    double direction = 0.0;

private:
    void NewTemp();
    // Ends the polyline being drawn and goes on with a fresh one.
    void FinishPolyline();
};

class CCmd_ARROW : public CBaseCmd {
public:
    static constexpr int32_t kId = 231;
    explicit CCmd_ARROW(DrWindow* window) : CBaseCmd(window, kId, u"ARROW", u"CMD_ARROW") {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }

    DrDbArrow* tempArrow = nullptr;
    CGePoint startPoint;
};
