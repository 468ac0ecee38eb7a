// DrImageRecordMaker: the raster layer's factory of image records, which
// the database's image table calls to make DrDbImage records. Register it
// once at start-up.
#pragma once

#include "database/tables/DrImageRecordFactory.h"

class DrImageRecordMaker : public DrImageRecordFactory {
public:
    DrDbTableRecord* CreateFromFile(DrDrawing* drawing, const char16_t* path) override;
    DrDbTableRecord* CreateFromPixels(DrDrawing* drawing, int32_t width, int32_t height, int32_t bitCount,
                                      const void* pixels, bool dataFlag) override;
    DrDbTableRecord* CreateFromBmp(DrDrawing* drawing, const void* bmp, size_t length) override;
    // picture is a CWvDib (or null).
    DrDbTableRecord* CreateFromPicture(DrDrawing* drawing, const void* picture) override;
    DrDbTableRecord* CreateBlank(DrDrawing* drawing) override;
    void CopyPicture(DrDbTableRecord& target, const DrDbTableRecord& source) override;
    // A linked picture is read again from its file; one whose file is gone
    // is left without a picture and not found.
    void ReloadPicture(DrDbTableRecord& image) override;
};

// Makes the one maker the image table's factory.
void RegisterImageRecordMaker();
