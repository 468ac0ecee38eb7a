// CCmd_BLOCKS (509, "BLOCKS"): the block manager. Editing a block puts the
// window into block editing; inserting one continues as an on-screen
// placement with the command's own start values; closing it while a block
// is edited brings the window back to the first block of the drawing.
#pragma once

#include "commands/inquire/CBlockPlacement.h"

class CCmd_BLOCKS : public CBlockPlacement {
public:
    static constexpr int32_t kId = 509;
    static constexpr const char16_t* kName = u"BLOCKS";
    static constexpr const char16_t* kPrompt = u"CMD_BLOCKS";
    // The manager's answers.
    static constexpr int32_t kManagerEdit = 1;
    static constexpr int32_t kManagerInsert = 216;

    explicit CCmd_BLOCKS(DrWindow* window) : CBlockPlacement(window, kId, kName, kPrompt, false) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
};
