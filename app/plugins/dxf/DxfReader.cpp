// ASCII DXF: a file is a sequence of pairs of lines, a group code and its
// value. The reader takes the pairs one at a time from the image or the file
// (bounded by the line limit) and walks the sections; entities of blocks are
// kept per block and copied, transformed, wherever a reference to the block
// stands. What it builds is charged against kMaxBuildBytes as it goes, and
// the copies of the references are counted before any is made.
#include "DxfReader.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "support/CNumbers.h"
#include "support/IoFile.h"

namespace dxf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF";
constexpr size_t kSentinelBytes = sizeof kBinarySentinel - 1;

struct Pair {
    int32_t code = 0;
    std::string value;
    size_t line = 0;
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

// The lines of a DXF image, without their line feeds.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line; false at the end of the data. A line longer than
    // kMaxLineBytes comes back cut to kMaxLineBytes + 1 bytes.
    virtual bool Next(std::string_view& line) = 0;
};

class MemoryLines : public LineSource {
public:
    MemoryLines(const char* data, size_t size) : data_(data), size_(size) {}
    bool Next(std::string_view& line) override {
        if (pos_ >= size_) return false;
        const void* nl = std::memchr(data_ + pos_, '\n', size_ - pos_);
        const size_t end = nl ? size_t(static_cast<const char*>(nl) - data_) : size_;
        line = std::string_view(data_ + pos_, std::min(end - pos_, kMaxLineBytes + 1));
        pos_ = nl ? end + 1 : size_;
        return true;
    }

private:
    const char* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A file read a piece at a time: only the piece and the line in hand are
// held, so a file is refused as soon as its bytes go wrong.
class FileLines : public LineSource {
public:
    explicit FileLines(IoFile& file) : file_(file), piece_(std::make_unique<char[]>(kPiece)) {}
    bool Next(std::string_view& line) override {
        carry_.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !Fill()) {
                if (!any) return false;
                line = carry_;
                return true;
            }
            any = true;
            const char* start = piece_.get() + pos_;
            const void* nl = std::memchr(start, '\n', end_ - pos_);
            const size_t n = nl ? size_t(static_cast<const char*>(nl) - start) : end_ - pos_;
            if (carry_.size() + n > kMaxLineBytes) {
                carry_.append(start, kMaxLineBytes + 1 - carry_.size());
                line = carry_;
                return true;
            }
            pos_ += n;
            if (nl) {
                ++pos_;
                if (carry_.empty()) {
                    line = std::string_view(start, n);
                } else {
                    carry_.append(start, n);
                    line = carry_;
                }
                return true;
            }
            carry_.append(start, n);
        }
    }

private:
    static constexpr size_t kPiece = 65536;

    bool Fill() {
        if (done_) return false;
        const size_t got = file_.Read(piece_.get(), kPiece);
        if (got < kPiece) done_ = true;
        if (file_.Error()) throw Failure{"The file cannot be read."};
        if (total_ == 0 && got >= kSentinelBytes && std::memcmp(piece_.get(), kBinarySentinel, kSentinelBytes) == 0)
            throw Failure{"The file is a binary DXF file; only ASCII DXF files can be read."};
        total_ += got;
        if (total_ > kMaxFileBytes) throw Failure{"The DXF file is too large to read."};
        if (std::memchr(piece_.get(), 0, got) != nullptr) throw Failure{"The file is no ASCII DXF file."};
        pos_ = 0;
        end_ = got;
        return got > 0;
    }

    IoFile& file_;
    std::unique_ptr<char[]> piece_;
    size_t pos_ = 0, end_ = 0, total_ = 0;
    bool done_ = false;
    std::string carry_;
};

// The group-code pairs of a line source, comments left out.
class PairReader {
public:
    explicit PairReader(LineSource& lines) : lines_(lines) {}

    // The next pair into pair; false at the end of the data.
    bool Next(Pair& pair) {
        for (;;) {
            std::string_view codeText;
            if (!NextLine(codeText)) return false;
            codeText = Trim(codeText);
            const size_t codeLine = line_;
            std::string_view value;
            if (codeText.empty()) {
                if (!NextLine(value)) return false;  // a last empty line
                Damaged(codeLine);
            }
            if (codeText.size() > 6) Damaged(codeLine);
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
            if (!NextLine(value)) Damaged(codeLine);
            if (code == 999) continue;  // comment
            pair.code = code;
            pair.value.assign(value);
            pair.line = codeLine;
            return true;
        }
    }

    // Lines read so far.
    size_t Lines() const { return line_; }

private:
    bool NextLine(std::string_view& out) {
        if (!lines_.Next(out)) return false;
        ++line_;
        if (out.size() > kMaxLineBytes) Damaged(line_);
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        return true;
    }

    LineSource& lines_;
    size_t line_ = 0;
};

double Number(const Pair& p) {
    const std::string_view v = Trim(p.value);
    if (v.empty() || v.size() > 64) Damaged(p.line + 1);
    char buffer[72];
    std::memcpy(buffer, v.data(), v.size());
    buffer[v.size()] = 0;
    char* end = nullptr;
    errno = 0;
    const double d = CStrToD(buffer, &end);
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
                const int v = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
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
            const uint32_t c = k == 'd' || k == 'D'   ? 0xB0
                               : k == 'p' || k == 'P' ? 0xB1
                               : k == 'c' || k == 'C' ? 0x2205
                               : k == '%'             ? '%'
                                                      : 0;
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
    size_t line = 0;  // of its INSERT
};

struct Block {
    double baseX = 0, baseY = 0;
    std::vector<Entity> entities;
    std::vector<Insert> inserts;
};

// Heap bytes a text holds beyond its object (short texts are held inside).
size_t HeapBytes(const std::string& s) { return s.size() > 15 ? s.size() + 1 : 0; }

// What flattening a reference builds: entities (references counted), the
// entities kept, their vertices and bytes, and how many of them take the
// reference's layer (their bytes for the layer name are not in bytes).
struct Cost {
    static constexpr uint64_t kHuge = uint64_t(1) << 62;
    uint64_t entities = 0, kept = 0, vertices = 0, bytes = 0, inherit = 0;

    static uint64_t Add(uint64_t a, uint64_t b) { return a > kHuge - b ? kHuge : a + b; }
    static uint64_t Mul(uint64_t a, uint64_t b) { return a != 0 && b > kHuge / a ? kHuge : a * b; }
    // Adds the cost of a reference on layer.
    void AddReference(const Cost& c, const std::string& layer) {
        entities = Add(entities, c.entities);
        kept = Add(kept, c.kept);
        vertices = Add(vertices, c.vertices);
        bytes = Add(bytes, c.bytes);
        if (layer == "0")
            inherit = Add(inherit, c.inherit);
        else
            bytes = Add(bytes, Mul(c.inherit, HeapBytes(layer)));
    }
};

class Parser {
public:
    explicit Parser(LineSource& lines) : pairs_(lines) {}

    void Run(Document& doc) {
        Advance();
        bool sawSection = false;
        for (;;) {
            if (AtEnd()) {
                if (!sawSection) throw Failure{"The file holds no DXF sections."};
                Cut();
            }
            if (AtZero("EOF")) break;
            if (cur_.code != 0 || Value() != "SECTION") Damaged(cur_.line);
            sawSection = true;
            Advance();
            if (AtEnd()) Cut();
            if (cur_.code != 2) Damaged(cur_.line);
            const std::string name(Value());
            Advance();
            if (name == "HEADER")
                Header(doc);
            else if (name == "TABLES")
                Tables(doc);
            else if (name == "BLOCKS")
                Blocks();
            else if (name == "ENTITIES")
                Entities(model_.entities, model_.inserts, true);
            else
                SkipSection();
        }
        if (!sawSection) throw Failure{"The file holds no DXF sections."};
        BudgetReferences();
        IoFaultBufferAllocation();
        doc.entities = std::move(model_.entities);
        doc.entities.reserve(keep_);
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

    void Advance() { has_ = pairs_.Next(cur_); }
    bool AtEnd() const { return !has_; }
    std::string_view Value() const { return Trim(cur_.value); }
    bool AtZero(std::string_view v) const { return has_ && cur_.code == 0 && Value() == v; }

    // The data ends before the file does: it was cut.
    [[noreturn]] void Cut() const { Damaged(pairs_.Lines() + 1); }

    // Past the groups of the current object, to the next code 0.
    void SkipGroups() {
        while (!AtEnd() && cur_.code != 0) Advance();
    }

    // Past the ENDSEC that ends a section.
    void EndSection() {
        if (AtEnd()) Cut();
        Advance();
    }

    void SkipSection() {
        while (!AtEnd() && !AtZero("ENDSEC")) Advance();
        EndSection();
    }

    void Header(Document& doc) {
        while (!AtEnd() && !AtZero("ENDSEC")) {
            const bool units = cur_.code == 9 && Value() == "$INSUNITS";
            Advance();
            if (units && !AtEnd() && cur_.code == 70) {
                doc.insUnits = Integer(cur_);
                Advance();
            }
        }
        EndSection();
    }

    void Tables(Document& doc) {
        while (!AtEnd() && !AtZero("ENDSEC")) {
            if (!AtZero("LAYER")) {
                Advance();
                continue;
            }
            Advance();
            Layer layer;
            for (; !AtEnd() && cur_.code != 0; Advance()) {
                if (cur_.code == 2) layer.name = Text(Value());
                if (cur_.code == 62) {
                    // Negative: the layer is off. Any other index than 1-255 gives 7.
                    const int32_t c = Integer(cur_);
                    layer.off = c < 0;
                    layer.colour = c >= 1 && c <= 255 ? c : c >= -255 && c <= -1 ? -c : 7;
                }
                if (cur_.code == 420) layer.rgb = Integer(cur_) & 0xFFFFFF;
            }
            if (layer.name.empty()) continue;
            if (doc.layers.size() >= kMaxLayers) throw Failure{"The DXF file has too many layers."};
            Charge(sizeof(Layer) + HeapBytes(layer.name));
            doc.layers.push_back(std::move(layer));
        }
        EndSection();
    }

    void Blocks() {
        while (!AtEnd() && !AtZero("ENDSEC")) {
            if (!AtZero("BLOCK")) {
                Advance();
                continue;
            }
            Advance();
            std::string name;
            Block block;
            for (; !AtEnd() && cur_.code != 0; Advance()) {
                if (cur_.code == 2) name = Text(Value());
                if (cur_.code == 10) block.baseX = Number(cur_);
                if (cur_.code == 20) block.baseY = Number(cur_);
            }
            Entities(block.entities, block.inserts, false);
            if (AtZero("ENDBLK")) {
                Advance();
                SkipGroups();
            }
            if (!name.empty()) {
                Charge(sizeof(Block) + 2 * HeapBytes(name) + 64);
                blocks_[name] = std::move(block);
            }
        }
        EndSection();
    }

    // Entities up to ENDSEC (or ENDBLK inside a block).
    void Entities(std::vector<Entity>& out, std::vector<Insert>& inserts, bool section) {
        while (!AtEnd() && !AtZero("ENDSEC") && !(!section && AtZero("ENDBLK"))) {
            if (cur_.code != 0) Damaged(cur_.line);
            const std::string type(Value());
            const size_t line = cur_.line;
            Advance();
            if (type == "INSERT") {
                Insert ins = ReadInsert();
                ins.line = line;
                Charge(sizeof(Insert) + HeapBytes(ins.block) + HeapBytes(ins.layer));
                inserts.push_back(std::move(ins));
                continue;
            }
            Entity e;
            bool keep = true;
            if (type == "POINT")
                e.kind = Kind::Point, e.vertices.resize(1);
            else if (type == "LINE")
                e.kind = Kind::Line, e.vertices.resize(2);
            else if (type == "LWPOLYLINE")
                e.kind = Kind::Polyline;
            else if (type == "POLYLINE")
                e.kind = Kind::Polyline;
            else if (type == "CIRCLE")
                e.kind = Kind::Circle;
            else if (type == "ARC")
                e.kind = Kind::Arc;
            else if (type == "TEXT")
                e.kind = Kind::Text, e.vertices.resize(1);
            else if (type == "3DFACE")
                e.kind = Kind::Face, e.vertices.resize(4);
            else
                keep = false;
            if (!keep) {
                SkipGroups();
                continue;
            }
            ReadGroups(e, type == "LWPOLYLINE");
            if (type == "POLYLINE") ReadVertices(e);
            e.vertices.shrink_to_fit();
            CountEntity(e.vertices.size());
            Charge(sizeof(Entity) + e.vertices.capacity() * sizeof(Vertex) + HeapBytes(e.layer) + HeapBytes(e.text));
            out.push_back(std::move(e));
        }
        if (section) EndSection();
    }

    void CountEntity(size_t vertices = 0) {
        if (++entities_ > kMaxEntities) throw Failure{"The DXF file has too many entities."};
        vertices_ += vertices;
        if (vertices_ > kMaxTotalVertices) throw Failure{"The DXF file has too many vertices."};
    }

    // Adds bytes to what the import holds, refusing the file past its budget.
    void Charge(uint64_t bytes) {
        built_ = Cost::Add(built_, bytes);
        if (built_ > kMaxBuildBytes) throw Failure{"The DXF file holds more than the import may build."};
    }

    Insert ReadInsert() {
        Insert ins;
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            const Pair& g = cur_;
            switch (g.code) {
            case 2: ins.block = Text(Value()); break;
            case 8: ins.layer = Text(Value()); break;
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
        for (; !AtEnd() && cur_.code != 0; Advance()) {
            const Pair& g = cur_;
            switch (g.code) {
            case 8: e.layer = Text(Value()); break;
            case 62: e.colour = Integer(g); break;
            case 420: e.rgb = Integer(g) & 0xFFFFFF; break;
            case 70:
                if (e.kind == Kind::Polyline) e.closed = (Integer(g) & 1) != 0;
                break;
            case 10:
                if (lightweight) {
                    if (e.vertices.size() >= kMaxPolylineVertices)
                        throw Failure{"A polyline of the DXF file has too many vertices."};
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
            Advance();
            Vertex v;
            int32_t flags = 0;
            for (; !AtEnd() && cur_.code != 0; Advance()) {
                const Pair& g = cur_;
                if (g.code == 10) v.x = Number(g);
                if (g.code == 20) v.y = Number(g);
                if (g.code == 42) v.bulge = Number(g);
                if (g.code == 70) flags = Integer(g);
            }
            // Spline frame points and face records are no vertices of the outline.
            if ((flags & 16) || ((flags & 128) && !(flags & 64))) continue;
            if (e.vertices.size() >= kMaxPolylineVertices)
                throw Failure{"A polyline of the DXF file has too many vertices."};
            e.vertices.push_back(v);
        }
        if (AtZero("SEQEND")) {
            Advance();
            SkipGroups();
        }
    }

    // What Flatten builds for a reference to the named block at depth, on
    // the reference's layer; each block and depth is reckoned once.
    Cost ReferenceCost(const std::string& blockName, int depth) {
        Cost c;
        if (depth >= kMaxInsertDepth) return c;
        c.entities = 1;
        auto found = blocks_.find(blockName);
        if (found == blocks_.end()) return c;
        const Block& block = found->second;
        if (const std::optional<Cost>& known = costs_[&block][size_t(depth)]) return *known;
        for (const Entity& e : block.entities) {
            c.entities = Cost::Add(c.entities, 1);
            c.kept = Cost::Add(c.kept, 1);
            c.vertices = Cost::Add(c.vertices, e.vertices.size());
            c.bytes = Cost::Add(c.bytes, sizeof(Entity) + e.vertices.size() * sizeof(Vertex) + HeapBytes(e.text));
            if (e.layer == "0")
                c.inherit = Cost::Add(c.inherit, 1);
            else
                c.bytes = Cost::Add(c.bytes, HeapBytes(e.layer));
        }
        for (const Insert& inner : block.inserts) c.AddReference(ReferenceCost(inner.block, depth + 1), inner.layer);
        costs_[&block][size_t(depth)] = c;
        return c;
    }

    // Refuses a file whose references would build past the limits, before
    // any copy is made.
    void BudgetReferences() {
        Cost total;
        for (const Insert& ins : model_.inserts) total.AddReference(ReferenceCost(ins.block, 0), ins.layer);
        if (Cost::Add(entities_, total.entities) > kMaxEntities) throw Failure{"The DXF file has too many entities."};
        if (Cost::Add(vertices_, total.vertices) > kMaxTotalVertices)
            throw Failure{"The DXF file has too many vertices."};
        Charge(total.bytes);
        costs_.clear();
        keep_ = size_t(total.kept) + model_.entities.size();
    }

    static bool Finite(const Entity& e) {
        for (const Vertex& v : e.vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.bulge))
                return false;
        return std::isfinite(e.cx) && std::isfinite(e.cy) && std::isfinite(e.radius) && std::isfinite(e.startDeg) &&
               std::isfinite(e.endDeg) && std::isfinite(e.height) && std::isfinite(e.rotationDeg);
    }

    // The block's entities through the reference's transform (and those of
    // the references around it); layer 0 and by-block colours take the
    // reference's. A reference that carries a coordinate past the range of
    // numbers refuses the file at its line.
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
            if (!Finite(e)) Damaged(ins.line);
            doc.entities.push_back(std::move(e));
        }
        for (const Insert& inner : block.inserts) {
            Insert copy = inner;
            if (copy.layer == "0") copy.layer = ins.layer;
            if (copy.colour == kByBlock) copy.colour = ins.colour;
            Flatten(doc, copy, t, depth + 1);
        }
    }

    PairReader pairs_;
    Pair cur_;
    bool has_ = false;
    size_t entities_ = 0;
    size_t vertices_ = 0;
    uint64_t built_ = 0;
    size_t keep_ = 0;  // entities the document will hold
    Block model_;
    std::map<std::string, Block> blocks_;
    std::map<const Block*, std::array<std::optional<Cost>, kMaxInsertDepth>> costs_;
};

bool Read(LineSource& lines, Document& doc, std::string& error) {
    try {
        Parser parser(lines);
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
    if (size >= kSentinelBytes && std::memcmp(data, kBinarySentinel, kSentinelBytes) == 0) {
        error = "The file is a binary DXF file; only ASCII DXF files can be read.";
        return false;
    }
    if (std::memchr(data, 0, size) != nullptr) {
        error = "The file is no ASCII DXF file.";
        return false;
    }
    MemoryLines lines(data, size);
    return Read(lines, doc, error);
}

bool ReadDxfFile(const std::string& path, Document& doc, std::string& error) {
    doc = Document{};
    error.clear();
    IoFile file(path.c_str(), "rb");
    if (!file) {
        error = "The file cannot be opened.";
        return false;
    }
    const int64_t size = file.Size();
    if (size > 0 && uint64_t(size) > kMaxFileBytes) {
        error = "The DXF file is too large to read.";
        return false;
    }
    FileLines lines(file);
    return Read(lines, doc, error);
}

}  // namespace dxf
