// PixelRun: the pixels of one figure collected in the shared point buffer
// before its single Polyline call (at most the buffer's size, with room for
// one closing point). With dropping, a pixel equal to the last one stored is
// not stored again.
#pragma once

#include <vector>

#include "core/types.h"

os::Point* SharedPointBuffer();

class PixelRun {
public:
    explicit PixelRun(bool drop) : m_points(SharedPointBuffer()), m_drop(drop) {}

    void Add(os::Point p);
    // Appends the first pixel unless the last one equals it.
    void Close();
    // One Polyline call when at least two pixels are stored.
    void Draw(os::HDC dc) const;

    int Count() const { return m_count; }
    const os::Point* Points() const { return m_points; }

private:
    os::Point* m_points;
    int m_count = 0;
    bool m_drop;
};

// The pixel contours of one path: their points one after another and the
// size of each.
struct PixelContours {
    std::vector<os::Point> points;
    std::vector<int> sizes;

    void Clear() {
        points.clear();
        sizes.clear();
    }
    void Add(const os::Point* p, int n) {
        points.insert(points.end(), p, p + n);
        sizes.push_back(n);
    }
    // A contour of one point, which Continue extends.
    void Start(os::Point p) { Add(&p, 1); }
    // The line on to `to`; without a contour one starts at `from`.
    void Continue(os::Point from, os::Point to) {
        if (sizes.empty()) Start(from);
        points.push_back(to);
        ++sizes.back();
    }
};
