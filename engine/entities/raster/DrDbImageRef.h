// DrDbImageRef: places the picture of an image record as a turnable frame of
// a width and height in drawing units around a centre. It keeps its own
// processed copy of the picture for display (grey, mirrored, resampled,
// rotated). Two further forms share the class: placed references are drawn
// at a fixed screen size anchored at their point, placeholders carry a host
// picture number instead of a record and are painted by the host.
#pragma once

#include <cstdint>
#include <memory>

#include "database/entity/DrDbEntity.h"

class CWvDib;
class DrDbImage;

// The drawing units per screen pixel of the window that draws or picks,
// which placed references size themselves by (0 while no window gives one).
void SetImageWindowScale(double unitsPerPixel);
double GetImageWindowScale();

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbImageRef : public DrDbBoundedEntity {
public:
    // The placement an operation records (DrRecordedChange); then the picture
    // is marked for regen, in a preview too.
    static const DrRecordedFields<DrDbImageRef> kRecorded;
    static constexpr int kGeometrySize = 41;
    // Transparency mode read from files older than 100: the first
    // regeneration derives the pixel size from the frame.
    static constexpr int32_t kLegacyTransparency = 12345;

    enum Alignment : uint8_t { kCentre = 0, kLeftBottom = 1, kRightBottom = 2, kLeftTop = 3, kRightTop = 4 };

    DrDbImageRef(DrDbBlock* block, uint64_t id);
    ~DrDbImageRef() override;
    static DrDbImageRef* Create(DrDbBlock* block) { return new DrDbImageRef(block, 0); }

    // ---- Fields ----
    DrDbImage* GetImage() const { return m_image; }
    int32_t GetHostPicture() const { return m_hostPicture; }
    void SetHostPictureRaw(int32_t number) { m_hostPicture = number; }
    CGePoint GetCentre() const { return m_centre; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    uint32_t GetPixelWidth() const { return m_pixelWidth; }
    uint32_t GetPixelHeight() const { return m_pixelHeight; }
    // The pixel size in use: the field, or the record's picture size.
    uint32_t GetUsedPixelWidth() const;
    uint32_t GetUsedPixelHeight() const;
    double GetScaleX() const;
    double GetScaleY() const;
    double GetAngle() const { return m_angle; }
    bool GetBorder() const { return m_border != 0; }
    int32_t GetTransparency() const { return m_transparency; }
    int32_t GetTransColor() const { return m_transColor; }
    uint8_t GetAlpha() const { return m_alpha; }
    bool GetKeepAspect() const { return m_squarePixel != 0; }
    bool IsPlaced() const { return m_placed != 0; }
    double GetPlacedScale() const { return m_placedScale; }
    uint8_t GetAlignment() const { return m_alignment; }
    bool GetGrey() const { return m_grey != 0; }
    int32_t GetFilter() const { return m_filter; }
    bool GetFlipHor() const { return m_flipHor != 0; }
    bool GetFlipVer() const { return m_flipVer != 0; }
    // The picture shown: the record's or the processed copy (may be null).
    const CWvDib* GetShownPicture() const { return m_shown; }
    bool GetGreyPick() const { return m_greyPick != 0; }
    void SetGreyPick(bool on) { m_greyPick = on ? 1 : 0; }

    // Centre, size and square-pixel flag stored without a report (creators).
    void SetFrameRaw(const CGePoint& centre, double width, double height, bool squarePixel) {
        m_centre = centre;
        m_width = width;
        m_height = height;
        m_squarePixel = squarePixel ? 1 : 0;
        MarkRegen();
    }

    // ---- Setters: false and no change when refused ----
    bool SetImage(DrDbImage* image);
    bool SetInsPoint(const CGePoint& p);
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetSize(double w, double h);
    bool SetScale(double s);
    bool SetScaleX(double s);
    bool SetScaleY(double s);
    bool SetKeepAspect(bool on);
    bool SetAngle(double a);
    bool SetBorder(bool on);
    bool SetTransparency(int32_t mode);
    bool SetTransColor(int32_t rgb);
    bool SetAlpha(int32_t alpha);
    bool SetGrey(bool on);
    bool SetFlipHor(bool on);
    bool SetFlipVer(bool on);
    bool SetPlaced(bool on);
    bool SetPlacedScale(double s);
    bool SetAlignment(int32_t a);
    // Pixel size and filter of the displayed picture (below 5 pixels: the
    // picture's own size), with an undo record of the change.
    bool SetPixelSize(int32_t pixelWidth, int32_t pixelHeight, int32_t filter, double width = 0.0,
                      double height = 0.0);

    // Colour (0x00BBGGRR) or grey level of pixel (x, y) of the shown picture,
    // rows in buffer order, and the drawing position of its middle.
    bool GetPixel(int32_t x, int32_t y, CGePoint& position, int32_t& colour) const;
    bool GetPixelGrey(int32_t x, int32_t y, CGePoint& position, uint8_t& grey) const;
    // The lookup of the programming interface: grey or colour by the
    // grey-pick flag; the result kept in the picked fields (cleared on
    // failure).
    bool PickPixel(int32_t x, int32_t y, CGePoint& position, int32_t& value);
    CGePoint GetPickedPosition() const { return m_pickedPos; }

    // Corners left bottom, left top, right top, right bottom.
    void GetFrame(CGePoint out[4]) const;
    // P0-P7 (left bottom, left middle, left top, top middle, right top,
    // right middle, right bottom, bottom middle) and the centre.
    void GetGripPoints(CGePoint out[9]) const;
    // The placed form's rectangle for a window scale.
    CGeRect GetPlacedRect(double unitsPerPixel) const;
    // After a picture change: the frame takes the picture's proportions.
    void Refit();

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Image Ref"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return m_placed ? 10 : 20; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool GetImageSize(DrImageSize& out) const override;
    bool SetImageSize(const DrImageSize& size) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    static const DrPropEntry<DrDbImageRef> kProps[];
    bool RunPipeline();
    // The picture a step works on: the processed copy, made from the
    // record's picture when there is none yet.
    CWvDib* Processed();
    void Changed();

    DrDbImage* m_image = nullptr;
    int32_t m_hostPicture = 0;
    CGePoint m_centre;
    double m_width = 1.0;
    double m_height = 1.0;
    uint32_t m_pixelWidth = 0;
    uint32_t m_pixelHeight = 0;
    double m_angle = 0.0;
    uint8_t m_border = 1;
    uint8_t m_reserved = 0;
    int32_t m_transparency = 0;
    int32_t m_transColor = 0xFFFFFF;
    uint8_t m_alpha = 120;
    uint8_t m_squarePixel = 1;
    uint8_t m_placed = 0;
    double m_placedScale = 1.0;
    uint8_t m_alignment = 0;
    uint8_t m_grey = 0;
    int32_t m_filter = 3;
    uint8_t m_flipHor = 0;
    uint8_t m_flipVer = 0;
    const CWvDib* m_shown = nullptr;
    std::unique_ptr<CWvDib> m_processed;
    CGePoint m_pickedPos;
    int32_t m_pickedColour = 0;
    uint8_t m_pickedGrey = 0;
    uint8_t m_greyPick = 0;
};

// Registers the class with the block reader.
void RegisterImageRefClass();
