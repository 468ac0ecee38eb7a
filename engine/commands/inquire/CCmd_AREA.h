// CCmd_AREA (112, "AREA"): areas of polygons whose corners are clicked; a
// click on the first corner closes a polygon. The areas are drawn hatched
// with labels and summed in the prompt; like DIST the object is the
// window's resident measurement.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/inquire/DrMeasureChain.h"

class CCmd_AREA : public CBaseCmd {
public:
    static constexpr int32_t kId = 112;

    explicit CCmd_AREA(DrWindow* window) : CBaseCmd(window, kId, u"AREA", u"CMD_AREA") {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t*) override {}
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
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
