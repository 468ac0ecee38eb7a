// DrOsnap: a drawing's object snap settings: the snap mode bits, the
// one-shot override, the on switch, the reference point handed to the
// entities' snap operation, and the result of the last snap search. A
// change of the modes or the on switch raises host event 119.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class CWvStream;
class DrDbEntity;
class DrDrawing;

class DrOsnap {
public:
    enum Mode : int32_t {
        kNode = 0x1,
        kEndpoint = 0x2,
        kMidpoint = 0x4,
        kCenter = 0x8,
        kNearest = 0x10,
        kIntersection = 0x20,
        kPerpendicular = 0x40,
        kTangent = 0x80,
        kQuadrant = 0x100,
        kInsert = 0x200,
        kAllModes = 1023,
        // The override that snaps to nothing for the next point.
        kOverrideNone = 1024,
    };

    // Drawing files carry the stored values (with the polar tracking's)
    // from this version on.
    static constexpr int32_t kFirstStoredVersion = 137;

    DrOsnap() = default;
    explicit DrOsnap(DrDrawing* drawing) : m_drawing(drawing) {}

    void SetDrawing(DrDrawing* drawing) { m_drawing = drawing; }
    DrDrawing* GetDrawing() const { return m_drawing; }

    void SetNode(bool on) { SetMode(kNode, on); }
    void SetEndpoint(bool on) { SetMode(kEndpoint, on); }
    void SetMidpoint(bool on) { SetMode(kMidpoint, on); }
    void SetCenter(bool on) { SetMode(kCenter, on); }
    void SetNearest(bool on) { SetMode(kNearest, on); }
    void SetIntersection(bool on) { SetMode(kIntersection, on); }
    void SetPerpendicular(bool on) { SetMode(kPerpendicular, on); }
    void SetTangent(bool on) { SetMode(kTangent, on); }
    void SetQuadrant(bool on) { SetMode(kQuadrant, on); }
    void SetInsert(bool on) { SetMode(kInsert, on); }
    void SetModes(int32_t modes);
    void SetOn(bool on);
    void SetOverride(int32_t mode) { m_override = mode; }
    void ClearOverride() { m_override = 0; }

    // With an override: true exactly when it is that mode; else true when
    // snap is on and the mode bit is set.
    bool IsNode() const { return IsMode(kNode); }
    bool IsEndpoint() const { return IsMode(kEndpoint); }
    bool IsMidpoint() const { return IsMode(kMidpoint); }
    bool IsCenter() const { return IsMode(kCenter); }
    bool IsNearest() const { return IsMode(kNearest); }
    bool IsIntersection() const { return IsMode(kIntersection); }
    bool IsPerpendicular() const { return IsMode(kPerpendicular); }
    bool IsTangent() const { return IsMode(kTangent); }
    bool IsQuadrant() const { return IsMode(kQuadrant); }
    bool IsInsert() const { return IsMode(kInsert); }
    // With an override: true unless it is "None"; else on with any mode.
    bool IsActive() const;

    // The F3 shortcut: on := not IsActive (the override stays).
    void Toggle() { SetOn(!IsActive()); }

    void SetReferencePoint(bool flag, const CGePoint& point);
    // Clears modes, override, on, reference flag and snap state.
    void Reset();
    void ClearState();
    // Takes modes, override, on, reference flag and point, then raises 119.
    void ApplyFrom(const DrOsnap& other);

    // The stored values of a drawing file: modes (int32) and on (byte).
    // Reading first clears modes, override, on and snap state, then
    // applies the values (each raising 119 when it changes).
    void WriteStored(CWvStream& stream) const;
    void ReadStored(CWvStream& stream);

    int32_t GetModes() const { return m_modes; }
    int32_t GetOverride() const { return m_override; }
    bool IsOn() const { return m_on != 0; }
    bool GetReferenceFlag() const { return m_referenceFlag != 0; }
    const CGePoint& GetReferencePoint() const { return m_referencePoint; }
    // The candidate an entity could offer only with a base point it lacked
    // (a perpendicular foot): left by the last search that found nothing.
    void SetDeferred(DrDbEntity* entity, int32_t mode, const CGePoint& point) {
        m_deferredEntity = entity;
        m_deferredMode = mode;
        m_deferredPoint = point;
    }
    DrDbEntity* GetDeferredEntity() const { return m_deferredEntity; }
    int32_t GetDeferredMode() const { return m_deferredMode; }
    const CGePoint& GetDeferredPoint() const { return m_deferredPoint; }
    // The snap search's result: the found point and two further values.
    double* GetSnapState() { return m_snapState; }
    const double* GetSnapState() const { return m_snapState; }

private:
    void SetMode(int32_t bit, bool on) { SetModes(on ? (m_modes | bit) : (m_modes & ~bit)); }
    bool IsMode(int32_t bit) const;
    void Raise() const;

    DrDrawing* m_drawing = nullptr;
    int32_t m_modes = 0;
    int32_t m_override = 0;
    uint8_t m_on = 0;
    uint8_t m_referenceFlag = 0;
    CGePoint m_referencePoint;
    double m_snapState[4] = {};
    DrDbEntity* m_deferredEntity = nullptr;
    int32_t m_deferredMode = 0;
    CGePoint m_deferredPoint;
};
