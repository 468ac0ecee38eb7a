// The common grid styling, its title font, and the sample outline table.
#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "grid_recording.h"
#include "tools/GridStyle.h"
#include "tools/SectionOutlineGrid.h"

namespace tools_test {
namespace {

using namespace zeegrid;

// What ApplyGridStyle sends, without the title font's handle (checked apart).
std::vector<Sent> ExpectedStyle(int columns, bool toolbar) {
    std::vector<Sent> s{{ZGM_SHOWROWNUMBERS, 0, "0"},
                        {ZGM_SETHEADERHEIGHT, 24, "0"},
                        {ZGM_SETTITLEHEIGHT, 22, "0"},
                        {ZGM_SHOWTITLE, 1, "0"},
                        {ZGM_SHOWTOOLBAR, toolbar ? 1u : 0u, "0"}};
    const std::pair<int, unsigned> palette[] = {
        {31, 0x006400}, {32, 0xC9E6FC}, {33, 0x8B0000}, {34, 0xFFE1FF}, {35, 0x808000}, {36, 0xFFE1CA}, {37, 0xD30094},
        {38, 0x8FBC8F}, {39, 0xC9FCBD}, {40, 0x0B8654}, {51, 0xCD7418}, {52, 0xE97AEE}, {61, 0x800000}};
    for (auto [index, value] : palette) s.push_back({ZGM_SETCOLOR, os::WPARAM(index), Number((long long)value)});
    s.insert(s.end(), {{ZGM_SETGRIDLINECOLOR, 31, "0"},
                       {ZGM_SETCELLFCOLOR, 0, "61"},
                       {ZGM_SETCELLFORMAT, 0, "10"},
                       {ZGM_SETFONT, 31, "font"},
                       {ZGM_SETCELLFONT, 0, "31"}});
    for (int i = 1; i <= columns; ++i)
        s.insert(s.end(), {{ZGM_SETCELLBCOLOR, os::WPARAM(i), "52"}, {ZGM_SETCELLFCOLOR, os::WPARAM(i), "35"}});
    for (int i = 1; i <= columns; ++i)
        s.insert(s.end(), {{ZGM_SETCOLBCOLOR, os::WPARAM(i), i == 1 ? "36" : "32"},
                           {ZGM_SETCOLFCOLOR, os::WPARAM(i), i == 1 ? "37" : "33"}});
    s.insert(s.end(), {{ZGM_AUTOSIZECOLUMNS, 0, "0"},
                       {ZGM_SHRINKTOFIT, 0, "0"},
                       {ZGM_REFRESH, 0, "0"},
                       {ZGM_ALLOWCOPY, 1, "0"},
                       {ZGM_ALLOWPASTE, 1, "0"}});
    return s;
}

class GridStyle : public GridRecording {
protected:
    // The sent messages with the font handle of 1183 taken out into `font`.
    std::vector<Sent> TakeStyle(os::HFONT& font) {
        std::vector<Sent> sent = Take();
        for (Sent& s : sent)
            if (s.msg == ZGM_SETFONT) {
                font = reinterpret_cast<os::HFONT>(std::stoll(s.value));
                s.value = "font";
            }
        return sent;
    }
};

TEST_F(GridStyle, SendsTheSevenStepsInOrderAndSkipsColumnsBelowOne) {
    for (int columns : {4, 1, 0, -2}) {
        for (bool toolbar : {true, false}) {
            os::HFONT font = nullptr;
            ApplyGridStyle(grid, columns, toolbar);
            EXPECT_EQ(TakeStyle(font), ExpectedStyle(columns, toolbar)) << columns << " columns";
        }
    }
}

TEST_F(GridStyle, TitleFontIsArialAndEachGridKeepsOnlyItsLatest) {
    os::HFONT first = nullptr, second = nullptr;
    ApplyGridStyle(grid, 4, true);
    TakeStyle(first);
    os::LOGFONT lf;
    ASSERT_EQ(os::GetObjectType(first), os::OBJ_FONT);
    ASSERT_GT(os::GetObject(first, sizeof lf, &lf), 0);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Arial");
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWeight, os::FW_DONTCARE);
    EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, os::DEFAULT_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, os::OUT_OUTLINE_PRECIS);
    EXPECT_EQ(lf.lfClipPrecision, os::CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfQuality, os::ANTIALIASED_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, os::VARIABLE_PITCH);

    // Restyling replaces the font; the replaced one is gone.
    ApplyGridStyle(grid, 2, false);
    TakeStyle(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(os::GetObjectType(first), 0u);
    EXPECT_EQ(os::GetObjectType(second), os::OBJ_FONT);

    // The window still answers as before, and its destruction takes the font.
    os::SendMessage(grid, ZGM_DIMENSION, os::MAKEWPARAM(3, 3), 1);
    EXPECT_EQ(os::SendMessage(grid, ZGM_APPENDROW, 0, 0), 4);
    EXPECT_EQ(Take().size(), 2u);
    EXPECT_TRUE(os::DestroyWindow(grid));
    EXPECT_EQ(os::GetObjectType(second), 0u);
}

TEST_F(GridStyle, OutlineTableOf500RowsInQuartersThenStyledAndEditable) {
    ASSERT_TRUE(os::SetWindowText(grid, u"Provide X & Y Coordinates"));
    Take();
    FillSectionOutlineGrid(grid, 500, "Demo_Title");
    const std::vector<Sent> sent = Take();

    const std::vector<Sent> head{{ZGM_EMPTYGRID, 1, "0"},
                                 {os::WM_SETTEXT, 0, "Demo_Title"},
                                 {ZGM_DIMENSION, os::MAKEWPARAM(4, 4), "1"},
                                 {ZGM_ALLOCATEROWS, 500, "0"},
                                 {ZGM_SETCELLTEXT, 1, "RowID"},
                                 {ZGM_SETCELLTEXT, 2, "Area \nType"},
                                 {ZGM_SETCELLTEXT, 3, "X-Coord \n (mm)"},
                                 {ZGM_SETCELLTEXT, 4, "Y-Coord \n (mm)"}};
    ASSERT_GT(sent.size(), head.size() + 500 * 5);
    EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + head.size()), head);
    char16_t text[64];
    os::GetWindowText(grid, text, 64);
    EXPECT_EQ(std::u16string(text), u"Demo_Title");

    // Each row: append, label, area type, X, Y on the cells from the one returned.
    for (int i = 0; i < 500; ++i) {
        const auto row = sent.begin() + std::ptrdiff_t(head.size() + std::size_t(i) * 5);
        const os::WPARAM cell = os::WPARAM(i + 1) * 4 + 1;
        const char* type = i < 125 ? "Bound" : i < 250 ? "COpen" : i < 375 ? "ROpen" : "GOpen";
        const std::vector<Sent> expected{{ZGM_APPENDROW, 0, "0"},
                                         {ZGM_SETCELLTEXT, cell, "Rw" + std::to_string(i)},
                                         {ZGM_SETCELLTEXT, cell + 1, type},
                                         {ZGM_SETCELLDOUBLE, cell + 2, Number(1.5 * i + 3.0)},
                                         {ZGM_SETCELLDOUBLE, cell + 3, Number(3.0 * i + 2.5)}};
        ASSERT_EQ(std::vector<Sent>(row, row + 5), expected) << "row " << i;
    }
    const auto last = sent.begin() + std::ptrdiff_t(head.size() + 499 * 5);
    EXPECT_EQ(last[1].value, "Rw499");
    EXPECT_EQ(last[3].value, Number(751.5));
    EXPECT_EQ(last[4].value, Number(1499.5));

    // Then the style with the toolbar shown, then every column editable.
    std::vector<Sent> tail(sent.begin() + std::ptrdiff_t(head.size() + 500 * 5), sent.end());
    for (Sent& s : tail)
        if (s.msg == ZGM_SETFONT) s.value = "font";
    std::vector<Sent> expected = ExpectedStyle(4, true);
    for (os::WPARAM column = 0; column <= 4; ++column) expected.push_back({ZGM_SETCOLEDIT, column, "1"});
    EXPECT_EQ(tail, expected);
}

TEST_F(GridStyle, OutlineAreaTypesOfSmallTables) {
    const struct {
        int rows;
        std::vector<std::string> types;
    } cases[] = {
        {4, {"Bound", "COpen", "ROpen", "GOpen"}}, {3, {"COpen", "ROpen", "GOpen"}}, {1, {"GOpen"}}, {0, {}}, {-5, {}}};
    for (const auto& c : cases) {
        FillSectionOutlineGrid(grid, c.rows, "t");
        const std::vector<Sent> sent = Take();
        std::vector<std::string> types;
        for (std::size_t i = 1; i < sent.size(); ++i)
            if (sent[i - 1].msg == ZGM_SETCELLTEXT && sent[i].msg == ZGM_SETCELLTEXT &&
                sent[i - 1].value.rfind("Rw", 0) == 0)
                types.push_back(sent[i].value);
        EXPECT_EQ(types, c.types) << c.rows << " rows";
        EXPECT_EQ(Only(sent, ZGM_ALLOCATEROWS).front().wParam, os::WPARAM(std::max(c.rows, 0)));
        EXPECT_EQ(Only(sent, ZGM_SETCOLEDIT).size(), 5u);
    }
}

}  // namespace
}  // namespace tools_test
