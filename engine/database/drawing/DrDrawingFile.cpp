// The native drawing file, writing side: the tag "DRD%04d", the compressed
// preview, the header of drawing settings, the tables, the blocks with their
// entities, the layout part and the terrain flag; save by name with the
// dispatch to export plug-ins; the size of a memory image.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"
#include "base/Win32Files.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/tables/RecordCompare.h"

namespace {

void WriteCurrentId(CWvStream& s, const DrDbSymbolTable& table) {
    const DrDbTableRecord* current = table.GetCurrentRecord();
    WriteObjectId(s, current ? current->m_id : 0);
}

// The count, then every record; false at the first failed record.
bool WriteRecords(CWvStream& s, const DrDbSymbolTable& table) {
    s.WriteInt32(table.GetCount());
    for (DrDbTableRecord* r = table.GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (!r->WriteToStream(s)) return false;
    return !s.HasError();
}

bool WriteTable(CWvStream& s, const DrDbSymbolTable& table) {
    if (!WriteRecords(s, table)) return false;
    WriteCurrentId(s, table);
    return !s.HasError();
}

// compress2 at level 6 into a buffer as large as the preview: the
// compressed length, 0 without a preview, -1 when it does not fit.
void WritePreview(CWvStream& s, const void* preview, int32_t size) {
    if (!preview || size <= 0) {
        s.WriteInt32(0);
        return;
    }
    std::vector<uint8_t> packed(static_cast<size_t>(size));
    uLongf length = uLongf(size);
    if (compress2(packed.data(), &length, static_cast<const Bytef*>(preview), uLong(size), 6) != Z_OK) {
        s.WriteInt32(-1);
        return;
    }
    s.WriteInt32(int32_t(length));
    if (length) s.Write(packed.data(), length, kWvBytes);
}

bool IsNativeExtension(const char16_t* fileName) {
    const char16_t* ext = GetFileExt(fileName);
    return ext && NamesEqualNoCase(ext, kNativeExtension);
}

}  // namespace

bool IsNativeDrawingFile(const char16_t* fileName) {
    if (!fileName) return false;
    const char16_t* ext = GetFileExt(fileName);
    return IsNativeExtension(fileName) || (ext && NamesEqualNoCase(ext, u"bak"));
}

int LongFileNameError(const char16_t* fileName, size_t limit) {
    const std::u16string_view path(fileName ? fileName : u"");
    if (path.size() <= limit) return 0;
    const size_t part = path.find_last_of(u"/\\");
    const size_t name = part == std::u16string_view::npos ? path.size() : path.size() - part - 1;
    return name < path.size() - name ? kFileErrorPathTooLong : ENAMETOOLONG;
}

bool CanSaveDrawingFile(const char16_t* fileName) {
    if (!fileName || !fileName[0]) return false;
    if (IsNativeExtension(fileName)) return true;
    DrPlugFileRegistry* plugins = DatabaseHooks().plugFiles;
    DrPlugFileInterface iface;
    return plugins && plugins->Find(kPlugExport, GetFileExt(fileName), iface) && iface.exportFn;
}

std::u16string NativeDrawingFileBeside(const std::u16string& fileName) {
    // The extension is what follows the last '.' of the last path part.
    const size_t part = fileName.find_last_of(u"/\\");
    const size_t dot = fileName.rfind(u'.');
    const bool hasExtension = dot != std::u16string::npos && (part == std::u16string::npos || dot > part);
    return (hasExtension ? fileName.substr(0, dot) : fileName) + u"." + kNativeExtension;
}

bool DrDrawing::WriteNativeTag(CWvStream& stream) {
    char tag[kNativeTagSize + 1];
    std::snprintf(tag, sizeof tag, "DRD%04d", kNativeVersion);
    return stream.Write(tag, kNativeTagSize, kWvBytes);
}

void DrDrawing::WriteHeader(CWvStream& s) {
    const DrDrawingSettings& st = m_settings;
    s.WriteString(GetUidText());
    s.WriteString(m_description);
    for (int32_t v : m_userInts) s.WriteInt32(v);
    for (double v : m_userDoubles) s.WriteDouble(v);
    for (const auto& text : m_userStrings) s.WriteString(text);
    s.WriteInt32(int32_t(m_blob.size()));
    if (!m_blob.empty()) s.Write(m_blob.data(), m_blob.size(), kWvBytes);
    for (int32_t c : {st.modelCursorColor, st.modelForegroundColor, st.modelBackgroundColor, st.paperCursorColor,
                      st.paperForegroundColor, st.paperSheetColor})
        s.WriteInt32(c);
    s.WriteInt32(0);
    s.WriteInt32(st.paperBackgroundColor);
    s.WriteInt32(st.paperShadowColor);
    s.WriteInt32(st.clipColor);
    s.WriteFloat(float(st.furtherValue));
    s.WriteInt16(int16_t(st.pointDisplayMode));
    s.WriteFloat(float(st.pointSize));
    s.WriteByte(uint8_t(st.angularUnits));
    s.WriteDouble(st.angleBase);
    s.WriteByte(st.angleDirection ? 1 : 0);
    s.WriteByte(uint8_t(st.angularPrecision));
    s.WriteInt32(m_color);
    s.WriteInt32(m_fillColor);
    s.WriteInt16(int16_t(m_currentWidth));
    s.WriteInt16(int16_t(m_defaultWidth));
    s.WriteDouble(m_widthScale);
    s.WriteByte(uint8_t(m_widthDisplayMode));
    s.WriteFloat(float(m_linetypeScale));
    s.WriteByte(uint8_t(m_barcodeType));
    s.WriteByte(m_solidBarcodes);
    s.WriteByte(0);
    s.WriteByte(uint8_t(st.insertionUnits));
    s.WriteByte(uint8_t(st.linearUnits));
    s.WriteByte(uint8_t(st.linearPrecision));
    s.WriteByte(st.layoutViewsLinked);
    s.WriteByte(uint8_t(st.mlineJustification));
    s.WriteFloat(float(st.mlineScale));
    s.WriteInt16(int16_t(st.textCurveResolution));
    s.WriteInt16(int16_t(st.circleResolution));
    s.WriteInt16(int16_t(st.splineResolution));
    s.WriteByte(st.explodeArcs ? 1 : 0);
    s.WriteByte(st.explodeBulgePolylines ? 1 : 0);
    s.WriteByte(st.explodeSimplePolylines);
    s.WriteByte(st.explodeTrueTypeText);
    m_grid.WriteStored(s);
    m_osnap.WriteStored(s);
    m_polar.WriteStored(s);
    m_rectSnap.WriteStored(s);
    s.WriteDouble(m_minPixelSize);
    s.WriteDouble(m_viewLimits.xmin);
    s.WriteDouble(m_viewLimits.ymin);
    s.WriteDouble(m_viewLimits.xmax);
    s.WriteDouble(m_viewLimits.ymax);
    s.WriteByte(m_viewLimitsOn);
    for (int i = 0; i < 3; ++i) s.WriteByte(0);
    s.WriteDouble(50.0);
    s.WriteByte(uint8_t(m_gripsMode));
    s.WriteByte(0);
    s.WriteDouble(0.0);
    s.WriteDouble(0.0);
    s.WriteByte(0);
    s.WriteByte(m_extentsWithHidden);
}

bool DrDrawing::WriteTables(CWvStream& s) {
    if (!WriteTable(s, *m_linetypes) || !WriteTable(s, *m_layers)) return false;
    m_layers->WriteStates(s);
    return WriteTable(s, *m_textStyles) && WriteTable(s, *m_pntStyles) && WriteTable(s, *m_dimStyles) &&
           WriteTable(s, *m_mlineStyles) && WriteRecords(s, *m_images) && WriteTable(s, *m_fillings);
}

bool DrDrawing::WriteNative(CWvStream& s, const void* preview, int32_t previewSize) {
    if (!WriteNativeTag(s) || s.HasError()) return false;
    WritePreview(s, preview, previewSize);
    if (s.HasError()) return false;
    WriteHeader(s);
    if (!WriteTables(s)) return false;

    const int64_t total = m_blocks->CountEntitiesToSave();
    s.WriteInt32(int32_t(total));
    if (m_progress) ReportProgress(2, total, nullptr);
    s.WriteInt32(m_blocks->CountSaved());
    for (DrDbBlock* b = m_blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b))
        if (!b->IsDeleted() && !b->WriteToStream(s)) return false;

    if (m_currentLayout) {
        WriteObjectId(s, m_currentLayout->m_id);
        const CGeRect& view = m_currentLayout->GetViewRect();
        for (double v : {view.xmin, view.ymin, view.xmax, view.ymax}) s.WriteFloat(float(v));
    } else {
        WriteObjectId(s, 0);
    }
    s.WriteInt32(0);
    DrTerrainSection* terrain = DatabaseHooks().terrainSection;
    if (terrain && terrain->HasPoints()) {
        s.WriteByte(1);
        terrain->Write(s);
    } else {
        s.WriteByte(0);
    }
    return !s.HasError();
}

uint64_t DrDrawing::GetNativeSize(void* buffer, uint64_t capacity) {
    CWvStream s;
    if (!s.OpenMemory(buffer, buffer ? capacity : 1)) return 0;
    const bool failed = !WriteNative(s, nullptr, 0) || s.HasError();
    const uint64_t n = s.Close();
    if (!buffer) return n + kMemoryImageSpare;
    if (failed) return 0;
    // The answer counts the spare bytes past the image, and callers keep
    // that many: those in the buffer are zeroed, so no byte of the answered
    // length is left from the caller's memory. A whole image ends below the
    // capacity.
    std::memset(static_cast<uint8_t*>(buffer) + n, 0, size_t(std::min(capacity - n, kMemoryImageSpare)));
    return n + kMemoryImageSpare;
}

bool DrDrawing::SaveFile(const char16_t* fileName, const void* preview, int32_t previewSize, char16_t* message,
                         DrProgressBox* progress) {
    if (message) message[0] = 0;
    if (!fileName || !fileName[0]) return false;
    SetLastFileError(0);
    // The name the drawing keeps is the name written: a longer one would be
    // cut, and the next save would write over another file.
    if (const int error = LongFileNameError(fileName, kFileNameMax)) {
        SetLastFileError(error);
        return false;
    }
    m_progress = progress;
    // The box is the caller's: the drawing lets go of it however the save ends.
    struct LetGo {
        DrProgressBox*& box;
        ~LetGo() { box = nullptr; }
    } letGo{m_progress};
    if (m_progress) ReportProgress(0, 0, fileName);
    bool ok = false;
    if (IsNativeExtension(fileName)) {
        // The drawing goes into a temporary file beside the old one, which it
        // replaces only when every byte is written: a failed save leaves the
        // old file whole.
        FileReplacement replacement;
        const std::u16string temporary = BeginReplacement(replacement, fileName);
        CWvStream s;
        if (s.OpenWrite(temporary.c_str(), false)) {
            ok = WriteNative(s, preview, previewSize);
            s.Close();
            ok = ok && !s.HasError();
        }
        ok = replacement.Commit(ok);
    } else if (DrPlugFileRegistry* plugins = DatabaseHooks().plugFiles) {
        DrPlugFileInterface iface;
        if (plugins->Find(kPlugExport, GetFileExt(fileName), iface) && iface.exportFn) {
            // Whatever the plug-in does to the engine-wide settings does not last.
            const DrDrawingSettings saved = EngineDrawingSettings();
            ok = iface.exportFn(iface.index, this, fileName, preview, previewSize, PlugProgressCallback, message) != 0;
            EngineDrawingSettings() = saved;
        }
    }
    if (ok) {
        m_modified = 0;
        SetFileName(fileName);
        if (DrRecentFileHook remember = DatabaseHooks().recentFile) remember(fileName, GetRecentFilesFlag());
    }
    if (m_progress) ReportProgress(0, 0, fileName);
    return ok;
}
