// CCmd_SKETCH (240, "SKETCH"): freehand strokes, each from pressing the left
// button to releasing it, sampled where the cursor moved more than a pixel
// and made into one plain polyline.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGePolyline.h"

class CCmd_SKETCH : public CDefaultCmd {
public:
    static constexpr int32_t kId = 240;
    static constexpr const char16_t* kName = u"SKETCH";
    static constexpr const char16_t* kPrompt = u"CMD_SKETCH";
    // The run's one step: strokes until the command ends.
    enum class Step : int32_t { None = 0, Strokes = 1 };
    explicit CCmd_SKETCH(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override { stroke.Clear(); }
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnButtonUp(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
    void OnPaint(os::HDC dc, os::COLORREF color) override;

    // The points of the stroke in progress.
    CGePolyline stroke;
    uint8_t strokeActive = 0;
};
