// CCmd_DIMORD (224, "DIMORD"): an ordinate dimension from a feature point and
// a leader end. Leaving the feature point straight up or down measures x
// (the X datum), straight sideways y; the datum is kept from run to run.
#pragma once

#include "commands/annotate/DrDimCommand.h"

class CCmd_DIMORD : public DrDimCommand {
public:
    static constexpr int32_t kId = 224;
    static constexpr const char16_t* kName = u"DIMORD";
    static constexpr const char16_t* kPrompt = u"CMD_DIMORD";
    enum class Step : int32_t { None = 0, FeaturePoint = 1, LeaderEnd = 2 };

    explicit CCmd_DIMORD(DrWindow* window) : DrDimCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    uint8_t xDatum = 1;
    CGePoint feature;
};
