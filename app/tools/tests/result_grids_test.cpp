// The display pane's result tables: the linear system and its solution, the
// general result table and the interaction comparison table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "grid_recording.h"
#include "support/CNumbers.h"
#include "tools/InteractionComparisonValues.h"
#include "tools/ResultGrids.h"

namespace tools_test {
namespace {

using namespace zeegrid;

class ResultGrids : public GridRecording {};

std::vector<double> Values(const std::vector<Sent>& sent, os::UINT msg = ZGM_SETCELLDOUBLE) {
    std::vector<double> out;
    for (const Sent& s : Only(sent, msg)) out.push_back(CStrToD(s.value.c_str()));
    return out;
}

std::vector<std::string> Texts(const std::vector<Sent>& sent) {
    std::vector<std::string> out;
    for (const Sent& s : Only(sent, ZGM_SETCELLTEXT)) out.push_back(s.value);
    return out;
}

LinearSystem Filled(int n) {
    LinearSystem system;
    system.n = n;
    system.rows.assign(std::size_t(n), std::vector<double>(std::size_t(n)));
    system.rhs.resize(std::size_t(n));
    system.solution.resize(std::size_t(n));
    system.residual.assign(std::size_t(n), 9.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) system.rows[std::size_t(i)][std::size_t(j)] = 10 * (i + 1) + j + 1;
        system.rhs[std::size_t(i)] = 100 + i;
        system.solution[std::size_t(i)] = 0.5 + i;
    }
    return system;
}

TEST_F(ResultGrids, SystemTableOfTheStartRecordIsZerosWithShadedRhs) {
    LinearSystem system;  // the pane's start-up record: n = 3, all zeros
    ASSERT_EQ(system.n, 3);
    SetupLinearSystemGrid(grid, system, false);
    const std::vector<Sent> sent = Take();

    const std::vector<Sent> head{{ZGM_EMPTYGRID, 1, "0"},
                                 {os::WM_SETTEXT, 0, "Provide (Edit or Paste+Edit) Coeficient Matrix & RHS Vector"},
                                 {ZGM_DIMENSION, os::MAKEWPARAM(5, 5), "1"},
                                 {ZGM_ALLOCATEROWS, 3, "0"}};
    EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + 4), head);
    EXPECT_EQ(Texts(sent), (std::vector<std::string>{"Eq#", "C1", "C2", "C3", "RHS", "Eqn-1", "Eqn-2", "Eqn-3"}));
    EXPECT_EQ(Only(sent, ZGM_APPENDROW).size(), 3u);
    EXPECT_EQ(Values(sent), std::vector<double>(12, 0.0));

    // Row 2 (grid row 2, first cell 11): label, C1..C3, RHS on consecutive cells.
    const auto row = std::find(sent.begin(), sent.end(), Sent{ZGM_SETCELLTEXT, 11, "Eqn-2"});
    ASSERT_NE(row, sent.end());
    for (os::WPARAM j = 1; j <= 4; ++j) EXPECT_EQ(row[std::ptrdiff_t(j)], (Sent{ZGM_SETCELLDOUBLE, 11 + j, "0"}));

    // Palette 71-74 before the style; the RHS column on 71; no row highlighted; all editable.
    const std::vector<Sent> colours = Only(sent, ZGM_SETCOLOR);
    ASSERT_EQ(colours.size(), 17u);
    EXPECT_EQ(colours[0], (Sent{ZGM_SETCOLOR, 71, Number(0xF8EAD6LL)}));
    EXPECT_EQ(colours[1], (Sent{ZGM_SETCOLOR, 72, Number(0xEBF2D1LL)}));
    EXPECT_EQ(colours[2], (Sent{ZGM_SETCOLOR, 73, Number(0x657A11LL)}));
    EXPECT_EQ(colours[3], (Sent{ZGM_SETCOLOR, 74, Number(0x724F1BLL)}));
    const std::vector<Sent> columnBackgrounds = Only(sent, ZGM_SETCOLBCOLOR);
    EXPECT_EQ(columnBackgrounds.back(), (Sent{ZGM_SETCOLBCOLOR, 5, "71"}));
    EXPECT_TRUE(Only(sent, ZGM_GETCELLINDEX).empty());
    EXPECT_EQ(Only(sent, ZGM_SHOWTOOLBAR).front().wParam, 0u);
    EXPECT_EQ(Only(sent, ZGM_SETCOLEDIT).size(), 6u);
    EXPECT_EQ(sent.back(), (Sent{ZGM_SETCOLEDIT, 5, "1"}));
}

TEST_F(ResultGrids, KeepingValuesShowsThemAndClearsOnlyTheResidual) {
    LinearSystem system = Filled(3);
    SetupLinearSystemGrid(grid, system, true);
    EXPECT_EQ(Values(Take()), (std::vector<double>{11, 12, 13, 100, 21, 22, 23, 101, 31, 32, 33, 102}));
    EXPECT_EQ(system.rows, Filled(3).rows);
    EXPECT_EQ(system.rhs, Filled(3).rhs);
    EXPECT_EQ(system.solution, Filled(3).solution);
    EXPECT_EQ(system.residual, std::vector<double>(3, 0.0));

    SetupLinearSystemGrid(grid, system, false);
    EXPECT_EQ(Values(Take()), std::vector<double>(12, 0.0));
    EXPECT_EQ(system.rows, std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0)));
    EXPECT_EQ(system.rhs, std::vector<double>(3, 0.0));
    EXPECT_EQ(system.solution, std::vector<double>(3, 0.0));
}

TEST_F(ResultGrids, SolutionTableAddsTheSolnRowHighlightedFromLabelToLastUnknown) {
    const LinearSystem system = Filled(3);
    LinearSystem shown = system;
    SetupLinearSolutionGrid(grid, shown);
    const std::vector<Sent> sent = Take();
    EXPECT_EQ(shown.residual, system.residual);  // nothing changed

    EXPECT_EQ(sent[1], (Sent{os::WM_SETTEXT, 0, "Solution Vector is at the Bottom Row (Soln row)"}));
    EXPECT_EQ(Only(sent, ZGM_ALLOCATEROWS).front().wParam, 4u);
    EXPECT_EQ(Only(sent, ZGM_APPENDROW).size(), 4u);
    // The Soln row is grid row 4 (first cell 21): the solution in C1..C3, no RHS cell.
    const auto soln = std::find(sent.begin(), sent.end(), Sent{ZGM_SETCELLTEXT, 21, "Soln"});
    ASSERT_NE(soln, sent.end());
    EXPECT_EQ(soln[1], (Sent{ZGM_SETCELLDOUBLE, 22, "0.5"}));
    EXPECT_EQ(soln[2], (Sent{ZGM_SETCELLDOUBLE, 23, "1.5"}));
    EXPECT_EQ(soln[3], (Sent{ZGM_SETCELLDOUBLE, 24, "2.5"}));
    EXPECT_NE(soln[4].msg, ZGM_SETCELLDOUBLE);
    EXPECT_EQ(Values(sent).size(), 15u);

    // Cells (4, 1..4) are asked for and put on entry 72 after the RHS column's 71.
    std::vector<Sent> highlight;
    for (const Sent& s : sent)
        if (s.msg == ZGM_GETCELLINDEX || (s.msg == ZGM_SETCELLBCOLOR && s.value == "72")) highlight.push_back(s);
    const std::vector<Sent> expected{{ZGM_GETCELLINDEX, 4, "1"}, {ZGM_SETCELLBCOLOR, 21, "72"},
                                     {ZGM_GETCELLINDEX, 4, "2"}, {ZGM_SETCELLBCOLOR, 22, "72"},
                                     {ZGM_GETCELLINDEX, 4, "3"}, {ZGM_SETCELLBCOLOR, 23, "72"},
                                     {ZGM_GETCELLINDEX, 4, "4"}, {ZGM_SETCELLBCOLOR, 24, "72"}};
    EXPECT_EQ(highlight, expected);
    EXPECT_EQ(Only(sent, ZGM_SETCOLBCOLOR).back(), (Sent{ZGM_SETCOLBCOLOR, 5, "71"}));
}

TEST_F(ResultGrids, NoEquationsGiveTheTwoTitlesAndAnEmptySolnRow) {
    LinearSystem system;
    system.n = 0;
    SetupLinearSystemGrid(grid, system, false);
    std::vector<Sent> sent = Take();
    EXPECT_EQ(Texts(sent), (std::vector<std::string>{"Eq#", "RHS"}));
    EXPECT_TRUE(Only(sent, ZGM_APPENDROW).empty());
    EXPECT_TRUE(system.rows.empty() && system.rhs.empty() && system.solution.empty() && system.residual.empty());

    SetupLinearSolutionGrid(grid, system);
    sent = Take();
    EXPECT_EQ(Texts(sent), (std::vector<std::string>{"Eq#", "RHS", "Soln"}));
    EXPECT_TRUE(Values(sent).empty());
    // The highlight covers the label cell alone.
    EXPECT_EQ(Only(sent, ZGM_GETCELLINDEX), (std::vector<Sent>{{ZGM_GETCELLINDEX, 1, "1"}}));
}

TEST_F(ResultGrids, RecordsShorterThanTheirCountAreMadeWholeNotOverread) {
    LinearSystem system;
    system.n = 2;
    system.rows = {{1.0}};
    system.rhs = {};
    system.solution = {7.0};
    LinearSystem shown = system;
    SetupLinearSolutionGrid(grid, shown);
    EXPECT_EQ(Values(Take()), (std::vector<double>{1, 0, 0, 0, 0, 0, 7, 0}));
    SetupLinearSystemGrid(grid, system, true);
    EXPECT_EQ(Values(Take()), (std::vector<double>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(system.rows, (std::vector<std::vector<double>>{{1.0, 0.0}, {0.0, 0.0}}));
    EXPECT_EQ(system.residual.size(), 2u);
}

TEST_F(ResultGrids, CellKindsDecideTextAndMessage) {
    const struct {
        std::int32_t kind;
        double value;
        std::string text;
        os::UINT msg;  // 0: nothing is sent
        std::string sent;
    } cases[] = {
        {1, -303.55, "-303", ZGM_SETCELLINT, "-303"},
        {1, 6644.9, "6644", ZGM_SETCELLINT, "6644"},
        {2, 248.23, "248.2", ZGM_SETCELLDOUBLE, Number(248.2)},
        {3, 11659.84, "11659.8", ZGM_SETCELLDOUBLE, Number(11659.8)},
        {3, 738, "738.0", ZGM_SETCELLDOUBLE, "738"},
        {3, 0, "0.0", ZGM_SETCELLDOUBLE, "0"},
        {4, 5, " *---* ", ZGM_SETCELLTEXT, " *---* "},
        {0, 5, "", 0, ""},
        {7, 5, "", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultCellText(c.kind, c.value), c.text) << c.kind << " " << c.value;
        ResultTable table("t");
        table.cellKind[0] = c.kind;
        table.cellKind[1] = 4;  // shows where the next cell lands
        table.cell[0][0] = c.text;
        table.cell[0][1] = "next";
        ShowResultTable(grid, table, "title");
        const std::vector<Sent> sent = Take();
        const auto row = std::find(sent.begin(), sent.end(), Sent{ZGM_APPENDROW, 0, "0"});
        ASSERT_NE(row, sent.end());
        if (c.msg) {
            EXPECT_EQ(row[1], (Sent{c.msg, 11, c.sent})) << c.kind;
            EXPECT_EQ(row[2], (Sent{ZGM_SETCELLTEXT, 12, "next"}));
        } else {
            EXPECT_EQ(row[1], (Sent{ZGM_SETCELLTEXT, 12, "next"}));
        }
    }
}

TEST_F(ResultGrids, ComparisonTableShowsTheValuesWithOneDecimal) {
    FillInteractionComparisonGrid(grid, InteractionComparisonNames{"Tower B", "J. Doe"});
    const std::vector<Sent> sent = Take();
    EXPECT_EQ(sent[0], (Sent{ZGM_EMPTYGRID, 1, "0"}));
    EXPECT_EQ(sent[1].msg, os::WM_SETTEXT);
    EXPECT_NE(sent[1].value.find("Tower B: \n"), std::string::npos);
    EXPECT_EQ(sent[1].value.substr(sent[1].value.size() - 6), "J. Doe");
    EXPECT_EQ(sent[2], (Sent{ZGM_DIMENSION, os::MAKEWPARAM(10, 10), "1"}));
    EXPECT_EQ(sent[3], (Sent{ZGM_ALLOCATEROWS, 110, "0"}));
    EXPECT_EQ(sent[4], (Sent{ZGM_SETCELLTEXT, 1, "AFr_LTenZorvan\n(kN)\n---"}));
    EXPECT_EQ(sent[5], (Sent{ZGM_SETCELLTEXT, 2, "BMr_LTenZorvan\n(kN-m)\n111"}));
    EXPECT_EQ(sent[13], (Sent{ZGM_SETCELLTEXT, 10, "BMf_ETABS\n(kN-m)\n999"}));
    EXPECT_EQ(Only(sent, ZGM_APPENDROW).size(), 110u);

    const std::vector<double> values = Values(sent);
    ASSERT_EQ(values.size(), 1100u);
    const std::vector<double> row0(values.begin(), values.begin() + 10);
    EXPECT_EQ(row0, (std::vector<double>{11659.8, 0.0, 11659.8, 0.0, 11587.8, 0.0, 11587.8, 0.0, 738.0, 32.0}));
    EXPECT_EQ(values[21], 248.2);     // row 2, BMr_LTenZorvan: 248.23
    EXPECT_EQ(values[1020], -303.6);  // row 102, AF: -303.55
    // The first data row's cells follow the returned index.
    const auto row = std::find(sent.begin(), sent.end(), Sent{ZGM_APPENDROW, 0, "0"});
    EXPECT_EQ(row[1].wParam, 11u);
    EXPECT_EQ(row[10].wParam, 20u);
    EXPECT_EQ(Only(sent, ZGM_SETCOLOR).front(), (Sent{ZGM_SETCOLOR, 71, Number(0xF8EAD6LL)}));
    EXPECT_EQ(Only(sent, ZGM_SETCOLEDIT).size(), 11u);
}

TEST(InteractionComparisonTitle, HeadingTimeInAsctimeFormThenEngineer) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const InteractionComparisonNames names{"Harbour Tower", "A. Engineer"};
    const std::string title = InteractionComparisonTitle(names, std::time_t(741476948));  // 1993-06-30 21:49:08
    const std::string heading = title.substr(0, title.find('\n') + 1);
    EXPECT_EQ(heading.substr(heading.size() - 3), ": \n");
    EXPECT_NE(heading.find("Harbour Tower"), std::string::npos);
    EXPECT_EQ(title.substr(heading.size()), "Wed Jun 30 21:49:08 1993\nA. Engineer");
    EXPECT_EQ(InteractionComparisonTitle(names, std::time_t(741476948 + 86400 * 5)).substr(heading.size(), 25),
              "Mon Jul  5 21:49:08 1993\n");
    EXPECT_NE(InteractionComparisonTitle(names, std::time_t(741390549)), title);
}

TEST(InteractionComparisonValues, TellingRowsAndTheDiagramsShape) {
    const double* v = InteractionComparisonValues;
    auto at = [&](int r, int c) { return v[r * 10 + c]; };
    const struct {
        int row;
        double af1, bm1, af2, bm2, afOut, bmOut;
    } telling[] = {
        {0, 11659.84, 0, 11587.8, 0, 738, 32},
        {1, 11659.84, 0, 11587.8, 0, 1076, 15},
        {2, 11659.84, 248.23, 11587.8, 239.1, 922, 18},
        {19, 11659.84, 3267.56, 11587.8, 3246.6, 0, 104},
        {20, 11511.65, 3428, 11460.6, 3406.8, -145, 20},
        {68, 5646.67, 7348.05, 5696.7, 7288.8, -5000, 417},
        {101, 0, 2671.49, 26.4, 2527.2, 1396, 252},
        {102, -303.55, 2269.24, 0, 2494.3, 1106, 83},
        {109, -2016, 0, -1872, 0, 1012, 506},
    };
    for (const auto& t : telling) {
        EXPECT_EQ(at(t.row, 0), t.af1) << t.row;
        EXPECT_EQ(at(t.row, 1), t.bm1) << t.row;
        EXPECT_EQ(at(t.row, 4), t.af2) << t.row;
        EXPECT_EQ(at(t.row, 5), t.bm2) << t.row;
        EXPECT_EQ(at(t.row, 8), t.afOut) << t.row;
        EXPECT_EQ(at(t.row, 9), t.bmOut) << t.row;
    }
    double afMin = 1e9, afMax = -1e9, bmMin = 1e9, bmMax = -1e9;
    for (int r = 0; r < 110; ++r) {
        for (int c = 0; c < 10; ++c) {
            const double hundredths = at(r, c) * 100;
            EXPECT_NEAR(hundredths, std::round(hundredths), 1e-6) << r << "," << c;
        }
        EXPECT_EQ(at(r, 2), at(r, 0));
        EXPECT_EQ(at(r, 3), at(r, 1));
        EXPECT_EQ(at(r, 6), at(r, 4));
        EXPECT_EQ(at(r, 7), at(r, 5));
        EXPECT_EQ(at(r, 8), std::round(at(r, 8)));
        EXPECT_EQ(at(r, 9), std::round(at(r, 9)));
        afMin = std::min(afMin, at(r, 8)), afMax = std::max(afMax, at(r, 8));
        bmMin = std::min(bmMin, at(r, 9)), bmMax = std::max(bmMax, at(r, 9));
        if (r == 0) continue;
        for (int c : {0, 4}) {
            EXPECT_LE(at(r, c), at(r - 1, c)) << r;
            if (r <= 68) {
                EXPECT_GE(at(r, c + 1), at(r - 1, c + 1)) << r;
            } else {
                EXPECT_LE(at(r, c + 1), at(r - 1, c + 1)) << r;
            }
            if (r != 68) {
                EXPECT_LT(at(r, c + 1), at(68, c + 1)) << r;
            }
        }
    }
    EXPECT_EQ(afMin, -5000);
    EXPECT_EQ(afMax, 6644);
    EXPECT_EQ(bmMin, 8);
    EXPECT_EQ(bmMax, 1687);
}

}  // namespace
}  // namespace tools_test
