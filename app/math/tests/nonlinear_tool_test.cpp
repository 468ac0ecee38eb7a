// The non-linear solver and design information windows, headless: the start
// state, a run against a fake bridge (short and long answers, Windows-1252
// lines, failures), the banner row, and the one picture the design
// information window owns and where it is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "graphics/samples/TextBanner.h"
#include "math/CDesInfoWndAF.h"
#include "math/CNonLinSolverWndAF.h"
#include "math/MathToolsCore.h"
#include "math/PolynomialSolverCore.h"
#include "math_test_support.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

// Answers each operation from its table, or throws; counts live answers.
class TableBridge final : public MathBridge {
public:
    std::vector<std::string> latex{"$\\frac{A}{B}$", "$\\frac{A}{B} \\cdot 5$"};
    std::vector<std::string> system{"x = 0.68", "y = 0.39", "z = 0.62", "r0 = 1e-17", "r1 = 0", "r2 = 2e-17"};
    bool fail = false;
    int live = 0;

    const char** Run(Operation operation, char** data, int n) override {
        if (fail) throw std::runtime_error("managed library not loaded");
        ++live;
        return mathtest::NewAnswer(operation == Operation::FormulaToLatex ? latex : system, data, n);
    }
    int LineCount(const char* const* lines) override { return mathtest::AnswerCount(lines); }
    void Release(const char** lines) override {
        mathtest::DeleteAnswer(lines);
        --live;
    }
};

// A banner of 500 x 60 pixels of one colour, in place of the SVG rasteriser.
std::uint8_t* FakeBanner(char*, int* width, int* height, float) {
    *width = 500;
    *height = 60;
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(500 * 60 * 4));
    for (int i = 0; i < 500 * 60; ++i) {
        pixels[4 * i] = 10;
        pixels[4 * i + 1] = 200;
        pixels[4 * i + 2] = 30;
        pixels[4 * i + 3] = 255;
    }
    return pixels;
}

class NonLinearTool : public ::testing::Test {
protected:
    void SetUp() override {
        saved = BannerRasterizerHook();
        BannerRasterizerHook() = &FakeBanner;
        pane = mathtest::CreateHost(u"NonLinearHost");
        ASSERT_TRUE(pane);
        tool.SetBridge(&fake);
        tool.Reporter() = [this](int index, int kind) {
            calls.emplace_back(index, kind);
            return 0;
        };
        ASSERT_TRUE(tool.Create(nullptr, pane, 23, 560, 360));
        tool.SetTitle();
    }
    void TearDown() override {
        os::DestroyWindow(pane);
        BannerRasterizerHook() = saved;
        EXPECT_EQ(fake.live, 0) << "every answer is released";
    }
    // The list's first row as drawn: its blits and texts.
    os::DcRecording Drawn() {
        os::DcRecording rec;
        os::SetRecorderForNewDcs(&rec);
        const os::HWND list = tool.Control(kPolyDisplayListId);
        os::InvalidateRect(list, nullptr, true);
        os::UpdateWindow(list);
        os::SetRecorderForNewDcs(nullptr);
        return rec;
    }
    std::vector<std::u16string> Texts(const os::DcRecording& rec) {
        std::vector<std::u16string> texts;
        for (const os::DcCall& c : rec.calls)
            if (c.op == os::DcOp::TextOut) texts.push_back(c.text);
        return texts;
    }

    BannerRasterizer saved = nullptr;
    os::headless::Session session;
    os::HWND pane = nullptr;
    TableBridge fake;
    CNonLinSolverWndAF tool;
    std::vector<std::pair<int, int>> calls;
};

TEST_F(NonLinearTool, BeforeTheFirstRun) {
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kPolyExpressionEditId)), u"abs((2 * x)  - 1)");
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kPolyRootsEditId)), u" ");
    EXPECT_EQ(os::SendMessage(tool.Control(kPolyDisplayListId), os::LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(tool.RowNames()[2], "NolLinDisp-2");
    EXPECT_EQ(Texts(Drawn()), (std::vector<std::u16string>{u"Var-0: \"x\"; ", u"Eqn-0: \"x^2+y^2+z^2-1\"; ",
                                                           u"Var-1: \"y\"; ", u"Eqn-1: \"x^2+y^2-z\"; ",
                                                           u"Var-2: \"z\"; ", u"Eqn-2: \"-x+2*y^2+z^2\"; "}));
    int pictureWidth = 0, pictureHeight = 0;
    ASSERT_TRUE(tool.ImageList());
    EXPECT_TRUE(os::ImageList_GetIconSize(tool.ImageList(), &pictureWidth, &pictureHeight));
    EXPECT_EQ(pictureWidth, 32) << "the bulbs";
    EXPECT_EQ(NonLinSolverControlRect(kPolySolveButtonId, 560, 360, false), (os::Rect{440, 3, 508, 21}));
    EXPECT_EQ(NonLinSolverControlRect(kPolySolveButtonId, 560, 360, true), (os::Rect{464, 3, 508, 21}));
}

TEST_F(NonLinearTool, ARunShowsTheBannerAndTheAnswers) {
    fake.system[4] = "r1 = 2\xB0";  // Windows-1252
    fake.system[3] = "r0 = 1.1102230246251565e-16";
    EXPECT_TRUE(tool.Update(9));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{9, 0}}));
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kPolyExpressionEditId)), u"$\\frac{A}{B}$");
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kPolyRootsEditId)), u"$\\frac{A}{B} \\cdot 5$");
    int w = 0, h = 0;
    ASSERT_TRUE(os::ImageList_GetIconSize(tool.ImageList(), &w, &h));
    EXPECT_EQ(w, kBannerWidth);
    EXPECT_EQ(h, kBannerHeight);
    EXPECT_EQ(os::ImageList_GetImageCount(tool.ImageList()), 4);
    const std::vector<std::u16string> texts = Texts(Drawn());
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], u"Var-0: \"x = 0.68\"; ");
    EXPECT_EQ(texts[3], u"Eqn-1: \"r1 = 2\u00B0\"; ");
    EXPECT_EQ(texts[1], u"Eqn-0: \"r0 = 1.110223025e-16\"; ") << "a number that fits the row";

    // Four lines: lines 4 and 5 keep the equations. Nine: only six slots are read.
    fake.system.resize(4);
    tool.Update(9);
    EXPECT_EQ(tool.SystemLines(),
              (std::vector<std::string>{"x = 0.68", "y = 0.39", "z = 0.62", "r0 = 1.1102230246251565e-16", "x^2+y^2-z",
                                        "-x+2*y^2+z^2"}));
    fake.system.assign(9, "long");
    tool.Update(9);
    EXPECT_EQ(tool.SystemLines(), std::vector<std::string>(6, "long"));

    // One conversion line: no LaTeX is read past it.
    fake.latex.resize(1);
    tool.Update(9);
    EXPECT_EQ(tool.FormulaText(), "$\\frac{A}{B}$");
    EXPECT_EQ(tool.LatexText(), "");
    fake.latex.clear();
    tool.Update(9);
    EXPECT_EQ(tool.FormulaText(), "A*x^2/(m-1)!+B*e^sin(y+1)/n!+C*log{n+m}(z^2)*7");
}

TEST_F(NonLinearTool, AFailingBridgeShowsOneBoxAndKeepsTheShownTexts) {
    tool.Update(9);
    fake.fail = true;
    int boxes = 0;
    std::u16string text;
    os::script::on(u"Math Tools")
        .run([&](os::HWND box) {
            ++boxes;
            text = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText));
        })
        .click(os::IDOK);
    os::SendMessage(tool.Frame().window, os::WM_COMMAND, os::MAKEWPARAM(kPolySolveButtonId, os::BN_CLICKED), 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(text.find(u"managed library not loaded"), std::u16string::npos);
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kPolyRootsEditId)), u"$\\frac{A}{B} \\cdot 5$");
    EXPECT_EQ(tool.SystemLines()[0], "x = 0.68");
}

TEST(DesignInformation, OwnsOnePictureAndDrawsItBelowTheCaption) {
    os::headless::Session session;
    const os::HWND pane = mathtest::CreateHost(u"DesInfoHost");
    {
        CDesInfoWndAF tool;
        ASSERT_TRUE(tool.Create(nullptr, pane, 23, 480, 360));
        tool.SetTitle();
        EXPECT_EQ(std::u16string(tool.Frame().title), u"DESIGN INFORMATIO");
        std::vector<os::HBITMAP> given;
        for (int i = 0; i < 4; ++i) {  // each tab choice hands over a new picture
            given.push_back(os::CreateBitmap(500, 300, 1, 32, nullptr));
            tool.SetPicture(given.back());
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(os::GetObjectType(given[i]), 0u) << "released " << i;
        EXPECT_NE(os::GetObjectType(given[3]), 0u);
        EXPECT_EQ(tool.Picture(), given[3]);

        // Where the picture fits it is drawn at its size; in a lower window
        // it shrinks, keeping its shape, rather than losing its bottom.
        const auto blits = [&tool] {
            os::DcRecording rec;
            os::SetRecorderForNewDcs(&rec);
            os::InvalidateRect(tool.Frame().window, nullptr, false);
            os::UpdateWindow(tool.Frame().window);
            os::SetRecorderForNewDcs(nullptr);
            std::vector<os::Rect> drawn;
            for (const os::DcCall& c : rec.calls) {
                if (c.op != os::DcOp::StretchBlt) continue;
                drawn.push_back(c.rect);
                EXPECT_EQ(c.source, (os::Rect{0, 0, 400, 280}));
            }
            return drawn;
        };
        EXPECT_EQ(blits(), (std::vector<os::Rect>{{20, 32, 420, 312}}));
        tool.Resize(23, 480, 260);
        EXPECT_EQ(blits(), (std::vector<os::Rect>{{20, 32, 340, 256}}));
        tool.Destroy();
        EXPECT_EQ(os::GetObjectType(given[3]), 0u);
        EXPECT_EQ(tool.Picture(), nullptr);
    }
    os::DestroyWindow(pane);
}

}  // namespace
