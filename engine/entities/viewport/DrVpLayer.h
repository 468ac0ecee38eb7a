// DrVpLayer: one layer's state inside one viewport. It overrides, for that
// viewport only, whether the layer is shown and its colour, fill colour,
// linetype and line width. Its object id is the id of its layer; it is the
// item of the viewport's list of states.
#pragma once

#include <cstdint>

#include "base/CWvObject.h"

class CWvStream;
class DrDbLayer;
struct DrPropValue;
class DrDbTableRecord;
class DrDrawing;

class DrVpLayer : public CWvObject {
public:
    // No layer, no linetype, on, both colours by block, width 0.
    DrVpLayer();
    // A copy of the layer's on state, colours, linetype and width.
    explicit DrVpLayer(DrDbLayer& layer);

    DrDbLayer* GetLayer() const { return m_layer; }
    bool IsOn() const { return m_on != 0; }
    int32_t GetColor() const { return m_color; }
    int32_t GetFillColor() const { return m_fillColor; }
    DrDbTableRecord* GetLinetype() const { return m_linetype; }
    int32_t GetWidth() const { return m_width; }

    void SetOn(bool on) { m_on = on ? 1 : 0; }
    void SetColor(int32_t color) { m_color = color; }
    void SetFillColor(int32_t color) { m_fillColor = color; }
    void SetLinetype(DrDbTableRecord* linetype) { m_linetype = linetype; }
    void SetWidth(int32_t width) { m_width = width; }

    // The linetype of the layer's drawing of that name (ignoring case); false
    // when there is none.
    bool SetLinetypeByName(const char16_t* name);
    // ParseColor of the text; false when it does not parse.
    bool SetColorFromText(const char16_t* text);
    bool SetFillColorFromText(const char16_t* text);
    // With isIndex the index rule of IndexToColor (0 by block, 1-255, 256
    // by layer, 259 background; others change nothing), else the value as
    // RGB masked to 24 bits.
    void SetColorFromInt(int32_t value, bool isIndex);
    void SetFillColorFromInt(int32_t value, bool isIndex);

    // The layer record's property ids as values: 4101-4103
    // colour as text, index and RGB, 4104-4106 the fill colour, 4111
    // linetype, 4112 width, 4115 on. Other ids: false.
    bool GetProp(int id, DrPropValue& value);
    bool SetProp(int id, const DrPropValue& value);

    // Layer id, on byte, colour, fill colour, linetype id (0 for none), width
    // as int16.
    void Write(CWvStream& stream) const;
    // The same; the layer and linetype ids are looked up in the drawing's
    // tables. An id not found sets the stream's error flag and answers false.
    bool Read(CWvStream& stream, DrDrawing* drawing);

private:

    DrDbLayer* m_layer = nullptr;
    uint8_t m_on = 1;
    int32_t m_color;
    int32_t m_fillColor;
    DrDbTableRecord* m_linetype = nullptr;
    int32_t m_width = 0;
};
