// DrOsnap: mode tests, switches with event 119, stored values.
#include "database/aids/DrOsnap.h"

#include "base/CWvStream.h"
#include "database/aids/DrAidEvents.h"

// The event carries the whole state, the on switch as first integer and the mode bits as second,
// whichever of them changed.
void DrOsnap::Raise() const { RaiseAidEvent(kEventOsnap, m_drawing, m_on, m_modes); }

void DrOsnap::SetModes(int32_t modes) {
    if (modes == m_modes) return;
    m_modes = modes;
    Raise();
}

void DrOsnap::SetOn(bool on) {
    if (uint8_t(on) == m_on) return;
    m_on = on ? 1 : 0;
    Raise();
}

// An override replaces both the switch and the mode bits. With modes 0x5 and an override of 0x2,
// only the endpoint test is true, even while snap is off. kOverrideNone equals no single mode bit,
// so it makes all these tests false.
bool DrOsnap::IsMode(int32_t bit) const {
    if (m_override != 0) return m_override == bit;
    return m_on && (m_modes & bit) != 0;
}

bool DrOsnap::IsActive() const {
    if (m_override != 0) return m_override != kOverrideNone;
    return m_on && m_modes != 0;
}

void DrOsnap::SetReferencePoint(bool flag, const CGePoint& point) {
    m_referenceFlag = flag ? 1 : 0;
    m_referencePoint = point;
}

void DrOsnap::Reset() {
    m_modes = 0;
    m_override = 0;
    m_on = 0;
    m_referenceFlag = 0;
    ClearState();
}

// Drops the entity pointer along with the search result, so no deferred candidate survives a
// reset.
void DrOsnap::ClearState() {
    for (double& v : m_snapState) v = 0.0;
    m_deferredEntity = nullptr;
    m_deferredMode = 0;
}

// Unlike the setters this raises once without comparing, after all fields are copied. The drawing
// and the snap state stay this record's own.
void DrOsnap::ApplyFrom(const DrOsnap& other) {
    m_modes = other.m_modes;
    m_override = other.m_override;
    m_on = other.m_on;
    m_referenceFlag = other.m_referenceFlag;
    m_referencePoint = other.m_referencePoint;
    Raise();
}

void DrOsnap::WriteStored(CWvStream& stream) const {
    stream.WriteInt32(m_modes);
    stream.WriteByte(m_on);
}

void DrOsnap::ReadStored(CWvStream& stream) {
    m_modes = 0;
    m_override = 0;
    m_on = 0;
    ClearState();
    const int32_t modes = stream.ReadInt32();
    const bool on = stream.ReadByte() != 0;
    if (stream.HasError()) return;
    // Each setter raises by itself, so stored modes 3 with snap on give two events, first (0, 3)
    // and then (1, 3).
    SetModes(modes);
    SetOn(on);
}
