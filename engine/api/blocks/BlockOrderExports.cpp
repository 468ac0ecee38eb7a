// Exported ordering functions of a block's entity list: grouping by layer in
// the order of the layer table, sorting by the hosts' 64-bit sort keys, the
// travel between a layer's entities in list order. Reordering detaches and
// appends the entities again: handles, the selection, the extents and the
// undo history stay as they were.
#include <cstddef>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/ApiCreateState.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/props/UnitText.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "environment/DrEnvironment.h"
#include "ui/msgbox.h"

namespace {

// The native window of a CAD window handle or a native window handle; null
// for anything else.
os::HWND NativeWindow(DrHandle handle) {
    if (!handle) return nullptr;
    if (const os::HWND area = ApiWindowHwnd(handle)) return area;
    auto* hwnd = static_cast<os::HWND>(handle);
    return os::IsWindow(hwnd) ? hwnd : nullptr;
}

// The layer handle given, or the drawing's current layer for NULL; null when
// that is no table record.
DrDbTableRecord* LayerOrCurrent(DrDbBlock& block, DrHandle hLayer) {
    if (hLayer) return ApiTableRecord(hLayer);
    DrDrawing* d = block.GetDrawing();
    DrDbLayerTable* layers = d ? d->GetLayerTable() : nullptr;
    return layers ? layers->GetCurrentLayer() : nullptr;
}

int32_t GroupByLayer(DrHandle hBlock, DrHandle hParentWnd) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0;
        block->OrderEntities(true, NativeWindow(hParentWnd));
        return 1;
    });
}

}  // namespace

extern "C" {

int32_t drBlockSortEnts(DrHandle hBlock, int32_t byLayer, DrHandle hParentWnd) {
    if (byLayer) return GroupByLayer(hBlock, hParentWnd);
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0;
        block->OrderEntities(false);
        return 1;
    });
}

int32_t drBlockOrderByLayers(DrHandle hBlock, DrHandle hParentWnd) { return GroupByLayer(hBlock, hParentWnd); }

int32_t drBlockSortEnts2(DrHandle hBlock, const DrSortPair* pairs, int32_t count) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0;
        // The unused pairs in the caller's order; a matched pair leaves it,
        // so pairs given in list order are matched at the front.
        std::vector<const DrSortPair*> open;
        if (pairs && count > 0) {
            open.reserve(size_t(count));
            for (int32_t i = 0; i < count; ++i) open.push_back(pairs + i);
        }
        size_t front = 0;
        for (DrDbEntity* e = block->GetFirstEntity(); e && front < open.size(); e = e->Next()) {
            for (size_t i = front; i < open.size(); ++i) {
                if (!open[i] || open[i]->id != e->GetId()) continue;
                e->SetOrderKey(int64_t(open[i]->key));
                open[i] = nullptr;
                while (front < open.size() && !open[front]) ++front;
                break;
            }
        }
        block->OrderEntities(false);
        return 1;
    });
}

double drBlockGetJumpsLen(DrHandle hBlock, DrHandle hLayer, DrHandle hWnd) {
    return ApiCall<double>(0.0, [=]() -> double {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0.0;
        DrDbTableRecord* layer = LayerOrCurrent(*block, hLayer);
        if (!layer) return 0.0;
        const double length = block->LayerPathLength(layer);
        if (os::HWND owner = NativeWindow(hWnd)) {
            char16_t number[kUnitTextCapacity] = {};
            if (DrDrawing* d = block->GetDrawing()) DistanceToText(d->GetSettings(), length, number, kUnitTextCapacity);
            const char16_t* name = layer->GetDisplayName();
            std::u16string text = u"Jumps Length = ";
            text += number;
            text += u"\nLayer: '";
            text += name ? name : u"";
            text += u"'";
            os::MessageBox(owner, text.c_str(), Environment().appName.c_str(), os::MB_OK | os::MB_ICONINFORMATION);
        }
        return length;
    });
}

int32_t drBlockSortTSP(DrHandle hBlock, DrHandle hLayer) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return 0;
        return LayerOrCurrent(*block, hLayer) ? 1 : 0;
    });
}

}  // extern "C"
