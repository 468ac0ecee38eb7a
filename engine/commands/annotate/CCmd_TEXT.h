// CCmd_TEXT (212, "TEXT"): one line of text in a stroke font; CCmd_TEXTW
// (213, "WTEXT"): one line in a TrueType font. Both open their text dialog
// on a temporary text first; the dialog's "Specify on-screen" switches
// decide which of insertion point, height and rotation are then picked in
// the drawing (none: the text is added at once). The right button reopens
// the dialog. Contents and settings of the last confirmed dialog start the
// next run.
#pragma once

#include <optional>
#include <string>

#include "commands/annotate/DrTextCommand.h"
#include "commands/framework/DrTextOnScreen.h"

class CCmd_TEXT : public DrTextCommand {
public:
    static constexpr int32_t kId = 212;
    static constexpr const char16_t* kName = u"TEXT";
    static constexpr const char16_t* kPrompt = u"CMD_TEXT";
    // The dialog's picks (insertion point, height, rotation, as pending);
    // for aligned and fit texts the two base-line points and the height.
    enum class Step : int32_t { None = 0, Pick = 1, BaseStart = 11, BaseEnd = 12, AlignedHeight = 13 };

    explicit CCmd_TEXT(DrWindow* window) : DrTextCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    // Reopens the dialog with the picks still to come ticked.
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    // What the last confirmed dialog left on the text.
    struct Settings {
        std::u16string contents;
        double height = 0.0;
        double rotation = 0.0;
        int32_t align = 0;
        double widthFactor = 1.0;
        double oblique = 0.0;
        bool upsideDown = false;
        bool backward = false;
    };
    std::optional<Settings> remembered;
    DrTextOnScreen choices;
    DrTextOnScreen pending{false, false, false};

protected:
    bool TempIsBlank() const override;

private:
    bool RunDialogLoop();
    void Remember();
    // A height or rotation taken from point; the text is complete when
    // nothing is pending any more.
    void TakeHeight(double height);
    void TakeRotation(double rotation);
};

class CCmd_TEXTW : public DrTextCommand {
public:
    static constexpr int32_t kId = 213;
    static constexpr const char16_t* kName = u"WTEXT";
    static constexpr const char16_t* kPrompt = u"CMD_TEXTW";
    // The dialog's picks, as pending.
    enum class Step : int32_t { None = 0, Pick = 1 };

    explicit CCmd_TEXTW(DrWindow* window) : DrTextCommand(window, kId, kName, kPrompt) {}

    bool Start(uint32_t mode) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    struct Settings {
        std::u16string contents;
        double height = 0.0;
        double rotation = 0.0;
        int32_t align = 0;
        double widthFactor = 1.0;
    };
    std::optional<Settings> remembered;
    DrTextOnScreen choices;
    DrTextOnScreen pending{false, false, false};

protected:
    bool TempIsBlank() const override;

private:
    bool RunDialogLoop();
};
