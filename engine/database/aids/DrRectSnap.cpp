// DrRectSnap: edge setters and stored values of the snap rectangle.
#include "database/aids/DrRectSnap.h"

#include <algorithm>

#include "base/CWvStream.h"

// The width is taken before the edge moves. From edges 0 and 100, SetLeft(40) keeps the right edge
// and narrows the rectangle to 60, while SetLeft(150) moves the right edge to 250 and keeps the
// width of 100.
void DrRectSnap::SetLeft(double x) {
    const double width = m_right - m_left;
    m_left = x;
    if (!(x < m_right)) m_right = x + width;
}

void DrRectSnap::SetBottom(double y) {
    const double height = m_top - m_bottom;
    m_bottom = y;
    if (!(y < m_top)) m_top = y + height;
}

// Equal edges are refused, so this setter can't produce an empty rectangle; NaN fails the
// comparison too.
bool DrRectSnap::SetRight(double x) {
    if (!(x > m_left)) return false;
    m_right = x;
    return true;
}

bool DrRectSnap::SetTop(double y) {
    if (!(y > m_bottom)) return false;
    m_top = y;
    return true;
}

// The left edge is the anchor and only the right one moves.
bool DrRectSnap::SetWidth(double w) {
    if (!(w > 0.0)) return false;
    m_right = m_left + w;
    return true;
}

bool DrRectSnap::SetHeight(double h) {
    if (!(h > 0.0)) return false;
    m_top = m_bottom + h;
    return true;
}

// No ordering is checked here, so swapped corners give a negative width or height until the edges
// are set again.
void DrRectSnap::SetRect(const CGePoint& lowerLeft, const CGePoint& upperRight) {
    m_left = lowerLeft.x;
    m_bottom = lowerLeft.y;
    m_right = upperRight.x;
    m_top = upperRight.y;
}

void DrRectSnap::Reset() { *this = DrRectSnap(m_drawing); }

void DrRectSnap::WriteStored(CWvStream& stream) const {
    stream.WriteByte(m_visible);
    stream.WriteByte(m_snapOn);
    stream.WriteDouble(m_left);
    stream.WriteDouble(m_bottom);
    stream.WriteDouble(m_right);
    stream.WriteDouble(m_top);
    stream.WriteInt32(m_modelColor);
    stream.WriteInt32(m_paperColor);
}

void DrRectSnap::ReadStored(CWvStream& stream) {
    Reset();
    const bool visible = stream.ReadByte() != 0;
    const bool snapOn = stream.ReadByte() != 0;
    const double x1 = stream.ReadDouble();
    const double y1 = stream.ReadDouble();
    const double x2 = stream.ReadDouble();
    const double y2 = stream.ReadDouble();
    const int32_t modelColor = stream.ReadInt32();
    const int32_t paperColor = stream.ReadInt32();
    // On a failed read the defaults from Reset remain.
    if (stream.HasError()) return;
    m_visible = visible ? 1 : 0;
    m_snapOn = snapOn ? 1 : 0;
    // Sorting the corners puts a rectangle saved with swapped edges in order: x1 = 100 and x2 = 20
    // become left 20 and right 100.
    m_left = std::min(x1, x2);
    m_right = std::max(x1, x2);
    m_bottom = std::min(y1, y2);
    m_top = std::max(y1, y2);
    m_modelColor = modelColor;
    m_paperColor = paperColor;
}
