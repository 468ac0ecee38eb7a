// CCmd_PRINT (3, "PRINT"): prints the window's block through the print
// dialog and the print device; mode 1 prints at once. The dialog's pick
// button lets the user pick the print window before it comes back; its
// preview button ends the command with the window in print preview.
#pragma once

#include "commands/inquire/CRectPickCmd.h"

class CCmd_PRINT : public CRectPickCmd {
public:
    static constexpr int32_t kId = 3;
    static constexpr const char16_t* kName = u"PRINT";
    static constexpr const char16_t* kPrompt = u"CMD_PRINT";
    // The dialog's answers.
    static constexpr int32_t kDialogCancelled = 0;
    static constexpr int32_t kDialogPrint = 1;
    static constexpr int32_t kDialogPick = 2;
    static constexpr int32_t kDialogPreview = 3;

    explicit CCmd_PRINT(DrWindow* window) : CRectPickCmd(window, kId, kName, kPrompt, true) {}

    bool Start(uint32_t mode) override;
    void Finish() override;

    int32_t dialogResult = kDialogCancelled;

protected:
    void OnRectangle(const CGePoint& first, const CGePoint& second) override;
};
