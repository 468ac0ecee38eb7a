/*
 * Supplies the text rules, nesting guard and placement arithmetic that the reference classes
 * share. Text is cut first and then normalized as a tag. A walk builds one DrRefNestingScope per
 * level on a common stack, which is how a repeated level is noticed. The placement functions
 * change the caller's values in place, while the grip function just answers a fixed point and a
 * factor.
 */
#include "entities/refs/RefKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/entity/CDispBuffer.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"

namespace {

// Upper case of the scripts tags are written in (ASCII, Latin-1, Greek,
// Cyrillic); other characters stay.
char16_t UpperCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 0x20);
    // 0xF7 is the division sign, not a letter. The upper case of 0xFF lies outside Latin-1 and so
    // has its own line.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
    if (c == 0xFF) return 0x178;
    // The final sigma 0x3C2 stays, since no capital is assigned at 0x3A2.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
    // These letters lie 0x50 above their capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
    return c;
}

std::vector<const void*>& NestingStack() {
    static std::vector<const void*> stack;
    return stack;
}

}  // namespace

std::u16string RefCutText(const char16_t* text) {
    if (!text) return {};
    std::u16string s(text);
    if (s.size() > kAttribTextMax) s.resize(kAttribTextMax);
    return s;
}

std::u16string RefNormalizeTag(const char16_t* text) {
    std::u16string s = RefCutText(text);
    for (char16_t& c : s) c = c == u' ' ? u'_' : UpperCase(c);
    return s;
}

DrRefNestingScope::DrRefNestingScope(const void* level) {
    auto& stack = NestingStack();
    // A refused level is not pushed and m_entered stays false, so the destructor leaves the stack
    // alone.
    if (!level || int(stack.size()) >= kMaxDepth) return;
    if (std::find(stack.begin(), stack.end(), level) != stack.end()) return;
    stack.push_back(level);
    m_entered = true;
}

DrRefNestingScope::~DrRefNestingScope() {
    // The top entry is removed without a check, so scopes must end in the reverse order of their
    // start, as local variables do.
    if (m_entered) NestingStack().pop_back();
}

int RefNestingDepth() { return int(NestingStack().size()); }

CDispBuffer& RefScratchBuffer() {
    // The same buffer is handed out at each call, so its contents last just until the next user
    // fills it.
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer();
        b->Init();
        return b;
    }();
    return *buffer;
}

void RefScalePlacement(CGePoint& ins, double& sx, double& sy, const CGePoint* base, double fx, double fy) {
    const CGePoint b = base ? *base : CGePoint{};
    ins = {b.x + (ins.x - b.x) * fx, b.y + (ins.y - b.y) * fy};
    sx *= fx;
    sy *= fy;
}

void RefMirrorPlacement(CGePoint& ins, double& rotation, double& sy, const CGeLine& line) {
    // The direction is carried by a second point one unit along the rotation; the angle between
    // both images is the new rotation. Since a mirror also reverses the turning sense, sy changes
    // sign. A rotation of 30 degrees mirrored in a horizontal line points to -30 degrees.
    CGePoint a = ins, b = GetPolarPoint(ins, rotation, 1.0);
    MirrorPoint(a, line);
    MirrorPoint(b, line);
    ins = a;
    rotation = ::GetAngle(a, b);
    sy = -sy;
}

bool RefBoxGripScale(const CGeRect& b, int index, const CGePoint& point, CGePoint& fixed, double& f) {
    const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    // Written as a negation so that NaN sizes are refused too; the divisions below need sizes
    // above zero.
    if (!(w > 0.0) || !(h > 0.0)) return false;
    const double xm = (b.xmin + b.xmax) / 2.0, ym = (b.ymin + b.ymax) / 2.0;
    CGePoint old;
    switch (index) {
    case 2: fixed = {b.xmax, b.ymax}; old = {b.xmin, b.ymin}; break;
    case 4: fixed = {b.xmax, b.ymin}; old = {b.xmin, b.ymax}; break;
    case 6: fixed = {b.xmin, b.ymin}; old = {b.xmax, b.ymax}; break;
    case 8: fixed = {b.xmin, b.ymax}; old = {b.xmax, b.ymin}; break;
    case 3: fixed = {b.xmax, ym}; f = std::fabs(point.x - b.xmax) / w; return true;
    case 7: fixed = {b.xmin, ym}; f = std::fabs(point.x - b.xmin) / w; return true;
    case 5: fixed = {xm, b.ymin}; f = std::fabs(point.y - b.ymin) / h; return true;
    // Index 9, the middle of the lower side, ends here, as does an index outside 2 to 9.
    default: fixed = {xm, b.ymax}; f = std::fabs(point.y - b.ymax) / h; return true;
    }
    // The axis that asks for the larger scale wins. For a box from (0,0) to (10,5), grip 6 dragged
    // to (20,5) gives max(20/10, 5/5) = 2. Absolute values keep the factor from turning negative.
    f = std::max(std::fabs(point.x - fixed.x) / std::fabs(old.x - fixed.x),
                 std::fabs(point.y - fixed.y) / std::fabs(old.y - fixed.y));
    return true;
}
