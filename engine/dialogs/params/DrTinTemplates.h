// The terrain model's dialog templates: the point and point fields dialogs
// and the properties, isoline and filling dialogs. Their procedures and
// runners live with the terrain model (engine/tin), which sits above the
// dialogs; the templates are registered here with the engine's others.
#pragma once

inline constexpr int kTinPointTemplate = 2035;
inline constexpr int kTinPointFieldsTemplate = 2036;
inline constexpr int kTinPropsTemplate = 2037;
inline constexpr int kTinIsoTemplate = 2038;
inline constexpr int kTinFillTemplate = 2039;

// Point dialog (2035).
enum : int { kTinPointX = 101, kTinPointY = 102, kTinPointZ = 103, kTinPointFields = 201 };
// Point fields dialog (2036): the ten fields 101-110, the folder, the file.
enum : int { kTinField1 = 101, kTinFieldFolder = 121, kTinFieldFile = 122 };

// Properties dialog (2037).
enum : int {
    kTinPropView = 101,
    kTinPropPoints = 102,
    kTinPropNames = 103,
    kTinPropIndices = 104,
    kTinPropZ = 105,
    kTinPropTrians = 106,
    kTinPropFill = 107,
    kTinPropTrianIndices = 108,
    kTinPropWaterflow = 109,
    kTinPropBoundary = 110,
    kTinPropBndIndices = 111,
    kTinPropIsolines = 112,
    kTinPropIsoHeights = 113,
    kTinPropStep = 119,
    kTinPropColours = 121,
    kTinPropFirstSwatch = 122,  // swatch, "<" button, label: 122-139 in threes
    kTinPropFileLabel = 161,
    kTinPropFileName = 162,
    kTinPropExtMaxLabel = 163,
    kTinPropExtMax = 164,
    kTinPropExtMinLabel = 165,
    kTinPropExtMin = 166,
    kTinPropExtLabel = 167,
    kTinPropExt = 168,
    kTinPropPointsLabel = 170,
    kTinPropPointCount = 171,
    kTinPropTriansLabel = 172,
    kTinPropTrianCount = 173,
    kTinPropBndLabel = 174,
    kTinPropBndCount = 175,
    kTinPropIsoLabel = 176,
    kTinPropIsoCount = 177,
    kTinPropFilling = 501,
    kTinPropIsolineDialog = 502,
};
inline constexpr int kTinPropSwatchCount = 6;

// Isoline dialog (2038).
enum : int {
    kTinIsoSmooth = 114,
    kTinIsoBaseLabel = 152,
    kTinIsoBase = 153,
    kTinIsoStepLabel = 154,
    kTinIsoStep = 155,
    kTinIsoBoldLabel = 156,
    kTinIsoBold = 157,
};

// Filling dialog (2039).
enum : int {
    kTinFillPalette = 101,
    kTinFillZRange = 102,
    kTinFillDzMin = 103,
    kTinFillDzLabel = 104,
    kTinFillDz = 105,
    kTinFillColours = 106,
    kTinFillImage = 111,
    kTinFillXRange = 112,
    kTinFillYRange = 113,
    kTinFillPixelLabel = 114,
    kTinFillPixel = 115,
    kTinFillDims = 116,
};

namespace dlg {

void RegisterTinTemplates();

}  // namespace dlg
