// DrDrawingFileFormat: the constants of the native drawing file ("DRD%04d",
// extension "qdt") and the reader's error codes and texts.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kNativeVersion = 157;
constexpr size_t kNativeTagSize = 8;
constexpr const char16_t* kNativeExtension = u"qdt";

// Versions the reader takes: kMinReadVersion to kMaxOldVersion and
// kMinNewVersion to kNativeVersion.
constexpr int32_t kMinReadVersion = 31;
constexpr int32_t kMaxOldVersion = 64;
constexpr int32_t kMinNewVersion = 100;
// Files before this version store object ids in a narrower form that the
// record readers do not know; they are refused as unsupported.
constexpr int32_t kFirstWideIdVersion = 49;

// Versions at which the common part of every entity record changed.
// Flags as 32 bits (16 before); up to kVersionEntElevation - 1 the record
// ends with three doubles no reader keeps.
constexpr int32_t kVersionEntFlags32 = 41;
// Extended data follows the key.
constexpr int32_t kVersionEntXData = 51;
// The elevation moves from the class records into the common record.
constexpr int32_t kVersionEntElevation = 54;
// Flags of older files carry bits that are cleared on reading.
constexpr int32_t kVersionEntFlagsCleaned = 58;
// Filling record, fill colour and fill alpha.
constexpr int32_t kVersionEntFilling = 106;
// Extended data with two tags and its exact length.
constexpr int32_t kVersionEntXDataTags = 131;

// Entity class records of files before kVersionEntFlags32 lead with this many
// doubles no reader keeps (the common record carries them from then on).
constexpr int kLegacyLeadingDoubles = 3;
constexpr bool HasLegacyLeadingDoubles(int32_t version) { return version < kVersionEntFlags32; }
// Files before kVersionEntElevation keep the elevation in the class record,
// after its first point.
constexpr bool HasClassElevation(int32_t version) { return version < kVersionEntElevation; }

// Spare bytes of a memory image: a memory write must end below the capacity.
constexpr uint64_t kMemoryImageSpare = 8;

// Texts of the header (description, user strings) hold up to the count a
// file string can carry, so everything written reads back.
constexpr size_t kMaxHeaderTextUnits = 65535;

enum DrNativeReadError : int32_t {
    kNativeErrorOldVersion = 101,
    kNativeErrorNotDrawing = 102,
    kNativeErrorUnsupported = 103,
};

constexpr const char16_t* kTextNotDrawing = u"Not Draftel drawing";
constexpr const char16_t* kTextOldVersion = u"Old file format version";
// With the version number in place of %d.
constexpr const char16_t* kTextUnsupportedVersion = u"Unsupported file format version (%d)";

// The file name has the native extension (ignoring case).
bool IsNativeDrawingFile(const char16_t* fileName);
