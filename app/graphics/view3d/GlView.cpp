// The off-screen OpenGL context (OSMesa), the frame hand-off and the text
// overlay. The overlay's font, atlas and texture are made for each frame and
// released at its end.
#include "GlView.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "GlCalls.h"
#include "core/constants.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/msgbox.h"

namespace {

// Draws without a window: OSMesa renders into a byte vector held by the GlView, and finished
// pixels are read back and passed to a CAD window. InitGlContext loads the libraries, makes the
// context and binds the vector; resizing binds it anew, and releasing drops both. The scene state,
// the overlay and the read-back take no view and act on whichever context is current, so a
// successful bind must come first. The overlay turns its text into glyph rectangles, then draws
// them in batches from a texture painted with GDI calls.
void ShowGlError(const char16_t* text) { os::MessageBox(nullptr, text, u"Error", os::MB_OK | os::MB_ICONERROR); }

bool BindBuffer(GlView& view, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxGlViewSide || height > kMaxGlViewSide) return false;
    try {
        // OSMesa draws straight into this memory, so whatever changes the vector's size must bind
        // it again. At four bytes a pixel, 800 x 600 takes 1,920,000 bytes; the cast comes first
        // so that the product is computed in size_t.
        view.frameBuffer.assign(size_t(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A new buffer on the same context takes the new size.
    if (!OSMesaMakeCurrent(static_cast<OSMesaContext>(view.context), view.frameBuffer.data(), GL_UNSIGNED_BYTE, width,
                           height))
        return false;
    // Set last, so the recorded size changes only once OSMesa has accepted the buffer.
    view.width = width;
    view.height = height;
    return true;
}

}  // namespace

// Expects a view without a context, because the pointer is overwritten. The load is tried once per
// run; after a failure each further call shows the same message again.
bool InitGlContext(GlView& view, int width, int height) {
    if (const char* failed = LoadGlLibraries()) {
        std::u16string text = u"Could not load ";
        for (const char* c = failed; *c; ++c) text += char16_t(static_cast<unsigned char>(*c));
        ShowGlError(text.c_str());
        return false;
    }
    // 16 depth bits, no stencil or accumulation planes, and no objects shared with another
    // context.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!context) {
        ShowGlError(u"OSMesaCreateContextExt() failed");
        return false;
    }
    // Stored before binding because BindBuffer reads it from the view. If binding fails it stays
    // there, and ReleaseGlContext frees it.
    view.context = context;
    if (!BindBuffer(view, width, height)) {
        ShowGlError(u"OSMesaMakeCurrent() failed");
        return false;
    }
    // Rows as OpenGL reads them: bottom row first.
    OSMesaPixelStore(OSMESA_Y_UP, 1);
    return true;
}

bool ResizeGlContext(GlView& view, int width, int height) { return view.context && BindBuffer(view, width, height); }

// The context is unbound, then destroyed, and only then is the memory it drew into given up.
// Returns 1 after a release and 0 when there was no context, so a second call does nothing.
int ReleaseGlContext(GlView& view) {
    if (!view.context) return 0;
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(static_cast<OSMesaContext>(view.context));
    view.context = nullptr;
    view.frameBuffer.clear();
    view.frameBuffer.shrink_to_fit();
    return 1;
}

// Reads from the lower left corner of the current context's frame, as blue, green, red, alpha
// bytes with the bottom row first. The pixel vector ends with this function, so its pointer holds
// only during the hand-off call.
void CopyGlPixelsToCadView(const GlTextOverlay& overlay, DrHandle cadWindow) {
    if (overlay.width <= 0 || overlay.height <= 0) return;
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(size_t(overlay.width) * overlay.height * 4);
    } catch (const std::bad_alloc&) {
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, overlay.width, overlay.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    DrWnd_Set_Display_Buffer(cadWindow, pixels.data(), overlay.width, overlay.height);
}

// These settings belong to the current context, so a newly made context needs them again.
void InitGlSceneState() {
    const GLfloat white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // Lights back faces with the reversed normal, so the inside of an open surface is shaded too.
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_BLEND);
    // An alpha of 0.25 mixes a quarter of the new colour with three quarters of what is already in
    // the frame.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
}

std::string ComposeGlOverlayText(int viewKind, int width) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Ferrolux 3D view, OSMesa off-screen\nFPS: %d\nVertical sync: %s\nWindow size: %d x %d\n"
                  "FBO size: %d x %d\nFBO samples: %d%s\n\nPress H to display help",
                  555, "enabled", width, width, width, width, 333, "x MSAA");
    static const char* const kLines[] = {"CadWnd-0 OGL\n", "GdiWnd OGL\n", "DispWnd OGL\n", "CadWnd-3 OGL\n"};
    std::string out = text;
    if (viewKind >= 0 && viewKind <= 3) out += kLines[viewKind];
    // The same limit as the buffer above, 512 bytes less the terminator, now applied with the
    // view's line added.
    if (out.size() > 511) out.resize(511);
    return out;
}

// Walks a pen from (1, 1) and emits rectangles for visible characters only. A tab is four space
// widths from the pen, not a tab stop. Return and newline each start a new line, so the pair moves
// down two. A space right after a return is swallowed: in "a\r b" the b lands at x = 1. Other
// bytes are dropped without moving the pen.
std::vector<GlGlyphQuad> LayoutGlText(const std::string& text, const int (&advances)[95], int lineHeight) {
    std::vector<GlGlyphQuad> quads;
    int x = 1, y = 1;
    bool afterReturn = false;
    for (unsigned char c : text) {
        const bool wasReturn = afterReturn;
        afterReturn = c == '\r';
        if (c == '\t') {
            x += 4 * advances[0];
        } else if (c == '\n' || c == '\r') {
            x = 1;
            y += lineHeight;
        } else if (c == ' ') {
            if (!wasReturn) x += advances[0];
        } else if (c >= 33 && c <= 126) {
            // Index 0 is the space, so 'A' (65) gives glyph 33.
            const int glyph = c - 32;
            quads.push_back({x, y, advances[glyph], lineHeight, glyph});
            x += advances[glyph];
        }
    }
    return quads;
}

namespace {

// Rounds up: 200 gives 256, 128 stays 128, and anything below 2 gives 1. The loop's bound keeps
// the shift inside int.
int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// The font of one overlay: glyph widths and texture coordinates over an
// alpha texture holding the characters 32-126 in a 10 x 10 grid.
class GlBitmapFont {
public:
    GlBitmapFont(const char16_t* face, int pointSize) { Build(face, pointSize); }
    // Deletes the texture in the current context, which must still be the one that made it.
    ~GlBitmapFont() {
        if (texture_) glDeleteTextures(1, &texture_);
        if (font_) os::DeleteObject(font_);
    }
    // A copy would delete the same texture and font a second time.
    GlBitmapFont(const GlBitmapFont&) = delete;
    GlBitmapFont& operator=(const GlBitmapFont&) = delete;

    GLuint texture() const { return texture_; }
    int lineHeight() const { return cellHeight_; }
    const int (&advances() const)[95] { return advances_; }
    const float* corners(int glyph) const { return corners_[glyph]; }

private:
    void Build(const char16_t* face, int pointSize) {
        // Logical pixels per inch of the screen, read once per run.
        static const int pixelsPerInch = [] {
            os::HDC screen = os::GetDC(nullptr);
            const int dpi = screen ? screen->GetDeviceCaps(os::LOGPIXELSY) : 96;
            if (screen) os::ReleaseDC(nullptr, screen);
            return dpi > 0 ? dpi : 96;
        }();
        // A negative height asks for the character height without internal leading. 12 points at
        // 96 pixels per inch give -16.
        const int height = -int(std::lround(double(pointSize) * pixelsPerInch / 72.0));
        font_ = os::CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 3, 2, 5, 0, face);
        os::HDC screen = os::GetDC(nullptr);
        if (!font_ || !screen) {
            if (screen) os::ReleaseDC(nullptr, screen);
            throw GlFontError();
        }
        const os::HFONT old = screen->SelectObject(font_);
        os::TEXTMETRIC tm;
        screen->GetTextMetrics(&tm);
        cellHeight_ = tm.tmHeight + tm.tmExternalLeading;
        int widest = 0, sum = 0;
        for (int i = 0; i < 95; ++i) {
            const char16_t c = char16_t(32 + i);
            os::Size size{0, 0};
            screen->GetTextExtentPoint32(&c, 1, &size);
            advances_[i] = size.cx;
            widest = std::max(widest, size.cx);
            sum += size.cx;
        }
        screen->SelectObject(old);
        os::ReleaseDC(nullptr, screen);
        // Half the average advance is added as a gap between cells: widest 16 and sum 760 give 16
        // + 760 / 95 / 2 = 20.
        cellWidth_ = widest + sum / 95 / 2;
        // Stays 0 when no context answers, and the size check below then throws.
        GLint maxTexture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        if (cellWidth_ <= 0 || cellHeight_ <= 0 || 10 * cellWidth_ > maxTexture || 10 * cellHeight_ > maxTexture)
            throw GlFontError();
        textureWidth_ = NextPowerOfTwo(10 * cellWidth_);
        textureHeight_ = NextPowerOfTwo(10 * cellHeight_);
        // Checked again because rounding up can pass a limit that the plain grid size met.
        if (textureWidth_ > maxTexture || textureHeight_ > maxTexture) throw GlFontError();
        std::vector<uint8_t> alpha = DrawAtlas();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // An alpha texture carries no colour: in the default texture environment the vertex colour
        // shows through, weighted by the glyph's coverage.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, textureWidth_, textureHeight_, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     alpha.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        for (int i = 0; i < 95; ++i) {
            const int column = i % 10, row = i / 10;
            const float left = float(column * cellWidth_) / float(textureWidth_);
            // Uses the advance, not the cell width, to match the drawn rectangle texel for pixel.
            // With 20 x 19 cells in a 256 x 256 texture, glyph 33 with advance 12 spans 60/256 to
            // 72/256 across and 57/256 to 76/256 down.
            const float right = float(column * cellWidth_ + advances_[i]) / float(textureWidth_);
            const float top = float(row * cellHeight_) / float(textureHeight_);
            const float bottom = float((row + 1) * cellHeight_) / float(textureHeight_);
            const float c[8] = {left, top, left, bottom, right, bottom, right, top};
            std::memcpy(corners_[i], c, sizeof c);
        }
    }

    // The characters in white on black, then one alpha byte per pixel.
    std::vector<uint8_t> DrawAtlas() {
        os::BITMAPINFO info{};
        info.bmiHeader.biWidth = textureWidth_;
        // Negative for rows from the top down, so the first row in memory is v = 0.
        info.bmiHeader.biHeight = -textureHeight_;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        os::HDC dc = os::CreateCompatibleDC(nullptr);
        os::HBITMAP bitmap = dc ? os::CreateDIBSection(dc, &info, 0, &bits, nullptr, 0) : nullptr;
        if (!bitmap || !bits) {
            if (bitmap) os::DeleteObject(bitmap);
            if (dc) os::DeleteDC(dc);
            throw GlFontError();
        }
        const os::HBITMAP oldBitmap = dc->SelectObject(bitmap);
        const os::HFONT oldFont = dc->SelectObject(font_);
        const os::Rect all{0, 0, textureWidth_, textureHeight_};
        os::HBRUSH black = os::CreateSolidBrush(os::RGB(0, 0, 0));
        dc->FillRect(&all, black);
        os::DeleteObject(black);
        dc->SetBkMode(os::TRANSPARENT);
        dc->SetTextColor(os::RGB(255, 255, 255));
        for (int i = 0; i < 95; ++i) {
            const char16_t c = char16_t(32 + i);
            dc->TextOut((i % 10) * cellWidth_, (i / 10) * cellHeight_, &c, 1);
        }
        // GDI may batch its drawing; the bits are read directly below, so it must be finished
        // first.
        os::GdiFlush();
        std::vector<uint8_t> alpha(size_t(textureWidth_) * textureHeight_);
        const auto* px = static_cast<const uint8_t*>(bits);
        for (size_t i = 0; i < alpha.size(); ++i) {
            const double b = px[4 * i], g = px[4 * i + 1], r = px[4 * i + 2];
            // The weights add up to 1, so a grey pixel keeps roughly its own value as alpha.
            alpha[i] = uint8_t(255 * (0.2125 * r / 255 + 0.7154 * g / 255 + 0.0721 * b / 255));
        }
        // The old objects go back first, since a bitmap can't be deleted while selected.
        dc->SelectObject(oldFont);
        dc->SelectObject(oldBitmap);
        os::DeleteObject(bitmap);
        os::DeleteDC(dc);
        return alpha;
    }

    os::HFONT font_ = nullptr;
    GLuint texture_ = 0;
    int cellHeight_ = 0, cellWidth_ = 0;
    int textureWidth_ = 1, textureHeight_ = 1;
    int advances_[95] = {};
    float corners_[95][8] = {};
};

// Interleaved for the array pointers in DrawQuadBatch; a changed field type must be changed there
// too.
struct QuadVertex {
    GLint x, y;
    GLfloat u, v;
    GLfloat r, g, b, a;
};

// Expects four vertices to a quad. The arrays are read during the draw call, so the caller may
// reuse the vector afterwards.
void DrawQuadBatch(const std::vector<QuadVertex>& vertices) {
    if (vertices.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_INT, sizeof(QuadVertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), &vertices[0].u);
    glColorPointer(4, GL_FLOAT, sizeof(QuadVertex), &vertices[0].r);
    glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

// The font is built before any state is pushed, so a GlFontError leaves nothing to restore. Its
// texture lives until return, after the last batch.
void DrawGlTextOverlay(const GlTextOverlay& overlay) {
    const GlBitmapFont font(u"Times New Roman", overlay.pointSize);
    // The current colour is saved too, because drawing with a colour array leaves it undefined.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.texture());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // y grows downwards, one unit a pixel of the frame.
    glOrtho(0, overlay.width, overlay.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const std::vector<GlGlyphQuad> quads =
        LayoutGlText(ComposeGlOverlayText(overlay.viewKind, overlay.width), font.advances(), font.lineHeight());
    std::vector<QuadVertex> batch;
    batch.reserve(4 * kGlQuadBatch);
    for (const GlGlyphQuad& q : quads) {
        // A full batch is drawn and emptied, keeping its memory; the remainder is drawn after the
        // loop.
        if (batch.size() == 4 * size_t(kGlQuadBatch)) {
            DrawQuadBatch(batch);
            batch.clear();
        }
        const float* t = font.corners(q.glyph);
        // Opaque red, with corners in the font's order: top left, bottom left, bottom right, top
        // right.
        batch.push_back({q.x, q.y, t[0], t[1], 1, 0, 0, 1});
        batch.push_back({q.x, q.y + q.height, t[2], t[3], 1, 0, 0, 1});
        batch.push_back({q.x + q.width, q.y + q.height, t[4], t[5], 1, 0, 0, 1});
        batch.push_back({q.x + q.width, q.y, t[6], t[7], 1, 0, 0, 1});
    }
    DrawQuadBatch(batch);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // Each matrix stack is popped in its own mode; model-view stays selected at the end.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Brings back lighting, depth test, blending and texturing as they were on entry, whatever was
    // switched off above.
    glPopAttrib();
}
