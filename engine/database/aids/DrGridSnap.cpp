// DrGridSnap: setters with their range rules and events, stored values.
#include "database/aids/DrGridSnap.h"

#include "base/CWvStream.h"
#include "database/aids/DrAidEvents.h"

// Common path of the setters: the value is converted to the field's type before comparing, so an
// equal value neither writes nor raises. The field is written before the event goes out, so a
// handler that reads the record back sees the new value. For example, SetGridOn(true) on a grid
// that is already on compares 1 with 1 and returns.
template <class T, class V>
void DrGridSnap::Store(T& field, V value, int32_t propId) {
    if (field == T(value)) return;
    field = T(value);
    RaiseAidEvent(kEventGridSnap, m_drawing, propId);
}

// Assigning a fresh object bypasses Store, which is why no events go out. The drawing pointer is
// carried over because later events need it.
void DrGridSnap::Reset() {
    DrDrawing* drawing = m_drawing;
    *this = DrGridSnap(drawing);
}

// The range rules of the setters apply here too, and the drawing pointer of this record is kept,
// so the events name this drawing and not the other one.
void DrGridSnap::ApplyFrom(const DrGridSnap& other) {
    SetGridOn(other.IsGridOn());
    SetSnapOn(other.IsSnapOn());
    SetOriginX(other.m_originX);
    SetOriginY(other.m_originY);
    SetSpacingX(other.m_spacingX);
    SetSpacingY(other.m_spacingY);
    SetBoldStepX(other.m_boldStepX);
    SetBoldStepY(other.m_boldStepY);
    SetLinesColor(other.m_linesColor);
    SetBoldLinesColor(other.m_boldLinesColor);
    SetLinesDotted(other.AreLinesDotted());
    SetBoldLinesDotted(other.AreBoldLinesDotted());
}

void DrGridSnap::SetSnapOn(bool on) { Store(m_snapOn, on ? 1 : 0, 370); }
void DrGridSnap::SetGridOn(bool on) { Store(m_gridOn, on ? 1 : 0, 371); }

// The negated comparison also rejects NaN. An unchanged value answers false as well: with a
// spacing of 1.0, passing 1.0 or -2.0 returns false, while 2.5 is stored and returns true.
bool DrGridSnap::SetSpacingX(double value) {
    if (!(value > 0.0) || value == m_spacingX) return false;
    Store(m_spacingX, value, 372);
    return true;
}

bool DrGridSnap::SetSpacingY(double value) {
    if (value > 0.0) Store(m_spacingY, value, 373);
    return true;
}

void DrGridSnap::SetOriginX(double value) { Store(m_originX, value, 374); }
void DrGridSnap::SetOriginY(double value) { Store(m_originY, value, 375); }

// Both limits are accepted: 5 and 100 are stored, while 4 and 101 leave the old step in place
// without an event.
bool DrGridSnap::SetBoldStepX(int32_t value) {
    if (value >= kMinBoldStep && value <= kMaxBoldStep) Store(m_boldStepX, value, 376);
    return true;
}

bool DrGridSnap::SetBoldStepY(int32_t value) {
    if (value >= kMinBoldStep && value <= kMaxBoldStep) Store(m_boldStepY, value, 377);
    return true;
}

void DrGridSnap::SetLinesColor(int32_t color) { Store(m_linesColor, color, 378); }
void DrGridSnap::SetLinesDotted(bool on) { Store(m_linesDotted, on ? 1 : 0, 379); }
void DrGridSnap::SetBoldLinesColor(int32_t color) { Store(m_boldLinesColor, color, 380); }
void DrGridSnap::SetBoldLinesDotted(bool on) { Store(m_boldLinesDotted, on ? 1 : 0, 381); }

// The order and widths must match ReadStored exactly, as no tags separate the values.
void DrGridSnap::WriteStored(CWvStream& stream) const {
    stream.WriteByte(m_gridOn);
    stream.WriteByte(m_snapOn);
    stream.WriteDouble(m_originX);
    stream.WriteDouble(m_originY);
    stream.WriteDouble(m_spacingX);
    stream.WriteDouble(m_spacingY);
    // The setters keep the steps within 5..100, so narrowing to 16 bits loses nothing.
    stream.WriteInt16(int16_t(m_boldStepX));
    stream.WriteInt16(int16_t(m_boldStepY));
    stream.WriteInt32(m_linesColor);
    stream.WriteInt32(m_boldLinesColor);
    stream.WriteByte(m_linesDotted);
    stream.WriteByte(m_boldLinesDotted);
}

void DrGridSnap::ReadStored(CWvStream& stream) {
    // The reset comes first, so a failed read leaves the defaults and not the former values.
    Reset();
    // The values are read first and applied only from a sound stream.
    const bool gridOn = stream.ReadByte() != 0;
    const bool snapOn = stream.ReadByte() != 0;
    const double originX = stream.ReadDouble();
    const double originY = stream.ReadDouble();
    const double spacingX = stream.ReadDouble();
    const double spacingY = stream.ReadDouble();
    const int32_t boldX = stream.ReadInt16();
    const int32_t boldY = stream.ReadInt16();
    const int32_t linesColor = stream.ReadInt32();
    const int32_t boldColor = stream.ReadInt32();
    const bool linesDotted = stream.ReadByte() != 0;
    const bool boldDotted = stream.ReadByte() != 0;
    if (stream.HasError()) return;
    // After the silent reset the setters compare with the defaults, so events go out only for
    // stored values that differ from those. A value outside its range leaves the default: a stored
    // bold step of 3 stays at 10.
    SetGridOn(gridOn);
    SetSnapOn(snapOn);
    SetOriginX(originX);
    SetOriginY(originY);
    SetSpacingX(spacingX);
    SetSpacingY(spacingY);
    SetBoldStepX(boldX);
    SetBoldStepY(boldY);
    SetLinesColor(linesColor);
    SetBoldLinesColor(boldColor);
    SetLinesDotted(linesDotted);
    SetBoldLinesDotted(boldDotted);
}
