// CCmd_PLINE (205, "PLINE"): polylines vertex by vertex, with straight or
// tangent-arc segments, a closing snap on the first vertex, undo of the
// last vertex and the continuation of an open polyline of the block.
// CCmd_ARROW (231, "ARROW"): arrows from a start and an end point.
#pragma once

#include "commands/draw/DrCurveRun.h"
#include "commands/framework/CBaseCmd.h"

class DrDbArrow;

class DrWindow;

class CCmd_PLINE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 205;
    static constexpr const char16_t* kName = u"PLINE";
    static constexpr const char16_t* kPrompt = u"CMD_PLINE";
    // The run's steps: the vertices of a fresh curve, or those added to an
    // open curve taken up for continuing.
    enum class Step : int32_t { None = 0, Vertices = 1, ContinuedVertices = 2 };

    explicit CCmd_PLINE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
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

class CCmd_ARROW : public CDefaultCmd {
public:
    static constexpr int32_t kId = 231;
    static constexpr const char16_t* kName = u"ARROW";
    static constexpr const char16_t* kPrompt = u"CMD_ARROW";
    // The run's steps: the arrow's start, then its end.
    enum class Step : int32_t { None = 0, StartPoint = 1, EndPoint = 2 };
    explicit CCmd_ARROW(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrDbArrow* tempArrow = nullptr;
    CGePoint startPoint;
};
