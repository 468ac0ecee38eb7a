/*
 * Turns the untyped handles given to the exported functions into typed pointers, with null as the
 * sign of refusal. Class objects, drawings and magic-word objects are looked up in the live-handle
 * set here, while table records, event records and windows go to lookups of their own. ApiEntity
 * builds on ApiClassObject, and ApiWindowHwnd goes on from the window to its frame.
 */
#include "api/DrApiHandles.h"

#include <cstring>

#include "base/CWvObject.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/tables/DrRecordHandle.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEvents.h"
#include "view/DrWindow.h"
#include "view/DrWindowFrame.h"

CWvObject* ApiClassObject(const void* handle, uint16_t tag) {
    if (!DrLiveHandles::Contains(handle, DrLiveKind::ClassObject)) return nullptr;
    // The handle must be the address of the CWvObject part itself, since a cast from void cannot
    // adjust it.
    auto* object = static_cast<CWvObject*>(const_cast<void*>(handle));
    return object->m_tag == tag ? object : nullptr;
}

DrDrawing* ApiDrawing(const void* handle) {
    if (!DrLiveHandles::Contains(handle, DrLiveKind::Drawing)) return nullptr;
    auto* drawing = static_cast<DrDrawing*>(const_cast<void*>(handle));
    return drawing->IsValid() ? drawing : nullptr;
}

DrDbTableRecord* ApiTableRecord(const void* handle, int32_t type) { return RecordFromHandle(handle, type); }

DrDbEntity* ApiEntity(const void* handle, int32_t type) {
    CWvObject* object = ApiClassObject(handle, kEntityTag);
    if (!object) return nullptr;
    auto* entity = static_cast<DrDbEntity*>(object);
    // Type 0 is compared like any other type; a negative one accepts every entity.
    return type < 0 || entity->GetType() == type ? entity : nullptr;
}

DrEventRecord* ApiEventRecord(const void* handle) {
    return DrEventRecord::FromHandle(const_cast<void*>(handle));
}

void* ApiMagicObject(const void* handle, DrLiveKind kind, uint32_t magic) {
    if (!DrLiveHandles::Contains(handle, kind)) return nullptr;
    uint32_t word;
    // Copied as bytes, because the object's class is not known here.
    std::memcpy(&word, handle, sizeof word);
    return word == magic ? const_cast<void*>(handle) : nullptr;
}

void*& ApiCurrentWindow() {
    static void* window = nullptr;
    return window;
}

DrWindow* ApiWindow(void* handle) { return DrWindow::FromHandle(handle); }

os::HWND ApiWindowHwnd(void* handle) {
    const DrWindow* window = DrWindow::FromHandle(handle);
    return window ? window->Frame().hwnd : nullptr;
}
