// CCmd_SPLINE (206, "SPLINE"): fitted splines (polylines of fit kind 99)
// point by point, then their end tangents. CCmd_BEZIER (243, "BEZIER"):
// Bezier curves point by point. Both continue an open curve of their kind in
// modes 1 and 2. CCmd_SPIRAL (232, "SPIRAL"): spirals by centre and radius
// from the drawing's spiral settings.
#pragma once

#include "commands/draw/DrCurveRun.h"
#include "commands/framework/CBaseCmd.h"

class DrDbSpiral;

class CCmd_SPLINE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 206;
    static constexpr const char16_t* kName = u"SPLINE";
    static constexpr const char16_t* kPrompt = u"CMD_SPLINE";
    // The run's steps: the first vertex, the next ones; then the start
    // tangent and the end tangent, or the one tangent of a closed spline.
    enum class Step : int32_t {
        None = 0,
        FirstVertex = 1,
        NextVertex = 2,
        StartTangent = 3,
        EndTangent = 4,
        ClosedTangent = 5,
    };
    // Typed tangent angles become a point this many pixels away.
    static constexpr double kTangentPixels = 100.0;

    explicit CCmd_SPLINE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t click) override;

    DrCurveRun<DrDbPolyline, DrVertex> run;

private:
    void NewTemp();
    void AppendVertex(const CGePoint& point);
    // The step waits for a tangent.
    bool AtTangent() const { return StepAs<Step>() >= Step::StartTangent && StepAs<Step>() <= Step::ClosedTangent; }
    // The tangent of the current tangent step through the point.
    void SetTangent(const CGePoint& point);
    // Commits the curve; with next a fresh one follows (or the run ends
    // under the single-entity property).
    void Commit(bool next);
};

class CCmd_BEZIER : public CDefaultCmd {
public:
    static constexpr int32_t kId = 243;
    static constexpr const char16_t* kName = u"BEZIER";
    static constexpr const char16_t* kPrompt = u"CMD_BEZIER";
    // The run's steps: the vertices of a fresh curve, or those added to an
    // open curve taken up for continuing.
    enum class Step : int32_t { None = 0, Vertices = 1, ContinuedVertices = 2 };

    explicit CCmd_BEZIER(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t click) override;

    DrCurveRun<DrDbBezier, DrBezVertex> run;

private:
    void NewTemp();
    void Commit(bool next);
};

class CCmd_SPIRAL : public CDefaultCmd {
public:
    static constexpr int32_t kId = 232;
    static constexpr const char16_t* kName = u"SPIRAL";
    static constexpr const char16_t* kPrompt = u"CMD_SPIRAL";
    static constexpr int kCirclePoints = 32;
    // The run's steps: the centre, then the radius when it is shown on the
    // screen.
    enum class Step : int32_t { None = 0, Centre = 1, Radius = 2 };

    explicit CCmd_SPIRAL(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrDbSpiral* tempSpiral = nullptr;
    CGePoint centre;

private:
    void NewTemp();
    void Commit();
};
