// DrDbBarcode: the barcode entity (type 150). A box given by centre, width,
// height and rotation, inside which its own generator lays out the bars or
// modules of one of the ten symbologies as closed polylines. Linear
// symbologies can show their code text in a band under the bars, drawn in a
// text style's font; EAN digits sit in fixed slots under their digit groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/entity/DrDbEntity.h"
#include "entities/barcode/CGeBarcode.h"

class DrDbTextStyle;

// True while a grip drag or a command's rubber band is drawn: barcodes then
// keep their last encoding and draw only their outline. Set by the window.
bool& BarcodeDragActive();

template <class E>
struct DrRecordedFields;

class DrDbBarcode : public DrDbBoundedEntity, public CGeBarcode {
public:
    // The box an operation records (DrRecordedChange); then the barcode is
    // marked for regen, in a preview too.
    static const DrRecordedFields<DrDbBarcode> kRecorded;
    // Longest code text kept: what the file reader accepts, so every text
    // written reads back.
    static constexpr size_t kMaxCode = kBarcodeStoredCodeLimit;
    static constexpr int kGeometrySize = 40;
    static constexpr double kMinSize = 1e-5;

    // Property ids.
    enum : int {
        kIdCenterX = 5751, kIdCenterY = 5752, kIdWidth = 5753, kIdHeight = 5754, kIdRotation = 5755,
        kIdType = 5756, kIdCode = 5757, kIdAddCheck = 5758, kIdCharCount = 5759, kIdUnusedBits = 5760,
        kIdModuleSize = 5761, kIdWideRatio = 5762, kIdQuietZone = 5763, kIdBarReduction = 5764,
        kIdInvert = 5765, kIdHideText = 5766, kIdTextStyle = 5767, kIdTextHeight = 5768,
        kIdTextWidth = 5769, kIdCharSpacing = 5770, kIdTextAlign = 5771, kIdEcLevel = 5773,
        kIdMask = 5774, kIdDataMode = 5775, kIdSize = 5776, kIdBarCount = 5777, kIdRows = 5778,
    };

    DrDbBarcode(DrDbBlock* block, uint64_t id);
    static DrDbBarcode* Create(DrDbBlock* block) { return new DrDbBarcode(block, 0); }
    static void Register();

    // ---- Setters (false: refused, nothing stored) ----
    bool SetCenterX(double x) { return SetCenter({x, m_centre.y}); }
    bool SetCenterY(double y) { return SetCenter({m_centre.x, y}); }
    bool SetCenter(const CGePoint& p);
    // Above 1e-5; two-dimensional types keep their proportions.
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetRotation(double a);
    bool SetType(int64_t code);
    // Characters below 32 dropped, at most kMaxCode kept; null is the empty text.
    bool SetCode(const char16_t* text);
    bool SetWideRatio(double r);
    bool SetQuietZone(double q);
    bool SetBarReduction(double r);
    bool SetInvert(bool on);
    bool SetHideText(bool on);
    bool SetTextStyle(DrDbTextStyle* style);
    bool SetTextHeight(double ratio);
    bool SetTextWidthFactor(double f);
    bool SetCharSpacing(double s);
    bool SetTextAlign(int align);
    bool SetEcLevel(int64_t level);

    // ---- Values ----
    CGePoint GetCenter() const { return m_centre; }
    double GetBoxWidth() const { return m_width; }
    double GetBoxHeight() const { return m_height; }
    double GetRotation() const { return rotation; }
    bool IsTextHidden() const { return m_hideText != 0; }
    DrDbTextStyle* GetTextStyle() const { return m_style; }
    double GetTextHeightRatio() const { return m_textRatio; }
    double GetTextWidthFactor() const { return m_textWidth; }
    double GetCharSpacing() const { return m_charSpacing; }
    int GetTextAlign() const { return m_textAlign; }
    // Text anchors of the last regeneration (EAN: leading digit and the ends
    // of the digit groups; others: the baseline between the quiet zones).
    const CGePoint* GetTextAnchorPoints() const { return m_anchors; }
    // Lower-left, left middle, upper-left, top middle, upper-right, right
    // middle, lower-right, bottom middle of the box.
    void GetFramePoints(CGePoint out[8]) const;
    // Explode with its outputs: the count of polylines and the first one.
    bool ExplodeToPolylines(int& count, DrDbEntity*& first);

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Barcode"; }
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
    void Mirror(const CGeLine&) override {}
    bool Explode() override;
    bool Offset(double, int&, DrDbEntity*&) override { return false; }
    void MoveUnused(double, double) override {}
    int GetPropCount() override;
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // Undo and redo: the value goes back through the property's setter.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    bool SetReportedDouble(double& field, int id, double value);
    bool SetReportedBool(uint8_t& field, int id, bool on);
    void GetBoxAxes(CGePoint& d, CGePoint& n) const;
    CGePoint BoxLowerLeft() const;
    void TessellateText(CDispBuffer& buffer);
    int TextQuality(const CDispBuffer& buffer, double textHeight, bool detailLevels) const;

    CGePoint m_centre;
    double m_width = 1.0;
    double m_height = 1.0;
    uint8_t m_hideText = 0;
    DrDbTextStyle* m_style = nullptr;
    double m_textRatio = 0.2;
    double m_textWidth = 1.0;
    double m_charSpacing = 0.0;
    int32_t m_textAlign = 1;
    CGePoint m_anchors[5];
};

// Registers the barcode class with the block reader, the records it uses
// and the barcode type table as the drawing's barcode kinds.
void RegisterBarcodeEntities();
