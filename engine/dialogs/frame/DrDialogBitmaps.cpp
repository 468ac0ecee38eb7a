// Each picture is a function from a pixel to a colour (or the key colour),
// built from a few shapes: sheets, crosses, check marks, discs and frames.
#include "dialogs/frame/DrDialogBitmaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "database/styles/DrDbDimStyle.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

using os::COLORREF;
using os::RGB;

// Transparent pixels carry the key colour itself, so no colour in the palette below may equal it
// or it would vanish when drawn.
constexpr COLORREF kNone = kDialogBitmapKey;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(224, 224, 224);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 150, 0);
constexpr COLORREF kBlue = RGB(0, 70, 200);
constexpr COLORREF kYellow = RGB(250, 210, 0);

// The pixel's position together with the picture's size, so that a shape can adapt to its height:
// the same sheet serves pictures 14 and 15 high.
struct Pixel {
    int x, y, w, h;
};

// Distance of the pixel centre from the segment (x0, y0)-(x1, y1).
double SegmentDistance(const Pixel& p, double x0, double y0, double x1, double y1) {
    // Projects the pixel centre on the line and clamps the parameter to 0..1, so points beyond an
    // end measure to that end. len is the squared length; a segment of no length gives t = 0 and
    // the distance to its point. For pixel (3, 4) and the segment (0, 0)-(0, 10), t is 4.5 * 10 /
    // 100 = 0.45 and the distance 3.5.
    const double px = p.x + 0.5, py = p.y + 0.5, dx = x1 - x0, dy = y1 - y0;
    const double len = dx * dx + dy * dy;
    double t = len > 0 ? ((px - x0) * dx + (py - y0) * dy) / len : 0.0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}
// Left and top belong to the rectangle, right and bottom do not: 2 to 12 covers the columns 2 to
// 11.
bool InRect(const Pixel& p, int l, int t, int r, int b) { return p.x >= l && p.x < r && p.y >= t && p.y < b; }
// The one-pixel border lies inside the rectangle, so a caller tests the frame first and then fills
// what InRect still accepts.
bool OnFrame(const Pixel& p, int l, int t, int r, int b) {
    return InRect(p, l, t, r, b) && (p.x == l || p.x == r - 1 || p.y == t || p.y == b - 1);
}
bool InDisc(const Pixel& p, double cx, double cy, double r) { return std::hypot(p.x + 0.5 - cx, p.y + 0.5 - cy) <= r; }

// A sheet of paper: white with a black outline; lines of text when written.
COLORREF Sheet(const Pixel& p, bool written) {
    if (OnFrame(p, 2, 0, 12, p.h)) return kBlack;
    if (!InRect(p, 2, 0, 12, p.h)) return kNone;
    // Text lines fall on every third row from 3 on and stop short of the lower edge: rows 3, 6 and
    // 9 in a picture 14 high, and row 12 as well at 15.
    if (written && p.x >= 4 && p.x <= 9 && p.y >= 3 && p.y % 3 == 0 && p.y < p.h - 2) return kGrey;
    return kWhite;
}
// Both diagonals of the given box, about two pixels thick. Elsewhere it answers kNone, which lets
// Over show the picture below.
COLORREF Cross(const Pixel& p, double l, double t, double r, double b) {
    return SegmentDistance(p, l, t, r, b) < 1.1 || SegmentDistance(p, r, t, l, b) < 1.1 ? kRed : kNone;
}
// Two strokes that meet near the bottom at (6, h - 3). At height 14 they run from (2, 7.7) to (6,
// 11) and up to (14, 2).
COLORREF Check(const Pixel& p) {
    const double h = p.h;
    return SegmentDistance(p, 2, h * 0.55, 6, h - 3) < 1.2 || SegmentDistance(p, 6, h - 3, 14, 2) < 1.2 ? kGreen
                                                                                                     : kNone;
}
// Stacks layers: the key colour in the top layer means "look below". Calls nest, with the
// innermost pair at the bottom.
COLORREF Over(COLORREF top, COLORREF below) { return top != kNone ? top : below; }
// The viewport forms of the tool buttons: a blue corner frame.
COLORREF ViewportFrame(const Pixel& p, COLORREF inner) {
    // Keeps the whole top and left edges, but only the first five pixels of the bottom and right
    // edges, which leaves the lower right corner open.
    return OnFrame(p, 0, 0, p.w, p.h) && (p.x < 5 || p.y < 5) ? kBlue : inner;
}
// Four strokes through one centre in the upper right of a 16-pixel picture; the diagonals are
// thinner and shorter than the upright and level strokes.
COLORREF Star(const Pixel& p) {
    const double cx = 12, cy = 3.5;
    return SegmentDistance(p, cx - 3, cy, cx + 3, cy) < 0.8 || SegmentDistance(p, cx, cy - 3, cx, cy + 3) < 0.8 ||
                   SegmentDistance(p, cx - 2, cy - 2, cx + 2, cy + 2) < 0.6 ||
                   SegmentDistance(p, cx - 2, cy + 2, cx + 2, cy - 2) < 0.6
               ? kYellow
               : kNone;
}
// The body is the same in both states; only the shackle differs. Locked, it is a half ring around
// x = 9 with legs at columns 5 and 12, both reaching the body. Unlocked, it moves 4 to the right,
// so its left leg stands at column 9 and there is no right leg.
COLORREF Padlock(const Pixel& p, bool locked) {
    if (InRect(p, 4, 6, 14, 13)) return OnFrame(p, 4, 6, 14, 13) ? kBlack : kYellow;
    const double shift = locked ? 0 : 4;
    // A ring of radius 3.5: the pixel counts when its distance from the centre differs from 3.5 by
    // less than 0.8. The limit on y cuts off the lower half.
    const bool shackle = std::abs(std::hypot(p.x + 0.5 - (9 + shift), p.y + 0.5 - 5) - 3.5) < 0.8 && p.y < 6;
    const bool legs = p.y >= 4 && p.y < 6 && (p.x == int(5 + shift) || (locked && p.x == 12));
    return shackle || legs ? kGrey : kNone;
}
// Later shapes overwrite earlier ones, so the body hides the lower edge of the paper behind it and
// the sheet coming out covers the body. The red stroke comes last to cross everything.
COLORREF Printer(const Pixel& p, bool printed) {
    COLORREF c = kNone;
    if (InRect(p, 5, 1, 13, 6)) c = OnFrame(p, 5, 1, 13, 6) ? kBlack : kWhite;
    if (InRect(p, 2, 6, 16, 11)) c = OnFrame(p, 2, 6, 16, 11) ? kBlack : kLight;
    if (InRect(p, 5, 10, 13, 13)) c = OnFrame(p, 5, 10, 13, 13) ? kBlack : kWhite;
    if (!printed && SegmentDistance(p, 1, 13, 17, 1) < 1.0) c = kRed;
    return c;
}
// A capital T made of a bar and a stem. The bold form differs in both stroke width and colour.
COLORREF Letter(const Pixel& p, bool bold) {
    const double w = bold ? 1.6 : 0.7;
    const COLORREF c = bold ? kBlue : kBlack;
    return SegmentDistance(p, 2, 2, 12, 2) < w || SegmentDistance(p, 7, 2, 7, 13) < w ? c : kNone;
}

// The rectangular array orders: a 3 x 3 grid of items and the path through
// them, row by row or column by column, snaking or starting each line anew
// (the jumps back in grey); the first item is red.
COLORREF ArrayOrder(const Pixel& p, int order) {
    // The rows are listed from the bottom up, so the first item is at the lower left. Orders 0 and
    // 1 go row by row, 2 and 3 column by column; the even ones snake.
    const double xs[3] = {16, 40, 64}, ys[3] = {60, 37, 14};
    const bool columns = order >= 2, snake = order % 2 == 0;
    double px[9], py[9];
    for (int line = 0, n = 0; line < 3; ++line)
        for (int k = 0; k < 3; ++k, ++n) {
            // A snaking path runs every second line backwards. In order 0 the second row is
            // visited at x = 64, 40, 16, so its first item is straight above the last one of the
            // row before.
            const int along = snake && line % 2 ? 2 - k : k;
            px[n] = columns ? xs[line] : xs[along];
            py[n] = columns ? ys[along] : ys[line];
        }
    // Items are tested before the path, so the squares cover the line ends that run to their
    // centres.
    for (int n = 0; n < 9; ++n) {
        const int l = int(px[n]) - 4, t = int(py[n]) - 4;
        if (OnFrame(p, l, t, l + 9, t + 9)) return kBlack;
        if (InRect(p, l, t, l + 9, t + 9)) return n == 0 ? kRed : kLight;
    }
    for (int n = 0; n + 1 < 9; ++n) {
        // Steps 2 and 5 lead from the end of one line to the start of the next; without snaking
        // they are the jumps back.
        const bool jump = !snake && n % 3 == 2;
        if (SegmentDistance(p, px[n], py[n], px[n + 1], py[n + 1]) < (jump ? 0.6 : 1.0)) return jump ? kGrey : kBlue;
    }
    return kWhite;
}

// An arrowhead kind of the dimension styles: its unit outline fitted into
// the 11 x 11 picture, tip to the right, filled kinds filled.
COLORREF DimArrow(const Pixel& p, int kind) {
    const CGePoint* unit = nullptr;
    bool filled = false;
    const int n = DrDbDimStyle::ArrowUnitOutline(kind, unit, filled);
    // A kind without an outline gives a fully transparent picture.
    if (n < 1 || !unit) return kNone;
    // Starting from 0 keeps the origin of the unit outline inside the fitted box even when no
    // point lies there.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < n; ++i) {
        xmin = std::min(xmin, unit[i].x), xmax = std::max(xmax, unit[i].x);
        ymin = std::min(ymin, unit[i].y), ymax = std::max(ymax, unit[i].y);
    }
    // Fits the longer side to 9 pixels, which leaves 1 free on each side of 11. The tiny lower
    // bound prevents a division by zero when all points coincide. An outline 1 long and a third
    // high gets scale 9 and spans 1 to 10.
    const double scale = 9.0 / std::max({xmax - xmin, ymax - ymin, 1e-9});
    auto px = [&](int i) { return 5.5 + (unit[i].x - (xmin + xmax) / 2) * scale; };
    // Subtracted because picture rows count downwards while the outline's y grows upwards.
    auto py = [&](int i) { return 5.5 - (unit[i].y - (ymin + ymax) / 2) * scale; };
    bool inside = false;
    // One pass does two jobs. The stroke joins successive points only, so an open outline is not
    // closed by a line. The inside test counts the edges to the right of the pixel, including the
    // closing edge from last to first, and an odd count means inside.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if (i > 0 && SegmentDistance(p, px(i - 1), py(i - 1), px(i), py(i)) < 0.7) return kBlack;
        const double yi = py(i), yj = py(j), cy = p.y + 0.5;
        // The first condition holds only when the edge's ends lie on different sides of the
        // pixel's row, so yj - yi is never zero in the division.
        if ((yi > cy) != (yj > cy) && p.x + 0.5 < (px(j) - px(i)) * (cy - yi) / (yj - yi) + px(i)) inside = !inside;
    }
    return filled && inside ? kBlack : kNone;
}
// Picture keeps a plain function pointer, which can carry no argument of its own, so the kind is
// fixed at compile time with one function per kind.
template <int Kind>
COLORREF DimArrowPixel(const Pixel& p) { return DimArrow(p, Kind); }
// Builds the table of these functions in order, so that index and kind agree.
template <size_t... Kinds>
constexpr auto DimArrowPixels(std::index_sequence<Kinds...>) {
    return std::array<COLORREF (*)(const Pixel&), sizeof...(Kinds)>{&DimArrowPixel<int(Kinds)>...};
}

// A dashed line across the middle: the mark of linetypes and layouts.
COLORREF Dashes(const Pixel& p) {
    const int mid = p.h / 2;
    // Two rows high, with dashes of three pixels and gaps of one: columns 3 to 5, 7 to 9 and 11.
    return p.y >= mid && p.y <= mid + 1 && p.x >= 3 && p.x <= 11 && (p.x - 3) % 4 < 3 ? kBlue : kNone;
}

// The size and the colour function of one picture. The lambdas in the table must capture nothing,
// or they would not convert to the pointer.
struct Picture {
    int width, height;
    COLORREF (*pixel)(const Pixel&);
};

// Built on the first call and kept for the process, so references and iterators into it stay
// valid. A new picture needs only an entry here; size, bitmap and drawing all look it up by id.
const std::map<int, Picture>& Pictures() {
    static const std::map<int, Picture> pictures = [] {
        std::map<int, Picture> made = {
        {108, {13, 14, [](const Pixel& p) { return OnFrame(p, 1, 2, 12, 13) ? kBlack : InRect(p, 1, 2, 12, 13) ? Over(Check(p), kWhite) : kNone; }}},
        {109, {13, 14, [](const Pixel& p) { return OnFrame(p, 1, 2, 12, 13) ? kBlack : InRect(p, 1, 2, 12, 13) ? kWhite : kNone; }}},
        {127, {16, 15, [](const Pixel& p) { return Over(Star(p), Sheet(p, false)); }}},
        {128, {16, 15, [](const Pixel& p) { return Over(Cross(p, 5, 4, 15, 14), Sheet(p, true)); }}},
        {129, {16, 15, [](const Pixel& p) { return Over(Check(p), Sheet(p, true)); }}},
        {130, {16, 15, [](const Pixel& p) { return ViewportFrame(p, Over(Star(p), Sheet(p, false))); }}},
        {131, {16, 15, [](const Pixel& p) { return ViewportFrame(p, Over(Cross(p, 5, 4, 15, 14), Sheet(p, true))); }}},
        {132, {16, 15, [](const Pixel& p) { return ViewportFrame(p, Over(Check(p), Sheet(p, true))); }}},
        {133, {16, 14, [](const Pixel& p) { return Sheet(p, true); }}},
        {134, {16, 14, [](const Pixel& p) { return Over(Check(p), Sheet(p, true)); }}},
        {135, {16, 14, [](const Pixel& p) { return Over(Cross(p, 3, 2, 13, 12), Sheet(p, false)); }}},
        {136, {12, 14, [](const Pixel& p) { return InDisc(p, 6, 6, 4.5) ? kYellow : InRect(p, 4, 11, 8, 14) ? kGrey : kNone; }}},
        {137, {12, 14, [](const Pixel& p) { return InDisc(p, 6, 6, 4.5) ? kGrey : InRect(p, 4, 11, 8, 14) ? kBlack : kNone; }}},
        {138, {18, 14, [](const Pixel& p) { return Padlock(p, true); }}},
        {139, {18, 14, [](const Pixel& p) { return Padlock(p, false); }}},
        {140, {18, 14, [](const Pixel& p) { return Printer(p, true); }}},
        {141, {18, 14, [](const Pixel& p) { return Printer(p, false); }}},
        {142, {16, 14, [](const Pixel& p) { return Sheet(p, false); }}},
        {143, {16, 14, [](const Pixel& p) { return OnFrame(p, 3, 2, 13, 12) ? kGrey : kNone; }}},
        {144, {16, 14, [](const Pixel& p) { return InRect(p, 3, 2, 13, 12) ? (OnFrame(p, 3, 2, 13, 12) ? kBlack : kBlue) : kNone; }}},
        {171, {16, 15, [](const Pixel& p) { return Over(Star(p), Over(Dashes(p), Sheet(p, false))); }}},
        {172, {16, 15, [](const Pixel& p) { return Over(Cross(p, 5, 4, 15, 14), Over(Dashes(p), Sheet(p, false))); }}},
        {173, {16, 15, [](const Pixel& p) { return Over(Check(p), Over(Dashes(p), Sheet(p, false))); }}},
        {174, {16, 14, [](const Pixel& p) { return Over(Dashes(p), Sheet(p, true)); }}},
        {175, {16, 14, [](const Pixel& p) { return Over(Check(p), Over(Dashes(p), Sheet(p, true))); }}},
        {176, {16, 14, [](const Pixel& p) { return Over(Cross(p, 3, 2, 13, 12), Over(Dashes(p), Sheet(p, false))); }}},
        {177, {16, 14, [](const Pixel& p) { return Over(Dashes(p), Sheet(p, false)); }}},
        {181, {16, 15, [](const Pixel& p) { return Over(Star(p), Over(Letter(p, false), Sheet(p, false))); }}},
        {182, {16, 15, [](const Pixel& p) { return Over(Cross(p, 5, 4, 15, 14), Over(Letter(p, false), Sheet(p, false))); }}},
        {183, {16, 15, [](const Pixel& p) { return Over(Check(p), Over(Letter(p, false), Sheet(p, false))); }}},
        {184, {16, 14, [](const Pixel& p) { return Sheet(p, true); }}},
        {185, {16, 14, [](const Pixel& p) { return Over(Check(p), Sheet(p, true)); }}},
        {186, {16, 14, [](const Pixel& p) { return Over(Cross(p, 3, 2, 13, 12), Sheet(p, false)); }}},
        {187, {16, 14, [](const Pixel& p) { return Sheet(p, false); }}},
        {201, {81, 75, [](const Pixel& p) { return ArrayOrder(p, 0); }}},
        {202, {81, 75, [](const Pixel& p) { return ArrayOrder(p, 1); }}},
        {203, {81, 75, [](const Pixel& p) { return ArrayOrder(p, 2); }}},
        {204, {81, 75, [](const Pixel& p) { return ArrayOrder(p, 3); }}},
        {kBitmapStrokeFont, {15, 15, [](const Pixel& p) { return Letter(p, false); }}},
        {kBitmapWindowsFont, {15, 15, [](const Pixel& p) { return Letter(p, true); }}},
        };
        constexpr auto arrows = DimArrowPixels(std::make_index_sequence<kDimArrowKinds>{});
        // Adds the arrowheads under consecutive ids, kind 0 at 25130 up to kind 19 at 25149.
        for (int kind = 0; kind < kDimArrowKinds; ++kind)
            made.emplace(kBitmapDimArrow0 + kind, Picture{11, 11, arrows[size_t(kind)]});
        return made;
    }();
    return pictures;
}

}  // namespace

// An unknown id gives a default Size, not an error.
os::Size DialogBitmapSize(int id) {
    const auto it = Pictures().find(id);
    return it == Pictures().end() ? os::Size{} : os::Size{it->second.width, it->second.height};
}

// Renders a picture on first demand and answers the same handle from then on. The map keeps the
// bitmap, so callers must not delete it. An unknown id gives null and is not stored.
os::HBITMAP DialogBitmap(int id) {
    static std::map<int, os::HBITMAP> made;
    if (const auto it = made.find(id); it != made.end()) return it->second;
    const auto picture = Pictures().find(id);
    if (picture == Pictures().end()) return nullptr;
    const Picture& pic = picture->second;
    std::vector<uint32_t> pixels(size_t(pic.width * pic.height));
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            // A COLORREF has red in its lowest byte, the pixel has blue there, so the two change
            // places: the red 0x0000C8 is stored as 0xC80000.
            const COLORREF c = pic.pixel({x, y, pic.width, pic.height});
            // 32-bit pixels are blue, green, red, unused.
            pixels[size_t(y * pic.width + x)] = uint32_t(os::GetBValue(c)) | uint32_t(os::GetGValue(c)) << 8 |
                                                uint32_t(os::GetRValue(c)) << 16;
        }
    return made[id] = os::CreateBitmap(pic.width, pic.height, 1, 32, pixels.data());
}

void DrawDialogBitmap(os::HDC dc, int id, int x, int y) {
    const os::HBITMAP bitmap = DialogBitmap(id);
    if (!dc || !bitmap) return;
    const os::Size size = DialogBitmapSize(id);
    const os::HDC memory = os::CreateCompatibleDC(dc);
    const os::HGDIOBJ old = memory->SelectObject(bitmap);
    // Source and target have the same size, so nothing is stretched and no blended colour can miss
    // the exact match with the key.
    dc->TransparentBlt(x, y, size.cx, size.cy, memory, 0, 0, size.cx, size.cy, kDialogBitmapKey);
    // A bitmap can be selected into only one device context at a time. Taking it out before the
    // context is deleted leaves the cached bitmap free for the next draw.
    memory->SelectObject(old);
    os::DeleteDC(memory);
}
