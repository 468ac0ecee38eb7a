// CCmd_BLOCK (508, no name): turns the selection into a block definition
// through the create-block dialog. "Pick point" in the dialog lets the user
// click the base point, after which the dialog comes back; a right click
// also brings it back. Name, objects mode and description are kept between
// runs; the base point starts at the centre of the selection each time.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "edit/selection/DrSelTransform.h"

// The block definition parameters that the create-block dialog edits.
using DrBlockDefParams = DrMakeBlockParams;

class CCmd_BLOCK : public CDefaultCmd {
public:
    static constexpr int32_t kId = 508;
    static constexpr const char16_t* kName = u"";
    static constexpr const char16_t* kPrompt = u"CMD_BLOCK";
    // The dialog's answers.
    static constexpr int32_t kDialogConfirmed = 1;
    static constexpr int32_t kDialogPickPoint = 2;
    // The base point picked for the dialog.
    enum class Step : int32_t { None = 0, BasePoint = 1 };

    explicit CCmd_BLOCK(DrWindow* window);

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrBlockDefParams params;

private:
    // The dialog, and what its answer does; true while the base point is picked.
    bool DialogPass();
};
