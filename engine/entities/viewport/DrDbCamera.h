// DrDbCamera: a camera view, the rectangle in which the window shows the
// engine camera's picture (the last frame grabbed, or the camera's default
// picture). The entity holds only the rectangle; the painter stretches the
// picture into it and draws the outline on top.
#pragma once

#include <cstdint>

#include "database/entity/DrDbEntity.h"

template <class E>
struct DrRecordedFields;

class DrDbCamera : public DrDbBoundedEntity {
public:
    static constexpr int kGeometrySize = 32;
    // Aspect ratio taken for a frame without height.
    static constexpr double kFlatAspect = 1e9;

    // Frame (0, 0)-(100, 70), not closed.
    DrDbCamera(DrDbBlock* block, uint64_t id);
    static DrDbCamera* Create(DrDbBlock* block) { return new DrDbCamera(block, 0); }

    double GetLeft() const { return m_frame.xmin; }
    double GetBottom() const { return m_frame.ymin; }
    double GetRight() const { return m_frame.xmax; }
    double GetTop() const { return m_frame.ymax; }
    double GetWidth() const { return m_frame.xmax - m_frame.xmin; }
    double GetHeight() const { return m_frame.ymax - m_frame.ymin; }
    const CGeRect& GetFrame() const { return m_frame; }

    // Stores the four values as given; a rectangle of four zeros is ignored.
    // Reports left, bottom, width and height that changed.
    void SetFrame(const CGeRect& frame);
    // Moves the frame so that its left (bottom) edge lies at the value.
    void SetLeft(double x);
    void SetBottom(double y);
    // False for a value that is not above 0 or equals the current one.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // The frame an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbCamera> kRecorded;
    // Inside the frame or on its edge (within the global tolerance).
    bool ContainsPoint(const CGePoint& p) const;

    const char16_t* GetTypeName() const override { return u"Camera"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pickInside) override;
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
    int GetPropCount() override { return 5; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    CGeRect m_frame{0.0, 0.0, 100.0, 70.0};
};

// Registers the class with the block reader.
void RegisterCameraClass();
