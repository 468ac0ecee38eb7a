// DrWindowPictures: the pictures of a CAD window: the back buffers of the
// render modes and the host's pixel buffer, showing them on the drawing
// area, the paint cycle that fills them, the background image and the
// resampling of raster images, and the off-screen pictures (a view at a
// scale into a 24-bit picture or a file, the BMP file image of previews).
// One belongs to each window (DrWindow::Pictures()); what it makes is kept
// in the window's buffers (DrWindow::Buffers()).
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "gdi/gdi.h"
#include "geometry/CGeRect.h"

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
    explicit DrWindowPictures(DrWindow& window) : m_w(window) {}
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
    bool CreateAaDib(int width, int height);
    void BlitAaDib();
    void BlitBackBuffer();
    // The drawing area's size for its buffers: 320 x 240 for a zero side.
    void BufferSize(int& width, int& height) const;

    DrWindow& m_w;
};
