// CCmd_INSERT (216, "INSERT"): places a reference of a block definition.
// Mode 1 runs the insert dialog, mode 2 repeats the last insertion without
// it, mode 3 only switches back to dialog mode. The reference is made at
// once, hidden, at the start values; the on-screen steps follow the
// switches; Finish commits it (or explodes it) or takes it out again.
#pragma once

#include "commands/inquire/CBlockPlacement.h"

class CCmd_INSERT : public CBlockPlacement {
public:
    static constexpr int32_t kId = 216;
    static constexpr const char16_t* kName = u"INSERT";
    static constexpr const char16_t* kPrompt = u"CMD_INSERT";

    explicit CCmd_INSERT(DrWindow* window) : CBlockPlacement(window, kId, kName, kPrompt, true) {}

    bool Start(uint32_t mode) override;
    void Finish() override;

    // 0 with the insert dialog, 1 repeating the last insertion.
    int32_t insertMode = 0;

private:
    void Commit();
};
