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

    explicit CCmd_EXPLODE(DrWindow* window) : DrSelCommand(window, kId, u"EXPLODE", u"CMD_EXPLODE") { noRepeat = 1; }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t*) override {}
    void OnPoint(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC, const CGePoint&, os::Point, bool, bool, os::COLORREF) override {}
};

class CCmd_JOIN : public DrSelCommand {
public:
    static constexpr int32_t kId = 314;

    explicit CCmd_JOIN(DrWindow* window) : DrSelCommand(window, kId, u"JOIN", u"CMD_JOIN") { noRepeat = 1; }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t*) override {}
    void OnPoint(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC, const CGePoint&, os::Point, bool, bool, os::COLORREF) override {}
};

class CCmd_ORDER : public DrSelCommand {
public:
    static constexpr int32_t kId = 316;
    enum Mode : int32_t { kFront = 1, kBack = 2, kAbove = 3, kUnder = 4, kSwap = 5 };

    explicit CCmd_ORDER(DrWindow* window) : DrSelCommand(window, kId, u"ORDER", u"CMD_ORDER") {}

    bool Start(uint32_t mode) override;
    void Finish() override { RestoreCrossHair(); }
    void OnText(const char16_t*) override {}
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t orderMode = kFront;
    DrDbEntity* firstObject = nullptr;
};
