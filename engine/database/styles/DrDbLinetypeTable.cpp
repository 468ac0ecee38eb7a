/*
 * Creates, finds, renames and removes linetype records on top of the base table's record list and
 * its current record. A new record is first put in the list, made current if there is none, given
 * an id when there is a drawing, and then named and filled; AddEmpty stops after the first step.
 * Loading from a file and importing a missing linetype both go through AddLinetype and so keep
 * that order. Lookups of the standard kinds go by the low two flag bits instead of the name.
 */
#include "database/styles/DrDbLinetypeTable.h"

#include <cstring>
#include <string>

#include "support/IoFile.h"
#include "base/TextHelpers.h"
#include "database/styles/DrDbLinetype.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"

namespace {

DrDbLinetype* AsLinetype(DrDbTableRecord* r) { return static_cast<DrDbLinetype*>(r); }

// Longest line of a linetype file read at once, in bytes, and the units of
// it that are kept.
constexpr size_t kLineBytes = 509;
constexpr size_t kLineUnits = 499;

}  // namespace

DrDbLinetypeTable::DrDbLinetypeTable(DrDrawing* drawing) : DrDbSymbolTable(drawing, kTableLinetype) {}

DrDbLinetypeTable::~DrDbLinetypeTable() = default;

// Other flag bits are masked out, so flags 0x13 count as kind 3. The first match in list order
// wins.
DrDbLinetype* DrDbLinetypeTable::FindStandardKind(uint32_t kind) const {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if ((r->GetFlags() & 3) == kind) return AsLinetype(r);
    return nullptr;
}

DrDbLinetype* DrDbLinetypeTable::CreateStandard() {
    static const char16_t* const kNames[] = {u"Continuous", u"ByBlock", u"ByLayer"};
    DrDbLinetype* byLayer = nullptr;
    for (const char16_t* name : kNames) {
        // An existing record is left as it is, so a repeated call adds nothing and answers null.
        if (FindByName(name)) continue;
        auto* r = new DrDbLinetype(GetDrawing());
        Add(r);
        if (!GetCurrentRecord()) SetCurrentRecord(r);
        if (DrDrawing* d = GetDrawing()) r->SetId(d->NewId());
        Rename(r, name);
        r->SetDescription(nullptr);
        // This compares pointers, not text, which works because name is taken from kNames itself.
        if (name == kNames[0]) r->SetDescription(u"Continuous solid line");
        if (name == kNames[2]) {
            // A new ByLayer becomes current even when another record already was; Continuous above
            // does so only in a table without a current record.
            SetCurrentRecord(r);
            byLayer = r;
        }
    }
    return byLayer;
}

DrDbLinetype* DrDbLinetypeTable::AddLinetype(const char16_t* name, const char16_t* definition,
                                             const char16_t* description) {
    // A null name skips the duplicate check and leaves the record unnamed.
    if (name && FindByName(name)) return nullptr;
    auto* r = new DrDbLinetype(GetDrawing());
    Add(r);
    if (!GetCurrentRecord()) SetCurrentRecord(r);
    if (DrDrawing* d = GetDrawing()) r->SetId(d->NewId());
    if (name && name[0]) r->SetName(name);
    if (definition) r->ParseDefinition(definition);
    r->SetDescription(nullptr);
    if (description) r->SetDescription(description);
    return r;
}

// Looks for a header line such as "*DASHED,Dashes", which gives the name "DASHED" and the
// description "Dashes", then takes the next line that does not start with '*' as the pattern.
// Nothing is added to the table until the file has been read and closed.
DrDbLinetype* DrDbLinetypeTable::LoadFromFile(const char16_t* name, const char16_t* fileName,
                                              const char16_t* nameInFile) {
    if (!fileName || (name && FindByName(name))) return nullptr;
    char path[1024];
    if (!PathToNative(fileName, path, sizeof path)) return nullptr;
    IoFile file(path, "rb");
    if (!file) return nullptr;
    char bytes[kLineBytes + 1];
    char16_t line[kLineUnits + 1];
    bool found = false;
    bool haveDefinition = false;
    std::u16string description;
    while (file.GetLine(bytes, sizeof bytes)) {
        MultiByteToWideCodePage(bytes, line, kLineUnits + 1, 0);
        if (line[0] == u'*') {
            const char16_t* lf = nullptr;
            const char16_t* comma = nullptr;
            for (const char16_t* p = line; *p; ++p) {
                if (*p == u'\n' && !lf) lf = p;
                if (*p == u',' && !comma) comma = p;
            }
            // A header must have its comma before the newline, and the newline must lie within the
            // units kept.
            if (!lf || !comma || comma > lf) continue;
            // The cast gives both ends the same pointer type, which the range constructor of the
            // string needs.
            std::u16string header(static_cast<const char16_t*>(line + 1), comma);
            if (NamesEqualNoCase(header.c_str(), nameInFile ? nameInFile : u"")) {
                found = true;
                description.assign(comma + 1, lf);
                // The file is opened in binary mode, so a CR before the newline is still in the
                // line.
                if (!description.empty() && description.back() == u'\r') description.pop_back();
            }
            continue;
        }
        if (found) {
            haveDefinition = true;
            break;
        }
    }
    if (!haveDefinition || !file.Close()) return nullptr;
    // The loop stopped at the definition, so line still holds it.
    std::u16string definition(line);
    const size_t lf = definition.find(u'\n');
    if (lf == std::u16string::npos) return nullptr;
    definition.resize(lf);
    if (!definition.empty() && definition.back() == u'\r') definition.pop_back();
    // Three characters are the least accepted: "A," is refused, "A,1" goes on to the parser.
    if (definition.size() <= 2) return nullptr;
    return AddLinetype(name, definition.c_str(), description.c_str());
}

DrDbLinetype* DrDbLinetypeTable::ImportLinetype(const DrDbLinetype& other) {
    // A record of the same name is answered unchanged, without comparing the patterns.
    if (DrDbTableRecord* r = FindByName(other.GetName())) return AsLinetype(r);
    DrDbLinetype* r = AddLinetype(other.GetName(), nullptr, nullptr);
    if (r) r->CopyFrom(other);
    return r;
}

bool DrDbLinetypeTable::Rename(DrDbLinetype* record, const char16_t* name) {
    // The record's own present name also counts as taken.
    if (!record || !name || record->IsStandard() || FindByName(name)) return false;
    if (name[0]) record->SetName(name);
    return true;
}

bool DrDbLinetypeTable::Delete(DrDbLinetype* record) { return RemoveCurrentFirst(record); }

void DrDbLinetypeTable::PurgeDeleted() {
    for (DrDbTableRecord* r = GetFirstRecord(); r;) {
        // The successor is fetched before r is removed, as the walk cannot continue from a removed
        // record.
        DrDbTableRecord* next = NextRecord(r);
        if (r->IsDeleted()) RemoveCurrentFirst(r);
        r = next;
    }
}

void DrDbLinetypeTable::SetCurrent(DrDbLinetype* record) {
    if (record) SetCurrentRecord(record);
}

// As in the two setters below, a failed lookup leaves the current record as it was.
bool DrDbLinetypeTable::SetCurrentById(uint64_t id) {
    CWvObject* o = FindById(id);
    if (o) SetCurrentRecord(static_cast<DrDbTableRecord*>(o));
    return o != nullptr;
}

bool DrDbLinetypeTable::SetCurrentBySerial(int64_t serial) {
    DrDbTableRecord* r = FindBySerial(serial);
    if (r) SetCurrentRecord(r);
    return r != nullptr;
}

bool DrDbLinetypeTable::SetCurrentByName(const char16_t* name) {
    DrDbTableRecord* r = FindByName(name);
    if (r) SetCurrentRecord(r);
    return r != nullptr;
}

DrDbLinetype* DrDbLinetypeTable::AddEmpty() {
    auto* r = new DrDbLinetype(GetDrawing());
    Add(r);
    return r;
}

void DrDbLinetypeTable::Clear() {
    RemoveAll();
    // The current record was one of those removed, so the pointer is reset before the index is
    // rebuilt over the empty list.
    SetCurrentRecord(nullptr);
    BuildSortedIndex();
}
