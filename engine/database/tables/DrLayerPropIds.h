// DrLayerPropId: the ids of a layer record's own properties (4101-4120;
// those below 4100 every record has), also taken by a viewport's layer
// overrides. The colour and the fill colour are three ids each (text, index,
// RGB).
#pragma once

enum DrLayerPropId : int {
    kLayerPropColorText = 4101,
    kLayerPropColorIndex = 4102,
    kLayerPropColorRgb = 4103,
    kLayerPropFillColorText = 4104,
    kLayerPropFillColorIndex = 4105,
    kLayerPropFillColorRgb = 4106,
    kLayerPropLinetype = 4111,
    kLayerPropLineWeight = 4112,
    kLayerPropLocked = 4113,
    kLayerPropNoPrint = 4114,
    kLayerPropOn = 4115,
    kLayerPropStandard = 4116,
    kLayerPropFlag10 = 4117,
    kLayerPropFlag400Clear = 4118,
    kLayerPropSnaps = 4119,
    kLayerPropFlag20 = 4120,
};
