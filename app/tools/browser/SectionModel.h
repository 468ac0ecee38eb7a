// SectionModel: the steel-section browser's working copy of one family of one
// built-in catalogue, the section picked in it, that section's properties
// under the 56 property symbols and the section's outline, which the family
// icons are rendered from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"
#include "tools/browser/SectionProperties.h"

// The fillet of one outline contour point. A radius of 0 is a plain point,
// above 0 the corner of an arc of `steps` equal steps turning by `turnAngle`
// degrees (its sign gives the order of the arc points) about a centre on the
// `quadrant` side of the corner (1 smaller x and y, 2 larger x and smaller y,
// 3 larger x and y, 4 smaller x and larger y; y grows downwards).
struct CornerArc {
    float radius = 0;
    float turnAngle = 0;
    float quadrant = 0;
    float steps = 0;
};

class SectionModel {
public:
    SectionModel();
    ~SectionModel();

    // Loads family `familyIndex` of catalogue `standardCode`, takes section
    // `sectionIndex`, maps it and builds its outline. A code that names no
    // catalogue, a family outside it or a section outside the family leaves
    // the model as it was (the three indexes back at the loaded ones).
    void LoadFamily();
    // Takes section `sectionIndex` of the loaded family, maps it and builds its
    // outline; an index outside the family leaves the model as it was.
    void SelectSection();
    // Fills the property lists and the symbol slots from `sectionValues`. Every
    // present value is written into its own slot and every later one, so a slot
    // whose symbol the family lacks holds the nearest present symbol below it.
    void MapStandardProperties();

    // Builds the outline of the section in `symbolValues` with the builder of
    // its catalogue and family; any other code or family leaves the outline.
    void BuildOutline();
    // Mirrors the raw vertices in y and scales them into the icon box (with
    // `fitToIconBox`) or keeps catalogue units. Answers false, changing
    // nothing, when the outline has no width or no depth or a coordinate is
    // not finite: such a section gets no outline.
    bool FitOutlineExtents();
    void BuildWOutline();
    void BuildSOutline();
    void BuildChannelOutline();
    void BuildSlopedChannelOutline();
    void BuildAngleOutline();
    void BuildDoubleAngleOutline();
    void BuildTeeOutline();
    void BuildStOutline();
    void BuildWwtOutline();
    void BuildWwfOutline();
    void BuildWrfOutline();
    void BuildRectHssOutline();
    void BuildRoundHssOutline();

    // Replaces every rounded contour point by the points of its arc, at most
    // kMaxExpandedPoints per contour.
    void ExpandOutline();
    // Strokes the expanded contours, anti-aliased, into a new 32-bit bottom-up
    // DIB section of the icon box (68 x 68); the caller owns it. Null when the
    // bitmap cannot be made.
    os::HBITMAP RenderOutlineBitmap();

    static constexpr int kMaxExpandedPoints = 200;

    int32_t roundArcSteps = 16;
    float viewScale = 1.0f;
    float viewOffsetX = 0, viewOffsetY = 0;
    bool flipY = true;
    bool fitToIconBox = false;
    int32_t iconWidth = 68, iconHeight = 68;
    double pi = 3.141592653589793;
    float symbolValues[kSectionPropertySymbolCount] = {};
    int32_t contourCount = 0;
    std::vector<int32_t> expandedCounts;
    std::vector<std::string> tableNames;
    std::vector<std::string> designations;
    std::vector<float> sectionValues;
    std::vector<std::vector<float>> sectionRows;
    std::vector<float> propertyValues;
    std::vector<std::string> propertyNames;
    std::vector<std::vector<float>> expandedX, expandedY;
    int32_t standardCode = 0;
    int32_t familyIndex = 0;
    int32_t sectionIndex = 0;
    int32_t familyCount = 0;
    int32_t sectionCount = 0;
    int32_t numericColumnCount = 0;
    int32_t propertyCount = 0;
    int32_t rawPointCount = 0;
    std::vector<int32_t> contourPointCounts;
    bool hasCornerArcs = true;
    std::vector<std::vector<CornerArc>> contourCorners;
    std::vector<float> rawX, rawY;
    std::vector<std::vector<float>> contourX, contourY;

private:
    void TakeSection();

    // The catalogue, family and section the loaded data belongs to.
    int32_t loadedStandard_ = 0, loadedFamily_ = 0, loadedSection_ = 0;
};
