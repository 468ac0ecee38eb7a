#include "view/DrBlockExport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "base/Win32Files.h"  // NewFilesLikeFile
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrRecordHandle.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEvents.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DibFormat.h"
#include "view/DrBmpFileSink.h"
#include "view/DrWindowParts.h"

namespace {

std::string& SvgResult() {
    static std::string text;
    return text;
}

enum class Output { File, Memory, Svg };

struct ExportRequest {
    Output output = Output::File;
    const char16_t* fileName = nullptr;
    void* buffer = nullptr;
    const char* svgFile = nullptr;
    int32_t renderMode = 0;
    uint8_t svgFlag = 0;
    double strokeScale = 1.0;
};

// The last size query (a memory export without a buffer): its arguments and
// its answer. A buffer export with the same arguments never writes more than
// the host was told to make room for.
struct SizeQuery {
    const void* block = nullptr;
    DrBlockExportRect rect;
    int32_t size = 0;
};

SizeQuery& LastSizeQuery() {
    static SizeQuery query;
    return query;
}

bool SameRequest(const SizeQuery& q, const void* block, const DrBlockExportRect& r) {
    return q.block == block && q.rect.x1 == r.x1 && q.rect.y1 == r.y1 && q.rect.x2 == r.x2 && q.rect.y2 == r.y2 &&
           q.rect.width == r.width && q.rect.height == r.height;
}

// Host events stay off while the block is regenerated and shown in the
// temporary window.
class EventsPaused {
public:
    EventsPaused() : m_was(EventsEnabled()) { SetEventsEnabled(false); }
    ~EventsPaused() { SetEventsEnabled(m_was); }
    EventsPaused(const EventsPaused&) = delete;
    EventsPaused& operator=(const EventsPaused&) = delete;

private:
    bool m_was;
};

// The packed bitmap's size: the info header and the rows.
int32_t PackedSize(const CWvDib& picture) {
    const uint64_t size = uint64_t(kDibInfoHeaderSize) + picture.GetImageSize();
    return size > uint64_t(INT32_MAX) ? 0 : int32_t(size);
}

// A memory export and the SVG render answer the packed 24-bit bitmap's size;
// a memory export with a buffer writes the bitmap there, from the rendered
// picture, when the host made room for it.
class PackedSink final : public DrPictureSink {
public:
    PackedSink(const void* handle, const DrBlockExportRect& in, const ExportRequest& request)
        : m_handle(handle), m_in(in), m_request(request) {}
    bool Take(os::HDC dc, os::HBITMAP bitmap, int width, int height) override {
        CWvDib layout;
        if (!layout.SetLayout(width, height, 24, false)) return false;
        result = PackedSize(layout);
        if (m_request.output != Output::Memory || !m_request.buffer) return true;
        if (SameRequest(LastSizeQuery(), m_handle, m_in) && result > LastSizeQuery().size) {
            result = 0;  // the drawing grew since the host asked for the size
        }
        if (result) {
            auto* out = static_cast<uint8_t*>(m_request.buffer);
            WriteDibInfoHeader(out, layout.m_header);
            if (!CopyPictureRows24(dc, bitmap, width, height, 0, uint32_t(height), out + kDibInfoHeaderSize))
                return false;
        }
        return true;
    }
    int32_t result = 0;

private:
    const void* m_handle;
    const DrBlockExportRect& m_in;
    const ExportRequest& m_request;
};

int32_t Export(const void* handle, const DrBlockExportRect& in, const ExportRequest& request, int32_t& error) {
    DrDbTableRecord* record = RecordFromHandle(handle, kTableBlock);
    if (!record) {
        error = 1;
        return 0;
    }
    error = 0;
    auto* block = static_cast<DrDbBlock*>(record);
    int32_t width = in.width, height = in.height;
    if (width <= 0 && height <= 0) return 0;
    {
        // Entities not yet regenerated have no extents of their own yet: every
        // call takes them regenerated, so the same arguments give the same
        // picture, as the window would regenerate them when it shows the block.
        const EventsPaused paused;
        block->RegenMarked();
    }
    CGeRect rect;
    rect.SetFromCorners(in.x1, in.y1, in.x2, in.y2);
    if (rect.IsZero()) {
        rect = block->GetExtentsOrDefault();
        rect.Scale(1.01);
    }
    const double dy = rect.ymax - rect.ymin;
    // A flat rectangle has no height to follow: its aspect would ask for a
    // picture a thousand million pixels wide.
    if (width < 1 && !(dy > 0.0)) return 0;
    const double aspect = dy > 0.0 ? (rect.xmax - rect.xmin) / dy : 1e9;
    if (width < 1) {
        const double w = std::trunc(height * aspect + 0.5);
        if (!(w >= 1.0 && w <= double(INT32_MAX))) return 0;
        width = int32_t(w);
    } else if (height < 1) {
        const double h = std::trunc(width / aspect + 0.5);
        height = h > double(INT32_MAX) ? INT32_MAX : int32_t(h);
    }

    const bool svg = request.output == Output::Svg;
    os::HWND focus = os::GetFocus();
    // The export's window raises no events, from its making to its end: the
    // host would make its custom commands for it and never see them go.
    const EventsPaused paused;
    auto* window = new DrWindow(nullptr, os::GetActiveWindow(), 0, 0, 0, width, height,
                                svg ? request.renderMode : 0, svg && request.svgFlag != 0);
    if (svg) {
        DrSvgSettings settings = window->PaintOptions().svg;
        settings.fileName = request.svgFile ? request.svgFile : "";
        settings.width = width;
        settings.height = height;
        settings.xOrigin = in.x1;
        settings.yOrigin = in.y2;
        // The picture's pixels start at the rectangle's left edge already.
        settings.xOffset = 0.0;
        settings.scale = request.strokeScale;
        window->Change().RequestSvg(settings);
    }
    const CGeRect storedView = block->GetViewRect();
    // The window paints once: the painter's index (some 50 bytes a line
    // kept, more while its grid is made) would be made for that one paint and
    // dropped with the window, so the pass walks the list instead.
    window->EntityPainter().SetPaintIndexOn(false);
    window->SetBlock(block, true);
    window->SetView(rect, true);  // refused while the view is locked
    const double u = (rect.xmax - rect.xmin) / width;

    // The export's pictures hold the drawing alone, at the resolution its
    // files always give.
    int32_t result = 0;
    // A file of the drawing is as private as the drawing; one not written
    // says so.
    const DrDrawing* drawing = block->GetDrawing();
    const NewFilesLikeFile like(drawing ? drawing->GetFileName() : nullptr);
    SetLastFileError(0);
    if (request.output == Output::File && IsBmpFileName(request.fileName)) {
        DrBmpFileSink sink(request.fileName);
        result = window->Pictures().RenderDrawingAtScale(rect, u, sink) ? 1 : 0;
    } else if (request.output == Output::File) {
        CWvDib picture;
        result =
            window->Pictures().RenderDrawingAtScale(rect, u, picture) && picture.SaveFile(request.fileName) ? 1 : 0;
    } else {
        PackedSink sink(handle, in, request);
        result = window->Pictures().RenderDrawingAtScale(rect, u, sink) ? sink.result : 0;
        if (request.output == Output::Memory && !request.buffer) LastSizeQuery() = {handle, in, result};
        if (svg) SvgResult() = std::move(window->Paint().svgText);
        if (svg && window->Paint().svgFileFailed) result = 0;
    }
    if (result == 0 && LastFileError() != 0) error = kBlockExportNotWritten;
    window->SetBlock(nullptr, false);
    delete window;
    block->SetViewRect(storedView);
    if (focus && os::IsWindow(focus)) os::SetFocus(focus);
    return result;
}

}  // namespace

int32_t BlockRasterizeToFile(const void* block, const char16_t* fileName, const DrBlockExportRect& rect,
                             int32_t& error) {
    ExportRequest r;
    r.output = Output::File;
    r.fileName = fileName;
    if (!fileName) {
        error = RecordFromHandle(block, kTableBlock) ? 0 : 1;
        return 0;
    }
    return Export(block, rect, r, error);
}

int32_t BlockRasterizeToMemory(const void* block, void* buffer, const DrBlockExportRect& rect, int32_t& error) {
    ExportRequest r;
    r.output = Output::Memory;
    r.buffer = buffer;
    return Export(block, rect, r, error);
}

int32_t BlockRasterizeSvg(const void* block, const char* svgFile, const DrBlockExportRect& rect, int32_t renderMode,
                          uint8_t svgFlag, double strokeScale, int32_t& error) {
    ExportRequest r;
    r.output = Output::Svg;
    r.svgFile = svgFile;
    r.renderMode = renderMode;
    r.svgFlag = svgFlag;
    r.strokeScale = strokeScale;
    return Export(block, rect, r, error);
}

int32_t BlockGetSvgText(char* buffer) {
    std::string& text = SvgResult();
    if (!buffer) {
        const size_t need = text.size() + 1;
        return need > size_t(INT32_MAX) ? INT32_MAX : int32_t(need);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    std::string().swap(text);
    return 1;
}
