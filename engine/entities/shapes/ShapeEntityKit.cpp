#include "entities/shapes/ShapeEntityKit.h"

#include <cmath>

#include "base/CWvList.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "entities/basic/DrPropText.h"

namespace {
DrShapeChangeSink*& Sink() {
    static DrShapeChangeSink* sink = nullptr;
    return sink;
}
DrShapeTarget& Target() {
    static DrShapeTarget target;
    return target;
}
}  // namespace

void SetShapeChangeSink(DrShapeChangeSink* sink) { Sink() = sink; }
DrShapeChangeSink* GetShapeChangeSink() { return Sink(); }

bool ShpNoRecord(const DrDbEntity* e) {
    const DrDbBlock* block = e ? e->GetBlock() : nullptr;
    return block && block->GetEventsSuppressed();
}

// Each report goes to the entity's drawing (host event, undo record,
// modified flag), then to the installed sink.
void ShpReportDouble(DrDbEntity* e, int32_t id, double oldValue, double newValue, int32_t index) {
    if (ShpNoRecord(e)) return;
    if (DrDrawing* d = e->GetDrawing()) d->EntPropChangedDouble(e, id, oldValue, newValue, index);
    if (Sink()) Sink()->PropDouble(e, id, oldValue, newValue, index);
}
void ShpReportBool(DrDbEntity* e, int32_t id, bool oldValue, bool newValue) {
    if (ShpNoRecord(e)) return;
    if (DrDrawing* d = e->GetDrawing()) d->EntPropChangedBool(e, id, oldValue ? 1 : 0, newValue ? 1 : 0);
    if (Sink()) Sink()->PropBool(e, id, oldValue ? 1 : 0, newValue ? 1 : 0);
}
void ShpReportInt(DrDbEntity* e, int32_t id, int32_t oldValue, int32_t newValue) {
    if (ShpNoRecord(e)) return;
    if (DrDrawing* d = e->GetDrawing()) d->EntPropChangedInt(e, id, oldValue, newValue);
    if (Sink()) Sink()->PropInt(e, id, oldValue, newValue);
}
void ShpReportRef(DrDbEntity* e, int32_t id, uint64_t oldId, uint64_t newId) {
    if (ShpNoRecord(e)) return;
    if (DrDrawing* d = e->GetDrawing()) d->EntPropChangedRef(e, id, oldId, newId);
    if (Sink()) Sink()->PropRef(e, id, oldId, newId);
}
void ShpReportText(DrDbEntity* e, int32_t id, const char16_t* oldText, const char16_t* newText) {
    if (ShpNoRecord(e)) return;
    if (DrDrawing* d = e->GetDrawing()) d->EntPropChangedText(e, id, oldText, newText);
    if (Sink()) Sink()->PropText(e, id, oldText, newText);
}
void ShpReportAdded(DrDbEntity* e) {
    if (DrDrawing* d = e->GetDrawing()) d->EntityAdded(e, false);
    if (Sink()) Sink()->Added(e);
}

void ShpUpdateHatches(DrDbEntity* e) {
    if (e && e->HasFlag(kEntFlagHatchBoundary) && e->GetBlock()) e->GetBlock()->UpdateAssocHatches(e);
}

DrDbEntity* ShpAddEntity(DrDbBlock* block, DrDbEntity* e) {
    if (!e) return nullptr;
    if (!block || !block->AddEntity(e)) {
        delete e;
        return nullptr;
    }
    return e;
}

void SetShapeTarget(CWvList* members, DrDbBlock* block) { Target() = {members, block}; }
void ClearShapeTarget() { Target() = {}; }
const DrShapeTarget& GetShapeTarget() { return Target(); }

DrDbEntity* ShpPlaceClone(DrDbBlock* block, DrDbEntity* e) {
    if (!e) return nullptr;
    const DrShapeTarget& t = Target();
    if (t.members) {
        e->SetBlock(t.block);
        t.members->Add(e);
        return e;
    }
    return ShpAddEntity(block, e);
}

CDispBuffer& ShpScratchBuffer() {
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer();
        b->Init();
        return b;
    }();
    return *buffer;
}

namespace {
const DrDrawingSettings& SettingsOf(const DrDbEntity* e) {
    static const DrDrawingSettings defaults{};
    const DrDrawing* drawing = e ? e->GetDrawing() : nullptr;
    return drawing ? drawing->GetSettings() : defaults;
}
}  // namespace

int ShpLengthText(const DrDbEntity* e, double value, char16_t* out, size_t capacity) {
    return PropLengthText(SettingsOf(e), value, out, capacity);
}
int ShpAngleText(const DrDbEntity* e, double angle, char16_t* out, size_t capacity) {
    return PropAngleText(SettingsOf(e), angle, out, capacity);
}
int ShpIntText(int64_t value, char16_t* out, size_t capacity) { return PropIntText(value, out, capacity); }
double ShpParseNumber(const char16_t* text) { return PropParseNumber(text); }
int32_t ShpParseInt(const char16_t* text) { return PropParseInt(text); }
double ShpParseAngle(const DrDbEntity* e, const char16_t* text) {
    return PropParseDirectionNormalized(SettingsOf(e), text);
}
