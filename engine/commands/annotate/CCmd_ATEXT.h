// CCmd_ATEXT (214, "ATEXT"): a text along a circular arc. The arc text
// dialog comes first; its four on-screen switches decide which of centre,
// radius, angle and height are then picked in the drawing, in that order
// (none: the text is added at once). The right button reopens the dialog.
// The last confirmed dialog's contents and settings start the next run.
#pragma once

#include <optional>
#include <string>

#include "commands/annotate/DrTextCommand.h"
#include "commands/framework/DrArcTextOnScreen.h"

class CCmd_ATEXT : public DrTextCommand {
public:
    static constexpr int32_t kId = 214;
    static constexpr const char16_t* kName = u"ATEXT";
    static constexpr const char16_t* kPrompt = u"CMD_ATEXT";
    // The dialog's picks, as pending.
    enum class Step : int32_t { None = 0, Pick = 1 };

    explicit CCmd_ATEXT(DrWindow* window) : DrTextCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    struct Settings {
        std::u16string contents;
        double radius = 0.0;
        double angle = 0.0;
        double height = 0.0;
        int32_t align = 0;
        double widthFactor = 1.0;
        bool clockwise = true;
    };
    std::optional<Settings> remembered;
    DrArcTextOnScreen choices;
    DrArcTextOnScreen pending{false, false, false, false};

protected:
    bool TempIsBlank() const override;

private:
    bool RunDialog();
    // The point of the arc at the text's angle.
    CGePoint ArcPoint() const;
    // After the radius or the angle: complete, or the height comes next from
    // the arc point.
    void AfterRadiusOrAngle(bool showBackBuffer);
    // The centre cross and the dotted circle in the overlay colour.
    void DrawMarks(os::HDC dc, os::COLORREF color);
};
