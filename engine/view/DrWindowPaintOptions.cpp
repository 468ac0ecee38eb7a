// DrWindowPaintOptions: the line-type view limits, kept in step with the
// engine-wide display options the painters read.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "view/DrViewOptions.h"
#include "view/DrWindowPaintOptions.h"

bool DrWindowPaintOptions::SetLtViewMin(int32_t value) {
    // Halving as a double keeps odd limits exact: with an upper limit of 5, 2 passes because 2 <
    // 2.5.
    if (value < 1 || !(value < ltViewMax / 2.0)) return false;
    ltViewMin = ViewOptions().ltViewMin = value;
    return true;
}

bool DrWindowPaintOptions::SetLtViewMax(int32_t value) {
    // Doubling in 64 bits cannot overflow. Each setter tests against the other limit's current
    // value, so going from 10 - 3000 to 2000 - 8000 needs the upper limit set first.
    if (!(int64_t(ltViewMin) * 2 < value)) return false;
    ltViewMax = ViewOptions().ltViewMax = value;
    return true;
}

void DrWindowPaintOptions::FormatLtView(char16_t* out, size_t capacity) const {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%d - %d", ltViewMin, ltViewMax);
    size_t i = 0;
    // Stops one unit early to leave room for the terminator; longer text is cut.
    for (; i < size_t(n) && i + 1 < capacity; ++i) out[i] = char16_t(text[i]);
    if (capacity) out[i] = 0;
}

// Anything but a digit separates, even a minus sign: "-5 - 40" gives 5 and 40.
bool DrWindowPaintOptions::ParseLtView(const char16_t* text) {
    static constexpr int kMaxDigits = 30;
    int64_t values[2] = {};
    int groups = 0;
    for (const char16_t* p = text; p && *p && groups < 2;) {
        if (*p < u'0' || *p > u'9') {
            ++p;
            continue;
        }
        int digits = 0;
        int64_t v = 0;
        // Capping at every step keeps the next multiplication within 64 bits.
        for (; *p >= u'0' && *p <= u'9'; ++p, ++digits) v = std::min<int64_t>(v * 10 + (*p - u'0'), INT32_MAX);
        if (digits > kMaxDigits) return false;
        values[groups++] = v;
    }
    // The pair is tested against itself, not the current limits, and nothing is stored until both
    // pass.
    if (groups < 2 || values[0] < 1 || !(values[0] < values[1] / 2.0)) return false;
    ltViewMin = ViewOptions().ltViewMin = int32_t(values[0]);
    ltViewMax = ViewOptions().ltViewMax = int32_t(values[1]);
    return true;
}
