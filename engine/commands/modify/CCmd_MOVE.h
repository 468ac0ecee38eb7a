// CCmd_MOVE (308, "MOVE"): moves the selection by the displacement from a
// base point to a second point; Shift or Ctrl at the second point adds moved
// copies instead and waits for another second point.
#pragma once

#include "commands/framework/CBaseCmd.h"

class CCmd_MOVE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 308;
    static constexpr const char16_t* kName = u"MOVE";
    static constexpr const char16_t* kPrompt = u"CMD_MOVE";
    // The run's steps: the base point, then the second point.
    enum class Step : int32_t { None = 0, BasePoint = 1, SecondPoint = 2 };

    explicit CCmd_MOVE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint basePoint;

private:
    void MoveBy(const CGePoint& offset, bool copy);
};

// The cursor text of a displacement: "@ dx, dy [ L=length  A=angle ]".
void SetDisplacementText(DrWindow& window, const CGePoint& base, const CGePoint& cursor);
// The first word of text begins with "@".
bool IsRelativeText(const char16_t* text);
