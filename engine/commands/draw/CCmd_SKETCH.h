// CCmd_SKETCH (240, "SKETCH"): freehand strokes, each from pressing the left
// button to releasing it, sampled where the cursor moved more than a pixel
// and made into one plain polyline.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGePolyline.h"

class CCmd_SKETCH : public CBaseCmd {
public:
    static constexpr int32_t kId = 240;
    explicit CCmd_SKETCH(DrWindow* window) : CBaseCmd(window, kId, u"SKETCH", u"CMD_SKETCH") {}

    bool Start(uint32_t mode) override;
    void Finish() override { stroke.Clear(); }
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }

    // The points of the stroke in progress.
    CGePolyline stroke;
    uint8_t strokeActive = 0;
};
