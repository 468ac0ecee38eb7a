// DrPolarTrack: increment and additional angles, the tracking angle list,
// segments and stored values.
#include "database/aids/DrPolarTrack.h"

#include <algorithm>

#include "base/CWvStream.h"
#include "database/aids/DrAidEvents.h"
#include "geometry/GeAngle.h"

// Fields are set directly, so no event goes out even when tracking was on. BuildAngles comes last
// because it reads the increment and the additional angles.
void DrPolarTrack::Init() {
    m_on = 0;
    m_increment = kDefaultIncrement;
    m_additionalOn = 0;
    std::fill(std::begin(m_additional), std::end(m_additional), 0.0);
    m_additionalCount = 0;
    m_relative = 0;
    m_distanceStepOn = 0;
    m_distanceStep = 1.0;
    m_segmentValid = 0;
    m_previousValid = 0;
    BuildAngles();
}

// Rebuilds the sorted list from zero, the multiples of the increment below a full turn and, when
// switched on, the additional angles. The default of pi/4 gives eight entries, 0 to 7*pi/4. The
// setters for the increment and the additional switch don't call this, so their callers must do so
// before using GetAngles.
void DrPolarTrack::BuildAngles() {
    constexpr double kFullTurn = 2.0 * kGePi;
    int n = 0;
    // The running sum is accumulated by addition, as the angles are used.
    m_angles[n++] = 0.0;
    // The accepted range keeps the increment positive, so the sum always advances. The smallest
    // increments give 73 entries, which leaves 27 of the 100 slots for additional angles.
    for (double sum = m_increment; sum < kFullTurn && n < kMaxAngles; sum += m_increment) m_angles[n++] = sum;
    const int multiples = n;
    if (m_additionalOn) {
        for (int i = 0; i < m_additionalCount; ++i) {
            const double angle = m_additional[i];
            // The search covers only the multiples, since InsertAngle already keeps the additional
            // angles distinct. The match is exact, so an angle that differs by rounding gets its
            // own entry.
            if (std::find(m_angles, m_angles + multiples, angle) != m_angles + multiples) continue;
            if (n >= kMaxAngles) break;
            m_angles[n++] = angle;
        }
    }
    std::sort(m_angles, m_angles + n);
    m_angleCount = n;
}

void DrPolarTrack::SetOn(bool on) {
    // This stands before the equality test so that switching off clears the previous segment even
    // when tracking is already off.
    if (!on) m_previousValid = 0;
    if (uint8_t(on) == m_on) return;
    m_on = on ? 1 : 0;
    RaiseAidEvent(kEventPolarTrack, m_drawing, m_on);
}

// Both limits are exclusive, and NaN fails the test too. The angle list is not rebuilt here.
bool DrPolarTrack::SetIncrement(double angle) {
    if (!(angle > kMinIncrement && angle < kMaxIncrement)) return false;
    m_increment = angle;
    return true;
}

// Fullness is tested before duplicates, so with 50 angles held even a known angle answers
// kAddFull.
int DrPolarTrack::InsertAngle(double angle) {
    if (m_additionalCount >= kMaxAdditional) return kAddFull;
    if (std::find(m_additional, m_additional + m_additionalCount, angle) != m_additional + m_additionalCount)
        return kAddDuplicate;
    m_additional[m_additionalCount++] = angle;
    std::sort(m_additional, m_additional + m_additionalCount);
    return kAddOk;
}

bool DrPolarTrack::AddAngle(double angle, int& code) {
    code = InsertAngle(angle);
    if (code != kAddOk) return false;
    BuildAngles();
    return true;
}

bool DrPolarTrack::DeleteAngle(int index) {
    if (index < 0 || index >= m_additionalCount) return false;
    // Closes the gap by shifting the later angles down, which keeps them sorted: deleting index 1
    // of {0.1, 0.2, 0.3} leaves {0.1, 0.3}, and the freed slot is zeroed.
    std::copy(m_additional + index + 1, m_additional + m_additionalCount, m_additional + index);
    m_additional[--m_additionalCount] = 0.0;
    return true;
}

double DrPolarTrack::GetAngle(int index) const {
    return (index >= 0 && index < m_additionalCount) ? m_additional[index] : 0.0;
}

void DrPolarTrack::SetDistanceStep(double value) {
    if (value < 0.0) return;
    m_distanceStep = value;
    if (value == 0.0) m_distanceStepOn = 0;
}

bool DrPolarTrack::SetSegment(const CGePoint& start, const CGePoint& end) {
    m_segment[0] = start;
    m_segment[1] = end;
    m_segmentValid = 1;
    return true;
}

// Copies the current segment to the previous one before clearing it; in the other order the points
// would be lost. The false result matches what GetSegment answers afterwards.
bool DrPolarTrack::SetSegment() {
    m_previous[0] = m_segment[0];
    m_previous[1] = m_segment[1];
    m_previousValid = 1;
    m_segment[0] = m_segment[1] = CGePoint{};
    m_segmentValid = 0;
    return false;
}

// The points are written even when the result is false, so callers must check the result before
// using them.
bool DrPolarTrack::GetSegment(CGePoint& start, CGePoint& end) const {
    start = m_segment[0];
    end = m_segment[1];
    return m_segmentValid != 0;
}

bool DrPolarTrack::GetPreviousSegment(CGePoint& start, CGePoint& end) const {
    start = m_previous[0];
    end = m_previous[1];
    return m_previousValid != 0;
}

void DrPolarTrack::WriteStored(CWvStream& stream) const {
    stream.WriteByte(m_on);
    stream.WriteDouble(m_increment);
    // The file holds the absolute flag, the inverse of m_relative; ReadStored turns it back
    // through SetAbsolute.
    stream.WriteByte(m_relative ? 0 : 1);
    stream.WriteByte(m_distanceStepOn);
    stream.WriteDouble(m_distanceStep);
    stream.WriteByte(m_additionalOn);
    stream.WriteByte(uint8_t(m_additionalCount));
    for (int i = 0; i < m_additionalCount; ++i) stream.WriteDouble(m_additional[i]);
}

void DrPolarTrack::ReadStored(CWvStream& stream) {
    Init();
    // The values are read first and applied only from a sound stream; the
    // angle count is bounded by the bytes the stream holds.
    const bool on = stream.ReadByte() != 0;
    const double increment = stream.ReadDouble();
    const bool absolute = stream.ReadByte() != 0;
    const bool distanceStepOn = stream.ReadByte() != 0;
    const double distanceStep = stream.ReadDouble();
    const bool additionalOn = stream.ReadByte() != 0;
    const int count = stream.ReadByte();
    // A count byte can't exceed 255, so the buffer holds every angle a file may announce, although
    // at most 50 are kept.
    double angles[255];
    for (int i = 0; i < count && !stream.HasError(); ++i) angles[i] = stream.ReadDouble();
    if (stream.HasError()) return;
    SetOn(on);
    SetIncrement(increment);
    SetAbsolute(absolute);
    SetDistanceStepOn(distanceStepOn);
    // Must follow SetDistanceStepOn: a stored step of 0 switches the distance step off again,
    // which the reverse order would undo.
    SetDistanceStep(distanceStep);
    SetAdditionalOn(additionalOn);
    // InsertAngle is used instead of AddAngle so the list is built once at the end. Its code is
    // ignored: duplicates and angles past the fiftieth are dropped.
    for (int i = 0; i < count; ++i) InsertAngle(angles[i]);
    BuildAngles();
}
