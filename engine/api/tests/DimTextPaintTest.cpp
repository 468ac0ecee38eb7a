// Dimension and leader texts as a user sees them in the block pictures: the
// same glyphs as a single-line text of the same font and height (strokes
// for stroke fonts, filled outlines for TrueType), each in its entity's own
// colour whatever was filled before, and the signs and Latin-1 letters of
// the built-in stroke fonts drawn as themselves, not as boxes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "PictureTestSupport.h"
#include "database/props/Color.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/dims/DrDbDim.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/text/DrDbText.h"

namespace {

constexpr double kHeight = 20.0;  // text height in drawing units
constexpr int kScale = 4;         // pixels per drawing unit

// The block's picture of r at kScale pixels per unit.
Picture Rasterize(DrDbBlock* block, const Rect& r) { return ::Rasterize(block, r, kScale); }

class DimTextPaint : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        RegisterEntityClasses();
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        BuildFontCatalogue();
        drawing = std::make_unique<DrDrawing>();
    }
    void TearDown() override {
        drawing.reset();
        DrFontCatalogue::Get().Init();
        ApiWindowTest::TearDown();
    }
    // An empty drawing whose current text style is in font, and the current
    // dimension style on it: texts kHeight high, set off by 8 from their
    // lines.
    void UseFont(const char16_t* font, bool trueType) {
        drawing->Reset();
        model = drawing->GetModelSpace();
        DrDbTextStyle* text = drawing->GetTextStyleTable()->AddStyle(font, font, trueType);
        text->UpdateFont();
        drawing->GetTextStyleTable()->SetCurrent(text);
        DrDbDimStyle* dim = drawing->GetDimStyleTable()->GetCurrentStyle();
        dim->SetTextStyle(text);
        dim->SetTextHeight(kHeight);
        dim->SetTextOffset(8.0);
    }
    // A single-line text kHeight high; filled, so that TrueType glyphs
    // fill as the dimension's do.
    DrDbText* AddText(const char16_t* text, double x, double y) {
        auto* t = static_cast<DrDbText*>(drBlockAddText(model, text, x, y));
        if (!t) return nullptr;
        t->SetHeight(kHeight);
        drPropPutBool(t, 5008, 1);
        return t;
    }
    // A horizontal dimension from (x, 0) to (x + 200, 0) with its line at
    // y = 30 and the text override; the picture of the text above the line.
    DrDbDim* AddDim(const char16_t* text, double x) {
        return static_cast<DrDbDim*>(drBlockAddDimHor(model, x, 0, x + 200, 0, 30, text));
    }
    Ink DimTextInk(double x) { return InkOf(Rasterize(model, {x + 20, 32, x + 180, 70})); }
    // A leader from (x, -60) to its text centred at (x + 150, 0), aligned
    // left, and the rectangle of its text (right of the landing, which ends
    // the text gap of 8 before the text).
    DrDbEntity* AddLeader(const char16_t* text, double x) {
        return static_cast<DrDbEntity*>(drBlockAddLeader(model, text, x + 150, 0, 10, x, -60, 0, 1));
    }
    static Rect LeaderText(const DrDbEntity& leader, double x) {
        const double right = leader.GetExtents().xmax;
        return {2 * (x + 150) - right - 3, -15, right + 3, 15};
    }

    std::unique_ptr<DrDrawing> drawing;
    DrDbBlock* model = nullptr;
};

struct FontCase {
    const char16_t* font;
    bool trueType;
};
const FontCase kFonts[] = {{u"simplex", false}, {u"complex", false}, {u"DejaVu Sans", true}};

// The database's colour (COLORREF order) of a picture's 0xRRGGBB.
int32_t ColorRef(uint32_t rgb) { return MakeRGB(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

std::string Narrow(const char16_t* s) { return std::string(s, s + std::char_traits<char16_t>::length(s)); }

void SavePicture(const Picture& p, const std::string& name) {
    // Kept for a look when FERRO_KEEP_PICTURES names a folder.
    const char* folder = std::getenv("FERRO_KEEP_PICTURES");
    if (!folder || p.width == 0) return;
    std::vector<uint8_t> rgb;
    for (uint32_t c : p.rgb) rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
        std::fwrite(rgb.data(), 1, rgb.size(), f);
        std::fclose(f);
    }
}

// The same ink within a pixel, and the same size within two.
void ExpectSameText(const Picture& drawn, const Picture& reference, const std::string& name) {
    SCOPED_TRACE(name);
    SavePicture(drawn, name);
    SavePicture(reference, name + "_text");
    const Ink ink = InkOf(drawn), expected = InkOf(reference);
    ASSERT_GT(expected.Count(), 500u);
    EXPECT_NEAR(ink.width, expected.width, 2);
    EXPECT_NEAR(ink.height, expected.height, 2);
    EXPECT_GT(Agreement(ink, expected), 0.97);
}

}  // namespace

TEST_F(DimTextPaint, DimensionAndLeaderTextsLookLikeTheSingleLineText) {
    for (const FontCase& f : kFonts) {
        SCOPED_TRACE(Narrow(f.font));
        UseFont(f.font, f.trueType);
        AddDim(u"61,03", 0);
        const DrDbEntity* leaderEntity = AddLeader(u"Leader note", 400);
        ASSERT_NE(leaderEntity, nullptr);
        AddText(u"61,03", 0, 200);
        AddText(u"Leader note", 400, 200);

        ExpectSameText(Rasterize(model, {20, 32, 180, 70}), Rasterize(model, {-5, 190, 150, 230}),
                       "dim_" + Narrow(f.font));
        ExpectSameText(Rasterize(model, LeaderText(*leaderEntity, 400)), Rasterize(model, {395, 190, 640, 230}),
                       "leader_" + Narrow(f.font));
    }
}

TEST_F(DimTextPaint, TextsKeepTheirOwnColourAfterAFilledEntity) {
    constexpr uint32_t kMagenta = 0xFF00FF, kRed = 0xFF0000, kGreen = 0x00C800;
    for (const FontCase& f : kFonts) {
        SCOPED_TRACE(Narrow(f.font));
        UseFont(f.font, f.trueType);
        DrDbLayer* notes = drawing->GetLayerTable()->AddLayer(u"Notes", ColorRef(kGreen), nullptr, 0);
        ASSERT_NE(notes, nullptr);

        // The magenta rectangle is painted first; the texts after it.
        DrHandle rect = drBlockAddRect(model, 0, -200, 50, 50, 0, 1);
        ASSERT_NE(rect, nullptr);
        drPropPutInt(rect, 5005, ColorRef(kMagenta));
        drPropPutInt(rect, 5014, ColorRef(kMagenta));
        DrDbDim* dim = AddDim(u"61,03", 0);
        ASSERT_NE(dim, nullptr);
        drPropPutInt(dim, 5005, ColorRef(kRed));
        DrDbEntity* leader = AddLeader(u"Leader note", 400);
        ASSERT_NE(leader, nullptr);
        leader->SetLayer(notes);  // ByLayer: the layer's green

        for (const auto& [picture, colour] :
             {std::pair{Rasterize(model, {20, 32, 180, 70}), kRed}, std::pair{Rasterize(model, LeaderText(*leader, 400)), kGreen}}) {
            const uint32_t background = picture.At(0, 0);
            size_t own = 0, ink = 0, magenta = 0;
            for (uint32_t c : picture.rgb) {
                if (c == background) continue;
                ++ink;
                own += c == colour;
                magenta += c == kMagenta;
            }
            EXPECT_GT(ink, 500u);
            EXPECT_EQ(magenta, 0u);
            EXPECT_GT(double(own), 0.9 * double(ink));
        }
    }
}

TEST_F(DimTextPaint, StrokeFontSignsAndLettersAreNoBoxes) {
    UseFont(u"simplex", false);
    // A character no built-in font has draws the box.
    AddText(u"\\U+4E00", 0, 0);
    const Ink box = InkOf(Rasterize(model, {-5, -10, 45, 30}));
    ASSERT_GT(box.Count(), 100u);
    const char16_t* texts[] = {u"%%d", u"%%p", u"%%c", u"\u00C4", u"\u00D6", u"\u00DC",
                               u"\u00E4", u"\u00F6", u"\u00FC", u"\u00DF"};
    double x = 100;
    for (const char16_t* t : texts) {
        SCOPED_TRACE(Narrow(t));
        AddText(t, x, 0);
        const Picture p = Rasterize(model, {x - 5, -10, x + 45, 30});
        SavePicture(p, "sign_" + std::to_string(int(x)));
        const Ink ink = InkOf(p);
        EXPECT_GT(ink.Count(), 20u);
        EXPECT_LT(Agreement(ink, box), 0.5);
        x += 100;
    }
    // The degree sign is a small ring at the top of the text.
    const Picture degree = Rasterize(model, {95, -10, 145, 30});
    const Ink ring = InkOf(degree);
    EXPECT_LT(ring.height, int(0.5 * kHeight * kScale));
    EXPECT_LT(ring.width, int(0.5 * kHeight * kScale));
    int top = degree.height;
    for (int y = 0; y < degree.height && top == degree.height; ++y)
        for (int xx = 0; xx < degree.width; ++xx)
            if (degree.At(xx, y) != degree.At(0, 0)) top = y;
    // 30 units above the picture's bottom edge lies the text's top (y = 20).
    EXPECT_NEAR(top, (30 - kHeight) * kScale, 2 * kScale);
}

TEST_F(DimTextPaint, SvgTextsAreStrokedOrFilledInTheirOwnColour) {
    for (const FontCase& f : kFonts) {
        SCOPED_TRACE(Narrow(f.font));
        UseFont(f.font, f.trueType);
        DrDbDimStyle* style = drawing->GetDimStyleTable()->GetCurrentStyle();
        style->SetFirstArrowKind(19);  // no arrowheads: the text is all that fills
        style->SetSecondArrowKind(19);
        DrHandle rect = drBlockAddRect(model, 100, 150, 50, 50, 0, 1);
        drPropPutInt(rect, 5005, ColorRef(0xFF00FF));
        drPropPutInt(rect, 5014, ColorRef(0xFF00FF));
        DrDbDim* dim = AddDim(u"61,03", 0);
        drPropPutInt(dim, 5005, ColorRef(0xFF0000));

        ASSERT_GT(drBlockRasterizeKWRenM(model, "Do_Not_Save", -10, -10, 210, 210, 440, 0, 10, 1, 1.0), 0);
        std::vector<char> text(static_cast<size_t>(drBlockGetSVGText(nullptr)));
        ASSERT_EQ(drBlockGetSVGText(text.data()), 1);
        const std::string svg(text.data());
        // Every element after the rectangle's belongs to the dimension.
        const size_t magenta = svg.rfind("rgb(255,0,255)");
        ASSERT_NE(magenta, std::string::npos);
        const std::string after = svg.substr(svg.find('>', magenta));
        size_t paths = 0;
        for (size_t at = after.find("<path"); at != std::string::npos; at = after.find("<path", at + 1)) ++paths;
        if (f.trueType) {
            EXPECT_GE(paths, 1u);  // the glyphs, filled in red
            EXPECT_NE(after.find("fill=\"rgb(255,0,0)\""), std::string::npos);
        } else {
            EXPECT_EQ(paths, 0u);  // strokes only
            EXPECT_NE(after.find("<polyline"), std::string::npos);
        }
        EXPECT_EQ(after.find("rgb(255,0,255)"), std::string::npos);
    }
}
