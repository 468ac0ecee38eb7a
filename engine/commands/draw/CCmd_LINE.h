// CCmd_LINE (202, "LINE"): line segments, serial (each from the end of the
// last), separate (two clicks each) or continuing the last drawn segment's
// direction for one segment.
#pragma once

#include "commands/framework/CBaseCmd.h"

class DrDbLine;

class CCmd_LINE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 202;
    static constexpr const char16_t* kName = u"LINE";
    static constexpr const char16_t* kPrompt = u"CMD_LINE";
    enum Mode : int32_t { kSerial = 0, kSeparate = 1, kContinue = 2 };
    // The run's steps: the first point, then the end of each segment.
    enum class Step : int32_t { None = 0, FirstPoint = 1, EndPoint = 2 };

    explicit CCmd_LINE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t lineMode = kSerial;
    DrDbLine* tempLine = nullptr;
    CGePoint firstPoint;

private:
    // The end of the segment for a point (continue mode keeps the direction).
    CGePoint EndFor(const CGePoint& point) const;
};
