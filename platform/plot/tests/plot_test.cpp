// The plot's steps, its bounded SVG document and the TeX subset's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plot/plot.h"
#include "plot/tex_layout.h"

namespace {

// A whole plot of one text on a filled page into a buffer of `bytes`.
std::string PlotText(const std::string& text, std::size_t bytes, plot::Plot* out = nullptr) {
    plot::Plot p;
    p.SetOutputFormat("SVG");
    p.SetMemoryOutput(bytes, 1);
    p.Begin();
    p.SetPage(2000, 800);
    p.FillPage(plot::Plot::ColourNumber(235 / 255.f, 245 / 255.f, 251 / 255.f));
    p.UseComplexFont();
    p.SetHeight(40);
    p.SetTexMode("on");
    p.SetRgb(211 / 255.f, 84 / 255.f, 0);
    p.Message(text, 50, 60);
    p.End();
    std::string svg(bytes, 'x');
    p.CopySvg(svg.data(), svg.size());
    svg.resize(svg.find('\0'));
    if (out) *out = p;
    return svg;
}

TEST(PlotTest, ObserverSeesEveryStepWithItsArguments) {
    std::vector<plot::Step> steps;
    plot::SetStepObserver([&](const plot::Step& s) { steps.push_back(s); });
    PlotText("A", 4096);
    plot::SetStepObserver(nullptr);
    std::vector<std::string> names;
    for (const auto& s : steps) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"metafl", "memory", "disini", "page", "pagfll", "complx", "height",
                                               "texmod", "setrgb", "messag", "disfin", "copy"}));
    // Each step carries the arguments PlotText gave it; the page's colour
    // number packs the channels 235, 245, 251 red first.
    EXPECT_EQ(steps[0].text, "SVG");
    EXPECT_EQ(steps[3].numbers, (std::vector<double>{2000, 800}));
    EXPECT_EQ(steps[4].numbers, std::vector<double>{235.0 * 65536 + 245 * 256 + 251});
    EXPECT_EQ(steps[6].numbers, std::vector<double>{40});
    EXPECT_EQ(steps[7].text, "on");
    ASSERT_EQ(steps[8].numbers.size(), 3u);
    EXPECT_FLOAT_EQ(float(steps[8].numbers[0]), 211 / 255.f);
    EXPECT_FLOAT_EQ(float(steps[8].numbers[1]), 84 / 255.f);
    EXPECT_EQ(steps[8].numbers[2], 0);
    EXPECT_EQ(steps[9].text, "A");
    EXPECT_EQ(steps[9].numbers, (std::vector<double>{50, 60}));
}

TEST(PlotTest, DocumentIsWholeSvgOfThePage) {
    const std::string svg = PlotText("$x^2$", 1 << 20);
    EXPECT_NE(svg.find("width=\"700\" height=\"280\" viewBox=\"0 0 2000 800\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<rect width=\"2000\" height=\"800\" fill=\"#EBF5FB\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<path fill=\"#D35400\" d=\"M"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(PlotTest, TextsThatDoNotFitAreLeftOutAndTheCopyNeverOverruns) {
    plot::Plot p;
    // Room for the page but not for the text's paths.
    const std::string svg = PlotText("$\\sum_{i=1}^n x_i$", 700, &p);
    EXPECT_EQ(p.DroppedTexts(), 1);
    EXPECT_EQ(svg.find("<path"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

    // A smaller caller buffer gets a cut, NUL-ended copy, nothing past it.
    char small[16];
    std::memset(small, 'x', sizeof small);
    p.CopySvg(small, 10);
    EXPECT_EQ(std::string(small), svg.substr(0, 9));
    EXPECT_EQ(small[10], 'x');
    // A buffer too small for even the page: nothing but the NUL.
    plot::Plot tiny;
    const std::string none = PlotText("A", 64, &tiny);
    EXPECT_EQ(none, "");
}

// Every formula the program shows, and the floor-level text.
TEST(PlotTest, ProgramFormulasUseOnlyTheSubset) {
    const char* formulas[] = {"$\\overline{x} = \\frac{1}{n} \\sum_{i=1}^n x_i$",
                              "$\\cos \\phi = \\frac{x}{\\sqrt{x^2 + y^2}}$",
                              "$\\lim_{x \\to \\infty} (1 + \\frac{1}{x})^x = e$",
                              "$\\int \\frac{dx}{\\sqrt{1+x^2}} = {\\rm arsinh} x + C$",
                              "$\\overline{P_1P_2} = \\sqrt{(x_2-x_1)^2 + (y_2-y_1)^2}$",
                              "$\\Gamma(x) = \\int_0^\\infty e^{-t}t^{x-1}dt$"};
    for (const char* f : formulas) {
        const plot::TexBox box = plot::LayoutText(f, 50, true, plot::Face::Serif);
        EXPECT_EQ(box.unknown, 0) << f;
        EXPECT_GT(box.width, 100) << f;
        for (const auto& g : box.glyphs) EXPECT_NE(g.code, char32_t(0xFFFD)) << f;
    }
    EXPECT_EQ(plot::LayoutText("$\\foo x$", 50, true, plot::Face::Serif).unknown, 1);
}

TEST(PlotTest, FractionsScriptsAndRomanAreLaidOutAsTexDoes) {
    // \frac: numerator above the bar, denominator below, both smaller.
    const plot::TexBox frac = plot::LayoutText("$\\frac{1}{n}$", 100, true, plot::Face::Serif);
    ASSERT_EQ(frac.glyphs.size(), 2u);
    ASSERT_EQ(frac.rules.size(), 1u);
    EXPECT_GT(frac.glyphs[0].y, frac.rules[0].y);
    EXPECT_LT(frac.glyphs[1].y, frac.rules[0].y);
    EXPECT_NEAR(frac.glyphs[0].sx, 70, 1e-9);
    // x^2_i: the script rises, the subscript falls.
    const plot::TexBox scripts = plot::LayoutText("$x^2_i$", 100, true, plot::Face::Serif);
    ASSERT_EQ(scripts.glyphs.size(), 3u);
    EXPECT_EQ(scripts.glyphs[0].face, plot::Face::SerifItalic);
    EXPECT_GT(scripts.glyphs[1].y, 0);
    EXPECT_LT(scripts.glyphs[2].y, 0);
    // \rm sets the rest of its group upright; letters outside stay italic.
    const plot::TexBox rm = plot::LayoutText("${\\rm ab} c$", 100, true, plot::Face::Serif);
    ASSERT_EQ(rm.glyphs.size(), 3u);
    EXPECT_EQ(rm.glyphs[0].face, plot::Face::Serif);
    EXPECT_EQ(rm.glyphs[2].face, plot::Face::SerifItalic);
    // Outside $...$ and without TeX mode everything is plain text.
    const plot::TexBox plain = plot::LayoutText("a_b", 100, false, plot::Face::Sans);
    EXPECT_EQ(plain.glyphs.size(), 3u);
}

// Groups nested deeper than the limit are left out, the rest of the text
// kept; texts past the byte limit are cut there; broken texts lay out what
// they hold, all without exhausting the stack.
TEST(PlotTest, HostileTextsEndWithoutExhaustingTheStack) {
    const auto nested = [](int depth) {
        return "$a" + std::string(std::size_t(depth), '{') + "x" + std::string(std::size_t(depth), '}') + "b$";
    };
    const auto codes = [](const std::string& text) {
        std::u32string out;
        for (const plot::PlacedGlyph& g : plot::LayoutText(text, 50, true, plot::Face::Serif).glyphs) out += g.code;
        return out;
    };
    // Inside the limit of 32 the x is drawn; deeper it is left out, and the
    // b after the group still is.
    EXPECT_EQ(codes(nested(plot::kMaxTexDepth - 2)), U"axb");
    EXPECT_EQ(codes(nested(plot::kMaxTexDepth + 8)), U"ab");
    // 100000 braces: the text is cut at 8192 bytes, before the x.
    EXPECT_EQ(codes("$a" + std::string(100000, '{') + "x" + std::string(100000, '}') + "$"), U"a");
    std::string fracs = "$";
    for (int i = 0; i < 3000; ++i) fracs += "\\frac{";
    EXPECT_EQ(codes(fracs + "y"), U"");
    EXPECT_EQ(codes("$x^^^^_"), U"x");
    EXPECT_EQ(codes("$\\sqrt"), U"\u221A") << "the radical sign over nothing";
    const plot::TexBox broken = plot::LayoutText("\xff\xfe$\xc3", 50, true, plot::Face::Serif);
    EXPECT_GE(broken.width, 0);
}

}  // namespace
