// The settings records of the interaction diagrams: what the design header
// shows and the fonts, colours, line styles and symbols of the chart.
// Colours are Windows colour values 0x00BBGGRR; ChartColourOf turns one into
// the chart library's 0xRRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct HeaderFont1 {
    std::string file;
    int size = 0;
    std::array<int, 3> colours{};
};
struct HeaderFont2 {
    std::string file;
    int size = 0;
    std::array<int, 2> colours{};
};
struct HeaderFont3 {
    std::string file;
    int size = 0;
    int colour = 0;
};

struct DesignHeaderSettings {
    std::string designCode;
    std::string designUnit;
    std::string pierId;
    std::string floorLevel;
    double pierWidth = 0;      // millimetres
    double pierThickness = 0;  // millimetres (the header sketch draws 350)
    std::array<double, 7> pierDimensions{};
    std::array<int, 10> pierCounts{};
    std::array<int, 8> colours{};  // element 0 fills the pier outline
    HeaderFont1 font1;
    HeaderFont2 font2;
    HeaderFont3 font3;
    std::array<std::string, 5> imagePaths;  // element 2 is the diagram's logo
    bool showSymbols1 = false;
    bool showSymbols2 = false;
    bool showComboPoints = false;
    bool showSet1 = false;
    bool showSet2 = false;
};

struct ChartFontEntry {
    std::string name;
    int size = 0;
    int colour = 0;
};

struct ChartStyleSettings {
    int chartWidth = 0, chartHeight = 0;
    int layoutWidth = 0;
    int rightMargin = 0;
    int layoutHeight = 0;
    std::array<double, 5> headerSpacings{};
    int chartBackground = 0;
    int plotBackground = 0;
    int legendBackground = 0;
    // 1 x-axis title, 3 x-axis labels, 4 y-axis title, 5 y-axis labels.
    std::array<ChartFontEntry, 6> fonts;
    std::string set1LineStyle;
    std::string set1Symbol;
    std::array<int, 3> set1Colours{};
    std::string set2LineStyle;
    std::string set2Symbol;
    std::array<int, 3> set2Colours{};
    std::string comboSymbol;
    std::array<int, 2> comboColours{};
};

// The application-wide pair (made on first use, kept to the end of the run).
DesignHeaderSettings& AppDesignHeaderSettings();
ChartStyleSettings& AppChartStyleSettings();

// Writes the defaults into the application-wide record, or into the given one.
void SetDesignHeaderDefaults();
void SetDesignHeaderDefaults(DesignHeaderSettings& record);
void SetChartStyleDefaults(ChartStyleSettings& record);

// A record colour (0x00BBGGRR) as a chart colour (0x00RRGGBB).
constexpr std::uint32_t ChartColourOf(int recordColour) {
    const auto c = std::uint32_t(recordColour) & 0xFFFFFFu;
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Name lookups of the interaction diagram; whole names, case included.
const char* FontFileOf(const std::string& name);
int SymbolCodeOf(const std::string& name);
std::uint32_t DashPatternOf(const std::string& name);
