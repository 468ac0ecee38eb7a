#include "api/DrApiError.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "support/TextForms.h"

namespace {

struct ErrorState {
    int32_t code = 0;
    std::array<char16_t, DrApiError::kCustomCapacity> custom{};
    std::array<char16_t, DrApiError::kTextCapacity> text{};
};

ErrorState& State() {
    static ErrorState state;
    return state;
}

constexpr std::array<const char16_t*, 10> kCodeTexts = {
    u"",
    u"Wrong type of object",
    u"String tag is not found",
    u"User cancelled operation",
    u"Wrong filename",
    u"Load error",
    u"Save error",
    u"Unresolved block reference",
    u"Unresolved view reference",
    u"Unresolved hatch assoc",
};

// Copies at most limit units and terminates.
void CopyInto(char16_t* out, size_t limit, std::u16string_view text) {
    const size_t n = std::min(text.size(), limit);
    std::copy_n(text.data(), n, out);
    out[n] = 0;
}

}  // namespace

int32_t DrApiError::Code() { return State().code; }
void DrApiError::SetCode(int32_t code) { State().code = code; }

const char16_t* DrApiError::CodeText(int32_t code) {
    return code >= 0 && size_t(code) < kCodeTexts.size() ? kCodeTexts[size_t(code)] : u"";
}

const char16_t* DrApiError::CustomText() { return State().custom.data(); }

void DrApiError::SetCustomText(const char16_t* text) {
    ClearCustomText();
    if (!text) return;
    // A text of several lines (a message naming a long path, the reason
    // under it) fits what drGetErrorStr answers with every line but the
    // longest whole.
    const std::u16string_view whole(text);
    if (whole.find(u'\n') == std::u16string_view::npos) {
        CopyInto(State().custom.data(), kCustomCapacity - 1, whole);
        return;
    }
    CopyInto(State().custom.data(), kCustomCapacity - 1, ShortenLongestLine(whole, kTextCapacity - 2));
}

void DrApiError::ClearCustomText() { State().custom.fill(0); }

const char16_t* DrApiError::BuildText() {
    ErrorState& s = State();
    s.text.fill(0);
    const std::u16string_view custom(s.custom.data());
    // 254 units at most: the last two of the buffer stay 0.
    CopyInto(s.text.data(), kTextCapacity - 2, custom.empty() ? std::u16string_view(CodeText(s.code)) : custom);
    return s.text.data();
}
