// Colour axes: the colour of a value under a scale, gradient or the default
// spectrum, and the bar with its labels and title.
#include "ColorBar.h"

#include <algorithm>
#include <cmath>

#include "Text.h"

namespace charts {

void ColorAxis::setColorScale(const std::vector<double>& stops, Color underflow, Color overflow) {
    stopValues_.clear();
    stopColors_.clear();
    for (std::size_t i = 0; i + 1 < stops.size(); i += 2) {
        stopValues_.push_back(stops[i]);
        stopColors_.push_back(Color(std::uint32_t(std::int64_t(stops[i + 1]))));
    }
    if (stops.size() % 2 == 1) stopValues_.push_back(stops.back());
    scaleSet_ = stopValues_.size() >= 2;
    under_ = underflow, over_ = overflow;
    if (scaleSet_) setLinearScale(stopValues_.front(), stopValues_.back(), 0);
}

void ColorAxis::setColorGradient(bool smooth, const std::vector<Color>& colors, Color underflow, Color overflow) {
    smooth_ = smooth;
    gradient_ = colors;
    under_ = underflow, over_ = overflow;
}

void ColorAxis::setBoundingBox(Color fill, Color edge, int) { boxFill_ = fill, boxEdge_ = edge; }

Color ColorAxis::colorOf(double v) const {
    auto mix = [](Color a, Color b, double t) {
        auto ch = [&](int s) { return Color(std::lround(((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t)) << s; };
        return ch(24) | ch(16) | ch(8) | ch(0);
    };
    if (scaleSet_) {
        if (v < stopValues_.front()) return under_ != DefaultColor ? under_ : stopColors_.front();
        if (v > stopValues_.back()) return over_ != DefaultColor ? over_ : stopColors_.back();
        std::size_t i = 0;
        while (i + 1 < stopColors_.size() && v >= stopValues_[i + 1]) ++i;
        return stopColors_[std::min(i, stopColors_.size() - 1)];
    }
    static const std::vector<Color> kSpectrum = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000};
    const std::vector<Color>& g = gradient_.empty() ? kSpectrum : gradient_;
    const double span = hi_ - lo_;
    if (!(span > 0)) return g.front();
    if (v < lo_) return under_ != DefaultColor ? under_ : g.front();
    if (v > hi_) return over_ != DefaultColor ? over_ : g.back();
    double t = (v - lo_) / span;
    if (!smooth_ && ticks_.size() >= 2) {
        // Stepped: one colour per tick interval, taken at its middle.
        std::size_t i = 0;
        while (i + 2 < ticks_.size() && v >= ticks_[i + 1]) ++i;
        t = ((ticks_[i] + ticks_[i + 1]) / 2 - lo_) / span;
    }
    const double pos = std::clamp(t, 0.0, 1.0) * double(g.size() - 1);
    const std::size_t k = std::min(std::size_t(pos), g.size() - 1);
    return k + 1 < g.size() ? mix(g[k], g[k + 1], pos - double(k)) : g[k];
}

void PaintColorAxis(Canvas& canvas, ColorAxis& a, ColorTable&) {
    // Orientation: the side of the labels (Left, Right: an upright bar;
    // TopCenter, BottomCenter: a lying one).
    const bool vertical = a.orient_ == Left || a.orient_ == Right;
    const bool before = a.orient_ == Left || a.orient_ == TopCenter;  // labels left of or above the bar
    const int thick = 20;
    std::vector<LaidOutText> labels;
    int labelExt = 0;
    for (const std::string& t : a.tickTexts_) {
        labels.emplace_back(t, TextStyle{a.labelFont_, a.labelSize_, a.labelColor_});
        labelExt = std::max(labelExt, vertical ? labels.back().width() : labels.back().height());
    }
    const LaidOutText title(a.title_.text(), TextStyle{a.title_.font(), a.title_.fontSize(), a.title_.fontColor()});
    const int titleExt = a.title_.text().empty() ? 0 : title.height() + 4;
    const int across = thick + 6 + labelExt + 4 + titleExt + 4;
    const int w = vertical ? across : a.length_ + 16;
    const int h = vertical ? a.length_ + 16 : across;
    double dx, dy;
    AlignOffset(a.align_, w, h, &dx, &dy);
    const int bx = a.x_ - int(dx), by = a.y_ - int(dy);
    canvas.box(bx, by, bx + w, by + h, a.boxFill_, a.boxEdge_, 0, a.radius_);
    const int barX = vertical ? (before ? bx + w - 4 - thick : bx + 4) : bx + 8;
    const int barY = vertical ? by + 8 : (before ? by + h - 4 - thick : by + 4);
    const double span = a.hi_ - a.lo_;
    for (int k = 0; k < a.length_; ++k) {
        const double v = vertical ? a.hi_ - (k + 0.5) / a.length_ * span : a.lo_ + (k + 0.5) / a.length_ * span;
        const Color c = a.colorOf(v);
        if (vertical)
            canvas.fillRect(barX, barY + k, barX + thick, barY + k + 1, c);
        else
            canvas.fillRect(barX + k, barY, barX + k + 1, barY + thick, c);
    }
    // Ticks and labels on the labels' side of the bar.
    const double edge = vertical ? (before ? barX : barX + thick) : (before ? barY : barY + thick);
    const double out = before ? -1 : 1;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double t = span != 0 ? (a.ticks_[i] - a.lo_) / span : 0;
        if (vertical) {
            const double y = barY + a.length_ - t * a.length_;
            canvas.line(edge, y, edge + 3 * out, y, 0x000000);
            labels[i].draw(canvas, edge + 5 * out, y, before ? Right : Left);
        } else {
            const double x = barX + t * a.length_;
            canvas.line(x, edge, x, edge + 3 * out, 0x000000);
            labels[i].draw(canvas, x, edge + 5 * out, before ? BottomCenter : TopCenter);
        }
    }
    if (a.title_.text().empty()) return;
    const double titleAt = edge + out * (6 + labelExt + 4 + title.height() / 2.0);
    if (vertical)
        title.draw(canvas, titleAt, barY + a.length_ / 2.0, Center, 90);
    else
        title.draw(canvas, barX + a.length_ / 2.0, titleAt, Center);
}

}  // namespace charts
