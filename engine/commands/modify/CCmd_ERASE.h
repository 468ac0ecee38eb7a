// CCmd_ERASE (307, "ERASE"): erases the selection at once, in one undo
// group. CCmd_PASTE (303, "CBPASTE"): places the clipboard's entities with
// the lower-left corner of their extents at a picked point.
#pragma once

#include "commands/modify/CCmd_ROTATE.h"

class CCmd_ERASE : public DrSelCommand {
public:
    static constexpr int32_t kId = 307;
    static constexpr const char16_t* kName = u"ERASE";
    static constexpr const char16_t* kPrompt = u"CMD_ERASE";

    explicit CCmd_ERASE(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;
};

class CCmd_PASTE : public DrSelCommand {
public:
    static constexpr int32_t kId = 303;
    static constexpr const char16_t* kName = u"CBPASTE";
    static constexpr const char16_t* kPrompt = u"CMD_CBPASTE";
    // The one step of the run: the point the entities go to.
    enum class Step : int32_t { None = 0, Point = 1 };

    explicit CCmd_PASTE(DrWindow* window) : DrSelCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;
};
