// CCmd_XLINE (203, "XLINE"): construction lines and rays, through one base
// point (base mode), at a fixed angle (angle mode, with typed offsets for
// parallels) or each from its own base point (separate mode).
#pragma once

#include "commands/framework/CBaseCmd.h"

class DrDbXline;

class CCmd_XLINE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 203;
    static constexpr const char16_t* kName = u"XLINE";
    static constexpr const char16_t* kPrompt = u"CMD_XLINE";
    enum Mode : int32_t { kBase = 0, kAngle = 1, kSeparate = 2 };
    // The run's steps: the base point, then each line's direction; the base
    // points of the fixed-angle lines; each line's own base point, then its
    // direction.
    enum class Step : int32_t {
        None = 0,
        BasePoint = 1,
        Direction = 2,
        AngledBase = 11,
        SeparateBase = 21,
        SeparateDirection = 22,
    };

    explicit CCmd_XLINE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint basePoint;
    int32_t xlineMode = kBase;
    DrDbXline* tempXline = nullptr;
    uint8_t firstPending = 1;
    uint8_t ray = 1;
    double angle = 0.0;

private:
    // Commits the temporary line; false when the run ends (single entity).
    bool Commit();
    // The angle dialog of the fixed-angle mode; true when an angle was set.
    bool AskAngle();
    double TypedAngle(const char16_t* text) const;
};
