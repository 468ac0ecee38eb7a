// DrDbFilling: a record of the filling table, a linear filling of up to two
// families of parallel lines, each with its distance, angle and gaps.
#pragma once

#include <cstdint>

#include "database/tables/DrDbTableRecord.h"

struct CGeHatchParams;

class DrDbFilling : public DrDbTableRecord {
public:
    static constexpr int kFamilies = 2;
    static constexpr int32_t kKindApi = 101;
    static constexpr double kDefaultDistance = 0.05;
    // First file versions with a field of the record.
    static constexpr int32_t kVersionExtra = 27;
    static constexpr int32_t kVersionAllKinds = 153;

    DrDbFilling(DrDrawing* drawing, int32_t kind);
    ~DrDbFilling() override;

    void OnRename(const char16_t*) override {}
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return (GetFlags() & 0x80) != 0; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    int32_t GetKind() const { return m_kind; }
    void ResetLines();
    // Base part and kind.
    void CopyFrom(const DrDbFilling& other);

    // An index above 1 means the selected family.
    bool GetEnabled(int family) const { return m_enabled[Family(family)] != 0; }
    void SetEnabled(int family, bool on) { m_enabled[Family(family)] = on ? 1 : 0; }
    double GetDistance(int family) const { return m_distance[Family(family)]; }
    double GetAngle(int family) const { return m_angle[Family(family)]; }
    double GetBorderGap(int family) const { return m_borderGap[Family(family)]; }
    double GetStartOffset(int family) const { return m_startOffset[Family(family)]; }
    double GetEndOffset(int family) const { return m_endOffset[Family(family)]; }
    uint8_t GetRelativeAngle() const { return m_relativeAngle; }
    // What the painter and the export generate a family's lines with: its
    // distance, its angle and its border gap as the clearance; the start
    // and end offsets are not used.
    CGeHatchParams GetHatchParams(int family) const;
    void SetRelativeAngle(bool on) { m_relativeAngle = on ? 1 : 0; }
    // Into the selected family.
    void SetLine(double distance, double angle, double borderGap, double startOffset, double endOffset);
    // The engine-wide selected family := index when 0 or 1.
    static bool SelectLine(int index);
    static int GetSelectedLine();

private:
    static int Family(int index);

    int32_t m_kind;
    uint8_t m_enabled[kFamilies] = {};
    double m_distance[kFamilies] = {kDefaultDistance, kDefaultDistance};
    double m_angle[kFamilies] = {};
    double m_borderGap[kFamilies] = {};
    double m_startOffset[kFamilies] = {};
    double m_endOffset[kFamilies] = {};
    uint8_t m_relativeAngle = 1;
};
