#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/tables/DrTableType.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tests/StyleTestSupport.h"

namespace {

constexpr int32_t kVersionWritten = 157;

class DimStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        textStyle = NewRecord(drawing, kTableTextStyle, u"Standard");
        otherTextStyle = NewRecord(drawing, kTableTextStyle, u"Notes");
    }

    DrDrawing drawing;
    DrDbDimStyleTable& table = *drawing.GetDimStyleTable();
    DrDbTableRecord* textStyle = nullptr;
    DrDbTableRecord* otherTextStyle = nullptr;
};

// The own bytes of a style in the current layout, written by hand.
Bytes CurrentLayout(const std::u16string& tmpl, int32_t firstArrow, uint64_t textStyleId) {
    Bytes b;
    b.I16(3).F64(3.5).I16(1).I16(2).F64(-2.0);
    b.I16(7).I16(-8).I16(9).I16(4).I16('.');
    b.F64(1.5).F64(0.75).F64(-0.625).F64(2.0);
    b.I16(-2).I16(-3).Str(tmpl);
    b.F64(0.25).F64(10.0).U8(0).U8(1).F64(5.0).I16(4).U8(8);
    b.U64(uint64_t(int64_t(firstArrow))).U64(19).U64(0).U64(textStyleId);
    return b;
}

void SetCurrentLayoutValues(DrDbDimStyle& s) {
    s.SetAngularPrecision(3);
    s.SetArrowSize(3.5);
    s.SetAngularFormat(1);
    s.SetAngularFlags(2);
    s.SetCenterMark(-2.0);
    s.Set4218(7);
    s.Set4219(-8);
    s.Set4220(9);
    s.SetLinearPrecision(4);
    s.SetDecimalSeparator('.');
    s.SetExtensionBeyond(1.5);
    s.SetExtensionOffset(0.75);
    s.SetTextOffset(-0.625);
    s.SetMeasurementScale(2.0);
    s.Set4229(-3);
    s.SetRounding(0.25);
    s.SetOverallScale(10.0);
    s.SetVerticalPlacement(0);
    s.SetTextAlignment(1);
    s.SetTextHeight(5.0);
    s.SetLinearFormat(4);
    s.SetFirstArrowKind(-5);
    s.SetSecondArrowKind(19);
}

TEST_F(DimStyleTest, NewStyleHasTheDefaults) {
    DrDbDimStyle* s = table.AddStyle(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s->GetName()), u"Style1");
    EXPECT_EQ(s->m_id, drawing.GetNextId());
    EXPECT_EQ(s->GetTextStyle(), textStyle);
    EXPECT_EQ(table.GetCurrentRecord(), s);
    EXPECT_EQ(s->GetFirstArrow(), 0);
    EXPECT_EQ(s->GetSecondArrow(), 0);
    EXPECT_EQ(s->GetLeaderArrow(), 0);
    EXPECT_EQ(s->GetLinearFormat(), 2);
    EXPECT_EQ(s->GetLinearPrecision(), 2);
    EXPECT_EQ(s->GetDecimalSeparator(), ',');
    EXPECT_EQ(s->GetLinearFlags() & 0x8, 0x8);
    EXPECT_EQ(s->GetAngularFlags() & 0x2, 0x2);
    EXPECT_EQ(s->GetValue(4228), -2);
    EXPECT_EQ(s->GetValue(4229), -2);
    EXPECT_DOUBLE_EQ(s->GetArrowSize(), 2.5);
    EXPECT_DOUBLE_EQ(s->GetExtensionOffset(), 0.625);
    EXPECT_FALSE(s->IsStandard());
}

TEST_F(DimStyleTest, ArrowheadsByNameAndKind) {
    DrPropValue pv;
    DrDbDimStyle* s = table.AddStyle(u"A");
    pv.SetString(u"_dotsmall");
    ASSERT_TRUE(s->SetPropValue(4215, AsPut(pv, kPropString)));
    EXPECT_EQ(s->GetFirstArrow(), 11);
    pv.Clear();
    ASSERT_TRUE(s->GetPropValue(4215, pv));
    EXPECT_EQ(pv.intValue, 11);
    EXPECT_EQ(std::u16string(pv.stringValue), u"_DOTSMALL");

    // A name that is no arrowhead leaves the arrow alone.
    pv.SetString(u"_ARROW");
    EXPECT_FALSE(s->SetPropValue(4215, AsPut(pv, kPropString)));
    EXPECT_EQ(s->GetFirstArrow(), 11);
    EXPECT_FALSE(s->SetPropValue(4216, AsPut(pv, kPropDouble)));

    // Kinds beyond the table are kept by number and have no name.
    pv.intValue = 25;
    ASSERT_TRUE(s->SetPropValue(4226, AsPut(pv, kPropInt)));
    ASSERT_TRUE(s->GetPropValue(4226, pv));
    EXPECT_EQ(pv.intValue, 25);
    EXPECT_EQ(pv.stringValue[0], 0);
    EXPECT_EQ(std::u16string(DrDbDimStyle::ArrowKindText(25)), u"Closed filled");

    int32_t kind = -1;
    EXPECT_TRUE(DrDbDimStyle::ArrowKindFromName(u"", kind));
    EXPECT_EQ(kind, 0);
    const char16_t* name = nullptr;
    ASSERT_TRUE(DrDbDimStyle::ArrowKindName(19, name));
    EXPECT_EQ(std::u16string(name), u"_NONE");
    EXPECT_FALSE(DrDbDimStyle::ArrowKindName(20, name));
    EXPECT_EQ(std::u16string(DrDbDimStyle::ArrowKindText(13)), u"Dot small blank");
}

TEST_F(DimStyleTest, PropertiesOfValuesAndTextStyle) {
    DrPropValue pv;
    DrDbDimStyle* s = table.AddStyle(u"A");
    pv.doubleValue = -0.625;
    ASSERT_TRUE(s->SetPropValue(4225, AsPut(pv, kPropDouble)));
    pv.Clear();
    ASSERT_TRUE(s->GetPropValue(4225, pv));
    EXPECT_DOUBLE_EQ(pv.doubleValue, -0.625);

    pv.intValue = 1234;
    ASSERT_TRUE(s->SetPropValue(4220, AsPut(pv, kPropInt)));
    ASSERT_TRUE(s->GetPropValue(4220, pv));
    EXPECT_EQ(pv.intValue, 1234);

    pv.SetString(u"Approx. <> millimetres");
    ASSERT_TRUE(s->SetPropValue(4230, AsPut(pv, kPropString)));
    EXPECT_EQ(std::u16string(s->GetTextTemplate()), u"Approx. <> mill");

    pv.SetString(u"notes");
    ASSERT_TRUE(s->SetPropValue(4236, AsPut(pv, kPropString)));
    EXPECT_EQ(s->GetTextStyle(), otherTextStyle);
    pv.SetString(u"Missing");
    EXPECT_FALSE(s->SetPropValue(4236, AsPut(pv, kPropString)));
    pv.handleValue = s;  // a dimension style is no text style
    EXPECT_FALSE(s->SetPropValue(4236, AsPut(pv, kPropHandle)));
    pv.handleValue = textStyle;
    ASSERT_TRUE(s->SetPropValue(4236, AsPut(pv, kPropHandle)));
    ASSERT_TRUE(s->GetPropValue(4236, pv));
    EXPECT_EQ(pv.handleValue, textStyle);
    EXPECT_EQ(std::u16string(pv.stringValue), u"Standard");

    EXPECT_FALSE(s->SetPropValue(4205, AsPut(pv, kPropBool)));
    EXPECT_FALSE(s->GetPropValue(4239, pv));
    EXPECT_TRUE(s->GetPropValue(4002, pv));
    EXPECT_EQ(std::u16string(pv.stringValue), u"A");
}

TEST_F(DimStyleTest, StandardStyleAndRenameRules) {
    DrPropValue pv;
    DrDbDimStyle* standard = table.CreateStandardStyle();
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->IsStandard());
    EXPECT_EQ(table.CreateStandardStyle(), nullptr);
    EXPECT_EQ(table.FindStandard(), standard);
    ASSERT_TRUE(standard->GetPropValue(4205, pv));
    EXPECT_TRUE(pv.boolValue);

    DrDbDimStyle* other = table.AddStyle(u"Other");
    EXPECT_EQ(table.AddStyle(u"OTHER"), nullptr);
    EXPECT_FALSE(table.RenameStyle(standard, u"Main"));
    EXPECT_FALSE(table.RenameStyle(other, u"standard"));
    EXPECT_FALSE(table.RenameStyle(other, u"Other"));
    EXPECT_TRUE(table.RenameStyle(other, u""));
    EXPECT_EQ(std::u16string(other->GetName()), u"Other");
    pv.SetString(u"Metric");
    EXPECT_TRUE(other->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_EQ(std::u16string(other->GetName()), u"Metric");

    EXPECT_TRUE(table.DeleteStyle(standard));
    EXPECT_EQ(table.GetCurrentRecord(), other);
    EXPECT_FALSE(table.DeleteStyle(standard));
    table.ClearAll();
    EXPECT_EQ(table.GetCurrentRecord(), nullptr);
    EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(DimStyleTest, DefaultNamesRunOutAfter99) {
    for (int i = 0; i < 99; ++i) ASSERT_NE(table.AddStyle(nullptr), nullptr);
    EXPECT_EQ(std::u16string(static_cast<DrDbDimStyle*>(table.GetTail())->GetName()), u"Style99");
    EXPECT_EQ(table.AddStyle(u""), nullptr);
}

TEST_F(DimStyleTest, CurrentLayoutByteForByteAndBack) {
    DrDbDimStyle* s = table.AddStyle(u"Metric");
    SetCurrentLayoutValues(*s);
    s->SetTextTemplate(u"<> m");
    s->SetTextStyle(otherTextStyle);

    Bytes expected;
    expected.v = BaseBytes(*s);
    const Bytes own = CurrentLayout(u"<> m", -5, otherTextStyle->m_id);
    expected.v.insert(expected.v.end(), own.v.begin(), own.v.end());
    std::vector<uint8_t> bytes = RecordBytes(*s);
    EXPECT_EQ(bytes, expected.v);

    DrDbDimStyle* back = table.AddBlankStyle();
    CWvStream in;
    OpenForReading(in, bytes, kVersionWritten);
    ASSERT_TRUE(back->ReadFromStream(in));
    EXPECT_EQ(RecordBytes(*back), bytes);
    EXPECT_EQ(back->GetTextStyle(), otherTextStyle);
    EXPECT_EQ(back->GetFirstArrow(), -5);
    EXPECT_EQ(back->GetValue(4219), -8);  // int16 fields are sign-extended
    EXPECT_DOUBLE_EQ(back->GetTextOffset(), -0.625);
    EXPECT_EQ(drawing.GetMaxIdRead(), s->m_id);
}

TEST_F(DimStyleTest, TemplateCountBeyondFifteenFailsTheRecord) {
    // 15 units round-trip; the writer never puts out more, so 16 is damage.
    for (const auto& [tmpl, ok] : std::vector<std::pair<std::u16string, bool>>{
             {u"123456789012345", true}, {u"1234567890123456", false}}) {
        DrDbDimStyle* s = table.AddStyle(nullptr);
        Bytes b;
        b.v = BaseBytes(*s);
        const Bytes own = CurrentLayout(tmpl, 0, 0);
        b.v.insert(b.v.end(), own.v.begin(), own.v.end());
        DrDbDimStyle* back = table.AddBlankStyle();
        CWvStream in;
        OpenForReading(in, b.v, kVersionWritten);
        EXPECT_EQ(back->ReadFromStream(in), ok) << int(tmpl.size());
        EXPECT_EQ(std::u16string(back->GetTextTemplate()), ok ? tmpl : u"");
    }
}

TEST_F(DimStyleTest, MissingTextStyleFailsAndChangesNothing) {
    DrDbDimStyle* s = table.AddStyle(u"Metric");
    Bytes b;
    b.v = BaseBytes(*s);
    const Bytes own = CurrentLayout(u"", 3, 0xDEAD);
    b.v.insert(b.v.end(), own.v.begin(), own.v.end());

    DrDbDimStyle* back = table.AddBlankStyle();
    CWvStream in;
    OpenForReading(in, b.v, kVersionWritten);
    EXPECT_FALSE(back->ReadFromStream(in));
    EXPECT_TRUE(in.HasError());
    EXPECT_EQ(back->GetFirstArrow(), 0);
    EXPECT_DOUBLE_EQ(back->GetArrowSize(), 2.5);
    EXPECT_EQ(back->GetTextStyle(), nullptr);
    EXPECT_TRUE(drawing.GetMaxIdRead() == 0u);

    // Id 0 takes the drawing's first text style.
    const Bytes none = CurrentLayout(u"", 3, 0);
    b.v.resize(b.v.size() - own.v.size());
    b.v.insert(b.v.end(), none.v.begin(), none.v.end());
    CWvStream again;
    OpenForReading(again, b.v, kVersionWritten);
    ASSERT_TRUE(back->ReadFromStream(again));
    EXPECT_EQ(back->GetTextStyle(), textStyle);
}

TEST_F(DimStyleTest, Version59ReadsTheOlderLayoutAndWritesTheCurrent) {
    DrDbDimStyle* s = table.AddStyle(u"Old");
    Bytes b;
    // The base part of a version 59 file: no status yet.
    b.U64(s->m_id).Str(u"Old").Str(u"").I32(0);
    for (int i = 0; i < 5; ++i) b.I32(0);
    for (int i = 0; i < 5; ++i) b.F64(0.0);
    b.I16(3);                                         // angular precision
    b.U8(0xAA).U8(0xAA).F64(99).F64(99);              // skipped
    for (int i = 0; i < 16; ++i) b.U8(0xAA);
    b.F64(3.5).I16(2).F64(-2.0);                      // arrow size, angular flags, centre mark
    b.I16(7).I16(-8).I16(9);                          // values 4218-4220
    b.F64(99).F64(99);
    b.F64(1.5).F64(0.75).F64(-0.625).F64(2.0);        // extension lines, text offset, scale
    b.U8(0xAA);
    const char tmpl[16] = {'<', '>', ' ', char(0xB5), 'm', 0, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    for (char c : tmpl) b.U8(uint8_t(c));
    b.F64(0.25).U8(0xAA).F64(10.0);                   // rounding, overall scale
    b.U8(0xAA).U8(0xAA).F64(99);
    b.U8(1);                                          // text alignment
    b.F64(99).U8(0xAA).U8(0xAA).U8(0xAA).F64(99).F64(99);
    b.F64(5.0);                                       // text height
    b.F64(99).U8(0xAA);
    b.U8(0);                                          // vertical placement
    b.U8(0xAA);
    b.U8(8);                                          // linear flags
    b.I16(-1).U8(0xAA).I16(-1).U8(0xAA);
    b.I16(1);                                         // angular unit format
    b.I16(4);                                         // linear precision
    b.U8(0xAA).U8(0xAA).U8(0xAA).U8(0xAA).I16(-1).U8(0xAA).U8(0xAA);
    b.I16(4);                                         // linear unit format
    b.U8(0xAA).I16(-1);
    b.I16('.');                                       // decimal separator
    b.I16(-1);
    b.I16(-2).I16(-3);                                // values 4228, 4229
    b.U64(uint64_t(int64_t(-5))).U64(19).U64(0).U64(0);

    DrDbDimStyle* back = table.AddBlankStyle();
    CWvStream in;
    OpenForReading(in, b.v, 59);
    ASSERT_TRUE(back->ReadFromStream(in));
    EXPECT_EQ(in.GetByteCount(), b.v.size());

    // Written again, it is the current layout with the same values.
    DrDbDimStyle* expectedStyle = table.AddStyle(u"Expected");
    SetCurrentLayoutValues(*expectedStyle);
    expectedStyle->SetTextTemplate(u"<> \u00B5m");
    Bytes expected;
    expected.v = BaseBytes(*back);
    const Bytes own = CurrentLayout(u"<> \u00B5m", -5, textStyle->m_id);
    expected.v.insert(expected.v.end(), own.v.begin(), own.v.end());
    EXPECT_EQ(RecordBytes(*back), expected.v);
}

TEST_F(DimStyleTest, ImportCopiesFieldsAndMapsTheTextStyle) {
    DrDrawing source;
    DrDbDimStyleTable& sourceTable = *source.GetDimStyleTable();
    NewRecord(source, kTableTextStyle, u"Standard");
    DrDbTableRecord* arch = NewRecord(source, kTableTextStyle, u"Arch");
    DrDbDimStyle* from = sourceTable.AddStyle(u"Arch dims");
    from->SetTextStyle(arch);
    from->SetArrowSize(9.0);
    from->SetSecondArrowKind(4);

    DrDbDimStyle* imported = table.ImportStyle(from);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(std::u16string(imported->GetName()), u"Arch dims");
    EXPECT_DOUBLE_EQ(imported->GetArrowSize(), 9.0);
    EXPECT_EQ(imported->GetSecondArrow(), 4);
    ASSERT_NE(imported->GetTextStyle(), nullptr);
    EXPECT_EQ(imported->GetTextStyle()->GetDrawing(), &drawing);
    EXPECT_EQ(std::u16string(imported->GetTextStyle()->GetName()), u"Arch");
    EXPECT_EQ(imported->GetTextStyle(), drawing.GetTextStyleTable()->FindByName(u"Arch"));

    // A second import finds the style by name and copies nothing.
    from->SetArrowSize(1.0);
    EXPECT_EQ(table.ImportStyle(from), imported);
    EXPECT_DOUBLE_EQ(imported->GetArrowSize(), 9.0);
}

TEST_F(DimStyleTest, TextTemplateSplitsAtTheMeasurement) {
    DrDbDimStyle* s = table.AddStyle(nullptr);
    char16_t prefix[16];
    char16_t suffix[16];
    struct Case {
        const char16_t* tmpl;
        const char16_t* prefix;
        const char16_t* suffix;
    };
    for (const Case& c : {Case{u"Approx. <> mm", u"Approx. ", u" mm"}, Case{u"Length", u"Length", u""},
                          Case{u"<>", u"", u""}, Case{u"R<", u"R", u""}}) {
        s->SetTextTemplate(c.tmpl);
        const int n = s->SplitTextTemplate(prefix, suffix);
        EXPECT_EQ(std::u16string(prefix), c.prefix);
        EXPECT_EQ(std::u16string(suffix), c.suffix);
        EXPECT_EQ(n, int(std::u16string(c.suffix).size()));
    }
    ASSERT_TRUE(s->SetPrefixSuffixAnsi("\xB1<>\xB0"));
    EXPECT_EQ(std::u16string(s->GetTextTemplate()), u"\u00B1<>\u00B0");
}

TEST_F(DimStyleTest, DialogStyleIsCurrentOrNot) {
    DrDbDimStyle* first = table.AddStyle(nullptr);
    DrDbDimStyle* second = table.AddStyle(nullptr);
    DrDbDimStyle::SetDialogStyle(second);
    EXPECT_FALSE(DrDbDimStyle::IsDialogStyleCurrent());
    table.SetCurrent(second);
    EXPECT_TRUE(DrDbDimStyle::IsDialogStyleCurrent());
    EXPECT_TRUE(DrDbDimStyle::SetDialogTextStyle(otherTextStyle));
    EXPECT_EQ(second->GetTextStyle(), otherTextStyle);
    EXPECT_EQ(first->GetTextStyle(), textStyle);
    DrDbDimStyle::SetDialogStyle(nullptr);
    EXPECT_FALSE(DrDbDimStyle::IsDialogStyleCurrent());
}

}  // namespace
