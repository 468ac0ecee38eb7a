// CCmd_SPLINE (206, "SPLINE"): fitted splines (polylines of fit kind 99)
// point by point, then their end tangents. CCmd_BEZIER (243, "BEZIER"):
// Bezier curves point by point. Both continue an open curve of their kind in
// modes 1 and 2. CCmd_SPIRAL (232, "SPIRAL"): spirals by centre and radius
// from the drawing's spiral settings.
#pragma once

#include "commands/draw/DrCurveRun.h"
#include "commands/framework/CBaseCmd.h"

class DrDbSpiral;

class CCmd_SPLINE : public CBaseCmd {
public:
    static constexpr int32_t kId = 206;
    // Typed tangent angles become a point this many pixels away.
    static constexpr double kTangentPixels = 100.0;

    explicit CCmd_SPLINE(DrWindow* window) : CBaseCmd(window, kId, u"SPLINE", u"CMD_SPLINE") {}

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

    DrCurveRun<DrDbPolyline, DrVertex> run;

private:
    void NewTemp();
    void AppendVertex(const CGePoint& point);
    // The tangent of step 3, 4 or 5 through the point.
    void SetTangent(const CGePoint& point);
    // Commits the curve; with next a fresh one follows (or the run ends
    // under the single-entity property).
    void Commit(bool next);
};

class CCmd_BEZIER : public CBaseCmd {
public:
    static constexpr int32_t kId = 243;

    explicit CCmd_BEZIER(DrWindow* window) : CBaseCmd(window, kId, u"BEZIER", u"CMD_BEZIER") {}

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

    DrCurveRun<DrDbBezier, DrBezVertex> run;

private:
    void NewTemp();
    void Commit(bool next);
};

class CCmd_SPIRAL : public CBaseCmd {
public:
    static constexpr int32_t kId = 232;
    static constexpr int kCirclePoints = 32;

    explicit CCmd_SPIRAL(DrWindow* window) : CBaseCmd(window, kId, u"SPIRAL", u"CMD_SPIRAL") {}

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

    DrDbSpiral* tempSpiral = nullptr;
    CGePoint centre;

private:
    void NewTemp();
    void Commit();
};
