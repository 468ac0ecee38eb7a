// ASCII DXF: a file is a sequence of pairs of lines, a group code and its
// value. The reader splits the image into pairs first (bounded by the line
// limit), then walks the sections; entities of blocks are kept per block and
// copied, transformed, wherever a reference to the block stands.
#include "DxfReader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "base/IoFile.h"

namespace dxf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF";

struct Pair {
    int32_t code;
    std::string_view value;
    size_t line;
};

struct Failure {
    std::string message;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Damaged(size_t line) {
    throw Failure{"The DXF file is damaged (line " + std::to_string(line) + ")."};
}

std::vector<Pair> SplitPairs(const char* data, size_t size) {
    std::vector<Pair> pairs;
    size_t pos = 0, line = 0;
    auto nextLine = [&](std::string_view& out) {
        if (pos >= size) return false;
        const void* nl = std::memchr(data + pos, '\n', size - pos);
        const size_t end = nl ? size_t(static_cast<const char*>(nl) - data) : size;
        if (end - pos > kMaxLineBytes) Damaged(line + 1);
        out = std::string_view(data + pos, end - pos);
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        pos = nl ? end + 1 : size;
        ++line;
        return true;
    };
    std::string_view codeText, value;
    while (nextLine(codeText)) {
        codeText = Trim(codeText);
        if (codeText.empty() && pos >= size) break;  // a last empty line
        const size_t codeLine = line;
        if (codeText.empty() || codeText.size() > 6) Damaged(codeLine);
        int32_t code = 0;
        bool negative = false;
        size_t i = 0;
        if (codeText[0] == '-') negative = true, i = 1;
        if (i == codeText.size()) Damaged(codeLine);
        for (; i < codeText.size(); ++i) {
            if (codeText[i] < '0' || codeText[i] > '9') Damaged(codeLine);
            code = code * 10 + (codeText[i] - '0');
        }
        if (negative) code = -code;
        if (!nextLine(value)) Damaged(codeLine);
        if (code == 999) continue;  // comment
        pairs.push_back({code, value, codeLine});
    }
    return pairs;
}

double Number(const Pair& p) {
    const std::string_view v = Trim(p.value);
    if (v.empty() || v.size() > 64) Damaged(p.line + 1);
    char buffer[72];
    std::memcpy(buffer, v.data(), v.size());
    buffer[v.size()] = 0;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(buffer, &end);
    if (end != buffer + v.size() || !std::isfinite(d)) Damaged(p.line + 1);
    return d;
}

int32_t Integer(const Pair& p) {
    const double d = Number(p);
    if (d < -2147483648.0 || d > 2147483647.0) Damaged(p.line + 1);
    return int32_t(d);
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Windows-1252 characters 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                      0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

// A text value as UTF-8, with \U+XXXX escapes and the %%d, %%p, %%c codes.
std::string Text(std::string_view raw) {
    std::string in;
    if (IsUtf8(raw)) {
        in.assign(raw);
    } else {
        for (unsigned char c : raw) AppendUtf8(in, c < 0x80 ? c : c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in.compare(i, 3, "\\U+") == 0 && i + 7 <= in.size()) {
            uint32_t c = 0;
            bool hex = true;
            for (size_t k = i + 3; k < i + 7; ++k) {
                const char h = in[k];
                const int v = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                if (v < 0) hex = false;
                c = c * 16 + uint32_t(v < 0 ? 0 : v);
            }
            if (hex && c != 0 && (c < 0xD800 || c > 0xDFFF)) {
                AppendUtf8(out, c);
                i += 6;
                continue;
            }
        }
        if (in.compare(i, 2, "%%") == 0 && i + 2 < in.size()) {
            const char k = in[i + 2];
            const uint32_t c = k == 'd' || k == 'D' ? 0xB0 : k == 'p' || k == 'P' ? 0xB1 : k == 'c' || k == 'C' ? 0x2300 : k == '%' ? '%' : 0;
            if (c) {
                AppendUtf8(out, c);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

struct Insert {
    std::string block;
    std::string layer = "0";
    int32_t colour = kByLayer;
    double x = 0, y = 0, sx = 1, sy = 1, angleDeg = 0;
};

struct Block {
    double baseX = 0, baseY = 0;
    std::vector<Entity> entities;
    std::vector<Insert> inserts;
};

class Parser {
public:
    explicit Parser(std::vector<Pair> pairs) : p_(std::move(pairs)) {}

    void Run(Document& doc) {
        bool sawSection = false;
        while (i_ < p_.size()) {
            const Pair& pair = p_[i_];
            if (pair.code == 0 && Trim(pair.value) == "EOF") break;
            if (pair.code != 0 || Trim(pair.value) != "SECTION") Damaged(pair.line);
            sawSection = true;
            ++i_;
            if (i_ >= p_.size() || p_[i_].code != 2) Damaged(i_ < p_.size() ? p_[i_].line : p_.back().line);
            const std::string_view name = Trim(p_[i_++].value);
            if (name == "HEADER") Header(doc);
            else if (name == "TABLES") Tables(doc);
            else if (name == "BLOCKS") Blocks();
            else if (name == "ENTITIES") Entities(model_.entities, model_.inserts, true);
            else SkipSection();
        }
        if (!sawSection) throw Failure{"The file holds no DXF sections."};
        for (Entity& e : model_.entities) Add(doc, std::move(e));
        for (const Insert& ins : model_.inserts) Flatten(doc, ins, Transform{}, 0);
    }

private:
    struct Transform {
        // x' = a x + b y + c, y' = d x + e y + f
        double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
        double Scale() const { return std::sqrt(std::fabs(a * e - b * d)); }
        double Angle() const { return std::atan2(d, a); }
        bool Mirrored() const { return a * e - b * d < 0; }
        void Apply(double& x, double& y) const {
            const double nx = a * x + b * y + c, ny = d * x + e * y + f;
            x = nx, y = ny;
        }
        Transform Then(const Transform& outer) const {
            Transform t;
            t.a = outer.a * a + outer.b * d;
            t.b = outer.a * b + outer.b * e;
            t.c = outer.a * c + outer.b * f + outer.c;
            t.d = outer.d * a + outer.e * d;
            t.e = outer.d * b + outer.e * e;
            t.f = outer.d * c + outer.e * f + outer.f;
            return t;
        }
    };

    bool AtEnd() const { return i_ >= p_.size(); }
    bool AtZero(std::string_view v) const { return !AtEnd() && p_[i_].code == 0 && Trim(p_[i_].value) == v; }

    // Past the groups of the current object, to the next code 0.
    void SkipGroups() {
        while (!AtEnd() && p_[i_].code != 0) ++i_;
    }

    void SkipSection() {
        while (!AtEnd() && !AtZero("ENDSEC")) ++i_;
        if (!AtEnd()) ++i_;
    }

    void Header(Document& doc) {
        while (!AtEnd() && !AtZero("ENDSEC")) {
            if (p_[i_].code == 9 && Trim(p_[i_].value) == "$INSUNITS" && i_ + 1 < p_.size() && p_[i_ + 1].code == 70) {
                doc.insUnits = Integer(p_[i_ + 1]);
                i_ += 2;
                continue;
            }
            ++i_;
        }
        if (!AtEnd()) ++i_;
    }

    void Tables(Document& doc) {
        while (!AtEnd() && !AtZero("ENDSEC")) {
            if (AtZero("LAYER")) {
                ++i_;
                Layer layer;
                for (; !AtEnd() && p_[i_].code != 0; ++i_) {
                    const Pair& g = p_[i_];
                    if (g.code == 2) layer.name = Text(Trim(g.value));
                    if (g.code == 62) {
                        const int32_t c = Integer(g);
                        layer.off = c < 0;
                        layer.colour = std::abs(c) >= 1 && std::abs(c) <= 255 ? std::abs(c) : 7;
                    }
                    if (g.code == 420) layer.rgb = Integer(g) & 0xFFFFFF;
                }
                if (layer.name.empty()) continue;
                if (doc.layers.size() >= kMaxLayers) throw Failure{"The DXF file has too many layers."};
                doc.layers.push_back(std::move(layer));
                continue;
            }
            ++i_;
        }
        if (!AtEnd()) ++i_;
    }

    void Blocks() {
        while (!AtEnd() && !AtZero("ENDSEC")) {
            if (!AtZero("BLOCK")) {
                ++i_;
                continue;
            }
            ++i_;
            std::string name;
            Block block;
            for (; !AtEnd() && p_[i_].code != 0; ++i_) {
                const Pair& g = p_[i_];
                if (g.code == 2) name = Text(Trim(g.value));
                if (g.code == 10) block.baseX = Number(g);
                if (g.code == 20) block.baseY = Number(g);
            }
            Entities(block.entities, block.inserts, false);
            if (AtZero("ENDBLK")) {
                ++i_;
                SkipGroups();
            }
            if (!name.empty()) blocks_[name] = std::move(block);
        }
        if (!AtEnd()) ++i_;
    }

    // Entities up to ENDSEC (or ENDBLK inside a block).
    void Entities(std::vector<Entity>& out, std::vector<Insert>& inserts, bool section) {
        while (!AtEnd() && !AtZero("ENDSEC") && !(!section && AtZero("ENDBLK"))) {
            const Pair& head = p_[i_];
            if (head.code != 0) Damaged(head.line);
            const std::string_view type = Trim(head.value);
            ++i_;
            if (type == "INSERT") {
                inserts.push_back(ReadInsert());
                continue;
            }
            Entity e;
            bool keep = true;
            if (type == "POINT") e.kind = Kind::Point, e.vertices.resize(1);
            else if (type == "LINE") e.kind = Kind::Line, e.vertices.resize(2);
            else if (type == "LWPOLYLINE") e.kind = Kind::Polyline;
            else if (type == "POLYLINE") e.kind = Kind::Polyline;
            else if (type == "CIRCLE") e.kind = Kind::Circle;
            else if (type == "ARC") e.kind = Kind::Arc;
            else if (type == "TEXT") e.kind = Kind::Text, e.vertices.resize(1);
            else if (type == "3DFACE")
                e.kind = Kind::Face, e.vertices.resize(4);
            else keep = false;
            if (!keep) {
                SkipGroups();
                continue;
            }
            ReadGroups(e, type == "LWPOLYLINE");
            if (type == "POLYLINE") ReadVertices(e);
            if (CountEntity(e.vertices.size())) out.push_back(std::move(e));
        }
        if (section && !AtEnd()) ++i_;
    }

    bool CountEntity(size_t vertices = 0) {
        if (++entities_ > kMaxEntities) throw Failure{"The DXF file has too many entities."};
        vertices_ += vertices;
        if (vertices_ > kMaxTotalVertices) throw Failure{"The DXF file has too many vertices."};
        return true;
    }

    Insert ReadInsert() {
        Insert ins;
        for (; !AtEnd() && p_[i_].code != 0; ++i_) {
            const Pair& g = p_[i_];
            switch (g.code) {
            case 2: ins.block = Text(Trim(g.value)); break;
            case 8: ins.layer = Text(Trim(g.value)); break;
            case 62: ins.colour = Integer(g); break;
            case 10: ins.x = Number(g); break;
            case 20: ins.y = Number(g); break;
            case 41: ins.sx = Number(g); break;
            case 42: ins.sy = Number(g); break;
            case 50: ins.angleDeg = Number(g); break;
            default: break;
            }
        }
        return ins;
    }

    void ReadGroups(Entity& e, bool lightweight) {
        double x2 = 0, y2 = 0;
        bool second = false;
        int32_t hAlign = 0, vAlign = 0;
        for (; !AtEnd() && p_[i_].code != 0; ++i_) {
            const Pair& g = p_[i_];
            switch (g.code) {
            case 8: e.layer = Text(Trim(g.value)); break;
            case 62: e.colour = Integer(g); break;
            case 420: e.rgb = Integer(g) & 0xFFFFFF; break;
            case 70:
                if (e.kind == Kind::Polyline) e.closed = (Integer(g) & 1) != 0;
                break;
            case 10:
                if (lightweight) {
                    if (e.vertices.size() >= kMaxPolylineVertices) throw Failure{"A polyline of the DXF file has too many vertices."};
                    e.vertices.push_back({Number(g), 0, 0});
                } else if (e.kind == Kind::Circle || e.kind == Kind::Arc) {
                    e.cx = Number(g);
                } else if (!e.vertices.empty()) {
                    e.vertices[0].x = Number(g);
                }
                break;
            case 20:
                if (lightweight) {
                    if (!e.vertices.empty()) e.vertices.back().y = Number(g);
                } else if (e.kind == Kind::Circle || e.kind == Kind::Arc) {
                    e.cy = Number(g);
                } else if (!e.vertices.empty()) {
                    e.vertices[0].y = Number(g);
                }
                break;
            case 11:
                if (e.kind == Kind::Line || e.kind == Kind::Face) e.vertices[1].x = Number(g);
                if (e.kind == Kind::Text) x2 = Number(g), second = true;
                break;
            case 21:
                if (e.kind == Kind::Line || e.kind == Kind::Face) e.vertices[1].y = Number(g);
                if (e.kind == Kind::Text) y2 = Number(g), second = true;
                break;
            case 30:
                if (e.kind == Kind::Point || e.kind == Kind::Line || e.kind == Kind::Face) e.vertices[0].z = Number(g);
                break;
            case 31:
                if (e.kind == Kind::Line || e.kind == Kind::Face) e.vertices[1].z = Number(g);
                break;
            case 12:
            case 22:
            case 32:
            case 13:
            case 23:
            case 33:
                if (e.kind == Kind::Face) {
                    Vertex& v = e.vertices[size_t(g.code % 10)];
                    (g.code < 20 ? v.x : g.code < 30 ? v.y : v.z) = Number(g);
                }
                break;
            case 40:
                if (e.kind == Kind::Circle || e.kind == Kind::Arc) e.radius = Number(g);
                if (e.kind == Kind::Text) e.height = Number(g);
                break;
            case 41:
                if (e.kind == Kind::Text) e.widthFactor = Number(g);
                break;
            case 42:
                if (lightweight && !e.vertices.empty()) e.vertices.back().bulge = Number(g);
                break;
            case 50:
                if (e.kind == Kind::Arc) e.startDeg = Number(g);
                if (e.kind == Kind::Text) e.rotationDeg = Number(g);
                break;
            case 51:
                if (e.kind == Kind::Arc) e.endDeg = Number(g);
                break;
            case 1:
                if (e.kind == Kind::Text) e.text = Text(g.value);
                break;
            case 72: hAlign = Integer(g); break;
            case 73: vAlign = Integer(g); break;
            default: break;
            }
        }
        if (e.kind == Kind::Text) {
            // Rows bottom 0, baseline 3, top 6 (middle goes with the baseline);
            // columns left, centre, right.
            const int32_t column = hAlign == 1 || hAlign == 4 ? 1 : hAlign == 2 ? 2 : 0;
            const int32_t row = vAlign == 1 ? 0 : vAlign == 3 ? 6 : 3;
            e.alignment = row + column;
            if ((hAlign != 0 || vAlign != 0) && second && e.vertices.size() == 1) e.vertices[0] = {x2, y2, 0};
        }
    }

    // The VERTEX entities after a POLYLINE, to SEQEND.
    void ReadVertices(Entity& e) {
        while (AtZero("VERTEX")) {
            ++i_;
            Vertex v;
            int32_t flags = 0;
            for (; !AtEnd() && p_[i_].code != 0; ++i_) {
                const Pair& g = p_[i_];
                if (g.code == 10) v.x = Number(g);
                if (g.code == 20) v.y = Number(g);
                if (g.code == 42) v.bulge = Number(g);
                if (g.code == 70) flags = Integer(g);
            }
            // Spline frame points and face records are no vertices of the outline.
            if ((flags & 16) || ((flags & 128) && !(flags & 64))) continue;
            if (e.vertices.size() >= kMaxPolylineVertices) throw Failure{"A polyline of the DXF file has too many vertices."};
            e.vertices.push_back(v);
        }
        if (AtZero("SEQEND")) {
            ++i_;
            SkipGroups();
        }
    }

    void Add(Document& doc, Entity&& e) { doc.entities.push_back(std::move(e)); }

    // The block's entities through the reference's transform (and those of
    // the references around it); layer 0 and by-block colours take the
    // reference's.
    void Flatten(Document& doc, const Insert& ins, const Transform& outer, int depth) {
        if (depth >= kMaxInsertDepth) return;
        CountEntity();
        auto found = blocks_.find(ins.block);
        if (found == blocks_.end()) return;
        const Block& block = found->second;
        const double r = ins.angleDeg * kPi / 180;
        Transform local;
        local.a = std::cos(r) * ins.sx;
        local.b = -std::sin(r) * ins.sy;
        local.d = std::sin(r) * ins.sx;
        local.e = std::cos(r) * ins.sy;
        local.c = ins.x - (local.a * block.baseX + local.b * block.baseY);
        local.f = ins.y - (local.d * block.baseX + local.e * block.baseY);
        const Transform t = local.Then(outer);
        const double scale = t.Scale(), turn = t.Angle() * 180 / kPi;
        for (const Entity& source : block.entities) {
            CountEntity(source.vertices.size());
            Entity e = source;
            if (e.layer == "0") e.layer = ins.layer;
            if (e.colour == kByBlock) e.colour = ins.colour;
            for (Vertex& v : e.vertices) {
                t.Apply(v.x, v.y);
                if (t.Mirrored()) v.bulge = -v.bulge;
            }
            if (e.kind == Kind::Circle || e.kind == Kind::Arc) {
                t.Apply(e.cx, e.cy);
                e.radius *= scale;
                if (t.Mirrored()) {
                    const double start = e.startDeg;
                    e.startDeg = 180 - e.endDeg + turn;
                    e.endDeg = 180 - start + turn;
                } else {
                    e.startDeg += turn;
                    e.endDeg += turn;
                }
            }
            if (e.kind == Kind::Text) {
                e.height *= scale;
                e.rotationDeg += turn;
            }
            doc.entities.push_back(std::move(e));
        }
        for (const Insert& inner : block.inserts) {
            Insert copy = inner;
            if (copy.layer == "0") copy.layer = ins.layer;
            if (copy.colour == kByBlock) copy.colour = ins.colour;
            Flatten(doc, copy, t, depth + 1);
        }
    }

    std::vector<Pair> p_;
    size_t i_ = 0;
    size_t entities_ = 0;
    size_t vertices_ = 0;
    Block model_;
    std::map<std::string, Block> blocks_;
};

}  // namespace

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool ReadDxf(const char* data, size_t size, Document& doc, std::string& error) {
    doc = Document{};
    error.clear();
    if (!data || size == 0) {
        error = "The file holds no DXF sections.";
        return false;
    }
    if (size >= sizeof kBinarySentinel - 1 && std::memcmp(data, kBinarySentinel, sizeof kBinarySentinel - 1) == 0) {
        error = "The file is a binary DXF file; only ASCII DXF files can be read.";
        return false;
    }
    if (std::memchr(data, 0, size) != nullptr) {
        error = "The file is no ASCII DXF file.";
        return false;
    }
    try {
        Parser parser(SplitPairs(data, size));
        parser.Run(doc);
        return true;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::bad_alloc&) {
        error = "The DXF file is too large to read.";
    }
    doc = Document{};
    return false;
}

bool ReadDxfFile(const std::string& path, Document& doc, std::string& error) {
    doc = Document{};
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(path.c_str(), kMaxFileBytes, bytes)) {
    case FileReadResult::kRead: break;
    case FileReadResult::kCannotOpen: error = "The file cannot be opened."; return false;
    case FileReadResult::kCannotRead: error = "The file cannot be read."; return false;
    case FileReadResult::kTooLarge: error = "The DXF file is too large to read."; return false;
    }
    return ReadDxf(reinterpret_cast<const char*>(bytes.data()), bytes.size(), doc, error);
}

}  // namespace dxf
