// CCmd_ZOOM (421, "ZOOM"): zooms the window to a rectangle picked with two
// corners; the view before goes into the view history.
#pragma once

#include "commands/inquire/CRectPickCmd.h"

class CCmd_ZOOM : public CRectPickCmd {
public:
    static constexpr int32_t kId = 421;
    static constexpr const char16_t* kName = u"ZOOM";
    static constexpr const char16_t* kPrompt = u"";

    explicit CCmd_ZOOM(DrWindow* window) : CRectPickCmd(window, kId, kName, kPrompt, false) {}

    bool Start(uint32_t mode) override;
    void Finish() override { RestoreCrossHair(); }

protected:
    void OnRectangle(const CGePoint& first, const CGePoint& second) override;
};
