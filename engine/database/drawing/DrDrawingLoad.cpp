// The native drawing file, reading side: the tag and version checks, the
// header with its version gates, the tables, blocks, layout and legacy parts,
// the fix-ups after loading, and load by name and from memory. Loads read
// into a fresh drawing and move the result in only on success, so a failed
// load leaves the document as it was.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/CWvStream.h"
#include "base/CWvStreamBlock.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"
#include "base/Win32Files.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/entity/DrDbEntity.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrProgress.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/undo/DrEvents.h"
#include "database/tables/DrImageRecordFactory.h"
#include "database/undo/DrUndoList.h"
#include "geometry/GeAngle.h"

namespace {

constexpr size_t kOldUidCapacity = 39;        // 38 units
constexpr size_t kLegacyNameCapacity = 256;   // 255 units

// One scratch buffer for the header texts.
std::u16string ReadText(CWvStream& s, std::vector<char16_t>& scratch) {
    // A failed read gives an empty text, so that what an earlier call left in the shared buffer is
    // not taken for this one.
    if (!s.ReadString(scratch.data(), scratch.size())) return {};
    return scratch.data();
}

// Drops n bytes without allocating them: a damaged size fails at the end of
// the stream.
void Skip(CWvStream& s, uint64_t n) {
    // Reads go through a fixed 4096-byte buffer: 10000 bytes take three rounds of 4096, 4096 and
    // 1808. The error test in the loop ends a huge n at the first read that fails.
    uint8_t chunk[4096];
    while (n > 0 && !s.HasError()) {
        const uint64_t len = std::min<uint64_t>(n, sizeof chunk);
        s.Read(chunk, len);
        n -= len;
    }
}

// The buffer must hold kErrorTextCapacity units. A longer value is cut to one unit less, which
// leaves room for the closing zero; a null buffer means the caller wants no text.
void SetText(char16_t* text, const std::u16string& value) {
    if (!text) return;
    const size_t n = std::min(value.size(), DrDrawing::kErrorTextCapacity - 1);
    std::copy_n(value.begin(), n, text);
    text[n] = 0;
}

// "The file cannot be opened." and the reason of the failing call.
std::u16string CannotOpenText() {
    std::u16string text = u"The file cannot be opened.";
    const std::u16string reason = LastFileErrorText();
    if (!reason.empty()) text += u" " + reason;
    return text;
}

// The message template has to contain %d: find would otherwise return npos and replace would
// throw. The digits are widened one at a time, which works because to_string gives plain ASCII.
std::u16string UnsupportedText(int32_t version) {
    std::u16string t = kTextUnsupportedVersion;
    const size_t at = t.find(u"%d");
    std::u16string number;
    for (char c : std::to_string(version)) number.push_back(char16_t(c));
    return t.replace(at, 2, number);
}

// Brings an angle in radians into one turn; a quarter turn backwards, -1.5708, becomes about
// 4.7124.
double NormaliseAngleBase(double a) {
    // The test is written as a negation so that NaN, which fails both comparisons, also ends as 0.
    // The bound keeps the two loops short as well, since each round moves the value by only one
    // turn.
    if (!(a >= -1000000.0 && a <= 1000000.0)) return 0.0;
    while (a < 0.0) a += kGeTwoPi;
    while (a > kGeTwoPi) a -= kGeTwoPi;
    // The upper limit lies 1e-6 below a full turn, so an angle that close to zero from either side
    // counts as exactly 0.
    if (a < 1e-6 || a > 6.283184307179586) return 0.0;
    return a;
}

// A record whose own read answers false fails the stream, so a truncated
// drawing is never reported as loaded.
bool ReadRecord(CWvStream& s, DrDbTableRecord* record) {
    // A null record means the table could not supply one. It fails the stream like damaged bytes,
    // because the record's data would stay unread and everything after it would be taken from the
    // wrong place.
    if (!record) {
        s.SetError();
        return false;
    }
    if (!record->ReadFromStream(s)) s.SetError();
    return !s.HasError();
}

// A negative count fails the stream. After any error the answer is 0, so a loop driven by the
// count does not start.
int32_t ReadCount(CWvStream& s) {
    const int32_t n = s.ReadInt32();
    if (n < 0) s.SetError();
    return s.HasError() ? 0 : n;
}

// Finds the current record by id; 0 or an unknown id changes nothing.
bool ReadCurrent(CWvStream& s, DrDbSymbolTable& table) {
    // The table's records must be read before this, as the id is looked up among them. An id that
    // is not found is no stream error; the false result only lets a caller choose a fallback, as
    // ReadTables does for the fillings.
    const uint64_t id = ReadObjectId(s);
    if (s.HasError() || id == 0) return false;
    if (auto* r = static_cast<DrDbTableRecord*>(table.FindById(id))) {
        table.SetCurrentRecord(r);
        return true;
    }
    return false;
}

// Reads a count and then that many records. Each call of make adds an empty record to its table,
// and ReadRecord fills it from the stream. A record that fails stays in the table, which does no
// harm in a load because the whole scratch drawing is dropped.
template <class Make>
bool ReadRecords(CWvStream& s, Make make, DrDrawing* progressOf = nullptr) {
    const int32_t n = ReadCount(s);
    // Code 2 announces the number of steps and code 3 below counts one of them, the same codes
    // PlugProgressCallback passes on.
    if (progressOf) progressOf->ReportProgress(2, n, nullptr);
    for (int32_t i = 0; i < n && !s.HasError(); ++i) {
        if (!ReadRecord(s, make())) return false;
        if (progressOf) progressOf->ReportProgress(3, 0, nullptr);
    }
    return !s.HasError();
}

// Reads the layer data of older files only to move the stream past it; nothing is kept. With n of
// 2 or more there is a leading item and then n - 1 further ones: kind 2 carries a text and a
// number, kind 3 a list of ids, and other kinds nothing more.
void SkipLegacyLayerData(CWvStream& s, std::vector<char16_t>& scratch) {
    const int32_t n = s.ReadInt32();
    auto ids = [&] {
        const int32_t count = s.ReadInt32();
        // More than 1000 ids, or a negative count, is taken as damage and fails the stream before
        // the loop runs.
        if (count < 0 || count > 1000) s.SetError();
        for (int32_t i = 0; i < count && !s.HasError(); ++i) ReadObjectId(s);
    };
    if (n >= 2) {
        if (s.ReadInt32() != 1) return;
        if (!s.ReadString(scratch.data(), 63)) return;
        if (s.ReadInt32() == 3) ids();
        for (int32_t i = 0; i < n - 1 && !s.HasError(); ++i) {
            const int32_t kind = s.ReadInt32();
            if (kind == 2) {
                s.ReadString(scratch.data(), kLegacyNameCapacity);
                s.ReadInt32();
            } else if (kind == 3) {
                ids();
            }
        }
    }
    s.ReadString(scratch.data(), 500);
    s.ReadByte();
    s.ReadByte();
}

}  // namespace

// Checks the three letters and the four digits after them. The cause of a refusal goes into
// m_readerError, from which ReadNative picks the message; a short read sets no cause here. The
// accepted version in m_fileVersion steers every version gate that follows.
bool DrDrawing::ReadNativeTag(CWvStream& s) {
    s.m_fileVersion = 0;
    char tag[kNativeTagSize];
    if (!s.Read(tag, kNativeTagSize)) return false;
    if (tag[0] != 'D' || tag[1] != 'R' || tag[2] != 'D') {
        s.m_readerError = kNativeErrorNotDrawing;
        return false;
    }
    int32_t version = 0;
    // Builds the number digit by digit: the characters 0123 give 0, 1, 12 and then 123. Anything
    // but a digit is reported as an old version.
    for (int i = 3; i < 7; ++i) {
        if (tag[i] < '0' || tag[i] > '9') {
            s.m_readerError = kNativeErrorOldVersion;
            return false;
        }
        version = version * 10 + (tag[i] - '0');
    }
    if (version < kMinReadVersion || version > kNativeVersion) {
        s.m_readerError = kNativeErrorOldVersion;
        return false;
    }
    // Two ranges are refused although they lie within the outer limits: the gap between the old
    // and the new numbering, and versions before kFirstWideIdVersion. The version is stored all
    // the same, because the message names it.
    if ((version > kMaxOldVersion && version < kMinNewVersion) || version < kFirstWideIdVersion) {
        s.m_readerError = kNativeErrorUnsupported;
        s.m_fileVersion = version;
        return false;
    }
    s.m_fileVersion = version;
    return true;
}

// Reads the header in strict file order. The fields carry no tags or lengths, so each version gate
// must consume exactly the bytes its version holds, even for values that are dropped; one byte too
// many or too few shifts everything after it. stop is set when the caller wanted the user data
// only.
bool DrDrawing::ReadHeader(CWvStream& s, bool userDataOnly, bool& stop) {
    const int32_t v = s.m_fileVersion;
    std::vector<char16_t> scratch(kMaxHeaderTextUnits + 1);
    stop = false;

    // Identity and user data.
    if (v >= kMinNewVersion) {
        // A text that does not parse to an id gives 0, and the drawing then gets a new one. Files
        // before kMinNewVersion always get a new id; their stored text is read and dropped.
        const uint64_t uid = ParseIdText(ReadText(s, scratch).c_str());
        m_uid = uid ? uid : NewObjectId();
    } else {
        s.ReadString(scratch.data(), kOldUidCapacity);
        m_uid = NewObjectId();
    }
    m_description = ReadText(s, scratch);
    ClearXData();
    for (int32_t& x : m_userInts) x = s.ReadInt32();
    for (double& x : m_userDoubles) x = s.ReadDouble();
    for (auto& text : m_userStrings) text = ReadText(s, scratch);
    // The size is checked before the block is read, so a damaged number cannot ask for more than
    // kMaxBlobSize. After any error the blob is emptied, so no partly read one remains.
    const int32_t blobSize = s.ReadInt32();
    if (blobSize < 0 || blobSize > kMaxBlobSize) s.SetError();
    if (blobSize > 0 && !s.HasError()) ReadStreamBlock(s, m_blob, uint64_t(blobSize));
    if (s.HasError()) m_blob.clear();
    // The user data comes before the settings in the file, which lets a user-data load end here
    // without reading settings, tables or blocks.
    if (userDataOnly) {
        stop = true;
        return !s.HasError();
    }

    // Settings.
    DrDrawingSettings& st = m_settings;
    // The order of this list is the order in the file, so it must not be rearranged. The paper
    // background colour is not in it because a number that is read and dropped lies before it.
    for (int32_t* c : {&st.modelCursorColor, &st.modelForegroundColor, &st.modelBackgroundColor, &st.paperCursorColor,
                       &st.paperForegroundColor, &st.paperSheetColor})
        *c = s.ReadInt32();
    s.ReadInt32();
    st.paperBackgroundColor = s.ReadInt32();
    if (v >= kVersionShadowClipColors) {
        // Older files lack these two colours and get fixed values instead, the pattern the other
        // gates with an else branch follow.
        st.paperShadowColor = s.ReadInt32();
        st.clipColor = s.ReadInt32();
    } else {
        st.paperShadowColor = 0;
        st.clipColor = 0xFF;
    }
    st.furtherValue = v >= kVersionFurtherValue ? double(s.ReadFloat()) : 0.2;
    st.pointDisplayMode = s.ReadInt16();
    st.pointSize = s.ReadFloat();
    // The byte is read in the initialiser of the if, so it is consumed even when the range test
    // turns it down; the setting then keeps the value it had. The range checks further down work
    // the same way.
    if (const uint8_t u = s.ReadByte(); u <= 4) st.angularUnits = u;
    st.angleBase = NormaliseAngleBase(s.ReadDouble());
    st.angleDirection = s.ReadByte() ? 1 : 0;
    if (const uint8_t p = s.ReadByte(); p <= 8) st.angularPrecision = p;
    m_color = s.ReadInt32();
    m_fillColor = s.ReadInt32();
    SetCurrentWidth(s.ReadInt16());
    // The cast takes the stored 16 bits as unsigned, so a width of 40000, which reads as -25536,
    // comes back as 40000.
    SetDefaultLineWidth(uint16_t(s.ReadInt16()));
    if (v >= kMinNewVersion) {
        SetWidthScale(s.ReadDouble());
        SetWidthDisplayMode(s.ReadByte());
    } else {
        // Older files hold a 16-bit number here where newer ones have a double, so both branches
        // must read their own sizes. The old values are dropped.
        s.ReadInt16();
        s.ReadByte();
    }
    SetLinetypeScale(s.ReadFloat());
    m_barcodeType = 0;
    if (v >= kMinNewVersion) SetBarcodeType(s.ReadByte());
    m_solidBarcodes = v >= kVersionSolidBarcodes ? s.ReadByte() : 1;
    if (v >= kVersionReservedByte) s.ReadByte();
    if (const uint8_t u = s.ReadByte(); u <= 20) st.insertionUnits = u;
    // The defaults are set before the gate, so they hold both for files without these fields and
    // for stored values out of range.
    st.linearUnits = 2;
    st.linearPrecision = 3;
    if (v >= kVersionLinearUnits) {
        if (const uint8_t u = s.ReadByte(); u >= 1 && u <= 5) st.linearUnits = u;
        if (const uint8_t p = s.ReadByte(); p <= 8) st.linearPrecision = p;
    }
    st.layoutViewsLinked = v >= kVersionLinkedLayoutViews ? s.ReadByte() : 0;
    if (v >= kVersionMlines) {
        if (const uint8_t j = s.ReadByte(); j <= 2) st.mlineJustification = j;
        // The lower bound also turns away NaN, since a comparison with it is false.
        if (const double x = s.ReadFloat(); x > 0.0 && x < 100000.0) st.mlineScale = x;
    }
    if (v >= kVersionResolutions) {
        if (const int16_t r = s.ReadInt16(); r >= 1 && r <= 10) st.textCurveResolution = r;
        const int16_t c = s.ReadInt16();
        // Only these powers of two are taken; a stored 100, for example, leaves the resolution as
        // it was.
        if (c == 16 || c == 32 || c == 64 || c == 128 || c == 256 || c == 512) st.circleResolution = c;
        if (const int16_t r = s.ReadInt16(); r >= 3 && r <= 50) st.splineResolution = r;
    }
    if (v >= kVersionExplodeArcs) {
        st.explodeArcs = s.ReadByte() ? 1 : 0;
        st.explodeBulgePolylines = s.ReadByte() ? 1 : 0;
    }
    if (v >= kVersionExplodeSimplePolylines) st.explodeSimplePolylines = s.ReadByte();
    if (v >= kVersionExplodeTrueTypeText) st.explodeTrueTypeText = s.ReadByte();
    // These versions carry extra header values that nothing here uses. They are read one by one to
    // reach the drawing aids: 20 bytes, 4 more in the last such version, and a 3-byte tail from
    // kVersionLegacyHeaderTail on.
    if (v >= kFirstLegacyHeaderVersion && v <= kLastLegacyHeaderVersion) {
        s.ReadByte();
        s.ReadByte();
        s.ReadInt32();
        s.ReadInt32();
        s.ReadByte();
        s.ReadInt32();
        s.ReadInt32();
        if (v == kLastLegacyHeaderVersion) s.ReadInt32();
        s.ReadByte();
        if (v >= kVersionLegacyHeaderTail) Skip(s, 3);
    }

    // Drawing aids.
    m_grid.Reset();
    if (v >= DrGridSnap::kFirstStoredVersion) m_grid.ReadStored(s);
    m_osnap.Reset();
    m_polar.Init();
    if (v >= DrOsnap::kFirstStoredVersion) {
        m_osnap.ReadStored(s);
        m_polar.ReadStored(s);
    }
    m_rectSnap.Reset();
    if (v >= DrRectSnap::kFirstStoredVersion) m_rectSnap.ReadStored(s);

    // View limits and the rest.
    m_minPixelSize = 0.0001;
    m_viewLimits = {};
    m_viewLimitsOn = 0;
    if (v >= kVersionViewLimits) {
        SetMinPixelSize(s.ReadDouble());
        // Each value gets its own declarator, which fixes the order of the reads. Passed straight
        // to SetViewLimits as four calls, they could be evaluated in any order and swap the
        // corners.
        const double x1 = s.ReadDouble(), y1 = s.ReadDouble(), x2 = s.ReadDouble(), y2 = s.ReadDouble();
        SetViewLimits(x1, y1, x2, y2);
        // Limits without a positive width and height are replaced by an empty rectangle. The
        // negated form catches NaN too. The on flag is still read afterwards, as it is in the file
        // either way.
        if (!(m_viewLimits.xmax - m_viewLimits.xmin > 0.0 && m_viewLimits.ymax - m_viewLimits.ymin > 0.0))
            m_viewLimits = {};
        m_viewLimitsOn = s.ReadByte();
    }
    if (v >= kVersionReservedBytes) Skip(s, 3);
    if (v >= kVersionReservedDouble) s.ReadDouble();
    m_gripsMode = v >= kVersionGripsMode ? s.ReadByte() : 0;
    if (v >= kVersionReservedBlock) Skip(s, 17);
    if (v >= kVersionReservedFlag) s.ReadByte();
    // Files that do not store this flag are treated as having it on.
    m_extentsWithHidden = v >= kVersionExtentsWithHidden ? s.ReadByte() : 1;
    return !s.HasError();
}

// Reads the tables in file order, most of them as a count, the records and the id of the current
// one. A table that an older version does not store is given its standard content instead. The
// images have no current id in the file; AfterLoad picks the first.
bool DrDrawing::ReadTables(CWvStream& s) {
    const int32_t v = s.m_fileVersion;
    std::vector<char16_t> scratch(kLegacyNameCapacity * 2);

    if (!ReadRecords(s, [&] { return m_linetypes->AddEmpty(); })) return false;
    ReadCurrent(s, *m_linetypes);

    int32_t status = 0;
    const int32_t layers = ReadCount(s);
    for (int32_t i = 0; i < layers && !s.HasError(); ++i) {
        // The layers do not go through ReadRecords because each gets a status number after its
        // read: 10, 20, 30 and so on in file order. It has to follow the read so that the number
        // stands whatever the record's own read does.
        DrDbLayer* layer = m_layers->AddBlankLayer();
        if (!ReadRecord(s, layer)) return false;
        status += 10;
        layer->SetStatus(status);
    }
    m_layers->BuildSortedIndex();
    ReadCurrent(s, *m_layers);
    // In older files this block lies between the current layer and the layer states, so it must be
    // passed before ReadStates.
    if (v < kMinNewVersion) SkipLegacyLayerData(s, scratch);
    if (s.HasError()) return false;
    if (!m_layers->ReadStates(s)) return false;
    m_layers->ValidateStates();

    // Passing this makes the read report progress; the text styles and the images do so, the other
    // tables stay quiet.
    if (!ReadRecords(s, [&] { return m_textStyles->AddBlankStyle(); }, this)) return false;
    ReadCurrent(s, *m_textStyles);

    if (v >= kMinNewVersion) {
        if (!ReadRecords(s, [&] { return m_pntStyles->AddEmpty(); })) return false;
        ReadCurrent(s, *m_pntStyles);
    } else {
        m_pntStyles->CreateStandard();
    }
    if (!ReadRecords(s, [&] { return m_dimStyles->AddBlankStyle(); })) return false;
    ReadCurrent(s, *m_dimStyles);
    if (v >= kVersionMlines) {
        if (!ReadRecords(s, [&] { return m_mlineStyles->AddBlankStyle(); })) return false;
        ReadCurrent(s, *m_mlineStyles);
    } else {
        m_mlineStyles->CreateStandardStyle();
    }
    if (!ReadRecords(s, [&] { return m_images->AddBlankImage(); }, this)) return false;

    if (!HasFillingTable(v)) {
        m_fillings->AddDefaultFilling();
    } else {
        const bool ok = ReadRecords(s, [&]() -> DrDbTableRecord* {
            // The filling is made here and added to its table before its data is read, so the id
            // lookup after the loop can find it.
            auto* filling = new DrDbFilling(this, 0);
            m_fillings->Add(filling);
            return filling;
        });
        if (!ok) return false;
        // An id of 0 or one that is not in the table falls back to the first filling. After a
        // stream error no fallback is needed, since the load fails on the next line.
        if (!ReadCurrent(s, *m_fillings) && !s.HasError())
            m_fillings->SetCurrentRecord(m_fillings->GetFirstRecord());
    }
    return !s.HasError();
}

// Older files store layouts as records of their own that point to blocks. Every block that is not
// ordinary is first marked deleted, each layout record then clears the mark on the block it names,
// and the loop at the end removes those that no record claimed.
bool DrDrawing::ReadLegacyLayouts(CWvStream& s) {
    const int32_t v = s.m_fileVersion;
    for (DrDbBlock* b = m_blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b))
        if (!b->IsOrdinary()) b->SetDeleted(true);
    std::vector<std::pair<uint64_t, DrDbBlock*>> oldIds;
    const int32_t n = ReadCount(s);
    for (int32_t i = 0; i < n && !s.HasError(); ++i) {
        // This temporary block takes the record's base data. Only its id is used later, to match
        // the current layout.
        DrDbBlock scratchLayout(nullptr, kBlockLayout);
        if (!scratchLayout.ReadBase(s)) return false;
        // The id belongs to no block that stays, yet it is counted among the ids read, because
        // ReadNative starts the numbering from the highest of them.
        RaiseMaxIdRead(scratchLayout.m_id);
        const uint64_t blockId = ReadObjectId(s);
        // A layout that points to an unknown block fails the load, as there would be nothing to
        // give its view to.
        auto* block = static_cast<DrDbBlock*>(m_blocks->FindById(blockId));
        if (!block) {
            s.SetError();
            return false;
        }
        // An ordinary block stands for model space, the table's first block.
        if (block->IsOrdinary()) block = m_blocks->FirstBlock();
        if (!block->IsOrdinary()) block->SetDeleted(false);
        oldIds.emplace_back(scratchLayout.m_id, block);
        if (v < kVersionLayoutPlainView) {
            // The leading byte decides how much follows: one double for 0, three for 10, twelve
            // for 11 (3 and then 9), and nothing for other values.
            const uint8_t c = s.ReadByte();
            if (c == 0) s.ReadDouble();
            if (c == 10 || c == 11) Skip(s, 3 * 8);
            if (c == 11) Skip(s, 9 * 8);
        }
        const double a = s.ReadDouble(), b = s.ReadDouble(), c = s.ReadDouble(), d = s.ReadDouble();
        CGeRect view;
        view.SetFromCorners(a, b, c, d);
        block->SetViewRect(view);
        // From here to the page data the values are only passed over. The version-dependent part
        // is 48 bytes in files with the plain view and 72 in those before it, and the last byte
        // says how many doubles follow, at most 255.
        s.ReadByte();
        Skip(s, 4 * 8);
        s.ReadByte();
        s.ReadByte();
        Skip(s, 3 * (v >= kVersionLayoutPlainView ? 2 : 3) * 8);
        s.ReadByte();
        s.ReadByte();
        s.ReadInt32();
        Skip(s, 4);
        s.ReadDouble();
        s.ReadByte();
        const uint8_t m = s.ReadByte();
        Skip(s, uint64_t(m) * 8);
        // Page data follows only for a block that is a layout, so the test decides both what is
        // stored and how much of the stream is read. It looks at the block after the model space
        // substitution above.
        if (block->IsLayout()) {
            DrLayoutInfo page;
            page.Read(s);
            if (DrLayoutInfo* info = block->GetLayoutInfo()) {
                info->SetName(page.name);
                // Only unit 1 is kept as it is; every other value becomes 4.
                info->unit = page.unit == 1 ? 1 : 4;
                info->paper = page.paper;
                // The number is one above the largest the table reports at this moment, so layouts
                // are numbered in the order they are read.
                info->layoutNumber = int16_t(m_blocks->MaxLayoutNumber() + 1);
            }
        }
    }
    // This id names a layout record and not a block, which is why the pairs in oldIds are searched
    // for it.
    const uint64_t current = ReadObjectId(s);
    if (s.HasError()) return false;
    for (const auto& [id, block] : oldIds)
        if (id == current && !block->IsOrdinary()) m_currentLayout = block;
    for (DrDbBlock* b = m_blocks->FirstBlock(); b;) {
        // The next block is fetched before the removal, as b can no longer be used to step on once
        // it has left the table. The current record and the current layout are cleared first, so
        // neither keeps pointing to a removed block.
        DrDbBlock* next = DrDbBlockTable::Next(b);
        if (b->IsDeleted()) {
            if (m_blocks->GetCurrentRecord() == b) m_blocks->SetCurrentRecord(nullptr);
            if (m_currentLayout == b) m_currentLayout = nullptr;
            m_blocks->RemoveBlock(b);
        }
        b = next;
    }
    return true;
}

bool DrDrawing::ReadBlocksAndTail(CWvStream& s) {
    const int32_t v = s.m_fileVersion;
    std::vector<char16_t> scratch(kLegacyNameCapacity);
    // This first number only sets the progress range; the count that drives the loop is the one
    // read after it.
    ReportProgress(2, s.ReadInt32(), nullptr);
    const int32_t blocks = ReadCount(s);
    for (int32_t i = 0; i < blocks && !s.HasError(); ++i)
        if (!ReadRecord(s, m_blocks->AddEmptyBlock())) return false;

    if (v >= kMinNewVersion) {
        const uint64_t id = ReadObjectId(s);
        if (id != 0) {
            // The four view values are there only when the id is not 0. They are read before the
            // lookup result is tested, so an unknown id still leaves the stream at the right
            // place.
            const double a = s.ReadFloat(), b = s.ReadFloat(), c = s.ReadFloat(), d = s.ReadFloat();
            auto* layout = static_cast<DrDbBlock*>(m_blocks->FindById(id));
            if (layout && !s.HasError()) {
                CGeRect view;
                view.SetFromCorners(a, b, c, d);
                layout->SetViewRect(view);
                m_currentLayout = layout;
            }
        }
    }
    if (v <= kMaxOldVersion && !ReadLegacyLayouts(s)) return false;
    if (v >= kVersionTailReserved) s.ReadInt32();
    // The next three parts exist only in certain ranges of versions and are passed over. Each
    // entry here takes 44 bytes, a 4-byte number and five doubles.
    if (v >= kFirstLegacyViewVersion && v <= kLastLegacyViewVersion) {
        s.ReadByte();
        if (v >= kVersionLegacyViewByte) s.ReadByte();
        Skip(s, 5 * 8);
        if (v >= kVersionLegacyViewDouble) s.ReadDouble();
        const int32_t n = ReadCount(s);
        for (int32_t i = 0; i < n && !s.HasError(); ++i) Skip(s, 4 + 5 * 8);
    }
    if (v >= kFirstLegacyPairsVersion && v <= kLastLegacyPairsVersion) {
        s.ReadByte();
        // A negative count runs no round of the loop, so it needs no check of its own.
        const int16_t n = s.ReadInt16();
        for (int i = 0; i < n && !s.HasError(); ++i) Skip(s, 8 + 4);
        if (v >= kVersionLegacyPairsTail) {
            s.ReadInt16();
            s.ReadDouble();
        }
    }
    if (v >= kFirstLegacyListsVersion && v <= kLastLegacyListsVersion) {
        s.ReadString(scratch.data(), scratch.size());
        s.ReadString(scratch.data(), scratch.size());
        const int16_t n = s.ReadInt16();
        s.ReadInt16();
        s.ReadInt16();
        if (v >= kVersionLegacyListsDouble) s.ReadDouble();
        for (int i = 0; i < n && !s.HasError(); ++i) {
            s.ReadDouble();
            const int16_t m = s.ReadInt16();
            // An entry takes 12 bytes at first, 13 with the extra byte, and 15 when the 16-bit
            // number is there as well.
            const uint64_t entry =
                8 + 4 + (v >= kVersionLegacyEntryByte ? 1 : 0) + (v >= kVersionLegacyEntryShort ? 2 : 0);
            for (int j = 0; j < m && !s.HasError(); ++j) Skip(s, entry);
        }
    }
    if (v >= kVersionTerrain) {
        // The terrain goes through the hook into the engine's one model, not into this drawing,
        // and is the last thing read from the file. Any flag other than 1 means that no section
        // follows.
        const uint8_t terrainFlag = s.ReadByte();
        if (terrainFlag == 1 && !s.HasError()) {
            // A section that nobody can read is never skipped blindly.
            DrTerrainSection* terrain = DatabaseHooks().terrainSection;
            if (!terrain || !terrain->Read(s)) s.SetError();
        }
    }
    return !s.HasError();
}

// Reads the parts in file order and stops at the first that fails. Only a refused tag puts a
// reason into text; for later failures it stays empty and LoadFile chooses the message.
bool DrDrawing::ReadNative(CWvStream& s, char16_t* text, bool userDataOnly) {
    SetText(text, u"");
    s.m_readerError = 0;
    if (!ReadNativeTag(s)) {
        switch (s.m_readerError) {
        case kNativeErrorNotDrawing: SetText(text, kTextNotDrawing); break;
        case kNativeErrorOldVersion: SetText(text, kTextOldVersion); break;
        case kNativeErrorUnsupported: SetText(text, UnsupportedText(s.m_fileVersion)); break;
        default: break;
        }
        return false;
    }
    // The preview picture is not needed for loading, so its size serves only to pass it. A size of
    // 0 or below passes nothing.
    const int32_t previewSize = s.ReadInt32();
    if (previewSize > 0) Skip(s, uint64_t(previewSize));
    if (s.HasError()) return false;
    bool stop = false;
    if (!ReadHeader(s, userDataOnly, stop) || stop) return !s.HasError();
    if (!ReadTables(s) || !ReadBlocksAndTail(s)) return false;
    // New ids start from the highest one read, so they do not collide with ids from the file.
    // AfterLoad computes the value again at its end.
    m_nextId = m_maxIdRead;
    return true;
}

// Turns the raw records into a usable drawing. It must run after every table and block is read,
// because it links records and entities to each other, and it works on the scratch drawing before
// the content is moved. It answers false when there is no model space.
bool DrDrawing::AfterLoad(DrProgressBox* progress) {
    (void)progress;
    if (!m_layers->GetCurrentRecord()) m_layers->SetCurrentRecord(m_layers->GetFirstRecord());
    m_layers->BuildSortedIndex();
    m_textStyles->UpdateAllFonts();
    UpdateWinFonts();
    for (DrDbTableRecord* r = m_linetypes->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        static_cast<DrDbLinetype*>(r)->RebuildShapes();
    if (!m_linetypes->GetCurrentRecord()) m_linetypes->SetCurrentRecord(m_linetypes->GetFirstRecord());
    for (DrDbTableRecord* r = m_pntStyles->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        static_cast<DrDbPntStyle*>(r)->ResolveRefs();
    // Without an image factory the records stay in the table and their pictures are not reloaded.
    if (DrImageRecordFactory* images = DatabaseHooks().imageRecords)
        for (DrDbTableRecord* r = m_images->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            images->ReloadPicture(*r);
    m_images->SetCurrentRecord(m_images->GetFirstRecord());

    DrDbBlock* model = nullptr;
    for (DrDbBlock* b = m_blocks->FirstBlock(); b && !model; b = DrDbBlockTable::Next(b))
        if (b->IsModelSpace()) model = b;
    if (!model) return false;
    // Model space belongs at the head of the table; ReadLegacyLayouts, for one, takes the first
    // block for it.
    if (model != m_blocks->FirstBlock()) m_blocks->MoveToHead(model);

    for (DrDbBlock* b = m_blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b)) {
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) {
            if (e->IsErased()) continue;
            const DrEntityLinks* links = FindEntityLinks(e->GetType());
            // An entity that cannot be linked is flagged as erased and stays in the chain, so the
            // loop can still step on from it. A type without links, or without an after-load
            // function, is left alone.
            if (links && links->afterLoad && !links->afterLoad(*e)) e->SetFlag(kEntFlagErased, true);
            // A boundary mark that the block does not confirm is taken off.
            if (e->HasFlag(kEntFlagHatchBoundary) && !b->IsHatchBoundary(e)) e->SetFlag(kEntFlagHatchBoundary, false);
        }
        b->RegenVisible();
        // When the file named no current block, the first ordinary one becomes current.
        if (!m_blocks->GetCurrentRecord() && b->IsOrdinary()) m_blocks->SetCurrentRecord(b);
    }
    RegenAllBlocks();
    // Ordinary blocks without entities are dropped, the next one being fetched before each
    // removal. If the current block goes, no other takes its place here.
    for (DrDbBlock* b = m_blocks->FirstBlock(); b;) {
        DrDbBlock* next = DrDbBlockTable::Next(b);
        if (b->IsOrdinary() && b->CountEntities() == 0) {
            if (m_blocks->GetCurrentRecord() == b) m_blocks->SetCurrentRecord(nullptr);
            if (m_currentLayout == b) m_currentLayout = nullptr;
            m_blocks->RemoveBlock(b);
        }
        b = next;
    }
    // The colours are collected after the removals, so blocks that have gone add none.
    m_usedColors.Collect(*m_blocks);
    RecomputeNextId(0);
    return true;
}

// ---- Moving a loaded drawing in ----

namespace {

// Swaps two tables and then corrects the drawing pointer in both tables and in all their records.
// Without that, the records moved in would still point to the scratch drawing, which is destroyed
// when the load returns. The other drawing receives the old table and so remains complete until
// then.
template <class Table>
void MoveTable(std::unique_ptr<Table>& into, std::unique_ptr<Table>& from, DrDrawing* owner, DrDrawing* other) {
    into.swap(from);
    into->SetDrawing(owner);
    for (DrDbTableRecord* r = into->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) r->SetDrawing(owner);
    from->SetDrawing(other);
    for (DrDbTableRecord* r = from->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) r->SetDrawing(other);
}

}  // namespace

// Copies what ReadHeader reads before its early stop. It serves a user-data load alone and is also
// one step of taking over a whole drawing.
void DrDrawing::TakeUserDataFrom(const DrDrawing& other) {
    m_uid = other.m_uid;
    m_description = other.m_description;
    std::copy(std::begin(other.m_userInts), std::end(other.m_userInts), m_userInts);
    std::copy(std::begin(other.m_userDoubles), std::end(other.m_userDoubles), m_userDoubles);
    std::copy(std::begin(other.m_userStrings), std::end(other.m_userStrings), m_userStrings);
    m_blob = other.m_blob;
}

// Replaces the content of this drawing and cannot be undone halfway, so callers use it only after
// reading and AfterLoad have both succeeded.
void DrDrawing::TakeContentFrom(DrDrawing& other) {
    // The old content goes while it still belongs to this drawing, so the
    // undo history hears of every entity that leaves.
    ClearAll(true);
    MoveTable(m_blocks, other.m_blocks, this, &other);
    MoveTable(m_layers, other.m_layers, this, &other);
    MoveTable(m_linetypes, other.m_linetypes, this, &other);
    MoveTable(m_textStyles, other.m_textStyles, this, &other);
    MoveTable(m_pntStyles, other.m_pntStyles, this, &other);
    MoveTable(m_dimStyles, other.m_dimStyles, this, &other);
    MoveTable(m_mlineStyles, other.m_mlineStyles, this, &other);
    MoveTable(m_images, other.m_images, this, &other);
    MoveTable(m_fillings, other.m_fillings, this, &other);
    TakeUserDataFrom(other);
    // The pointer stays good because the block itself moved along with the block table. The other
    // drawing must let go of it, as the block is no longer in its table.
    m_currentLayout = other.m_currentLayout;
    other.m_currentLayout = nullptr;
    m_color = other.m_color;
    m_fillColor = other.m_fillColor;
    m_linetypeScale = other.m_linetypeScale;
    m_currentWidth = other.m_currentWidth;
    m_defaultWidth = other.m_defaultWidth;
    m_widthScale = other.m_widthScale;
    m_widthDisplayMode = other.m_widthDisplayMode;
    m_barcodeType = other.m_barcodeType;
    m_solidBarcodes = other.m_solidBarcodes;
    m_nextId = other.m_nextId;
    m_maxIdRead = other.m_maxIdRead;
    m_gripsMode = other.m_gripsMode;
    m_settings = other.m_settings;
    m_minPixelSize = other.m_minPixelSize;
    m_viewLimits = other.m_viewLimits;
    m_viewLimitsOn = other.m_viewLimitsOn;
    m_usedColors = other.m_usedColors;
    m_grid = other.m_grid;
    // The assignment copies the state of the other drawing's aid, so each of the four aids is
    // pointed back to this drawing right after it is copied.
    m_grid.SetDrawing(this);
    m_osnap = other.m_osnap;
    m_osnap.SetDrawing(this);
    m_polar = other.m_polar;
    m_polar.SetDrawing(this);
    m_rectSnap = other.m_rectSnap;
    m_rectSnap.SetDrawing(this);
    m_extentsWithHidden = other.m_extentsWithHidden;
}

// ---- Load by name and from memory ----

namespace {

// One step of a load into the scratch drawing: an allocation that fails there
// (a count within its bounds that the heap still refuses) fails the load as
// damaged bytes do, and the open drawing stays as it was.
template <class Step>
bool LoadStep(Step&& step) {
    // Only a failed allocation is turned into false; any other exception passes through to the
    // caller.
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

// Reads a native file or hands the name to an import plug-in, in both cases filling the scratch
// drawing named loaded. This drawing's content changes only once the reading and AfterLoad have
// succeeded.
bool DrDrawing::LoadFile(const char16_t* fileName, char16_t* text, DrProgressBox* progress, bool userDataOnly) {
    SetText(text, u"");
    if (!fileName || !fileName[0]) return false;
    // Nothing but a regular file is read (a FIFO would wait for a writer; a
    // missing one is the readers' to report), and only under a name the
    // drawing keeps whole: a cut one would be saved over another file.
    SetLastFileError(0);
    // The error is cleared first, so a value left by an earlier call is not taken for this file's.
    // If the name check sets an error, the regular-file test is not run and the message gives the
    // name as the cause.
    SetLastFileError(LongFileNameError(fileName, kFileNameMax));
    if (LastFileError() != 0 || (!IsRegularFile(fileName) && LastFileError() != ENOENT)) {
        SetText(text, CannotOpenText());
        return false;
    }
    // The previous state is kept and put back on the way out, so a load started while events were
    // already off does not switch them on.
    const bool events = SetEventsEnabled(false);
    m_loading = 1;
    const bool native = IsNativeDrawingFile(fileName);
    DrDrawing loaded;
    loaded.m_loading = 1;
    bool ok = false;

    // A user-data load replaces only the identity, description, user values and blob. Tables, file
    // name, modified flag and undo history stay as they are, and AfterLoad is not needed.
    if (native && userDataOnly) {
        CWvStream s;
        ok = s.OpenRead(fileName) && LoadStep([&] { return loaded.ReadNative(s, text, true); });
        s.Close();
        if (ok) TakeUserDataFrom(loaded);
        m_loading = 0;
        SetEventsEnabled(events);
        return ok;
    }

    m_progress = progress;
    // The scratch drawing does the reading, so it needs the progress box too.
    loaded.m_progress = progress;
    if (m_progress) ReportProgress(0, 0, fileName);
    loaded.SetFileName(fileName);
    if (native) {
        CWvStream s;
        const bool opened = s.OpenRead(fileName);
        // The fallback message below depends on how far this got: the file did not open, the
        // stream ran into an error, or the data was refused without one. The stream is asked
        // before it is closed.
        ok = opened && LoadStep([&] { return loaded.ReadNative(s, text, false); });
        // A reader that stopped without its own text says why it stopped.
        if (!ok && (!text || !text[0]))
            SetText(text, !opened        ? CannotOpenText()
                          : s.HasError() ? u"The file ends before its drawing does: it is cut short or damaged."
                                         : u"The file's contents are not a drawing this version reads.");
        s.Close();
    } else {
        DrPlugFileRegistry* plugins = DatabaseHooks().plugFiles;
        DrPlugFileInterface iface;
        // An interface may be found without its import function bound, so both are tested before
        // the call. Any result other than 0 counts as success.
        if (plugins && plugins->Find(kPlugImport, GetFileExt(fileName), iface) && iface.importFn) {
            // A plug-in fills a cleared drawing: standard tables and model
            // space, under the new file name.
            loaded.Reset();
            loaded.SetFileName(fileName);
            ok = iface.importFn(iface.index, &loaded, fileName, PlugProgressCallback, text) != 0;
        } else {
            SetText(text, u"No reader takes files of this type.");
        }
    }
    m_loading = 0;
    loaded.m_loading = 0;
    if (m_progress) {
        m_progress->SetTitle(u"Updating...");
        m_progress->Paint();
    }
    // The fix-ups run for native and imported drawings alike, and are left out when reading has
    // already failed.
    ok = ok && LoadStep([&] { return loaded.AfterLoad(progress); });
    // From here on the open drawing is replaced; every failure before this point leaves its
    // content alone.
    if (ok) {
        // The history of the old content goes before it.
        m_undo->Clear();
        TakeContentFrom(loaded);
        // TakeContentFrom does not carry the file name over, so it is set here.
        SetFileName(fileName);
        m_modified = 0;
        // Clearing the old content can leave new entries in the history. They are dropped as well,
        // or an undo could bring entities of the previous drawing into this one.
        m_undo->Clear();
        if (DrRecentFileHook remember = DatabaseHooks().recentFile) remember(fileName, GetRecentFilesFlag());
    }
    if (m_progress) ReportProgress(0, 0, fileName);
    // The box belongs to the caller, so the pointer is not kept beyond the load.
    m_progress = nullptr;
    SetEventsEnabled(events);
    return ok;
}

// Follows the native path of LoadFile for a drawing held in memory: read into a scratch drawing,
// run the fix-ups, then take the content over. No message is given, which is why ReadNative gets a
// null text.
bool DrDrawing::LoadMem(const void* buffer, uint64_t size) {
    if (!buffer || size == 0) return false;
    const bool events = SetEventsEnabled(false);
    DrDrawing loaded;
    CWvStream s;
    // Reads never pass the size given.
    bool ok =
        s.OpenMemory(const_cast<void*>(buffer), size) && LoadStep([&] { return loaded.ReadNative(s, nullptr, false); });
    s.Close();
    ok = ok && LoadStep([&] { return loaded.AfterLoad(nullptr); });
    if (ok) {
        TakeContentFrom(loaded);
        // The content comes from no file, so the drawing is left without a name.
        SetFileName(u"");
    }
    SetEventsEnabled(events);
    return ok;
}

// Loads the file into a second drawing with the full LoadFile path and then copies its model space
// in. That drawing lives only for this call, so a file that fails to load leaves this one
// unchanged.
bool DrDrawing::InsertFile(const char16_t* fileName, char16_t* text, int32_t reloadMode, void* window,
                           DrProgressBox* progress) {
    DrDrawing other;
    other.Reset();
    if (!other.LoadFile(fileName, text, progress, false)) return false;
    return InsertDrawing(other, reloadMode, window);
}

bool DrDrawing::InsertDrawing(DrDrawing& other, int32_t reloadMode, void* window) {
    // Both drawings need a model space; if either lacks one, the answer is false before anything
    // is copied.
    DrDbBlock* target = GetModelSpace();
    DrDbBlock* source = other.GetModelSpace();
    if (!target || !source) return false;
    // The copy brings along the blocks that block references use, found by
    // name here or made, as the reload mode says.
    target->CopyEntitiesFrom(source, false, false, reloadMode, window);
    // The views of all blocks are rebuilt after the copy, since it may have added blocks besides
    // the entities in model space.
    RegenAllBlocks();
    return true;
}
