// Text helpers: paths, number texts, UTF-8, code pages, byte order.
#include "base/TextHelpers.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A null text counts as empty here, which is what lets many of the helpers below take a null path
// without a check of their own.
size_t Length(const char16_t* text) {
    if (!text) return 0;
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Folds A-Z alone, so an accented or non-Latin letter keeps its case in GetFileExt and compares
// exactly in IsSamePath.
char16_t LowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Copies at most count units of source into out (capacity with the
// terminator) and terminates it; returns the units copied.
size_t CopyCut(char16_t* out, size_t capacity, const char16_t* source, size_t count) {
    if (!out || capacity == 0) return 0;
    // One unit is held back for the terminator; the check above keeps capacity - 1 from wrapping
    // around at zero.
    const size_t n = std::min(count, capacity - 1);
    // A count of 0 skips the copy, so source may be null then, as when GetFileNamePart is given a
    // null path.
    if (n) std::memcpy(out, source, n * sizeof(char16_t));
    out[n] = 0;
    return n;
}

// Index of the last separator among the first length units, or -1.
long LastSeparator(const char16_t* text, size_t length) {
    // The index runs one past the unit under test, so the unsigned counter can stop at 0 without
    // wrapping. For "a/b" the result is 1; the -1 for no match makes "result + 1" the start of the
    // file name in either case.
    for (size_t i = length; i > 0; --i)
        if (IsPathSeparator(text[i - 1])) return long(i - 1);
    return -1;
}

// The separator a path already uses: '/' when it has a '/' and no '\'.
char16_t SeparatorOf(const char16_t* path) {
    bool slash = false;
    for (size_t i = 0; path && path[i]; ++i) {
        // One backslash settles the matter even after a '/' was seen, so "C:/a\b" gives '\'. A
        // path without separators, or a null one, also gives '\'.
        if (path[i] == u'\\') return u'\\';
        if (path[i] == u'/') slash = true;
    }
    return slash ? u'/' : u'\\';
}

// Joins up to three pieces into out; false (out empty) when they do not fit.
bool Join(char16_t* out, size_t capacity, std::u16string_view a, std::u16string_view b,
          std::u16string_view c = {}) {
    if (!out || capacity == 0) return false;
    // The + 1 is the terminator. Unlike CopyCut, nothing is shortened here, because a path cut
    // short would name something else.
    if (a.size() + b.size() + c.size() + 1 > capacity) {
        out[0] = 0;
        return false;
    }
    // The text is put together outside out, so a piece that lies in out is read in full before out
    // is overwritten.
    std::u16string joined;
    joined.reserve(a.size() + b.size() + c.size());
    joined.append(a).append(b).append(c);
    CopyCut(out, capacity, joined.data(), joined.size());
    return true;
}

}  // namespace

// ---- Paths ----

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

const char16_t* GetFileNamePart(const char16_t* path, bool withExtension) {
    static char16_t result[kFileNamePartCapacity];
    result[0] = 0;
    const size_t length = Length(path);
    const long sep = LastSeparator(path, length);
    // Without a separator sep is -1, so the copy starts at 0 and takes the whole path.
    const size_t n = CopyCut(result, kFileNamePartCapacity, path + (sep + 1), length - size_t(sep + 1));
    if (withExtension) return result;
    if (sep >= 0) {
        // Searching from the end removes just the last extension: "a/b.tar.gz" gives "b.tar". A
        // name whose single dot comes first, as in "a/.x", becomes empty.
        for (size_t i = n; i > 0; --i)
            if (result[i - 1] == u'.') {
                result[i - 1] = 0;
                break;
            }
    } else {
        // A bare name only loses an extension of at most four characters.
        for (size_t i = n; i > 0 && i + 5 > n; --i)
            if (result[i - 1] == u'.') {
                result[i - 1] = 0;
                break;
            }
    }
    return result;
}

const char16_t* GetDirPart(const char16_t* path, bool withSeparator) {
    static char16_t result[kDirPartCapacity];
    result[0] = 0;
    const size_t length = Length(path);
    if (length < 2) return result;
    const long sep = LastSeparator(path, length);
    // With sep at -1 this wraps, to 0 when the separator is wanted, so the size test alone would
    // not catch it; the sep < 0 test below has to come before n is used. For "a/b.c" sep is 1,
    // giving "a/" with the separator and "a" without.
    const size_t n = size_t(sep) + (withSeparator ? 1 : 0);
    // A folder cut short would name another folder: empty instead.
    if (sep < 0 || n >= kDirPartCapacity) return result;
    CopyCut(result, kDirPartCapacity, path, n);
    return result;
}

const char16_t* GetFileExt(const char16_t* path, char16_t* out, size_t outCapacity) {
    static char16_t result[kFileExtCapacity];
    result[0] = 0;
    // out is emptied before path is measured, so path must not lie at the start of out. It also
    // leaves out empty on both null returns.
    if (out && outCapacity) out[0] = 0;
    const size_t length = Length(path);
    if (length <= 2) return nullptr;
    size_t dot = length;
    for (size_t i = length; i > 0; --i)
        if (path[i - 1] == u'.') {
            dot = i - 1;
            break;
        }
    // dot still at length means no dot was found. A path ending in a dot, such as "abc.", is a
    // different case: it returns an empty text, not null.
    if (dot == length) return nullptr;
    // The static buffer holds five units and the terminator, so a longer extension is cut there,
    // and out receives the cut, lower-cased form.
    const size_t n = CopyCut(result, kFileExtCapacity, path + dot + 1, length - dot - 1);
    for (size_t i = 0; i < n; ++i) result[i] = LowerAscii(result[i]);
    if (out) CopyCut(out, outCapacity, result, n);
    return result;
}

bool ReplaceFileExt(char16_t* path, size_t capacity, const char16_t* extension) {
    // Limiting the length to capacity keeps the search below inside the caller's buffer. A null
    // path has length 0 and is turned away by the next line.
    const size_t length = std::min(Length(path), capacity);
    if (!path || length <= 2) return false;
    // Only a dot inside the file name counts, so a dotted folder name is kept.
    const long sep = LastSeparator(path, length);
    long dot = -1;
    for (long i = long(length) - 1; i > sep && i >= 1; --i)
        if (path[i] == u'.') {
            dot = i;
            break;
        }
    if (dot < 1) return false;
    const size_t extLength = Length(extension);
    // Counts the units up to and including the dot, the new extension and the terminator. "a.txt"
    // to "jpeg" has dot at 1 and needs 1 + 1 + 4 + 1 = 7 units. The test comes before any write,
    // so a refusal leaves path as it was.
    if (size_t(dot) + 1 + extLength + 1 > capacity) return false;
    std::memcpy(path + dot + 1, extension, extLength * sizeof(char16_t));
    path[dot + 1 + extLength] = 0;
    return true;
}

bool GetParentPath(const char16_t* path, char16_t* out, size_t outCapacity) {
    if (!out || outCapacity == 0) return false;
    // out is emptied before path is read, so the two must not share a buffer.
    out[0] = 0;
    const std::u16string_view whole(path ? path : u"", Length(path));
    size_t length = whole.size();
    // One trailing separator does not count as a level: "a/b/" is searched as "a/b" and gives "a",
    // not "a/b".
    if (length > 0 && IsPathSeparator(path[length - 1])) --length;
    const long sep = LastSeparator(path, length);
    if (sep < 0) {
        // whole still has its trailing separator, so "a/" comes back as "a/" with false. The
        // result is false here even when the copy fits.
        Join(out, outCapacity, whole, {});
        return false;
    }
    return Join(out, outCapacity, std::u16string_view(path, size_t(sep)), {});
}

bool ResolvePath(const char16_t* name, const char16_t* baseFolder, char16_t* out,
                 size_t outCapacity) {
    // name and baseFolder must not lie in out, as it is emptied before either is read.
    if (out && outCapacity) out[0] = 0;
    if (!out || !name || !name[0]) return false;
    const std::u16string_view base(baseFolder ? baseFolder : u"", Length(baseFolder));
    const std::u16string_view whole(name, Length(name));
    if (name[0] == u'.') {
        // substr(1) drops the dot and keeps the separator, which then joins the two parts: ".\x"
        // in "C:\g" gives "C:\g\x", and "." alone gives the base itself.
        if (name[1] == 0 || IsPathSeparator(name[1])) return Join(out, outCapacity, base, whole.substr(1));
        if (name[1] == u'.' && (name[2] == 0 || IsPathSeparator(name[2]))) {
            std::u16string baseCopy(base);
            // The parent is at most as long as the base, so this size is enough and GetParentPath
            // returns false here just when the base has no separator.
            std::vector<char16_t> parent(baseCopy.size() + 1);
            if (!GetParentPath(baseCopy.c_str(), parent.data(), parent.size())) return false;
            // substr(2) keeps the separator after the dots: "..\x" in "C:\g" joins "C:" and "\x".
            return Join(out, outCapacity, parent.data(), whole.substr(2));
        }
        return false;
    }
    // A separator anywhere makes the name stand as it is, so "sub/x" is not placed under the base
    // folder.
    for (char16_t c : whole)
        if (IsPathSeparator(c)) return Join(out, outCapacity, whole, {});
    // A bare name goes inside the base folder; without a base it stands alone.
    if (base.empty() || IsPathSeparator(base.back())) return Join(out, outCapacity, base, whole);
    // The base is not empty at this point, so baseFolder is not null. The zero is needed because
    // Join's view finds the length of this array by its terminator.
    const char16_t sep[2] = {SeparatorOf(baseFolder), 0};
    return Join(out, outCapacity, base, sep, whole);
}

bool IsSamePath(const char16_t* a, const char16_t* b) {
    if (!a || !b) return false;
    const size_t length = Length(a);
    if (length != Length(b) || length > 318) return false;
    for (size_t i = 0; i < length; ++i) {
        // Both separators are folded to one before comparing, so "A/b" equals "a\B". The paths are
        // compared unit by unit, without resolving "." or "..".
        const char16_t x = IsPathSeparator(a[i]) ? u'\\' : LowerAscii(a[i]);
        const char16_t y = IsPathSeparator(b[i]) ? u'\\' : LowerAscii(b[i]);
        if (x != y) return false;
    }
    return true;
}

char16_t TrimTrailingSpaces(char16_t* text) {
    if (!text) return 0;
    size_t n = Length(text);
    while (n > 0 && (text[n - 1] == u' ' || text[n - 1] == u'\t')) text[--n] = 0;
    // The unit returned is the new last one: "ab \t" becomes "ab" and gives 'b'. A null or empty
    // text gives 0 as well.
    return n ? text[n - 1] : 0;
}

// ---- Numbers ----

namespace {

int StoreAscii(const char* text, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    size_t n = 0;
    // Going through unsigned char keeps a byte from 0x80 up from being sign-extended into a unit
    // such as 0xFFE9.
    for (; text[n] && n + 1 < capacity; ++n) out[n] = char16_t(static_cast<unsigned char>(text[n]));
    out[n] = 0;
    return int(n);
}

}  // namespace

int IntToText(int64_t value, char16_t* out, size_t capacity) {
    // The longest value, -9223372036854775808, takes 20 characters and a terminator. If capacity
    // is smaller than the text, StoreAscii drops the last digits and the returned length is that
    // of the shortened text.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return StoreAscii(text, out, capacity);
}

// ---- UTF-8 ----

int WideToUtf8(const char16_t* text, char* out, size_t limit) {
    if (!out || limit < 3) return 0;
    size_t n = 0;
    for (size_t i = 0; text && text[i]; ++i) {
        uint32_t c = text[i];
        // Looking at text[i + 1] stays inside the text, because text[i] is not the terminator. A
        // high surrogate at the very end sees the zero there and is treated as a lone one.
        if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each surrogate carries ten bits of the code point less 0x10000. D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        char bytes[4];
        size_t size;
        if (c < 0x80) {
            bytes[0] = char(c);
            size = 1;
        } else if (c < 0x800) {
            bytes[0] = char(0xC0 | (c >> 6));
            bytes[1] = char(0x80 | (c & 0x3F));
            size = 2;
        } else if (c < 0x10000) {
            bytes[0] = char(0xE0 | (c >> 12));
            bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = char(0x80 | (c & 0x3F));
            size = 3;
        } else {
            bytes[0] = char(0xF0 | (c >> 18));
            bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = char(0x80 | (c & 0x3F));
            size = 4;
        }
        // limit - 1 leaves room for the terminator. The test covers the whole character, so the
        // output does not end in the middle of a sequence, and no later, shorter character is
        // taken in its place.
        if (n + size > limit - 1) break;
        std::memcpy(out + n, bytes, size);
        n += size;
    }
    out[n] = 0;
    return int(n);
}

int Utf8ToWide(const char* bytes, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    size_t end = 0;
    while (in && end + 1 < capacity && in[end]) ++end;
    // Testing against end makes a sequence cut off by the capacity or by the terminator fail like
    // a broken one, with no read past the counted bytes.
    auto continuation = [&](size_t i) { return i < end && (in[i] & 0xC0) == 0x80; };
    size_t n = 0;
    size_t i = 0;
    // Each unit comes from at least one byte, so out never overflows. A lead
    // byte whose sequence is cut, broken or overlong produces nothing and the
    // next byte is read afresh. Three-byte forms of surrogates decode unit by
    // unit, so pairs written that way still read back.
    while (i < end) {
        const unsigned char c = in[i];
        if (c < 0x80) {
            out[n++] = c;
            ++i;
        } else if (c >= 0xC0 && c <= 0xDF && continuation(i + 1)) {
            const uint32_t v = (uint32_t(c & 0x1F) << 6) | (in[i + 1] & 0x3F);
            // A value below 0x80 is overlong: C0 80 gives 0, writes nothing and advances one byte,
            // after which the 80 is skipped as a stray continuation byte.
            if (v >= 0x80) out[n++] = char16_t(v);
            i += v >= 0x80 ? 2 : 1;
        } else if (c >= 0xE0 && c <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            const uint32_t v = (uint32_t(c & 0x0F) << 12) | (uint32_t(in[i + 1] & 0x3F) << 6) |
                               (in[i + 2] & 0x3F);
            if (v >= 0x800) out[n++] = char16_t(v);
            i += v >= 0x800 ? 3 : 1;
        } else if (c >= 0xF0 && c <= 0xF4 && continuation(i + 1) && continuation(i + 2) &&
                   continuation(i + 3)) {
            const uint32_t v = (uint32_t(c & 0x07) << 18) | (uint32_t(in[i + 1] & 0x3F) << 12) |
                               (uint32_t(in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F);
            // The lower bound rejects overlong forms and the upper one values beyond Unicode,
            // which a lead of F4 can still reach. 0x1F600 less 0x10000 is 0xF600, split into D83D
            // and DE00.
            if (v >= 0x10000 && v <= 0x10FFFF) {
                out[n++] = char16_t(0xD800 + ((v - 0x10000) >> 10));
                out[n++] = char16_t(0xDC00 + ((v - 0x10000) & 0x3FF));
                i += 4;
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    out[n] = 0;
    return int(n);
}

// ---- Code pages ----

namespace {

constexpr int kAnsiIndex = 0;
// This index has no iconv page: SingleBytePageName gives null for it, so ConvertSingleByte must
// send it to HebrewKeyboardUnit and not to SingleBytePageFor.
constexpr int kHebrewKeyboardIndex = 10;

// Converts one byte sequence through iconv; the UTF-16 unit when it gives
// exactly one unit of the basic plane, else 0.
char16_t ConvertOne(iconv_t cd, const unsigned char* bytes, size_t n) {
    // Returns the converter to its initial state, so a failed or unfinished sequence from the
    // previous call cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    size_t inLeft = n;
    char buffer[16];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) return 0;
    // Flushes what the converter holds back. A converter that waits for a combining mark may have
    // written nothing yet for a letter, which would then look undefined.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1)) return 0;
    if (sizeof buffer - outLeft != 2) return 0;
    // The descriptors are opened as UTF-16LE, so the low byte comes first and no byte order mark
    // precedes it.
    return char16_t(uint8_t(buffer[0]) | (uint8_t(buffer[1]) << 8));
}

// The characters of the high bytes 0x80-0xFF of a single-byte page, 0 where
// the page defines none. Each byte is converted on its own, so glibc's
// Hebrew converter does not compose marks with the letter before them.
struct SingleBytePage {
    char16_t high[128] = {};
};

SingleBytePage BuildSingleBytePage(const char* name) {
    SingleBytePage page;
    iconv_t cd = iconv_open("UTF-16LE", name);
    // If iconv does not know the page, the table stays zero: ASCII still converts, but an
    // undefined high byte ends the text in ConvertSingleByte.
    if (cd == iconv_t(-1)) return page;
    for (int b = 0x80; b < 0x100; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        page.high[b - 0x80] = ConvertOne(cd, &byte, 1);
    }
    iconv_close(cd);
    return page;
}

// A double-byte page: the single high bytes with their characters, and for
// each lead byte the characters of its trail bytes.
struct DoubleBytePage {
    char16_t single[128] = {};
    bool lead[128] = {};
    std::vector<char16_t> pairs = std::vector<char16_t>(128 * 256);
    char16_t Pair(unsigned char lead, unsigned char trail) const {
        // One row of 256 trail bytes per lead byte: lead 0x81 with trail 0x40 is entry 1 * 256 +
        // 64 = 320. lead must be 0x80 or higher, or the index would wrap.
        return pairs[size_t(lead - 0x80) * 256 + trail];
    }
};

std::unique_ptr<DoubleBytePage> BuildDoubleBytePage(const char* name) {
    auto page = std::make_unique<DoubleBytePage>();
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == iconv_t(-1)) return page;
    for (int b = 0x80; b < 0x100; ++b) {
        unsigned char bytes[2] = {static_cast<unsigned char>(b), 0};
        page->single[b - 0x80] = ConvertOne(cd, bytes, 1);
        // A byte that is a character by itself is not tried as a lead, so each high byte is either
        // single, lead or neither; ConvertDoubleByte relies on this.
        if (page->single[b - 0x80]) continue;
        // Trail bytes start at 1 because 0 ends the text. Low trail bytes are tried too, since
        // these pages use values below 0x80 as second bytes.
        for (int t = 1; t < 0x100; ++t) {
            bytes[1] = static_cast<unsigned char>(t);
            const char16_t c = ConvertOne(cd, bytes, 2);
            if (!c) continue;
            page->pairs[size_t(b - 0x80) * 256 + size_t(t)] = c;
            page->lead[b - 0x80] = true;
        }
    }
    iconv_close(cd);
    return page;
}

const char* SingleBytePageName(int index) {
    // The position is the page index. 0 and 3 name the same page but do not behave alike:
    // SingleBytePageFor fills the undefined bytes of index 0 only, so byte 0x81 gives a unit there
    // and ends the text on 3.
    static const char* const names[] = {"CP1252", "CP1250", "CP1251", "CP1252", "CP1253",
                                        "CP1254", "CP1255", "CP1256", "CP1257", "CP862"};
    if (index >= 0 && index <= 9) return names[index];
    if (index == 11) return "CP874";
    return nullptr;
}

// Builds a page on first use and keeps it for the rest of the run. index must be 0 to 9 or 11. The
// cache has no lock, so two threads must not come here at once, whether by MultiByteToWideCodePage
// or by AnsiByteOf.
const SingleBytePage& SingleBytePageFor(int index) {
    static std::unique_ptr<SingleBytePage> pages[12];
    std::unique_ptr<SingleBytePage>& page = pages[index];
    if (!page) {
        page = std::make_unique<SingleBytePage>(BuildSingleBytePage(SingleBytePageName(index)));
        if (index == kAnsiIndex) {
            // The system page converts the five bytes that Windows-1252 leaves
            // undefined to the control characters of the same value.
            for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) page->high[b - 0x80] = char16_t(b);
        }
    }
    return *page;
}

const DoubleBytePage& DoubleBytePageFor(int index) {
    static const char* const names[] = {"CP932", "CP936", "CP949", "CP950"};
    static std::unique_ptr<DoubleBytePage> pages[4];
    std::unique_ptr<DoubleBytePage>& page = pages[index - 13];
    // Building tries up to 255 trail bytes for each high byte that is not single, so the result is
    // kept. index must be 13 to 16, which the subtraction turns into 0 to 3.
    if (!page) page = BuildDoubleBytePage(names[index - 13]);
    return *page;
}

char16_t HebrewKeyboardUnit(unsigned char c) {
    static const char keys[] = ",.;abcdefghijklmnoprstuvxyz";
    static const char16_t letters[] = {0x05EA, 0x05E5, 0x05E3, 0x05E9, 0x05E0, 0x05D1, 0x05D2,
                                       0x05E7, 0x05DB, 0x05E2, 0x05D9, 0x05DF, 0x05D7, 0x05DC,
                                       0x05DA, 0x05E6, 0x05DE, 0x05DD, 0x05E4, 0x05E8, 0x05D3,
                                       0x05D0, 0x05D5, 0x05D4, 0x05E1, 0x05D8, 0x05D6};
    static_assert(sizeof keys - 1 == sizeof letters / sizeof letters[0]);
    // High bytes pass through with their own value and are not looked up.
    if (c >= 0x80) return c;
    // c must not be 0: strchr would find the terminator of keys, one past the last entry of
    // letters. ConvertSingleByte stops at the zero byte before calling. 'a' is at position 3 and
    // gives letters[3], 0x05E9; capitals, 'q' and 'w' are not in keys and stay as they are.
    const char* key = std::strchr(keys, c);
    return key ? letters[key - keys] : char16_t(c);
}

// Single-byte pages: an undefined high byte ends the text.
int ConvertSingleByte(const unsigned char* in, char16_t* out, size_t capacity, int index) {
    const SingleBytePage* page = index == kHebrewKeyboardIndex ? nullptr : &SingleBytePageFor(index);
    size_t n = 0;
    for (; *in && n + 1 < capacity; ++in) {
        const char16_t c = page ? (*in < 0x80 ? char16_t(*in) : page->high[*in - 0x80])
                                : HebrewKeyboardUnit(*in);
        if (!c) break;
        out[n++] = c;
    }
    out[n] = 0;
    return int(n);
}

int ConvertDoubleByte(const unsigned char* in, char16_t* out, size_t capacity, int index) {
    const DoubleBytePage& page = DoubleBytePageFor(index);
    size_t n = 0;
    while (*in && n + 1 < capacity) {
        const unsigned char b = *in;
        if (b < 0x80) {
            out[n++] = b;
            ++in;
        } else if (page.single[b - 0x80]) {
            out[n++] = page.single[b - 0x80];
            ++in;
        } else if (page.lead[b - 0x80]) {
            // The second byte is checked for the terminator first, so a lead byte at the very end
            // stops the loop and the step of two cannot jump over the zero.
            const char16_t c = in[1] ? page.Pair(b, in[1]) : char16_t(0);
            if (!c) break;  // a trail byte the lead does not hold ends the text
            out[n++] = c;
            in += 2;
        } else {
            ++in;  // neither a character nor a lead byte: skipped
        }
    }
    out[n] = 0;
    return int(n);
}

// The byte a unit of Windows-1252 text was read from (the inverse of the
// system page); a unit that no byte gives keeps its low byte.
unsigned char AnsiByteOf(char16_t unit) {
    if (unit < 0x100) return static_cast<unsigned char>(unit);
    const SingleBytePage& ansi = SingleBytePageFor(kAnsiIndex);
    // Only bytes 0x80 to 0x9F of Windows-1252 give units of 0x100 or more, so 32 entries are
    // enough. U+201A is found at entry 2 and gives byte 0x82.
    for (int i = 0; i < 32; ++i)
        if (ansi.high[i] == unit) return static_cast<unsigned char>(0x80 + i);
    return static_cast<unsigned char>(unit & 0xFF);
}

}  // namespace

int MultiByteToWideCodePage(const char* bytes, char16_t* out, size_t capacity, int codePageIndex) {
    if (!out || capacity == 0) return 0;
    out[0] = 0;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes ? bytes : "");
    if (codePageIndex >= 0 && codePageIndex <= 11)
        return ConvertSingleByte(in, out, capacity, codePageIndex);
    if (codePageIndex >= 13 && codePageIndex <= 16)
        return ConvertDoubleByte(in, out, capacity, codePageIndex);
    // The result is not a count here: index 12 gives 11 with an empty out, so a positive result
    // alone does not show that text was written.
    return codePageIndex - 1;
}

int Utf8UnitsToWide(const char16_t* units, char16_t* out, size_t length) {
    if (!out || length == 0) return 0;
    out[0] = 0;
    if (length < 5 || !units) return 0;
    std::string bytes;
    // Undoes the wrong reading byte by byte: the units 00E2 201A 00AC become E2 82 AC, which
    // Utf8ToWide decodes to the single unit 20AC.
    for (size_t i = 0; i < length && units[i]; ++i) bytes.push_back(char(AnsiByteOf(units[i])));
    return Utf8ToWide(bytes.c_str(), out, length);
}

// ---- Arrays, byte order, Galois fields ----

bool InsertArrayGap(void* array, size_t elementSize, int& count, int position, int capacity) {
    // position must name an existing element, so this cannot open a gap at the end, and an empty
    // array is refused.
    if (!array || position < 0 || position >= count || count >= capacity) return false;
    char* base = static_cast<char*>(array);
    // The ranges overlap, hence memmove. With count 5 and position 2, elements 2 to 4 move to 3 to
    // 5. They are moved as raw bytes, so they must be trivially copyable, and the slot at position
    // keeps its old content until the caller fills it.
    std::memmove(base + size_t(position + 1) * elementSize, base + size_t(position) * elementSize,
                 size_t(count - position) * elementSize);
    ++count;
    return true;
}

namespace {

bool StoreBigEndian(uint64_t bits, int size, uint8_t* out, size_t capacity) {
    if (!out || capacity < size_t(size)) return false;
    // Shifting the value, not reading its memory, gives the same order on any host. For size 4 the
    // shifts are 24, 16, 8 and 0, so 0x12345678 is stored as 12 34 56 78.
    for (int i = 0; i < size; ++i) out[i] = uint8_t(bits >> (8 * (size - 1 - i)));
    return true;
}

}  // namespace

bool StoreInt32BigEndian(int32_t value, uint8_t* out, size_t capacity) {
    return StoreBigEndian(uint32_t(value), 4, out, capacity);
}

bool StoreDoubleBigEndian(double value, uint8_t* out, size_t capacity) {
    uint64_t bits;
    // Copies the bit pattern without converting the number: 1.0 is stored as 3F F0 followed by six
    // zero bytes.
    std::memcpy(&bits, &value, sizeof bits);
    return StoreBigEndian(bits, 8, out, capacity);
}

int GaloisMultiply(int a, int b, std::span<const int> logTable, std::span<const int> antilogTable,
                   int fieldSize) {
    // Zero has no logarithm, so it is answered before the tables are read. A fieldSize below 2
    // would make the remainder below divide by zero or a negative number.
    if (a <= 0 || b <= 0 || fieldSize < 2) return 0;
    if (size_t(a) >= logTable.size() || size_t(b) >= logTable.size()) return 0;
    const int order = fieldSize - 1;
    // Multiplying adds the logarithms modulo fieldSize - 1: with fieldSize 256, logs 200 and 100
    // give 300 % 255 = 45. Adding order and reducing again brings the sum into range when a table
    // holds negative logs.
    const int index = ((logTable[a] + logTable[b]) % order + order) % order;
    return size_t(index) < antilogTable.size() ? antilogTable[index] : 0;
}

