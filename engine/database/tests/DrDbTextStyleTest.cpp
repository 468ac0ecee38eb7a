// Text styles: bytes by file version, font names that read back, font
// loading through the font link, ranged setters, metrics and the table.
#include <gtest/gtest.h>

#include "StyleTablesSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrFontLink.h"
#include "database/props/DrPropValue.h"
#include "database/tables/RecordCompare.h"
#include "database/tests/DatabaseTestSupport.h"

namespace {

// What the fake font opens: TrueType, stroke font or nothing.
enum class Opens { TrueType, Stroke, Nothing };

// The styles create their fonts themselves through the createFont hook, so a test holds no
// FakeFont to ask. The fake and the test meet in this record instead: opens is set by the test
// before a font is opened, and the last fields are read afterwards. The default Stroke gives a
// test that sets nothing a font that loads.
struct FontLog {
    Opens opens = Opens::Stroke;
    std::u16string lastName;
    bool lastTrueType = false;
    bool lastBold = false;
};

FontLog& Log() {
    static FontLog log;
    return log;
}

class FakeFont : public DrStyleFont {
public:
    void Clear() override { open = Opens::Nothing; }
    void SetBold(bool bold) override { Log().lastBold = bold; }
    // The outcome comes from Log().opens at the moment of the call and not from trueType, so a
    // test can ask for a TrueType face and be given a stroke font. Changing Log().opens later has
    // no effect until the style opens its font again.
    int OpenByName(const char16_t* name, bool trueType) override {
        Log().lastName = name;
        Log().lastTrueType = trueType;
        open = Log().opens;
        return open == Opens::Nothing ? -1 : 0;
    }
    // Refusing here leaves OpenByName as the one way this fake can come open.
    bool LoadStrokeFile(const std::u16string&) override { return false; }
    bool IsTrueTypeOpen() const override { return open == Opens::TrueType; }
    bool IsStrokeFontOpen() const override { return open == Opens::Stroke; }
    double GetMonoWidth() const override { return mono; }
    void SetMonoWidth(double w) override { mono = w; }
    uint16_t FindShapeCode(const char16_t*) override { return 0; }
    bool GlyphContours(uint16_t, CGePoint, double, double, std::vector<std::vector<CGePoint>>&, double&) override {
        return false;
    }
    // Not null, which tells the fake apart from what a style holds when there are no font
    // services, where the handle is null.
    void* GetHandle() override { return this; }

    Opens open = Opens::Nothing;
    double mono = 0.0;
};

class TextStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is a function static and outlives each test, so values of the test before must
        // go first.
        Log() = FontLog();
        DrFontServices s;
        s.createFont = []() -> std::unique_ptr<DrStyleFont> { return std::make_unique<FakeFont>(); };
        // These figures come back as the ratios 0.45 and 0.7, a thousandth of each. Note the
        // order, average before cap height; SetFontMetrics takes them the other way round.
        s.measureFace = [](const char16_t*, double& average, double& cap) {
            average = 450.0;
            cap = 700.0;
            return true;
        };
        DatabaseHooks().fonts = s;
    }
    // The hooks are global, so empty services go back in before another test can meet the fake.
    void TearDown() override { DatabaseHooks().fonts = DrFontServices(); }
    // Built with the fixture, before SetUp installs the fake. The styles are added in the test
    // bodies and therefore do find it.
    DrDrawing d;
};

TEST_F(TextStyleTest, StandardStyleAndDefaultNames) {
    // A variable may be called std here: in std::u16string the name before the colons is looked up
    // among namespaces and types, so the pointer does not hide the namespace.
    DrDbTextStyle* std = d.GetTextStyleTable()->CreateStandardStyle();
    ASSERT_NE(std, nullptr);
    EXPECT_TRUE(std->IsStandard());
    EXPECT_TRUE(std->IsCurrent());
    EXPECT_EQ(std::u16string(std->GetFontName()), u"simplex");
    EXPECT_EQ(std->GetHeight(), 2.5);
    EXPECT_EQ(std->GetWidthFactor(), 1.0);
    EXPECT_EQ(std->GetLineSpacing(), 1.0);
    EXPECT_TRUE(std->IsSolid());
    // A table takes one standard style, and asking again gives null instead of the existing one.
    EXPECT_EQ(d.GetTextStyleTable()->CreateStandardStyle(), nullptr);

    d.GetTextStyleTable()->AddStyle(u"Style1", nullptr, false);
    d.GetTextStyleTable()->AddStyle(u"style2", nullptr, false);
    // An empty name picks the first free number. Style1 and style2 are taken, the second in
    // another case, so the result is Style3.
    EXPECT_TRUE(NamesEqualNoCase(d.GetTextStyleTable()->AddStyle(u"", nullptr, false)->GetName(), u"Style3"));
    EXPECT_EQ(d.GetTextStyleTable()->AddStyle(u"STYLE1", nullptr, false), nullptr);
    // A null name acts like an empty one. These 96 calls use up the numbers 4 to 99, and the next
    // call finds none left and returns null.
    for (int i = 4; i <= 99; ++i) ASSERT_NE(d.GetTextStyleTable()->AddStyle(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(d.GetTextStyleTable()->AddStyle(nullptr, nullptr, false), nullptr);
}

TEST_F(TextStyleTest, RenameRules) {
    DrPropValue pv;
    DrDbTextStyle* a = d.GetTextStyleTable()->AddStyle(u"A", nullptr, false);
    DrDbTextStyle* b = d.GetTextStyleTable()->AddStyle(u"B", nullptr, false);
    // Names compare without case, so b collides with B. The next line shows that a style's own
    // name in another case is refused as well.
    EXPECT_FALSE(d.GetTextStyleTable()->RenameStyle(a, u"b"));
    EXPECT_FALSE(d.GetTextStyleTable()->RenameStyle(a, u"a"));
    EXPECT_TRUE(d.GetTextStyleTable()->RenameStyle(a, u""));
    EXPECT_TRUE(d.GetTextStyleTable()->RenameStyle(a, u"sTaNdArD"));
    EXPECT_TRUE(a->IsStandard());
    // Once a style is the standard one its name is fixed, through RenameStyle and through property
    // 4002 alike. Both refusals leave C free for b.
    EXPECT_FALSE(d.GetTextStyleTable()->RenameStyle(a, u"C"));
    pv.SetString(u"C");
    EXPECT_FALSE(a->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_TRUE(b->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_EQ(std::u16string(b->GetName()), u"C");
    EXPECT_EQ(d.GetTextStyleTable()->FindStandard(), a);
}

TEST_F(TextStyleTest, SetFontByFileName) {
    DrDbTextStyle* s = d.GetTextStyleTable()->AddStyle(u"S", nullptr, false);
    // stored is the name without its folder and without a known font extension in either case,
    // while the unknown .xyz stays. windows follows what opened: in the first three rows it is the
    // opposite of the flag passed in.
    struct Case {
        const char16_t* name;
        bool flag;
        Opens opens;
        const char16_t* stored;
        bool windows;
    } cases[] = {
        {u"C:\\Fonts\\arial.ttf", false, Opens::TrueType, u"arial", true},
        {u"/usr/share/romans.SHX", true, Opens::Stroke, u"romans", false},
        {u"fonts/iso.ktf", true, Opens::Stroke, u"iso", false},
        {u"DejaVu Sans", true, Opens::TrueType, u"DejaVu Sans", true},
        {u"odd.name.xyz", false, Opens::Stroke, u"odd.name.xyz", false},
    };
    for (const Case& c : cases) {
        Log().opens = c.opens;
        EXPECT_TRUE(s->SetFont(c.name, c.flag));
        EXPECT_EQ(std::u16string(s->GetFontName()), c.stored);
        // The font link receives the shortened name, not the path the caller gave.
        EXPECT_EQ(Log().lastName, c.stored);
        EXPECT_EQ(s->IsWindowsFont(), c.windows);
        EXPECT_TRUE(s->IsFontLoaded());
        EXPECT_TRUE(s->IsSolidPossible());
    }
    // The TrueType face was measured.
    Log().opens = Opens::TrueType;
    s->SetFont(u"arial.ttf", false);
    EXPECT_DOUBLE_EQ(s->GetAverageWidthRatio(), 0.45);
    EXPECT_DOUBLE_EQ(s->GetCapHeightRatio(), 0.7);
}

TEST_F(TextStyleTest, UpdateFontFollowsWhatOpened) {
    DrDbTextStyle* s = d.GetTextStyleTable()->AddStyle(u"S", u"Arial", true);
    // Set before UpdateFont, which hands the bold flag to the font it opens.
    s->SetFlags(s->GetFlags() | kTextStyleBold);
    Log().opens = Opens::Stroke;  // the TrueType face fell back to a stroke font
    s->UpdateFont();
    // The request still went out as TrueType. Only after the open does the style take its Windows
    // flag from the result, which is why the check two lines down is false.
    EXPECT_TRUE(Log().lastTrueType);
    EXPECT_TRUE(Log().lastBold);
    EXPECT_FALSE(s->IsWindowsFont());
    EXPECT_TRUE(s->IsFontLoaded());
    s->SetSolid(true);
    EXPECT_TRUE(s->IsSolid());
    Log().opens = Opens::Nothing;
    s->UpdateFont();
    EXPECT_FALSE(s->IsFontLoaded());
    EXPECT_FALSE(s->IsSolidPossible());
    EXPECT_FALSE(s->IsSolid());
    // Without an open font solid is not possible, so the setter leaves it off.
    s->SetSolid(true);
    EXPECT_FALSE(s->IsSolid());
    // Without any font services nothing opens, and nothing breaks.
    DatabaseHooks().fonts = DrFontServices();
    DrDbTextStyle plain(&d);
    plain.UpdateFont();
    EXPECT_FALSE(plain.IsFontLoaded());
    EXPECT_EQ(plain.GetFont().GetHandle(), nullptr);
}

TEST_F(TextStyleTest, RangedSetters) {
    DrPropValue pv;
    DrDbTextStyle* s = d.GetTextStyleTable()->AddStyle(u"S", nullptr, false);
    s->SetWidthFactor(25);
    EXPECT_EQ(s->GetWidthFactor(), 1.0);
    s->SetWidthFactor(0.05);
    EXPECT_EQ(s->GetWidthFactor(), 0.05);
    // An out of range width factor resets to 1.0 and does not keep the old value: 0.05 was stored,
    // and 0 turns it into 1.0. The oblique angle below does the opposite and keeps the last good
    // one.
    s->SetWidthFactor(0);
    EXPECT_EQ(s->GetWidthFactor(), 1.0);
    s->SetOblique(1.3962634015954636);
    EXPECT_EQ(s->GetOblique(), 1.3962634015954636);
    s->SetOblique(1.4);
    EXPECT_EQ(s->GetOblique(), 1.3962634015954636);
    // The accepted values have a gap: 11 and 12 are stored, while 9 and 10 below them read back as
    // 0.
    for (int a : {9, 10, 13, -1}) {
        s->SetAlign(a);
        EXPECT_EQ(s->GetAlign(), 0);
    }
    s->SetAlign(12);
    EXPECT_EQ(s->GetAlign(), 12);
    s->SetHeight(-1);
    EXPECT_EQ(s->GetHeight(), 2.5);
    pv.doubleValue = 3.5;
    // Property 4196 reports a value above 3.0 as refused. Property 4184 further down returns true
    // for 4.0 although the spacing stays 1.0, so its result does not tell whether the value was
    // taken.
    EXPECT_FALSE(s->SetPropValue(4196, AsPut(pv, kPropDouble)));
    pv.doubleValue = 3.0;
    EXPECT_TRUE(s->SetPropValue(4196, AsPut(pv, kPropDouble)));
    EXPECT_EQ(s->GetMonoWidth(), 3.0);
    pv.doubleValue = 4.0;
    EXPECT_TRUE(s->SetPropValue(4184, AsPut(pv, kPropDouble)));
    EXPECT_EQ(s->GetLineSpacing(), 1.0);
    EXPECT_FALSE(s->SetPropValue(4186, AsPut(pv, kPropBool)));
    EXPECT_FALSE(s->SetPropValue(4176, AsPut(pv, kPropHandle)));
    // The TrueType switch of 4188 applies to the next font set by 4175.
    pv.boolValue = true;
    EXPECT_TRUE(s->SetPropValue(4188, AsPut(pv, kPropBool)));
    pv.SetString(u"Liberation Serif");
    Log().opens = Opens::TrueType;
    EXPECT_TRUE(s->SetPropValue(4175, AsPut(pv, kPropString)));
    EXPECT_TRUE(Log().lastTrueType);
    // The switch is shared by the whole process and would otherwise reach the next test. The
    // checks above are EXPECTs, so a failure still gets here.
    TextStyleWindowsFontSwitch() = false;
}

TEST_F(TextStyleTest, FontDescription) {
    DrDbTextStyle* s = d.GetTextStyleTable()->AddStyle(u"S", u"Arial", true);
    s->SetFontMetrics(0.7, 0.45);
    DrFontDescription f;
    EXPECT_TRUE(s->MakeLogFont(14.0, 2.0, f));
    // The text height is divided by the cap height ratio: 14 / 0.7 = 20. The width is that height
    // times the average ratio and the width factor: 20 * 0.45 * 2 = 18.
    EXPECT_EQ(f.height, 20);
    EXPECT_EQ(f.width, 18);
    EXPECT_EQ(f.weight, 400);
    EXPECT_EQ(f.charSet, 1);
    EXPECT_EQ(std::u16string(f.faceName), u"Arial");
    // 0.2 / 0.7 is about 0.29, less than one unit. The call returns false but still fills f, with
    // the height raised to 1.
    EXPECT_FALSE(s->MakeLogFont(0.2, 1.0, f));
    EXPECT_EQ(f.height, 1);
    EXPECT_EQ(f.width, 0);
}

std::vector<uint8_t> StyleBytes(DrDbTextStyle& s) {
    return WriteToMemory([&](CWvStream& st) { s.WriteToStream(st); });
}

TEST_F(TextStyleTest, BytesByteForByteAndByVersion) {
    Log().opens = Opens::TrueType;
    DrDbTextStyle* s = d.GetTextStyleTable()->AddStyle(u"Title", u"Arial", true);
    // Confirms the Windows flag against a font that opened as TrueType. With the default stroke
    // font the flag would drop, and the byte after the font name would be 0.
    s->UpdateFont();
    s->SetOblique(0.25);
    s->SetWidthFactor(0.8);
    s->SetHeight(5);
    s->SetRotation(1.5);
    s->SetAlign(11);
    s->SetLineSpacing(1.5);
    s->SetCharSpacing(0.5);
    s->SetMonoWidth(2.0);
    std::vector<uint8_t> bytes = StyleBytes(*s);
    // A plain record with the same id, name and flags writes the common part, so the expectation
    // spells out only the style's own fields.
    TestRecord base(&d);
    base.SetId(s->m_id);
    base.SetName(u"Title");
    base.SetFlags(s->GetFlags());
    Bytes tail;
    tail.Str(u"Arial").U8(1).U8(1).F64(0.25).F64(0.8).F64(5).F64(1.5).U8(11).F64(1.5).F64(0.5);
    Bytes want;
    want.v = WriteToMemory([&](CWvStream& st) { base.WriteBase(st); });
    const size_t baseSize = want.v.size();
    want.v.insert(want.v.end(), tail.v.begin(), tail.v.end());
    want.F64(2.0);
    EXPECT_EQ(bytes, want.v);

    struct Case {
        int32_t version;
        // The rows differ by one field each: 150 lacks the monospace width, 122 also the Windows
        // byte, 112 also the solid byte.
        bool windowsByte, solidByte, monoField;
    } cases[] = {{157, true, true, true}, {150, true, true, false}, {122, false, true, false}, {112, false, false, false}};
    for (const Case& c : cases) {
        Bytes b;
        b.v.assign(want.v.begin(), want.v.begin() + long(baseSize));
        b.Str(u"Arial");
        if (c.windowsByte) b.U8(1);
        // Written as 0 because a missing byte must read as solid. The two cases then give
        // different answers, and a skipped or wrongly read byte shows.
        if (c.solidByte) b.U8(0);
        b.F64(0.25).F64(0.8).F64(5).F64(1.5).U8(11).F64(1.5).F64(0.5);
        if (c.monoField) b.F64(2.0);
        CWvStream in;
        OpenForReading(in, b.v, c.version);
        DrDbTextStyle back(&d);
        ASSERT_TRUE(back.ReadFromStream(in)) << c.version;
        EXPECT_EQ(back.IsWindowsFont(), c.windowsByte) << c.version;
        EXPECT_EQ(back.IsSolid(), !c.solidByte) << c.version;
        EXPECT_EQ(back.GetMonoWidth(), c.monoField ? 2.0 : 0.0);
        EXPECT_EQ(back.GetAlign(), 11);
        EXPECT_EQ(back.GetRotation(), 1.5);
        EXPECT_FALSE(back.IsFontLoaded());  // the loader loads the fonts afterwards
        EXPECT_EQ(in.GetByteCount(), b.v.size());
    }
}

TEST_F(TextStyleTest, FontNamesReadBackAndDamagedValuesAreBounded) {
    DrDbTextStyle* s = d.GetTextStyleTable()->AddStyle(u"S", nullptr, false);
    const std::u16string longName(100, u'f');
    s->SetFont(longName.c_str(), false);
    // The setter cuts to the length the reader accepts, so a saved name can be loaded again.
    EXPECT_EQ(std::u16string(s->GetFontName()).size(), DrDbTextStyle::kFontNameMax);
    std::vector<uint8_t> bytes = StyleBytes(*s);
    CWvStream in;
    OpenForReading(in, bytes, 157);
    DrDbTextStyle back(&d);
    ASSERT_TRUE(back.ReadFromStream(in));
    EXPECT_EQ(std::u16string(back.GetFontName()), std::u16string(s->GetFontName()));

    // A 33-unit name in a file is refused; a monospace width above 3 reads 0.
    TestRecord base(&d);
    Bytes b;
    b.v = WriteToMemory([&](CWvStream& st) { base.WriteBase(st); });
    Bytes bad = b;
    bad.Str(std::u16string(33, u'x'));
    CWvStream in2;
    OpenForReading(in2, bad.v, 157);
    EXPECT_FALSE(back.ReadFromStream(in2));
    // Every field before the last is plausible, so the 7.5 alone is on trial. It is replaced, and
    // the record still loads.
    b.Str(u"x").U8(0).U8(1).F64(0).F64(1).F64(1).F64(0).U8(0).F64(1).F64(0).F64(7.5);
    CWvStream in3;
    OpenForReading(in3, b.v, 157);
    ASSERT_TRUE(back.ReadFromStream(in3));
    EXPECT_EQ(back.GetMonoWidth(), 0.0);
}

TEST_F(TextStyleTest, ImportStyleCopiesValuesAndReloads) {
    DrDrawing other;
    DrDbTextStyle* src = other.GetTextStyleTable()->AddStyle(u"Notes", u"romans", false);
    src->SetHeight(3.5);
    src->SetAlign(4);
    src->SetFlags(src->GetFlags() | kTextStyleBackward);
    DrDbTextStyle* got = d.GetTextStyleTable()->ImportStyle(*src);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetHeight(), 3.5);
    EXPECT_EQ(got->GetAlign(), 4);
    EXPECT_TRUE(got->GetFlags() & kTextStyleBackward);
    EXPECT_EQ(std::u16string(got->GetFontName()), u"romans");
    EXPECT_TRUE(got->IsFontLoaded());
    // Importing again returns the record already there and adds no duplicate.
    EXPECT_EQ(d.GetTextStyleTable()->ImportStyle(*src), got);
    EXPECT_TRUE(d.GetTextStyleTable()->DeleteStyle(got));
    EXPECT_FALSE(d.GetTextStyleTable()->DeleteStyle(got));
}

}  // namespace
