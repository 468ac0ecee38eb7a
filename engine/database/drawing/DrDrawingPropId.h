// DrDrawingPropId: the ids of a drawing's properties (3001-3289), read and set
// through the engine's property calls with a drawing handle.
#pragma once

// These numbers are the contract between callers and the dispatchers DrDrawing::GetPropValue and
// SetPropValue, which pick a member or setter by id. Most ids have a case of their own, but the
// two colour groups and the three user groups are matched as ranges and turned into an offset by
// subtraction. Inside those ranges the order and spacing of the ids therefore matter as much as
// the values. An id without a case is answered with false by the getter and 0 by the setter.
enum DrDrawingPropId : int {
    kDrwPropUid = 3001,                 // string: upper-case hexadecimal
    kDrwPropFileName = 3002,
    kDrwPropDescription = 3003,
    kDrwPropReadOnly = 3004,
    kDrwPropModified = 3005,
    kDrwPropNextObjectId = 3006,        // read only
    kDrwPropLayoutViewsLinked = 3011,
    kDrwPropTransparentFills = 3013,    // read only
    kDrwPropBlockRefGripsMode = 3014,   // 0-2
    kDrwPropExtentsWithHidden = 3019,
    kDrwPropUndoRecording = 3021,       // refused while an undo group is open

    kDrwPropModelBackground = 3031,
    kDrwPropPaperBackground = 3032,
    kDrwPropModelForeground = 3033,
    kDrwPropPaperForeground = 3034,
    kDrwPropModelCursor = 3035,
    kDrwPropPaperCursor = 3036,
    kDrwPropPaperSheet = 3037,

    kDrwPropCurrentLayer = 3051,
    kDrwPropCurrentLinetype = 3052,
    kDrwPropLinetypeScale = 3053,       // 0.001-1000, others ignored
    kDrwPropCurrentTextStyle = 3054,
    kDrwPropCurrentDimStyle = 3055,
    kDrwPropCurrentPntStyle = 3056,
    kDrwPropCurrentMlineStyle = 3057,
    kDrwPropCurrentBlock = 3059,
    kDrwPropCurrentLayout = 3060,
    kDrwPropBarcodeType = 3061,
    kDrwPropSolidBarcodes = 3062,
    kDrwPropWidthDisplayMode = 3063,    // 0 thin, 1 real size, 2 pixel size
    kDrwPropWidthScale = 3064,
    kDrwPropCurrentWidth = 3065,        // -3 to -1 or 0 to 300
    kDrwPropDefaultWidth = 3066,        // 0 to 32500

    // The five ids run in the order text, by layer, by block, index, RGB, because the dispatchers
    // pass id - kDrwPropColor (0 to 4) to the colour helpers.
    kDrwPropColor = 3081,               // text
    kDrwPropColorByLayer = 3082,
    kDrwPropColorByBlock = 3083,
    kDrwPropColorIndex = 3084,
    kDrwPropColorRGB = 3085,
    // Must keep the same order as the group at kDrwPropColor, since both share the same helpers:
    // 3089 - 3086 gives 3, the index form, just as 3084 - 3081 does.
    kDrwPropFillColor = 3086,
    kDrwPropFillColorByLayer = 3087,
    kDrwPropFillColorByBlock = 3088,
    kDrwPropFillColorIndex = 3089,
    kDrwPropFillColorRGB = 3090,

    kDrwPropPickLockedLayers = 3109,
    kDrwPropExplodeArcs = 3131,
    kDrwPropExplodeBulgePolylines = 3132,
    kDrwPropExplodeSimplePolylines = 3133,
    kDrwPropExplodeTrueTypeText = 3134,

    kDrwPropFirstBlock = 3151,          // read only, like 3152-3159
    kDrwPropStandardLayer = 3152,
    kDrwPropContinuousLinetype = 3153,
    kDrwPropByLayerLinetype = 3154,
    kDrwPropByBlockLinetype = 3155,
    kDrwPropStandardTextStyle = 3156,
    kDrwPropFirstPntStyle = 3157,
    kDrwPropStandardDimStyle = 3158,
    kDrwPropStandardMlineStyle = 3159,

    kDrwPropCircleResolution = 3171,    // 16, 32, 64, 128, 256 or 512
    kDrwPropSplineResolution = 3172,    // 3-50
    kDrwPropTextCurveResolution = 3173, // 1-10

    kDrwPropMinPixelSize = 3181,        // above 1e-10
    kDrwPropViewLimitsXmin = 3182,
    kDrwPropViewLimitsYmin = 3183,
    kDrwPropViewLimitsXmax = 3184,
    kDrwPropViewLimitsYmax = 3185,
    kDrwPropViewLimitsOn = 3186,

    kDrwPropBlobSize = 3251,
    kDrwPropBlob = 3252,
    // Only the first id of each user group is named; the slot is the distance from it, so 3265 is
    // integer slot 5.
    kDrwPropUserInt0 = 3260,            // to 3269
    kDrwPropUserDouble0 = 3270,         // to 3279
    kDrwPropUserString0 = 3280,         // to 3289
    kDrwPropLast = 3299,
};
