// What every chart has: the frame, titles, legend box, free texts, lines and
// tables, the chart's draw area and dynamic layer, the picture and its BMP
// file image, the metrics text, number and date formats, and pictures read
// from files.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <variant>

#include "Text.h"
#include "charts/Chart.h"
#include "support/CNumbers.h"

namespace charts {

namespace {

constexpr int kMaxChartSide = 16384;
constexpr int kMaxPictureSide = 8192;
constexpr int kMaxTableCells = 100000;

int ClampSide(int v) { return std::clamp(v, 0, kMaxChartSide); }

// Days from 1 January of year 1 (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 306;  // days since 1 January 1
}

void CivilFromDays(long long z, int* y, int* m, int* d) {
    z += 306;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = int(yoe + era * 400 + (*m <= 2));
}

std::string FormatDate(double value, const std::string& f) {
    if (!std::isfinite(value) || std::fabs(value) > 4e11) return "";
    const long long secs = (long long)std::floor(value);
    const long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const long long rest = secs - days * 86400;
    int y, m, d;
    CivilFromDays(days, &y, &m, &d);
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string out;
    char buf[16];
    for (std::size_t i = 0; i < f.size();) {
        auto run = [&](char c) {
            std::size_t n = 0;
            while (i + n < f.size() && f[i + n] == c) ++n;
            return n;
        };
        const char c = f[i];
        const std::size_t n = run(c);
        if (c == 'y') {
            std::snprintf(buf, sizeof buf, n >= 4 ? "%04d" : "%02d", n >= 4 ? y : y % 100);
        } else if (c == 'm') {
            if (n >= 3)
                std::snprintf(buf, sizeof buf, "%s", kMonths[m - 1]);
            else
                std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", m);
        } else if (c == 'd') {
            std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", d);
        } else if (c == 'h') {
            std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", int(rest / 3600));
        } else if (c == 'n') {
            std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", int(rest / 60 % 60));
        } else if (c == 's') {
            std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", int(rest % 60));
        } else {
            out += c;
            ++i;
            continue;
        }
        out += buf;
        i += n;
    }
    return out;
}

std::string FormatNumber(double value, const std::string& f) {
    char buf[64];
    if (f.empty()) {
        CFormat(buf, sizeof buf, "%.10g", value);
        return buf;
    }
    if (f[0] == 'P' && f.size() > 1) {
        const int digits = std::clamp(std::atoi(f.c_str() + 1), 1, 17);
        if (value == 0 || !std::isfinite(value)) {
            CFormat(buf, sizeof buf, "%.*g", digits, value);
            return buf;
        }
        const int exp10 = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::clamp(digits - 1 - exp10, 0, 17);
        const double scale = std::pow(10.0, digits - 1 - exp10);
        const double rounded = std::round(value * scale) / scale;
        CFormat(buf, sizeof buf, "%.*f", decimals, rounded);
        return buf;
    }
    if (std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int decimals = std::clamp(std::atoi(f.c_str()), 0, 17);
        CFormat(buf, sizeof buf, "%.*f", decimals, value);
        return buf;
    }
    return FormatDate(value, f);
}

}  // namespace

double chartTime(int year, int month, int day, int hour, int minute, int second) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, 31);
    return double(DaysFromCivil(year, unsigned(month), unsigned(day))) * 86400.0 + hour * 3600.0 + minute * 60.0 +
           second;
}

const Image& LoadImage(const std::string& path) {
    static std::map<std::string, Image> cache;
    static const Image kNone;
    if (path.empty() || path.size() > 4096) return kNone;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    Image img;
    auto load = [&](const std::string& file) {
        int w = 0, h = 0, n = 0;
        if (!stbi_info(file.c_str(), &w, &h, &n) || w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
            return false;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!data) return false;
        img.w = w, img.h = h;
        img.px.resize(std::size_t(w) * std::size_t(h));
        for (std::size_t i = 0; i < img.px.size(); ++i) {
            const unsigned char* q = data + i * 4;
            img.px[i] = (std::uint32_t(q[3]) << 24) | (std::uint32_t(q[0]) << 16) | (std::uint32_t(q[1]) << 8) | q[2];
        }
        stbi_image_free(data);
        return true;
    };
    if (!load(p) && p[0] != '/') {
        // Relative names are looked for beside the program too.
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            std::string dir(exe, std::size_t(n));
            load(dir.substr(0, dir.find_last_of('/') + 1) + p);
        }
    }
    return cache.emplace(path, std::move(img)).first->second;
}

// ---- DrawArea -------------------------------------------------------------

struct DrawArea::Op {
    struct Line {
        double x1, y1, x2, y2;
        Color color;
        int width;
    };
    struct RectOp {
        int x1, y1, x2, y2;
        Color edge, fill;
        int raised;
    };
    struct Ellipse {
        int cx, cy, rx, ry;
        Color edge, fill;
    };
    struct Poly {
        std::vector<PointD> pts;
        Color edge, fill;
    };
    struct Text {
        std::string text, font;
        double size, angle;
        int x, y;
        Color color;
        int align;
    };
    std::variant<Line, RectOp, Ellipse, Poly, Text> v;
};

DrawArea::DrawArea(ColorTable* colors) : colors_(colors) {}
DrawArea::~DrawArea() = default;

void DrawArea::line(double x1, double y1, double x2, double y2, Color color, int width) {
    ops_.push_back({Op::Line{x1, y1, x2, y2, color, width}});
}
void DrawArea::hline(int x1, int x2, int y, Color color) { line(x1, y + 0.5, x2 + 1, y + 0.5, color, 1); }
void DrawArea::vline(int y1, int y2, int x, Color color) { line(x + 0.5, y1, x + 0.5, y2 + 1, color, 1); }
void DrawArea::rect(int x1, int y1, int x2, int y2, Color edge, Color fill, int raised) {
    ops_.push_back({Op::RectOp{x1, y1, x2, y2, edge, fill, raised}});
}
void DrawArea::circle(int cx, int cy, int rx, int ry, Color edge, Color fill) {
    ops_.push_back({Op::Ellipse{cx, cy, rx, ry, edge, fill}});
}
void DrawArea::polygon(const std::vector<PointD>& points, Color edge, Color fill) {
    ops_.push_back({Op::Poly{points, edge, fill}});
}
void DrawArea::text2(const std::string& text, const std::string& font, int, double height, double, double angle, bool,
                     int x, int y, Color color, int alignment) {
    ops_.push_back({Op::Text{text, font, height, angle, x, y, color, alignment}});
}
void DrawArea::text(const std::string& text, const std::string& font, double size, int x, int y, Color color,
                    int alignment) {
    ops_.push_back({Op::Text{text, font, size, 0, x, y, color, alignment}});
}
std::unique_ptr<TTFText> DrawArea::text3(const std::string& text, const std::string& font, double size) {
    return std::unique_ptr<TTFText>(new TTFText(this, text, font, size, 0));
}
Color DrawArea::dashLineColor(Color color, std::uint32_t pattern) { return colors_->dash(color, pattern); }
void DrawArea::clear() { ops_.clear(); }
bool DrawArea::empty() const { return ops_.empty(); }

void DrawArea::paint(Canvas& canvas) const {
    for (const Op& op : ops_) {
        if (auto* l = std::get_if<Op::Line>(&op.v)) {
            canvas.line(l->x1, l->y1, l->x2, l->y2, l->color, l->width);
        } else if (auto* r = std::get_if<Op::RectOp>(&op.v)) {
            canvas.box(std::min(r->x1, r->x2), std::min(r->y1, r->y2), std::max(r->x1, r->x2) + 1,
                       std::max(r->y1, r->y2) + 1, r->fill, r->edge, r->raised, 0);
        } else if (auto* e = std::get_if<Op::Ellipse>(&op.v)) {
            canvas.ellipse(e->cx + 0.5, e->cy + 0.5, e->rx, e->ry, e->edge, e->fill);
        } else if (auto* p = std::get_if<Op::Poly>(&op.v)) {
            canvas.fillPolygon(p->pts, p->fill);
            canvas.strokePolyline(p->pts, true, p->edge, 1);
        } else if (auto* t = std::get_if<Op::Text>(&op.v)) {
            LaidOutText(t->text, TextStyle{t->font, t->size, t->color}).draw(canvas, t->x, t->y, t->align, t->angle);
        }
    }
}

TTFText::TTFText(DrawArea* owner, std::string text, std::string font, double size, double angle)
    : owner_(owner), text_(std::move(text)), font_(std::move(font)), size_(size), angle_(angle) {
    LaidOutText t(text_, TextStyle{font_, size_, TextColor});
    width_ = t.width();
    height_ = t.height();
}
TTFText::~TTFText() = default;
int TTFText::getWidth() const { return width_; }
int TTFText::getHeight() const { return height_; }
void TTFText::draw(int x, int y, Color color, int alignment) {
    owner_->ops_.push_back({DrawArea::Op::Text{text_, font_, size_, angle_, x, y, color, alignment}});
}

// ---- Boxes ----------------------------------------------------------------

void Box::setPos(int x, int y) { x_ = x, y_ = y; }
void Box::setSize(int w, int h) { w_ = std::max(w, 0), h_ = std::max(h, 0); }
void Box::setBackground(Color color, Color edge, int raised) {
    bg_ = color, edge_ = edge, raised_ = raised;
    touched_ |= kTouchedBackground;
}
void Box::setRoundedCorners(int r1, int, int, int) { radius_ = std::clamp(r1, 0, 1000); }
int Box::getLeftX() const { return x_; }
int Box::getTopY() const { return y_; }
int Box::getWidth() const { return w_; }
int Box::getHeight() const { return h_; }

void TextBox::setText(const std::string& text) { text_ = text; }
void TextBox::setFontStyle(const std::string& font) { font_ = font, touched_ |= kTouchedFont; }
void TextBox::setFontSize(double size) { size_ = size, touched_ |= kTouchedSize; }
void TextBox::setFontColor(Color color) { color_ = color, touched_ |= kTouchedColor; }
void TextBox::setFontAngle(double angle) { angle_ = angle; }
void TextBox::setAlignment(int alignment) { align_ = alignment; }
void TextBox::setMargin(int m) {
    ml_ = mr_ = mt_ = mb_ = std::clamp(m, 0, 10000);
    touched_ |= kTouchedMargin;
}
void TextBox::setMargin2(int l, int r, int t, int b) {
    ml_ = std::clamp(l, 0, 10000), mr_ = std::clamp(r, 0, 10000), mt_ = std::clamp(t, 0, 10000),
    mb_ = std::clamp(b, 0, 10000);
    touched_ |= kTouchedMargin;
}

void TextBox::mergeFrom(const TextBox& o) {
    if (o.touched_ & kTouchedFont) font_ = o.font_;
    if (o.touched_ & kTouchedSize) size_ = o.size_;
    if (o.touched_ & kTouchedColor) color_ = o.color_;
    if (o.touched_ & kTouchedBackground) bg_ = o.bg_, edge_ = o.edge_, raised_ = o.raised_;
    if (o.touched_ & kTouchedMargin) ml_ = o.ml_, mr_ = o.mr_, mt_ = o.mt_, mb_ = o.mb_;
    touched_ |= o.touched_;
}

void TextBox::measure(ColorTable&) {
    if (text_.empty()) {
        w_ = h_ = 0;
        return;
    }
    LaidOutText t(text_, TextStyle{font_, size_, color_});
    const bool turned = std::fmod(std::fabs(angle_), 180.0) == 90.0;
    w_ = (turned ? t.height() : t.width()) + ml_ + mr_;
    h_ = (turned ? t.width() : t.height()) + mt_ + mb_;
}

void TextBox::paint(Canvas& canvas) const {
    canvas.box(x_, y_, x_ + w_, y_ + h_, bg_, edge_, raised_, radius_);
    if (text_.empty()) return;
    LaidOutText t(text_, TextStyle{font_, size_, color_});
    double dx, dy;
    const double iw = w_ - ml_ - mr_, ih = h_ - mt_ - mb_;
    AlignOffset(align_, iw, ih, &dx, &dy);
    t.draw(canvas, x_ + ml_ + dx, y_ + mt_ + dy, align_, angle_);
}

// ---- Tables ----------------------------------------------------------------

CDMLTable::CDMLTable(int x, int y, int alignment, int cols, int rows)
    : x_(x), y_(y), align_(alignment), cols_(std::clamp(cols, 0, 1000)), rows_(std::clamp(rows, 0, 1000)) {
    if (cols_ * rows_ > kMaxTableCells) rows_ = kMaxTableCells / std::max(cols_, 1);
    // Cell 0 of each row and column templates come after the cells: one box
    // for the whole table, one per row, one per column.
    cells_.resize(std::size_t(cols_ * rows_ + 1 + rows_ + cols_));
    set_.assign(cells_.size(), false);
    for (TextBox& c : cells_) c.setAlignment(Left);
}

TextBox* CDMLTable::getStyle() { return &cells_[std::size_t(cols_ * rows_)]; }
TextBox* CDMLTable::getRowStyle(int row) {
    return row >= 0 && row < rows_ ? &cells_[std::size_t(cols_ * rows_ + 1 + row)] : getStyle();
}
TextBox* CDMLTable::getColStyle(int col) {
    return col >= 0 && col < cols_ ? &cells_[std::size_t(cols_ * rows_ + 1 + rows_ + col)] : getStyle();
}
TextBox* CDMLTable::getCell(int col, int row) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return getStyle();
    return &cells_[std::size_t(row * cols_ + col)];
}
TextBox* CDMLTable::setText(int col, int row, const std::string& text) {
    TextBox* c = getCell(col, row);
    c->setText(text);
    return c;
}

void CDMLTable::layout(ColorTable& colors) {
    colW_.assign(std::size_t(cols_), 0);
    rowH_.assign(std::size_t(rows_), 0);
    const TextBox& table = cells_[std::size_t(cols_ * rows_)];
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            // A cell's own settings over its row's, its column's and the table's.
            TextBox& cell = cells_[std::size_t(r * cols_ + c)];
            TextBox merged;
            merged.setAlignment(Left);
            merged.mergeFrom(table);
            merged.mergeFrom(cells_[std::size_t(cols_ * rows_ + 1 + rows_ + c)]);
            merged.mergeFrom(cells_[std::size_t(cols_ * rows_ + 1 + r)]);
            merged.mergeFrom(cell);
            merged.setText(cell.text());
            merged.measure(colors);
            if (cell.text().empty())
                merged.setSize(0, int(std::ceil(merged.size_ * 4 / 3 * 1.2)) + merged.mt_ + merged.mb_);
            cell = merged;
            colW_[std::size_t(c)] = std::max(colW_[std::size_t(c)], cell.w_);
            rowH_[std::size_t(r)] = std::max(rowH_[std::size_t(r)], cell.h_);
        }
    int w = 0, h = 0;
    for (int v : colW_) w += v;
    for (int v : rowH_) h += v;
    double dx, dy;
    AlignOffset(align_, w, h, &dx, &dy);
    left_ = x_ - int(dx);
    top_ = y_ - int(dy);
    int y = top_;
    for (int r = 0; r < rows_; ++r) {
        int x = left_;
        for (int c = 0; c < cols_; ++c) {
            TextBox& cell = cells_[std::size_t(r * cols_ + c)];
            cell.setPos(x, y);
            cell.setSize(colW_[std::size_t(c)], rowH_[std::size_t(r)]);
            x += colW_[std::size_t(c)];
        }
        y += rowH_[std::size_t(r)];
    }
}

void CDMLTable::paint(Canvas& canvas) const {
    for (int i = 0; i < cols_ * rows_; ++i) cells_[std::size_t(i)].paint(canvas);
}

// ---- BaseChart ------------------------------------------------------------

BaseChart::BaseChart(int width, int height, Color bg, Color edge, int raised)
    : width_(ClampSide(width)),
      height_(ClampSide(height)),
      colors_(std::make_unique<ColorTable>()),
      bg_(bg),
      edge_(edge),
      raised_(raised) {}

BaseChart::~BaseChart() = default;

void BaseChart::setBackground(Color color, Color edge, int raised) {
    bg_ = color, edge_ = edge, raised_ = raised;
    invalidate();
}

void BaseChart::setRoundedFrame(Color outside, int r1, int r2, int r3, int r4) {
    frameOutside_ = outside;
    const int rs[4] = {r1, r2 < 0 ? r1 : r2, r3 < 0 ? r1 : r3, r4 < 0 ? r1 : r4};
    for (int i = 0; i < 4; ++i) frameRadius_[i] = std::clamp(rs[i], 0, 1000);
    invalidate();
}

void BaseChart::setWallpaper(const std::string& imagePath) {
    wallpaper_ = imagePath;
    invalidate();
}

TextBox* BaseChart::addTitle2(int alignment, const std::string& text, const std::string& font, double size, Color color,
                              Color bg, Color edge) {
    auto t = std::make_unique<TextBox>();
    t->setText(text);
    t->setFontStyle(font);
    t->setFontSize(size);
    t->setFontColor(color);
    t->setBackground(bg, edge);
    t->setAlignment(Center);
    titles_.push_back(std::move(t));
    titleAlign_.push_back(alignment);
    invalidate();
    TextBox* box = titles_.back().get();
    box->measure(*colors_);
    box->setSize(width_, box->getHeight());
    return box;
}

TextBox* BaseChart::addTitle(const std::string& text, const std::string& font, double size, Color color, Color bg,
                             Color edge) {
    return addTitle2(TopCenter, text, font, size, color, bg, edge);
}

LegendBox* BaseChart::addLegend(int x, int y, bool vertical, const std::string& font, double size) {
    legend_ = std::make_unique<LegendBox>();
    legend_->anchorX_ = x;
    legend_->anchorY_ = y;
    legend_->vertical_ = vertical;
    legend_->setFontStyle(font);
    legend_->setFontSize(size);
    legend_->setAlignment(TopLeft);
    legend_->setBackground(Transparent, Transparent);
    invalidate();
    return legend_.get();
}

TextBox* BaseChart::addText(int x, int y, const std::string& text, const std::string& font, double size, Color color,
                            int alignment, double angle) {
    auto t = std::make_unique<TextBox>();
    t->setText(text);
    t->setFontStyle(font);
    t->setFontSize(size);
    t->setFontColor(color);
    t->setFontAngle(angle);
    t->setMargin(0);
    t->measure(*colors_);
    // (x, y) is the alignment's reference point of the text.
    double dx, dy;
    AlignOffset(alignment, t->getWidth(), t->getHeight(), &dx, &dy);
    t->setPos(x - int(dx), y - int(dy));
    t->setAlignment(alignment);
    texts_.push_back(std::move(t));
    invalidate();
    return texts_.back().get();
}

void BaseChart::addLine(int x1, int y1, int x2, int y2, Color color, int width) {
    lines_.push_back({x1, y1, x2, y2, color, width});
    invalidate();
}

CDMLTable* BaseChart::addTable(int x, int y, int alignment, int cols, int rows) {
    tables_.push_back(std::make_unique<CDMLTable>(x, y, alignment, cols, rows));
    invalidate();
    return tables_.back().get();
}

DrawArea* BaseChart::getDrawArea() {
    if (!drawArea_) drawArea_ = std::make_unique<DrawArea>(colors_.get());
    invalidate();
    return drawArea_.get();
}

Color BaseChart::dashLineColor(Color color, std::uint32_t pattern) { return colors_->dash(color, pattern); }

Color BaseChart::linearGradientColor(int x0, int y0, int x1, int y1, Color c0, Color c1, bool periodic) {
    ColorTable::Entry e;
    e.kind = ColorTable::Kind::Gradient;
    e.base = colors_->resolve(c0, Transparent);
    e.c1 = colors_->resolve(c1, Transparent);
    e.x0 = x0, e.y0 = y0, e.x1 = x1, e.y1 = y1;
    e.periodic = periodic;
    return colors_->add(std::move(e));
}

Color BaseChart::patternColor(const std::vector<Color>& colors, int height) {
    ColorTable::Entry e;
    e.kind = ColorTable::Kind::Pattern;
    if (height <= 0 || colors.empty() || colors.size() % std::size_t(height) != 0)
        return colors.empty() ? Transparent : colors[0];
    e.ph = height;
    e.pw = int(colors.size()) / height;
    e.base = colors[0];
    for (Color c : colors) e.pixels.push_back(ToPixel(colors_->resolve(c, Transparent)));
    return colors_->add(std::move(e));
}

Color BaseChart::patternColor(const std::string& imagePath) {
    const Image& img = LoadImage(imagePath);
    if (img.w <= 0) return Transparent;
    ColorTable::Entry e;
    e.kind = ColorTable::Kind::Pattern;
    e.pw = img.w, e.ph = img.h, e.pixels = img.px;
    e.base = img.px[0] & 0xFFFFFF;
    return colors_->add(std::move(e));
}

Color BaseChart::metalColor(Color color, int) {
    // Metal shades are made in the chart that uses them: the colour table
    // of the chart handing it out is not known here, so the value is marked
    // with the top byte 0xFD and the base colour.
    return 0xFD000000 | (color & 0xFFFFFF);
}

void BaseChart::ensureLayout() {
    if (laidOut_) return;
    pictureValid_ = false;
    // Titles: top ones stacked downwards, bottom ones upwards.
    int top = 0, bottom = height_;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        TextBox& t = *titles_[i];
        t.measure(*colors_);
        t.setSize(width_, t.getHeight());
        const int a = titleAlign_[i];
        if (a >= 1 && a <= 3) {
            bottom -= t.getHeight();
            t.setPos(0, bottom);
        } else {
            t.setPos(0, top);
            top += t.getHeight();
        }
    }
    for (auto& tab : tables_) tab->layout(*colors_);
    layoutContent();
    laidOut_ = true;
}

DrawArea* BaseChart::makeChart() {
    ensureLayout();
    return getDrawArea();
}

void BaseChart::paintFrame(Canvas& canvas) {
    Color bg = bg_;
    if ((bg >> 24) == 0xFD) {
        ColorTable::Entry e;
        e.kind = ColorTable::Kind::Metal;
        e.base = bg & 0xFFFFFF;
        bg = colors_->add(std::move(e));
        bg_ = bg;
    }
    const int r = frameRadius_[0];
    if (r > 0) canvas.fillRect(0, 0, width_, height_, frameOutside_);
    canvas.box(0, 0, width_, height_, bg == DefaultColor ? BackgroundColor : bg, edge_, raised_, r);
    if (!wallpaper_.empty()) canvas.tile(LoadImage(wallpaper_));
}

void BaseChart::paintOverlays(Canvas& canvas) {
    for (auto& t : titles_) t->paint(canvas);
    for (auto& tab : tables_) tab->paint(canvas);
    for (const LineItem& l : lines_) canvas.line(l.x1, l.y1, l.x2, l.y2, l.color, l.width);
    for (auto& t : texts_) t->paint(canvas);
    if (drawArea_) drawArea_->paint(canvas);
}

void BaseChart::paintChart(Canvas& canvas) {
    ensureLayout();
    paintFrame(canvas);
    paintContent(canvas);
    paintOverlays(canvas);
}

const std::vector<std::uint32_t>& BaseChart::finishedPicture() {
    ensureLayout();
    if (!pictureValid_) {
        Canvas canvas(width_, height_, colors_.get());
        paintChart(canvas);
        picture_ = std::move(canvas.pixels());
        pictureValid_ = true;
    }
    if (!dynamic_ || dynamic_->empty()) return picture_;
    Canvas canvas(width_, height_, colors_.get());
    canvas.pixels() = picture_;
    dynamic_->paint(canvas);
    composite_ = std::move(canvas.pixels());
    return composite_;
}

std::vector<std::uint32_t> BaseChart::makePixels() {
    std::vector<std::uint32_t> out = finishedPicture();
    for (std::uint32_t& p : out) p &= 0xFFFFFF;
    return out;
}

std::vector<std::uint8_t> BaseChart::makeChart(int format) {
    if (format != BMP) return {};
    const std::vector<std::uint32_t>& px = finishedPicture();
    const std::uint32_t stride = (std::uint32_t(width_) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * std::uint32_t(height_);
    std::uint8_t header[54] = {};
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        header[at] = std::uint8_t(v), header[at + 1] = std::uint8_t(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    header[0] = 'B', header[1] = 'M';
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width_));
    put32(22, std::uint32_t(height_));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    put32(38, 3780);
    put32(42, 3780);
    // Written once, row by row from the bottom, without clearing first.
    std::vector<std::uint8_t> out;
    out.reserve(54 + std::size_t(imageSize));
    out.insert(out.end(), header, header + 54);
    std::vector<std::uint8_t> row(stride, 0);
    for (int y = height_ - 1; y >= 0; --y) {
        const std::uint32_t* src = px.data() + std::size_t(y) * std::size_t(width_);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = src[x];
            row[std::size_t(x) * 3] = std::uint8_t(p), row[std::size_t(x) * 3 + 1] = std::uint8_t(p >> 8),
                                 row[std::size_t(x) * 3 + 2] = std::uint8_t(p >> 16);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::string BaseChart::getChartMetrics() {
    ensureLayout();
    return "chart " + std::to_string(width_) + " " + std::to_string(height_) + "\n" + contentMetrics();
}

DrawArea* BaseChart::initDynamicLayer() {
    if (!dynamic_) dynamic_ = std::make_unique<DrawArea>(colors_.get());
    dynamic_->clear();
    return dynamic_.get();
}

void BaseChart::removeDynamicLayer() { dynamic_.reset(); }

std::string BaseChart::formatValue(double value, const std::string& format) const {
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const std::size_t open = format.find("{value", i);
        if (open == std::string::npos) {
            out += format.substr(i);
            break;
        }
        const std::size_t close = format.find('}', open);
        if (close == std::string::npos) {
            out += format.substr(i);
            break;
        }
        out += format.substr(i, open - i);
        const std::string inner = format.substr(open + 6, close - open - 6);
        if (inner.empty())
            out += FormatNumber(value, "");
        else if (inner[0] == '|')
            out += FormatNumber(value, inner.substr(1));
        else
            out += format.substr(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

// ---- MultiChart -----------------------------------------------------------

MultiChart::MultiChart(int width, int height, Color bg, Color edge, int raised)
    : BaseChart(width, height, bg, edge, raised) {}

void MultiChart::addChart(int x, int y, BaseChart* chart) {
    if (chart && chart != this) charts_.push_back({x, y, chart});
    invalidate();
}

void MultiChart::layoutContent() {
    for (Placed& p : charts_) p.chart->ensureLayout();
}

void MultiChart::paintContent(Canvas& canvas) {
    for (Placed& p : charts_) {
        Canvas sub(p.chart->getWidth(), p.chart->getHeight(), p.chart->colors_.get());
        // A chart on a multi chart shows the multi chart through its
        // transparent background.
        for (int y = 0; y < sub.height(); ++y)
            for (int x = 0; x < sub.width(); ++x) {
                const int tx = p.x + x, ty = p.y + y;
                if (tx >= 0 && ty >= 0 && tx < canvas.width() && ty < canvas.height())
                    sub.pixels()[std::size_t(y) * std::size_t(sub.width()) + std::size_t(x)] =
                        canvas.pixels()[std::size_t(ty) * std::size_t(canvas.width()) + std::size_t(tx)];
            }
        const Color savedBg = p.chart->bg_;
        if (savedBg == BackgroundColor) p.chart->bg_ = Transparent;
        p.chart->paintChart(sub);
        p.chart->bg_ = savedBg;
        Image img{sub.width(), sub.height(), std::move(sub.pixels())};
        canvas.image(img, p.x, p.y);
    }
}

}  // namespace charts
