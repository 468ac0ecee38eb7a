// DrDrawing: what the symbol tables, records and colour services need of the
// drawing that owns them. The drawing document implements it.
#pragma once

#include <cstdint>

struct DrDrawingSettings;

class DrDrawing {
public:
    virtual ~DrDrawing() = default;

    // Increments the drawing's next-object-id counter and returns it; ids
    // handed out are never reused while the drawing lives.
    virtual uint64_t NewId() = 0;

    // Recounts the usage counter of every layer, linetype, text style, point
    // style, image, block and dimension style.
    virtual void CountRecordUses() = 0;

    virtual const DrDrawingSettings& GetSettings() const = 0;

    // The colour of the drawing's current layer; false when it has none.
    virtual bool GetCurrentLayerColor(int32_t& color) const = 0;
};
