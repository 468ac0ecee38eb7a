// The layer-property redirect: while one is installed, every property get and
// set on a layer record goes to it instead of the layer (the viewport classes
// install one that edits a viewport's own state of the layer).
#pragma once

class DrDbLayer;
struct DrPropValue;

class DrLayerPropRedirect {
public:
    virtual ~DrLayerPropRedirect() = default;
    // The same contract as DrDbLayer::GetProp / SetProp, on values: the
    // layer moves them between the value slots and the redirect.
    virtual bool GetLayerProp(DrDbLayer& layer, int id, DrPropValue& value) = 0;
    virtual bool SetLayerProp(DrDbLayer& layer, int id, const DrPropValue& value) = 0;
};

// Installs the redirect (null ends it).
void SetLayerPropRedirect(DrLayerPropRedirect* redirect);
DrLayerPropRedirect* GetLayerPropRedirect();
