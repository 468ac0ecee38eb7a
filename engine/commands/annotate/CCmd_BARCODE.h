// CCmd_BARCODE (217, "BARCODE"): a barcode by two corners of its box, of the
// drawing's current barcode type, which the start mode or the popup's type
// items choose. Linear types take the dragged rectangle, two-dimensional
// ones the square of its larger side towards the cursor. The barcode
// encodes the sample text "1234567".
#pragma once

#include "commands/annotate/DrAnnotateCommand.h"

class CCmd_BARCODE : public DrAnnotateCommand {
public:
    static constexpr int32_t kId = 217;
    static constexpr const char16_t* kName = u"BARCODE";
    static constexpr const char16_t* kPrompt = u"CMD_BARCODE";
    static constexpr const char16_t* kSampleText = u"1234567";
    enum class Step : int32_t { None = 0, FirstCorner = 1, SecondCorner = 2 };

    explicit CCmd_BARCODE(DrWindow* window) : DrAnnotateCommand(window, kId, kName, kPrompt) {}

    // Modes 1-9 make a type current (0 and others leave it).
    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    CGePoint first;

private:
    int32_t CurrentType() const;
    // The box corner opposite the first corner for the cursor at q.
    CGePoint OppositeCorner(const CGePoint& q) const;
};
