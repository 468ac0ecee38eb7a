// DrImageRecordFactory: how the image table makes its records. The image
// records and their pictures belong to the raster layer above the database;
// that layer registers a factory at start-up and the table calls it.
#pragma once

#include <cstddef>
#include <cstdint>

class DrDbTableRecord;
class DrDrawing;

class DrImageRecordFactory {
public:
    virtual ~DrImageRecordFactory() = default;

    // A linked image of the file with its picture loaded when the file reads;
    // a picture that does not load leaves the record without one.
    virtual DrDbTableRecord* CreateFromFile(DrDrawing* drawing, const char16_t* path) = 0;
    // An image whose new picture is made from raw pixels.
    virtual DrDbTableRecord* CreateFromPixels(DrDrawing* drawing, int32_t width, int32_t height, int32_t bitCount,
                                              const void* pixels, bool dataFlag) = 0;
    // An image whose picture is decoded from a BMP image of length bytes.
    virtual DrDbTableRecord* CreateFromBmp(DrDrawing* drawing, const void* bmp, size_t length) = 0;
    // An image holding a deep copy of the raster layer's picture object
    // (null: no picture).
    virtual DrDbTableRecord* CreateFromPicture(DrDrawing* drawing, const void* picture) = 0;
    // An image without path or picture.
    virtual DrDbTableRecord* CreateBlank(DrDrawing* drawing) = 0;
    // Copies the file path, the width and height and a deep copy of the
    // picture of source into target (both image records).
    virtual void CopyPicture(DrDbTableRecord& target, const DrDbTableRecord& source) = 0;
    // After a drawing is loaded: an image that refers to a picture file
    // loads it again.
    virtual void ReloadPicture(DrDbTableRecord& image) { (void)image; }
};

// The registered factory is DatabaseHooks().imageRecords (null until the
// raster layer registers one).
