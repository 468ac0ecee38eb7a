// CCmd_FILLET (326, "FILLET"): two entities picked one after the other, or
// once where exactly two cross under the pick box, are joined by a tangent
// arc of the radius asked each time (0 makes a sharp corner).
#pragma once

#include "commands/modify/CCmd_ROTATE.h"
#include "commands/modify/DrModifyCommand.h"

class DrDbBlock;
class DrDbEntity;

class CCmd_FILLET : public DrSelCommand {
public:
    static constexpr int32_t kId = 326;
    static constexpr const char16_t* kName = u"FILLET";
    static constexpr const char16_t* kPrompt = u"CMD_FILLET";
    // The run's steps: the first entity, then the second.
    enum class Step : int32_t { None = 0, FirstEntity = 1, SecondEntity = 2 };

    explicit CCmd_FILLET(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrDbBlock* block = nullptr;
    DrGripsSetting grips;
    DrDbEntity* first = nullptr;
    DrDbEntity* second = nullptr;
    CGePoint firstPick;
    CGePoint secondPick;
    double radius = 0.0;

private:
    // Both entities at the one pick: true when the pair was taken.
    bool PickIntersection(const CGePoint& point);
    void MakeFillet();
};
