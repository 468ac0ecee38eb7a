// CCmd_AREA (112, "AREA"): areas of polygons whose corners are clicked; a
// click on the first corner closes a polygon. The areas are drawn hatched
// with labels and summed in the prompt; like DIST the object is the
// window's resident measurement.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/inquire/DrMeasureChain.h"
#include "view/DrWindowCommandState.h"

class CCmd_AREA : public CDefaultCmd {
public:
    static constexpr int32_t kId = kDrAreaCommandId;
    static constexpr const char16_t* kName = u"AREA";
    static constexpr const char16_t* kPrompt = u"CMD_AREA";
    // The first corner of a polygon, then each next corner.
    enum class Step : int32_t { None = 0, FirstCorner = 1, NextCorner = 2 };

    explicit CCmd_AREA(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t click) override;

    CGePoint lastPoint;
    DrMeasureChains polygons;
    CGePolyline* current = nullptr;
    int64_t totalPoints = 0;
    uint8_t clearOnFinish = 1;
    uint8_t closing = 0;

private:
    void RefreshPrompt();
    void Recount() { totalPoints = polygons.CountPoints(); }
    void DrawCurrent(os::HDC dc, const CGePolyline& polygon);
    void DrawComplete(os::HDC dc, const CGePolyline& polygon);
};

// The area of the polygon closed implicitly (shoelace); 0 below 3 points.
double PolygonArea(const CGePolyline& polygon);
