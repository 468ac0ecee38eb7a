// CCmd_EXPLODE (312, "EXPLODE") and CCmd_JOIN (314, "JOIN") change the
// selection at once in one undo group; CCmd_ORDER (316, "ORDER") changes the
// draw order by picks: to the front, to the back, above or under a
// reference object, or two objects swapped. Every order change is recorded
// for undo.
#pragma once

#include "commands/modify/CCmd_ROTATE.h"

class DrDbEntity;

class CCmd_EXPLODE : public DrSelCommand {
public:
    static constexpr int32_t kId = 312;
    static constexpr const char16_t* kName = u"EXPLODE";
    static constexpr const char16_t* kPrompt = u"CMD_EXPLODE";

    explicit CCmd_EXPLODE(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;
};

class CCmd_JOIN : public DrSelCommand {
public:
    static constexpr int32_t kId = 314;
    static constexpr const char16_t* kName = u"JOIN";
    static constexpr const char16_t* kPrompt = u"CMD_JOIN";

    explicit CCmd_JOIN(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;
};

class CCmd_ORDER : public DrSelCommand {
public:
    static constexpr int32_t kId = 316;
    static constexpr const char16_t* kName = u"ORDER";
    static constexpr const char16_t* kPrompt = u"CMD_ORDER";
    enum Mode : int32_t { kFront = 1, kBack = 2, kAbove = 3, kUnder = 4, kSwap = 5 };
    // The run's steps: the object of each mode's pick and, for above,
    // under and swap, the reference or second object after it. Selection:
    // the selection was reordered at once.
    enum class Step : int32_t {
        None = 0,
        Selection = 1,
        FrontObject = 11,
        BackObject = 21,
        AboveObject = 31,
        AboveReference = 32,
        UnderObject = 41,
        UnderReference = 42,
        SwapFirst = 51,
        SwapSecond = 52,
    };

    explicit CCmd_ORDER(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override { RestoreCrossHair(); }
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t orderMode = kFront;
    DrDbEntity* firstObject = nullptr;
};
