#include "charts/ChartSettings.h"

#include <utility>

namespace {
constexpr const char* kLogoPath = "Image_Resource\\Quorvant\\Logo_Name_QV_V0TS_120x50.png";
constexpr int kRecordDefaultColour = 0x6400C8;
constexpr int kStyleDefaultColour = 0x28C800;
}  // namespace

DesignHeaderSettings& AppDesignHeaderSettings() {
    static DesignHeaderSettings record;
    return record;
}

ChartStyleSettings& AppChartStyleSettings() {
    static ChartStyleSettings record;
    return record;
}

void SetDesignHeaderDefaults() { SetDesignHeaderDefaults(AppDesignHeaderSettings()); }

void SetDesignHeaderDefaults(DesignHeaderSettings& d) {
    d.designCode = "ACI";
    d.designUnit = "Metric";
    d.pierId = "PierXXX";
    d.floorLevel = "FlrXXX";
    d.pierWidth = 3303.71;
    d.pierThickness = 350.25;
    d.pierDimensions = {40, 15, 300, 15, 200, 600, 900};
    d.pierCounts = {5, 3, 2, 30, 7, 3, 2, 25, 20, 2};
    d.colours.fill(kRecordDefaultColour);
    d.font1 = {"ariali.ttf", 9, {kRecordDefaultColour, kRecordDefaultColour, kRecordDefaultColour}};
    d.font2 = {"ariali.ttf", 9, {kRecordDefaultColour, kRecordDefaultColour}};
    d.font3 = {"ariali.ttf", 9, kRecordDefaultColour};
    d.imagePaths.fill(kLogoPath);
    d.showSymbols1 = true;
    d.showSymbols2 = true;
    d.showComboPoints = false;
    d.showSet1 = false;
    d.showSet2 = true;
}

void SetChartStyleDefaults(ChartStyleSettings& s) {
    s.chartWidth = 900;
    s.chartHeight = 800;
    s.layoutWidth = 180;
    s.rightMargin = 40;
    s.layoutHeight = 200;
    s.headerSpacings = {60, 12, 8, 40, 24};
    s.chartBackground = kStyleDefaultColour;
    s.plotBackground = 0x00C814;
    s.legendBackground = kStyleDefaultColour;
    s.fonts.fill(ChartFontEntry{"timesi.ttf", 10, kStyleDefaultColour});
    s.set1LineStyle = "DotDashLine";
    s.set1Symbol = "Star";
    s.set1Colours.fill(kStyleDefaultColour);
    s.set2LineStyle = "AltDashLine";
    s.set2Symbol = "Cross";
    s.set2Colours.fill(kStyleDefaultColour);
    s.comboSymbol = "Triangle";
    s.comboColours.fill(kStyleDefaultColour);
}

const char* FontFileOf(const std::string& name) {
    static const std::pair<const char*, const char*> table[] = {
        {"Arial", "arial.ttf"},
        {"Arial Bold", "arialbd.ttf"},
        {"Arial Italic", "ariali.ttf"},
        {"Arial Bold Italic", "arialbi.ttf"},
        {"Times New Roman", "times.ttf"},
        {"Times New Roman Bold", "timesbd.ttf"},
        {"Times New Roman Italic", "timesi.ttf"},
        {"Times New Roman bold Italic", "timesbi.ttf"},
    };
    for (const auto& [n, file] : table)
        if (name == n) return file;
    return "arialbd.ttf";
}

int SymbolCodeOf(const std::string& name) {
    static const std::pair<const char*, int> table[] = {
        {"Square", 1},           {"Diamond", 2}, {"Triangle", 3}, {"RightTriangle", 4}, {"LeftTriangle", 5},
        {"InvertedTriangle", 6}, {"Circle", 7},  {"Cross", 8},    {"Cross2", 9},        {"Polygon", 11},
        {"Polygon2", 12},        {"Star", 13},   {"Custom", 14},  {"Arrow", 18},
    };
    for (const auto& [n, code] : table)
        if (name == n) return code;
    return 0;
}

std::uint32_t DashPatternOf(const std::string& name) {
    if (name == "DashLine") return 0x0505;
    if (name == "DotLine") return 0x0202;
    if (name == "DotDashLine") return 0x05050205;
    if (name == "AltDashLine") return 0x0A050505;
    return 0;
}
