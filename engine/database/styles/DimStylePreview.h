// The preview drawing of the dimension-style dialog: sample geometry and
// sample dimensions per dialog page, drawn with the style being edited and
// scaled by its text height and overall scale. The samples are computed
// here; the entity layer registers the maker that turns one sample into an
// entity of the preview block through the block's creators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbDimStyle;
class DrDbEntity;

// Colour of the sample geometry (RGB 204, 153, 0).
constexpr int32_t kPreviewGeometryColor = 0x0099CC;
constexpr int kPreviewPageCount = 6;

struct DrPreviewSample {
    enum Kind {
        kPolyline,          // points: vertices, bulges: one per vertex; closed
        kLine,              // points: start, end
        kCircle,            // points: centre; radius
        kArc,               // points: centre; radius, start and end angle (counter-clockwise)
        kDimLinear,         // points: two definition points, dimension-line point; angle
        kDimAligned,        // points: two definition points, text point
        kDimAngular,        // points: centre, two definition points, arc point; text offset
        kDimAngularLines,   // points: first line, second line, arc point; text offset
        kDimDiametric,      // points: centre, chord point, text point
        kDimRadial,         // points: centre, chord point, text point
        kDimOrdinate,       // points: definition point, leader end; measureX
        kLeader,            // points: start, text point; landing distance, text
    };

    Kind kind = kLine;
    std::vector<CGePoint> points;
    std::vector<double> bulges;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double angle = 0.0;
    double textOffset = 0.0;
    double landing = 0.0;
    bool measureX = false;
    std::u16string text;
    // The geometry colour, for geometry only.
    bool hasColor = false;
    int32_t color = 0;
    // Pages 1 to 5 give every sample the line width 0.
    bool lineWidthZero = false;
    // The sample takes the edited style (every dimension but those of page 2).
    bool useStyle = false;
    // Boolean properties switched off after creation (extension lines 6031,
    // 6032), each reported as a property change.
    std::vector<int> propsOff;
};

// The samples of a page (0 general, 1 linear, 2 angular, 3 radius and
// diameter, 4 ordinate, 5 leader); none for other pages.
std::vector<DrPreviewSample> DimStylePreviewSamples(const DrDbDimStyle& style, int page);

// The samples are made through DatabaseHooks().previewSample, which creates
// one in the block through its entity creators with undo recording and host
// events off while a dimension's points are set.

// Clears the highlight and selection of the selected entities, empties the
// block (entities, selection, grips), recomputes its extents, fills it with
// the page's samples and regenerates it.
void BuildDimStylePreview(DrDbBlock* block, DrDbDimStyle* style, int page);
