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
  std::shared_ptr<Surface> surface = s.surface;
  if (!surface || clip.isEmpty()) return true;
  painter_ = std::thread([surface, clip, segments, count] { PaintThinSegments(*surface, clip, segments, count); });
  return true;
}

void ThinSegmentRuns::Finish() {
  if (painter_.joinable()) painter_.join();
}

}  // namespace os
