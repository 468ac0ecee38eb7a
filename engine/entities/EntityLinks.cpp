// The records each entity class refers to beyond its layer and linetype
// (counted before records are purged, so a style in use is never deleted),
// and the after-load links of hatches and points arrays.
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbTextStyle.h"
#include "entities/basic/DrDbLine.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/dims/DrDbDim.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/text/DrDbTextEntity.h"

namespace {

// Appends record when there is room and it is not listed yet.
void Put(DrDbTableRecord* record, DrDbTableRecord** out, int capacity, int& n) {
    // A null record and a full array are both passed over silently: n never exceeds capacity, and
    // a caller with too small an array gets a shortened list.
    if (!record || n >= capacity) return;
    for (int i = 0; i < n; ++i)
        if (out[i] == record) return;
    out[n++] = record;
}

// Registers a link that reports one record per entity. The lambda captures nothing and builds its
// own Get, so the argument serves only to deduce the type: Get must be default constructible, and
// state held in the passed object would be lost.
template <class T, class Get>
void Links(int16_t type, Get get) {
    DrEntityLinks links;
    links.usedRecords = [](const DrDbEntity& e, DrDbTableRecord** out, int capacity) {
        int n = 0;
        // An entity of another class fails the cast and reports no records.
        if (auto* t = dynamic_cast<const T*>(&e)) Put(Get{}(*t), out, capacity, n);
        return n;
    };
    (void)get;
    RegisterEntityLinks(type, links);
}

struct TextStyleOf {
    DrDbTableRecord* operator()(const DrDbTextEntity& t) const { return t.GetTextStyle(); }
};
struct PointStyleOf {
    DrDbTableRecord* operator()(const DrDbPoint& p) const { return p.GetStyle(); }
};
struct MlineStyleOf {
    DrDbTableRecord* operator()(const DrDbMline& m) const { return m.GetStyle(); }
};

// The dimension style goes first, so with room for a single record the text style is the one
// dropped.
int DimRecords(const DrDbEntity& e, DrDbTableRecord** out, int capacity) {
    int n = 0;
    if (auto* d = dynamic_cast<const DrDbDim*>(&e)) {
        Put(d->GetDimStyle(), out, capacity, n);
        Put(d->GetTextStyle(), out, capacity, n);
    }
    return n;
}

// A line with the same arrowhead at both ends reports it once, because Put skips a record already
// listed; an end without one adds nothing.
int LineRecords(const DrDbEntity& e, DrDbTableRecord** out, int capacity) {
    int n = 0;
    if (auto* l = dynamic_cast<const DrDbLine*>(&e)) {
        Put(l->GetArrow(0), out, capacity, n);
        Put(l->GetArrow(1), out, capacity, n);
    }
    return n;
}

}  // namespace

void RegisterEntityRecordLinks() {
    // One getter serves all four text kinds, since the cast goes to DrDbTextEntity.
    for (int16_t t : {kEntText, kEntTextWin, kEntArcText, kEntMText}) Links<DrDbTextEntity>(t, TextStyleOf{});
    Links<DrDbPoint>(kEntPoint, PointStyleOf{});
    Links<DrDbMline>(kEntMline, MlineStyleOf{});
    DrEntityLinks dims;
    dims.usedRecords = &DimRecords;
    // Leaders share the function of the dimensions; its cast decides whether an entity yields
    // records.
    for (int16_t t : {kEntDimLinear, kEntDimAligned, kEntDimOrdinate, kEntDimRadial, kEntDimDiametric,
                      kEntDimAngular, kEntLeader})
        RegisterEntityLinks(t, dims);
    DrEntityLinks line;
    line.usedRecords = &LineRecords;
    RegisterEntityLinks(kEntLine, line);
    DrEntityLinks hatch;
    hatch.afterLoad = [](DrDbEntity& e) {
        auto* h = dynamic_cast<DrDbHatch*>(&e);
        // An entity that is no hatch counts as success, while a hatch passes on the result of
        // ResolveLinks. The points array below reports success either way.
        return !h || h->ResolveLinks();
    };
    RegisterEntityLinks(kEntHatch, hatch);
    DrEntityLinks points;
    points.afterLoad = [](DrDbEntity& e) {
        // A missing points file leaves the array empty; the entity stays.
        if (auto* p = dynamic_cast<DrDbPtArray*>(&e)) p->LoadPoints(nullptr, nullptr);
        return true;
    };
    RegisterEntityLinks(kEntPointsArray, points);
}
