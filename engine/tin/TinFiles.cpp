// Terrain model files chosen by extension: the model file (the model stream),
// LandXML 1.1 (written), TOT text (read) and comma-separated point text
// (read), and the drawing file's terrain section.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/CWvStream.h"
#include "database/DrDatabaseHooks.h"
#include "support/IoFile.h"
#include "base/TextHelpers.h"
#include "base/Win32Files.h"
#include "database/drawing/DrDrawingLinks.h"
#include "geometry/CItemPline.h"
#include "tin/CTinModel.h"
#include "tin/TinFiles.h"
#include "tin/TinWindowOps.h"

namespace {

// Longest piece of a text line read at once (a longer line goes on as the
// next piece), and the longest token or field kept.
constexpr size_t kTotPiece = 317;
constexpr size_t kPointsPiece = 249;
constexpr size_t kMaxToken = 31;
// Characters of the model's file name field.
constexpr size_t kMaxFileName = 255;

bool OpenText(const char16_t* path, IoFile& file) {
    if (!path || !path[0]) return false;
    char native[4 * 1024];
    return PathToNative(path, native, sizeof native) && file.Open(native, "rb");
}

bool ExtensionIs(const char16_t* path, std::u16string_view ext) {
    const char16_t* e = GetFileExt(path);
    return e && std::u16string_view(e) == ext;
}

// Blank-separated tokens of a line, each cut to 31 characters.
std::vector<std::string> Tokens(const char* line, size_t most) {
    std::vector<std::string> out;
    const char* p = line;
    while (out.size() < most) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
        out.emplace_back(start, std::min<size_t>(static_cast<size_t>(p - start), kMaxToken));
    }
    return out;
}

// The leading decimal number of a token (blanks and a '+' skipped), in the
// C locale whatever the process's locale; 0 when there is none.
double Number(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p < end && *p == '+') ++p;
    double v = 0.0;
    const auto r = std::from_chars(p, end, v);
    return r.ec == std::errc() ? v : 0.0;
}

int64_t Integer(const std::string& text) {
    const char* p = text.c_str();
    if (*p == '+') ++p;
    int64_t v = 0;
    const auto r = std::from_chars(p, text.c_str() + text.size(), v);
    return r.ec == std::errc() ? v : 0;
}

// ---- LandXML ----

void AppendEscaped(std::u16string& out, std::u16string_view text) {
    for (char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        default: out.push_back(c);
        }
    }
}

std::u16string Num(double v) {
    char16_t buffer[64];
    FormatNumber(v, buffer, std::size(buffer), 5, true);
    return buffer;
}

class XmlOut {
public:
    explicit XmlOut(IoFile& f) : m_file(f) {}
    // One line in UTF-8, ended by CR LF.
    void Line(const std::u16string& text) {
        std::string utf8(text.size() * 3 + 4, '\0');
        const int n = WideToUtf8(text.c_str(), utf8.data(), utf8.size());
        utf8.resize(static_cast<size_t>(n));
        utf8 += "\r\n";
        if (m_ok && !m_file.Write(utf8)) m_ok = false;
    }
    bool Ok() const { return m_ok; }

private:
    IoFile& m_file;
    bool m_ok = true;
};

std::u16string Attr(std::u16string_view name, std::u16string_view value) {
    std::u16string out = u" ";
    out += name;
    out += u"=\"";
    AppendEscaped(out, value);
    out += u"\"";
    return out;
}

// ---- the drawing file's terrain section ----

class TinSection : public DrTerrainSection {
public:
    bool HasPoints() const override { return TinModel().PointCount() > 0; }
    void Write(CWvStream& stream) override { TinModel().WriteStream(stream); }
    bool Read(CWvStream& stream) override {
        CTinModel& model = TinModel();
        if (!model.ReadStream(stream)) return false;
        model.UpdateExtents();
        return true;
    }
};

}  // namespace

void RegisterTinSection() {
    static TinSection section;
    DatabaseHooks().terrainSection = &section;
}

bool CTinModel::WriteLandXml(const char16_t* path) const {
    if (!path || !path[0]) return false;
    IoFile f;
    if (!OpenReplacementOf(path, f)) return false;
    XmlOut out(f);
    out.Line(u"<?xml version=\"1.0\"?>");
    out.Line(u"<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.1\""
             u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
             u" xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.1"
             u" http://www.landxml.org/schema/LandXML-1.1/LandXML-1.1.xsd\""
             u" date=\"2006-04-16\" time=\"11:17:59\" version=\"1.1\" language=\"English\" readOnly=\"false\">");
    out.Line(u"<Units>");
    out.Line(u"<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\""
             u" temperatureUnit=\"Celsius\" pressureUnit=\"mmHG\" angularUnit=\"decimal degrees\""
             u" directionUnit=\"decimal degrees\"></Metric>");
    out.Line(u"</Units>");
    out.Line(u"<Project" + Attr(u"name", m_texts[kTinPrjName]) + u"></Project>");
    out.Line(u"<Application" + Attr(u"name", m_texts[kTinAppName]) + Attr(u"desc", m_texts[kTinDescr]) +
             Attr(u"manufacturer", m_texts[kTinManuf]) + Attr(u"version", m_texts[kTinVersion]) +
             Attr(u"manufacturerURL", m_texts[kTinUrl]) + Attr(u"timeStamp", m_texts[kTinTime]) +
             u"></Application>");
    out.Line(u"<Surfaces>");
    out.Line(u" <Surface name=\"WV\">");
    out.Line(u"  <Definition surfType=\"TIN\">");
    out.Line(u"   <Pnts>");
    char16_t number[32];
    for (const CTinPoint* p = FirstPoint(); p && out.Ok(); p = p->Next()) {
        IntToText(p->m_index, number, std::size(number));
        out.Line(u"    <P id=\"" + std::u16string(number) + u"\"" + Attr(u"name", p->Name()) + u">" + Num(p->x) + u" " +
                 Num(p->y) + u" " + Num(p->z) + u"</P>");
    }
    out.Line(u"   </Pnts>");
    out.Line(u"   <Faces>");
    for (const TinTriangle& t : Trians()) {
        if (!out.Ok()) break;
        std::u16string line = u"    <F>";
        for (int k = 0; k < 3; ++k) {
            IntToText(t.p[k]->m_index, number, std::size(number));
            if (k) line += u" ";
            line += number;
        }
        out.Line(line + u"</F>");
    }
    out.Line(u"   </Faces>");
    out.Line(u"  </Definition>");
    out.Line(u" </Surface>");
    out.Line(u"</Surfaces>");
    out.Line(u"<Contours>");
    for (auto* item = static_cast<const CItemPline*>(m_isolines.GetHead()); item && out.Ok(); item = item->Next()) {
        out.Line(u"  <Contour elev=\"" + Num(TinIsoHeight(*item)) + u"\">");
        std::u16string line = u"    <PntList2D>";
        for (const CGeVertex* v = item->m_pline.GetFirst(); v; v = v->Next()) {
            if (v != item->m_pline.GetFirst()) line += u" ";
            line += Num(v->x) + u" " + Num(v->y);
        }
        out.Line(line + u"</PntList2D>");
        out.Line(u"  </Contour>");
    }
    out.Line(u"</Contours>");
    out.Line(u"</LandXML>");
    return CommitReplacementOf(path, f, out.Ok());
}

bool CTinModel::FileSave(const char16_t* path, bool boundaryOnly) {
    if (!path || !path[0]) return false;
    auto save = [path](CTinModel& model) {
        if (ExtensionIs(path, u"xml")) return model.WriteLandXml(path);
        // Written beside the old file, which it replaces only when whole.
        FileReplacement replacement;
        const std::u16string temporary = BeginReplacement(replacement, path);
        CWvStream stream;
        bool written = stream.OpenWrite(temporary.c_str(), false) && model.WriteStream(stream);
        stream.Close();
        return replacement.Commit(written && !stream.HasError());
    };
    if (!boundaryOnly) return save(*this);
    auto fresh = std::make_unique<CTinModel>();
    if (!m_bndDefined || !CopyTo(*fresh, true)) return false;
    return save(*fresh);
}

bool CTinModel::FileLoad(const char16_t* path) {
    if (!path || !path[0]) return false;
    const std::u16string_view given(path);
    if (ExtensionIs(path, u"tot")) {
        if (!ReadTot(path)) return false;
        UpdateExtents();
        char16_t name[kMaxFileName + 1];
        if (given.size() <= kMaxFileName) {
            given.copy(name, given.size());
            name[given.size()] = 0;
            if (ReplaceFileExt(name, std::size(name), u"tin")) m_fileName = name;
        }
        return true;
    }
    // A stream that does not read whole changes nothing, the file name
    // included: the tiles file is written beside the file named there.
    CWvStream stream;
    if (!stream.OpenRead(path)) return false;
    const bool read = ReadStream(stream);
    stream.Close();
    if (!read) return false;
    UpdateExtents();
    m_fileName.assign(given.substr(0, kMaxFileName));
    return true;
}

bool CTinModel::ReadTot(const char16_t* path) {
    IoFile f;
    if (!OpenText(path, f)) return false;
    struct Xyz {
        double x, y, z;
    };
    std::vector<Xyz> points;
    std::vector<int64_t> corners;  // three 1-based point numbers a triangle
    char piece[kTotPiece + 1];
    bool first = true;
    bool triangles = false;
    while (f.GetLine(piece, sizeof piece)) {
        if (first) {
            first = false;
            continue;
        }
        if (!triangles) {
            // The marker line is read as a point line too.
            triangles = strncasecmp(piece, "TRIANGLE", 8) == 0;
            const std::vector<std::string> t = Tokens(piece, 5);
            if (t.size() == 5) points.push_back({Number(t[2]), Number(t[3]), Number(t[4])});
            continue;
        }
        const std::vector<std::string> t = Tokens(piece, 7);
        if (t.size() < 7) continue;
        for (size_t k = 1; k <= 3; ++k) corners.push_back(Integer(t[k]));
    }
    // Nothing is changed when the file brings no point or cannot be read.
    if (!f.Close() || points.empty()) return false;
    Clear();
    std::vector<CTinPoint*> made;
    made.reserve(points.size());
    for (const Xyz& p : points) made.push_back(AddPoint(p.x, p.y, p.z));
    // The model was cleared, so point number n is the point of index n - 1.
    const int64_t n = static_cast<int64_t>(made.size());
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        CTinPoint* pts[3];
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            const int64_t number = corners[i + static_cast<size_t>(k)];
            ok = ok && number >= 1 && number <= n;
            pts[k] = ok ? made[static_cast<size_t>(number - 1)] : nullptr;
        }
        if (ok && pts[0] != pts[1] && pts[1] != pts[2] && pts[0] != pts[2]) AppendTrian(pts[0], pts[1], pts[2]);
    }
    Update();
    return true;
}

bool CTinModel::LoadPoints(const char16_t* path) {
    IoFile f;
    if (!OpenText(path, f)) return false;
    // Read whole before a point is added: the positions, and the names one
    // after the other with each one's length.
    struct Position {
        double x, y, z;
    };
    std::vector<Position> points;
    std::vector<uint8_t> nameLengths;
    std::u16string names;
    char piece[kPointsPiece + 1];
    while (f.GetLine(piece, sizeof piece)) {
        // name, x, y, z; each field cut to 31 characters; the rest ignored.
        std::string_view fields[4];
        int field = 0;
        bool ended = false;
        for (const char *p = piece, *start = piece;; ++p) {
            const char c = *p;
            if (c != ',' && c != '\n' && c != 0) continue;
            fields[field] = {start, std::min<size_t>(static_cast<size_t>(p - start), kMaxToken)};
            if (field == 3) {
                ended = true;
                break;
            }
            if (c != ',') break;
            ++field;
            start = p + 1;
        }
        if (!ended) continue;
        points.push_back({Number(fields[1]), Number(fields[2]), Number(fields[3])});
        // Name bytes become characters one to one.
        nameLengths.push_back(static_cast<uint8_t>(fields[0].size()));
        for (char c : fields[0]) names.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    // A file that cannot be read to its end adds no point.
    if (!f.Close() || points.empty()) return false;
    size_t at = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Position& p = points[i];
        m_points.SetReadName(*AddPoint(p.x, p.y, p.z), std::u16string_view(names).substr(at, nameLengths[i]));
        at += nameLengths[i];
    }
    UpdateExtents();
    return true;
}

TinWindowOps& TinWindowHooks() {
    static TinWindowOps ops;
    return ops;
}
