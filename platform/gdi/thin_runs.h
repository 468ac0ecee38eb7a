// A run of thin segments painted while the caller goes on: the DC's target
// and clip are taken on the calling (GUI) thread, then the pixels are set on
// the process's worker threads (core/workers.h), in the bands
// Dc::DrawThinSegments paints. The
// caller keeps the segments unchanged and draws nothing else on the DC until
// Finish; runs started one after another are painted in that order, each
// whole before the next begins, so the pixels are those of DrawThinSegments
// called for each run in turn.
#pragma once

#include <cstddef>
#include <memory>

#include "core/workers.h"
#include "gdi/dc.h"

namespace os {

class Surface;
namespace gdi {
struct ThinBands;
}

class ThinSegmentRuns {
 public:
  explicit ThinSegmentRuns(HDC dc);
  // Waits for the run being painted (the group before the surface and the
  // bands it paints with).
  ~ThinSegmentRuns();
  ThinSegmentRuns(const ThinSegmentRuns&) = delete;
  ThinSegmentRuns& operator=(const ThinSegmentRuns&) = delete;

  // Finishes the run before, then starts painting this one. False, with
  // nothing started, where DrawThinSegments would refuse the DC. With
  // `withPen` the run is painted as DrawPenSegments paints it, with the pen
  // selected now (and refused where that call would refuse it).
  bool Start(const Dc::ThinSegment* segments, std::size_t count, bool withPen = false);
  // Waits until the run started last is painted; at once when none is.
  void Finish();

 private:
  HDC dc_;
  std::shared_ptr<Surface> surface_;  // kept while its run is painted
  // The runs' sorting into bands, one after another: one set of buffers.
  std::unique_ptr<gdi::ThinBands> bands_;
  WorkGroup painter_;
};

}  // namespace os
