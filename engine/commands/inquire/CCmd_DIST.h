// CCmd_DIST (111, "DIST"): distances along chains of clicked points
// (serial) or between pairs (separate), drawn with length labels and summed
// in the prompt. The window keeps the object as a resident measurement: its
// chains stay on screen after "Exit not clear" and the next run adds to them.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/inquire/DrMeasureChain.h"
#include "view/DrWindowCommandState.h"

class CCmd_DIST : public CDefaultCmd {
public:
    static constexpr int32_t kId = kDrDistanceCommandId;
    static constexpr const char16_t* kName = u"DIST";
    static constexpr const char16_t* kPrompt = u"CMD_DIST";
    enum Mode : int32_t { kSerial = 0, kSeparate = 1 };
    // The first point of a chain (or pair), then each next point.
    enum class Step : int32_t { None = 0, FirstPoint = 1, NextPoint = 2 };

    explicit CCmd_DIST(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t click) override;

    int32_t distMode = kSerial;
    CGePoint lastPoint;
    DrMeasureChains chains;
    CGePolyline* current = nullptr;
    int64_t totalPoints = 0;
    uint8_t orthoSnap = 0;
    uint8_t clearOnFinish = 1;

private:
    void RefreshPrompt();
    void Recount() { totalPoints = chains.CountPoints(); }
    void NewChain();
    void DrawLabels(os::HDC dc, const CGePolyline& chain);
};
