// DrDbViewport: a rectangle on a paper layout through which the model is
// shown: the model point at the rectangle's centre, a view scale (model
// units per paper unit) and a view angle. It carries per-viewport layer
// states and, while it is active in model space, is edited through its
// active-viewport record (DrActVport) in the model block.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "database/entity/DrDbEntity.h"

class DrActVport;
class DrDbLayer;
template <class E>
class DrRecordedChange;
template <class E>
struct DrRecordedFields;
class DrVpLayer;

// Entity flag: the view scale is fixed (the scale row is read-only and
// corner drags of the model-space frame move it instead).
constexpr uint32_t kVportFlagFixedScale = 0x1000000;

class DrDbViewport : public DrDbBoundedEntity {
public:
    // Property ids of the paper rectangle, the view and the scale lock.
    enum : int {
        kPropLeft = 5703,
        kPropBottom = 5704,
        kPropRight = 5705,
        kPropTop = 5706,
        kPropWidth = 5711,
        kPropHeight = 5712,
        kPropCenterX = 5713,
        kPropCenterY = 5714,
        kPropScale = 5715,
        kPropAngle = 5716,
        kPropFixedScale = 5717,
    };

    static constexpr int kGeometrySize = 32;
    // First file versions of the stored view and of stored layer states.
    static constexpr int32_t kVersionView = 54;
    static constexpr int32_t kVersionLayerStates = 65;

    // Paper (0, 0)-(10, 10), view centre (0, 0), scale 1, angle 0, framed.
    DrDbViewport(DrDbBlock* block, uint64_t id);
    ~DrDbViewport() override;
    static DrDbViewport* Create(DrDbBlock* block) { return new DrDbViewport(block, 0); }

    // The rectangle and the view an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbViewport> kRecorded;

    // ---- Paper rectangle ----
    double GetLeft() const { return m_left; }
    double GetBottom() const { return m_bottom; }
    double GetRight() const { return m_right; }
    double GetTop() const { return m_top; }
    double GetWidth() const { return m_right - m_left; }
    double GetHeight() const { return m_top - m_bottom; }
    CGePoint GetPaperCenter() const { return {(m_left + m_right) / 2.0, (m_bottom + m_top) / 2.0}; }
    // Moves the rectangle so that its left (bottom) edge lies at the value.
    void SetLeft(double x);
    void SetBottom(double y);
    // Sets that edge; the rectangle then spans from the opposite edge.
    void SetRight(double x);
    void SetTop(double y);
    // Only values above 0 change the size.
    void SetWidth(double w);
    void SetHeight(double h);
    // The rectangle of two corners as given (not sorted).
    void SetRect(const CGePoint& a, const CGePoint& b);

    // ---- View ----
    CGePoint GetViewCenter() const { return m_center; }
    double GetViewScale() const { return m_scale; }
    double GetViewAngle() const { return m_angle; }
    // Centre, the scale when above 0, the angle normalised; record updated.
    void SetView(const CGePoint& centre, double scale, double angle);
    void SetViewCenterX(double x);
    void SetViewCenterY(double y);
    // Never updates the record (the record's own moves call it).
    void SetViewCenter(const CGePoint& centre);
    // Only above 0; the record is updated when asked.
    void SetViewScale(double scale, bool update);
    // Stored as given; the record is updated when asked.
    void SetViewAngle(double angle, bool update);

    // The model point shown at a paper point, and back.
    CGePoint PaperToModel(const CGePoint& paper) const;
    CGePoint ModelToPaper(const CGePoint& model) const;
    // The model-space frame: corners (left, bottom), (left, top), (right,
    // top), (right, bottom) of the scaled rectangle around the view centre,
    // turned by minus the view angle; GetFrame answers their bounding box.
    void GetFrameCorners(CGePoint out[4]) const;
    void GetFrame(CGeRect& out) const;
    // The frame as a closed list of its four corners.
    void GetModelFrame(CGePolyline& out) const;

    // ---- Flags ----
    bool IsFixedScale() const { return HasFlag(kVportFlagFixedScale); }
    void SetFixedScale(bool on);
    bool IsActive() const { return m_active != 0; }
    // The byte alone; the active-viewport operations keep it in step.
    void SetActive(bool on) { m_active = on ? 1 : 0; }
    bool HasFrame() const { return m_frame != 0; }
    // The record while the viewport is active in model space, or null.
    DrActVport* GetActVport() const { return m_actVport; }
    // Recomputes the record from the viewport; nothing without one.
    void UpdateActVport();

    // ---- Layer states ----
    CWvList& GetVpLayers() { return m_layers; }
    // Nothing (null) when a state for the layer's id exists; else a copy of
    // the layer, appended.
    DrVpLayer* AddVpLayer(DrDbLayer* layer);
    // The state of exactly this layer record, or null.
    DrVpLayer* FindVpLayer(const DrDbLayer* layer) const;
    bool RemoveVpLayer(DrVpLayer* state);
    bool RemoveLayerState(const DrDbLayer* layer);
    void ClearVpLayers() { m_layers.RemoveAll(); }
    // One stored state, appended; dropped again when it fails.
    bool ReadVpLayer(CWvStream& stream);

    // What the viewport shows of a layer: its state when it has one, else
    // the layer itself. The setters change the state, or the layer when
    // there is no state (a null linetype leaves the layer's alone).
    bool IsLayerOn(DrDbLayer* layer) const;
    int32_t GetLayerColor(DrDbLayer* layer) const;
    int32_t GetLayerFillColor(DrDbLayer* layer) const;
    DrDbTableRecord* GetLayerLinetype(DrDbLayer* layer) const;
    int32_t GetLayerWidth(DrDbLayer* layer) const;
    void SetLayerOn(DrDbLayer* layer, bool on);
    void SetLayerColor(DrDbLayer* layer, int32_t color);
    void SetLayerFillColor(DrDbLayer* layer, int32_t color);
    void SetLayerLinetype(DrDbLayer* layer, DrDbTableRecord* linetype);
    void SetLayerWidth(DrDbLayer* layer, int32_t width);

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Viewport"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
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
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return 12; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    friend class DrActVport;

    void Normalize();
    // Reports what changed of the rectangle (and view); the record is updated
    // when asked.
    void Apply(DrRecordedChange<DrDbViewport>& change, bool update);

    double m_left = 0.0;
    double m_bottom = 0.0;
    double m_right = 10.0;
    double m_top = 10.0;
    CGePoint m_center;
    double m_scale = 1.0;
    double m_angle = 0.0;
    CWvList m_layers;
    uint8_t m_active = 0;
    uint8_t m_frame = 1;
    DrActVport* m_actVport = nullptr;
};

// Registers the viewport and camera classes with the block reader.
void RegisterViewportEntities();
