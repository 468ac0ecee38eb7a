// CCmd_CMD1: a plain command. Its Start hands the id and mode to the plain
// command dispatcher, keeps the answer in `result` and is done at once.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_CMD1 : public CDefaultCmd {
public:
    using CDefaultCmd::CDefaultCmd;

    bool Start(uint32_t mode) override;
};
