#include "entities/shapes/ShapeEntityKit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/CWvList.h"
#include "database/CDispBuffer.h"
#include "database/DrDbBlock.h"
#include "database/DrDbEntity.h"
#include "database/DrDrawing.h"
#include "database/DrDrawingSettings.h"
#include "database/UnitText.h"
#include "base/TextFormat.h"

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
// The leading ASCII part of a UTF-16 text (at most 63 characters).
void Narrow(const char16_t* text, char* out, size_t capacity) {
    size_t n = 0;
    if (text) {
        for (; text[n] && n + 1 < capacity; ++n) out[n] = text[n] < 128 ? char(text[n]) : '?';
    }
    out[n] = 0;
}
}  // namespace

int ShpLengthText(const DrDbEntity* e, double value, char16_t* out, size_t capacity) {
    return DistanceToText(SettingsOf(e), value, out, capacity);
}
int ShpAngleText(const DrDbEntity* e, double angle, char16_t* out, size_t capacity) {
    return AngleToText(SettingsOf(e), angle, kAngleDrawingUnit, true, out, capacity);
}
int ShpIntText(int64_t value, char16_t* out, size_t capacity) {
    return FormatText(out, capacity, u"%lld", static_cast<long long>(value));
}
double ShpParseNumber(const char16_t* text) {
    char buffer[64];
    Narrow(text, buffer, sizeof buffer);
    const double v = std::strtod(buffer, nullptr);
    return std::isfinite(v) ? v : 0.0;
}
int32_t ShpParseInt(const char16_t* text) {
    char buffer[64];
    Narrow(text, buffer, sizeof buffer);
    const long long v = std::strtoll(buffer, nullptr, 10);
    return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
double ShpParseAngle(const DrDbEntity* e, const char16_t* text) {
    return TextToAngle(SettingsOf(e), text, kAngleDrawingUnit);
}
