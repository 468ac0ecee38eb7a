// The TeX subset of the plot: a recursive reader over the text that builds
// boxes as it goes, with TeX's text-style measures (scripts at 0.7 of their
// base, fractions in script size about the math axis, the inter-atom spaces
// of ordinary, operator, binary, relation, opening, closing and punctuation
// atoms).
#include "plot/tex_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace plot {
namespace {

// Measures in ems of the current size.
constexpr double kScriptScale = 0.7;
constexpr double kSmallestScale = 0.5;  // of the text's own size
constexpr double kAxis = 0.25;          // math axis above the baseline
constexpr double kRule = 0.045;         // fraction bar, radical and overline thickness
// Least distances, in ems of the base's size, that AttachScripts moves a superscript's baseline up
// and a subscript's down; tall bases or tall scripts push them further.
constexpr double kSupShift = 0.41;
constexpr double kSubShift = 0.17;
constexpr double kOperatorScale = 1.15;  // \sum and \int beside text
// One mu is an eighteenth of an em, so the 5 mu beside a relation are 10 units at size 36.
constexpr double kMu = 1.0 / 18.0;

// The kind of an atom decides the space Spacing puts between it and its neighbours; it has no
// effect on the glyphs themselves.
enum class Kind { Ord, Op, Bin, Rel, Open, Close, Punct };

// What ReadAtom hands to MathList: a finished box plus what AttachScripts and Spacing need to know
// about it.
struct Atom {
    TexBox box;
    Kind kind = Kind::Ord;
    bool isChar = false;  // a single glyph: scripts sit at fixed shifts
};

// Merges a shifted copy of part into a box but leaves into.width alone, so callers set the width
// themselves. A positive dy raises the part: ascent 7 and descent 2 moved up by 4 reach 11 above
// the baseline and nothing below it, and the descent of into then stays as it was.
void Place(TexBox& into, const TexBox& part, double dx, double dy) {
    for (PlacedGlyph g : part.glyphs) {
        g.x += dx;
        g.y += dy;
        into.glyphs.push_back(g);
    }
    for (PlacedRule r : part.rules) {
        r.x += dx;
        r.y += dy;
        into.rules.push_back(r);
    }
    // Counts add up from box to box, so an unknown command deep inside a fraction still shows in
    // the total of the whole text.
    into.unknown += part.unknown;
    into.ascent = std::max(into.ascent, part.ascent + dy);
    into.descent = std::max(into.descent, part.descent - dy);
}

TexBox GlyphBox(Face face, char32_t code, double sx, double sy) {
    TexBox box;
    const GlyphMetrics m = MeasureGlyph(face, code);
    // A glyph the face lacks gives an empty box of zero width, so it takes no room in the row.
    if (!m.present) return box;
    box.glyphs.push_back({face, code, 0, 0, sx, sy});
    box.width = m.advance * sx;
    box.ascent = std::max(0.0, m.yMax * sy);
    box.descent = std::max(0.0, -m.yMin * sy);
    return box;
}

// Appends `part` at the right end of `row`.
void Append(TexBox& row, const TexBox& part, double space = 0) {
    // The row's width is the pen position, so the part must be placed before the width grows.
    Place(row, part, row.width + space, 0);
    row.width += space + part.width;
}

// Decodes one UTF-8 character and moves i past it; i must be inside s. At least one byte is read
// per call, so loops over broken text still end. For C3 A9 the lead byte gives 3, and 3 << 6 |
// 0x29 is U+00E9.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || b >= 0xF8) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not read, so a '$' or a letter after a cut-off
        // character keeps its meaning.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

// Keys are command names without the backslash. \epsilon and \phi are the forms ϵ and ϕ, while the
// var names give ε and φ.
const std::unordered_map<std::string_view, char32_t>& Greek() {
    static const std::unordered_map<std::string_view, char32_t> table = {
        {"alpha", U'α'},      {"beta", U'β'},     {"gamma", U'γ'},  {"delta", U'δ'},   {"epsilon", U'ϵ'},
        {"varepsilon", U'ε'}, {"zeta", U'ζ'},     {"eta", U'η'},    {"theta", U'θ'},   {"vartheta", U'ϑ'},
        {"iota", U'ι'},       {"kappa", U'κ'},    {"lambda", U'λ'}, {"mu", U'μ'},      {"nu", U'ν'},
        {"xi", U'ξ'},         {"pi", U'π'},       {"varpi", U'ϖ'},  {"rho", U'ρ'},     {"varrho", U'ϱ'},
        {"sigma", U'σ'},      {"varsigma", U'ς'}, {"tau", U'τ'},    {"upsilon", U'υ'}, {"phi", U'ϕ'},
        {"varphi", U'φ'},     {"chi", U'χ'},      {"psi", U'ψ'},    {"omega", U'ω'},   {"Gamma", U'Γ'},
        {"Delta", U'Δ'},      {"Theta", U'Θ'},    {"Lambda", U'Λ'}, {"Xi", U'Ξ'},      {"Pi", U'Π'},
        {"Sigma", U'Σ'},      {"Upsilon", U'Υ'},  {"Phi", U'Φ'},    {"Psi", U'Ψ'},     {"Omega", U'Ω'}};
    return table;
}

// Symbols by command: the character and its atom kind.
struct Symbol {
    char32_t code;
    Kind kind;
};
// The keys "{" and "}" are what ReadCommandName returns for \{ and \}; they draw braces, whereas
// bare braces open and close a group.
const std::unordered_map<std::string_view, Symbol>& Symbols() {
    static const std::unordered_map<std::string_view, Symbol> table = {
        {"to", {U'→', Kind::Rel}},    {"rightarrow", {U'→', Kind::Rel}}, {"leftarrow", {U'←', Kind::Rel}},
        {"infty", {U'∞', Kind::Ord}}, {"partial", {U'∂', Kind::Ord}},    {"nabla", {U'∇', Kind::Ord}},
        {"cdot", {U'⋅', Kind::Bin}},  {"times", {U'×', Kind::Bin}},      {"pm", {U'±', Kind::Bin}},
        {"mp", {U'∓', Kind::Bin}},    {"div", {U'÷', Kind::Bin}},        {"leq", {U'≤', Kind::Rel}},
        {"le", {U'≤', Kind::Rel}},    {"geq", {U'≥', Kind::Rel}},        {"ge", {U'≥', Kind::Rel}},
        {"neq", {U'≠', Kind::Rel}},   {"ne", {U'≠', Kind::Rel}},         {"approx", {U'≈', Kind::Rel}},
        {"equiv", {U'≡', Kind::Rel}}, {"sim", {U'∼', Kind::Rel}},        {"in", {U'∈', Kind::Rel}},
        {"{", {U'{', Kind::Open}},    {"}", {U'}', Kind::Close}},        {"ldots", {U'…', Kind::Ord}},
        {"cdots", {U'⋯', Kind::Ord}}, {"prime", {U'′', Kind::Ord}}};
    return table;
}

bool IsFunctionName(std::string_view name) {
    static const std::string_view names[] = {"lim",  "cos",  "sin",  "tan",    "cot",    "sec",   "csc", "log",
                                             "ln",   "exp",  "max",  "min",    "sup",    "inf",   "det", "arg",
                                             "sinh", "cosh", "tanh", "arcsin", "arccos", "arctan"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// A recursive descent reader in which all methods share the position m_pos, each leaving it just
// past what it has read. Run switches between plain text and MathList; MathList takes atoms from
// ReadAtom, which comes back to MathList through Group. Size, roman and depth travel down as
// arguments, so a change inside a group ends with it. The position is not reset, so one object
// lays out its text once.
class Typesetter {
public:
    Typesetter(std::string_view text, double em, Face textFace) : m_text(text), m_base(em), m_textFace(textFace) {}

    TexBox Run() {
        TexBox line;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == '$') {
                ++m_pos;
                Append(line, MathList(m_base, false, 0));
                // MathList can also stop at the end of the text, when the closing '$' is missing.
                if (m_pos < m_text.size() && m_text[m_pos] == '$') ++m_pos;
                continue;
            }
            const char32_t c = NextCodePoint(m_text, m_pos);
            Append(line, GlyphBox(m_textFace, c, m_base, m_base));
        }
        return line;
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The NUL at the end matches none of the characters the callers test for, so they can compare
    // without checking the bounds first.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    void SkipSpaces() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++m_pos;
    }
    // Size of scripts and fraction parts, with a floor so that deep nesting stays legible: from a
    // base of 100 the steps are 70, then 50 instead of 49, then 50 again.
    double Smaller(double size) const { return std::max(size * kScriptScale, m_base * kSmallestScale); }

    // Atoms up to the closing brace, the closing '$' or the end (which are
    // left for the caller), with TeX's spaces between them.
    TexBox MathList(double size, bool roman, int depth) {
        TexBox row;
        bool haveLast = false;
        Kind last = Kind::Ord;
        for (;;) {
            SkipSpaces();
            if (AtEnd() || Peek() == '}' || Peek() == '$') break;
            if (Peek() == '\\' && ReadCommandIf("rm")) {
                // roman is this call's own copy, so the switch holds for the rest of this list and
                // the groups in it, and is gone when the list ends.
                roman = true;
                continue;
            }
            Atom atom = ReadAtom(size, roman, depth);
            // Skipping an empty atom leaves last untouched, so {} does not disturb the spacing
            // around it. An atom with an unknown count is kept even if it draws nothing, or the
            // count would be lost.
            if (atom.box.width == 0 && atom.box.glyphs.empty() && atom.box.rules.empty() && !atom.box.unknown &&
                Peek() != '^' && Peek() != '_')
                continue;  // a small space was added into the row, or nothing at all
            // ReadAtom returns without reading when it meets '^' or '_'. This call then reads the
            // mark, which is what moves the loop on for a text such as $^2$.
            AttachScripts(atom, size, roman, depth);
            // A binary operator with nothing to its left is an ordinary atom.
            if (atom.kind == Kind::Bin && (!haveLast || last == Kind::Bin || last == Kind::Op || last == Kind::Rel ||
                                           last == Kind::Open || last == Kind::Punct))
                atom.kind = Kind::Ord;
            // Must follow the change of kind above: the minus of "-x" has become ordinary and gets
            // no space, while the one in "a-x" gets 4 mu on both sides.
            const double space = haveLast ? Spacing(last, atom.kind, size) : 0;
            Append(row, atom.box, space);
            last = atom.kind;
            haveLast = true;
        }
        return row;
    }

    double Spacing(Kind left, Kind right, double size) const {
        // Anything clearly smaller than the text's own size counts as script, fraction parts
        // included.
        const bool script = size < m_base * 0.95;
        int mu = 0;
        if (left == Kind::Rel || right == Kind::Rel) {
            mu = (left == Kind::Open || right == Kind::Close || right == Kind::Punct) ? 0 : 5;
        } else if (left == Kind::Bin || right == Kind::Bin) {
            mu = 4;
        } else if ((right == Kind::Op && left != Kind::Open && left != Kind::Punct) ||
                   (left == Kind::Op && right == Kind::Ord) || left == Kind::Punct) {
            mu = 3;
            if (script && left == Kind::Punct) mu = 0;
        }
        // In scripts the spaces around relations and binary operators vanish, so the = of
        // \sum_{i=1} is set tight. The 3 mu beside an operator name stay; those after punctuation
        // were cleared above.
        if (script && mu != 3) mu = 0;
        return mu * kMu * size;
    }

    // Expects m_pos on a backslash and moves it only on a match.
    bool ReadCommandIf(std::string_view name) {
        if (m_text.substr(m_pos + 1, name.size()) != name) return false;
        const std::size_t end = m_pos + 1 + name.size();
        // A letter after the name means a longer command, so \rm matches but \rmx does not. The
        // cast keeps bytes above 0x7F from reaching isalpha as negative values, which is
        // undefined.
        if (end < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[end]))) return false;
        m_pos = end;
        return true;
    }

    // Expects m_pos on the backslash. The result is a view into the text, and it is empty when the
    // backslash is the last character.
    std::string_view ReadCommandName() {
        ++m_pos;  // the backslash
        const std::size_t start = m_pos;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(Peek()))) ++m_pos;
        if (m_pos == start && !AtEnd()) ++m_pos;  // a one-character command: \{ \, \;
        return m_text.substr(start, m_pos - start);
    }

    // A group in braces (its closing brace read), or one atom.
    TexBox Argument(double size, bool roman, int depth) {
        SkipSpaces();
        if (Peek() == '{') return Group(size, roman, depth).box;
        // A missing argument becomes an empty box, and the closing character stays for the list it
        // belongs to.
        if (AtEnd() || Peek() == '}' || Peek() == '$') return TexBox{};
        // Unbraced arguments are one atom long, so \frac12 is 1 over 2. Scripts are not read here:
        // in \sqrt x^2 the 2 goes to the whole radical.
        return ReadAtom(size, roman, depth).box;
    }

    // The atom keeps the kind Ord whatever the group holds, so {=} is spaced like a letter.
    Atom Group(double size, bool roman, int depth) {
        ++m_pos;  // '{'
        Atom atom;
        // The outermost group has depth 0, so 32 nested groups are set and the 33rd is passed over
        // and counted as unknown.
        if (depth >= kMaxTexDepth) {
            SkipGroup();
            atom.box.unknown = 1;
            return atom;
        }
        atom.box = MathList(size, roman, depth + 1);
        // The brace may be missing, since MathList also stops at '$' and at the end of the text.
        if (Peek() == '}') ++m_pos;
        return atom;
    }

    // Passes over the rest of a group without typesetting it.
    void SkipGroup() {
        // Group has already read the opening brace. Counting in a loop instead of recursing keeps
        // the stack flat however many braces follow.
        int open = 1;
        while (!AtEnd() && open > 0) {
            const char c = m_text[m_pos++];
            // An escaped brace such as \} is passed over with its backslash and must not change
            // the count.
            if (c == '\\' && !AtEnd())
                ++m_pos;
            else if (c == '{')
                ++open;
            else if (c == '}')
                --open;
        }
    }

    // Kinds given here are provisional for operators: MathList turns a '+' or '-' with nothing to
    // its left into an ordinary atom.
    Atom CharAtom(char32_t c, double size, bool roman) {
        Atom atom;
        atom.isChar = true;
        Face face = Face::Serif;
        switch (c) {
        case '+': atom.kind = Kind::Bin; break;
        case '-':
            c = U'−';
            atom.kind = Kind::Bin;
            break;
        case '*':
            c = U'∗';
            atom.kind = Kind::Bin;
            break;
        case '=':
        case '<':
        case '>': atom.kind = Kind::Rel; break;
        case ',':
        case ';': atom.kind = Kind::Punct; break;
        case '(':
        case '[': atom.kind = Kind::Open; break;
        case ')':
        case ']': atom.kind = Kind::Close; break;
        case '\'': c = U'′'; break;
        default:
            // Only ASCII letters slant; digits, signs and Greek letters typed directly as
            // characters stay upright.
            if (!roman && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) face = Face::SerifItalic;
        }
        atom.box = GlyphBox(face, c, size, size);
        return atom;
    }

    // Sets a name in upright letters with no space between them; the caller chooses the kind.
    TexBox Word(std::string_view word, double size) {
        TexBox box;
        for (char c : word) Append(box, GlyphBox(Face::Serif, char32_t(c), size, size));
        return box;
    }

    // Reads one atom without its scripts. Known names are tried in turn, and what none of them
    // matches falls through to the last branch.
    Atom ReadAtom(double size, bool roman, int depth) {
        const char c = Peek();
        if (c == '{') return Group(size, roman, depth);
        if (c == '^' || c == '_') return Atom{};  // scripts on nothing
        if (c != '\\') return CharAtom(NextCodePoint(m_text, m_pos), size, roman);

        const std::string_view name = ReadCommandName();
        Atom atom;
        if (name == "frac") {
            // Passing depth + 1 bounds chains such as \frac\frac\frac, which recurse without a
            // brace. A fraction with a braced argument uses two levels, one here and one in Group,
            // so 16 of them nest.
            atom.box = depth >= kMaxTexDepth ? TexBox{} : Fraction(size, roman, depth + 1);
        } else if (name == "sqrt") {
            atom.box = depth >= kMaxTexDepth ? TexBox{} : Radical(Argument(size, roman, depth + 1), size);
        } else if (name == "overline") {
            atom.box = depth >= kMaxTexDepth ? TexBox{} : Overline(Argument(size, roman, depth + 1), size);
        } else if (name == "sum" || name == "int") {
            const double big = size * kOperatorScale;
            atom.box = GlyphBox(Face::Serif, name == "sum" ? U'∑' : U'∫', big, big);
            // Centred on the math axis.
            const double shift = kAxis * size - (atom.box.ascent - atom.box.descent) / 2;
            // A fresh box is needed because Place only ever raises ascent and descent. At size 100
            // a sign with ascent 90 and descent 30 moves by 25 - 30 = -5, giving 85 and 35, whose
            // middle is the axis at 25.
            TexBox centred;
            Place(centred, atom.box, 0, shift);
            centred.width = atom.box.width;
            atom.box = centred;
            atom.kind = Kind::Op;
        } else if (IsFunctionName(name)) {
            // isChar stays false, and AttachScripts sets scripts to the right, so the limit of
            // \lim stands beside the word, not under it.
            atom.box = Word(name, size);
            atom.kind = Kind::Op;
        } else if (auto g = Greek().find(name); g != Greek().end()) {
            // Capital Greek letters are upright and small ones italic, unless \rm is in force.
            const bool upper = name[0] >= 'A' && name[0] <= 'Z';
            atom.box = GlyphBox(upper || roman ? Face::Serif : Face::SerifItalic, g->second, size, size);
            atom.isChar = true;
        } else if (auto s = Symbols().find(name); s != Symbols().end()) {
            atom.box = GlyphBox(Face::Serif, s->second.code, size, size);
            atom.kind = s->second.kind;
            atom.isChar = true;
        } else if (name == "," || name == ";" || name == ":" || name == " " || name == "quad" || name == "!") {
            // Widths in mu, in the order of names: \quad is 18 mu, one em, and \! moves the next
            // atom back by 3. The atom has a width but no glyphs.
            const double widths[] = {3, 5, 4, 6, 18, -3};
            const std::string_view names[] = {",", ";", ":", " ", "quad", "!"};
            for (int i = 0; i < 6; ++i)
                if (name == names[i]) atom.box.width = widths[i] * kMu * size;
        } else {
            // Not in the subset: the name is shown upright and counted.
            atom.box = Word(name, size);
            atom.box.unknown += 1;
        }
        return atom;
    }

    void AttachScripts(Atom& atom, double size, bool roman, int depth) {
        TexBox sup, sub;
        bool haveSup = false, haveSub = false;
        for (;;) {
            SkipSpaces();
            const char c = Peek();
            if (c != '^' && c != '_') break;
            ++m_pos;
            // The argument is read at the reduced size, so scripts on scripts shrink step by step
            // down to the floor in Smaller.
            TexBox script = depth >= kMaxTexDepth ? TexBox{} : Argument(Smaller(size), roman, depth + 1);
            if (c == '^') {
                // A repeated mark replaces the earlier script: x^2^3 carries only the 3.
                sup = script;
                haveSup = true;
            } else {
                sub = script;
                haveSub = true;
            }
        }
        if (!haveSup && !haveSub) return;
        const double small = Smaller(size);
        double up = kSupShift * size, down = kSubShift * size;
        // On a base that is not a single glyph the scripts follow its edges. At size 100, with
        // scripts of 70, a base of ascent 120 lifts the superscript to 120 - 27.02 = 92.98.
        if (!atom.isChar) {
            up = std::max(up, atom.box.ascent - 0.386 * small);
            down = std::max(down, atom.box.descent + 0.05 * small);
        }
        // Keeps the bottom of the superscript at least 0.11 em above the baseline, and the next
        // line keeps the top of the subscript at most 0.36 em above it.
        up = std::max(up, sup.descent + 0.11 * size);
        down = std::max(down, sub.ascent - 0.8 * 0.45 * size);
        if (haveSup && haveSub) {
            const double gap = (up - sup.descent) - (sub.ascent - down);
            // Only the subscript gives way when the two come too close. At size 100 the least gap
            // is 18: with the superscript's bottom at 41 and the subscript's top at 33 the gap is
            // 8, so the subscript drops by 10.
            if (gap < 4 * kRule * size) down += 4 * kRule * size - gap;
        }
        TexBox result = atom.box;
        const double x = atom.box.width;
        double width = 0;
        if (haveSup) {
            Place(result, sup, x, up);
            width = sup.width;
        }
        if (haveSub) {
            Place(result, sub, x, -down);
            width = std::max(width, sub.width);
        }
        // Both scripts start at the same x, so the wider one sets the width. The atom's kind is
        // left alone, so a sum with limits is still spaced as an operator.
        result.width = x + width + 0.05 * size;
        atom.box = result;
        atom.isChar = false;
    }

    TexBox Fraction(double size, bool roman, int depth) {
        const double small = Smaller(size);
        // The two arguments must be read in this order, as each call moves m_pos.
        const TexBox num = Argument(small, roman, depth);
        const TexBox den = Argument(small, roman, depth);
        const double rule = kRule * size, axis = kAxis * size;
        // Leaves at least one bar thickness between the bar and the numerator, and the next line
        // does the same for the denominator. At size 100 a numerator of descent 20 rises to 25 +
        // 2.25 + 4.5 + 20 = 51.75; with no descent the minimum of 39.4 holds.
        const double up = std::max(0.394 * size, axis + rule / 2 + rule + num.descent);
        const double down = std::max(0.345 * size, den.ascent - axis + rule / 2 + rule);
        const double pad = 0.1 * size;
        const double inner = std::max(num.width, den.width);
        TexBox box;
        Place(box, num, pad + (inner - num.width) / 2, up);
        Place(box, den, pad + (inner - den.width) / 2, -down);
        // The bar overhangs the wider part but stops short of the box's edges: at size 100 with
        // inner 60 it runs from 6 to 74 in a box 80 wide.
        box.rules.push_back({pad * 0.6, axis - rule / 2, inner + pad * 0.8, rule});
        box.width = inner + 2 * pad;
        box.ascent = std::max(box.ascent, axis + rule / 2);
        return box;
    }

    TexBox Radical(const TexBox& body, double size) {
        const double rule = kRule * size, gap = rule * 1.5;
        const double top = body.ascent + gap + rule;
        const double bottom = -(body.descent + 0.05 * size);
        const GlyphMetrics m = MeasureGlyph(Face::Serif, U'√');
        TexBox box;
        double signWidth = 0.0;
        // Without a usable sign the body and its bar are still drawn, and the height test avoids a
        // division by zero.
        if (m.present && m.yMax > m.yMin) {
            const double sy = (top - bottom) / (m.yMax - m.yMin);
            // The sign is stretched to the body's height but widens more slowly, and never beyond
            // its normal width: at 0.6 of the height it has 0.8 of the width.
            const double sx = size * std::min(1.0, 0.5 + 0.5 * sy / size);
            // Subtracting the scaled xMin and yMin puts the sign's ink, not its origin, at the
            // left edge and at bottom.
            box.glyphs.push_back({Face::Serif, U'√', -m.xMin * sx, bottom - m.yMin * sy, sx, sy});
            signWidth = (m.xMax - m.xMin) * sx;
        }
        const double overlap = rule * 0.5;
        Place(box, body, signWidth, 0);
        // The bar starts half its thickness inside the sign so that no gap shows at the joint.
        box.rules.push_back({signWidth - overlap, top - rule, body.width + overlap + 0.05 * size, rule});
        box.width = signWidth + body.width + 0.1 * size;
        box.ascent = std::max(box.ascent, top);
        box.descent = std::max(box.descent, -bottom);
        return box;
    }

    TexBox Overline(const TexBox& body, double size) {
        const double rule = kRule * size;
        TexBox box;
        Place(box, body, 0, 0);
        // At size 100 a body of ascent 45 gets its line from 58.5 to 63, the new ascent.
        box.rules.push_back({0, body.ascent + 3 * rule, body.width, rule});
        box.width = body.width;
        box.ascent = std::max(box.ascent, body.ascent + 4 * rule);
        return box;
    }

    // A view, so the text must outlive the object; LayoutText runs it while its own argument is
    // alive.
    std::string_view m_text;
    std::size_t m_pos = 0;
    // The text's own size, against which Smaller and Spacing measure the current one.
    double m_base;
    Face m_textFace;
};

}  // namespace

TexBox LayoutText(const std::string& text, double em, bool tex, Face textFace) {
    std::string_view s(text);
    // The cut counts bytes and may split a character, which NextCodePoint then returns as U+FFFD;
    // groups and formulas left open simply end there.
    if (s.size() > kMaxTextBytes) s = s.substr(0, kMaxTextBytes);
    if (tex) return Typesetter(s, em, textFace).Run();
    TexBox line;
    // NextCodePoint advances i itself, hence the empty step. Here '$', '_' and backslashes are
    // drawn like other characters.
    for (std::size_t i = 0; i < s.size();) Append(line, GlyphBox(textFace, NextCodePoint(s, i), em, em));
    return line;
}

}  // namespace plot
