// What the rectangle, Bezier, point, shape and multiline classes share: the
// change-report seam, adding a new entity to a block with the drawing's
// current properties, the shape-collecting target and the scratch display
// buffer of hit tests.
#pragma once

#include <cstddef>
#include <cstdint>

class CDispBuffer;
class CWvList;
class DrDbBlock;
class DrDbEntity;

// Hears the property changes and additions of these classes after the
// drawing has recorded them (host events, undo records, modified flag).
class DrShapeChangeSink {
public:
    virtual ~DrShapeChangeSink() = default;
    virtual void PropDouble(DrDbEntity* e, int32_t id, double oldValue, double newValue, int32_t index) = 0;
    virtual void PropBool(DrDbEntity* e, int32_t id, uint8_t oldValue, uint8_t newValue) = 0;
    virtual void PropInt(DrDbEntity* e, int32_t id, int32_t oldValue, int32_t newValue) = 0;
    // Record references as record ids, 0 for none.
    virtual void PropRef(DrDbEntity* e, int32_t id, uint64_t oldId, uint64_t newId) = 0;
    virtual void PropText(DrDbEntity* e, int32_t id, const char16_t* oldText, const char16_t* newText) = 0;
    virtual void Added(DrDbEntity* e) = 0;
};
void SetShapeChangeSink(DrShapeChangeSink* sink);
DrShapeChangeSink* GetShapeChangeSink();

// The owner block's no-record flag (previews and rubber bands): setters and
// transforms then store without reporting and without the regen mark.
bool ShpNoRecord(const DrDbEntity* e);
void ShpReportDouble(DrDbEntity* e, int32_t id, double oldValue, double newValue, int32_t index = 0);
void ShpReportBool(DrDbEntity* e, int32_t id, bool oldValue, bool newValue);
void ShpReportInt(DrDbEntity* e, int32_t id, int32_t oldValue, int32_t newValue);
void ShpReportRef(DrDbEntity* e, int32_t id, uint64_t oldId, uint64_t newId);
void ShpReportText(DrDbEntity* e, int32_t id, const char16_t* oldText, const char16_t* newText);
void ShpReportAdded(DrDbEntity* e);
// Doubles are equal only when neither is NaN and they compare equal.
inline bool ShpSameDouble(double a, double b) { return a == b; }

// Regenerates the hatches that use e as an associative boundary (flag
// 0x40000).
void ShpUpdateHatches(DrDbEntity* e);

// The block's AddEntity: appended, numbered, stamped with the drawing's
// current properties, marked for regeneration. Null (and e deleted) when
// there is no block or it refuses the entity.
DrDbEntity* ShpAddEntity(DrDbBlock* block, DrDbEntity* e);

// The shape being assembled: clones of member classes are appended to its
// member list, owned by its block, instead of being added to a block.
struct DrShapeTarget {
    CWvList* members = nullptr;
    DrDbBlock* block = nullptr;
};
void SetShapeTarget(CWvList* members, DrDbBlock* block);
void ClearShapeTarget();
const DrShapeTarget& GetShapeTarget();
// A new clone goes to the target's member list while one is set, otherwise
// into block through ShpAddEntity; null (and e deleted) on failure.
DrDbEntity* ShpPlaceClone(DrDbBlock* block, DrDbEntity* e);

// The scratch display buffer of hit tests and regeneration (allocated on
// first use).
CDispBuffer& ShpScratchBuffer();

// Property texts of these classes: lengths with the drawing's linear
// precision, angles in its angular units, integers; and their parses.
int ShpLengthText(const DrDbEntity* e, double value, char16_t* out, size_t capacity);
int ShpAngleText(const DrDbEntity* e, double angle, char16_t* out, size_t capacity);
int ShpIntText(int64_t value, char16_t* out, size_t capacity);
double ShpParseNumber(const char16_t* text);
int32_t ShpParseInt(const char16_t* text);
double ShpParseAngle(const DrDbEntity* e, const char16_t* text);
