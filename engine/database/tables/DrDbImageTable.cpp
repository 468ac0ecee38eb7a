// DrDbImageTable: the adders and the naming rule of images.
#include "database/tables/DrDbImageTable.h"

#include <string>

#include "database/DrDatabaseHooks.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrImageRecordFactory.h"
#include "database/tables/DrTableNames.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"

namespace {

// The file's name part without folders ('\' or '/') and extension.
std::u16string FileTitle(const char16_t* fileName) {
    std::u16string name = fileName ? fileName : u"";
    // Folders go first, so a dot in a folder name is not taken for the start of the extension.
    const size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of(u'.');
    // Only the last extension is cut: "plan.v2.png" gives "plan.v2". A leading dot does not count,
    // so ".bmp" stays whole.
    if (dot != std::u16string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

DrDbImageTable::DrDbImageTable(DrDrawing* drawing) : DrDbStyleTable(drawing, kTableImage) {}

bool DrDbImageTable::MakeUniqueName(const char16_t* base, char16_t* out) const {
    return MakeNumberedName(*this, base, out);
}

// Tries the given name, then the file's title, then a generated name. Only the last is numbered to
// avoid a clash; the first two answer false when the name is in use.
bool DrDbImageTable::ChooseName(const char16_t* name, const char16_t* fileName, char16_t* out) const {
    if (name && name[0]) {
        // Copied before the check, so the text compared is the one the record will get.
        CopyRecordText(out, DrDbTableRecord::kNameCapacity, name);
        return !TableHasName(*this, out);
    }
    if (fileName) {
        CopyRecordText(out, DrDbTableRecord::kNameCapacity, FileTitle(fileName).c_str());
        return !TableHasName(*this, out);
    }
    // Reached only with a null fileName, which is what the adders without a file pass.
    return MakeUniqueName(u"", out);
}

// The common end of the named adders. A null image from the factory passes through as null, so the
// table changes only when a record was really created.
DrDbTableRecord* DrDbImageTable::Finish(DrDbTableRecord* image, const char16_t* name) {
    if (!image) return nullptr;
    Add(image);
    if (!GetCurrentRecord()) SetCurrentRecord(image);
    if (GetDrawing()) image->SetId(GetDrawing()->NewId());
    image->SetName(name);
    return image;
}

DrDbTableRecord* DrDbImageTable::AddImage(const char16_t* name, const char16_t* fileName) {
    DrImageRecordFactory* factory = DatabaseHooks().imageRecords;
    char16_t chosen[DrDbTableRecord::kNameCapacity];
    // The name is chosen before the factory runs, so a clash creates no record that would have to
    // be dropped.
    if (!factory || !ChooseName(name, fileName ? fileName : u"", chosen)) return nullptr;
    return Finish(factory->CreateFromFile(GetDrawing(), fileName), chosen);
}

DrDbTableRecord* DrDbImageTable::AddImageFromPixels(const char16_t* name, int32_t width, int32_t height,
                                                    int32_t bitCount, const void* pixels, bool dataFlag) {
    DrImageRecordFactory* factory = DatabaseHooks().imageRecords;
    char16_t chosen[DrDbTableRecord::kNameCapacity];
    if (!factory || !ChooseName(name, nullptr, chosen)) return nullptr;
    DrDbTableRecord* image = factory->CreateFromPixels(GetDrawing(), width, height, bitCount, pixels, dataFlag);
    // Adds to the flags the factory set; a null image is left for Finish to handle.
    if (image) image->SetFlags(image->GetFlags() | kFlagCreated);
    return Finish(image, chosen);
}

DrDbTableRecord* DrDbImageTable::AddImageFromBmp(const char16_t* name, const void* bmp, size_t length) {
    DrImageRecordFactory* factory = DatabaseHooks().imageRecords;
    char16_t chosen[DrDbTableRecord::kNameCapacity];
    if (!factory || !bmp || !ChooseName(name, nullptr, chosen)) return nullptr;
    DrDbTableRecord* image = factory->CreateFromBmp(GetDrawing(), bmp, length);
    if (image) image->SetFlags(image->GetFlags() | kFlagFound | kFlagLoaded);
    return Finish(image, chosen);
}

// The picture may be null: ImportImage passes none and copies the source's picture afterwards.
DrDbTableRecord* DrDbImageTable::AddCameraImage(const char16_t* name, const void* picture) {
    DrImageRecordFactory* factory = DatabaseHooks().imageRecords;
    char16_t chosen[DrDbTableRecord::kNameCapacity];
    if (!factory || !ChooseName(name, nullptr, chosen)) return nullptr;
    DrDbTableRecord* image = factory->CreateFromPicture(GetDrawing(), picture);
    if (image) image->SetFlags(image->GetFlags() | kFlagFound | kFlagLoaded);
    return Finish(image, chosen);
}

DrDbTableRecord* DrDbImageTable::ImportImage(const DrDbTableRecord* source) {
    if (!source) return nullptr;
    // An image of that name already here is returned as it is, without taking over the source's
    // data.
    if (DrDbTableRecord* same = FindByName(source->GetName())) return same;
    DrDbTableRecord* image = AddCameraImage(source->GetName(), nullptr);
    if (!image) return nullptr;
    image->CopyBase(*source);
    // The factory needs no test here, since AddCameraImage returns an image only when one is
    // registered.
    DatabaseHooks().imageRecords->CopyPicture(*image, *source);
    return image;
}

// Links the record in without a name or id set here and does not make it current, unlike Finish.
DrDbTableRecord* DrDbImageTable::AddBlankImage() {
    DrImageRecordFactory* factory = DatabaseHooks().imageRecords;
    DrDbTableRecord* image = factory ? factory->CreateBlank(GetDrawing()) : nullptr;
    if (image) Add(image);
    return image;
}

bool DrDbImageTable::RenameImage(DrDbTableRecord* image, const char16_t* name) {
    if (!image || !name || !Contains(image)) return false;
    // An empty name changes nothing but still counts as success.
    if (!name[0]) return true;
    // The image's own name is refused whatever its case, so a rename that only changes upper and
    // lower case answers false.
    if (TableHasName(*this, name) || NamesEqualNoCase(image->GetName(), name)) return false;
    image->SetName(name);
    return true;
}

DrDbTableRecord* DrDbImageTable::SetCurrent(const DrDbTableRecord* image) {
    // Looked up by id and not used directly, so the record made current is the one this table
    // finds, even when image is another object with the same id. If the id is unknown, the current
    // image stays.
    CWvObject* found = image ? FindById(image->m_id) : nullptr;
    if (!found) return nullptr;
    SetCurrentRecord(static_cast<DrDbTableRecord*>(found));
    return GetCurrentRecord();
}
