// The run-time binding of the optional image library (FreeImage, loaded by
// name at its first use after engine start) and the file-type filter texts of the engine's image
// file dialogs. The CWvDib operations built on the library are in
// ImageLibrary.cpp; without the library they report false.
#pragma once

#include <cstdint>
#include <string>

// Library format codes the engine passes.
enum ImageFileFormat : int32_t {
    kImageFormatUnknown = -1,
    kImageFormatBmp = 0,
    kImageFormatJpeg = 2,
    kImageFormatPng = 13,
    kImageFormatTiff = 18,
    kImageFormatGif = 25,
};

// The library's file name on this system.
inline constexpr const char* kImageLibraryName = "libfreeimage.so.3";

// Loads the library by name (null: kImageLibraryName) and initialises it;
// true when loaded. Nothing happens while a library is loaded.
bool LoadImageLibrary(const char* fileName = nullptr);
// Leaves the load with the default name to the first use of the library
// (IsImageLibraryLoaded or an operation on it): loading and initialising it
// is a good part of a small export's start.
void LoadImageLibraryOnUse();
// Deinitialises and frees the library; true when freed. A load left to the
// first use is cancelled.
bool UnloadImageLibrary();
// Runs a load left to the first use.
bool IsImageLibraryLoaded();

// The save format chosen by a file name's extension (the text after its last
// dot, at most 5 characters, any case), or kImageFormatUnknown.
ImageFileFormat ImageSaveFormatFromName(const char16_t* fileName);

// Why a picture cannot be saved under `fileName` (no name, or a type the
// save does not write: BMP always, PNG, JPEG, TIFF and GIF with the image
// library); empty when it can be.
std::u16string ImageSaveProblem(const char16_t* fileName);

// The file-system name of a picture file (UTF-8, '/' separators); false for
// no name or one that does not convert.
bool ImageNativeName(const char16_t* fileName, std::string& out);

// Filter texts with "|" separators, in one static buffer that each call
// rebuilds.
const char16_t* GetImageOpenFilter();
const char16_t* GetImageSaveFilter();
