// DrDrawingFileFormat: the constants of the native drawing file ("DRD%04d",
// extension "qdt") and the reader's error codes and texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
// Spare fields no reader keeps: a byte in old files from this version, an
// int16 after the elevation.
constexpr int32_t kVersionEntSpareByte = 63;
constexpr int32_t kVersionEntSpareShort = 104;

// Entity class records of files before kVersionEntFlags32 lead with this many
// doubles no reader keeps (the common record carries them from then on).
constexpr int kLegacyLeadingDoubles = 3;
constexpr bool HasLegacyLeadingDoubles(int32_t version) { return version < kVersionEntFlags32; }
// Files before kVersionEntElevation keep the elevation in the class record,
// after its first point.
constexpr bool HasClassElevation(int32_t version) { return version < kVersionEntElevation; }

// Versions at which the drawing's header (its settings) gained a field.
constexpr int32_t kVersionLinearUnits = 50;  // linear units and precision
constexpr int32_t kVersionLinkedLayoutViews = 56;
constexpr int32_t kVersionMlines = 57;             // multiline settings and the multiline style table
constexpr int32_t kVersionShadowClipColors = 102;  // paper shadow and clip colours
constexpr int32_t kVersionResolutions = 104;       // text curve, circle and spline resolutions
constexpr int32_t kVersionFurtherValue = 108;
constexpr int32_t kVersionExplodeArcs = 116;  // explode arcs and bulged polylines
constexpr int32_t kVersionExplodeSimplePolylines = 120;
constexpr int32_t kVersionExplodeTrueTypeText = 121;
constexpr int32_t kVersionViewLimits = 122;  // minimum pixel size and view limits
constexpr int32_t kVersionSolidBarcodes = 132;
constexpr int32_t kVersionGripsMode = 134;
constexpr int32_t kVersionExtentsWithHidden = 145;
// Reserved header fields the reader drops: a byte, three bytes, a double,
// 17 bytes and a byte.
constexpr int32_t kVersionReservedByte = 110;
constexpr int32_t kVersionReservedBytes = 125;
constexpr int32_t kVersionReservedDouble = 130;
constexpr int32_t kVersionReservedBlock = 141;
constexpr int32_t kVersionReservedFlag = 143;
// A legacy block of header fields, dropped: three more bytes from
// kVersionLegacyHeaderTail, one more int32 in its last version.
constexpr int32_t kFirstLegacyHeaderVersion = 117;
constexpr int32_t kVersionLegacyHeaderTail = 119;
constexpr int32_t kLastLegacyHeaderVersion = 156;

// Tables: files from kVersionEntFilling carry the fillings, except this one.
constexpr int32_t kVersionWithoutFillings = 152;
constexpr bool HasFillingTable(int32_t version) {
    return version >= kVersionEntFilling && version != kVersionWithoutFillings;
}
// Legacy layout records: before this version a clip code leads the view and
// the points hold three doubles.
constexpr int32_t kVersionLayoutPlainView = 54;

// The tail after the blocks: a reserved int32, then legacy parts the reader
// drops (view data, two more), then the terrain section.
constexpr int32_t kVersionTailReserved = 101;
constexpr int32_t kFirstLegacyViewVersion = 101;
constexpr int32_t kVersionLegacyViewByte = 103;
constexpr int32_t kVersionLegacyViewDouble = 105;
constexpr int32_t kLastLegacyViewVersion = 132;
constexpr int32_t kFirstLegacyPairsVersion = 129;
constexpr int32_t kVersionLegacyPairsTail = 135;
constexpr int32_t kFirstLegacyListsVersion = 136;
constexpr int32_t kVersionLegacyEntryByte = 138;
constexpr int32_t kVersionLegacyEntryShort = 140;
constexpr int32_t kVersionLegacyListsDouble = 147;
constexpr int32_t kLastLegacyPairsVersion = 154;
constexpr int32_t kLastLegacyListsVersion = 154;
constexpr int32_t kVersionTerrain = 155;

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

// The file is read as a native drawing: its name has the native extension
// (ignoring case), or the one of the backup a save makes ("bak"), a copy of
// the file before it.
bool IsNativeDrawingFile(const char16_t* fileName);
// Why a file name longer than a drawing keeps (limit characters) is
// refused, as support/IoFile.h's LastFileError: ENAMETOOLONG when the name
// is the longer part, kFileErrorPathTooLong when its folder is; 0 when it
// fits.
int LongFileNameError(const char16_t* fileName, size_t limit);
// A drawing can be saved under the file name: it is native, or an export
// plug-in takes its type. A file read through an import plug-in alone (DXF)
// cannot be written back under its own name.
bool CanSaveDrawingFile(const char16_t* fileName);
// The native file beside a file: its name with the native extension.
std::u16string NativeDrawingFileBeside(const std::u16string& fileName);
