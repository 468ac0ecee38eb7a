// CCmd_CMD1: a plain command. Its Start hands the id and mode to the plain
// command dispatcher, keeps the answer in `result` and is done at once.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_CMD1 : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(uint32_t mode) override;
    void Finish() override {}
    void OnText(const char16_t*) override {}
    void OnPoint(const CGePoint&, os::Point, bool, bool) override {}
    void OnButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButton(const CGePoint&, os::Point, bool, bool) override {}
    void OnRButtonUp(const CGePoint&, os::Point, bool, bool) override {}
    void OnMouseMove(os::HDC, const CGePoint&, os::Point, bool, bool, os::COLORREF) override {}
    void OnPaint(os::HDC, os::COLORREF) override {}
    bool AdjustPoint(const CGePoint&, CGePoint&, int32_t) override { return false; }
};
