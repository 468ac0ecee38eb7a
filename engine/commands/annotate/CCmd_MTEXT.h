// CCmd_MTEXT (215, "MTEXT"): a multiline text in a rectangle dragged with two
// clicks; its contents come from the string edit dialog, whose 8000-unit
// buffer is kept from run to run. The run ends after the second corner,
// with a text or without.
#pragma once

#include <vector>

#include "commands/annotate/DrTextCommand.h"

class CCmd_MTEXT : public DrTextCommand {
public:
    static constexpr int32_t kId = 215;
    static constexpr const char16_t* kName = u"MTEXT";
    static constexpr const char16_t* kPrompt = u"CMD_MTEXT";
    // The text buffer in UTF-16 units, terminator included.
    static constexpr size_t kTextCapacity = 8000;
    enum class Step : int32_t { None = 0, FirstCorner = 1, SecondCorner = 2 };

    explicit CCmd_MTEXT(DrWindow* window);

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint first, second;
    std::vector<char16_t> text;

protected:
    bool TempIsBlank() const override;
};
