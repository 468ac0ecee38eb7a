// CCmd_HATCH (233, "HATCH"): fills the selected entities with one hatch whose
// associative boundary is the selection, after the hatch dialog. All the work
// is done in Start, which never enters the command loop.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrHatchParams.h"

class CCmd_HATCH : public CBaseCmd {
public:
    static constexpr int32_t kId = 233;
    // The buffer a pattern's definition lines are read into, in UTF-16
    // units (64000 bytes).
    static constexpr size_t kPatternBuffer = 32000;

    explicit CCmd_HATCH(DrWindow* window) : CBaseCmd(window, kId, u"HATCH", u"CMD_HATCH") { noRepeat = 1; }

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

    // What the dialog edits; kept between runs.
    DrHatchParams params;

private:
    // The message box of a refused run; Start then answers false.
    bool Refuse(const char16_t* key);
};
