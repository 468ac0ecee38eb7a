// Internal to the layer: a printed page as vectors. The page's DC draws on
// its page bitmap as usual; this recorder, attached to it, repeats each
// drawing call on the output's painter as paths and text, so a PDF keeps its
// lines as paths and its texts as text. What has no vector form (blits and
// DIB transfers, paths, framed and formatted text, raster operations other
// than copying) goes out as a picture: once the call has drawn, the page
// bitmap's pixels under it are placed as an image.
#pragma once

#include <QRect>
#include <vector>

#include "core/types.h"
#include "gdi/recorder.h"

class QPainter;

namespace os::detail {

class PageVectors final : public DcRecorder {
 public:
  // The painter's coordinates are the page's pixels; calls are passed on to
  // `next` (a recorder attached before) as well.
  PageVectors(QPainter& painter, HDC page, DcRecorder* next);

  void Record(const DcCall& call) override;
  // The page's pixels in `area` (page pixels) go out as a picture, as drawn
  // by then: for drawing that reaches the bitmap without a DC call.
  void KeepAsPicture(const QRect& area);
  // Places the pictures still waiting; at the end of the page.
  void Flush();

 private:
  void Draw(const DcCall& call);
  void Text(const DcCall& call);

  QPainter& painter_;
  HDC page_;
  DcRecorder* next_;
  QRect clip_;                  // the current call's clip box, page pixels
  std::vector<QRect> pending_;  // page areas to place once the call has drawn
};

}  // namespace os::detail
