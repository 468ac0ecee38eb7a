// The test drawings of the DXF tests, built from group-code pairs, and the
// small damaged files beside them (data/).
#pragma once

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace dxf_test {

// Group-code pairs, one "code\nvalue\n" each.
inline std::string Pairs(std::initializer_list<std::pair<int, const char*>> pairs) {
    // The text grows in the order of the list, and a code given twice is written twice, because
    // the argument is a plain sequence and not a map. The drawings depend on both. The polyline on
    // the layer "Circles" of kPlan gives 10, 20, 42 and then 10, 20, 42 again, one group for each
    // of its two vertices, and the tests expect it to come in as a circle (type 103) or, with the
    // option off, as a polyline (102). Sorting the pairs or dropping duplicates would turn it into
    // another drawing. An empty list leaves the string empty.
    std::string out;
    for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
    // The result owns a copy of all the text, so the pointers in the list need to live only until
    // the call returns; callers can pass c_str() of strings local to a loop. It is either empty or
    // ends in a line break, so the next piece begins on a line of its own. For that reason
    // Pairs(a) + Pairs(b) is the same text as one call with both lists, and tests build long
    // bodies by appending one entity at a time.
    return out;
}

// Wraps a body in the pairs that open and close a section, with the name under code 2. The body is
// taken as it is and not checked, which lets tests slip damaged text between good entities.
// Nothing here writes the closing EOF pair: whoever assembles the file appends it once after the
// last section. Sections can follow each other in any order, and a name can come twice; some
// stream tests put HEADER or TABLES after ENTITIES on purpose, to see settings and layers arrive
// once entities have been read.
inline std::string Section(const char* name, const std::string& body) {
    // An empty body gives six lines: 0, SECTION, 2, the name, 0, ENDSEC. A body therefore starts
    // on the fifth line of its section, which helps when working out the line an error should
    // name. The body has to end in a line break, since ENDSEC is joined straight onto it: a body
    // ending in "20" without one would run into the next code and read "200", then "ENDSEC". It
    // also needs an even number of lines, or each later code is read as a value and each value as
    // a code. Even the damage "1x\n0\n" keeps to this, so that only its code is wrong.
    return Pairs({{0, "SECTION"}, {2, name}}) + body + Pairs({{0, "ENDSEC"}});
}

// The drawings are laid out an object a line.
// clang-format off
inline const std::string kSample =
    Section("HEADER", Pairs({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSUNITS"}, {70, "4"}})) +
    Section("TABLES", Pairs({{0, "TABLE"}, {2, "LAYER"}, {70, "2"},
                             {0, "LAYER"}, {2, "NODES"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"},
                             {0, "LAYER"}, {2, "LINES"}, {70, "0"}, {62, "-3"},
                             {0, "ENDTAB"}})) +
    Section("BLOCKS", Pairs({{0, "BLOCK"}, {8, "0"}, {2, "COL"}, {70, "0"}, {10, "1"}, {20, "1"},
                             {0, "POINT"}, {8, "0"}, {62, "0"}, {10, "1"}, {20, "1"},
                             {0, "LINE"}, {8, "LINES"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "1"},
                             {0, "ENDBLK"}, {8, "0"}})) +
    Section("ENTITIES", Pairs({{0, "POINT"}, {8, "NODES"}, {10, "100.5"}, {20, "-20"}, {30, "0"},
                               {0, "LINE"}, {8, "LINES"}, {62, "5"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
                               {0, "LWPOLYLINE"}, {8, "BOUNDARY"}, {90, "3"}, {70, "1"},
                               {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {42, "0.5"}, {10, "10"}, {20, "10"},
                               {0, "POLYLINE"}, {8, "BOUNDARY"}, {66, "1"}, {70, "0"},
                               {0, "VERTEX"}, {8, "BOUNDARY"}, {10, "1"}, {20, "2"},
                               {0, "VERTEX"}, {8, "BOUNDARY"}, {10, "3"}, {20, "4"}, {42, "-1"},
                               {0, "SEQEND"}, {8, "BOUNDARY"},
                               {0, "CIRCLE"}, {8, "0"}, {10, "5"}, {20, "6"}, {40, "2"},
                               {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "3"}, {50, "90"}, {51, "180"},
                               {0, "TEXT"}, {8, "NODES"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "C1 %%d \\U+00E9"},
                               {50, "30"}, {72, "1"}, {73, "3"}, {11, "7"}, {21, "8"},
                               {0, "INSERT"}, {8, "NODES"}, {62, "3"}, {2, "COL"}, {10, "100"}, {20, "200"},
                               {41, "2"}, {42, "2"}, {50, "90"},
                               {0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}})) +
    Pairs({{0, "EOF"}});

// 3D faces, a triangle (its fourth corner the third again) and a quad, and a
// line with its heights.
inline const std::string kFaces =
    Section("ENTITIES",
            Pairs({{0, "3DFACE"}, {8, "0"},    {62, "3"}, {10, "0"}, {20, "0"}, {30, "1"}, {11, "1"}, {21, "0"},
                   {31, "2"},     {12, "1"},   {22, "1"}, {32, "3"}, {13, "1"}, {23, "1"}, {33, "3"}, {0, "3DFACE"},
                   {10, "0"},     {20, "0"},   {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"},
                   {33, "-4.5"},  {0, "LINE"}, {10, "0"}, {20, "0"}, {30, "7"}, {11, "1"}, {21, "1"}, {31, "-7"}})) +
    Pairs({{0, "EOF"}});

// A block that holds a reference to itself.
inline const std::string kSelfReference =
    Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "A"}, {0, "POINT"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "A"},
                             {10, "1"}, {20, "0"}, {0, "ENDBLK"}})) +
    Section("ENTITIES", Pairs({{0, "INSERT"}, {2, "A"}})) + Pairs({{0, "EOF"}});

// A floor plan as the influence-area tool reads it.
inline const std::string kPlan =
    Pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "NodeLayer"}, {62, "1"},
           {0, "LAYER"}, {2, "LineLayer"}, {62, "3"}, {0, "ENDTAB"}, {0, "ENDSEC"},
           {0, "SECTION"}, {2, "ENTITIES"},
           {0, "POINT"}, {8, "NodeLayer"}, {10, "0"}, {20, "0"},
           {0, "POINT"}, {8, "NodeLayer"}, {10, "6000"}, {20, "0"},
           {0, "LINE"}, {8, "LineLayer"}, {62, "5"}, {10, "0"}, {20, "4000"}, {11, "6000"}, {21, "4000"},
           {0, "LWPOLYLINE"}, {8, "BoundLayer"}, {70, "1"}, {10, "-100"}, {20, "-100"}, {10, "6100"}, {20, "-100"},
           {10, "6100"}, {20, "4100"}, {10, "-100"}, {20, "4100"},
           {0, "LWPOLYLINE"}, {8, "Circles"}, {70, "1"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "10"}, {20, "0"}, {42, "1"},
           {0, "ARC"}, {8, "Circles"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "90"},
           {0, "TEXT"}, {8, "Texts"}, {10, "1"}, {20, "2"}, {40, "3"}, {1, "Col A"},
           {0, "ENDSEC"}, {0, "EOF"}});

// One of each entity besides those of the sample: an ellipse, an mtext, a
// solid, a spline, hatches of edge and polyline paths with a pattern, a
// leader, a polyface mesh, a minsert with an attribute, a dimension's block,
// a paper space line, and entities seen from below.
inline const std::string kEntities =
    Section("TABLES", Pairs({{0, "LAYER"}, {2, "ICE"}, {70, "1"}, {62, "4"}})) +
    Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "P"}, {10, "0"}, {20, "0"},
                             {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"},
                             {0, "ENDBLK"},
                             {0, "BLOCK"}, {2, "*D1"},
                             {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"},
                             {0, "ENDBLK"}})) +
    Section("ENTITIES", Pairs({{0, "ELLIPSE"}, {8, "ICE"}, {10, "1"}, {20, "2"}, {11, "4"}, {21, "0"}, {40, "0.5"},
                               {41, "0"}, {42, "3.14159"}, {230, "-1"},
                               {0, "MTEXT"}, {10, "0"}, {20, "9"}, {40, "2"}, {41, "30"}, {71, "7"},
                               {3, "{\\fArial;First}\\P"}, {1, "Second"}, {11, "0"}, {21, "1"},
                               {0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {12, "0"}, {22, "1"},
                               {13, "2"}, {23, "1"},
                               {0, "SPLINE"}, {70, "8"}, {71, "2"}, {72, "6"}, {73, "3"},
                               {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
                               {10, "0"}, {20, "0"}, {10, "1"}, {20, "2"}, {10, "2"}, {20, "0"},
                               {0, "HATCH"}, {10, "0"}, {20, "0"}, {30, "0"}, {2, "ANSI31"}, {70, "0"}, {91, "2"},
                               {92, "1"}, {93, "3"}, {72, "1"}, {10, "0"}, {20, "0"}, {11, "4"}, {21, "0"},
                               {72, "2"}, {10, "2"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "180"}, {73, "1"},
                               {72, "3"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {40, "0.5"},
                               {50, "0"}, {51, "90"}, {73, "0"}, {97, "0"},
                               {92, "2"}, {72, "1"}, {73, "1"}, {93, "2"}, {10, "5"}, {20, "5"}, {42, "1"},
                               {10, "6"}, {20, "5"}, {97, "0"},
                               {75, "1"}, {76, "1"}, {52, "0"}, {41, "1"}, {77, "0"}, {78, "1"},
                               {53, "45"}, {43, "0"}, {44, "0"}, {45, "-2.2"}, {46, "2.2"}, {79, "2"},
                               {49, "1"}, {49, "-0.5"}, {98, "1"}, {10, "1"}, {20, "1"},
                               {0, "LEADER"}, {76, "2"}, {10, "0"}, {20, "0"}, {10, "3"}, {20, "4"},
                               {0, "POLYLINE"}, {70, "64"}, {71, "3"}, {72, "1"},
                               {0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "192"},
                               {0, "VERTEX"}, {10, "1"}, {20, "0"}, {70, "192"},
                               {0, "VERTEX"}, {10, "0"}, {20, "1"}, {70, "192"},
                               {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-3"},
                               {0, "SEQEND"},
                               {0, "INSERT"}, {66, "1"}, {2, "P"}, {10, "10"}, {20, "0"}, {70, "2"}, {71, "3"},
                               {44, "5"}, {45, "4"}, {210, "0"}, {220, "0"}, {230, "-1"},
                               {0, "ATTRIB"}, {10, "1"}, {20, "1"}, {40, "1"}, {1, "V1"}, {2, "TAG"}, {70, "0"},
                               {0, "SEQEND"},
                               {0, "DIMENSION"}, {2, "*D1"}, {10, "9"}, {20, "9"},
                               {0, "LINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                               {0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {43, "0.5"}, {38, "2"},
                               {10, "1"}, {20, "1"}, {10, "3"}, {20, "1"}, {230, "-1"},
                               {0, "TEXT"}, {10, "1"}, {20, "1"}, {40, "1"}, {1, "T"}, {230, "-1"}})) +
    Pairs({{0, "EOF"}});

// Curves and points as the engine holds them: the header's point style, a
// cubic spline of uneven knots, a closed spline through fit points, a
// rational one, a circle and an ellipse seen askew, a bulged polyline with
// widths seen askew, and a block of a circle stretched one way; paper space
// in a block a layout object names and in the ENTITIES section, with
// viewports.
inline const std::string kCurves =
    Section("HEADER", Pairs({{9, "$PDMODE"}, {70, "66"}, {9, "$PDSIZE"}, {40, "-3"}})) +
    Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "RING"}, {10, "0"}, {20, "0"},
                             {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"},
                             {0, "ENDBLK"},
                             {0, "BLOCK"}, {330, "1F"}, {2, "*Paper_Space0"}, {10, "0"}, {20, "0"},
                             {0, "LINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"},
                             {0, "INSERT"}, {67, "1"}, {2, "RING"}, {10, "20"}, {20, "20"},
                             {0, "ENDBLK"}})) +
    Section("ENTITIES", Pairs({{0, "POINT"}, {10, "1"}, {20, "2"},
                               {0, "SPLINE"}, {70, "8"}, {71, "3"}, {72, "9"}, {73, "5"},
                               {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "3"}, {40, "3"},
                               {40, "3"}, {40, "3"},
                               {10, "0"}, {20, "0"}, {10, "3"}, {20, "10"}, {10, "8"}, {20, "-5"}, {10, "12"},
                               {20, "8"}, {10, "16"}, {20, "0"},
                               {0, "SPLINE"}, {70, "1"}, {71, "3"}, {74, "4"}, {12, "0"}, {22, "-2"},
                               {11, "0"}, {21, "0"}, {11, "4"}, {21, "0"}, {11, "4"}, {21, "4"}, {11, "0"},
                               {21, "0"},
                               {0, "SPLINE"}, {70, "12"}, {71, "2"}, {72, "6"}, {73, "3"},
                               {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
                               {10, "1"}, {20, "0"}, {41, "1"}, {10, "1"}, {20, "1"}, {41, "0.7071"},
                               {10, "0"}, {20, "1"}, {41, "1"},
                               {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "2"}, {210, "0.6"}, {220, "0"},
                               {230, "0.8"},
                               {0, "ELLIPSE"}, {10, "5"}, {20, "5"}, {30, "0"}, {11, "3"}, {21, "0"}, {31, "0"},
                               {210, "0"}, {220, "0.6"}, {230, "0.8"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307"},
                               {0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {41, "2"},
                               {42, "1"}, {10, "4"}, {20, "0"}, {210, "0.6"}, {220, "0"}, {230, "0.8"},
                               {0, "INSERT"}, {2, "RING"}, {10, "10"}, {20, "0"}, {41, "2"}, {42, "1"},
                               {0, "LINE"}, {67, "1"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "2"},
                               {0, "VIEWPORT"}, {67, "1"}, {10, "100"}, {20, "100"}, {40, "300"}, {41, "200"},
                               {69, "1"},
                               {0, "VIEWPORT"}, {67, "1"}, {10, "50"}, {20, "40"}, {40, "80"}, {41, "60"},
                               {69, "2"}, {12, "10"}, {22, "-5"}, {45, "120"}, {51, "30"}})) +
    Section("OBJECTS", Pairs({{0, "LAYOUT"}, {100, "AcDbPlotSettings"}, {1, "Setup"}, {44, "420"}, {45, "297"},
                              {73, "1"}, {100, "AcDbLayout"}, {1, "Plan"}, {71, "2"}, {330, "1F"},
                              {0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "Model"}, {71, "0"}, {330, "1A"}})) +
    Pairs({{0, "EOF"}});

// clang-format on

// What newer writers put in: linetypes and weights, a text in columns, a
// dimension clone, construction lines, a multiline of its style, an image of
// its definition, a 3D face with a hidden edge, and a 3D solid left out, in
// model space and twice in a block inserted twice.
// clang-format off
inline const std::string kModern =
    Section("HEADER", Pairs({{9, "$LTSCALE"}, {40, "2"}, {9, "$CELTSCALE"}, {40, "0.5"}})) +
    Section("TABLES", Pairs({{0, "TABLE"}, {2, "LTYPE"},
                             {0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {73, "2"}, {40, "0.75"}, {49, "0.5"}, {74, "0"},
                             {49, "-0.25"}, {74, "0"},
                             {0, "LTYPE"}, {2, "GAS"}, {73, "3"}, {49, "0.5"}, {49, "-0.2"}, {74, "2"}, {75, "0"},
                             {340, "11"}, {46, "0.1"}, {9, "GAS"}, {49, "-0.25"},
                             {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"},
                             {0, "LAYER"}, {2, "PIPES"}, {62, "2"}, {6, "gas"}, {370, "35"},
                             {0, "ENDTAB"}})) +
    Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"},
                             {0, "LINE"}, {6, "BYBLOCK"}, {370, "-2"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
                             {0, "ENDBLK"},
                             {0, "BLOCK"}, {2, "SOLIDS"}, {10, "0"}, {20, "0"},
                             {0, "3DSOLID"}, {1, "ACIS"}, {0, "3DSOLID"}, {1, "ACIS"},
                             {0, "ENDBLK"}})) +
    Section("ENTITIES", Pairs({{0, "MTEXT"}, {8, "0"}, {10, "210"}, {20, "-10"}, {40, "7.5"}, {41, "80"}, {71, "1"},
                               {1, "One\\NTwo\\\\N"}, {101, "Embedded Object"}, {70, "1"}, {10, "1"}, {20, "0"},
                               {11, "210"}, {21, "-10"}, {40, "80"}, {41, "40"}, {71, "2"}, {72, "2"},
                               {0, "DIMENSION"}, {8, "DIMS"}, {2, "*D1"}, {6, "DASHED"}, {370, "50"}, {10, "10"},
                               {20, "0"}, {12, "100"}, {22, "50"}, {70, "32"},
                               {0, "XLINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "0.6"}, {21, "0.8"},
                               {0, "RAY"}, {8, "0"}, {10, "3"}, {20, "4"}, {11, "0"}, {21, "1"},
                               {0, "MLINE"}, {8, "0"}, {2, "TRIPLE"}, {340, "2A"}, {40, "1.5"}, {70, "2"}, {71, "3"},
                               {72, "2"}, {73, "3"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"}, {12, "1"}, {22, "0"},
                               {11, "40"}, {21, "0"}, {12, "1"}, {22, "0"},
                               {0, "IMAGE"}, {8, "0"}, {10, "400"}, {20, "-300"}, {11, "0.1"}, {21, "0"}, {12, "0"},
                               {22, "0.1"}, {13, "640"}, {23, "360"}, {340, "3B"}, {14, "0"}, {24, "0"},
                               {0, "3DFACE"}, {8, "0"}, {70, "2"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                               {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"},
                               {0, "3DSOLID"}, {8, "0"}, {1, "ACIS"},
                               {0, "LINE"}, {8, "PIPES"}, {48, "3"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                               {0, "INSERT"}, {2, "SOLIDS"}, {10, "0"}, {20, "0"},
                               {0, "INSERT"}, {2, "SOLIDS"}, {10, "5"}, {20, "0"}})) +
    Section("OBJECTS", Pairs({{0, "IMAGEDEF"}, {5, "3B"}, {1, "plans/site.png"}, {10, "640"}, {20, "360"},
                              {0, "MLINESTYLE"}, {5, "2A"}, {2, "TRIPLE"}, {70, "274"}, {62, "256"}, {71, "3"},
                              {49, "2"}, {62, "1"}, {6, "BYLAYER"}, {49, "0"}, {62, "2"}, {6, "DASHED"},
                              {49, "-2"}, {62, "3"}, {6, "BYLAYER"}})) +
    Pairs({{0, "EOF"}});
// clang-format on

// Every valid test drawing.
inline const std::vector<std::pair<const char*, std::string>> kDrawings = {
    {"sample", kSample}, {"faces", kFaces},       {"self reference", kSelfReference},
    {"plan", kPlan},     {"entities", kEntities}, {"curves", kCurves},
    {"modern", kModern}};

// A file of data/ beside the tests.
inline std::string DataFile(const char* name) {
    // FERRO_DXF_TEST_DATA must be defined by the build as the path of the data folder; the slash
    // is added here, so it needs none at its end. Binary mode keeps the bytes as they are on disk,
    // line ends included, on platforms that would otherwise translate them. The opening is not
    // checked. If it fails, nothing is thrown and the function returns an empty string, so a wrong
    // folder shows up only later: a drawing written from it is an empty file, and EzdxfReading
    // returns an empty map whose at() then throws std::out_of_range.
    std::ifstream in(std::string(FERRO_DXF_TEST_DATA) + "/" + name, std::ios::binary);
    // The iterators take characters straight from the stream's buffer. This matters because
    // formatted reading, as std::istream_iterator<char> does it, skips white space by default and
    // would drop the line breaks that separate codes from values. The default-made second iterator
    // stands for the end of the stream, and one on a file that did not open equals it at once,
    // which is where the empty string comes from. Bytes of value 0 are kept, because the string's
    // length comes from the range and not from a terminator; callers should pass on data() with
    // size(), as the reader tests do. The whole file is held in memory.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace dxf_test
