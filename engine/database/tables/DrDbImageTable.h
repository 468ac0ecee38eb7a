// DrDbImageTable: a drawing's table of raster images with its current image.
// Names are unique ignoring case; unnamed images take "%s_%02d" names. The
// records themselves come from the registered DrImageRecordFactory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/tables/DrDbStyleTable.h"

class DrDbImageTable : public DrDbStyleTable {
public:
    static constexpr uint32_t kFlagFound = 0x1;
    static constexpr uint32_t kFlagLoaded = 0x2;
    static constexpr uint32_t kFlagCreated = 0x20;

    explicit DrDbImageTable(DrDrawing* drawing);

    // Named name, or after the file's name without folders and extension;
    // null for a name in use (or without a factory).
    DrDbTableRecord* AddImage(const char16_t* name, const char16_t* fileName);
    DrDbTableRecord* AddImageFromPixels(const char16_t* name, int32_t width, int32_t height, int32_t bitCount,
                                        const void* pixels, bool dataFlag);
    // Null without a picture.
    DrDbTableRecord* AddImageFromBmp(const char16_t* name, const void* bmp, size_t length);
    // A deep copy of the raster layer's picture object (null: none).
    DrDbTableRecord* AddCameraImage(const char16_t* name, const void* picture);
    // This table's image of the source's name; else a copy of the source.
    DrDbTableRecord* ImportImage(const DrDbTableRecord* source);
    DrDbTableRecord* AddBlankImage();

    // The first of base + "_01" ... "_99" that no image bears; false (out
    // empty) when all are taken. out holds 256 units.
    bool MakeUniqueName(const char16_t* base, char16_t* out) const;
    // Refused for null and a name in use (its own included); empty changes
    // nothing.
    bool RenameImage(DrDbTableRecord* image, const char16_t* name);
    bool DeleteImage(DrDbTableRecord* image) { return DeleteRecord(image); }
    // The image with the given image's object id becomes current (this
    // table's SetCurrent works by id, in place of the shared one).
    DrDbTableRecord* SetCurrent(const DrDbTableRecord* image);

private:
    // Step 1 of every adder; false when no name can be had.
    bool ChooseName(const char16_t* name, const char16_t* fileName, char16_t* out) const;
    // Steps 2 and 4-6: append, current when none, next id, name.
    DrDbTableRecord* Finish(DrDbTableRecord* image, const char16_t* name);
};
