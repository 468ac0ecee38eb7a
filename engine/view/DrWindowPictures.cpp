// DrWindowPictures: the back buffers of the render modes, the host's pixel
// buffer, the paint cycle into them, the background image, and the
// off-screen pictures: a view at a scale into a 24-bit bitmap, into a file,
// and the BMP file image of previews.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Win32Files.h"  // NewFilesLikeFile
#include "database/drawing/DrDrawing.h"
#include "core/os.h"
#include "core/surface.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEvents.h"
#include "entities/raster/CWvDib.h"
#include "gdi/dc.h"
#include "sys/error.h"
#include "view/DrAaRenderer.h"
#include "view/DrBmpFileSink.h"
#include "view/DrWindowGuard.h"
#include "view/DrWindowParts.h"
#include "view/DrWindowPan.h"
#include "view/panels/CWndTabs.h"

namespace {

// The buffers' size while the drawing area has a zero side.
constexpr int32_t kDefaultBufferWidth = 320;
constexpr int32_t kDefaultBufferHeight = 240;

// A bitmap of width x height copied to the device context's origin.
void CopyBitmap(os::HDC dc, os::HBITMAP bitmap, int width, int height) {
    // A bitmap can be selected into only one DC at a time, so the caller must not have it selected
    // elsewhere.
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HBITMAP old = mem->SelectObject(bitmap);
    dc->BitBlt(0, 0, width, height, mem, 0, 0, os::SRCCOPY);
    mem->SelectObject(old);
    os::DeleteDC(mem);
}

// The picture of a device context copied into a bitmap of width x height.
void CopyIntoBitmap(os::HBITMAP bitmap, os::HDC from, int width, int height) {
    os::HDC mem = os::CreateCompatibleDC(from);
    os::HBITMAP old = mem->SelectObject(bitmap);
    mem->BitBlt(0, 0, width, height, from, 0, 0, os::SRCCOPY);
    mem->SelectObject(old);
    os::DeleteDC(mem);
}

// The same onto the window's client area (nothing without its device
// context).
void CopyBitmapToWindow(os::HWND hwnd, os::HBITMAP bitmap, int width, int height) {
    os::HDC dc = os::GetDC(hwnd);
    if (!dc) {
        (void)os::GetLastError();
        return;
    }
    CopyBitmap(dc, bitmap, width, height);
    os::ReleaseDC(hwnd, dc);
}

// The renderer's clear colour: white once any window exists.
os::COLORREF& AaClearColor() {
    // One colour shared by all windows. It is returned by reference, so a caller can change it.
    static os::COLORREF color = 0xFFFFFF;
    return color;
}

os::BITMAPINFO Header32(int width, int height) {
    os::BITMAPINFO bmi{};
    // The image size field stays zero, which is allowed for uncompressed pictures.
    bmi.bmiHeader.biSize = sizeof(os::BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;  // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = os::BI_RGB;
    return bmi;
}

// The pixel size a render works at: the coordinate space refuses sides below
// 10 pixels, which small pictures still need.
void SetRenderPixelSize(DrWindow& w, int width, int height) {
    // Small sizes take the unchecked setter, and Recalc then brings the coordinate space in line
    // with them.
    if (w.SetPixelSize(width, height, true)) return;
    w.SetPixelSizeUnchecked(uint32_t(width), uint32_t(height));
    w.Recalc();
}

// Copies the rendered picture into a 24-bit picture.
class DibSink final : public DrPictureSink {
public:
    explicit DibSink(CWvDib& picture) : m_picture(picture) {}
    bool Take(os::HDC dc, os::HBITMAP bitmap, int width, int height) override {
        // If the rows cannot be copied, the picture is cleared, so the caller never gets one that
        // was created but not filled.
        if (!m_picture.Create(width, height, 24, nullptr, false)) return false;
        if (CopyPictureRows24(dc, bitmap, width, height, 0, uint32_t(height), m_picture.GetBits())) return true;
        m_picture.Clear();
        return false;
    }

private:
    CWvDib& m_picture;
};

void FillRect(os::HDC dc, int width, int height, os::COLORREF color) {
    os::HBRUSH brush = os::CreateSolidBrush(color);
    os::HBRUSH old = dc->SelectObject(brush);
    dc->PatBlt(0, 0, width, height, os::PATCOPY);
    dc->SelectObject(old);
    os::DeleteObject(brush);
}

}  // namespace

bool DrBmpFileSink::Take(os::HDC dc, os::HBITMAP bitmap, int width, int height) {
    CWvDib layout;
    if (!layout.SetLayout(width, height, 24, false)) return false;
    layout.m_header.xPelsPerMeter = layout.m_header.yPelsPerMeter = m_pixelsPerMetre;
    // The file's rows are fetched from the bitmap through Rows::Copy while it is written, so no
    // full 24-bit copy is built here. The struct lives on the stack just for that call.
    Rows rows{dc, bitmap, width, height};
    return layout.SaveBmpFileRows(m_fileName, &Rows::Copy, &rows);
}

bool DrBmpFileSink::Rows::Copy(void* context, uint32_t first, uint32_t count, uint8_t* out) {
    const auto* r = static_cast<const Rows*>(context);
    return CopyPictureRows24(r->dc, r->bitmap, r->width, r->height, first, count, out);
}

bool CopyPictureRows24(os::HDC dc, os::HBITMAP bitmap, int width, int height, uint32_t first, uint32_t count,
                       uint8_t* out) {
    os::BITMAPINFO to24 = Header32(width, height);
    to24.bmiHeader.biBitCount = 24;
    // GetDIBits converts to 24 bits and returns the number of rows read, so fewer than asked is a
    // failure. Rows count from the bottom and are padded to four bytes: a width of 5 takes 16
    // bytes a row, and out must have room for that.
    return os::GetDIBits(dc, bitmap, first, count, out, &to24, os::DIB_RGB_COLORS) == int(count);
}

void DrWindowPictures::BufferSize(int& width, int& height) const {
    width = int(m_w.PixelWidth());
    height = int(m_w.PixelHeight());
    os::Rect client;
    // The client area, when there is one, wins over the stored pixel size. Its left and top are
    // zero, so right and bottom are its size.
    if (m_w.Frame().hwnd && os::GetClientRect(m_w.Frame().hwnd, &client)) {
        width = client.right;
        height = client.bottom;
    }
    // One zero side replaces both: 800 x 0 becomes 320 x 240, so that a bitmap can still be made.
    if (width <= 0 || height <= 0) {
        width = kDefaultBufferWidth;
        height = kDefaultBufferHeight;
    }
}

DrWindowPictures::DrWindowPictures(DrWindow& window) : m_w(window) {}

DrWindowPictures::~DrWindowPictures() = default;

void DrWindowPictures::FreeBackBuffers() {
    if (m_buffers.back) os::DeleteObject(m_buffers.back);
    if (m_buffers.back2) os::DeleteObject(m_buffers.back2);
    if (m_buffers.next) os::DeleteObject(m_buffers.next);
}

// An earlier raster DC is freed first, so repeated calls do not leak. On failure nothing is left
// behind and the result is false.
bool DrWindowPictures::CreateRasterDC(os::HDC reference) {
    FreeRasterDC();
    m_buffers.rasterDC = os::CreateCompatibleDC(reference);
    if (!m_buffers.rasterDC) return false;
    os::BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(os::BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = int32_t(m_w.PixelWidth());
    bmi.bmiHeader.biHeight = int32_t(m_w.PixelHeight());
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biSizeImage = m_w.PixelWidth() * m_w.PixelHeight() * 4;
    void* bits = nullptr;
    m_buffers.rasterDib = os::CreateDIBSection(m_buffers.rasterDC, &bmi, os::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_buffers.rasterDib) {
        FreeRasterDC();
        return false;
    }
    // These bytes belong to the DIB section and are gone once FreeRasterDC deletes it.
    m_buffers.rasterBits = static_cast<uint8_t*>(bits);
    m_buffers.rasterPrev = m_buffers.rasterDC->SelectObject(m_buffers.rasterDib);
    return true;
}

void DrWindowPictures::FreeRasterDC() {
    // The DIB is deselected before it is deleted, and the DC goes last. Each handle is tested, so
    // this also cleans up a half-made set from CreateRasterDC.
    if (m_buffers.rasterDC && m_buffers.rasterPrev) m_buffers.rasterDC->SelectObject(m_buffers.rasterPrev);
    if (m_buffers.rasterDib) os::DeleteObject(m_buffers.rasterDib);
    if (m_buffers.rasterDC) os::DeleteDC(m_buffers.rasterDC);
    m_buffers.rasterDC = nullptr;
    m_buffers.rasterDib = nullptr;
    m_buffers.rasterPrev = nullptr;
    m_buffers.rasterBits = nullptr;
}

void DrWindowPictures::FillRasterSurface(os::COLORREF color) {
    if (!m_buffers.rasterBits) return;
    // Widened before multiplying, so that a large picture does not overflow 32 bits.
    const size_t pixels = size_t(m_w.PixelWidth()) * m_w.PixelHeight();
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* px = m_buffers.rasterBits + i * 4;
        // A 32-bit DIB stores blue first, then green and red. The fourth byte is unused and set to
        // zero.
        px[0] = os::GetBValue(color);
        px[1] = os::GetGValue(color);
        px[2] = os::GetRValue(color);
        px[3] = 0;
    }
}

CWvDib& DrWindowPictures::PrintPicture() {
    if (!m_buffers.printPicture) m_buffers.printPicture = std::make_unique<CWvDib>();
    return *m_buffers.printPicture;
}

void DrWindowPictures::CreateBackBuffers() {
    // The kept picture lives in the back buffer, so it must not be moved by a later pan once that
    // buffer is replaced.
    m_buffers.kept.valid = false;
    if (m_buffers.back) os::DeleteObject(m_buffers.back);
    if (m_buffers.back2) os::DeleteObject(m_buffers.back2);
    if (m_buffers.next) os::DeleteObject(m_buffers.next);
    // Only the back buffer is made again here. The overlay and next buffers are made on demand by
    // MakeOverlayBuffer and MakeNextBuffer, at the size recorded in backInfo.
    m_buffers.back = m_buffers.back2 = m_buffers.next = nullptr;
    int width = 0, height = 0;
    BufferSize(width, height);
    os::HDC screen = os::GetDC(nullptr);
    // Made against the screen DC, since a bitmap compatible with a fresh memory DC would be
    // monochrome.
    m_buffers.back = os::CreateCompatibleBitmap(screen, width, height);
    m_buffers.backInfo = os::BITMAPINFO{};
    m_buffers.backInfo.bmiHeader.biSize = sizeof(os::BITMAPINFOHEADER);
    // With no pixel pointer and a zero bit count GetDIBits only fills in the header, including the
    // image size in bytes. If it fails the header is zeroed, and the functions that size other
    // buffers from it then refuse.
    if (m_buffers.back &&
        !os::GetDIBits(screen, m_buffers.back, 0, 0, nullptr, &m_buffers.backInfo, os::DIB_RGB_COLORS))
        m_buffers.backInfo = os::BITMAPINFO{};
    os::ReleaseDC(nullptr, screen);
}

bool DrWindowPictures::MakeNextBuffer() {
    DrWindowBuffers& b = m_buffers;
    // An existing next buffer is reused. It has the right size, because CreateBackBuffers deletes
    // it whenever the back buffer changes.
    if (b.next) return true;
    const os::BITMAPINFOHEADER& header = b.backInfo.bmiHeader;
    if (!b.back || header.biWidth <= 0 || header.biHeight == 0) return false;
    os::HDC screen = os::GetDC(nullptr);
    // The height in a header may be negative for top-down rows, so its absolute value is used.
    b.next = os::CreateCompatibleBitmap(screen, header.biWidth, std::abs(header.biHeight));
    os::ReleaseDC(nullptr, screen);
    return b.next != nullptr;
}

bool DrWindowPictures::MakeOverlayBuffer() {
    // The overlay buffer follows the same rule as the next one: made once, at the back buffer's
    // size, and dropped with it.
    if (m_buffers.back2) return true;
    if (!m_buffers.back) return false;
    const os::BITMAPINFOHEADER& header = m_buffers.backInfo.bmiHeader;
    if (header.biWidth <= 0 || header.biHeight == 0) return false;
    os::HDC screen = os::GetDC(nullptr);
    m_buffers.back2 = os::CreateCompatibleBitmap(screen, header.biWidth, std::abs(header.biHeight));
    os::ReleaseDC(nullptr, screen);
    return m_buffers.back2 != nullptr;
}

void DrWindowPictures::FreeAaBuffers() {
    if (m_buffers.aaDib) os::DeleteObject(m_buffers.aaDib);
    m_buffers.aaDib = nullptr;
    m_buffers.aaDibBits = nullptr;
}

bool DrWindowPictures::CreateAaDib(int width, int height) {
    if (m_buffers.aaDib) os::DeleteObject(m_buffers.aaDib);
    m_buffers.aaDib = nullptr;
    m_buffers.aaDibBits = nullptr;
    // Rows of 32-bit pixels need no padding, so 800 pixels take 3200 bytes.
    m_buffers.aaStride = 4 * width;
    os::HDC screen = os::GetDC(nullptr);
    // This DC serves only to create the DIB section, which outlives it.
    os::HDC mem = os::CreateCompatibleDC(screen);
    bool made = false;
    if (!mem) {
        os::SetLastError(os::ERROR_NOT_ENOUGH_MEMORY);
        std::fprintf(stderr, "DrWindow: no memory device context for the anti-aliased picture\n");
    } else {
        const os::BITMAPINFO bmi = Header32(width, height);
        void* bits = nullptr;
        m_buffers.aaDib = os::CreateDIBSection(mem, &bmi, os::DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_buffers.aaDib) {
            m_buffers.aaDibBits = static_cast<uint8_t*>(bits);
            // Pending GDI calls are finished before the pixels are reached directly through the
            // pointer.
            os::GdiFlush();
            made = true;
        } else {
            os::SetLastError(os::ERROR_NOT_ENOUGH_MEMORY);
            std::fprintf(stderr, "DrWindow: the %d x %d anti-aliased picture could not be made\n", width, height);
        }
        os::DeleteDC(mem);
    }
    os::ReleaseDC(nullptr, screen);
    return made;
}

void DrWindowPictures::CreateAaBuffers() {
    int width = 0, height = 0;
    BufferSize(width, height);
    FreeAaBuffers();
    // The result can be ignored: without a picture AttachAaRenderer just detaches.
    CreateAaDib(width, height);
    AttachAaRenderer();
    // The renderer is shared, so it is not left drawing into this window's pixels. Attaching it
    // above served to clear the new picture, and each paint attaches it again.
    DrAaRenderer::Engine().Detach();
}

void DrWindowPictures::AttachAaRenderer() {
    DrAaRenderer& aa = DrAaRenderer::Engine();
    if (!m_buffers.aaDib) {
        aa.Detach();
        return;
    }
    if (!aa.Attach(os::GetBitmapSurface(m_buffers.aaDib).get())) return;
    // Attaching here wipes the whole picture, so anything worth keeping has to be drawn or copied
    // afterwards.
    aa.ClearAll(AaClearColor());
}

void DrWindowPictures::CopyShownBuffer(os::HDC dc) {
    // Mode 10 shows the anti-aliased picture, and every other mode shows the back buffer.
    os::HBITMAP source = m_w.PaintOptions().renderMode == 10 ? m_buffers.aaDib : m_buffers.back;
    if (!dc || !source) return;
    CopyBitmap(dc, source, int(m_w.PixelWidth()), int(m_w.PixelHeight()));
}

void DrWindowPictures::BlitAaDib() {
    if (!m_buffers.aaDib || !m_w.Frame().hwnd) return;
    CopyBitmapToWindow(m_w.Frame().hwnd, m_buffers.aaDib, int(m_w.PixelWidth()), int(m_w.PixelHeight()));
}

void DrWindowPictures::BlitBackBuffer() {
    if (!m_buffers.back || !m_w.Frame().hwnd) return;
    CopyBitmapToWindow(m_w.Frame().hwnd, m_buffers.back, int(m_w.PixelWidth()), int(m_w.PixelHeight()));
}

void DrWindowPictures::ShowBackBuffer() {
    if (m_w.PaintOptions().renderMode == 10)
        BlitAaDib();
    else
        BlitBackBuffer();
}

bool DrWindowPictures::SetDisplayBuffer(const void* pixels, int32_t width, int32_t height) {
    // The anti-aliased picture is made when the host first hands over pixels, but not before the
    // window has a back buffer.
    if (pixels && m_buffers.back && !m_buffers.aaDib) CreateAaBuffers();
    // The host's size must match the window's pixel size exactly. Nothing is scaled or cropped,
    // and a mismatch changes no pixels.
    if (!pixels || !m_buffers.aaDibBits || width != int32_t(m_w.PixelWidth()) || height != int32_t(m_w.PixelHeight()))
        return false;
    std::memcpy(m_buffers.aaDibBits, pixels, size_t(width) * size_t(height) * 4);
    // The back buffer is about to hold the host's pixels instead of a painted view, so a pan must
    // not move it as if it were one.
    m_buffers.kept.valid = false;
    // The host-buffer mode shows the back buffer: it takes the pixels too.
    if (m_buffers.back) {
        const os::BITMAPINFO bmi = Header32(width, height);
        os::SetDIBits(nullptr, m_buffers.back, 0, os::UINT(height), pixels, &bmi, os::DIB_RGB_COLORS);
    }
    return true;
}

bool DrWindowPictures::GetDisplayBuffer(void* pixels, int32_t width, int32_t height) const {
    if (!pixels || width != int32_t(m_w.PixelWidth()) || height != int32_t(m_w.PixelHeight())) return false;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // Any mode but 0 reads the picture that SetDisplayBuffer writes, not just mode 10.
    if (m_w.PaintOptions().renderMode != 0) {
        if (!m_buffers.aaDibBits) return false;
        std::memcpy(pixels, m_buffers.aaDibBits, bytes);
        return true;
    }
    // The back buffer's bytes as they lie (bottom row first), the first
    // width x height x 4 of them.
    const os::BITMAPINFOHEADER& header = m_buffers.backInfo.bmiHeader;
    // A back buffer with fewer bytes than asked for is refused. One with more is read whole into a
    // temporary first: at 800 x 600 the caller gets 1,920,000 bytes, even if the buffer holds
    // 1,944,000.
    if (!m_buffers.back || header.biSizeImage < bytes) return false;
    const int rows = std::abs(header.biHeight);
    const bool whole = header.biSizeImage == bytes;
    std::vector<uint8_t> all;
    if (!whole) all.resize(header.biSizeImage);
    // GetDIBits may write to the header it is given, so it works on a copy and the stored one
    // stays intact.
    os::BITMAPINFO info = m_buffers.backInfo;
    os::HDC screen = os::GetDC(nullptr);
    const int read = os::GetDIBits(screen, m_buffers.back, 0, os::UINT(rows), whole ? pixels : all.data(), &info,
                                   os::DIB_RGB_COLORS);
    os::ReleaseDC(nullptr, screen);
    if (read != rows) return false;
    if (!whole) std::memcpy(pixels, all.data(), bytes);
    return true;
}

// ---- The paint cycle ----

void DrWindowPictures::PaintHostBuffer() {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(m_w.Frame().hwnd, &ps);
    if (!dc) return;
    // What the host puts in the picture is not a painted view, so it is not reused by a pan.
    m_buffers.kept.valid = false;
    // The host's paint procedure may delete the window while it runs.
    const DrWindowGuard guard(m_w);
    if (DrEventRecord* record = GetEventRecord(kEventPaint); record && record->proc && EventsEnabled()) {
        SetEventAnswer(0);
        record->data.ints[1] = 1;
        record->proc(record);
    }
    // Once the window is gone, m_w and this object's members must not be used, so the function
    // leaves at once.
    if (!guard.Alive()) return;
    // The host's pixels (SetDisplayBuffer) are in the window's picture.
    CopyShownBuffer(dc);
    os::EndPaint(m_w.Frame().hwnd, &ps);
}

void DrWindowPictures::PaintPicture() {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(m_w.Frame().hwnd, &ps);
    if (!dc) return;
    DrWindowBuffers& b = m_buffers;
    // Buffers are made at the first paint that needs them. The anti-aliased modes need the back
    // buffer too, as their copy of the last whole picture.
    if (!b.back) CreateBackBuffers();
    if (m_w.PaintOptions().renderMode != 0 && !b.aaDib) CreateAaBuffers();
    // The anti-aliased mode draws into its own picture, the one shown; the
    // GDI mode into the back buffer, or, where the paint may give way to
    // navigation input, into the next picture, which takes the back buffer's
    // place once whole.
    const bool aa = m_w.PaintOptions().renderMode == 10 && b.aaDib;
    const bool gdi = m_w.PaintOptions().renderMode == 0 && !aa;
    // A paint that can be cut short needs an intact picture to fall back on. In the GDI mode that
    // means a second buffer, and if it cannot be made the paint goes straight into the back buffer
    // and may not give way.
    const bool mayGiveWay = m_w.BlockPaintMayGiveWay() && (aa ? b.back != nullptr : gdi && MakeNextBuffer());
    if (!mayGiveWay && b.next) {
        os::DeleteObject(b.next);
        b.next = nullptr;
    }
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HBITMAP oldBitmap = mem->SelectObject(aa ? b.aaDib : mayGiveWay ? b.next : b.back);
    // This must come before any drawing, because attaching clears the picture.
    if (aa) AttachAaRenderer();
    const bool raster = m_w.PaintOptions().rasterImageDib && m_w.Primitives().CreateRasterDC(mem);
    const uint64_t start = os::GetTickCount64();
    // A pan by whole pixels moves the kept picture and paints the strips
    // that came into view.
    const uint64_t asked = os::GetInvalidationCount(m_w.Frame().hwnd);
    b.kept.StartPaint();
    m_w.Pens().SetMayGiveWay(mayGiveWay);
    // Only the GDI mode can move its picture. The source is the back buffer even when the target
    // is the next buffer.
    const bool moved = gdi && PaintMovedPicture(mem, b.back);
    if (!moved) {
        // The attempt to move may have left notes about its own painting, so the whole paint
        // starts with new ones.
        b.kept.StartPaint();
        // The image replaces the colour fill. Neither is needed after a move, which keeps the
        // background already in the picture.
        if (b.backImageShown && b.backImage) {
            b.backImage->DrawAt(mem, int32_t(m_w.PixelWidth()), int32_t(m_w.PixelHeight()));
        } else {
            os::HBRUSH background = os::CreateSolidBrush(m_w.PaintOptions().backgroundColor);
            os::HBRUSH oldBrush = mem->SelectObject(background);
            mem->PatBlt(0, 0, int(m_w.PixelWidth()), int(m_w.PixelHeight()), os::PATCOPY);
            mem->SelectObject(oldBrush);
            os::DeleteObject(background);
        }
    }

    if (!moved && m_w.PaintOptions().renderMode == 0) {
        m_w.PaintGdi(mem, 0);
    } else if (!moved && aa) {
        // What the painters draw through the DC lands on the renderer's
        // pixels in call order.
        m_w.RenderTo(mem, 0);
    }
    // Overlays and copying below are no longer part of the paint that may be interrupted.
    m_w.Pens().SetMayGiveWay(false);
    if (aa) DrAaRenderer::Engine().Detach();
    m_w.Pens().SetDuration(int32_t(os::GetTickCount64() - start));
    // Everything after this depends on it: an interrupted picture gets no overlay or preview frame
    // and is not shown.
    const bool whole = !b.kept.paintCut;
    const int width = int(m_w.PixelWidth()), height = int(m_w.PixelHeight());

    if (whole && WindowPainters().commandOverlay) {
        // What a command draws over the picture is not moved with it.
        DrDrawnCheck overlay(mem);
        WindowPainters().commandOverlay(m_w, mem);
        // A pan would carry the overlay along with the drawing, so this picture is barred from
        // being moved.
        if (overlay.Drawn()) b.kept.paintNotMovable = true;
    }
    if (whole && m_w.Paper().printPreview) m_w.Printing().DrawPrintPreviewFrame(mem, true);
    // Called after the overlay check, so that its note is already set for this picture.
    KeepPicture(moved, asked);
    if (!whole) {
        // Cut short by navigation input: the window goes on showing the last
        // whole picture (the back buffer; the anti-aliased mode's picture is
        // put back from it), and the new one is painted once the input is
        // handled.
        if (aa) CopyBitmap(mem, b.back, width, height);
    } else if (aa) {
        // The back buffer keeps a copy: the cursor overlays start from it.
        CopyIntoBitmap(b.back, mem, width, height);
    } else if (mayGiveWay) {
        // The memory DC still holds the new bitmap, so the copy to the window below reads the
        // finished picture although the names have changed. The old back buffer becomes the spare
        // for the next paint.
        std::swap(b.back, b.next);
    }
    // The window gets the picture in one copy once it is complete, so it never shows a half-drawn
    // one.
    if (whole) dc->BitBlt(0, 0, width, height, mem, 0, 0, os::SRCCOPY);
    if (raster) m_w.Primitives().FreeRasterDC();
    // The bitmap is a buffer that lives on, so it is released from the DC before the DC is
    // deleted.
    mem->SelectObject(oldBitmap);
    os::DeleteDC(mem);
    os::EndPaint(m_w.Frame().hwnd, &ps);
    // This has to follow EndPaint, since BeginPaint marked the window as painted. The new request
    // brings another paint message for the unfinished view.
    if (!whole) os::InvalidateRect(m_w.Frame().hwnd, nullptr, false);
    // The tab strip paints over the frame below the picture.
    m_w.Tabs().InvalidateStrip();
}

// ---- Background image and raster image resampling ----

bool DrWindowPictures::SetBackImageFile(const char16_t* path) {
    DrWindowBuffers& b = m_buffers;
    // The file is loaded into a new object, so a failed load does not damage the image held now.
    // Failure empties the path and hides the background image.
    auto dib = std::make_unique<CWvDib>();
    if (!path || !dib->LoadFile(path)) {
        b.backImagePath[0] = 0;
        b.backImageShown = false;
        return false;
    }
    // The shown flag is not raised here; ShowBackImage does that.
    b.backImage = std::move(dib);
    // The path, cut to the buffer.
    size_t n = 0;
    while (path[n] && n + 1 < kDrWindowTextCapacity) ++n;
    std::memcpy(b.backImagePath, path, n * sizeof(char16_t));
    b.backImagePath[n] = 0;
    return true;
}

void DrWindowPictures::ShowBackImage(bool on) {
    const DrWindowBuffers& b = m_buffers;
    // Turning it on works only with an image that has pixels and a positive width. Otherwise the
    // flag stays off and paints use the background colour.
    m_buffers.backImageShown = on && b.backImage && b.backImage->GetBits() && b.backImage->GetWidth() > 0;
}

bool DrWindowPictures::IsBackImageShown() const { return m_buffers.backImageShown; }

const char16_t* DrWindowPictures::GetBackImagePath() const { return m_buffers.backImagePath; }

void DrWindowPictures::SetDibResampling(bool on, int32_t a, int32_t b, int32_t c) {
    m_w.Change().SetDibResampling(on, a, b, c);
}

// ---- Off-screen pictures ----

bool DrWindowPictures::RenderAtScale(const CGeRect& rect, double u, CWvDib& picture) {
    DibSink sink(picture);
    return RenderAtScale(rect, u, sink);
}

bool DrWindowPictures::RenderAtScale(const CGeRect& rect, double u, DrPictureSink& sink) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(u > 0.0) || !std::isfinite(u)) return false;
    // u is drawing units per pixel, and the sides are rounded to the nearest pixel: 100.3 units at
    // 0.5 give 200.6, so 201 pixels.
    const double w = std::trunc((rect.xmax - rect.xmin) / u + 0.5);
    const double h = std::trunc((rect.ymax - rect.ymin) / u + 0.5);
    return RenderPicture(rect, w, h, m_w.PaintOptions().backgroundColor, true, sink);
}

bool DrWindowPictures::RenderPicture(const CGeRect& rect, double fw, double fh, os::COLORREF fill, bool offscreen,
                                     CWvDib& picture) {
    DibSink sink(picture);
    return RenderPicture(rect, fw, fh, fill, offscreen, sink);
}

bool DrWindowPictures::RenderPicture(const CGeRect& rect, double fw, double fh, os::COLORREF fill, bool offscreen,
                                     DrPictureSink& sink) {
    // The comparisons are negated so that NaN fails them too. The upper limit keeps the conversion
    // to integers in range, and a side under 2 pixels is refused.
    if (!(fw >= 2.0 && fh >= 2.0) || !(fw <= 1e9 && fh <= 1e9) || !CWvDib::SizeAllowed(int64_t(fw), int64_t(fh)))
        return false;
    const int width = int(fw), height = int(fh);

    os::HDC screen = os::GetDC(nullptr);
    os::HDC mem = os::CreateCompatibleDC(screen);
    // The memory DC does not depend on the screen DC once made, so the latter can be released at
    // once.
    os::ReleaseDC(nullptr, screen);
    if (!mem) return false;
    // The painters draw one picture, the one picture buffer of the render;
    // the sink takes it from there as 24-bit rows. The GDI mode draws it in
    // 24 bits already (a quarter less memory, the same pixels: the layer
    // never reads the fourth byte); the anti-aliased renderer needs 32.
    os::BITMAPINFO bmi = Header32(width, height);
    if (m_w.PaintOptions().renderMode == 0) bmi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    os::HBITMAP dib = os::CreateDIBSection(mem, &bmi, os::DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) {
        os::DeleteDC(mem);
        return false;
    }
    os::HBITMAP old = mem->SelectObject(dib);

    // The window's own state is borrowed for the render, and its values are noted here and put
    // back at the end. The early failures all return above, before anything has changed.
    const bool twoPass = m_w.Commands().twoPassSelection;
    const int32_t rasterKind = m_w.Paint().rasterRender;
    const bool painting = m_w.Paint().painting;
    if (offscreen) {
        m_w.Change().SetTwoPassSelection(false);
        m_w.Pens().SetRasterRender(1);
    }
    // The render's view is no view change: no event, no repaint, and the
    // shown block keeps its stored view rectangle.
    const bool notify = m_w.View().noViewNotify;
    m_w.Change().SetNoViewNotify(true);
    const bool saved = m_w.SaveState();
    m_w.SetViewRect(rect);
    SetRenderPixelSize(m_w, width, height);
    // Filled after the pixel size is set and before the painters run, because they draw over it.
    FillRect(mem, width, height, fill);
    m_w.Pens().SetPainting(true);
    const bool raster = m_w.PaintOptions().rasterImageDib && m_w.Primitives().CreateRasterDC(mem);
    // Any mode other than 0 and 10 leaves just the fill colour in the picture.
    if (m_w.PaintOptions().renderMode == 0) {
        m_w.PaintGdi(mem, 0);
    } else if (m_w.PaintOptions().renderMode == 10) {
        DrAaRenderer& aa = DrAaRenderer::Engine();
        // Unlike AttachAaRenderer this does not clear the surface, so the fill made above stays as
        // the background.
        aa.Attach(mem->GetSurface());
        m_w.RenderTo(mem, 0);
        aa.Detach();
    }
    if (raster) m_w.Primitives().FreeRasterDC();
    m_w.Pens().SetPainting(painting);

    // The sink has to copy what it needs during this call, as the bitmap is deleted right after.
    // Its answer is the result of the whole render.
    const bool made = sink.Take(mem, dib, width, height);
    mem->SelectObject(old);
    os::DeleteObject(dib);
    os::DeleteDC(mem);
    if (saved) m_w.RestoreState();
    // Put back after RestoreState, so that returning to the old view is as silent as leaving it.
    m_w.Change().SetNoViewNotify(notify);
    m_w.Pens().SetRasterRender(rasterKind);
    m_w.Change().SetTwoPassSelection(twoPass);
    return made;
}

bool DrWindowPictures::RenderDrawingAtScale(const CGeRect& rect, double u, DrPictureSink& sink) {
    // The edit frame and base point are editing aids, hidden for this render only. Both settings
    // come back whether or not it succeeds.
    const bool frame = m_w.PaintOptions().showEditFrame, basePoint = m_w.PaintOptions().showBasePoint;
    m_w.Change().SetOption(&DrWindowPaintOptions::showEditFrame, false);
    m_w.Change().SetOption(&DrWindowPaintOptions::showBasePoint, false);
    const bool made = RenderAtScale(rect, u, sink);
    m_w.Change().SetOption(&DrWindowPaintOptions::showEditFrame, frame);
    m_w.Change().SetOption(&DrWindowPaintOptions::showBasePoint, basePoint);
    return made;
}

bool DrWindowPictures::RenderDrawingAtScale(const CGeRect& rect, double u, CWvDib& picture) {
    DibSink sink(picture);
    return RenderDrawingAtScale(rect, u, sink);
}

bool DrWindowPictures::RenderToFile(const CGeRect& rect, double u, const char16_t* fileName) {
    if (!fileName || !fileName[0]) return false;
    // The picture is as private as the drawing it shows.
    const DrDrawing* drawing = m_w.GetDrawing();
    // It has to live until the function returns, because both ways of saving below create the
    // file.
    const NewFilesLikeFile like(drawing ? drawing->GetFileName() : nullptr);
    // The file says the resolution it was made at, a drawing unit being a
    // millimetre: 1000 / u pixels per metre.
    const double perMetre = u > 0.0 ? std::trunc(1000.0 / u + 0.5) : 0.0;
    const int32_t pixelsPerMetre = perMetre < double(INT32_MAX) ? int32_t(perMetre) : INT32_MAX;
    // A BMP is written row by row from the render's own bitmap. Other formats need the complete
    // picture in memory first.
    if (IsBmpFileName(fileName)) {
        DrBmpFileSink sink(fileName, pixelsPerMetre);
        return RenderDrawingAtScale(rect, u, sink);
    }
    CWvDib picture;
    const bool written = RenderDrawingAtScale(rect, u, picture);
    picture.m_header.xPelsPerMeter = picture.m_header.yPelsPerMeter = pixelsPerMetre;
    // Nothing is saved when the render failed.
    return written && picture.SaveFile(fileName);
}

std::vector<uint8_t> DrWindowPictures::RenderToBmp(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return {};
    CGeRect r = m_w.VisibleRect();
    const CGePoint c = r.GetCenter();
    const double vw = r.GetWidth(), vh = r.GetHeight();
    // The view is widened or heightened about its centre to the picture's proportions, never
    // cropped. A 100 x 50 view in a 200 x 200 picture takes the second branch, where half is 50
    // and the height grows to 100.
    if (double(width) / height > vw / vh) {
        const double half = vh * width / height / 2.0;
        r.xmin = c.x - half;
        r.xmax = c.x + half;
    } else {
        const double half = vw * height / width / 2.0;
        r.ymin = c.y - half;
        r.ymax = c.y + half;
    }
    // Rendered at the picture's own size: the painters draw every pixel of
    // it, so no resampling (which needs the image library for colour
    // pictures) is needed and lines stay sharp.
    const double u = r.GetWidth() / width;
    // A view without width, or one that is not a number, has no usable scale and gives an empty
    // result.
    if (!(u > 0.0)) return {};
    // The height is worked out again from the scale so that it comes to the requested rows despite
    // rounding. With u = 0.5 and 200 rows, half is 50.
    const double half = u * height / 2.0;
    r.ymin = c.y - half;
    r.ymax = c.y + half;
    // Only the base point is hidden here; the edit frame is drawn if it is switched on.
    const bool basePoint = m_w.PaintOptions().showBasePoint;
    m_w.Change().SetOption(&DrWindowPaintOptions::showBasePoint, false);
    CWvDib sized;
    const bool ok = RenderAtScale(r, u, sized);
    m_w.Change().SetOption(&DrWindowPaintOptions::showBasePoint, basePoint);
    // The caller asked for an exact size, so a picture rounded to another one is refused.
    if (!ok || sized.GetWidth() != width || int32_t(sized.GetRowCount()) != height) return {};
    // The first call, without a buffer, only returns the size needed; the second one writes into a
    // buffer of that size.
    const uint32_t size = sized.HasPixels() ? sized.SaveBmpMemory(nullptr, false) : 0;
    std::vector<uint8_t> out(size);
    if (size) sized.SaveBmpMemory(out.data(), false);
    return out;
}

std::vector<uint8_t> DrWindowPictures::RenderToBmpKeepView(int32_t width, int32_t height) {
    DrDbBlock* block = m_w.View().block;
    // The shown block's view rectangle is noted before the render and written back after it, even
    // when the render gives nothing. Without a block the empty rectangle goes unused.
    const CGeRect view = block ? block->GetViewRect() : CGeRect{};
    std::vector<uint8_t> out = RenderToBmp(width, height);
    if (block) block->SetViewRect(view);
    return out;
}
