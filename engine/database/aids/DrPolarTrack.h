// DrPolarTrack: a drawing's polar tracking settings: the increment angle,
// up to 50 additional angles, relative or absolute measuring, the distance
// step, the tracking segments of point entry and the list of tracking
// angles built from them. A change of the on switch raises host event 120.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class CWvStream;
class DrDrawing;

class DrPolarTrack {
public:
    static constexpr int kMaxAdditional = 50;
    static constexpr int kMaxAngles = 100;
    // Drawing files carry the stored values from this version on.
    static constexpr int32_t kFirstStoredVersion = 137;
    // Increments between 5 and 90 degrees, each widened by 0.001 radians.
    static constexpr double kMinIncrement = 0.08626646259971647;
    static constexpr double kMaxIncrement = 1.5717963267948964;
    static constexpr double kDefaultIncrement = 0.7853981633974483;

    // AddAngle's codes.
    enum AddCode : int { kAddOk = 0, kAddDuplicate = 1, kAddFull = 2 };

    DrPolarTrack() { Init(); }
    explicit DrPolarTrack(DrDrawing* drawing) : m_drawing(drawing) { Init(); }

    void SetDrawing(DrDrawing* drawing) { m_drawing = drawing; }
    DrDrawing* GetDrawing() const { return m_drawing; }

    // The defaults (tracking off, pi/4, no additional angles, distance step
    // 1 and off, no segments) and the angle list built from them.
    void Init();
    void BuildAngles();

    // Turning off also clears the previous segment; event 120 on a change.
    void SetOn(bool on);
    // The F8 shortcut.
    void Toggle() { SetOn(!m_on); }
    // Stored only inside the accepted range.
    bool SetIncrement(double angle);
    // Appends an angle, keeps them sorted and rebuilds the list; false with
    // code 2 when 50 are held, code 1 when the angle is held already.
    bool AddAngle(double angle, int& code);
    // Removes an additional angle; the caller rebuilds the list.
    bool DeleteAngle(int index);
    double GetAngle(int index) const;
    void SetAdditionalOn(bool on) { m_additionalOn = on ? 1 : 0; }
    void SetAbsolute(bool absolute) { m_relative = absolute ? 0 : 1; }
    void SetDistanceStepOn(bool on) { m_distanceStepOn = on ? 1 : 0; }
    // Ignored below 0; 0 also switches the distance step off.
    void SetDistanceStep(double value);

    // With both points the current segment becomes them (true); without,
    // the current segment moves into the previous one (false).
    bool SetSegment(const CGePoint& start, const CGePoint& end);
    bool SetSegment();
    bool GetSegment(CGePoint& start, CGePoint& end) const;
    bool GetPreviousSegment(CGePoint& start, CGePoint& end) const;
    void ClearPrevious() { m_previousValid = 0; }

    // The stored values of a drawing file, after the object snap's: on,
    // increment, absolute, distance step on, distance step, additional on,
    // a count byte and that many angles. Reading re-initialises first and
    // ends by building the angle list.
    void WriteStored(CWvStream& stream) const;
    void ReadStored(CWvStream& stream);

    bool IsOn() const { return m_on != 0; }
    double GetIncrement() const { return m_increment; }
    bool IsAdditionalOn() const { return m_additionalOn != 0; }
    int GetAdditionalCount() const { return m_additionalCount; }
    bool IsRelative() const { return m_relative != 0; }
    bool IsDistanceStepOn() const { return m_distanceStepOn != 0; }
    double GetDistanceStep() const { return m_distanceStep; }
    bool IsPreviousValid() const { return m_previousValid != 0; }
    int GetAngleCount() const { return m_angleCount; }
    const double* GetAngles() const { return m_angles; }

private:
    // Inserts an angle unless held or full; the additional angles stay
    // sorted. Answers the code.
    int InsertAngle(double angle);

    DrDrawing* m_drawing = nullptr;
    uint8_t m_on = 0;
    double m_increment = kDefaultIncrement;
    uint8_t m_additionalOn = 0;
    double m_additional[kMaxAdditional] = {};
    int32_t m_additionalCount = 0;
    uint8_t m_relative = 0;
    uint8_t m_distanceStepOn = 0;
    double m_distanceStep = 1.0;
    uint8_t m_segmentValid = 0;
    CGePoint m_segment[2];
    uint8_t m_previousValid = 0;
    CGePoint m_previous[2];
    double m_angles[kMaxAngles] = {};
    int32_t m_angleCount = 0;
};
