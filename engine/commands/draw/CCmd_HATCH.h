// CCmd_HATCH (233, "HATCH"): fills the selected entities with one hatch whose
// associative boundary is the selection, after the hatch dialog. All the work
// is done in Start, which never enters the command loop.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrHatchParams.h"

class CCmd_HATCH : public CDefaultCmd {
public:
    static constexpr int32_t kId = 233;
    static constexpr const char16_t* kName = u"HATCH";
    static constexpr const char16_t* kPrompt = u"CMD_HATCH";
    // The buffer a pattern's definition lines are read into, in UTF-16
    // units (64000 bytes).
    static constexpr size_t kPatternBuffer = 32000;

    explicit CCmd_HATCH(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;

    // What the dialog edits; kept between runs.
    DrHatchParams params;

private:
    // The message box of a refused run; Start then answers false.
    bool Refuse(const char16_t* key);
};
