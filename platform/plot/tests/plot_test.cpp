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
    EXPECT_EQ(steps[0].text, "SVG");
    EXPECT_EQ(steps[4].numbers, std::vector<double>{double(0xEBF5FB)});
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

TEST(PlotTest, HostileTextsEndWithoutExhaustingTheStack) {
    const std::string deep = "$" + std::string(100000, '{') + "x" + std::string(100000, '}') + "$";
    const std::string fracs = [] {
        std::string s = "$";
        for (int i = 0; i < 3000; ++i) s += "\\frac{";
        return s;
    }();
    for (const std::string& text : {deep, fracs, std::string("$x^^^^_"), std::string("\\"),
                                    std::string("$\\sqrt"), std::string("\xff\xfe$\xc3")}) {
        const plot::TexBox box = plot::LayoutText(text, 50, true, plot::Face::Serif);
        EXPECT_GE(box.width, 0);
    }
}

}  // namespace
