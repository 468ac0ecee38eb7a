// Runs of thin segments painted on threads while the caller goes on.

#include "gdi/thin_runs.h"

#include <memory>

#include "gdi/internal.h"

namespace os {

using namespace gdi;

bool ThinSegmentRuns::Start(const Dc::ThinSegment* segments, std::size_t count) {
  Finish();
  if (!dc_ || !dc_->DrawThinSegments(nullptr, 0)) return false;
  DcState& s = dc_->State();
  QRect clip;
  s.ClipRect(clip);
  if (!segments || count == 0) return true;
  s.dashPhase = 0;
  if (!s.surface || clip.isEmpty()) return true;
  surface_ = s.surface;
  Surface* surface = surface_.get();
  painter_.Start(1,
                 [surface, clip, segments, count](std::size_t) { PaintThinSegments(*surface, clip, segments, count); });
  return true;
}

void ThinSegmentRuns::Finish() {
  painter_.Wait();
  surface_.reset();
}

}  // namespace os
