// The off-screen OpenGL view: an OSMesa context rendering into memory, the
// hand-off of every frame to the engine's CAD view, the fixed scene state
// and the text overlay drawn with a bitmap font made from a system font.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "C3dCamera.h"
#include "DraftelCore.h"
#include "core/types.h"

// The kind of window the view serves; its line ends the overlay text.
enum GlViewKind : int { kGlViewCad0 = 0, kGlViewGdi = 1, kGlViewDisp = 2, kGlViewCad3 = 3 };

struct GlTextOverlay {
    os::HWND window = nullptr;
    int width = 0, height = 0;  // the size of every read-back
    int viewKind = kGlViewCad0;
    int pointSize = 16;  // of the overlay's font
};

struct GlView {
    os::HWND window = nullptr;
    void* context = nullptr;           // the OSMesa context (OSMesaContext)
    std::vector<uint8_t> frameBuffer;  // what the context renders into, RGBA rows
    int width = 0, height = 0;
    C3dCamera camera;
    int navigationMode = 2;  // 1 pan, 2 orbit, 3 zoom
    int lastX = -1, lastY = -1;
    int viewKind = kGlViewCad0;
    GlTextOverlay overlay;
};

// The largest side of the off-screen buffer.
inline constexpr int kMaxGlViewSide = 8192;

// Loads the OpenGL stack on the first call (GlLibrary.h), then creates the
// context with RGBA, 16-bit depth and a width x height buffer
// and makes it current; false (after an "Error" box naming the failed step)
// otherwise.
bool InitGlContext(GlView& view, int width, int height);
// Gives the context a new buffer of width x height; false when the size is
// out of range or the buffer can't be bound.
bool ResizeGlContext(GlView& view, int width, int height);
// Destroys the context and its buffer; safe on a view never set up. 0 when
// there was nothing to release, else 1.
int ReleaseGlContext(GlView& view);
// Reads the current frame (overlay width x height, bottom row first, BGRA)
// and hands it to the CAD window.
void CopyGlPixelsToCadView(const GlTextOverlay& overlay, DrHandle cadWindow);
void InitGlSceneState();

// The error a failed overlay font raises.
struct GlFontError : std::runtime_error {
    GlFontError() : std::runtime_error("Failed to create font.") {}
};
// Draws the overlay text in the top-left corner of the current frame;
// throws GlFontError when the font can't be made.
void DrawGlTextOverlay(const GlTextOverlay& overlay);
std::string ComposeGlOverlayText(int viewKind, int width);

// One glyph quad of laid-out text: its corner, size and glyph (0 for code 32).
struct GlGlyphQuad {
    int x, y, width, height, glyph;
};
// Lays the text out from (1, 1): a tab adds four space widths, line feed and
// carriage return start a new line, a space right after a carriage return
// adds nothing, codes 33-126 make quads, other bytes are skipped.
std::vector<GlGlyphQuad> LayoutGlText(const std::string& text, const int (&advances)[95], int lineHeight);
// The quads of one vertex buffer draw.
inline constexpr int kGlQuadBatch = 256;
// How many draws the quads take, 256 at a time.
inline int GlQuadBatches(size_t quads) { return int((quads + kGlQuadBatch - 1) / kGlQuadBatch); }
