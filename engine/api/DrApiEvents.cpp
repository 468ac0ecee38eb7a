// Host events: registration, the engine-wide switch and the host's answer.
#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "database/undo/DrEvents.h"

extern "C" {

DRAPI DrHandle drEventSetProc(int32_t id, DrEventProc proc, int32_t param, void* pointer) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrEventRecord* record = GetEventRecord(id);
        if (!record) return nullptr;
        // The host's procedure takes the record as an opaque handle.
        record->SetProc(reinterpret_cast<DrEventRecordProc>(proc), param, pointer);
        return record;
    });
}

DRAPI int32_t drEventsEnable(int32_t enable) {
    return ApiCall<int32_t>(0, [enable] { return SetEventsEnabled(enable != 0) ? 1 : 0; });
}

DRAPI void drEventReturnCode(int32_t code) {
    ApiCallVoid([code] { SetEventAnswer(code); });
}

}  // extern "C"
