// DrWindowPictures: the pictures of a CAD window: the back buffers of the
// render modes and the host's pixel buffer, showing them on the drawing
// area, the paint cycle that fills them, the background image and the
// resampling of raster images, and the off-screen pictures (a view at a
// scale into a 24-bit picture or a file, the BMP file image of previews).
// One belongs to each window (DrWindow::Pictures()); it holds what it makes,
// the window's buffers (DrWindow::Buffers() hands them out const), and moves
// the kept picture on a pan (DrWindowPan.h).
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "gdi/gdi.h"
#include "geometry/CGeRect.h"
#include "view/DrWindowBuffers.h"

class CWvDib;
class DrWindow;

// What a render hands its finished picture to, before the picture goes: the
// memory device context holding the 32-bit bitmap of width x height pixels.
class DrPictureSink {
public:
    virtual bool Take(os::HDC dc, os::HBITMAP bitmap, int width, int height) = 0;

protected:
    ~DrPictureSink() = default;
};
// Rows first .. first + count - 1 (counted from the bottom) of such a picture
// as 24-bit rows into out, the bottom one first; false when not all were.
bool CopyPictureRows24(os::HDC dc, os::HBITMAP bitmap, int width, int height, uint32_t first, uint32_t count,
                       uint8_t* out);

class DrWindowPictures {
public:
    explicit DrWindowPictures(DrWindow& window);
    ~DrWindowPictures();
    DrWindowPictures(const DrWindowPictures&) = delete;
    DrWindowPictures& operator=(const DrWindowPictures&) = delete;

    // ---- Back buffers ----
    // The two bitmaps of render mode 0 and their pixel copy, w x h of the
    // drawing area (320 x 240 for a zero side).
    void CreateBackBuffers();
    // The second back buffer, the size of the first, made when first needed.
    bool MakeOverlayBuffer();
    // The picture a paint that may give way paints into, the size of the back
    // buffer.
    bool MakeNextBuffer();
    // The 32-bit picture of render modes 10 and 100 and the host's pixel
    // buffer; attaches the renderer.
    void CreateAaBuffers();
    void FreeAaBuffers();
    // The renderer on the picture, cleared to the engine's clear colour.
    void AttachAaRenderer();
    // The picture of the render mode copied into dc at (0, 0).
    void CopyShownBuffer(os::HDC dc);
    // Shows the unchanged back buffer again (the anti-aliased picture in
    // render mode 10).
    void ShowBackBuffer();
    // The host's pixels (rows of width x 4 bytes, bottom row first, as the
    // picture keeps them), also put into the back buffer the host-buffer
    // mode shows; false unless the size is the drawing area's.
    bool SetDisplayBuffer(const void* pixels, int32_t width, int32_t height);
    bool GetDisplayBuffer(void* pixels, int32_t width, int32_t height) const;
    // The host's picture of width x height pixels (4 bytes each), to fill.
    uint8_t* SetHostPixels(int32_t width, int32_t height) { return m_buffers.SetHostPixels(width, height); }
    // The back buffers freed (the window's end).
    void FreeBackBuffers();

    // ---- The raster surface of a paint ----
    // The 32-bit surface of the drawing area's size the alpha fills blend
    // from, compatible with reference.
    bool CreateRasterDC(os::HDC reference);
    void FreeRasterDC();
    // Every pixel of the surface in color, alpha 0.
    void FillRasterSurface(os::COLORREF color);
    // The bitmap of a raster print, made at its first use.
    CWvDib& PrintPicture();

    // ---- The kept picture (DrWindowPan.h) ----
    const DrWindowBuffers& Buffers() const { return m_buffers; }
    // The back buffer's picture is no longer the view's: a pan paints whole.
    void ForgetKeptPicture() { m_buffers.kept.valid = false; }
    // A pan in progress begins and ends (DrPanScope).
    void BeginPan(uint64_t invalidations);
    void EndPan(uint64_t invalidations);
    // Something besides the pan asked for a paint while it ran.
    void SpoilPan() { m_buffers.kept.panSpoiled = true; }
    // The paint in progress drew with a pen this wide; drew what a moved copy
    // would not keep exact; was cut short by navigation input.
    void NotePaintPen(int32_t width) { m_buffers.kept.NotePen(width); }
    void NotePaintNotMovable() { m_buffers.kept.paintNotMovable = true; }
    void NotePaintCut() { m_buffers.kept.paintCut = true; }
    // The paint in progress drew something in the panning form, other than
    // the settled view draws it.
    void NotePanForm() { m_buffers.kept.paintPanForm = true; }

    // ---- The paint cycle ----
    // The GDI and anti-aliased modes: the paint into the back buffer, the
    // command overlays, the screen.
    void PaintPicture();
    // Render mode 100: the host draws the picture while event 102 runs.
    void PaintHostBuffer();

    // ---- Background image and raster image resampling ----
    // Loads the picture; on failure the path is cleared and it is hidden.
    bool SetBackImageFile(const char16_t* path);
    // Shown only while a picture with pixels and a positive width is loaded.
    void ShowBackImage(bool on);
    bool IsBackImageShown() const;
    const char16_t* GetBackImagePath() const;
    void SetDibResampling(bool on, int32_t a, int32_t b, int32_t c);

    // ---- Off-screen pictures ----
    // rect at u drawing units per pixel into a 24-bit picture, or handed to
    // a sink as it stands.
    bool RenderAtScale(const CGeRect& rect, double unitsPerPixel, CWvDib& picture);
    bool RenderAtScale(const CGeRect& rect, double unitsPerPixel, DrPictureSink& sink);
    // The same picture of the drawing alone: without the block-edit frame
    // and the base-point mark, which belong to the window.
    bool RenderDrawingAtScale(const CGeRect& rect, double unitsPerPixel, DrPictureSink& sink);
    bool RenderDrawingAtScale(const CGeRect& rect, double unitsPerPixel, CWvDib& picture);
    // The drawing's picture into a file, which says the resolution it was
    // made at. A BMP file is written from the rendered picture a few rows at
    // a time; other types go through a 24-bit picture and the image library.
    bool RenderToFile(const CGeRect& rect, double unitsPerPixel, const char16_t* fileName);
    // The view widened to width : height as a BMP file image of exactly that
    // size; empty when it cannot be rendered.
    std::vector<uint8_t> RenderToBmp(int32_t width, int32_t height);
    // The same, the shown block's stored view rectangle kept.
    std::vector<uint8_t> RenderToBmpKeepView(int32_t width, int32_t height);
    // rect into a width x height 24-bit picture on a fill colour (printing
    // renders its raster pictures so); off-screen marks the painters'
    // raster render.
    bool RenderPicture(const CGeRect& rect, double width, double height, os::COLORREF fill, bool offscreen,
                       CWvDib& picture);
    bool RenderPicture(const CGeRect& rect, double width, double height, os::COLORREF fill, bool offscreen,
                       DrPictureSink& sink);

private:
    friend struct DrWindowTestAccess;

    // The GDI mode's picture of the new view in dc: the kept picture (in
    // kept, the back buffer, which dc may hold itself) moved and the strips
    // that came into view painted. False when the whole paint is needed
    // (dc's pixels are then undefined).
    bool PaintMovedPicture(os::HDC dc, os::HBITMAP kept);
    // The end of a paint of the back buffer, whole or moved: what it was
    // painted for, kept when it is a picture of the view that a later pan
    // can move. asked is the drawing area's invalidation count when the
    // paint began.
    void KeepPicture(bool moved, uint64_t asked);
    bool CreateAaDib(int width, int height);
    void BlitAaDib();
    void BlitBackBuffer();
    // The drawing area's size for its buffers: 320 x 240 for a zero side.
    void BufferSize(int& width, int& height) const;

    DrWindow& m_w;
    DrWindowBuffers m_buffers;
};
