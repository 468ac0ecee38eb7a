// File names are bytes; the engine's and the dialogs' paths are UTF-16. A
// name that is no UTF-8 (written by an older system in Latin-1, say) still
// has a path text: each byte outside a well-formed UTF-8 sequence travels as
// the lone unit U+DC80 + (byte - 0x80), which no well-formed text holds, and
// turns back into that byte on its way to the file system. So the path opens
// the very file it was listed from; what a user sees of it is DisplayedPath,
// where each such unit shows as U+FFFD. Header only: the platform layer and
// FerroSupport both read it, and neither links the other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char16_t kPathByteFirst = 0xDC80;  // the unit of byte 0x80
inline constexpr char16_t kPathByteLast = 0xDCFF;   // the unit of byte 0xFF

inline bool IsPathByteUnit(char16_t unit) { return unit >= kPathByteFirst && unit <= kPathByteLast; }

// One UTF-8 character at s[i] (n bytes in all): its length, with its code
// point in cp; 0 when the bytes there are no well-formed character, with
// taken the bytes a broken sequence holds (its lead and the continuation
// bytes it took).
inline size_t NextUtf8Character(const unsigned char* s, size_t n, size_t i, char32_t& cp, size_t& taken) {
    const unsigned c = s[i];
    taken = 1;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    int extra = 0;
    char32_t least = 0;
    if (c >= 0xC2 && c <= 0xDF)
        extra = 1, cp = c & 0x1F, least = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        extra = 2, cp = c & 0x0F, least = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        extra = 3, cp = c & 0x07, least = 0x10000;
    else
        return 0;
    size_t j = i + 1;
    for (int k = 0; k < extra && j < n && (s[j] & 0xC0) == 0x80; ++k, ++j) cp = (cp << 6) | (s[j] & 0x3F);
    taken = j - i;
    if (j - i - 1 != size_t(extra) || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return taken;
}

inline void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

// The character at text[i] (advancing i past a surrogate pair); an
// unpaired surrogate is U+FFFD.
inline char32_t NextUtf16Character(std::u16string_view text, size_t& i) {
    const char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i] - 0xDC00);
    }
    return unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit;
}

inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The path text of a file-system name.
inline std::u16string PathTextOfBytes(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        size_t taken = 0;
        if (const size_t length = NextUtf8Character(s, bytes.size(), i, cp, taken)) {
            AppendUtf16(out, cp);
            i += length;
        } else {
            // Not UTF-8: the lead byte goes alone; what follows is looked at anew.
            out += char16_t(kPathByteFirst + (s[i] - 0x80));
            ++i;
        }
    }
    return out;
}

// The file-system name of a path text: UTF-8, each byte unit its byte again;
// any other unpaired surrogate is U+FFFD.
inline std::string PathBytesOfText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsPathByteUnit(text[i]))
            out += char(0x80 + (text[i] - kPathByteFirst));
        else
            AppendUtf8(out, NextUtf16Character(text, i));
    }
    return out;
}

// The path as a user reads it: each byte unit is U+FFFD.
inline std::u16string DisplayedPath(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out)
        if (IsPathByteUnit(unit)) unit = 0xFFFD;
    return out;
}
