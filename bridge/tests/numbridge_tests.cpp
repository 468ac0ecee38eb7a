// The bridge: the text-line contract, code pages, object lifetimes, the
// exported names and the quote wrapper over a fake client.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Numbridge.h"
#include "support/CNumbers.h"

namespace {

// The request lines a caller hands over, in buffers of its own.
struct Request {
    explicit Request(const std::vector<std::string>& lines, std::size_t slots = 0) {
        buffers = lines;
        for (std::string& b : buffers) data.push_back(b.data());
        while (data.size() < slots) data.push_back(nullptr);
        original = data;
    }
    int Size() const { return static_cast<int>(buffers.size()); }
    std::vector<std::string> buffers;
    std::vector<char*> data;
    std::vector<char*> original;
};

struct Lines {
    explicit Lines(const char** array) : array(array) {}
    ~Lines() { QvMathReleaseLines(array); }
    int Count() const { return QvMathLineCount(array); }
    const char** array;
};

TEST(NumbridgeLines, ZeroLinesGiveAnEmptyArrayAndLeaveDataAlone) {
    char sentinel[] = "mine";
    char* data[1] = {sentinel};
    QvMathNumWrapper integration;
    QvMathCrvFitWrapper fit;
    QvMathFrmlaWrapper formula;
    QvMathNLSolveWrapper solve;
    for (const char** array :
         {integration.Integration_Numercal_KWV0(data, 0), fit.CurveFit_Approx_Numercal_KWV0(data, 0),
          formula.Formula_Text_to_Latex(data, 0), solve.Solve_NonLinSet_KWV0(data, 0)}) {
        Lines lines(array);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(lines.Count(), 0);
        EXPECT_EQ(data[0], sentinel);
    }
}

TEST(NumbridgeLines, AnswerFillsOnlyItsSlotsAndEveryResultIsItsSlot) {
    // Two unknowns and their equations answer four lines; six slots are passed.
    Request request({"x", "y", "x-y-1", "x+y-3"}, 6);
    char mine[] = "kept";
    request.data[4] = request.data[5] = mine;
    QvMathNLSolveWrapper solve;
    Lines lines(solve.Solve_NonLinSet_KWV0(request.data.data(), request.Size()));
    ASSERT_EQ(lines.Count(), 4);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(request.data[j], lines.array[j]) << j;
    EXPECT_EQ(request.data[4], mine);
    EXPECT_EQ(request.data[5], mine);
    EXPECT_STREQ(lines.array[0], "x = 2");
    EXPECT_STREQ(lines.array[1], "y = 1");
    EXPECT_STREQ(lines.array[2], "x-y-1 = 0");
}

TEST(NumbridgeLines, NeverWritesPastTheGivenCount) {
    // The 2201-line answer of a demonstration into a request of two lines.
    Request request({"Empty", "Empty"}, 3);
    char guard[] = "guard";
    request.data[2] = guard;
    QvMathCrvFitWrapper fit;
    Lines lines(fit.CurveFit_Approx_Numercal_KWV0(request.data.data(), 2));
    EXPECT_EQ(lines.Count(), 2201);
    EXPECT_EQ(request.data[0], lines.array[0]);
    EXPECT_EQ(request.data[1], lines.array[1]);
    EXPECT_EQ(request.data[2], guard);
    EXPECT_STREQ(lines.array[0], "a*exp(b*x)+c");
}

TEST(NumbridgeLines, FailuresAreNumbridgeErrors) {
    char sentinel[] = "x";
    char* data[1] = {sentinel};
    QvMathNumWrapper integration;
    try {
        integration.Integration_Numercal_KWV0(data, -1);
        ADD_FAILURE() << "a negative count was accepted";
    } catch (const NumbridgeError& e) {
        EXPECT_STREQ(e.what(), "the line count -1 is negative");
    }
    EXPECT_EQ(data[0], sentinel);
    EXPECT_THROW(integration.Integration_Numercal_KWV0(nullptr, 3), NumbridgeError);

    Request bad({"x^", "0", "1"});
    EXPECT_THROW(integration.Integration_Numercal_KWV0(bad.data.data(), bad.Size()), NumbridgeError);
    EXPECT_EQ(bad.data, bad.original);
    Request stalled({"x=-1", "y=-1", "z=-1", "x^2+y^2+z^2-1", "x^2+y^2-z", "-x+2*y^2+z^2"});
    QvMathNLSolveWrapper solve;
    EXPECT_THROW(solve.Solve_NonLinSet_KWV0(stalled.data.data(), stalled.Size()), NumbridgeError);
    EXPECT_EQ(stalled.data, stalled.original);
}

TEST(NumbridgeLines, Windows1252LinesReachTheMathLibraryAsUtf8AndComeBack) {
    // Every byte above 127 is part of a name for the formula converter.
    std::string high;
    for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
    Request request({"x+" + high, "\xe9/2"});
    QvMathFrmlaWrapper formula;
    Lines lines(formula.Formula_Text_to_Latex(request.data.data(), request.Size()));
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(std::string(lines.array[0]), "$x + " + high + "$");
    EXPECT_STREQ(lines.array[1], "$\\frac{\xe9}{2}$");

    // The math library's messages quote what it was given: UTF-8.
    Request bad({"\xe9+"});
    try {
        formula.Formula_Text_to_Latex(bad.data.data(), bad.Size());
        ADD_FAILURE() << "an unreadable formula was converted";
    } catch (const NumbridgeError& e) {
        EXPECT_NE(std::string(e.what()).find("\"\xc3\xa9+\""), std::string::npos) << e.what();
    }
}

TEST(NumbridgeLines, DemonstrationsThroughTheToolsRequest) {
    // What the tools send: 2300 lines of "Empty".
    Request request(std::vector<std::string>(2300, "Empty"));
    QvMathCrvFitWrapper fit;
    Lines fitted(fit.CurveFit_Approx_Numercal_KWV0(request.data.data(), request.Size()));
    EXPECT_EQ(std::string(request.data[1]).rfind("a=2.5", 0), 0u) << request.data[1];
    EXPECT_EQ(CStrToD(request.data[40 + 20], nullptr), 5.0);
    EXPECT_EQ(request.data[2300 - 1], request.original[2300 - 1]);  // past the answer

    Request again(std::vector<std::string>(2300, "Empty"));
    QvMathNumWrapper integration;
    Lines integral(integration.Integration_Numercal_KWV0(again.data.data(), again.Size()));
    EXPECT_STREQ(again.data[0], "sin(x)+x^2");
    EXPECT_NEAR(CStrToD(again.data[1200 + 1000], nullptr), 2 + std::pow(std::acos(-1.0), 3) / 3, 1e-12);
}

TEST(NumbridgeObjects, EachWrapperOwnsItsCompanion) {
    static_assert(sizeof(QvMathNumWrapper) == sizeof(void*));
    static_assert(sizeof(QvMathCrvFitWrapper) == sizeof(void*));
    static_assert(sizeof(QvMathFrmlaWrapper) == sizeof(void*));
    static_assert(sizeof(QvMathNLSolveWrapper) == sizeof(void*));
    static_assert(sizeof(YahooAPIWrapper) == sizeof(void*));
    auto* first = new QvMathFrmlaWrapper;
    QvMathFrmlaWrapper second;
    void* a = nullptr;
    void* b = nullptr;
    std::memcpy(&a, static_cast<void*>(first), sizeof a);
    std::memcpy(&b, static_cast<void*>(&second), sizeof b);
    EXPECT_NE(a, b);
    delete first;
    Request request({"a/b"});
    Lines lines(second.Formula_Text_to_Latex(request.data.data(), request.Size()));
    EXPECT_STREQ(lines.array[0], "$\\frac{a}{b}$");

    // Assignment shares nothing: both objects destroy cleanly and still work.
    {
        QvMathNumWrapper source;
        QvMathNumWrapper target;
        target = source;
        target = target;
        Request echo({"x", "0", "2", "3"});
        Lines answer(target.Integration_Numercal_KWV0(echo.data.data(), echo.Size()));
        ASSERT_EQ(std::string(answer.array[1]).rfind("integral = ", 0), 0u);
        EXPECT_NEAR(CStrToD(answer.array[1] + 11, nullptr), 2.0, 1e-15);
    }
    QvMathCrvFitWrapper f1, f2;
    f2 = f1;
    QvMathNLSolveWrapper s1, s2;
    s2 = s1;
    QvMathFrmlaWrapper l1;
    l1 = second;
}

TEST(NumbridgeObjects, ConstantQuotes) {
    QvMathNumWrapper integration;
    QvMathFrmlaWrapper formula;
    QvMathNLSolveWrapper solve;
    EXPECT_EQ(integration.GetBid(nullptr), 0.0);
    EXPECT_EQ(integration.GetAsk(nullptr), 333.33);
    EXPECT_EQ(integration.GetAsk("ACME"), 333.33);
    for (double v : {formula.GetBid("x"), formula.GetAsk(nullptr), solve.GetBid(nullptr), solve.GetAsk("y")})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(QvMathLineCount(nullptr), 0);
    QvMathReleaseLines(nullptr);
}

// The library exports the five classes' members and the release pair only.
TEST(NumbridgeExports, OnlyTheClassesAndTheReleasePair) {
    const std::string command = std::string("nm -D --defined-only -C ") + FERRO_NUMBRIDGE_FILE;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> symbols;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        const std::size_t space = text.find(' ', text.find(' ') + 1);
        text = text.substr(space + 1);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        symbols.push_back(text);
    }
    pclose(pipe);
    std::size_t members = 0;
    for (const std::string& symbol : symbols) {
        if (symbol == "QvMathReleaseLines" || symbol == "QvMathLineCount") continue;
        bool member = false;
        for (const char* cls : {"QvMathNumWrapper::", "QvMathCrvFitWrapper::", "QvMathFrmlaWrapper::",
                                "QvMathNLSolveWrapper::", "YahooAPIWrapper::"})
            member = member || symbol.rfind(cls, 0) == 0;
        EXPECT_TRUE(member) << "exported: " << symbol;
        ++members;
    }
    // 29 members; constructors and destructors each come as two symbols.
    EXPECT_EQ(members, 29u + 10u);

    void* library = dlopen(FERRO_NUMBRIDGE_FILE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(dlsym(library, "_ZN16QvMathNumWrapper25Integration_Numercal_KWV0EPPci"), nullptr);
    EXPECT_NE(dlsym(library, "_ZN20QvMathNLSolveWrapperaSERKS_"), nullptr);
    dlclose(library);
}

// The quote client is looked for beside the program under its own name.
std::filesystem::path ClientBesideProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libFerroQuotes.so";
}

TEST(NumbridgeQuotes, MissingClientThenTheFakeOne) {
    std::filesystem::remove(ClientBesideProgram());
    try {
        YahooAPIWrapper quotes;
        ADD_FAILURE() << "a wrapper was made without a client";
    } catch (const NumbridgeError& e) {
        EXPECT_STREQ(e.what(), "quote client not available");
    }

    std::filesystem::copy_file(FERRO_FAKE_QUOTES_FILE, ClientBesideProgram(),
                               std::filesystem::copy_options::overwrite_existing);
    {
        YahooAPIWrapper quotes;
        YahooAPIWrapper other;
        other = quotes;
        EXPECT_EQ(quotes.GetBid("ACME"), 101.25);
        EXPECT_EQ(other.GetAsk("ACME"), 101.5);
        try {
            quotes.GetBid("\xe9");
            ADD_FAILURE() << "a failed quote gave a price";
        } catch (const NumbridgeError& e) {
            EXPECT_STREQ(e.what(), "the quote client failed to give the bid: no quote for \xe9");
        }

        const char* capitalization = quotes.GetCapitalization("ACME");
        EXPECT_STREQ(capitalization, "ACME 1.5 Mrd \x80");  // the euro sign in Windows-1252
        std::free(const_cast<char*>(capitalization));
        EXPECT_EQ(quotes.GetCapitalization("NONE"), nullptr);

        Lines values(quotes.GetValues("ACME", "abc"));
        ASSERT_EQ(values.Count(), 3);
        EXPECT_STREQ(values.array[0], "ACME:a");
        EXPECT_STREQ(values.array[1], "ACME:b");
        EXPECT_EQ(values.array[2], nullptr);
        Lines none(quotes.GetValues("ACME", ""));
        ASSERT_NE(none.array, nullptr);
        EXPECT_EQ(none.Count(), 0);
    }
    std::filesystem::remove(ClientBesideProgram());
}

}  // namespace
