// CCmd_IMAGE (510, "IMAGE"): inserts a reference of an image record. The
// image manager chooses the image, the insert-image dialog the insertion
// point and resolution; either may be given on screen instead: a click for
// the point (the image centre when the size is known), a second corner or
// a typed width for the size. One drawing unit is one millimetre at the
// resolution in dots per inch.
#pragma once

#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrImageInsertParams.h"

class CCmd_IMAGE : public CDefaultCmd {
public:
    static constexpr int32_t kId = 510;
    static constexpr const char16_t* kName = u"IMAGE";
    static constexpr const char16_t* kPrompt = u"CMD_IMAGE";
    // The image manager's answer for "insert the selected image".
    static constexpr int32_t kManagerInsert = 17;
    // The insertion point, then the second corner of the size.
    enum class Step : int32_t { None = 0, InsertionPoint = 1, SizeCorner = 2 };

    explicit CCmd_IMAGE(DrWindow* window) : CDefaultCmd(window, kId, kName, kPrompt) { params.resolution = 300.0; }

    bool Start(uint32_t mode) override;
    void OnText(const char16_t* text) override;
    void OnPoint(const CGePoint& point, os::Point pixel, bool shift, bool ctrl) override;
    void OnRButton(const CGePoint&, os::Point, bool, bool) override { Exit(); }
    void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                     os::COLORREF color) override;

    DrImageInsertParams params;

private:
    CGePoint InsPoint() const;
    void SetInsPoint(const CGePoint& point);
    int32_t PixelWidth() const;
    int32_t PixelHeight() const;
    // The size at the record's resolution, drawing units.
    double Width() const;
    double Height() const;
    void CreateReference();
    void DrawOutline(os::HDC dc, const CGePoint& a, const CGePoint& b);
};
