// CCmd_LEADER (228, "LEADER"): a leader from an arrow point and a text point,
// in the order the popup chooses, with its text from the string edit dialog.
// The text is kept from run to run, so the next dialog starts with it.
#pragma once

#include <vector>

#include "commands/annotate/DrDimCommand.h"

class CCmd_LEADER : public DrDimCommand {
public:
    static constexpr int32_t kId = 228;
    static constexpr const char16_t* kName = u"LEADER";
    static constexpr const char16_t* kPrompt = u"CMD_LEADER";
    // The text buffer in UTF-16 units, terminator included.
    static constexpr size_t kTextCapacity = 8000;
    // The first point and the second, each the arrow or the text point as
    // the popup chose.
    enum class Step : int32_t { None = 0, FirstPoint = 1, SecondPoint = 2 };

    explicit CCmd_LEADER(DrWindow* window);

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    const char16_t* GetText() const { return text.data(); }

    uint8_t textFirst = 0;
    CGePoint first, second;
    std::vector<char16_t> text;

private:
    // The arrowhead and the line from the arrow point to the text point.
    void DrawArrowPreview(os::HDC dc, const CGePoint& arrow, const CGePoint& textPoint);
};
