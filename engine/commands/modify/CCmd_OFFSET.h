// CCmd_OFFSET (323, "OFFSET"): a parallel copy of a curve at a distance on
// the side pointed to (distance mode) or through a given point
// (through-point mode). In multiple mode the curve stays chosen, and in
// distance mode each further copy on a side lies one distance further out.
#pragma once

#include <string>

#include "commands/modify/CCmd_ROTATE.h"
#include "commands/modify/DrModifyCommand.h"

class DrDbBlock;
class DrDbEntity;

class CCmd_OFFSET : public DrSelCommand {
public:
    static constexpr int32_t kId = 323;
    static constexpr const char16_t* kName = u"OFFSET";
    static constexpr const char16_t* kPrompt = u"CMD_OFFSET";
    enum Mode : int64_t { kThroughPoint = 0, kDistance = 1 };
    // The run's steps: the curve, then the side to offset to (distance
    // mode) or the point the copy passes through (through-point mode).
    enum class Step : int32_t { None = 0, Object = 1, Side = 2, ThroughPoint = 3 };

    explicit CCmd_OFFSET(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int64_t offsetMode = kThroughPoint;
    double distance = 1.0;
    int32_t negativeMultiplier = 1;
    int32_t positiveMultiplier = 1;
    uint8_t side = 0;
    DrDbBlock* block = nullptr;
    DrDbEntity* object = nullptr;
    DrGripsSetting grips;
    uint8_t multiple = 0;

private:
    std::u16string DistanceModeText() const;
    std::u16string ModeText() const;
    void WritePrompt();
    // The distance prompt; true when confirmed.
    bool AskDistance();
    void MakeOffset();
    void ReleaseObject();
    Step StepOfMode() const { return offsetMode == kDistance ? Step::Side : Step::ThroughPoint; }
};
