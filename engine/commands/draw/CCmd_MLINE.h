// CCmd_MLINE (242, "MLINE"): multilines of the drawing's current style point
// by point, Shift keeping a segment straight on; mode 1 continues the last
// open multiline. CCmd_RPLAN (241, "RPLAN"): one road plan per run, its
// tangent points clicked and the right button committing it.
#pragma once

#include "commands/draw/DrCurveRun.h"
#include "commands/framework/CBaseCmd.h"
#include "entities/shapes/DrDbMline.h"

class DrDbRPlan;
class DrRPlanRec;

class CCmd_MLINE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 242;
    static constexpr const char16_t* kName = u"MLINE";
    static constexpr const char16_t* kPrompt = u"CMD_MLINE";
    // The run's steps: the vertices of a fresh curve, or those added to an
    // open curve taken up for continuing.
    enum class Step : int32_t { None = 0, Vertices = 1, ContinuedVertices = 2 };

    explicit CCmd_MLINE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t click) override;

    DrCurveRun<DrDbMline, DrVertex> run;
    // The direction of the last segment placed (radians).
    double lastDirection = 0.0;

private:
    void NewTemp();
    void Commit(bool next);
};

class CCmd_RPLAN : public CDefaultCmd {
public:
    static constexpr int32_t kId = 241;
    static constexpr const char16_t* kName = u"RPLAN";
    static constexpr const char16_t* kPrompt = u"CMD_RPLAN";
    // The run's one step: the plan's vertices.
    enum class Step : int32_t { None = 0, Vertices = 1 };
    // Vertices from which a road plan left unfinished is not dropped
    // without asking.
    static constexpr int64_t kAskKeepVertices = 3;

    explicit CCmd_RPLAN(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;

    DrDbRPlan* tempPlan = nullptr;
    DrRPlanRec* lastVertex = nullptr;

private:
    // Commits the road plan (it needs a last segment); the run ends.
    void Commit();
};
