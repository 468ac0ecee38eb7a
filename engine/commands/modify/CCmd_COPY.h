// CCmd_COPY (306, "COPY"): copies of the selection, moved, rotated, scaled
// or mirrored, as many as the user places, or a rectangular or circular
// array driven by the array dialogs with picks in the drawing between them.
// The selection stays where it is and stays selected.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/modify/DrArrayPreview.h"
#include "edit/selection/DrCopyArray.h"

class CCmd_COPY : public CDefaultCmd {
public:
    static constexpr int32_t kId = 306;
    static constexpr const char16_t* kName = u"COPY";
    static constexpr const char16_t* kPrompt = u"CMD_COPY";
    enum Mode : int32_t { kMove = 0, kRotate = 1, kScale = 2, kMirror = 3, kRectArray = 4, kPolarArray = 5 };
    // Start's argument after a pick: back to the array dialog.
    static constexpr uint32_t kArrayReentry = 1001;
    // The run's steps: base and second point of a moved copy; centre,
    // reference and second point of a rotated one; base, reference and
    // second point of a scaled one; the mirror line's two points; and the
    // picks the array dialogs ask for (spacing and grid angle of a
    // rectangular array; object point, centre, fill and item angle of a
    // circular one).
    enum class Step : int32_t {
        None = 0,
        MoveBase = 1,
        MoveTarget = 2,
        RotateCentre = 11,
        RotateRef = 12,
        RotateTarget = 13,
        ScaleBase = 21,
        ScaleRef = 22,
        ScaleTarget = 23,
        MirrorFirst = 31,
        MirrorSecond = 32,
        ArraySpacing = 111,
        ArrayGridAngle = 121,
        ArrayObjectPoint = 201,
        ArrayCentre = 202,
        ArrayFillAngle = 203,
        ArrayItemAngle = 204,
    };

    explicit CCmd_COPY(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) { SetNoRepeat(true); }

    bool Start(uint32_t mode) override;
    void Finish() override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    int32_t copyMode = kMove;
    CGePoint basePoint;
    CGePoint refPoint;
    double refLength = 0.0;
    DrArrayParams array;
    DrSelFrame frame;

private:
    // The array dialog of the mode; true when a pick step follows.
    bool RunArrayDialog();
    void MakeCopies(const struct DrSelTransform& transform);
    void OnArrayPoint(const CGePoint& point);
    void ArrayMouseMove(os::HDC dc, const CGePoint& point, os::COLORREF color);
};
