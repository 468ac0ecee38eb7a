/*
 * Reads a formula by recursive descent into a tree of owned nodes, then writes that tree as LaTeX
 * in a second recursion. The parser has a method for each binding strength, loosest first: sums
 * call products, these call signs and powers, then factorials, then numbers, names, calls and
 * parentheses. They share one read position and one depth count, and the first text that does not
 * fit throws. Nothing is evaluated, and an unknown name is accepted as it stands.
 */
#include "mathlib/FormulaLatex.h"

#include <cctype>
#include <memory>
#include <vector>

#include "mathlib/MathError.h"

namespace mathlib {
namespace {

// Every node of the tree takes at least one character, so the length bounds
// the tree's depth; nesting (parentheses, signs, exponents) has its own,
// lower bound. A hostile text cannot exhaust the stack.
constexpr std::size_t kMaxFormulaLength = 2000;
// A pair of parentheses costs two levels, one in Expression and one in Unary; a sign or an
// exponent costs one. The formula itself takes two, so 99 nested pairs pass and 100 fail.
constexpr int kMaxDepth = 200;

// The kind fixes the number of parts, and Latex indexes them without a check: none for Number and
// Name, one for Factorial, Negate and Group, one per argument for Call, two for the others.
// LogBase holds the base first.
struct Node {
    enum Kind { Number, Name, Call, LogBase, Factorial, Power, Negate, Sum, Difference, Product, Quotient, Group };
    Kind kind;
    std::string text;  // number, name or function name
    std::vector<std::unique_ptr<Node>> parts;
};
using NodePtr = std::unique_ptr<Node>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Names are ASCII letters, digits and '_', and any character beyond ASCII
// (every byte of its UTF-8 form is above 127), so "é" or "α" name things.
bool IsNameStart(char c) {
    // Plain char may be signed, so without the cast bytes from 0x80 up would compare as negative.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

NodePtr Make(Node::Kind kind, std::string text = {}) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->text = std::move(text);
    return node;
}

// A null b is not stored, so one-operand nodes get exactly one part.
NodePtr Make(Node::Kind kind, NodePtr a, NodePtr b = nullptr) {
    NodePtr node = Make(kind);
    node->parts.push_back(std::move(a));
    if (b) node->parts.push_back(std::move(b));
    return node;
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Text left over is an error, as there is no implied multiplication: "2 x" reads the 2 and
    // fails at position 3.
    NodePtr Parse() {
        NodePtr node = Expression();
        SkipBlanks();
        if (pos_ < text_.size()) Fail();
        return node;
    }

private:
    // The position counts bytes from 1, so a two-byte letter such as "α" advances it by two.
    [[noreturn]] void Fail() const {
        throw MathError("the formula \"" + std::string(text_) + "\" cannot be read at position " +
                        std::to_string(pos_ + 1));
    }
    void SkipBlanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
    }
    // Blanks are skipped even when c does not follow; otherwise nothing is consumed, so callers
    // can try one character after another.
    bool Take(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c)) Fail();
    }
    // Holds one nesting level for the scope of the calling method, given back on every return.
    struct Deeper {
        explicit Deeper(Parser& p) : parser(p) {
            if (++parser.depth_ > kMaxDepth) parser.Fail();
        }
        ~Deeper() { --parser.depth_; }
        Parser& parser;
    };

    NodePtr Expression() {
        Deeper guard(*this);
        NodePtr left = Term();
        for (;;) {
            if (Take('+'))
                left = Make(Node::Sum, std::move(left), Term());
            else if (Take('-'))
                left = Make(Node::Difference, std::move(left), Term());
            else
                return left;
        }
    }
    // The loop groups from the left: a/b*c becomes \frac{a}{b} \cdot c, and a/b/c becomes
    // \frac{\frac{a}{b}}{c}.
    NodePtr Term() {
        NodePtr left = Unary();
        for (;;) {
            if (Take('*'))
                left = Make(Node::Product, std::move(left), Unary());
            else if (Take('/'))
                left = Make(Node::Quotient, std::move(left), Unary());
            else
                return left;
        }
    }
    // A sign applies to the whole power, so -a^2 is the negation of a^2. The exponent is read by
    // Unary again, which allows 2^-3 and groups a^b^c from the right as a^{b^{c}}. A leading plus
    // leaves no node.
    NodePtr Unary() {
        Deeper guard(*this);
        if (Take('-')) return Make(Node::Negate, Unary());
        if (Take('+')) return Unary();
        NodePtr base = Postfix();
        if (Take('^')) return Make(Node::Power, std::move(base), Unary());
        return base;
    }
    NodePtr Postfix() {
        NodePtr node = Primary();
        while (Take('!')) node = Make(Node::Factorial, std::move(node));
        return node;
    }
    NodePtr Primary() {
        SkipBlanks();
        if (pos_ >= text_.size()) Fail();
        if (Take('(')) {
            NodePtr inner = Expression();
            Expect(')');
            return Make(Node::Group, std::move(inner));
        }
        const char c = text_[pos_];
        if (IsDigit(c) || c == '.') return NumberText();
        if (IsNameStart(c)) {
            std::string name = Identifier();
            // Without the brace nothing is consumed, and log(x) goes on as an ordinary call.
            if (name == "log" && Take('{')) {
                NodePtr base = Expression();
                Expect('}');
                Expect('(');
                NodePtr argument = Expression();
                Expect(')');
                return Make(Node::LogBase, std::move(base), std::move(argument));
            }
            if (Take('(')) {
                NodePtr call = Make(Node::Call, std::move(name));
                // Tested before the arguments so that f() is a call without parts; after a comma
                // an expression must follow.
                if (!Take(')')) {
                    do call->parts.push_back(Expression());
                    while (Take(','));
                    Expect(')');
                }
                return call;
            }
            return Make(Node::Name, std::move(name));
        }
        Fail();
    }
    NodePtr NumberText() {
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
        // The e belongs to the number only if a digit follows, with or without a sign between:
        // "2e-5" is one number, while "2e" stops after the 2.
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            std::size_t p = pos_ + 1;
            if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
            if (p < text_.size() && IsDigit(text_[p])) {
                pos_ = p;
                while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
            }
        }
        return Make(Node::Number, std::string(text_.substr(begin, pos_ - begin)));
    }
    std::string Identifier() {
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && (IsNameStart(text_[pos_]) || IsDigit(text_[pos_]))) ++pos_;
        return std::string(text_.substr(begin, pos_ - begin));
    }

    // The nodes copy the text they keep, so the tree may outlive the parser.
    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Null means there is no command, and the caller sets the name upright instead.
const char* FunctionCommand(const std::string& name) {
    static const struct {
        const char* name;
        const char* command;
    } kFunctions[] = {
        {"sin", "\\sin"},     {"cos", "\\cos"},        {"tan", "\\tan"},   {"cot", "\\cot"},
        {"sinh", "\\sinh"},   {"cosh", "\\cosh"},      {"tanh", "\\tanh"}, {"asin", "\\arcsin"},
        {"acos", "\\arccos"}, {"atan", "\\arctan"},    {"exp", "\\exp"},   {"ln", "\\ln"},
        {"log", "\\log"},     {"log10", "\\log_{10}"}, {"min", "\\min"},   {"max", "\\max"},
    };
    for (const auto& f : kFunctions)
        if (name == f.name) return f.command;
    return nullptr;
}

std::string Latex(const Node& node);

// The group braces of \frac, ^ and _ replace the user's outer parentheses.
std::string Bare(const Node& node) { return node.kind == Node::Group ? Latex(*node.parts[0]) : Latex(node); }

// Adds no parentheses for precedence: the user's own are in the tree as Group nodes. Bare drops
// one outer pair where braces already group, so (a+b)/c gives \frac{a + b}{c}, but the base of a
// power keeps its pair, as in (a+b)^{2}.
std::string Latex(const Node& node) {
    switch (node.kind) {
    case Node::Number:
    case Node::Name: return node.text;
    case Node::Group: return "(" + Latex(*node.parts[0]) + ")";
    case Node::Factorial: return Latex(*node.parts[0]) + "!";
    case Node::Power: return Latex(*node.parts[0]) + "^{" + Bare(*node.parts[1]) + "}";
    case Node::Negate: return "-" + Latex(*node.parts[0]);
    case Node::Sum: return Latex(*node.parts[0]) + " + " + Latex(*node.parts[1]);
    case Node::Difference: return Latex(*node.parts[0]) + " - " + Latex(*node.parts[1]);
    case Node::Product: return Latex(*node.parts[0]) + " \\cdot " + Latex(*node.parts[1]);
    case Node::Quotient: return "\\frac{" + Bare(*node.parts[0]) + "}{" + Bare(*node.parts[1]) + "}";
    case Node::LogBase: return "\\log_{" + Latex(*node.parts[0]) + "}(" + Latex(*node.parts[1]) + ")";
    case Node::Call: {
        // With another number of arguments, sqrt and abs fall through to the general form with a
        // list in parentheses.
        if (node.text == "sqrt" && node.parts.size() == 1) return "\\sqrt{" + Latex(*node.parts[0]) + "}";
        if (node.text == "abs" && node.parts.size() == 1) return "|" + Latex(*node.parts[0]) + "|";
        const char* command = FunctionCommand(node.text);
        std::string text = command ? std::string(command) : "{\\rm " + node.text + "}";
        text += "(";
        for (std::size_t i = 0; i < node.parts.size(); ++i) text += (i ? ", " : "") + Latex(*node.parts[i]);
        return text + ")";
    }
    }
    return {};
}

}  // namespace

std::string FormulaToLatex(std::string_view formula) {
    // Checked before parsing because a chain such as 1+1+1 adds a tree level per operator without
    // raising the parser's depth count, and Latex recurses through all those levels.
    if (formula.size() > kMaxFormulaLength)
        throw MathError("a formula has at most " + std::to_string(kMaxFormulaLength) + " characters");
    const NodePtr tree = Parser(formula).Parse();
    return Latex(*tree);
}

}  // namespace mathlib
