// DrActVport: the model-space frame of a viewport that is active in model
// space, with its handles: [0] the centre, [1] the rotation handle, [2]-[5]
// the frame corners, [6] the up marker. Moving, turning or scaling the frame
// writes the new view back into the viewport. The records are items of the
// model block's active-viewport list (DrDbBlock::GetActVportList) and are
// never stored.
//
// The block operations on that list follow the record class.
#pragma once

#include <cstdint>

#include "base/CWvObject.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class CWvList;
class DrDbBlock;
class DrDbEntity;
class DrDbViewport;

class DrActVport : public CWvObject {
public:
    static constexpr int kPointCount = 7;
    static constexpr int kHandleCount = 6;

    // A record of the viewport, item of list (neither is changed here).
    DrActVport(DrDbViewport* viewport, CWvList* list);
    // Clears the viewport's record and active flag.
    ~DrActVport() override;

    // A new record appended to list, linked with the viewport (active flag
    // set) and computed.
    static DrActVport* Attach(DrDbViewport* viewport, CWvList& list);
    // Deletes the record from its list.
    void Remove();

    DrDbViewport* GetViewport() const { return m_viewport; }
    const CGePoint& GetPoint(int i) const { return m_points[i]; }
    int32_t GetActiveHandle() const { return m_activeHandle; }
    void SetActiveHandle(int32_t handle) { m_activeHandle = handle; }
    const CGeRect& GetExtents() const { return m_extents; }

    // The frame and handles from the viewport's rectangle and view.
    void Compute();
    // The extents from the four corners.
    void UpdateExtents();
    // Strictly inside the frame (a point on an edge is outside).
    bool ContainsPoint(const CGePoint& q) const;
    // No viewport, no active handle, all points zero.
    void Reset();

    // With preview (7 points) the moved handles are written there and nothing
    // changes; without, the record moves and the viewport takes the view.
    // The frame moves so that its centre is at q.
    void MoveTo(const CGePoint& q, CGePoint* preview = nullptr);
    // The frame turns so that the rotation handle points at q.
    void RotateTo(const CGePoint& q, CGePoint* preview = nullptr);
    // The frame scales about its centre so that its first corner lies at the
    // distance of q; nothing when q is the centre or the frame has no size.
    void ScaleTo(const CGePoint& q, CGePoint* preview = nullptr);
    // The drag of the active handle to q: 0 moves, 1 turns, 2-5 scale (or
    // move the frame by the corner's offset while the scale is fixed);
    // false for any other handle.
    bool DragHandle(const CGePoint& q, CGePoint* preview = nullptr);

private:
    friend class DrDbViewport;

    void Detach() { m_viewport = nullptr; }

    DrDbViewport* m_viewport;
    CWvList* m_list;
    CGePoint m_points[kPointCount];
    int32_t m_activeHandle = -1;
    CGeRect m_extents;
};

// ---- Operations on the model block's list ----

// With a viewport: on makes a record (once), off removes it; the viewport's
// active flag follows. Without one: off removes every record; on does nothing.
void SetVportActive(DrDbBlock& model, DrDbViewport* viewport, bool on);
// Recomputes the record (the viewport's own when none is given); nothing when
// the viewport has none.
void UpdateActVport(DrDbBlock& model, DrDbViewport* viewport, DrActVport* record = nullptr);
DrActVport* FindActVport(DrDbBlock& model, const DrDbViewport* viewport);
bool HasActVports(DrDbBlock& model);
// The first record whose active handle is set.
DrActVport* FindDraggedActVport(DrDbBlock& model);
// The first record whose frame strictly contains the model point.
DrActVport* FindActVportAt(DrDbBlock& model, const CGePoint& point);
// The first handle within t of the point (in list order): the point becomes
// the handle unless it is the record's active one, and with select the
// handle becomes active when no record has one yet. False when none is near.
bool HitActVportHandle(DrDbBlock& model, CGePoint& point, double t, bool select);

// On a paper layout: the first viewport (not erased) whose paper rectangle
// strictly contains the point.
DrDbViewport* FindViewportAt(DrDbBlock& layout, const CGePoint& point);
// The model block of the viewport's drawing, or null.
DrDbBlock* FindModelBlock(const DrDbEntity& entity);
