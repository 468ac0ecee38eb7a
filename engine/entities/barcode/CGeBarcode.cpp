// CGeBarcode: settings, the generation frame (checks, dispatch, bar-width
// reduction, placement, inversion of matrix codes), the failure figure, the
// EAN text anchors and the stored record. The encoders live in their own
// files.
#include "entities/barcode/CGeBarcode.h"

#include <algorithm>
#include <cmath>

#include "base/CWvStream.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/PolyOffset.h"
#include "geometry/PolylineList.h"

namespace {

// SetType lets only these codes through. A code added here also needs a case in Generate, whose
// default leaves the encoding failed.
bool IsKnownType(int64_t code) {
    switch (code) {
        case kBarcodeCode39:
        case kBarcodeCode93:
        case kBarcodeCode128:
        case kBarcodeEan13:
        case kBarcodeItf:
        case kBarcodeEan8:
        case kBarcodeQr:
        case kBarcodeMicroQr:
        case kBarcodeDataMatrix:
        case kBarcodeDataMatrixRect:
            return true;
        default:
            return false;
    }
}

// Only the space counts as blank, a tab does not. An empty text is blank too, as all_of over
// nothing is true.
bool IsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

// Calls f(vertex) for every vertex of every polyline after mark.
template <class F>
void ForEachVertexAfter(CWvList& list, const CWvObject* mark, F f) {
    // A null mark stands for a list that was empty when generation began, so the walk starts at
    // the head. The items must be CItemPline, since the cast does not check.
    for (CWvObject* obj = mark ? mark->m_next : list.GetHead(); obj; obj = obj->m_next)
        for (CGeVertex* v = static_cast<CItemPline*>(obj)->m_pline.GetFirst(); v; v = v->Next()) f(*v);
}

// The failure figure: "ERR" between two side bars, with short bars on the
// top and bottom edges, in a 100 x 50 box.
struct FigurePolyline {
    int count;
    // Room for 12 points as x, y pairs. Shorter rows are filled up with zeros, and count keeps
    // DrawFailure from taking those as points.
    int xy[24];
};
constexpr FigurePolyline kFailureFigure[] = {
    {4, {0, 0, 0, 50, 7, 50, 7, 0}},
    {4, {93, 0, 93, 50, 100, 50, 100, 0}},
    {4, {40, 50, 60, 50, 60, 45, 40, 45}},
    {4, {40, 0, 40, 5, 60, 5, 60, 0}},
    {12, {18, 10, 18, 40, 33, 40, 33, 35, 23, 35, 23, 28, 30, 28, 30, 23, 23, 23, 23, 15, 33, 15, 33, 10}},
    {10, {43, 10, 43, 40, 58, 40, 58, 25, 54, 25, 58, 10, 53, 10, 49, 25, 48, 25, 48, 10}},
    {4, {48, 35, 53, 35, 53, 30, 48, 30}},
    {10, {68, 10, 68, 40, 83, 40, 83, 25, 79, 25, 83, 10, 78, 10, 74, 25, 73, 25, 73, 10}},
    {4, {73, 35, 78, 35, 78, 30, 73, 30}},
    {4, {18, 50, 28, 50, 28, 45, 18, 45}},
    {4, {73, 50, 83, 50, 83, 45, 73, 45}},
    {4, {73, 5, 83, 5, 83, 0, 73, 0}},
    {4, {18, 5, 28, 5, 28, 0, 18, 0}},
};

}  // namespace

CGeBarcode::CGeBarcode() = default;

// Copies settings and results field by field, so a new field needs its own line here. The polyline
// lists, the list mark and the error are not carried over.
void CGeBarcode::CopyFrom(const CGeBarcode& other) {
    type = other.type;
    position = other.position;
    width = other.width;
    height = other.height;
    guardExtension = other.guardExtension;
    rotation = other.rotation;
    code = other.code;
    addCheck = other.addCheck;
    codeLength = other.codeLength;
    padCodewords = other.padCodewords;
    padBits = other.padBits;
    columns = other.columns;
    rows = other.rows;
    moduleSize = other.moduleSize;
    wideRatio = other.wideRatio;
    quietZone = other.quietZone;
    barReduction = other.barReduction;
    invert = other.invert;
    sizeIndex = other.sizeIndex;
    ecLevel = other.ecLevel;
    dataMode = other.dataMode;
    maskUsed = other.maskUsed;
    checkChar = other.checkChar;
    std::copy(std::begin(other.textAnchors), std::end(other.textAnchors), textAnchors);
}

// An unknown code changes nothing. A real change clears sizeIndex, because size numbers mean
// something else per type: 2 is 25 x 25 in QR but 12 x 12 in Data Matrix. Setting the same type
// again keeps the size.
bool CGeBarcode::SetType(int64_t value) {
    if (!IsKnownType(value)) return false;
    if (value != type) {
        type = value;
        sizeIndex = 0;
    }
    return true;
}

bool CGeBarcode::SetCode(std::u16string_view text) {
    // The text ends at its first NUL, as a C text would.
    text = text.substr(0, text.find(u'\0'));
    // Without a NUL, find returns npos and substr keeps the whole text. If nothing is left the
    // previous code stays.
    if (text.empty()) return false;
    code.assign(text);
    codeLength = int64_t(code.size());
    return true;
}

// Unlike SetCode this takes the text as it is, even empty; codeLength is then 0 and Generate
// reports blank text.
void CGeBarcode::SetCodeDigits(std::u16string_view digits) {
    code.assign(digits);
    codeLength = int64_t(code.size());
}

bool CGeBarcode::SetWidth(double value) {
    // The negated comparison also refuses NaN, which fails every ordered comparison; the setters
    // below use the same form.
    if (!(value > 1e-4)) return false;
    width = value;
    return true;
}

bool CGeBarcode::SetHeight(double value) {
    if (!(value > 1e-4)) return false;
    height = value;
    return true;
}

bool CGeBarcode::SetGuardExtension(double value) {
    if (!(value >= 0.0)) return false;
    guardExtension = value;
    return true;
}

bool CGeBarcode::SetQuietZone(double value) {
    if (!(value >= 0.0)) return false;
    quietZone = value;
    return true;
}

bool CGeBarcode::SetBarReduction(double value) {
    if (!(value >= 0.0)) return false;
    barReduction = value;
    return true;
}

bool CGeBarcode::SetWideRatio(double value) {
    if (!(value >= 2.0 && value <= 3.0)) return false;
    wideRatio = value;
    return true;
}

double CGeBarcode::SetRotation(double angle) {
    rotation = NormalizeAngle(angle);
    return rotation;
}

// Going back does not count down: it drops the forced mask, and returns false when none is forced.
// Going forward starts from the forced mask, or else from the one last used.
bool CGeBarcode::StepMask(bool forward) {
    if (type != kBarcodeQr) return false;
    const bool forced = maskForced >= 0 && maskForced <= 7;
    if (!forward) {
        if (!forced) return false;
        maskForced = -1;
        return true;
    }
    const int64_t from = forced ? maskForced : maskUsed;
    // The & 7 wraps within the eight QR masks: 3 gives 4, and 7 gives 8 & 7 = 0.
    maskForced = (from + 1) & 7;
    return true;
}

// The encoders append polylines to outList in their own coordinates, and the steps after them work
// on everything behind listMark, so what a caller's list already held stays untouched.
bool CGeBarcode::Generate(int64_t requestedType, CWvList* list, int mode) {
    error = kBarcodeErrorNone;
    // Tested before the lists are touched, so a blank text leaves an earlier result in ownList.
    if (codeLength == 0 || IsBlank(code)) {
        error = kBarcodeErrorBlankText;
        return false;
    }
    if (list) {
        outList = list;
    } else {
        ownList.RemoveAll();
        outList = &ownList;
    }
    // Has to be taken before an encoder adds anything; it is null when the list is empty.
    listMark = outList->GetTail();
    if (!SetType(requestedType)) {
        error = kBarcodeErrorBadType;
        return false;
    }
    // AddBar counts the bars in columns, so linear types start from zero while matrix types keep
    // their setting.
    if (!IsTwoDimensional()) columns = 0;

    bool ok = false;
    switch (type) {
        case kBarcodeCode39: ok = EncodeCode39(); break;
        case kBarcodeCode93: ok = EncodeCode93(); break;
        case kBarcodeCode128: ok = EncodeCode128(); break;
        case kBarcodeEan13: ok = EncodeEan(true); break;
        case kBarcodeItf: ok = EncodeItf(); break;
        case kBarcodeEan8: ok = EncodeEan(false); break;
        case kBarcodeQr: ok = EncodeQr(); break;
        case kBarcodeMicroQr: ok = EncodeMicroQr(); break;
        case kBarcodeDataMatrix: ok = EncodeDataMatrix(false, false); break;
        case kBarcodeDataMatrixRect: ok = EncodeDataMatrix(true, mode == kBarcodeModeMeasure); break;
        default: break;
    }
    if (!ok) {
        // The result is false although the list now holds the figure, so false does not mean that
        // nothing was drawn.
        if (mode == kBarcodeModeDraw) {
            DrawFailure();
            return false;
        }
        // Without the figure nothing of a failed encoding stays: its partial
        // output is in the encoder's own coordinates, not in the box.
        while (outList->GetTail() != listMark) outList->DeleteTail();
        // Measuring still succeeds when the encoder stopped without setting an error.
        return mode == kBarcodeModeMeasure && error == kBarcodeErrorNone;
    }
    // The order matters: ReplaceFrameByBox writes final coordinates, so an earlier call would have
    // its box offset by ReduceBars and moved a second time by Place.
    if (barReduction > 0.0) ReduceBars();
    Place();
    if (IsTwoDimensional() && invert) ReplaceFrameByBox();
    return true;
}

// Looks at ownList alone; after a Generate into a caller's list it gives the earlier own result,
// or false if there is none.
bool CGeBarcode::CopyResultTo(CWvList& list) const {
    if (ownList.IsEmpty()) return false;
    CopyPolylineList(list, ownList);
    return true;
}

// The bar hangs from the full height down to y0, so y0 alone sets how far it reaches.
void CGeBarcode::AddBar(double x0, double x1, double y0) {
    auto* item = new CItemPline();
    CGePolyline& p = item->m_pline;
    p.AddPoint(x0, height, 0.0);
    p.AddPoint(x1, height, 0.0);
    p.AddPoint(x1, y0, 0.0);
    p.AddPoint(x0, y0, 0.0);
    p.m_closed = true;
    outList->Add(item);
    ++columns;
}

// Rewrites each bar as the gap to its left and adds a last gap up to width: bars 2..3 and 5..7 in
// width 10 become 0..2, 3..5 and 7..10. The bars must run from left to right and must not be
// placed yet.
void CGeBarcode::InvertBars() {
    double previousRight = 0.0;
    for (CWvObject* obj = listMark ? listMark->m_next : outList->GetHead(); obj; obj = obj->m_next) {
        CGePolyline& p = static_cast<CItemPline*>(obj)->m_pline;
        CGeRect r;
        p.GetExtents(r);
        // The extents are read before this, as clearing drops the points they come from.
        p.Clear();
        p.AddPoint(previousRight, r.ymax, 0.0);
        p.AddPoint(r.xmin, r.ymax, 0.0);
        p.AddPoint(r.xmin, r.ymin, 0.0);
        p.AddPoint(previousRight, r.ymin, 0.0);
        p.m_closed = true;
        previousRight = r.xmax;
    }
    auto* item = new CItemPline();
    CGePolyline& p = item->m_pline;
    p.AddPoint(previousRight, height, 0.0);
    p.AddPoint(width, height, 0.0);
    p.AddPoint(width, 0.0, 0.0);
    p.AddPoint(previousRight, 0.0, 0.0);
    p.m_closed = true;
    outList->Add(item);
}

void CGeBarcode::ReduceBars() {
    // The offset is capped at a third of a module: with modules of 0.3 a reduction of 0.2 becomes
    // 0.1.
    const double d = std::min(moduleSize / 3.0, barReduction);
    for (CWvObject* obj = listMark ? listMark->m_next : outList->GetHead(); obj; obj = obj->m_next)
        OffsetPolyline(static_cast<CItemPline*>(obj)->m_pline, d);
}

void CGeBarcode::Place() {
    double c = 1.0;
    double s = 0.0;
    if (rotation != 0.0) {
        c = std::cos(rotation);
        s = std::sin(rotation);
    }
    const double X = position.x;
    const double Y = position.y;
    const bool matrix = IsTwoDimensional();
    ForEachVertexAfter(*outList, listMark, [&](CGeVertex& v) {
        // Matrix output has its origin at the top left inside the quiet zone: with height 20 and
        // quiet zone 2 its (0, 0) lands at (2, 18) before rotation. Linear bars already use box
        // coordinates. The copies u and w let v.x be overwritten before v.y is computed.
        const double u = matrix ? quietZone + v.x : v.x;
        const double w = matrix ? height - quietZone + v.y : v.y;
        v.x = X + u * c - w * s;
        v.y = Y + u * s + w * c;
    });
}

// Takes the first polyline of this generation as the frame and gives it the corners of the whole
// box, quiet zone included, turned about position. Without a polyline it does nothing.
void CGeBarcode::ReplaceFrameByBox() {
    CWvObject* first = listMark ? listMark->m_next : outList->GetHead();
    if (!first) return;
    CGePolyline& p = static_cast<CItemPline*>(first)->m_pline;
    const double X = position.x;
    const double Y = position.y;
    p.Clear();
    p.AddPoint(X, Y, 0.0);
    p.AddPoint(X, Y + height, 0.0);
    p.AddPoint(X + width, Y + height, 0.0);
    p.AddPoint(X + width, Y, 0.0);
    p.m_closed = true;
    if (rotation != 0.0) p.Rotate(position, rotation);
}

void CGeBarcode::DrawFailure() {
    for (const FigurePolyline& f : kFailureFigure) {
        auto* item = new CItemPline();
        for (int i = 0; i < f.count; ++i) item->m_pline.AddPoint(f.xy[2 * i], f.xy[2 * i + 1], 0.0);
        item->m_pline.m_closed = true;
        outList->Add(item);
    }
    // The extents of this generation's polylines (the figure and what the
    // encoder drew before it failed) are scaled onto the box.
    CGeRect extents;
    bool any = false;
    ForEachVertexAfter(*outList, listMark, [&](CGeVertex& v) {
        // The first vertex starts the extents, so the origin counts only if something was drawn
        // there.
        if (!any) {
            extents = {v.x, v.y, v.x, v.y};
            any = true;
        }
        extents.xmin = std::min(extents.xmin, v.x);
        extents.ymin = std::min(extents.ymin, v.y);
        extents.xmax = std::max(extents.xmax, v.x);
        extents.ymax = std::max(extents.ymax, v.y);
    });
    // The figure alone spans 100 x 50, so neither divisor can be zero. For a 200 x 50 box without
    // other output fx is 2 and fy is 1.
    const double fx = width / extents.GetWidth();
    const double fy = height / extents.GetHeight();
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    ForEachVertexAfter(*outList, listMark, [&](CGeVertex& v) {
        const double x = fx * (v.x - extents.xmin);
        const double y = fy * (v.y - extents.ymin);
        v.x = position.x + x * c - y * s;
        v.y = position.y + x * s + y * c;
    });
}

// EAN-13 uses anchors 0 to 3 and EAN-8 anchors 4 to 7; other types return false and leave out
// unchanged.
bool CGeBarcode::GetTextAnchors(double out[5]) const {
    const double* a = nullptr;
    if (type == kBarcodeEan13) a = textAnchors;
    else if (type == kBarcodeEan8) a = textAnchors + 4;
    else return false;
    const double m = moduleSize;
    // The first value lies two modules left of the quiet zone's edge. The others pull each pair of
    // anchors inwards by two modules: with modules of 0.5, anchors 10 and 20 become 11 and 19.
    out[0] = quietZone - 2.0 * m;
    out[1] = a[0] + 2.0 * m;
    out[2] = a[1] - 2.0 * m;
    out[3] = a[2] + 2.0 * m;
    out[4] = a[3] - 2.0 * m;
    return true;
}

// The order of the fields is the format, so ReadFromStream must change with it. Only the low byte
// of type and ecLevel is kept; position, width and height are not part of the record.
bool CGeBarcode::WriteToStream(CWvStream& stream) const {
    stream.WriteByte(uint8_t(type & 0xFF));
    stream.WriteString(code);
    stream.WriteByte(addCheck ? 1 : 0);
    stream.WriteDouble(guardExtension);
    stream.WriteDouble(rotation);
    stream.WriteDouble(wideRatio);
    stream.WriteDouble(quietZone);
    stream.WriteDouble(barReduction);
    stream.WriteByte(invert ? 1 : 0);
    stream.WriteByte(uint8_t(ecLevel & 0xFF));
    return !stream.HasError();
}

bool CGeBarcode::ReadFromStream(CWvStream& stream) {
    type = stream.ReadByte();
    char16_t text[kBarcodeStoredCodeLimit + 1];
    // When no text can be read, or it is empty, the previous code stays and reading goes on with
    // the next field; a stream error shows in the final result.
    if (stream.ReadString(text, kBarcodeStoredCodeLimit + 1)) SetCode(text);
    addCheck = stream.ReadByte() ? 1 : 0;
    guardExtension = stream.ReadDouble();
    rotation = stream.ReadDouble();
    wideRatio = stream.ReadDouble();
    quietZone = stream.ReadDouble();
    barReduction = stream.ReadDouble();
    invert = stream.ReadByte() ? 1 : 0;
    ecLevel = stream.ReadByte();
    return !stream.HasError();
}
