// The property accessors and their dispatch by id range and handle kind.
#include <string>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/DrPropDispatch.h"
#include "api/DrPropValue.h"
#include "api/paint/CMpgon.h"
#include "api/tin/TinApi.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/props/DrPropSlots.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/refs/DrAttrib.h"
#include "tin/CTinModel.h"
#include "view/CPaintObjects.h"

namespace {

// With a null handle, GetProp answers ids 24, 3003, 3251 and 3252 before it clears the slots or
// looks for a property owner.
constexpr int kIdParkedText = 24;
constexpr int kIdXDataText = 3003;
constexpr int kIdXDataSize = 3251;
constexpr int kIdXDataPointer = 3252;
constexpr int kIdAttribValue = 5505;

// The object a row works on, or null when the handle is not of its kind.
using Identify = void* (*)(void* handle);

// identify hands its result to put and get as a void pointer, so both must cast back to the same
// type identify returned before going on to a derived class.
struct Row {
    int first;
    int last;
    Identify identify;
    int (*put)(void* object, int id, int kind);
    bool (*get)(void* object, int id, int kind);
};

template <DrPropHandler DrPropHandlers::*slot>
int HandlerPut(void* object, int id, int kind) {
    // The slot is looked up on each call, so a handler installed after start still takes effect.
    // An empty slot answers 0, as an unknown id does.
    const DrPropHandler& h = PropHandlers().*slot;
    return h.put && h.put(object, id, kind) ? 1 : 0;
}

template <DrPropHandler DrPropHandlers::*slot>
bool HandlerGet(void* object, int id, int kind) {
    const DrPropHandler& h = PropHandlers().*slot;
    return h.get && h.get(object, id, kind);
}

int NoPut(void*, int, int) { return 0; }

void* AsDrawing(void* h) { return ApiDrawing(h); }
void* AsTableRecord(void* h) { return ApiTableRecord(h); }
void* AsEntity(void* h) { return ApiEntity(h); }
void* AsEventRecord(void* h) { return ApiEventRecord(h); }
template <uint16_t tag>
void* AsTagged(void* h) { return ApiClassObject(h, tag); }
template <DrLiveKind kind, uint32_t magic>
void* AsMagic(void* h) { return ApiMagicObject(h, kind, magic); }
void* AsFont(void* h) {
    // Ids 601 to 629 serve two classes, so either tag is accepted and the handler gets the object
    // without being told which one matched.
    if (void* font = ApiClassObject(h, DR_TAG_FONT)) return font;
    return ApiClassObject(h, DR_TAG_FONT_ENTRY);
}
void* AsPaintImage(void* h) { return CPaintImage::IsImage(h) ? h : nullptr; }
void* AsPanel(void* h) {
    if (void* w = ApiMagicObject(h, DrLiveKind::Cmdwin, uint32_t(DR_TAG_CMD_WINDOW))) return w;
    return ApiMagicObject(h, DrLiveKind::PropWindow, uint32_t(DR_TAG_PROP_WINDOW));
}
// Accepts the handle as it is. A null one does not get this far, because PutProp and GetProp deal
// with it before they search the rows.
void* AsAny(void* h) { return h; }
// A multipolygon is an engine object with its check word kept in the object:
// the live-handle set tells it.
void* AsMpgon(void* h) { return MpgonFromHandle(h); }
void* AsWindow(void* h) { return ApiWindow(h); }
// Terrain points and triangles are records of the model, not objects.
void* AsTinPoint(void* h) { return TinApiPoint(h); }
void* AsTinTrian(void* h) { return TinApiTrian(h); }

// Narrowed to 16 bits to match the tag type that ApiClassObject compares.
constexpr uint16_t kCommandTag = uint16_t(int16_t(DR_TAG_COMMAND));

// In this order: the first row whose range holds the id and whose kind the
// handle has decides.
const Row kRows[] = {
    {3001, 3299, AsDrawing,
     [](void* o, int id, int kind) { return static_cast<DrDrawing*>(o)->SetPropValue(id, SlotsPut(kind)) ? 1 : 0; },
     [](void* o, int id, int) {
         // The object fills a DrPropValue and SlotsAnswer carries it to the shared slots, where
         // the exported getters read it. The other rows with a GetPropValue or GetProp member work
         // the same way.
         return SlotsAnswer([&](DrPropValue& v) { return static_cast<DrDrawing*>(o)->GetPropValue(id, v); });
     }},
    {4000, 4999, AsTableRecord,
     [](void* o, int id, int kind) {
         return static_cast<DrDbTableRecord*>(o)->SetPropValue(id, SlotsPut(kind)) ? 1 : 0;
     },
     [](void* o, int id, int) {
         return SlotsAnswer([&](DrPropValue& v) { return static_cast<DrDbTableRecord*>(o)->GetPropValue(id, v); });
     }},
    {4000, 4999, AsPaintImage, NoPut, HandlerGet<&DrPropHandlers::paintImage>},
    {5001, 9999, AsEntity,
     [](void* o, int id, int kind) { return static_cast<DrDbEntity*>(o)->SetPropValue(id, SlotsPut(kind)) ? 1 : 0; },
     [](void* o, int id, int) {
         return SlotsAnswer([&](DrPropValue& v) { return static_cast<DrDbEntity*>(o)->GetPropValue(id, v); });
     }},
    {5001, 9999, AsTagged<DR_TAG_ATTRIBUTE>,
     [](void* o, int id, int kind) {
         // An attribute takes a put of its value alone; other ids in the range answer 0 without
         // reaching the object, though all of them can be asked for. The cast goes through
         // CWvObject because that is the type AsTagged returned.
         return id == kIdAttribValue &&
                        static_cast<DrAttrib*>(static_cast<CWvObject*>(o))->SetPropValue(id, SlotsPut(kind))
                    ? 1
                    : 0;
     },
     [](void* o, int id, int) {
         return SlotsAnswer(
             [&](DrPropValue& v) { return static_cast<DrAttrib*>(static_cast<CWvObject*>(o))->GetPropValue(id, v); });
     }},
    {10001, 10040, AsTagged<DR_TAG_VERTEX>,
     [](void* o, int id, int kind) {
         return static_cast<DrVertex*>(static_cast<CWvObject*>(o))->SetProp(id, SlotsPut(kind)) ? 1 : 0;
     },
     [](void* o, int id, int) {
         return SlotsAnswer(
             [&](DrPropValue& v) { return static_cast<DrVertex*>(static_cast<CWvObject*>(o))->GetProp(id, v); });
     }},
    {10041, 10070, AsTagged<DR_TAG_RPLAN_VERTEX>, NoPut, HandlerGet<&DrPropHandlers::rplanVertex>},
    {12001, 12999, AsEventRecord,
     [](void* o, int id, int kind) { return static_cast<DrEventRecord*>(o)->SetPropValue(id, SlotsPut(kind)) ? 1 : 0; },
     [](void* o, int id, int) {
         return SlotsAnswer([&](DrPropValue& v) { return static_cast<DrEventRecord*>(o)->GetPropValue(id, v); });
     }},
    {301, 499, AsWindow, HandlerPut<&DrPropHandlers::window>, HandlerGet<&DrPropHandlers::window>},
    {601, 629, AsFont, NoPut, HandlerGet<&DrPropHandlers::font>},
    {631, 649, AsMpgon, NoPut, HandlerGet<&DrPropHandlers::multipolygon>},
    {2001, 2050, AsTagged<kCommandTag>, HandlerPut<&DrPropHandlers::command>, HandlerGet<&DrPropHandlers::command>},
    {1801, 1870, AsAny, HandlerPut<&DrPropHandlers::tinModel>, HandlerGet<&DrPropHandlers::tinModel>},
    {701, 730, AsTinPoint, HandlerPut<&DrPropHandlers::tinPoint>, HandlerGet<&DrPropHandlers::tinPoint>},
    {731, 800, AsTinTrian, HandlerPut<&DrPropHandlers::tinTriangle>, HandlerGet<&DrPropHandlers::tinTriangle>},
    {1881, 1890, AsMagic<DrLiveKind::GridTrans, uint32_t(DR_TAG_GRID_TRANSFORM)>, NoPut,
     HandlerGet<&DrPropHandlers::gridTransform>},
    {501, 519, AsMagic<DrLiveKind::Statbar, uint32_t(DR_TAG_STATUS_BAR)>, HandlerPut<&DrPropHandlers::statusBar>,
     HandlerGet<&DrPropHandlers::statusBar>},
    {10901, 10910, AsAny, HandlerPut<&DrPropHandlers::xdataBuilder>, HandlerGet<&DrPropHandlers::xdataBuilder>},
    {11001, 11999, AsPanel, HandlerPut<&DrPropHandlers::panels>, HandlerGet<&DrPropHandlers::panels>},
};

// Finds the row for an id and handle, and leaves the identified object in object. Ranges may
// repeat: with an attribute handle and id 5505, the entity row matches the range but its identify
// gives null, so the search goes on to the attribute row.
const Row* FindRow(void* handle, int id, void*& object) {
    for (const Row& row : kRows) {
        // The range is tested first, so a handle is examined just for rows that could serve the
        // id.
        if (id < row.first || id > row.last) continue;
        if ((object = row.identify(handle))) return &row;
    }
    return nullptr;
}

// Must stay equal to the terrain model's range in kRows: this test serves a null handle, that row
// any other handle.
bool IsTinModelId(int id) { return id >= 1801 && id <= 1870; }

}  // namespace

DrPropHandlers& PropHandlers() {
    // Built once, on the first call. The terrain model and point handlers are set here; the
    // remaining slots are left for other code to fill through the returned reference.
    static DrPropHandlers handlers = [] {
        DrPropHandlers h;
        // The engine's one terrain model; the handle is not looked at.
        h.tinModel.get = [](void*, int id, int) {
            return SlotsAnswer([&](DrPropValue& v) { return TinModel().GetPropValue(id, v); });
        };
        h.tinModel.put = [](void*, int id, int kind) { return TinModel().SetPropValue(id, SlotsPut(kind)) != 0; };
        h.tinPoint.get = TinApiPointGet;
        h.tinPoint.put = TinApiPointPut;
        return h;
    }();
    return handlers;
}

// One buffer for the whole engine. Ids 3251 and 3252 report its size and address, and the address
// holds just until the vector is next resized or reassigned.
std::vector<uint8_t>& DrawingXData() {
    static std::vector<uint8_t> data;
    return data;
}

// The value must already be in the slot that matches kind, as the drPropPut functions arrange
// before they call. A null handle means an engine-wide property. The result is 0 when no row fits
// or the owner refuses the value.
int PutProp(void* handle, int id, int kind) {
    if (!handle) {
        if (IsTinModelId(id)) return HandlerPut<&DrPropHandlers::tinModel>(nullptr, id, kind);
        return EnginePutProp(id, kind);
    }
    void* object = nullptr;
    const Row* row = FindRow(handle, id, object);
    return row ? row->put(object, id, kind) : 0;
}

// Leaves the answer in the shared slots and returns whether there was one. Ids answered from the
// slots' present content must come before Clear, which would otherwise wipe the text they report.
int GetProp(void* handle, int id, int kind) {
    DrPropSlots& slots = PropSlots();
    if (!handle) {
        // Answered from what the slots already hold.
        if ((id == kIdParkedText || id == kIdXDataText) && kind == kPropString) return 1;
        if (id == kIdXDataSize && kind == kPropInt) {
            slots.intValue = int32_t(DrawingXData().size());
            return 1;
        }
        if (id == kIdXDataPointer && kind == kPropHandle) {
            // An empty vector's data() need not be null, so the empty case is spelled out.
            slots.handleValue = DrawingXData().empty() ? nullptr : DrawingXData().data();
            return 1;
        }
    }
    // Most exported getters ignore the result and return the slot itself. Clearing first makes a
    // failed get yield the cleared value and not what an earlier call left there.
    slots.Clear();
    if (!handle) {
        if (IsTinModelId(id)) return HandlerGet<&DrPropHandlers::tinModel>(nullptr, id, kind) ? 1 : 0;
        return EngineGetProp(id, kind) ? 1 : 0;
    }
    void* object = nullptr;
    const Row* row = FindRow(handle, id, object);
    return row && row->get(object, id, kind) ? 1 : 0;
}

extern "C" {

DRAPI int32_t drPropPutBool(DrHandle h, int32_t id, int32_t value) {
    return ApiCall<int32_t>(0, [=] {
        PropSlots().boolValue = value != 0;
        // The integer slot is set as well, so an owner that reads the value as an integer finds 0
        // or 1. A value of 5 becomes true and 1.
        PropSlots().intValue = value != 0 ? 1 : 0;
        return PutProp(h, id, kPropBool);
    });
}

DRAPI int32_t drPropPutInt(DrHandle h, int32_t id, int32_t value) {
    return ApiCall<int32_t>(0, [=] {
        PropSlots().intValue = value;
        return PutProp(h, id, kPropInt);
    });
}

DRAPI int32_t drPropPutHandle(DrHandle h, int32_t id, DrHandle value) {
    return ApiCall<int32_t>(0, [=] {
        PropSlots().handleValue = value;
        return PutProp(h, id, kPropHandle);
    });
}

DRAPI int32_t drPropPutFloat(DrHandle h, int32_t id, double value) {
    return ApiCall<int32_t>(0, [=] {
        PropSlots().doubleValue = value;
        return PutProp(h, id, kPropDouble);
    });
}

DRAPI int32_t drPropPutStr(DrHandle h, int32_t id, const char16_t* text) {
    return ApiCall<int32_t>(0, [=] {
        PropSlots().SetString(text);
        // Parking needs no owner: the text simply stays in the string slot. Putting "abc" with a
        // null handle and id 24, then getting the same id as a string, returns "abc", as long as
        // no call between them clears or overwrites the slot.
        if (!h && id == kIdParkedText) return 1;
        return PutProp(h, id, kPropString);
    });
}

DRAPI int32_t drPropGetBool(DrHandle h, int32_t id) {
    return ApiCall<int32_t>(0, [=] {
        // The result is dropped: an unknown id or a handle of the wrong kind shows as the cleared
        // value, which a caller cannot tell from a real answer of that value.
        GetProp(h, id, kPropBool);
        return PropSlots().boolValue ? 1 : 0;
    });
}

DRAPI int32_t drPropGetInt(DrHandle h, int32_t id) {
    return ApiCall<int32_t>(0, [=] {
        GetProp(h, id, kPropInt);
        return PropSlots().intValue;
    });
}

DRAPI DrHandle drPropGetHandle(DrHandle h, int32_t id) {
    return ApiCall<DrHandle>(nullptr, [=] {
        GetProp(h, id, kPropHandle);
        return PropSlots().handleValue;
    });
}

DRAPI double drPropGetFloat(DrHandle h, int32_t id) {
    return ApiCall<double>(0.0, [=] {
        GetProp(h, id, kPropDouble);
        return PropSlots().doubleValue;
    });
}

DRAPI const char16_t* drPropGetStr(DrHandle h, int32_t id) {
    return ApiCall<const char16_t*>(PropSlots().stringValue, [=] {
        GetProp(h, id, kPropString);
        // This is the slot's own buffer, not a copy. The next property call may overwrite it, so
        // the caller must take the text before that.
        return static_cast<const char16_t*>(PropSlots().stringValue);
    });
}

DRAPI int32_t drPropGetStr2(DrHandle h, int32_t id) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        // Returns the length in 16-bit units and leaves the text in the slot for drPropGetChar. A
        // failed get and an empty text both give 0.
        if (!GetProp(h, id, kPropString)) return 0;
        return int32_t(std::char_traits<char16_t>::length(PropSlots().stringValue));
    });
}

DRAPI char16_t drPropGetChar(int32_t index) {
    // Reads the slot without a new get, so a host can call drPropGetStr2 for a length n and then
    // fetch indexes 0 to n - 1. An index outside the buffer gives the zero character.
    if (index < 0 || index >= int32_t(DrPropSlots::kStringCapacity)) return 0;
    return PropSlots().stringValue[index];
}

}  // extern "C"
