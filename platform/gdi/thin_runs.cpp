// Runs of thin segments painted on threads while the caller goes on.

#include "gdi/thin_runs.h"

#include <memory>

#include "gdi/internal.h"

namespace os {

using namespace gdi;

ThinSegmentRuns::ThinSegmentRuns(HDC dc) : dc_(dc) {}

ThinSegmentRuns::~ThinSegmentRuns() {
  try {
    Finish();
  } catch (...) {
    // The run's failure (out of memory on a worker) cannot be thrown here.
  }
  KeepThreadBands(std::move(bands_));
}

bool ThinSegmentRuns::Start(const Dc::ThinSegment* segments, std::size_t count, bool withPen) {
  Finish();
  if (!dc_ || !(withPen ? dc_->DrawPenSegments(nullptr, 0) : dc_->DrawThinSegments(nullptr, 0))) return false;
  DcState& s = dc_->State();
  QRect clip;
  s.ClipRect(clip);
  if (!segments || count == 0) return true;
  s.dashPhase = 0;
  if (!s.surface || clip.isEmpty()) return true;
  surface_ = s.surface;
  Surface* surface = surface_.get();
  ThinPen pen;
  if (withPen) ThinPenOf(s, pen);
  // The bands' buffers are made here, on the calling thread: a worker
  // growing them would leave the pages in its own heap.
  if (!bands_) bands_ = TakeThreadBands();
  if (!bands_) bands_ = std::make_unique<ThinBands>();
  bands_->Reserve(count, clip.height());
  ThinBands* bands = bands_.get();
  painter_.Start(1, [surface, clip, segments, count, withPen, pen, bands](std::size_t) {
    PaintThinSegments(*surface, clip, segments, count, withPen ? &pen : nullptr, bands);
  });
  return true;
}

void ThinSegmentRuns::Finish() {
  painter_.Wait();
  surface_.reset();
}

}  // namespace os
