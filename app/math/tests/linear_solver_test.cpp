// The linear solver: its core (paste parsing, counts, the solve, list texts)
// and its window headless, driven as a user drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "math/CLinSolverWndAF.h"
#include "math/LinearSolverCore.h"
#include "sys/clipboard.h"
#include "tools/ToolWndFrame.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

LinearSystem SystemOf(int n) {
    LinearSystem s;
    ResizeLinearSystem(s, n);
    return s;
}

TEST(LinearSolverCore, PastedTextsAsASpreadsheetCopiesThem) {
    const struct {
        const char16_t* text;
        int n;
        bool accepted;
        std::vector<std::vector<double>> rows;
        std::vector<double> rhs;
    } cases[] = {
        {u"2\t1\t3\r\n1\t3\t5\r\n", 2, true, {{2, 1}, {1, 3}}, {3, 5}},
        {u"2\t\t1\t3\n1\t3\t5", 2, true, {{2, 1}, {1, 3}}, {3, 5}},                 // an empty cell shifts left
        {u"\n\n2\t1\t3\n\n\n1\t3\t5\n\n", 2, true, {{2, 1}, {1, 3}}, {3, 5}},       // empty lines skipped
        {u"1\t2\t3\t9\t9\n4\t5\t6\n7\t8\t9\n", 2, true, {{1, 2}, {4, 5}}, {3, 6}},  // extras ignored
        {u"  -1.5e1\tx\t.25abc\n1\t2\t3", 2, true, {{-15, 0}, {1, 2}}, {0.25, 3}},  // cells without numbers are 0
        {u"2\t1\t3\n", 2, false, {}, {}},                                           // too few lines
        {u"2\t1\n1\t3\t5\n", 2, false, {}, {}},                                     // a short line among the first n
        {u"", 2, false, {}, {}},
        {u"", 0, true, {}, {}},
    };
    for (const auto& c : cases) {
        LinearSystem s = SystemOf(c.n);
        for (auto& row : s.rows) std::fill(row.begin(), row.end(), 7.0);
        const bool accepted = ParseLinearSystemText(c.text, s);
        EXPECT_EQ(accepted, c.accepted) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        if (accepted) {
            EXPECT_EQ(s.rows, c.rows);
            EXPECT_EQ(s.rhs, c.rhs);
        } else if (c.n > 0) {
            EXPECT_EQ(s.rows[0][0], 7.0) << "a refused paste changes nothing";
        }
    }
}

TEST(LinearSolverCore, LongTextsLinesAndCellsAreCutAtTheirBounds) {
    LinearSystem s = SystemOf(1);
    // A cell of 300 digits is read as its first 255; a line of 3000 characters
    // loses what lies past 1999, so its second cell goes.
    std::u16string cell(300, u'1');
    EXPECT_TRUE(ParseLinearSystemText(u"2\t" + cell, s));
    EXPECT_DOUBLE_EQ(s.rhs[0], std::pow(10.0, 254) * 10.0 / 9.0);
    EXPECT_FALSE(ParseLinearSystemText(std::u16string(3000, u' ') + u"1\t2", s));
    // A system of 60 equations with full-precision cells, as a spreadsheet
    // copies it, is taken whole.
    LinearSystem big = SystemOf(60);
    std::u16string sheet;
    for (int r = 0; r < 60; ++r) {
        for (int c = 0; c <= 60; ++c) sheet += (c ? u"\t" : u"") + std::u16string(u"-0.12345678901234567");
        sheet += u"\r\n";
    }
    ASSERT_GT(sheet.size(), kPasteTextLimit);
    EXPECT_TRUE(ParseLinearSystemText(sheet, big));
    EXPECT_EQ(big.rhs[59], -0.12345678901234567);
    // A text past 19999 units is cut for a small system: the second line is lost.
    LinearSystem two = SystemOf(2);
    EXPECT_FALSE(ParseLinearSystemText(u"1\t2\t3" + std::u16string(20000, u' ') + u"\n4\t5\t6", two));
    EXPECT_TRUE(ParseLinearSystemText(u"1\t2\t3" + std::u16string(10000, u' ') + u"\n4\t5\t6", two));
}

TEST(LinearSolverCore, EquationCountReadsLikeTheCLibrary) {
    const std::pair<const char16_t*, long> cases[] = {
        {u"3 abc", 3}, {u"abc", 0}, {u"  +12x", 12}, {u"-4", -4}, {u"", 0}, {u"99999999999999", 2147483647},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(ReadEquationCount(text), n);
}

TEST(LinearSolverCore, SolveResidualsAndSingularMatrices) {
    LinearSystem s = SystemOf(2);
    ASSERT_TRUE(ParseLinearSystemText(u"2\t1\t3\r\n1\t3\t5\r\n", s));
    EXPECT_EQ(SolveLinearSystem(s), 0);
    EXPECT_NEAR(s.solution[0], 0.8, 1e-15);
    EXPECT_NEAR(s.solution[1], 1.4, 1e-15);
    EXPECT_EQ(LinSolverListText(LinSolverList::Solution, 0, s), "X1 = 0.8");
    EXPECT_EQ(LinSolverListText(LinSolverList::Solution, 1, s), "X2 = 1.4");
    for (int i = 0; i < 2; ++i) {
        // The residual is rounding left over, shown with its exponent.
        const std::string error = LinSolverListText(LinSolverList::Error, i, s);
        const std::string head = "Error-" + std::to_string(i + 1) + " = ";
        ASSERT_EQ(error.rfind(head, 0), 0u) << error;
        EXPECT_LT(std::fabs(std::stod(error.substr(head.size()))), 1e-14) << error;
        EXPECT_TRUE(s.residual[i] == 0 || error.find('e') != std::string::npos) << error;
    }

    // The start state: three equations of zeros; pivot 1 is zero.
    LinearSystem zeros = SystemOf(3);
    EXPECT_EQ(SolveLinearSystem(zeros), 1);
    EXPECT_EQ(zeros.solution, std::vector<double>(3, 0.0));
    // A singular system with a right-hand side: the solution stays zero, the
    // residuals are the right-hand side.
    LinearSystem singular = SystemOf(2);
    ASSERT_TRUE(ParseLinearSystemText(u"1\t2\t3\n2\t4\t5", singular));
    EXPECT_EQ(SolveLinearSystem(singular), 2);
    EXPECT_EQ(singular.solution, std::vector<double>(2, 0.0));
    EXPECT_EQ(singular.residual, (std::vector<double>{3, 5}));
    // A record whose parts lost their shape is put right, not read past.
    LinearSystem torn = SystemOf(2);
    torn.rows[1].clear();
    torn.rhs.clear();
    EXPECT_EQ(SolveLinearSystem(torn), 1);  // zeros: singular at the first pivot
    EXPECT_EQ(torn.residual.size(), 2u);
    // No equations: nothing to solve.
    LinearSystem empty = SystemOf(0);
    EXPECT_EQ(SolveLinearSystem(empty), 0);
    EXPECT_TRUE(empty.solution.empty());
}

TEST(LinearSolverCore, ListTexts) {
    LinearSystem s = SystemOf(3);
    s.rhs = {1234.5, 2.0, -1.0 / 3};
    s.residual = {0.00000025, 0.0000000012, -0.5};
    EXPECT_EQ(LinSolverListText(LinSolverList::Rhs, 0, s), "RHS-1 = 1234.5");
    EXPECT_EQ(LinSolverListText(LinSolverList::Rhs, 1, s), "RHS-2 = 2.0");
    EXPECT_EQ(LinSolverListText(LinSolverList::Rhs, 2, s), "RHS-3 = -0.3333");
    EXPECT_EQ(LinSolverListText(LinSolverList::Error, 0, s), "Error-1 = 2.5e-07");
    EXPECT_EQ(LinSolverListText(LinSolverList::Error, 1, s), "Error-2 = 1.2e-09") << "not 0.0";
    EXPECT_EQ(LinSolverListText(LinSolverList::Error, 2, s), "Error-3 = -0.5");
    EXPECT_EQ(LinSolverListText(LinSolverList::Error, 3, s), "");
    s.solution = {4.0e15, -1.1102230246251565e-16, 0.0};
    EXPECT_EQ(LinSolverListText(LinSolverList::Solution, 0, s), "X1 = 4.0e+15");
    EXPECT_EQ(LinSolverListText(LinSolverList::Solution, 1, s), "X2 = -1.1102e-16");
    EXPECT_EQ(LinSolverListText(LinSolverList::Solution, 2, s), "X3 = 0.0");
}

class LinearSolverWindow : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASS host;
        host.lpfnWndProc = &os::DefWindowProc;
        host.lpszClassName = u"LinearSolverHost";
        os::RegisterClass(&host);
        pane = os::CreateWindowEx(0, u"LinearSolverHost", u"", os::WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_TRUE(pane);
        tool.SetSystem(&system);
        tool.Reporter() = [this](int index, int kind) {
            calls.emplace_back(index, kind);
            // The display pane's part: kinds 0 and 1 clear the system.
            if (kind <= 1) ResizeLinearSystem(system = LinearSystem{}, system.n);
            return 0;
        };
        ASSERT_TRUE(tool.Create(nullptr, pane, 23, kWidth, kHeight));
        tool.SetTitle();
    }
    void TearDown() override { os::DestroyWindow(pane); }

    void Click(os::HWND button) {
        os::headless::Click(button, 5, 5);
        os::headless::PumpMessages();
    }
    void PutOnClipboard(const std::u16string& text) {
        ASSERT_TRUE(os::OpenClipboard(nullptr));
        os::EmptyClipboard();
        os::SetClipboardData(os::CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
        os::CloseClipboard();
    }
    // The texts the list draws, in order.
    std::vector<std::u16string> Drawn(os::HWND list) {
        os::DcRecording rec;
        os::SetRecorderForNewDcs(&rec);
        os::InvalidateRect(list, nullptr, true);
        os::UpdateWindow(list);
        os::SetRecorderForNewDcs(nullptr);
        std::vector<std::u16string> texts;
        for (const os::DcCall& c : rec.calls) {
            if (c.op != os::DcOp::TextOut) continue;
            texts.push_back(c.text);
            EXPECT_EQ(c.textColor, os::RGB(150, 0, 220));
            EXPECT_EQ(std::u16string(c.font.lfFaceName), u"MS Sans Serif");
            EXPECT_EQ(c.points.front().y, 2 + kLinRowHeight * static_cast<int>(texts.size() - 1));
        }
        return texts;
    }
    // Answers the next box of this caption and keeps its text.
    void Answer(const char16_t* caption, std::u16string* text) {
        os::script::on(caption)
            .run([text](os::HWND box) { *text = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText)); })
            .click(os::IDOK);
    }

    static constexpr int kWidth = 585;  // the tools pane's width
    static constexpr int kHeight = 300;
    os::headless::Session session;
    os::HWND pane = nullptr;
    LinearSystem system;
    CLinSolverWndAF tool;
    std::vector<std::pair<int, int>> calls;
};

TEST_F(LinearSolverWindow, StartStateAndLayout) {
    EXPECT_EQ(std::u16string(tool.Frame().title), u"LINEAR SOLVER");
    EXPECT_EQ(tool.SolutionCount(), 3);
    EXPECT_EQ(os::SendMessage(tool.SolutionList(), os::LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(os::SendMessage(tool.ErrorList(), os::LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(os::GetWindowTextString(tool.EquationEdit()), u"3");
    EXPECT_EQ(tool.SolutionTexts()[5], "LinSolveLHS-5");
    EXPECT_EQ(tool.ErrorTexts()[4], "LinSolve-4");  // rows past n are never drawn
    const int w = (kWidth - 43) / 3;
    EXPECT_EQ(LinSolverControlRect(kLinErrorBoxId, kWidth, kHeight),
              (os::Rect{2 * w + 33, 32, kWidth - 10, kHeight - 46}));
    EXPECT_EQ(LinSolverControlRect(kLinSolveButtonId, kWidth, kHeight),
              (os::Rect{kWidth - 174, kHeight - 34, kWidth - 106, kHeight - 10}));
}

TEST_F(LinearSolverWindow, StartStateSolveReportsTheSingularMatrix) {
    std::u16string text;
    Answer(u"Singular Matrix", &text);
    Click(tool.SolveButton());
    EXPECT_NE(text.find(u"singular"), std::u16string::npos);
    EXPECT_NE(text.find(u"pivot 1 "), std::u16string::npos) << std::string(text.begin(), text.end());
    // The grid is read, then shows the system without a solution row; the
    // lists hold no solution or error values, the right-hand sides stay.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{7, 4}, {7, 2}}));
    EXPECT_TRUE(Drawn(tool.SolutionList()).empty());
    EXPECT_TRUE(Drawn(tool.ErrorList()).empty());
    EXPECT_EQ(Drawn(tool.RhsList())[0], u"RHS-1 = 0.0");
}

TEST_F(LinearSolverWindow, UpdatePasteSolve) {
    os::SetWindowText(tool.EquationEdit(), u"2 equations");
    Click(tool.UpdateButton());
    EXPECT_EQ(system.n, 2);
    EXPECT_EQ(os::SendMessage(tool.RhsList(), os::LB_GETCOUNT, 0, 0), 2);
    PutOnClipboard(u"2\t1\t3\r\n1\t3\t5\r\n");
    Click(tool.PasteButton());
    EXPECT_EQ(system.rhs, (std::vector<double>{3, 5}));
    Click(tool.SolveButton());
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{7, 1}, {7, 2}, {7, 4}, {7, 3}}));
    EXPECT_EQ(Drawn(tool.SolutionList()), (std::vector<std::u16string>{u"X1 = 0.8", u"X2 = 1.4"}));
    EXPECT_EQ(Drawn(tool.RhsList()), (std::vector<std::u16string>{u"RHS-1 = 3.0", u"RHS-2 = 5.0"}));

    // A new count starts n equations of zeros, whatever the last system held.
    os::SetWindowText(tool.EquationEdit(), u"3");
    calls.clear();
    tool.Reporter() = [this](int index, int kind) {
        calls.emplace_back(index, kind);
        return 0;
    };
    Click(tool.UpdateButton());
    EXPECT_EQ(system.n, 3);
    EXPECT_EQ(system.rows, std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0)));
    EXPECT_EQ(system.rhs, std::vector<double>(3, 0.0));
    EXPECT_EQ(Drawn(tool.SolutionList()), (std::vector<std::u16string>{u"X1 = 0.0", u"X2 = 0.0", u"X3 = 0.0"}));
    // A singular solve after a good one leaves none of its values in the lists.
    PutOnClipboard(u"1\t2\t3\t4\n2\t4\t6\t8\n0\t0\t1\t1\n");
    Click(tool.PasteButton());
    std::u16string singular;
    Answer(u"Singular Matrix", &singular);
    Click(tool.SolveButton());
    EXPECT_NE(singular.find(u"pivot 2 "), std::u16string::npos);
    EXPECT_TRUE(Drawn(tool.SolutionList()).empty());
    ResizeLinearSystem(system = LinearSystem{}, 2);
    os::SetWindowText(tool.EquationEdit(), u"2");

    // Letters give no equations; a negative count is refused and keeps n.
    std::u16string text;
    Answer(u"Number of Eqns", &text);
    os::SetWindowText(tool.EquationEdit(), u"-2");
    Click(tool.UpdateButton());
    EXPECT_NE(text.find(u"negative"), std::u16string::npos);
    EXPECT_EQ(system.n, 2);
    os::SetWindowText(tool.EquationEdit(), u"abc");
    Click(tool.UpdateButton());
    EXPECT_EQ(system.n, 0);
    EXPECT_EQ(os::SendMessage(tool.SolutionList(), os::LB_GETCOUNT, 0, 0), 0);
    Click(tool.SolveButton());  // no equations: no library call, no message
    EXPECT_TRUE(system.solution.empty());
}

TEST_F(LinearSolverWindow, CountsBeyondTheGridAreRefusedBeforeAnythingIsSized) {
    // The system's grid holds "Eq#", n coefficients and "RHS" in 1024 columns.
    EXPECT_EQ(kMaxEquationCount + 2, zeegrid::kMaxColumns);
    for (const char16_t* count : {u"100000", u"1023", u"2147483647"}) {
        std::u16string text;
        Answer(u"Number of Eqns", &text);
        os::SetWindowText(tool.EquationEdit(), count);
        Click(tool.UpdateButton());
        EXPECT_NE(text.find(u"at most 1022 equations"), std::u16string::npos) << std::string(text.begin(), text.end());
        EXPECT_EQ(system.n, 3);
        EXPECT_EQ(system.rows.size(), 3u);
        EXPECT_EQ(system.rows.capacity(), 3u) << "nothing was sized for the count";
        EXPECT_EQ(os::SendMessage(tool.SolutionList(), os::LB_GETCOUNT, 0, 0), 3);
    }
    EXPECT_TRUE(calls.empty());
    os::SetWindowText(tool.EquationEdit(), u"1022");
    Click(tool.UpdateButton());
    EXPECT_EQ(system.n, kMaxEquationCount);
    EXPECT_EQ(os::SendMessage(tool.ErrorList(), os::LB_GETCOUNT, 0, 0), kMaxEquationCount);
    EXPECT_TRUE(os::script::Unused().empty());
}

TEST_F(LinearSolverWindow, ResultRowsShowAFormThatFitsAndScrollSidewaysToTheirWholeNumber) {
    os::SetWindowText(tool.EquationEdit(), u"2");
    Click(tool.UpdateButton());
    PutOnClipboard(u"0.1\t0.7\t0.3\n0.2\t0.3\t0.9\n");
    Click(tool.PasteButton());
    Click(tool.SolveButton());
    // A residual at rounding level and a long solution, refilled as a solve does.
    system.residual = {5.329070518200751e-15, -1.7763568394002505e-15};
    system.solution = {-987654321.98765, 2.0};
    tool.UpdateLhsList();
    tool.UpdateRhsList();
    // Unscrolled, a row too long for its list shows whole with fewer
    // decimals; scrolled to its far end, in its own form.
    const struct {
        os::HWND list;
        std::u16string whole;
        double value;
    } rows[] = {{tool.ErrorList(), u"Error-1 = 5.32907052e-15", system.residual[0]},
                {tool.SolutionList(), u"X1 = -987654321.9877", system.solution[0]}};
    for (const auto& [list, whole, value] : rows) {
        SCOPED_TRACE(std::string(whole.begin(), whole.end()));
        EXPECT_TRUE(os::GetWindowLongPtr(list, os::GWL_STYLE) & os::WS_HSCROLL);
        const auto width = [list](const std::u16string& text) {
            os::HDC dc = os::GetDC(list);
            os::Size size{};
            {
                const ToolRowText style(dc);
                dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &size);
            }
            os::ReleaseDC(list, dc);
            return static_cast<int>(size.cx);
        };
        os::Rect client{};
        os::GetClientRect(list, &client);
        EXPECT_GT(2 + width(whole), client.Width()) << "the row does not fit the list unscrolled";
        const std::vector<std::u16string> unscrolled = Drawn(list);
        ASSERT_FALSE(unscrolled.empty());
        const std::u16string& shown = unscrolled[0];
        const std::size_t equals = shown.find(u" = ");
        ASSERT_NE(equals, std::u16string::npos) << std::string(shown.begin(), shown.end());
        EXPECT_EQ(shown.substr(0, equals), whole.substr(0, whole.find(u" = ")));
        EXPECT_LE(2 + width(shown) + 2, client.Width()) << "the shorter form fits";
        EXPECT_LT(shown.size(), whole.size());
        EXPECT_NEAR(std::stod(std::string(shown.begin() + equals + 3, shown.end())), value, std::fabs(value) * 1e-2)
            << "the same number";
        // Scrolled to its far end, the whole row ends inside the list.
        os::SendMessage(list, os::WM_HSCROLL, os::SB_RIGHT, 0);
        const std::vector<std::u16string> drawn = Drawn(list);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0], whole);
        int widest = 0;
        for (const std::u16string& text : drawn) widest = std::max(widest, width(text));
        os::Rect rect{};
        os::SendMessage(list, os::LB_GETITEMRECT, 0, reinterpret_cast<os::LPARAM>(&rect));
        EXPECT_LE(rect.left + 2 + width(whole), client.Width());
        EXPECT_EQ(rect.left + 2 + widest + 2, client.Width()) << "no wider than the widest row";
        os::SendMessage(list, os::WM_HSCROLL, os::SB_LEFT, 0);
    }
}

TEST_F(LinearSolverWindow, RefusedPastes) {
    // A short text, a clipboard with no text, and a clipboard held open elsewhere.
    std::u16string text;
    Answer(u"Copied Content is not As Required", &text);
    PutOnClipboard(u"1\t2\t3\t4\n");
    Click(tool.PasteButton());
    EXPECT_EQ(text, u"Copy Exact Number of Rows and Columns from Excel and Then Click Pase");

    ASSERT_TRUE(os::OpenClipboard(nullptr));
    os::EmptyClipboard();
    const std::uint8_t dib[4] = {};
    os::SetClipboardData(os::CF_DIB, dib, sizeof dib);
    os::CloseClipboard();
    Answer(u"Copied Content is not As Required", &text);
    Click(tool.PasteButton());

    std::u16string first;
    Answer(u"OnBnClickedBtnpaste(HWND hWnd)", &first);
    Answer(u"Copied Content is not As Required", &text);
    ASSERT_TRUE(os::OpenClipboard(pane));
    Click(tool.PasteButton());
    os::CloseClipboard();
    EXPECT_EQ(first, u"There is no text (ANSI) data on the Clipboard to Paste.");
    EXPECT_TRUE(calls.empty()) << "no refused paste calls back";
    EXPECT_EQ(system.rows[0][0], 0.0);
    EXPECT_TRUE(os::script::Unused().empty());
}

}  // namespace

namespace {

// Seeded random pastes of digits, signs, points, blanks, tabs and line ends:
// each is taken or refused within its text, and a refused one changes nothing.
TEST(LinearSolverCore, MutatedPastesParseOrAreRefused) {
    std::mt19937 random(18105);
    const char16_t kUnits[] = u"0123456789.-+eE \t\t\t\n\n\r\x00e9x";
    std::uniform_int_distribution<std::size_t> unit(0, std::size(kUnits) - 2);
    std::uniform_int_distribution<int> length(0, 400), count(0, 6);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        for (int n = length(random); n > 0; --n) text += kUnits[unit(random)];
        LinearSystem s = SystemOf(count(random));
        const LinearSystem before = s;
        if (!ParseLinearSystemText(text, s)) {
            EXPECT_EQ(s.rows, before.rows);
            EXPECT_EQ(s.rhs, before.rhs);
        }
    }
}

}  // namespace
