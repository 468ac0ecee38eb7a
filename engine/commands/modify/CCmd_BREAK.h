// CCmd_BREAK (324, "BREAK"): the entities are chosen (those selected before
// count), then up to 100 break points are clicked on them; a right click
// breaks every chosen entity at the points that lie on it. CCmd_SPLIT (313,
// "SPLIT") cuts the selected curves into a number of equal parts (2-1000)
// asked in the one-value input.
#pragma once

#include <cstdint>

#include "commands/modify/CCmd_ROTATE.h"
#include "commands/modify/DrModifyCommand.h"

class DrDbBlock;

class CCmd_BREAK : public DrSelCommand {
public:
    static constexpr int32_t kId = 324;
    static constexpr const char16_t* kName = u"BREAK";
    static constexpr const char16_t* kPrompt = u"CMD_BREAK";
    static constexpr int64_t kMaxPoints = 100;
    // The run's steps: the entities to break are chosen, then the points.
    enum class Step : int32_t { None = 0, Entities = 1, BreakPoints = 2 };

    explicit CCmd_BREAK(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrDbBlock* block = nullptr;
    DrGripsSetting grips;
    CGePoint points[kMaxPoints];
    int64_t pointCount = 0;
};

class CCmd_SPLIT : public DrSelCommand {
public:
    static constexpr int32_t kId = 313;
    static constexpr const char16_t* kName = u"SPLIT";
    static constexpr const char16_t* kPrompt = u"CMD_SPLIT";

    explicit CCmd_SPLIT(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;

    int32_t parts = 3;
};
