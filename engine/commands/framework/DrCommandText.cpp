#include "commands/framework/DrCommandText.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"

namespace {

DrBuiltInTextLookup& Lookup() {
    static DrBuiltInTextLookup lookup = nullptr;
    return lookup;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsConversion(char16_t c) {
    return c && std::char_traits<char16_t>::find(u"diouxXfFeEgGaAcCsSpn", 20, c) != nullptr;
}

// The next conversion from text on, as what it takes from the arguments:
// "*" for each star width or precision, the length modifiers and the letter
// ("ls", "I64d", "*d"). Empty at the end; "?" for a broken one.
std::u16string NextConversion(const char16_t*& text) {
    while (*text && !(text[0] == u'%' && text[1] != u'%')) text += text[0] == u'%' ? 2 : 1;
    if (!*text) return {};
    ++text;
    std::u16string conv;
    while (*text && std::char_traits<char16_t>::find(u"-+ #0", 5, *text)) ++text;
    auto field = [&] {
        if (*text == u'*') {
            conv += u'*';
            ++text;
        }
        while (IsDigit(*text)) ++text;
    };
    field();
    if (*text == u'.') {
        ++text;
        field();
    }
    while (*text && std::char_traits<char16_t>::find(u"hlLIzjt", 7, *text)) {
        const char16_t m = *text++;
        conv += m;
        if (m == u'I')
            while (IsDigit(*text)) conv += *text++;
    }
    if (!IsConversion(*text)) return u"?";
    const char16_t letter = *text++;
    // The wide and narrow spellings of one conversion are the same.
    if ((letter == u's' || letter == u'c') && !conv.empty() && conv.back() == u'l') conv.pop_back();
    if (letter == u'S' || letter == u'C') conv += u'h';
    conv += letter == u'S' ? u's' : letter == u'C' ? u'c' : letter;
    return conv;
}

}  // namespace

void SetBuiltInTextLookup(DrBuiltInTextLookup lookup) { Lookup() = lookup; }

const char16_t* GetBuiltInText(const char16_t* key) { return key && Lookup() ? Lookup()(key) : nullptr; }

bool SameConversions(const char16_t* text, const char16_t* reference) {
    if (!text || !reference) return false;
    for (;;) {
        const std::u16string a = NextConversion(text), b = NextConversion(reference);
        if (a != b || a == u"?") return false;
        if (a.empty()) return true;
    }
}

const char16_t* GetCheckedFormat(const char16_t* key) {
    const char16_t* builtIn = GetBuiltInText(key);
    if (!builtIn) return nullptr;
    const char16_t* text = LangTable().GetText(key);
    return SameConversions(text, builtIn) ? text : builtIn;
}

int FormatLangText(char16_t* out, size_t capacity, const char16_t* key, ...) {
    if (!out || capacity == 0) return 0;
    const char16_t* format = GetCheckedFormat(key);
    if (!format) {
        const char16_t* text = key ? LangTable().GetText(key) : u"";
        size_t n = 0;
        while (text[n] && n + 1 < capacity) ++n;
        std::memcpy(out, text, n * sizeof(char16_t));
        out[n] = 0;
        return int(n);
    }
    va_list args;
    va_start(args, key);
    const int n = FormatTextV(out, capacity, format, args);
    va_end(args);
    return n;
}

uint64_t DropTempEntity(DrDbBlock* block, DrDbEntity* entity) {
    if (!block || !entity) return 0;
    DrDrawing* drawing = block->GetDrawing();
    bool inBlock = false;
    for (DrDbEntity* e = block->GetLastEntity(); e && !inBlock; e = e->Prev()) inBlock = e == entity;
    if (inBlock) {
        const uint64_t id = entity->m_id;
        block->GetSelSet().SetSelected(entity, false);
        block->GetEntityList().Delete(entity);
        if (drawing && id != 0 && id == drawing->GetNextId()) drawing->ReleaseLastId();
    }
    return drawing ? drawing->GetNextId() : 0;
}
