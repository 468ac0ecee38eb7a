// DrImageRecordMaker: DrDbImage records for the image table.
#include "entities/raster/DrImageRecordMaker.h"

#include "database/DrDatabaseHooks.h"
#include "database/tables/DrTableType.h"
#include "entities/raster/DrDbImage.h"

namespace {

// Makes DrDbImage records for callers that hold only the DrDbTableRecord base, and puts a single
// maker into the database hooks for them to call. The create methods return a new record through a
// raw pointer, while CopyPicture and ReloadPicture first pass their records through AsImage and do
// nothing when the table type is not kTableImage.
DrDbImage* AsImage(DrDbTableRecord& record) {
    return record.GetTableType() == kTableImage ? static_cast<DrDbImage*>(&record) : nullptr;
}

}  // namespace

DrDbTableRecord* DrImageRecordMaker::CreateFromFile(DrDrawing* drawing, const char16_t* path) {
    auto* image = new DrDbImage(drawing, path);
    // A picture that does not load leaves the linked record without one.
    if (path && path[0]) image->LoadFile();
    // Done last, so a mark set while the record was filled does not stay.
    image->SetChanged(false);
    return image;
}

DrDbTableRecord* DrImageRecordMaker::CreateFromPixels(DrDrawing* drawing, int32_t width, int32_t height,
                                                      int32_t bitCount, const void* pixels, bool dataFlag) {
    return new DrDbImage(drawing, width, height, bitCount, pixels, dataFlag);
}

DrDbTableRecord* DrImageRecordMaker::CreateFromBmp(DrDrawing* drawing, const void* bmp, size_t length) {
    return new DrDbImage(drawing, bmp, length);
}

DrDbTableRecord* DrImageRecordMaker::CreateFromPicture(DrDrawing* drawing, const void* picture) {
    return new DrDbImage(drawing, static_cast<const CWvDib*>(picture));
}

DrDbTableRecord* DrImageRecordMaker::CreateBlank(DrDrawing* drawing) {
    // The cast picks the path constructor; a bare nullptr would fit the CWvDib one as well.
    return new DrDbImage(drawing, static_cast<const char16_t*>(nullptr));
}

void DrImageRecordMaker::CopyPicture(DrDbTableRecord& target, const DrDbTableRecord& source) {
    DrDbImage* to = AsImage(target);
    const DrDbImage* from = AsImage(const_cast<DrDbTableRecord&>(source));
    if (to && from) to->CopyFrom(*from);
}

void DrImageRecordMaker::ReloadPicture(DrDbTableRecord& record) {
    if (DrDbImage* image = AsImage(record)) image->LoadFile();
}

void RegisterImageRecordMaker() {
    // Static, because the hook keeps its address after this function returns.
    static DrImageRecordMaker maker;
    DatabaseHooks().imageRecords = &maker;
}
