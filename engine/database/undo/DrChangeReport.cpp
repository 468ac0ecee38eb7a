// The change reporting of a drawing: host event first, then the undo record
// (only inside an open group with recording on), then the modified flag.
#include <cmath>

#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"

namespace {

// Infinities, NaN and magnitudes from 2147483647 up give 0, since converting them to int32_t would
// be undefined behaviour. The test is a negated less-than because a comparison with NaN is false.
// In range the fraction is dropped toward zero, so -2.7 gives -2.
int32_t Truncate(double v) {
    if (!(std::fabs(v) < 2147483647.0)) return 0;
    return int32_t(v);
}

// Raises event 135 for an entity with the fields fill sets.
template <class Fill>
void RaiseEntProp(DrDrawing* d, DrDbEntity* e, int32_t propId, Fill fill) {
    DrEventRaise raise(kEventEntPropChanged);
    // fill has to wait for this test: the record can still be null here, and an unheard change
    // should cost next to nothing.
    if (!raise.Active()) return;
    auto& data = raise.Data();
    data.drawing = d;
    data.block = e ? e->GetBlock() : nullptr;
    data.entity = e;
    data.ints[1] = propId;
    fill(raise);
    raise.Call();
}

// Called once the raise has ended, so the undo list is judged in the state the host's procedure
// left it in.
DrUndoList* Recorder(DrDrawing* d) {
    DrUndoList* undo = d->GetUndoList();
    return undo && undo->WantsRecords() ? undo : nullptr;
}

}  // namespace

void DrDrawing::EntPropChangedRef(DrDbEntity* e, int32_t propId, uint64_t oldId, uint64_t newId) {
    RaiseEntProp(this, e, propId, [&](DrEventRaise& r) {
        // The integer fields hold just the low 32 bits of each id, so 0x100000005 arrives there as
        // 5; the full ids go into oldValue and newValue.
        r.Data().ints[3] = int32_t(uint32_t(oldId));
        r.Data().ints[4] = int32_t(uint32_t(newId));
        r.Data().oldValue = oldId;
        r.Data().newValue = newId;
    });
    if (DrUndoList* undo = Recorder(this)) undo->RecordEntPropRef(e, propId, oldId, newId);
    MarkModified();
}

void DrDrawing::EntPropChangedText(DrDbEntity* e, int32_t propId, const char16_t* oldText, const char16_t* newText) {
    RaiseEntProp(this, e, propId, [&](DrEventRaise& r) {
        r.Record().SetText1(oldText);
        r.Record().SetText2(newText);
    });
    if (DrUndoList* undo = Recorder(this)) undo->RecordEntPropText(e, propId, oldText, newText);
    MarkModified();
}

void DrDrawing::EntPropChangedDouble(DrDbEntity* e, int32_t propId, double oldValue, double newValue, int32_t index) {
    RaiseEntProp(this, e, propId, [&](DrEventRaise& r) {
        r.Data().ints[2] = index;
        // Whole-number copies beside the exact values: 2.75 arrives as 2 here and unrounded in
        // doubles[1].
        r.Data().ints[3] = Truncate(oldValue);
        r.Data().ints[4] = Truncate(newValue);
        r.Data().doubles[1] = oldValue;
        r.Data().doubles[2] = newValue;
    });
    if (DrUndoList* undo = Recorder(this)) undo->RecordEntPropDouble(e, propId, oldValue, newValue, index);
    MarkModified();
}

void DrDrawing::EntPropChangedInt(DrDbEntity* e, int32_t propId, int32_t oldValue, int32_t newValue) {
    RaiseEntProp(this, e, propId, [&](DrEventRaise& r) {
        r.Data().ints[3] = oldValue;
        r.Data().ints[4] = newValue;
        r.Data().doubles[1] = oldValue;
        r.Data().doubles[2] = newValue;
    });
    if (DrUndoList* undo = Recorder(this)) undo->RecordEntPropInt(e, propId, oldValue, newValue);
    MarkModified();
}

void DrDrawing::EntPropChangedBool(DrDbEntity* e, int32_t propId, uint8_t oldValue, uint8_t newValue) {
    RaiseEntProp(this, e, propId, [&](DrEventRaise& r) {
        r.Data().ints[3] = oldValue;
        r.Data().ints[4] = newValue;
        r.Data().doubles[1] = oldValue;
        r.Data().doubles[2] = newValue;
    });
    if (DrUndoList* undo = Recorder(this)) undo->RecordEntPropBool(e, propId, oldValue, newValue);
    MarkModified();
}

void DrDrawing::EntityAdded(DrDbEntity* e, bool ownGroup, bool hostEvent) {
    if (hostEvent) {
        // The raise lives in this inner scope so that its destructor, which puts back an outer
        // event's data after a nested raise, has run before the undo record is written.
        DrEventRaise raise(kEventEntityAdded);
        if (raise.Active()) {
            DrDbBlock* block = e ? e->GetBlock() : nullptr;
            raise.Data().drawing = this;
            raise.Data().block = block;
            raise.Data().entity = e;
            // Changes the host makes to the new entity are reported as usual.
            const bool suppressed = block && block->GetEventsSuppressed();
            if (block) block->SetEventsSuppressed(false);
            raise.Call();
            // Puts back the earlier state, so a block that was recording nothing goes on recording
            // nothing after the event.
            if (block) block->SetEventsSuppressed(suppressed);
        }
    }
    if (DrUndoList* undo = GetUndoList()) {
        // A group that is already taking records gets the addition, which is then undone together
        // with the rest of that group; ownGroup makes no difference here.
        if (undo->WantsRecords()) {
            undo->RecordAddEntity(e);
        } else if (ownGroup && undo->IsRecording()) {
            // Recording is on but no group takes records, so the addition gets a group of its own
            // and becomes a single undo step.
            undo->BeginGroup();
            undo->RecordAddEntity(e);
            undo->EndGroup();
        }
    }
    MarkModified();
}

void DrDrawing::DrwPropChangedInt(int32_t propId, int32_t oldValue, int32_t newValue) {
    {
        DrEventRaise raise(kEventDrwPropChanged);
        if (raise.Active()) {
            auto& data = raise.Data();
            data.drawing = this;
            data.ints[1] = propId;
            data.ints[3] = oldValue;
            data.ints[4] = newValue;
            data.doubles[1] = oldValue;
            data.doubles[2] = newValue;
            raise.Call();
        }
    }
    if (DrUndoList* undo = Recorder(this)) undo->RecordDrwPropInt(propId, oldValue, newValue);
    MarkModified();
}

void DrDrawing::DrwPropChangedDouble(double oldValue, double newValue) {
    {
        DrEventRaise raise(kEventDrwPropChanged);
        if (raise.Active()) {
            auto& data = raise.Data();
            data.drawing = this;
            // The property id is fixed, which is why neither this method nor RecordDrwPropDouble
            // takes one.
            data.ints[1] = 3064;
            data.ints[3] = Truncate(oldValue);
            data.ints[4] = Truncate(newValue);
            data.doubles[1] = oldValue;
            data.doubles[2] = newValue;
            raise.Call();
        }
    }
    if (DrUndoList* undo = Recorder(this)) undo->RecordDrwPropDouble(oldValue, newValue);
    MarkModified();
}

// Raises no event, so the host's answer code keeps its value from the last raise. The caller must
// keep the size from before the resize, as that is what the record is given.
void DrDrawing::ImageResized(DrDbEntity* image, const DrImageSize& oldSize) {
    if (DrUndoList* undo = Recorder(this)) undo->RecordResizeImage(image, oldSize);
    MarkModified();
}
