// CCmd_IMGPOS (332, "IMGPOS"): moves, scales and turns the one selected
// image reference so that two points picked on it land on two target
// points (the targets may also be typed in the image-position dialog from
// the right-click menu). The three changes are one undo step.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "geometry/CGePoint.h"

class DrDbImageRef;

class CCmd_IMGPOS : public CDefaultCmd {
public:
    static constexpr int32_t kId = 332;
    static constexpr const char16_t* kName = u"IMGPOS";
    static constexpr const char16_t* kPrompt = u"CMD_IMGPOS";
    // The two points on the image, then the two targets.
    enum class Step : int32_t { None = 0, Source1 = 1, Source2 = 2, Target1 = 3, Target2 = 4 };

    explicit CCmd_IMGPOS(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrDbImageRef* image = nullptr;
    CGePoint source1, source2, target1, target2;

private:
    // Applies the similarity source -> target; coincident source or target
    // points change nothing. With the dialog the targets are typed first.
    void Apply(bool withDialog);
};
