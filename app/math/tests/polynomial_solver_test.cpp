// The polynomial solver window headless: its start state, a solve as the tab
// or the Solve button runs it, fewer roots, a refused degree, the rows it
// draws and its layout.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "math/CPolynomSolverWndAF.h"
#include "math/PolynomialSolverCore.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

class PolynomialSolverWindow : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASS host;
        host.lpfnWndProc = &os::DefWindowProc;
        host.lpszClassName = u"PolynomialSolverHost";
        os::RegisterClass(&host);
        pane = os::CreateWindowEx(0, u"PolynomialSolverHost", u"", os::WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_TRUE(pane);
        tool.Reporter() = [this](int index, int kind) {
            calls.emplace_back(index, kind);
            return 0;
        };
        ASSERT_TRUE(tool.Create(nullptr, pane, 23, kWidth, kHeight));
        tool.SetTitle();
    }
    void TearDown() override { os::DestroyWindow(pane); }

    // The texts each row draws, and where the picture row's image goes.
    std::vector<std::vector<std::u16string>> DrawnRows(std::vector<os::Point>* positions = nullptr) {
        os::DcRecording rec;
        os::SetRecorderForNewDcs(&rec);
        os::InvalidateRect(tool.DisplayList(), nullptr, true);
        os::UpdateWindow(tool.DisplayList());
        os::SetRecorderForNewDcs(nullptr);
        std::vector<std::vector<std::u16string>> rows(tool.RowCount());
        for (const os::DcCall& c : rec.calls) {
            if (c.op != os::DcOp::TextOut) continue;
            const int row = c.points.front().y / kPolyRowHeight;
            EXPECT_EQ(c.textColor, os::RGB(150, 0, 220));
            EXPECT_EQ(std::u16string(c.font.lfFaceName), u"MS Sans Serif");
            if (row >= 0 && row < tool.RowCount()) rows[row].push_back(c.text);
            if (positions) positions->push_back(c.points.front());
        }
        return rows;
    }

    static constexpr int kWidth = 560;
    static constexpr int kHeight = 400;
    os::headless::Session session;
    os::HWND pane = nullptr;
    CPolynomSolverWndAF tool;
    std::vector<std::pair<int, int>> calls;
};

TEST_F(PolynomialSolverWindow, BeforeTheFirstSolveEightZeroRoots) {
    EXPECT_EQ(std::u16string(tool.Frame().title), u"POLYNOMIAL SOLVER");
    EXPECT_EQ(tool.RowCount(), 3);
    EXPECT_EQ(tool.RowNames(), (std::vector<std::string>{"PolyDisp-0", "PolyDisp-1", "PolyDisp-2"}));
    EXPECT_EQ(os::SendMessage(tool.DisplayList(), os::LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(os::GetWindowTextString(tool.RootsEdit()), u" ");
    EXPECT_EQ(os::GetWindowTextString(tool.ExpressionEdit()),
              u"Cn*x^n + Cn-1*x^(n-1) + ... ...  C1*x + C0 = 0;  n<=100 ");
    EXPECT_FALSE(os::IsWindowEnabled(tool.ExpressionEdit()));
    EXPECT_EQ(os::ImageList_GetImageCount(tool.ImageList()), 8) << "the bulb pictures, off and on";
    // Image 0, which the picture row shows, is the switched-off bulb: grey glass, no yellow.
    const auto bulb = os::ui::ImageListPicture(tool.ImageList(), 0, nullptr);
    ASSERT_TRUE(bulb);
    EXPECT_EQ(bulb->Get(20, 9), 0xD6DAE0u);
    const auto lit = os::ui::ImageListPicture(tool.ImageList(), 1, nullptr);
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->Get(20, 9) >> 16, 0xFFu) << "the lit bulb's glass is yellow";
    std::vector<os::Point> at;
    const auto rows = DrawnRows(&at);
    EXPECT_TRUE(rows[0].empty());
    ASSERT_EQ(rows[1].size(), 4u);
    EXPECT_EQ(rows[1][0], u"Soln-0: {0.0, 0.0i}; ");
    EXPECT_EQ(rows[2][3], u"Soln-7: {0.0, 0.0i}; ");
    // Two roots a line, at left + 2 and left + 162, lines at top + 1 and top + 23.
    ASSERT_GE(at.size(), 4u);
    EXPECT_EQ(at[0], (os::Point{2, kPolyRowHeight + 1}));
    EXPECT_EQ(at[1], (os::Point{162, kPolyRowHeight + 1}));
    EXPECT_EQ(at[2], (os::Point{2, kPolyRowHeight + 23}));
    EXPECT_EQ(at[3], (os::Point{162, kPolyRowHeight + 23}));
}

TEST_F(PolynomialSolverWindow, ChoosingTheTabSolvesTheSample) {
    EXPECT_TRUE(tool.Update(kPolynomSolverToolIndex));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{8, 0}}));
    EXPECT_EQ(os::GetWindowTextString(tool.RootsEdit()),
              u"(0.0641, 0.0i); (-0.7095, 0.7071i); (-0.7095, -0.7071i); (0.7045, 0.7072i); (0.7045, -0.7072i); "
              u"(4.5973, 0.0i); (-2.1257, 4.1482i); (-2.1257, -4.1482i); ");
    const auto rows = DrawnRows();
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"Soln-0: {0.0641, 0.0i}; ", u"Soln-1: {-0.7095, 0.7071i}; ",
                                                    u"Soln-2: {-0.7095, -0.7071i}; ", u"Soln-3: {0.7045, 0.7072i}; "}));
    EXPECT_EQ(rows[2][3], u"Soln-7: {-2.1257, -4.1482i}; ");
    // The Solve button solves again without calling back; the defaults stay.
    os::SetWindowText(tool.RootsEdit(), u"typed");
    os::headless::Click(tool.SolveButton(), 5, 5);
    os::headless::PumpMessages();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(os::GetWindowTextString(tool.RootsEdit()).substr(0, 16), u"(0.0641, 0.0i); ");
}

TEST_F(PolynomialSolverWindow, FewerRootsShowOnlyThoseFound) {
    tool.Solve();
    tool.SetPolynomial(2, {1, 0, 1});
    tool.Solve();
    tool.FillDisplayList();
    EXPECT_EQ(tool.RootCount(), 2);
    EXPECT_EQ(tool.Degree(), 2) << "the finder works on a copy of the degree";
    EXPECT_EQ(os::GetWindowTextString(tool.RootsEdit()), u"(-0.0, 1.0i); (-0.0, -1.0i); ");
    const auto rows = DrawnRows();
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"Soln-0: {-0.0, 1.0i}; ", u"Soln-1: {-0.0, -1.0i}; "}));
    EXPECT_TRUE(rows[2].empty()) << "no stale roots of the earlier solve";
}

TEST_F(PolynomialSolverWindow, ARefusedDegreeIsToldAndKeepsTheRoots) {
    tool.Solve();
    std::vector<double> leadingZero = tool.Coefficients();
    leadingZero[0] = 0.0;
    tool.SetPolynomial(tool.Degree(), leadingZero);
    std::u16string text;
    os::script::on(u"Enum Int Value: Update_Output_Unit_Value()")
        .run([&text](os::HWND box) { text = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText)); })
        .click(os::IDOK);
    testing::internal::CaptureStdout();
    tool.Solve();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nThe leading coefficient is zero. No further action taken. Program terminated.\n");
    EXPECT_EQ(text, u"Degree had a value <= 0");
    EXPECT_EQ(os::GetWindowTextString(tool.RootsEdit()), u"");
    EXPECT_EQ(tool.RootCount(), 8);
    EXPECT_NEAR(tool.RootsReal()[5], 4.5973, 1e-4);
}

TEST_F(PolynomialSolverWindow, LayoutAsCreatedAndAfterAResize) {
    const auto placed = [this](os::HWND control) {
        os::Rect r;
        os::GetWindowRect(control, &r);
        os::Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        os::MapWindowPoints(nullptr, tool.Frame().window, corners, 2);
        return os::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    };
    EXPECT_EQ(placed(tool.OutputBox()), (os::Rect{10, 32, kWidth - 10, 32 + kHeight - 164}));
    EXPECT_EQ(placed(tool.InputBox()), (os::Rect{10, kHeight - 120, kWidth - 10, kHeight - 8}));
    EXPECT_EQ(placed(tool.SolveButton()), (os::Rect{kWidth - 96, 3, kWidth - 52, 21}));
    tool.Resize(23, 500, 300);
    EXPECT_EQ(placed(tool.OutputBox()), (os::Rect{10, 32, 490, 32 + 300 - 160}));
    EXPECT_EQ(placed(tool.DisplayList()), (os::Rect{18, 56, 482, 56 + 300 - 192}));
    EXPECT_EQ(placed(tool.InputBox()), (os::Rect{10, 300 - 116, 490, 300 - 8}));
    EXPECT_EQ(placed(tool.RootsEdit()), (os::Rect{18, 300 - 36, 482, 300 - 16}));
}

}  // namespace
