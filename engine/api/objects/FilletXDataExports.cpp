// The fillet calculator, the extended-data builder with its properties
// 10901-10907, and the user data of a drawing file read without opening it.
// All three states are engine-wide; none of the functions touches the error
// code.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DrApiFrame.h"
#include "DraftelCore.h"
#include "api/DrPropDispatch.h"
#include "api/objects/ObjectProps.h"
#include "base/SnapshotBytes.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropSlots.h"
#include "geometry/CGePoint.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"

namespace {

// The extended data builder's properties: one value each, at the current
// position.
enum : int {
    kXDataPropByte = 10901,
    kXDataPropInt = 10902,
    kXDataPropDouble = 10903,
    kXDataPropText = 10907,
};

// ---- Fillet calculator ----

constexpr int kFilletPoints = 7;
constexpr double kParallel = 1e-7;

// Shared by the three fillet functions: drFilletSetLines fills it, drFillet replaces points 1 to
// 3, drFilletGetPoint reads it. A failed drFillet leaves valid and the points as they were.
struct FilletState {
    bool valid = false;
    // 0 far end of the first line, 1 its tangent point, 2 the arc's middle,
    // 3 the tangent point on the second line, 4 its far end, 5 and 6 the corner.
    CGePoint points[kFilletPoints];
};

FilletState& Fillet() {
    static FilletState state;
    return state;
}

double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// ---- Extended-data builder ----

constexpr size_t kOwnBufferSize = 65536;
// A value may not start at or beyond this position, even in a larger block given to drXDataSet.
// Texts must also end by it when written.
constexpr size_t kPositionLimit = 65500;

// data points either into own or into a block of the caller, which is not copied and must stay
// alive while properties are read or written.
struct XDataBuilder {
    std::unique_ptr<uint8_t[]> own;
    uint8_t* data = nullptr;
    size_t size = 0;  // bytes of the block data points to
    size_t position = 0;

    // Room for n bytes at the position: below the position limit and within
    // the block.
    bool Fits(size_t n) const { return data && position < kPositionLimit && position + n <= size; }
};

XDataBuilder& Builder() {
    static XDataBuilder builder;
    return builder;
}

}  // namespace

// Writes the slot value at the position and moves past it. A refused put leaves both the block and
// the position unchanged, so the caller can go on with another value. The handle is ignored
// because there is one builder.
bool XDataPropPut(void*, int id, int kind) {
    XDataBuilder& b = Builder();
    const DrPropSlots& s = PropSlots();
    switch (id) {
    case kXDataPropByte: {
        if (!b.Fits(1) || (kind != kPropBool && kind != kPropInt)) return false;
        const bool on = kind == kPropBool ? s.boolValue : s.intValue != 0;
        b.data[b.position] = on ? 1 : 0;
        b.position += 1;
        return true;
    }
    case kXDataPropInt:
        if (!b.Fits(4) || kind != kPropInt) return false;
        PutLeBytes(b.data + b.position, uint32_t(s.intValue), 4);
        b.position += 4;
        return true;
    case kXDataPropDouble: {
        if (!b.Fits(8) || kind != kPropDouble) return false;
        SnapSetDoubleAt(b.data + b.position, s.doubleValue);
        b.position += 8;
        return true;
    }
    case kXDataPropText: {
        if (kind != kPropString) return false;
        const size_t length = std::char_traits<char16_t>::length(s.stringValue);
        // A 16-bit count, then the UTF-16 units with their terminator. "AB" has length 2, so the
        // count is 3 and the text takes 2 + 2 * 3 = 8 bytes.
        const size_t bytes = 2 + 2 * (length + 1);
        // Fits alone would let a text start below the limit and run past it. Ending by 65500 also
        // keeps the count well within its 16 bits.
        if (!b.Fits(bytes) || b.position + bytes > kPositionLimit) return false;
        uint8_t* p = b.data + b.position;
        PutLeBytes(p, uint16_t(length + 1), 2);
        for (size_t i = 0; i <= length; ++i) PutLeBytes(p + 2 + 2 * i, s.stringValue[i], 2);
        b.position += bytes;
        return true;
    }
    default: return false;
    }
}

// Reads at the same position that puts advance. The block holds no type marks, so values must be
// asked for in the order they were written, starting from position 0.
bool XDataPropGet(void*, int id, int) {
    XDataBuilder& b = Builder();
    DrPropSlots& s = PropSlots();
    switch (id) {
    case kXDataPropByte:
        if (!b.Fits(1)) return false;
        s.boolValue = b.data[b.position] != 0;
        s.intValue = s.boolValue ? 1 : 0;
        b.position += 1;
        return true;
    case kXDataPropInt:
        if (!b.Fits(4)) return false;
        // Going through uint32_t keeps the bit pattern, so four FF bytes come back as -1.
        s.intValue = int32_t(uint32_t(GetLeBytes(b.data + b.position, 4)));
        b.position += 4;
        return true;
    case kXDataPropDouble: {
        if (!b.Fits(8)) return false;
        s.doubleValue = SnapDoubleAt(b.data + b.position);
        b.position += 8;
        return true;
    }
    case kXDataPropText: {
        if (!b.Fits(2)) return false;
        const size_t count = GetLeBytes(b.data + b.position, 2);
        const size_t bytes = 2 + 2 * count;
        // The count comes from the block itself, so the whole text is checked against the block's
        // size before a unit of it is read.
        if (b.position + bytes > b.size) return false;
        const uint8_t* p = b.data + b.position + 2;
        size_t n = 0;
        // Stops at the count, at a zero unit or when the slot is full, keeping one place for the
        // terminator.
        while (n < count && n + 1 < DrPropSlots::kStringCapacity && GetLeBytes(p + 2 * n, 2) != 0) {
            s.stringValue[n] = char16_t(GetLeBytes(p + 2 * n, 2));
            ++n;
        }
        s.stringValue[n] = 0;
        // Moves by the stored length, not by the n units copied, so the next value is found even
        // when the text was cut short.
        b.position += bytes;
        return true;
    }
    default: return false;
    }
}

extern "C" {

DRAPI int32_t drFilletSetLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                               double y4) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        FilletState& f = Fillet();
        // Determinant of the two line equations. For (0,0)-(10,0) and (4,2)-(4,8) it is 10 * 6 =
        // 60, t becomes 24 / 60 = 0.4 and the corner (4,0). t is not limited to 0..1, so the
        // corner may lie on an extension of a line.
        const double m = (y2 - y1) * (x3 - x4) + (x2 - x1) * (y4 - y3);
        if (std::fabs(m) <= kParallel) {
            f.valid = false;
            return 0;
        }
        const double t = -((x1 - x3) * (y4 - y3) + (y1 - y3) * (x3 - x4)) / m;
        const CGePoint corner{x1 + t * (x2 - x1), y1 + t * (y2 - y1)};
        const CGePoint a{x1, y1}, b{x2, y2}, c{x3, y3}, d{x4, y4};
        // The end farther from the corner is the side that survives the fillet; in the example
        // above (10,0) and (4,8). At equal distances the second end is taken.
        f.points[0] = Distance(a, corner) > Distance(b, corner) ? a : b;
        f.points[4] = Distance(c, corner) > Distance(d, corner) ? c : d;
        // Until drFillet succeeds, the tangent points and the arc's middle coincide with the
        // corner.
        for (int i : {1, 2, 3, 5, 6}) f.points[i] = corner;
        f.valid = true;
        return 1;
    });
}

// Needs a successful drFilletSetLines first. A positive radius wins, then distance, then
// tangentLength. The far ends and the corner stay untouched, so it can be called again with other
// values.
DRAPI int32_t drFillet(double radius, double distance, double tangentLength) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        FilletState& f = Fillet();
        if (!f.valid) return 0;
        const CGePoint& corner = f.points[5];
        double r = radius;
        if (!(r > 0.0)) {
            double h = std::atan2(f.points[4].y - corner.y, f.points[4].x - corner.x) -
                       std::atan2(f.points[0].y - corner.y, f.points[0].x - corner.x);
            // Folds the difference of the two directions into 0..pi. Directions of 170 and -170
            // degrees differ by -340, which becomes 20; a difference of 300 becomes 60.
            h = std::fmod(h, kGeTwoPi);
            if (h < 0.0) h += kGeTwoPi;
            if (h > kGeTwoPi / 2) h = kGeTwoPi - h;
            const double a = h / 2;
            if (!(distance > 0.0) && !(tangentLength > 0.0)) return 1;
            // The arc's centre lies r / sin(a) from the corner, so its middle is distance = r /
            // sin(a) - r away. At a right angle a distance of 1 gives r of about 2.414, and a
            // tangent length of 5 gives r = 5.
            if (distance > 0.0) r = distance * std::sin(a) / (1.0 - std::sin(a));
            else r = tangentLength * std::tan(a);
        }
        if (!(r > 0.0) || !std::isfinite(r)) return 0;
        CGePoint t1, t2, mid;
        // The results go to locals first, so a failure keeps the points of the last good fillet.
        if (!ComputeCornerFillet(f.points[0], corner, f.points[4], r, t1, t2, nullptr, &mid)) return 0;
        f.points[1] = t1;
        f.points[2] = mid;
        f.points[3] = t2;
        return 1;
    });
}

DRAPI int32_t drFilletGetPoint(int32_t index, double* x, double* y) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        const FilletState& f = Fillet();
        if (!f.valid || index < 0 || index >= kFilletPoints) return 0;
        if (x) *x = f.points[index].x;
        if (y) *y = f.points[index].y;
        return 1;
    });
}

// Starts a zeroed buffer owned by the engine. If one is still held, the call detaches it and
// returns null, and properties are refused until drXDataSet supplies a block or drXDataClear
// resets the builder.
DRAPI void* drXDataBegin(void) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        XDataBuilder& b = Builder();
        if (b.own) {
            b.data = nullptr;
            b.size = 0;
            return nullptr;
        }
        b.own.reset(new uint8_t[kOwnBufferSize]());
        b.data = b.own.get();
        b.size = kOwnBufferSize;
        b.position = 0;
        return b.data;
    });
}

DRAPI int32_t drXDataSet(void* data, int32_t size) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        if (!data || size <= 0) return 0;
        XDataBuilder& b = Builder();
        // Frees the engine's buffer, so a pointer obtained from drXDataBegin must not be used
        // after this.
        b.own.reset();
        b.data = static_cast<uint8_t*>(data);
        b.size = size_t(size);
        b.position = 0;
        return 1;
    });
}

DRAPI int32_t drXDataClear(void) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        XDataBuilder& b = Builder();
        b.own.reset();
        b.data = nullptr;
        b.size = 0;
        b.position = 0;
        return 1;
    });
}

// Returns the bytes passed so far by puts and gets together. It neither frees the block nor resets
// the position.
DRAPI int32_t drXDataEnd(void) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return int32_t(Builder().position); });
}

// Leaves the description in the string slot and the user data in DrawingXData(). Both are emptied
// first, so a failed load does not leave the previous file's data; an empty name just clears them
// and returns 1.
DRAPI int32_t drGetDrwXData(const char16_t* fileName) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        std::vector<uint8_t>& copy = DrawingXData();
        copy.clear();
        copy.shrink_to_fit();
        PropSlots().SetString(u"");
        if (!fileName || !fileName[0]) return 1;
        auto drawing = std::make_unique<DrDrawing>();
        char16_t error[DrDrawing::kErrorTextCapacity] = {};
        if (!drawing->LoadFile(fileName, error, nullptr, true)) return 0;
        PropSlots().SetString(drawing->GetDescription());
        if (const uint8_t* blob = drawing->GetBlobData()) {
            // Two bytes beyond the block, as the host may read it as text.
            copy.reserve(drawing->GetBlobSize() + 2);
            // The drawing is destroyed on return, so its block has to be copied. The vector's size
            // is the block's size without the two spare bytes.
            copy.assign(blob, blob + drawing->GetBlobSize());
        }
        return 1;
    });
}

}  // extern "C"
