// Naming helpers shared by the style and image tables.
#include "database/tables/DrTableNames.h"

#include <string>

#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"

namespace {

constexpr int kMaxNameNumber = 99;

void AppendNumber(std::u16string& text, int n, int minDigits) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    while (int(digits.size()) < minDigits) digits.insert(digits.begin(), u'0');
    text += digits;
}

}  // namespace

void CopyRecordText(char16_t* out, size_t capacity, const char16_t* text) {
    if (capacity == 0) return;
    size_t n = 0;
    if (text)
        while (n + 1 < capacity && text[n]) {
            out[n] = text[n];
            ++n;
        }
    out[n] = 0;
}

bool TableHasName(const DrDbSymbolTable& table, const char16_t* name) {
    return table.FindByName(name) != nullptr;
}

bool MakeFirstFreeName(const DrDbSymbolTable& table, const char16_t* prefix, int maxNumber,
                       char16_t* out) {
    out[0] = 0;
    for (int i = 1; i <= maxNumber; ++i) {
        std::u16string name = prefix;
        AppendNumber(name, i, 1);
        if (!TableHasName(table, name.c_str())) {
            CopyRecordText(out, DrDbTableRecord::kNameCapacity, name.c_str());
            return true;
        }
    }
    return false;
}

bool ChooseNewRecordName(const DrDbSymbolTable& table, const char16_t* name, const char16_t* prefix,
                         int maxNumber, char16_t* out) {
    if (!name || !name[0]) return MakeFirstFreeName(table, prefix, maxNumber, out);
    CopyRecordText(out, DrDbTableRecord::kNameCapacity, name);
    return !TableHasName(table, out);
}

bool MakeDefaultStyleName(const DrDbSymbolTable& table, char16_t* out) {
    return MakeFirstFreeName(table, u"Style", kMaxNameNumber, out);
}

bool MakeNumberedName(const DrDbSymbolTable& table, const char16_t* base, char16_t* out) {
    out[0] = 0;
    std::u16string stem = base ? base : u"";
    // "_NN" must fit behind the stem within 255 characters.
    if (stem.size() > DrDbTableRecord::kNameCapacity - 4) stem.resize(DrDbTableRecord::kNameCapacity - 4);
    for (int i = 1; i <= kMaxNameNumber; ++i) {
        std::u16string name = stem + u"_";
        AppendNumber(name, i, 2);
        if (!TableHasName(table, name.c_str())) {
            CopyRecordText(out, DrDbTableRecord::kNameCapacity, name.c_str());
            return true;
        }
    }
    return false;
}
