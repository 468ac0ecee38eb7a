// Mark-up texts: parsed into nested blocks of lines of runs, pictures and
// blocks, measured with the FreeType engine's advances and drawn as glyph
// outlines through the canvas, turned about the reference point.
#include "Text.h"

#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_font_cache_manager.h>
#include <agg_font_freetype.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/CNumbers.h"
#include "sys/faces.h"

namespace charts {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Texts longer than this are cut: a text comes from a caller, not a file, but
// a runaway one must not stall a paint.
constexpr std::size_t kMaxTextBytes = 1 << 16;
constexpr int kMaxDepth = 16;

class FontEngine {
public:
    FontEngine() : manager_(engine_) {}
    // Selects the font at that pixel height; false when it cannot be loaded.
    bool use(const std::string& path, double px) {
        if (path != loaded_) {
            if (!engine_.load_font(path.c_str(), 0, agg::glyph_ren_outline)) {
                loaded_.clear();
                return false;
            }
            loaded_ = path;
            height_ = -1;
        }
        if (px != height_) {
            engine_.height(px);
            height_ = px;
        }
        engine_.flip_y(true);
        engine_.hinting(false);
        return true;
    }
    double advance(unsigned cp) {
        const agg::glyph_cache* g = manager_.glyph(cp);
        return g ? g->advance_x : 0;
    }
    double ascent() { return engine_.ascender(); }
    double descent() { return -engine_.descender(); }
    void outline(unsigned cp, double x, double y, const agg::trans_affine& mtx, Canvas& canvas, Color color) {
        const agg::glyph_cache* g = manager_.glyph(cp);
        if (!g) return;
        manager_.init_embedded_adaptors(g, x, y);
        using Adaptor = agg::font_cache_manager<agg::font_engine_freetype_int32>::path_adaptor_type;
        agg::conv_curve<Adaptor> curves(manager_.path_adaptor());
        agg::trans_affine m = mtx;
        agg::conv_transform<agg::conv_curve<Adaptor>> turned(curves, m);
        canvas.rasterizer().add_path(turned);
        canvas.fill(color);
    }

private:
    agg::font_engine_freetype_int32 engine_;
    agg::font_cache_manager<agg::font_engine_freetype_int32> manager_;
    std::string loaded_;
    double height_ = -1;
};

FontEngine& Engine() {
    static FontEngine engine;
    return engine;
}

double PixelHeight(double size) { return std::clamp(size, 1.0, 400.0) * 4.0 / 3.0; }

std::vector<unsigned> Utf8(const std::string& s) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + std::size_t(n) >= s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        unsigned cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const unsigned char t = s[i + std::size_t(k)];
            if ((t & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (t & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        i += std::size_t(n) + 1;
    }
    return out;
}

bool ParseHex(const std::string& v, Color* out) {
    std::string s = v;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2);
    if (s.empty() || s.size() > 8) return false;
    char* end = nullptr;
    const unsigned long c = std::strtoul(s.c_str(), &end, 16);
    if (*end) return false;
    *out = Color(c);
    return true;
}

}  // namespace

struct TextItem {
    enum class Kind { Run, Picture, Block } kind = Kind::Run;
    std::vector<unsigned> text;
    TextStyle style;
    Color bg = Transparent;
    double shift = 0;  // baseline shift, pixels (negative raises)
    const Image* picture = nullptr;
    std::unique_ptr<TextBlock> block;
    double w = 0, ascent = 0, descent = 0;
};

struct TextLine {
    std::vector<TextItem> items;
    double w = 0, ascent = 0, descent = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    Color bg = Transparent, edge = Transparent;
    int margin = 0;
    double w = 0, h = 0;
};

namespace {

struct Parser {
    const std::string& s;
    std::size_t pos = 0;

    // Parses into block b until "<*/*>" closing it (or the end).
    void parse(TextBlock& b, TextStyle style, int depth) {
        struct Saved {
            TextStyle style;
            Color bg;
            double shift;
        };
        std::vector<Saved> stack;
        Color bg = Transparent;
        double shift = 0;
        b.lines.emplace_back();
        std::string run;
        auto flush = [&] {
            if (run.empty()) return;
            TextItem it;
            it.text = Utf8(run);
            it.style = style;
            it.bg = bg;
            it.shift = shift;
            b.lines.back().items.push_back(std::move(it));
            run.clear();
        };
        while (pos < s.size()) {
            if (s[pos] == '\n') {
                flush();
                b.lines.emplace_back();
                ++pos;
                continue;
            }
            if (s.compare(pos, 2, "<*") != 0) {
                run += s[pos++];
                continue;
            }
            const std::size_t end = s.find("*>", pos + 2);
            if (end == std::string::npos) {
                run += s.substr(pos);
                pos = s.size();
                break;
            }
            const std::string tag = s.substr(pos + 2, end - pos - 2);
            pos = end + 2;
            flush();
            if (tag == "/*" || tag == "/font" || tag == "/super" || tag == "/sub") {
                if (stack.empty()) {
                    if (tag == "/*" && depth > 0) return;
                    continue;
                }
                style = stack.back().style, bg = stack.back().bg, shift = stack.back().shift;
                stack.pop_back();
                continue;
            }
            if (tag == "br") {
                b.lines.emplace_back();
                continue;
            }
            if (tag == "super" || tag == "sub") {
                stack.push_back({style, bg, shift});
                shift += (tag == "super" ? -0.35 : 0.2) * PixelHeight(style.size);
                style.size *= 0.7;
                continue;
            }
            // Attribute lists: "name=value" or bare names joined by commas.
            std::vector<std::pair<std::string, std::string>> attrs;
            for (std::size_t a = 0; a <= tag.size();) {
                std::size_t c = tag.find(',', a);
                if (c == std::string::npos) c = tag.size();
                const std::string part = tag.substr(a, c - a);
                const std::size_t eq = part.find('=');
                attrs.emplace_back(part.substr(0, eq), eq == std::string::npos ? "" : part.substr(eq + 1));
                a = c + 1;
            }
            const std::string& first = attrs.front().first;
            if (first == "img") {
                TextItem it;
                it.kind = TextItem::Kind::Picture;
                it.picture = &LoadImage(attrs.front().second);
                b.lines.back().items.push_back(std::move(it));
                continue;
            }
            if (first == "block") {
                if (depth >= kMaxDepth) continue;
                TextItem it;
                it.kind = TextItem::Kind::Block;
                it.block = std::make_unique<TextBlock>();
                for (const auto& [k, v] : attrs) {
                    Color c;
                    if (k == "bgColor" && ParseHex(v, &c)) it.block->bg = c;
                    if (k == "edgeColor" && ParseHex(v, &c)) it.block->edge = c;
                    if (k == "margin") it.block->margin = std::clamp(std::atoi(v.c_str()), 0, 100);
                }
                parse(*it.block, style, depth + 1);
                b.lines.back().items.push_back(std::move(it));
                continue;
            }
            if (attrs.size() == 1 && first == "font" && attrs.front().second.empty() && !stack.empty()) {
                // A bare "font" closes the style it opened.
                style = stack.back().style, bg = stack.back().bg, shift = stack.back().shift;
                stack.pop_back();
                continue;
            }
            stack.push_back({style, bg, shift});
            for (const auto& [k, v] : attrs) {
                Color c;
                if (k == "font" && !v.empty()) style.font = v;
                if (k == "size") style.size = std::clamp(CAtoF(v.c_str()), 1.0, 200.0);
                if (k == "color" && ParseHex(v, &c)) style.color = c;
                if (k == "bgColor" && ParseHex(v, &c)) bg = c;
            }
        }
        flush();
    }
};

void Measure(TextBlock& b) {
    FontEngine& fe = Engine();
    b.w = 0;
    b.h = 0;
    for (TextLine& line : b.lines) {
        line.w = 0;
        line.ascent = 0;
        line.descent = 0;
        for (TextItem& it : line.items) {
            if (it.kind == TextItem::Kind::Run) {
                it.w = 0;
                if (fe.use(FontPath(it.style.font), PixelHeight(it.style.size))) {
                    for (unsigned cp : it.text) it.w += fe.advance(cp);
                    it.ascent = fe.ascent() - it.shift;
                    it.descent = fe.descent() + it.shift;
                }
            } else if (it.kind == TextItem::Kind::Picture) {
                it.w = it.picture->w;
                it.ascent = it.picture->h / 2.0 + 4;
                it.descent = it.picture->h - it.ascent;
            } else {
                Measure(*it.block);
                it.w = it.block->w;
                it.ascent = it.block->h / 2.0 + 4;
                it.descent = it.block->h - it.ascent;
            }
            line.w += it.w;
            line.ascent = std::max(line.ascent, it.ascent);
            line.descent = std::max(line.descent, it.descent);
        }
        if (line.items.empty()) {
            // An empty line keeps the height of the block's text.
            line.ascent = PixelHeight(8) * 0.8;
            line.descent = PixelHeight(8) * 0.2;
        }
        b.w = std::max(b.w, line.w);
        b.h += line.ascent + line.descent;
    }
    b.w += 2 * b.margin;
    b.h += 2 * b.margin;
}

// lineAlign places each line in the block: 0 left, 0.5 centred, 1 right.
void Paint(const TextBlock& b, double x, double y, const agg::trans_affine& mtx, Canvas& canvas, double lineAlign) {
    auto quad = [&](double x0, double y0, double x1, double y1) {
        std::vector<PointD> q{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (PointD& p : q) mtx.transform(&p.x, &p.y);
        return q;
    };
    if (b.bg != Transparent) canvas.fillPolygon(quad(x, y, x + b.w, y + b.h), b.bg);
    if (b.edge != Transparent)
        canvas.strokePolyline(quad(x + 0.5, y + 0.5, x + b.w - 0.5, y + b.h - 0.5), true, b.edge, 1);
    FontEngine& fe = Engine();
    double ly = y + b.margin;
    for (const TextLine& line : b.lines) {
        double lx = x + b.margin + (b.w - 2 * b.margin - line.w) * lineAlign;
        const double base = ly + line.ascent;
        for (const TextItem& it : line.items) {
            if (it.kind == TextItem::Kind::Run) {
                if (it.bg != Transparent)
                    canvas.fillPolygon(quad(lx, base - it.ascent, lx + it.w, base + it.descent), it.bg);
                if (fe.use(FontPath(it.style.font), PixelHeight(it.style.size))) {
                    double gx = lx;
                    for (unsigned cp : it.text) {
                        fe.outline(cp, gx, base + it.shift, mtx, canvas, it.style.color);
                        gx += fe.advance(cp);
                    }
                }
            } else if (it.kind == TextItem::Kind::Picture) {
                if (mtx.is_identity() || (std::fabs(mtx.sx - 1) < 1e-9 && std::fabs(mtx.sy - 1) < 1e-9 &&
                                          std::fabs(mtx.shx) < 1e-9 && std::fabs(mtx.shy) < 1e-9)) {
                    canvas.image(*it.picture, int(std::lround(lx + mtx.tx)),
                                 int(std::lround(base - it.ascent + mtx.ty)));
                }
            } else {
                Paint(*it.block, lx, base - it.ascent, mtx, canvas, 0);
            }
            lx += it.w;
        }
        ly += line.ascent + line.descent;
    }
}

}  // namespace

std::string FontPath(const std::string& font) {
    std::string name = font;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const bool serif = name.rfind("times", 0) == 0;
    std::string stem = name.substr(0, name.find('.'));
    stem = stem.substr(serif ? 5 : std::min<std::size_t>(stem.size(), 5));
    const bool bold = stem.find('b') != std::string::npos;
    const bool italic = stem.find('i') != std::string::npos;
    return os::FaceFile(serif ? os::FaceKind::Serif : os::FaceKind::Sans, bold, italic);
}

void AlignOffset(int alignment, double w, double h, double* dx, double* dy) {
    const int a = alignment >= 1 && alignment <= 9 ? alignment : Center;
    *dx = (a == 1 || a == 4 || a == 7) ? 0 : (a == 3 || a == 6 || a == 9) ? w : w / 2;
    *dy = (a >= 7) ? 0 : (a <= 3) ? h : h / 2;
}

LaidOutText::LaidOutText(const std::string& markup, const TextStyle& style) : root_(std::make_unique<TextBlock>()) {
    const std::string text = markup.size() > kMaxTextBytes ? markup.substr(0, kMaxTextBytes) : markup;
    Parser p{text};
    p.parse(*root_, style, 0);
    Measure(*root_);
}

LaidOutText::~LaidOutText() = default;
LaidOutText::LaidOutText(LaidOutText&&) noexcept = default;

int LaidOutText::width() const { return int(std::ceil(root_->w)); }
int LaidOutText::height() const { return int(std::ceil(root_->h)); }

void LaidOutText::draw(Canvas& canvas, double x, double y, int alignment, double angle) const {
    double dx, dy;
    AlignOffset(alignment, root_->w, root_->h, &dx, &dy);
    agg::trans_affine mtx;
    if (angle != 0) {
        mtx *= agg::trans_affine_translation(-x, -y);
        mtx *= agg::trans_affine_rotation(-angle * kPi / 180);
        mtx *= agg::trans_affine_translation(x, y);
    }
    const int a = alignment >= 1 && alignment <= 9 ? alignment : Center;
    const double lineAlign = (a == 1 || a == 4 || a == 7) ? 0 : (a == 3 || a == 6 || a == 9) ? 1 : 0.5;
    Paint(*root_, x - dx, y - dy, mtx, canvas, lineAlign);
}

}  // namespace charts
