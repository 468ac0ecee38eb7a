// What the measuring commands share: the chain of clicked points
// (`DrMeasureChain`, a polyline item), the list of chains a command keeps,
// number texts, the prompt in the window's corner and the drawing tools of
// the measurement overlay.
#pragma once

#include <cstdint>
#include <string>

#include "base/CWvList.h"
#include "core/types.h"
#include "geometry/CItemPline.h"

class DrCommandContext;

using DrMeasureChain = CItemPline;

// A command's chains, in the order made; it owns them.
class DrMeasureChains {
public:
    ~DrMeasureChains() { list.RemoveAll(); }
    // Appends an empty chain and returns its vertex list.
    CGePolyline* Append();
    DrMeasureChain* Last() const { return static_cast<DrMeasureChain*>(list.GetTail()); }
    bool Empty() const { return list.GetHead() == nullptr; }
    void DeleteLast() { list.DeleteTail(); }
    void Clear() { list.RemoveAll(); }
    // The points of all chains.
    int64_t CountPoints() const;
    CWvList list;
};

// A number with the decimals, trailing zeros dropped but one kept.
std::u16string MeasureText(double value, int decimals);
// The window's prompt: one blank, the text (at most 254 characters), one blank.
void SetMeasurePrompt(const DrCommandContext& context, const std::u16string& text);

// A pen, brush or font selected into a DC for the lifetime of the object
// and deleted afterwards.
class DrSelectedObject {
public:
    DrSelectedObject(os::HDC dc, os::HGDIOBJ object);
    ~DrSelectedObject();
    DrSelectedObject(const DrSelectedObject&) = delete;
    DrSelectedObject& operator=(const DrSelectedObject&) = delete;

private:
    os::HDC m_dc;
    os::HGDIOBJ m_object;
    os::HGDIOBJ m_old;
};

// The label font of the measurements: the window's measurement text
// height, weight 400, Swiss family, the escapement in tenths of a degree.
os::HFONT CreateMeasureFont(const DrCommandContext& context, int escapement);
// A direction in radians as tenths of a degree, rounded.
int TenthsOfDegree(double angle);
// A filled square of half size n pixels about a pixel.
void DrawSquareMark(os::HDC dc, os::Point p, int n);
