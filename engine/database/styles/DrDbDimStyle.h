// DrDbDimStyle: a record of the dimension-style table. It holds the look of
// dimensions and leaders (arrowheads, extension lines, centre marks, text
// height, placement and offset, number formats), refers to a text style of
// its drawing, and reads both the current and the older record layout of
// drawing files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/tables/DrDbTableRecord.h"
#include "geometry/CGePoint.h"

class DrDbDimStyle : public DrDbTableRecord {
public:
    static constexpr uint32_t kFlagStandard = 0x80;
    static constexpr int kArrowKindCount = 20;
    // The text template holds 15 characters and its terminator.
    static constexpr size_t kTemplateCapacity = 16;
    // Files from this version carry the current record layout; older ones,
    // from the first version with dimension styles, the older layout.
    static constexpr int32_t kVersionCurrentLayout = 60;
    static constexpr int32_t kVersionFirstDimStyles = 42;

    // The style's property ids (below 4100 those every record has).
    enum : int {
        kIdName = 4002,
        kIdStandard = 4205,
        kIdAngularPrecision = 4211,
        kIdArrowSize = 4212,
        kIdAngularFormat = 4213,
        kIdAngularFlags = 4214,
        kIdFirstArrow = 4215,
        kIdSecondArrow = 4216,
        kIdCenterMark = 4217,
        kIdValue4218 = 4218,
        kIdValue4219 = 4219,
        kIdValue4220 = 4220,
        kIdLinearPrecision = 4221,
        kIdDecimalSeparator = 4222,
        kIdExtensionBeyond = 4223,
        kIdExtensionOffset = 4224,
        kIdTextOffset = 4225,
        kIdLeaderArrow = 4226,
        kIdMeasurementScale = 4227,
        kIdValue4228 = 4228,
        kIdValue4229 = 4229,
        kIdTextTemplate = 4230,
        kIdRounding = 4231,
        kIdOverallScale = 4232,
        kIdVerticalPlacement = 4233,
        kIdTextAlignment = 4234,
        kIdTextHeight = 4235,
        kIdTextStyle = 4236,
        kIdLinearFormat = 4237,
        kIdLinearFlags = 4238,
    };

    explicit DrDbDimStyle(DrDrawing* drawing);
    ~DrDbDimStyle() override;

    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return (GetFlags() & kFlagStandard) != 0; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    // Every own field back to its default; the text style stays.
    void ResetDefaults();
    // Copies every own field of other (of any drawing); the text style
    // becomes this drawing's style of the same name, imported when missing.
    void CopyFrom(const DrDbDimStyle& other);

    DrDbTableRecord* GetTextStyle() const { return m_textStyle; }
    void SetTextStyle(DrDbTableRecord* textStyle) { m_textStyle = textStyle; }
    // The drawing's text style of the name.
    bool SetTextStyleByName(const char16_t* name);

    // Arrowhead kinds and their names ("" for kind 0, "_CLOSEDBLANK", ...).
    static bool ArrowKindFromName(const char16_t* name, int32_t& kind);
    static bool ArrowKindName(int32_t kind, const char16_t*& name);
    // The UI text of a kind as the dialog lists it; kinds without a name
    // show as kind 0.
    static const char16_t* ArrowKindText(int32_t kind);

    // Most points an arrowhead outline has (the second origin indicator).
    static constexpr int kArrowMaxPoints = 34;
    // The outline of a kind in the unit frame (tip at the origin, x along
    // the arrowhead's direction); a kind outside 0 to 19 is drawn as kind 0.
    // Returns the point count (0 for kind 19).
    static int ArrowUnitOutline(int32_t kind, const CGePoint*& points, bool& filled);
    // The first (which 0), second (1) or leader (2) arrowhead placed at tip,
    // scaled by arrow size times overall scale and turned by direction into
    // points (room for kArrowMaxPoints). False with count 0 for another which
    // or the kind without an outline.
    bool GetArrowShape(int which, const CGePoint& tip, double direction, CGePoint* points,
                       int& count, bool& filled) const;
    // How far the dimension line stops short of the tip, and the room the
    // arrowhead takes along the line; both 0 for another which.
    void GetArrowExtent(int which, double& trim, double& length) const;

    const char16_t* FirstArrowName() const { return NameOrEmpty(m_v.firstArrow); }
    const char16_t* SecondArrowName() const { return NameOrEmpty(m_v.secondArrow); }
    const char16_t* LeaderArrowName() const { return NameOrEmpty(m_v.leaderArrow); }
    // By name; false (unchanged) when it does not parse.
    bool SetFirstArrow(const char16_t* name) { return SetArrowByName(m_v.firstArrow, name); }
    bool SetSecondArrow(const char16_t* name) { return SetArrowByName(m_v.secondArrow, name); }
    bool SetLeaderArrow(const char16_t* name) { return SetArrowByName(m_v.leaderArrow, name); }

    // The values kept with the style.
    bool Set4218(int32_t v);
    bool Set4219(int32_t v);
    bool Set4220(int32_t v);
    bool Set4228(int32_t v);
    bool Set4229(int32_t v);

    // The prefix, "<>" for the measurement, and the suffix; at most 15
    // characters.
    const char16_t* GetTextTemplate() const { return m_v.textTemplate; }
    bool SetTextTemplate(const char16_t* text);
    // The same from 8-bit text in the system code page.
    bool SetPrefixSuffixAnsi(const char* text);
    // Splits the template at "<" and ">" into prefix (before) and suffix
    // (after); both hold kTemplateCapacity units. Answers the suffix length.
    int SplitTextTemplate(char16_t* prefix, char16_t* suffix) const;

    // Renames under the table's rules: refused for the standard style and
    // for a name any dimension style bears (its own included); an empty
    // name changes nothing and answers true.
    bool Rename(const char16_t* name);

    // Field access by value; the setters store unchanged and answer true.
    int32_t GetAngularPrecision() const { return m_v.angularPrecision; }
    bool SetAngularPrecision(int32_t v) { m_v.angularPrecision = v; return true; }
    double GetArrowSize() const { return m_v.arrowSize; }
    bool SetArrowSize(double v) { m_v.arrowSize = v; return true; }
    int32_t GetAngularFormat() const { return m_v.angularFormat; }
    bool SetAngularFormat(int32_t v) { m_v.angularFormat = v; return true; }
    int32_t GetAngularFlags() const { return m_v.angularFlags; }
    bool SetAngularFlags(int32_t v) { m_v.angularFlags = v; return true; }
    double GetCenterMark() const { return m_v.centerMark; }
    bool SetCenterMark(double v) { m_v.centerMark = v; return true; }
    int32_t GetLinearPrecision() const { return m_v.linearPrecision; }
    bool SetLinearPrecision(int32_t v) { m_v.linearPrecision = v; return true; }
    int32_t GetDecimalSeparator() const { return m_v.decimalSeparator; }
    bool SetDecimalSeparator(int32_t v) { m_v.decimalSeparator = v; return true; }
    double GetExtensionBeyond() const { return m_v.extensionBeyond; }
    bool SetExtensionBeyond(double v) { m_v.extensionBeyond = v; return true; }
    double GetExtensionOffset() const { return m_v.extensionOffset; }
    bool SetExtensionOffset(double v) { m_v.extensionOffset = v; return true; }
    double GetTextOffset() const { return m_v.textOffset; }
    bool SetTextOffset(double v) { m_v.textOffset = v; return true; }
    double GetMeasurementScale() const { return m_v.measurementScale; }
    bool SetMeasurementScale(double v) { m_v.measurementScale = v; return true; }
    double GetRounding() const { return m_v.rounding; }
    bool SetRounding(double v) { m_v.rounding = v; return true; }
    double GetOverallScale() const { return m_v.overallScale; }
    bool SetOverallScale(double v) { m_v.overallScale = v; return true; }
    int32_t GetVerticalPlacement() const { return m_v.verticalPlacement; }
    bool SetVerticalPlacement(int32_t v) { m_v.verticalPlacement = v; return true; }
    int32_t GetTextAlignment() const { return m_v.textAlignment; }
    bool SetTextAlignment(int32_t v) { m_v.textAlignment = v; return true; }
    double GetTextHeight() const { return m_v.textHeight; }
    bool SetTextHeight(double v) { m_v.textHeight = v; return true; }
    int32_t GetLinearFormat() const { return m_v.linearFormat; }
    bool SetLinearFormat(int32_t v) { m_v.linearFormat = v; return true; }
    int32_t GetLinearFlags() const { return m_v.linearFlags; }
    bool SetLinearFlags(int32_t v) { m_v.linearFlags = v; return true; }
    int32_t GetFirstArrow() const { return m_v.firstArrow; }
    bool SetFirstArrowKind(int32_t v) { m_v.firstArrow = v; return true; }
    int32_t GetSecondArrow() const { return m_v.secondArrow; }
    bool SetSecondArrowKind(int32_t v) { m_v.secondArrow = v; return true; }
    int32_t GetLeaderArrow() const { return m_v.leaderArrow; }
    bool SetLeaderArrowKind(int32_t v) { m_v.leaderArrow = v; return true; }
    int32_t GetValue(int id) const;

    // The style being edited by the dimension-style dialog (none while the
    // dialog is closed); the dialog sets it when it opens.
    static void SetDialogStyle(DrDbDimStyle* style);
    static DrDbDimStyle* GetDialogStyle();
    // True when the dialog's style is the current style of its drawing.
    static bool IsDialogStyleCurrent();
    // Sets the text style of the dialog's style; true.
    static bool SetDialogTextStyle(DrDbTableRecord* textStyle);

private:
    static const char16_t* NameOrEmpty(int32_t kind);
    bool SetArrowByName(int32_t& arrow, const char16_t* name);
    bool SetArrowProp(int32_t& arrow, const DrPropValue& value);
    bool SetTextStyleProp(const DrPropValue& value);

    // The own fields, kept together so that defaults, copies and reads
    // that must not leave half a record behind are one assignment.
    struct Values {
        int32_t angularPrecision = 0;
        double arrowSize = 2.5;
        int32_t angularFormat = 0;
        int32_t angularFlags = 2;
        double centerMark = 2.5;
        int32_t value4218 = 0;
        int32_t value4219 = 0;
        int32_t value4220 = 0;
        int32_t linearPrecision = 2;
        int32_t decimalSeparator = u',';
        double extensionBeyond = 1.25;
        double extensionOffset = 0.625;
        double textOffset = 0.625;
        double measurementScale = 1.0;
        int32_t value4228 = -2;
        int32_t value4229 = -2;
        char16_t textTemplate[kTemplateCapacity] = {};
        double rounding = 0.0;
        double overallScale = 1.0;
        int32_t verticalPlacement = 1;
        int32_t textAlignment = 0;
        double textHeight = 2.5;
        int32_t linearFormat = 2;
        int32_t linearFlags = 8;
        int32_t firstArrow = 0;
        int32_t secondArrow = 0;
        int32_t leaderArrow = 0;
    };

    // The fields behind the integer ids (the arrowheads among them) and the
    // double ids.
    struct IntField {
        int id;
        int32_t Values::*field;
    };
    struct DoubleField {
        int id;
        double Values::*field;
    };
    static const IntField kIntFields[];
    static const DoubleField kDoubleFields[];
    const int32_t* IntFieldOf(int id) const;
    int32_t* IntFieldOf(int id);
    double* DoubleFieldOf(int id);

    static void ReadCurrentLayout(CWvStream& stream, Values& v);
    static void ReadOlderLayout(CWvStream& stream, Values& v);

    Values m_v;
    DrDbTableRecord* m_textStyle = nullptr;
};
