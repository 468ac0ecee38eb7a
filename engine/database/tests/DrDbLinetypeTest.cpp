// Linetypes: the definition parser, linetype files, bytes, properties,
// standard records and shape and text strokes through the font link.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "StyleTablesSupport.h"
#include "database/DrDatabaseHooks.h"
#include "support/testing/ByteMutations.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrFontLink.h"
#include "database/props/DrPropValue.h"
#include "database/tables/RecordCompare.h"
#include "database/tests/DatabaseTestSupport.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"

namespace {

// Bracket angles are written in degrees and held in radians, so A=30 and R=30 are both checked
// against this value.
constexpr double kDeg30 = 30.0 * kGePi / 180.0;

// Gives each test a drawing of its own that already holds the standard linetypes. The tests use lt
// as the record at hand and never free it.
class LinetypeTest : public ::testing::Test {
protected:
    void SetUp() override { d.GetLinetypeTable()->CreateStandard(); }
    // Adds a new unnamed record on each call, so a second Parse in the same test starts from a
    // fresh pattern and leaves the earlier record alone. To see what a failed parse does to an
    // existing pattern, call ParseDefinition on lt directly.
    DrDbLinetype* Parse(const char16_t* text) {
        lt = d.GetLinetypeTable()->AddLinetype(nullptr, nullptr, nullptr);
        ok = lt->ParseDefinition(text);
        return lt;
    }
    DrDrawing d;
    DrDbLinetype* lt = nullptr;
    bool ok = false;
};

// A gap counts by its size in the total but not at all in the dash length: .5 and -.25 give a
// total of 0.75 and a dash length of 0.5.
TEST_F(LinetypeTest, LengthsAndTotals) {
    Parse(u"A,.5,-.25");
    EXPECT_TRUE(ok);
    EXPECT_EQ(lt->GetCount(), 2);
    EXPECT_DOUBLE_EQ(lt->GetTotalLength(), 0.75);
    EXPECT_DOUBLE_EQ(lt->GetDashLength(), 0.5);
    EXPECT_EQ(lt->GetDefinitionText(), u"A,.5,-.25");

    // A definition without any length keeps the old pattern.
    EXPECT_FALSE(lt->ParseDefinition(u"A"));
    EXPECT_FALSE(lt->ParseDefinition(u""));
    // Both refused texts must leave the two elements of the first parse in place.
    EXPECT_EQ(lt->GetCount(), 2);

    // Short texts parse but are not kept as the definition.
    Parse(u".5");
    EXPECT_TRUE(ok);
    EXPECT_EQ(lt->GetCount(), 1);
    EXPECT_DOUBLE_EQ(lt->GetElement(0).length, 0.5);
    EXPECT_EQ(lt->GetDefinitionText(), u"");

    // Dots and tokens without a number are 0.
    Parse(u"A,0,x,-.1");
    // The letter x still takes up a place in the pattern, so the three tokens after A give the
    // lengths 0, 0 and -.1.
    EXPECT_EQ(lt->GetCount(), 3);
    EXPECT_DOUBLE_EQ(lt->GetElement(1).length, 0.0);
}

// A bracket adds no element of its own. It is attached to the length before it, so the three
// lengths give three elements and the text sits on the gap at index 1. The quotes mark it as text
// rather than a shape name and are not stored.
TEST_F(LinetypeTest, TextElementOfTheGasExample) {
    Parse(u"A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25");
    ASSERT_TRUE(ok);
    ASSERT_EQ(lt->GetCount(), 3);
    const DrLinetypeElement& e = lt->GetElement(1);
    EXPECT_DOUBLE_EQ(e.length, -0.2);
    EXPECT_EQ(std::u16string(e.text), u"GAS");
    EXPECT_EQ(e.isText, 1);
    EXPECT_EQ(std::u16string(e.styleName), u"STANDARD");
    EXPECT_DOUBLE_EQ(e.scale, 0.1);
    EXPECT_DOUBLE_EQ(e.rotation, 0.0);
    EXPECT_DOUBLE_EQ(e.xOffset, -0.1);
    EXPECT_DOUBLE_EQ(e.yOffset, -0.05);
    // The sizes .5, .2 and .25 add up to 0.95; the bracket contributes nothing to the length.
    EXPECT_DOUBLE_EQ(lt->GetTotalLength(), 0.95);
    EXPECT_DOUBLE_EQ(lt->GetDashLength(), 0.5);
    EXPECT_FALSE(lt->GetElement(0).HasShapeOrText());
}

// Covers the optional fields of a shape bracket. A= sets an absolute rotation and r= a relative
// one, and key letters work in either case. A missing S field leaves the scale at 1, while S=
// without a number gives 0. The unknown key Q is skipped without failing the parse.
TEST_F(LinetypeTest, BracketFields) {
    struct Case {
        const char16_t* def;
        double rotation;
        uint8_t absolute;
        double scale;
    } cases[] = {
        {u"A,.5,[BOX,ltypeshp.shx,A=30],-.2", kDeg30, 1, 1.0},
        {u"A,.5,[BOX,ltypeshp.shx,r=30],-.2", kDeg30, 0, 1.0},
        {u"A,.5,[BOX,ltypeshp.shx,S=],-.2", 0.0, 0, 0.0},
        {u"A,.5,[BOX,ltypeshp.shx,s=2.5,Q=7],-.2", 0.0, 0, 2.5},
    };
    for (const Case& c : cases) {
        Parse(c.def);
        ASSERT_TRUE(ok) << std::string(c.def, c.def + 3);
        const DrLinetypeElement& e = lt->GetElement(0);
        EXPECT_EQ(std::u16string(e.text), u"BOX");
        EXPECT_EQ(e.isText, 0);
        EXPECT_EQ(std::u16string(e.styleName), u"ltypeshp.shx");
        // Compared with a tolerance because the conversion from degrees to radians may round
        // differently from kDeg30.
        EXPECT_NEAR(e.rotation, c.rotation, 1e-12);
        EXPECT_EQ(e.absoluteRotation, c.absolute);
        EXPECT_DOUBLE_EQ(e.scale, c.scale);
    }
}

// An element holds one bracket only. When a second bracket follows directly, a gap of -1e-8 is put
// in to carry it, so \"A\" stays on the .5 dash, \"B\" goes on the tiny gap and -.2 becomes the
// third element.
TEST_F(LinetypeTest, TwoBracketsInARowGetACarrierGap) {
    Parse(u"A,.5,[\"A\",S],[\"B\",S],-.2");
    ASSERT_TRUE(ok);
    ASSERT_EQ(lt->GetCount(), 3);
    EXPECT_EQ(std::u16string(lt->GetElement(0).text), u"A");
    EXPECT_DOUBLE_EQ(lt->GetElement(1).length, -1e-8);
    EXPECT_EQ(std::u16string(lt->GetElement(1).text), u"B");
    EXPECT_DOUBLE_EQ(lt->GetElement(2).length, -0.2);

    // At the start the second bracket lands past the count.
    Parse(u"[\"A\",S],[\"B\",S]");
    EXPECT_TRUE(ok);
    EXPECT_EQ(lt->GetCount(), 1);
    // This reads slot 1 although the count is 1, so GetElement has to reach slots past the count
    // here.
    EXPECT_EQ(std::u16string(lt->GetElement(1).text), u"B");
    Parse(u"[\"A\",S],[\"B\",S],.3");
    ASSERT_TRUE(ok);
    ASSERT_EQ(lt->GetCount(), 2);
    // With no length before it, the first bracket gets the tiny gap as well. The .3 that follows
    // then fills slot 1, which already holds \"B\", and raises the count to 2.
    EXPECT_DOUBLE_EQ(lt->GetElement(0).length, -1e-8);
    EXPECT_EQ(std::u16string(lt->GetElement(0).text), u"A");
    EXPECT_DOUBLE_EQ(lt->GetElement(1).length, 0.3);
    EXPECT_EQ(std::u16string(lt->GetElement(1).text), u"B");
}

TEST_F(LinetypeTest, OneFieldBracketStaysOpen) {
    // "[X]" opens without closing; the bracket ends at the next "]".
    Parse(u"A,.5,[X],S=2],-.2");
    ASSERT_TRUE(ok);
    ASSERT_EQ(lt->GetCount(), 2);
    const DrLinetypeElement& e = lt->GetElement(0);
    // The first field runs up to the comma and so takes the bracket sign with it. S=2 is then the
    // second field and is stored as the style name, not read as a scale.
    EXPECT_EQ(std::u16string(e.text), u"X]");
    EXPECT_EQ(std::u16string(e.styleName), u"S=2");
}

// Checks that both limits cut the input instead of refusing it: the number of elements when
// parsing, and the number of characters when a definition is stored.
TEST_F(LinetypeTest, LongPatternsAndDefinitionsAreCut) {
    std::u16string def = u"A";
    for (int i = 0; i < 20; ++i) def += u",.5,-.25";
    Parse(def.c_str());
    ASSERT_TRUE(ok);
    EXPECT_EQ(lt->GetCount(), DrDbLinetype::kMaxElements);
    // The text holds 40 lengths, but eight dashes and seven gaps are kept, which makes 15 elements
    // and a total of 5.75.
    EXPECT_DOUBLE_EQ(lt->GetTotalLength(), 8 * 0.5 + 7 * 0.25);

    // The loop starts with 4 characters and adds 8 at a time, ending at 700, well over the limit.
    std::u16string longDef = u"A,.5";
    while (longDef.size() < 700) longDef += u",-.25,.5";
    lt->SetDefinitionText(longDef.c_str());
    EXPECT_EQ(lt->GetDefinitionText().size(), DrDbLinetype::kMaxDefinition);
    // What is written reads back.
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { lt->WriteToStream(s); });
    CWvStream in;
    OpenForReading(in, bytes, 157);
    DrDbLinetype back(&d);
    ASSERT_TRUE(back.ReadFromStream(in));
    // The stored cut must stay within what the reader takes, since ReadFromStream refuses an
    // over-long definition instead of cutting it. A larger limit on the writing side alone would
    // make records that cannot be loaded.
    EXPECT_EQ(back.GetDefinitionText(), lt->GetDefinitionText());
}

// The rows run in order on one record, and a refused value must leave the scale of the row before
// it. That is why three refused rows expect 1000000. Zero is accepted but stored as 1, and the
// upper limit itself is still allowed. Moving a row changes the results expected after it.
TEST_F(LinetypeTest, ScaleLimits) {
    lt = d.GetLinetypeTable()->AddLinetype(u"X", u"A,.5,-.25", nullptr);
    struct Case {
        double value;
        bool accepted;
        double result;
    } cases[] = {{0.0, true, 1.0}, {1000000.0, true, 1000000.0}, {1000000.5, false, 1000000.0},
                 {-1.0, false, 1000000.0}, {NAN, false, 1000000.0}, {2.0, true, 2.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(lt->SetScale(c.value), c.accepted) << c.value;
        EXPECT_EQ(lt->GetScale(), c.result);
    }
}

TEST_F(LinetypeTest, StandardRecordsAndRenaming) {
    DrPropValue pv;
    DrDbLinetype* cont = d.GetLinetypeTable()->FindContinuous();
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(std::u16string(cont->GetDescription()), u"Continuous solid line");
    ASSERT_NE(d.GetLinetypeTable()->FindByBlock(), nullptr);
    ASSERT_NE(d.GetLinetypeTable()->FindByLayer(), nullptr);
    EXPECT_TRUE(d.GetLinetypeTable()->FindByLayer()->IsCurrent());
    // These are the continuous, by-block and by-layer records that SetUp created.
    EXPECT_EQ(d.GetLinetypeTable()->GetCount(), 3);

    DrDbLinetype* dash = d.GetLinetypeTable()->AddLinetype(u"Dash", u"A,.5,-.25", u"Dashed __ __");
    dash->MakeCurrent();
    // With the standard records already there, a second call returns null and must not take the
    // current mark away from dash.
    EXPECT_EQ(d.GetLinetypeTable()->CreateStandard(), nullptr);
    EXPECT_TRUE(dash->IsCurrent());
    // Names are compared without regard to case, so DASH collides with Dash and no record is
    // added.
    EXPECT_EQ(d.GetLinetypeTable()->AddLinetype(u"DASH", nullptr, nullptr), nullptr);

    // The continuous record keeps its name by both routes, the table's Rename and the name
    // property 4002.
    EXPECT_FALSE(d.GetLinetypeTable()->Rename(cont, u"Solid"));
    pv.SetString(u"Solid");
    EXPECT_FALSE(cont->SetPropValue(4002, AsPut(pv, kPropString)));
    // An empty new name counts as success but changes nothing, unlike a name that is already
    // taken, which is refused below.
    EXPECT_TRUE(d.GetLinetypeTable()->Rename(dash, u""));
    EXPECT_EQ(std::u16string(dash->GetName()), u"Dash");
    EXPECT_FALSE(d.GetLinetypeTable()->Rename(dash, u"continuous"));
    // pv still holds Solid from the refused attempt on the continuous record; on an ordinary
    // record the same call renames it.
    EXPECT_TRUE(dash->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_EQ(std::u16string(dash->GetName()), u"Solid");
    // A name that a standard record bears makes the record standard.
    DrDbLinetype* other = d.GetLinetypeTable()->AddLinetype(nullptr, nullptr, nullptr);
    other->SetName(u"BYLAYER");
    EXPECT_TRUE(other->IsByLayer());
}

// Properties 4155 to 4165 describe one element at a time, the one chosen by index through 4154.
// The test therefore has to set 4154 before it reads any of them.
TEST_F(LinetypeTest, ElementProperties) {
    lt = d.GetLinetypeTable()->AddLinetype(u"Gas", u"A,.5,-.2,[\"GAS\",STANDARD,S=.1,A=30,X=-0.1,Y=-.05],-.25", nullptr);
    ASSERT_TRUE(lt->SetScale(2.0));
    DrPropValue s;
    ASSERT_TRUE(lt->GetPropValue(4151, s));
    // The total length is reported with the scale applied: 0.95 times 2 gives 1.9. The length of a
    // single element, read below through 4155, stays unscaled at -0.2.
    EXPECT_DOUBLE_EQ(s.doubleValue, 1.9);
    ASSERT_TRUE(lt->GetPropValue(4153, s));
    EXPECT_EQ(s.intValue, 3);
    s.intValue = 3;
    // Indexes start at 0, so with three elements the index 3 is one too far and is refused.
    EXPECT_FALSE(lt->SetPropValue(4154, AsPut(s, kPropInt)));
    s.intValue = 1;
    ASSERT_TRUE(lt->SetPropValue(4154, AsPut(s, kPropInt)));
    ASSERT_TRUE(lt->GetPropValue(4155, s));
    EXPECT_DOUBLE_EQ(s.doubleValue, -0.2);
    ASSERT_TRUE(lt->GetPropValue(4157, s));
    EXPECT_TRUE(s.boolValue);
    ASSERT_TRUE(lt->GetPropValue(4158, s));
    EXPECT_EQ(std::u16string(s.stringValue), u"GAS");
    ASSERT_TRUE(lt->GetPropValue(4160, s));
    EXPECT_EQ(std::u16string(s.stringValue), u"STANDARD");
    ASSERT_TRUE(lt->GetPropValue(4162, s));
    EXPECT_NEAR(s.doubleValue, kDeg30, 1e-12);
    ASSERT_TRUE(lt->GetPropValue(4163, s));
    EXPECT_TRUE(s.boolValue);
    ASSERT_TRUE(lt->GetPropValue(4165, s));
    EXPECT_DOUBLE_EQ(s.doubleValue, -0.05);
    s.SetString(u"A,.1,-.1");
    // Setting the definition parses it at once and replaces the three old elements with two.
    EXPECT_TRUE(lt->SetPropValue(4145, AsPut(s, kPropString)));
    EXPECT_EQ(lt->GetCount(), 2);
    EXPECT_FALSE(lt->GetPropValue(4152, s));
    EXPECT_FALSE(lt->SetPropValue(4147, AsPut(s, kPropBool)));
}

// Fixes the stored layout, so a change in field order or width shows up here before it makes
// existing data unreadable. After the base part come definition, scale and element count, then the
// elements.
TEST_F(LinetypeTest, RecordBytesByteForByte) {
    lt = d.GetLinetypeTable()->AddLinetype(u"Mix", u"A,.5,[\"GAS\",STANDARD,S=.1,A=30,X=1,Y=2],-.2,[7,shapes,S=2]", nullptr);
    ASSERT_EQ(lt->GetCount(), 2);
    // This fixture installs no font services, so the resolved state is filled in by hand: the code
    // in the first unit, a zero, then the mark that tells a code from a name.
    lt->GetElement(1).text[0] = 7;  // resolved shape code 7
    lt->GetElement(1).text[1] = 0;
    lt->GetElement(1).text[2] = DrLinetypeElement::kResolvedMark;
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { lt->WriteToStream(s); });
    TestRecord base(&d);
    base.SetId(lt->m_id);
    base.SetName(u"Mix");
    base.SetFlags(lt->GetFlags());
    Bytes want;
    want.v = WriteToMemory([&](CWvStream& s) { base.WriteBase(s); });
    want.Str(lt->GetDefinitionText()).F64(1.0).U8(2);
    // The flag byte 0x82 joins 0x80 for absolute rotation with 0x02 for text. The numbers after
    // the two strings are X offset, Y offset, scale and rotation, in that order.
    want.F64(0.5).U8(0x82).Str(u"GAS").Str(u"STANDARD").F64(1).F64(2).F64(0.1).F64(kDeg30);
    // A resolved shape, flag 0x01, stores its code as a 16-bit number where a text element has its
    // string.
    want.F64(-0.2).U8(0x01).I16(7).Str(u"shapes").F64(0).F64(0).F64(2).F64(0);
    EXPECT_EQ(bytes, want.v);

    CWvStream in;
    OpenForReading(in, bytes, 157);
    DrDbLinetype back(&d);
    ASSERT_TRUE(back.ReadFromStream(in));
    EXPECT_EQ(back.GetCount(), 2);
    // The element part holds no total, so the reader has to work it out again from .5 and -.2.
    EXPECT_DOUBLE_EQ(back.GetTotalLength(), 0.7);
    EXPECT_EQ(std::u16string(back.GetElement(0).text), u"GAS");
    EXPECT_TRUE(back.GetElement(1).IsResolvedShape());
    EXPECT_EQ(back.GetElement(1).text[0], 7);
    // Reading a record also reports its id to the drawing, which keeps the highest one seen.
    EXPECT_EQ(d.GetMaxIdRead(), lt->m_id);
}

// Bytes of a linetype record after its base part.
std::vector<uint8_t> RawLinetype(DrDrawing& d, const std::function<void(Bytes&)>& body) {
    TestRecord base(&d);
    base.SetId(5);
    base.SetName(u"L");
    Bytes b;
    b.v = WriteToMemory([&](CWvStream& s) { base.WriteBase(s); });
    body(b);
    return b.v;
}

// Unlike the parser, the reader refuses sizes over its limits instead of cutting them. A text may
// have 15 characters and a style name 159; \"full sizes\" sits exactly on both. The \"cut short\"
// row announces two elements but holds one, which must fail too.
TEST_F(LinetypeTest, ReaderLimits) {
    const std::u16string text15(15, u'T');
    const std::u16string style159(159, u's');
    struct Case {
        const char* what;
        std::function<void(Bytes&)> body;
        bool ok;
    } cases[] = {
        {"count 16", [](Bytes& b) { b.Str(u"").F64(1).U8(16); }, false},
        {"definition 512", [](Bytes& b) { b.Str(std::u16string(512, u'x')).F64(1).U8(0); }, false},
        {"text 16", [](Bytes& b) { b.Str(u"").F64(1).U8(1).F64(.5).U8(2).Str(std::u16string(16, u'T')).Str(u"").F64(0).F64(0).F64(1).F64(0); }, false},
        {"cut short", [](Bytes& b) { b.Str(u"").F64(1).U8(2).F64(.5).U8(0); }, false},
        {"full sizes", [&](Bytes& b) { b.Str(u"").F64(1).U8(1).F64(.5).U8(2).Str(text15).Str(style159).F64(0).F64(0).F64(1).F64(0); }, true},
        {"plain absolute", [](Bytes& b) { b.Str(u"").F64(1).U8(2).F64(.5).U8(0x80).Str(u"").Str(u"").F64(3).F64(4).F64(5).F64(6).F64(-.5).U8(0); }, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = RawLinetype(d, c.body);
        CWvStream in;
        OpenForReading(in, bytes, 157);
        DrDbLinetype back(&d);
        EXPECT_EQ(back.ReadFromStream(in), c.ok) << c.what;
        if (std::string(c.what) == "full sizes") {
            EXPECT_EQ(std::u16string(back.GetElement(0).text), text15);
            EXPECT_EQ(std::u16string(back.GetElement(0).styleName), style159);
            // And the writer gives the same element bytes back.
            std::vector<uint8_t> again = WriteToMemory([&](CWvStream& s) { back.WriteToStream(s); });
            EXPECT_EQ(again, bytes);
        }
        if (std::string(c.what) == "plain absolute") {
            EXPECT_EQ(back.GetCount(), 2);
            // The flag 0x80 alone, with neither text nor shape, still brings the two strings and
            // four numbers. The second element has flag 0 and ends right after it; a reader that
            // skipped the fields of the first would misread the second.
            EXPECT_EQ(back.GetElement(0).absoluteRotation, 1);
            EXPECT_DOUBLE_EQ(back.GetElement(0).xOffset, 3);
            EXPECT_DOUBLE_EQ(back.GetElement(0).rotation, 6);
            EXPECT_DOUBLE_EQ(back.GetElement(1).length, -.5);
        }
    }
}

// Adds a folder on disk for linetype files, made before each test and removed with its contents
// afterwards.
class LinFileTest : public LinetypeTest {
protected:
    void SetUp() override {
        LinetypeTest::SetUp();
        dir = temp.path();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes in binary mode so that the line endings in the test strings reach the disk unchanged.
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // when the path is returned.
    std::u16string Write(const char* name, const std::string& content) {
        std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.u16string();
    }
    os::testing::TempFolder temp;
    std::filesystem::path dir;
};

TEST_F(LinFileTest, ReadsOurSmallFile) {
    const std::u16string file = Write("ours.lin",
                                      ";; our linetypes\n"
                                      "*DASHED,Dashed __ __ __\n"
                                      "A,.5,-.25\n"
                                      "*HIDDEN,Hidden _ _ _\r\n"
                                      "*CENTER,Center ____ _ ____\n"
                                      "A,1.25,-.25,.25,-.25\n"
                                      "*SHORT,Too short\n"
                                      "A.\n"
                                      "*LAST,No line feed\n"
                                      "A,.5,-.5");
    // The first argument names the new record and the last one picks the entry in the file, which
    // is matched without regard to case.
    DrDbLinetype* dashed = d.GetLinetypeTable()->LoadFromFile(u"MyDash", file.c_str(), u"dashed");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(std::u16string(dashed->GetName()), u"MyDash");
    EXPECT_EQ(std::u16string(dashed->GetDescription()), u"Dashed __ __ __");
    EXPECT_EQ(dashed->GetCount(), 2);
    EXPECT_EQ(dashed->GetDefinitionText(), u"A,.5,-.25");
    // A header followed by a header takes the definition after the second.
    DrDbLinetype* hidden = d.GetLinetypeTable()->LoadFromFile(u"Hidden", file.c_str(), u"HIDDEN");
    ASSERT_NE(hidden, nullptr);
    // The description comes from the requested header even though the pattern is the one under
    // CENTER, and the carriage return at the end of the line is not part of it.
    EXPECT_EQ(std::u16string(hidden->GetDescription()), u"Hidden _ _ _");
    EXPECT_EQ(hidden->GetCount(), 4);
    EXPECT_EQ(d.GetLinetypeTable()->LoadFromFile(u"Short", file.c_str(), u"SHORT"), nullptr);
    // The last line has no line feed and is not taken as a definition, so the entry yields no
    // record.
    EXPECT_EQ(d.GetLinetypeTable()->LoadFromFile(u"Last", file.c_str(), u"LAST"), nullptr);
    EXPECT_EQ(d.GetLinetypeTable()->LoadFromFile(u"None", file.c_str(), u"MISSING"), nullptr);
    // CENTER itself is a good entry; the load fails because the name mydash is already borne by
    // MyDash.
    EXPECT_EQ(d.GetLinetypeTable()->LoadFromFile(u"mydash", file.c_str(), u"CENTER"), nullptr);
    const std::u16string missing = (dir / "none.lin").u16string();
    EXPECT_EQ(d.GetLinetypeTable()->LoadFromFile(u"X", missing.c_str(), u"DASHED"), nullptr);
}

TEST_F(LinFileTest, LongLinesAndBinaryBytesStayBounded) {
    std::string content = "*" + std::string(2000, 'N') + ",desc\n" + std::string(3000, '\xFF') + "\n";
    content += "*OK," + std::string(600, 'd') + "\nA,.5,-.25\n";
    const std::u16string file = Write("long.lin", content);
    EXPECT_EQ(d.GetLinetypeTable()->LoadFromFile(u"Long", file.c_str(), std::u16string(2000, u'N').c_str()), nullptr);
    // The over-long header line is cut and no longer counts.
    EXPECT_EQ(d.GetLinetypeTable()->LoadFromFile(u"Ok", file.c_str(), u"OK"), nullptr);
}

// Whatever the changed bytes do to the file, a load may end in only two ways: null, or a record
// within the limits for elements and definition length.
TEST_F(LinFileTest, MutatedFilesLoadWithinTheRecordOrAreRefused) {
    const std::string text =
        "*DASHED,Dashed __ __\nA,12.7,-6.35\n*CENTER,Center\r\nA,31.75,-6.35,6.35,-6.35\r\n*DOT,Dot\nA,0,-6.35\n";
    const std::u16string file = (dir / "fuzz.lin").u16string();
    FeedMutations(std::vector<uint8_t>(text.begin(), text.end()), 23, 300, [&](const std::vector<uint8_t>& m) {
        // The file is replaced for each mutation, and the temporary stream closes before the loads
        // below open it.
        std::ofstream(dir / "fuzz.lin", std::ios::binary).write(reinterpret_cast<const char*>(m.data()), long(m.size()));
        for (const char16_t* name : {u"DASHED", u"CENTER", u"DOT"}) {
            // A null name avoids clashes between the loaded records, and each one is removed again
            // so that the table does not grow from round to round.
            if (DrDbLinetype* t = d.GetLinetypeTable()->LoadFromFile(nullptr, file.c_str(), name)) {
                EXPECT_LE(t->GetCount(), DrDbLinetype::kMaxElements);
                EXPECT_LE(t->GetDefinitionText().size(), DrDbLinetype::kMaxDefinition);
                d.GetLinetypeTable()->RemoveCurrentFirst(t);
            }
        }
    });
}

// Each read failing in turn: the load adds nothing and answers null exactly
// when the read failed.
TEST_F(LinFileTest, FailedReadsAddNothing) {
    const std::u16string file = Write("faults.lin", ";; ours\n*DASHED,Dashed\nA,.5,-.25\n*DOT,Dot\r\nA,0,-.25\r\n");
    DrDbLinetypeTable* table = d.GetLinetypeTable();
    // The load asks for the second entry, so faults can also strike while the first one is being
    // passed over.
    FeedFaults(
        IoFaultKind::kTransfer, [&] { return table->LoadFromFile(u"Faulty", file.c_str(), u"DOT") != nullptr; },
        [&](uint64_t n, bool ok, bool fired) {
            EXPECT_EQ(ok, !fired) << n;
            DrDbTableRecord* added = table->FindByName(u"Faulty");
            EXPECT_EQ(added != nullptr, ok) << n;
            if (added) {
                EXPECT_EQ(static_cast<DrDbLinetype*>(added)->GetDefinitionText(), u"A,0,-.25") << n;
                // The record has to go before the next round, because a name already in the table
                // would make that load fail without any fault.
                table->RemoveCurrentFirst(static_cast<DrDbLinetype*>(added));
            }
        });
}

// A font whose glyphs are unit squares (code 65 and 7) and whose shape
// "BOX" has code 7.
class SquareFont : public DrStyleFont {
public:
    void Clear() override {}
    void SetBold(bool) override {}
    int OpenByName(const char16_t*, bool) override { return 0; }
    bool LoadStrokeFile(const std::u16string& path) override {
        // The fonts are created through a factory and the tests hold no pointer to them, so the
        // path is noted in a static that all instances share.
        lastPath() = path;
        return true;
    }
    bool IsTrueTypeOpen() const override { return false; }
    bool IsStrokeFontOpen() const override { return true; }
    double GetMonoWidth() const override { return 0; }
    void SetMonoWidth(double) override {}
    // Code 0 stands for a shape that the font does not have.
    uint16_t FindShapeCode(const char16_t* name) override { return std::u16string(name) == u"BOX" ? 7 : 0; }
    bool GlyphContours(uint16_t code, CGePoint pen, double scale, double, std::vector<std::vector<CGePoint>>& out,
                       double& advance) override {
        if (code != 7 && code != 65) return false;
        out.assign(1, {});
        // Five points, with the first repeated at the end, close the square. The scale applies to
        // the square and the pen position is added unscaled; the advance is 1 whatever the scale.
        for (CGePoint p : {CGePoint{0, 0}, CGePoint{1, 0}, CGePoint{1, 1}, CGePoint{0, 1}, CGePoint{0, 0}})
            out[0].push_back({pen.x + p.x * scale, pen.y + p.y * scale});
        advance = 1.0;
        return true;
    }
    void* GetHandle() override { return this; }
    static std::u16string& lastPath() {
        static std::u16string p;
        return p;
    }
};

// An import plug-in for ".dxf" that adds a linetype with a shape to the
// drawing being loaded and notes its strokes then and after a rebuild.
struct SeenWhileLoading {
    bool ran = false;
    uint32_t partsWhileLoading = 0;
    bool resolvedWhileLoading = false;
    uint32_t partsRebuilt = 0;
};

class LoadingImport : public DrPlugFileRegistry {
public:
    bool Find(int32_t kind, const char16_t* ext, DrPlugFileInterface& out) override {
        // Answers only for imports of dxf and reports anything else as not found.
        if (kind != kPlugImport || !ext || std::u16string(ext) != u"dxf") return false;
        out.importFn = &Import;
        return true;
    }
    static int32_t Import(int32_t, DrDrawing* d, const char16_t*, DrPlugProgressFn, char16_t*) {
        // Clears the notes of an earlier run, so the test sees only what this load did.
        seen = SeenWhileLoading();
        seen.ran = true;
        d->GetLinetypeTable()->CreateStandard();
        DrDbLinetype* lt = d->GetLinetypeTable()->AddLinetype(u"Later", u"A,.5,[BOX,ltypeshp,S=2],-.2", nullptr);
        // These two values must be taken before RebuildShapes, which builds the strokes even
        // though the load is still going on.
        seen.partsWhileLoading = lt->GetElement(0).partCount;
        seen.resolvedWhileLoading = lt->GetElement(0).IsResolvedShape();
        lt->RebuildShapes();
        seen.partsRebuilt = lt->GetElement(0).partCount;
        return 0;
    }
    static inline SeenWhileLoading seen;
};

// Installs a font service whose fonts are all SquareFont. The hooks are global, so TearDown puts
// back empty services; otherwise the tests that run later would resolve shapes too.
class ShapeStrokesTest : public LinetypeTest {
protected:
    void SetUp() override {
        LinetypeTest::SetUp();
        DrFontServices s;
        s.createFont = []() -> std::unique_ptr<DrStyleFont> { return std::make_unique<SquareFont>(); };
        s.fontsFolder = []() { return std::u16string(u"/fonts"); };
        DatabaseHooks().fonts = s;
    }
    void TearDown() override { DatabaseHooks().fonts = DrFontServices(); }
};

TEST_F(ShapeStrokesTest, ShapeByNameAndTextStrokes) {
    lt = d.GetLinetypeTable()->AddLinetype(u"Box", u"A,.5,[BOX,C:\\lt\\ltypeshp.shx,S=2,X=1],-.2", nullptr);
    const DrLinetypeElement& e = lt->GetElement(0);
    // The folder and extension given in the definition are dropped: only ltypeshp is kept, looked
    // up in the fonts folder with the extension drf.
    EXPECT_EQ(SquareFont::lastPath(), u"/fonts/ltypeshp.drf");
    EXPECT_TRUE(e.IsResolvedShape());
    EXPECT_EQ(e.text[0], 7);
    ASSERT_EQ(e.partCount, 1u);
    EXPECT_EQ(e.partSizes[0], 5);
    // Point 2 is the corner (1,1) of the unit square. Scaled by 2 and moved by X=1 it lies at x =
    // 3, which is also the extent of the strokes.
    EXPECT_DOUBLE_EQ(e.points[2].x, 3.0);
    EXPECT_DOUBLE_EQ(e.strokeExtent, 3.0);

    // Texts take the style's font; 15 characters of 5 points stop at 100.
    DrDbTextStyle* style = d.GetTextStyleTable()->AddStyle(u"Std", nullptr, false);
    style->UpdateFont();
    lt = d.GetLinetypeTable()->AddLinetype(u"Text", u"A,.5,[\"AAAAAAAAAAAAAAA\",std,S=1],-.2", nullptr);
    const DrLinetypeElement& t = lt->GetElement(0);
    EXPECT_EQ(t.partCount, 15u);
    EXPECT_EQ(t.PointCount(), 75);
    // At scale 1 each glyph moves the pen by 1, so the fifteenth square starts at 14 and ends at
    // 15.
    EXPECT_DOUBLE_EQ(t.strokeExtent, 15.0);

    // While a file is being loaded (here by an import plug-in) the strokes
    // wait for the after-load pass.
    LoadingImport plugins;
    DatabaseHooks().plugFiles = &plugins;
    char16_t text[DrDrawing::kErrorTextCapacity];
    DrDrawing target;
    target.LoadFile(u"/tmp/later.dxf", text, nullptr, false);
    // The hook points to a local object, so it is cleared before the first ASSERT, which could
    // leave the test early and keep the pointer behind.
    DatabaseHooks().plugFiles = nullptr;
    ASSERT_TRUE(LoadingImport::seen.ran);
    EXPECT_EQ(LoadingImport::seen.partsWhileLoading, 0u);
    EXPECT_FALSE(LoadingImport::seen.resolvedWhileLoading);
    EXPECT_EQ(LoadingImport::seen.partsRebuilt, 1u);
}

// The pattern and its definition go over to the other drawing, but the strokes built from the
// fonts do not.
TEST_F(ShapeStrokesTest, CopiesCarryNoStrokes) {
    lt = d.GetLinetypeTable()->AddLinetype(u"Box", u"A,.5,[BOX,ltypeshp,S=2],-.2", nullptr);
    DrDrawing other;
    DrDbLinetype* copy = other.GetLinetypeTable()->ImportLinetype(*lt);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetElement(0).partCount, 0u);
    EXPECT_EQ(copy->GetDefinitionText(), lt->GetDefinitionText());
    // Importing the same linetype again returns the record already there instead of adding a
    // second one.
    EXPECT_EQ(other.GetLinetypeTable()->ImportLinetype(*lt), copy);
}

}  // namespace
